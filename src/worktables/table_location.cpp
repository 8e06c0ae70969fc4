#include "worktables/table_location.h"

#include <string_view>

#include "util/env.h"
#include "util/text.h"

namespace tv::worktables {

namespace fs = std::filesystem;

namespace {

// The table name without a ".DBF" ending, in any letter case.
std::string BaseName(std::string name) {
  if (name.size() > 4 &&
      EqualIgnoringAsciiCase(std::string_view(name).substr(name.size() - 4), ".DBF")) {
    name.resize(name.size() - 4);
  }
  return name;
}

}  // namespace

TableLocation::TableLocation(fs::path folder, std::string name)
    : folder_(std::move(folder)), base_(BaseName(std::move(name))) {}

fs::path TableLocation::DataPathForCreate() const { return folder_ / (UpperAscii(base_) + ".DBF"); }

std::optional<fs::path> TableLocation::FindDataFile() const {
  return env::FindFileNoCase(folder_, base_ + ".DBF");
}

std::string TableLocation::MessagePath() const { return env::PathText(folder_ / (base_ + ".DBF")); }

}  // namespace tv::worktables
