#include "worktables/field_names.h"

#include "util/text.h"
#include "worktables/dbf_header.h"

namespace tv::worktables {

FieldNames::FieldNames(std::vector<std::string> names) : names_(std::move(names)) {
  for (std::size_t i = 0; i < names_.size() && distinct_ignoring_case_; ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (EqualIgnoringAsciiCase(names_[i], names_[j])) distinct_ignoring_case_ = false;
    }
  }
}

std::size_t FieldNames::Find(std::string_view name) const { return Find(name, 0); }

std::size_t FieldNames::Find(std::string_view name, std::size_t likely) const {
  // Callers nearly always spell a name as the table stores it. With no two names alike but for
  // letter case, the one spelled as stored is the only match, wherever the search starts: it starts
  // at `likely` and goes round.
  if (distinct_ignoring_case_ && !names_.empty()) {
    likely %= names_.size();
    for (std::size_t i = likely; i < names_.size(); ++i) {
      if (names_[i] == name) return i;
    }
    for (std::size_t i = 0; i < likely; ++i) {
      if (names_[i] == name) return i;
    }
  }
  // Otherwise the name differs in letter case from the stored one, or the names are not all
  // distinct that way, or it is no field's name.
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
