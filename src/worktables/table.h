// The read cursor over a dBase table of the work folder, as the export and the import
// read it: open shared or exclusive, scan the rows in table order (deleted rows passed
// over), and read the fields of the current row. Texts are code page 1252. Every failure
// (missing table, refused open, damaged file, unknown field, a stored value that is no
// value of its field) throws RunError naming the file. Nothing is ever written: closing
// only releases the file, which happens when the object goes away too. The writing side
// is TableWriter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/file_fingerprint.h"
#include "worktables/field_defs.h"
#include "worktables/table_location.h"

namespace tv::worktables {

class Table {
 public:
  // A cursor on the table `name` of `folder`; the name may carry ".DBF" or not, in any
  // letter case. Nothing is touched on disk yet.
  Table(std::filesystem::path folder, std::string name);
  ~Table();
  Table(Table&&) noexcept;
  Table& operator=(Table&&) noexcept;

  // Opens the existing table, positioned on its first row. Opening an open cursor does
  // nothing.
  void Open(OpenMode mode = OpenMode::kShared);
  // Releases the file. Never throws.
  void Close();
  bool IsOpen() const;

  // Scanning in table order; deleted rows are passed over.
  void First();
  void Next();
  bool Eof() const;

  // The number of rows of the table, deleted rows not counted. Reads every row.
  std::size_t RecordCount();

  // Reading the current row. Character fields come without trailing pad blanks;
  // numeric fields as their plain decimal text ("1", "-10", "4.5"); logical as "T" or
  // "F"; an empty field, or any field past the last row, as the empty text, or 0 for the
  // numeric reads.
  std::string GetText(std::string_view field) const;
  std::int64_t GetInt(std::string_view field) const;
  double GetFloat(std::string_view field) const;

  // Field positions, for callers that read many rows of a big table.
  std::size_t FieldIndex(std::string_view field) const;
  std::string GetText(std::size_t field_index) const;
  // The fields of the open table (none while it is closed).
  const std::vector<FieldDef>& Fields() const;
  // The dBase type letter a field of the open table is stored with (C, N, F, L, D, M...).
  char StoredType(std::size_t field_index) const;
  // Whole rows the open table's file holds beyond the count in its header; they are not
  // read (every dBase reader follows the count).
  std::uint64_t UncountedRows() const;
  // The rows the open table's header counts, deleted ones too.
  std::uint64_t CountedRows() const;

  // The size and SHA-256 of the open table's data file, read whole through the open file.
  FileFingerprint DataFileFingerprint() const;

  // The table's data file: the open one, else the one on disk, else the one a creation
  // would write.
  std::filesystem::path DataFile() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tv::worktables
