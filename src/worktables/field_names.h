// Finding a field of an open table by the name a caller spells: letter case does not
// matter, and in a table whose names an older writer cut to 10 characters a longer name
// finds the field by its first 10. A table has a few dozen fields at most, so a lookup
// walks them; callers that read many rows look a field up once and keep its position.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tv::worktables {

class FieldNames {
 public:
  FieldNames() = default;
  explicit FieldNames(std::vector<std::string> names);

  // The field's position, or Size() when the table has no such field.
  std::size_t Find(std::string_view name) const;
  std::size_t Size() const { return names_.size(); }

 private:
  std::vector<std::string> names_;
};

}  // namespace tv::worktables
