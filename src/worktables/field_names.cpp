#include "worktables/field_names.h"

#include "util/text.h"
#include "worktables/dbf_header.h"

namespace tv::worktables {

FieldNames::FieldNames(std::vector<std::string> names) : names_(std::move(names)) {}

std::size_t FieldNames::Find(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (EqualIgnoringAsciiCase(names_[i], name)) return i;
  }
  // A table whose names an older writer cut to 10 characters.
  if (name.size() > kShortNameLength) {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (names_[i].size() == kShortNameLength &&
          EqualIgnoringAsciiCase(names_[i], name.substr(0, kShortNameLength))) {
        return i;
      }
    }
  }
  return names_.size();
}

}  // namespace tv::worktables
