// Finding a field of an open table by the name a caller spells: letter case does not
// matter, and in a table whose names an older writer cut to 10 characters a longer name
// finds the field by its first 10. A table has a few dozen fields at most, so a lookup
// walks them; callers that read many rows look a field up once and keep its position.
// When two names differ only in letter case, the first of them is the one found.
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
  // The same, looking first at position `likely`, where a caller that fills the fields of
  // a row in their order expects the name (any position may be given).
  std::size_t Find(std::string_view name, std::size_t likely) const;
  std::size_t Size() const { return names_.size(); }

 private:
  std::vector<std::string> names_;
  // No two names are the same but for letter case: a name spelled as stored is its field.
  bool distinct_ignoring_case_ = true;
};

}  // namespace tv::worktables
