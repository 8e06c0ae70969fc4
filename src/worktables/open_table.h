// A table file opened for the read cursor (Table) or the writer (TableWriter): the rows,
// the fields as the file defines them, and the field lookup by the name a caller spells.
// Every failure throws RunError naming the file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "worktables/dbf_records.h"
#include "worktables/field_defs.h"
#include "worktables/field_names.h"
#include "worktables/table_location.h"

namespace tv::worktables {

class OpenTable {
 public:
  // Opens the existing table at `location` with the sharing lock of `mode`. Throws when
  // the folder or the table is missing, the file is locked, unreadable or damaged.
  static OpenTable Open(const TableLocation& location, OpenMode mode);

  DbfRecords& Records() { return records_; }
  const DbfRecords& Records() const { return records_; }
  const DbfHeader& Header() const { return records_.Header(); }
  DbfFamily Family() const { return records_.Header().family; }
  const DbfField& Field(std::size_t index) const { return records_.Header().fields[index]; }
  // The fields as the callers see their types.
  const std::vector<FieldDef>& Fields() const { return fields_; }

  // The position of a field named in any letter case (or by the first 10 characters of a
  // name an older writer cut), or none.
  std::optional<std::size_t> FindField(std::string_view name) const;
  // The position of a field named in any letter case (or by the first 10 characters of a
  // name an older writer cut); throws when the table has no such field.
  std::size_t FieldOrFail(std::string_view name) const;
  // The same, looking first at position `likely` (FieldNames::Find).
  std::size_t FieldOrFail(std::string_view name, std::size_t likely) const;
  // `index` itself, when the table has a field at that position; throws otherwise.
  std::size_t CheckedIndex(std::size_t index) const;

  // Throws RunError with `what` and the file's name.
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  explicit OpenTable(DbfRecords records);

  DbfRecords records_;
  FieldNames names_;
  std::vector<FieldDef> fields_;
};

// Throws RunError with `what` and the name of the table at `location`, which is not open.
[[noreturn]] void FailClosed(const TableLocation& location, const std::string& what);

}  // namespace tv::worktables
