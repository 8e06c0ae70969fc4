/*
 * Opens an existing dBase table and pairs its rows with field lookups by name or position. Open
 * checks the folder first, then the data file and whether it can be read, and only then opens the
 * records, so each missing piece gets its own message. The constructor builds the name index and
 * the caller-facing field definitions once, both in header order, so every position returned
 * indexes the header's fields, names_ and fields_ alike. Failures go through Fail, which adds the
 * file's name.
 */
#include "worktables/open_table.h"

#include <system_error>
#include <utility>

#include "util/env.h"
#include "util/run_error.h"
#include "worktables/field_types.h"

namespace tv::worktables {

namespace fs = std::filesystem;

namespace {

// Keeping header order makes a position in FieldNames the same as a position in header.fields.
FieldNames NamesOf(const DbfHeader& header) {
  std::vector<std::string> names;
  for (const DbfField& field : header.fields) names.push_back(field.name);
  return FieldNames(std::move(names));
}

}  // namespace

OpenTable OpenTable::Open(const TableLocation& location, OpenMode mode) {
  const std::string file_name = DataFileName(location.Base());
  std::error_code ec;
  // The error code swallows the failure, so a folder that cannot be checked counts as missing.
  if (!fs::is_directory(location.Folder(), ec)) {
    throw RunError("No existe la carpeta " + env::PathText(location.Folder()) + " de la tabla " +
                   file_name);
  }
  const auto found = location.FindDataFile();
  if (!found) throw RunError("No existe la tabla " + env::PathText(location.Folder() / file_name));
  env::RequireReadableFile(*found);
  // kExclusive maps to an exclusive share, and every other mode maps to shared.
  return OpenTable(DbfRecords::Open(
      *found, mode == OpenMode::kExclusive ? env::ShareMode::kExclusive : env::ShareMode::kShared));
}

OpenTable::OpenTable(DbfRecords records)
    : records_(std::move(records)), names_(NamesOf(records_.Header())) {
  for (const DbfField& field : records_.Header().fields) {
    fields_.push_back({field.name, LogicalTypeOf(field.type, field.decimals), field.length});
  }
}

std::optional<std::size_t> OpenTable::FindField(std::string_view name) const {
  const std::size_t index = names_.Find(name);
  // Find signals that no field matches by returning Size().
  if (index == names_.Size()) return std::nullopt;
  return index;
}

std::size_t OpenTable::FieldOrFail(std::string_view name) const {
  const auto index = FindField(name);
  if (!index) Fail("No existe el campo " + std::string(name));
  return *index;
}

std::size_t OpenTable::FieldOrFail(std::string_view name, std::size_t likely) const {
  const std::size_t index = names_.Find(name, likely);
  if (index == names_.Size()) Fail("No existe el campo " + std::string(name));
  return index;
}

std::size_t OpenTable::CheckedIndex(std::size_t index) const {
  // Any index at or past the field count fails; in a table of 5 fields, index 5 fails.
  if (index >= names_.Size()) Fail("No existe el campo n\xFAmero " + std::to_string(index));
  return index;
}

void OpenTable::Fail(const std::string& what) const {
  throw RunError(what + " (tabla " + records_.FileText() + ")");
}

// With no open records to name the file, the message takes the location's path instead.
void FailClosed(const TableLocation& location, const std::string& what) {
  throw RunError(what + " (tabla " + location.MessagePath() + ")");
}

}  // namespace tv::worktables
