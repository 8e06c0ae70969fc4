/*
 * Builds a table's file names and finds its files in a folder whatever their letter case on disk.
 * Paths for a creation use the upper-case name; lookups and messages use the name as the caller
 * spelled it, with any ".DBF" ending taken off once at construction.
 */
#include "worktables/table_location.h"

#include <string_view>

#include "util/env.h"
#include "util/text.h"

namespace tv::worktables {

namespace fs = std::filesystem;

namespace {

// The table name without a ".DBF" ending, in any letter case.
std::string BaseName(std::string name) {
  // The name must be longer than the ending, so a bare ".dbf" stays whole, while "asignomt.Dbf"
  // becomes "asignomt".
  if (name.size() > 4 &&
      EqualIgnoringAsciiCase(std::string_view(name).substr(name.size() - 4), ".DBF")) {
    name.resize(name.size() - 4);
  }
  return name;
}

}  // namespace

std::string DataFileName(std::string_view base) { return std::string(base) + ".DBF"; }

std::string IndexFileName(std::string_view base) { return std::string(base) + ".MDX"; }

fs::path IndexFileBeside(const fs::path& data_file) {
  fs::path index = data_file;
  // The fallback keeps lower case only for a lower-case ".dbf" ("x.dbf" gives "x.mdx"); ".DBF",
  // ".Dbf" or no extension give ".MDX". A file found on disk in any case wins over either.
  index.replace_extension(data_file.extension().string() == ".dbf" ? ".mdx" : ".MDX");
  return env::FindFileNoCase(data_file.parent_path(), index.filename().string()).value_or(index);
}

TableLocation::TableLocation(fs::path folder, std::string name)
    : folder_(std::move(folder)), base_(BaseName(std::move(name))) {}

fs::path TableLocation::DataPathForCreate() const {
  return folder_ / DataFileName(UpperAscii(base_));
}

std::optional<fs::path> TableLocation::FindDataFile() const {
  return env::FindFileNoCase(folder_, DataFileName(base_));
}

std::string TableLocation::MessagePath() const {
  return env::PathText(folder_ / DataFileName(base_));
}

fs::path TableLocation::IndexPathForCreate() const {
  return folder_ / IndexFileName(UpperAscii(base_));
}

std::optional<fs::path> TableLocation::FindIndexFile() const {
  return env::FindFileNoCase(folder_, IndexFileName(base_));
}

}  // namespace tv::worktables
