/*
 * Implements the read cursor through an Impl holding the location, the table when it is open, and
 * the cursor state. Open builds a blank row and seeks the first live row. First and Next move
 * through SeekFrom, which skips rows marked '*' and, past the end, points `current` at the blank
 * row so that reads there give empty values. Named field reads find the field, read it from
 * `current`, and rethrow any read error with the field's and the file's names. The reads throw
 * through Opened when the table is closed.
 */
#include "worktables/table.h"

#include <optional>
#include <utility>

#include "util/file_fingerprint.h"
#include "util/run_error.h"
#include "worktables/dbf_values.h"
#include "worktables/open_table.h"

namespace tv::worktables {

namespace fs = std::filesystem;

struct Table::Impl {
  explicit Impl(TableLocation where) : location(std::move(where)) {}

  TableLocation location;
  std::optional<OpenTable> table;
  std::string blank_record;
  // An index over every record of the file, deleted ones included; Count() means past the end.
  std::uint64_t position = 0;
  // The bytes of the current row (a blank row past the last one); they stay valid until
  // the cursor moves.
  const char* current = nullptr;

  const OpenTable& Opened() const {
    if (!table) FailClosed(location, "La tabla no est\xE1 abierta");
    return *table;
  }

  // A closed table counts as being at the end.
  bool AtEnd() const { return !table || position >= table->Records().Count(); }

  void SeekFrom(std::uint64_t index) {
    DbfRecords& records = table->Records();
    for (; index < records.Count(); ++index) {
      const char* record = records.Record(index);
      // A row whose first byte is '*' is deleted.
      if (record[0] != '*') {
        position = index;
        current = record;
        return;
      }
    }
    position = records.Count();
    // The blank row is all spaces, so its first byte marks it as a live, empty row.
    current = blank_record.data();
  }

  template <typename Read>
  auto ReadField(std::string_view name, Read read) const {
    const OpenTable& open = Opened();
    const DbfField& field = open.Field(open.FieldOrFail(name));
    try {
      return read(field, open.Family(), current);
    } catch (const RunError& error) {
      // Fail never returns, so the function needs no return after the catch.
      open.Fail(error.message() + ", campo " + field.name);
    }
  }
};

Table::Table(fs::path folder, std::string name)
    : impl_(std::make_unique<Impl>(TableLocation(std::move(folder), std::move(name)))) {}

Table::~Table() = default;
Table::Table(Table&&) noexcept = default;
Table& Table::operator=(Table&&) noexcept = default;

void Table::Open(OpenMode mode) {
  Impl& t = *impl_;
  // An open cursor ignores `mode` and keeps its position.
  if (t.table) return;
  t.table.emplace(OpenTable::Open(t.location, mode));
  // The blank row is sized before SeekFrom, which may point `current` at it.
  t.blank_record.assign(t.table->Header().record_length, ' ');
  t.SeekFrom(0);
}

void Table::Close() {
  // impl_ is null once the object has been moved from.
  if (!impl_ || !impl_->table) return;
  impl_->table->Records().Close();
  impl_->table.reset();
  // Otherwise `current` would keep pointing into the closed file's bytes.
  impl_->current = nullptr;
}

bool Table::IsOpen() const { return impl_ && impl_->table.has_value(); }

void Table::First() {
  impl_->Opened();
  impl_->SeekFrom(0);
}

void Table::Next() {
  impl_->Opened();
  // At the end, Next stays at the end.
  if (!impl_->AtEnd()) impl_->SeekFrom(impl_->position + 1);
}

bool Table::Eof() const { return impl_->AtEnd(); }

std::size_t Table::RecordCount() {
  impl_->Opened();
  DbfRecords& records = impl_->table->Records();
  std::size_t count = 0;
  for (std::uint64_t i = 0; i < records.Count(); ++i) {
    if (records.Record(i)[0] != '*') ++count;
  }
  // Counting read other rows: the current one is read again.
  if (!impl_->AtEnd()) impl_->current = records.Record(impl_->position);
  return count;
}

std::string Table::GetText(std::string_view field) const {
  return impl_->ReadField(field, ReadText);
}

std::int64_t Table::GetInt(std::string_view field) const {
  return impl_->ReadField(field, ReadInt);
}

double Table::GetFloat(std::string_view field) const { return impl_->ReadField(field, ReadFloat); }

std::size_t Table::FieldIndex(std::string_view field) const {
  return impl_->Opened().FieldOrFail(field);
}

std::string Table::GetText(std::size_t field_index) const {
  const OpenTable& open = impl_->Opened();
  // Unlike the named reads, this read adds no field or file name to its errors.
  return ReadText(open.Field(open.CheckedIndex(field_index)), open.Family(), impl_->current);
}

const std::vector<FieldDef>& Table::Fields() const {
  // A static empty vector keeps the returned reference valid while the table is closed.
  static const std::vector<FieldDef> kNone;
  return impl_->table ? impl_->table->Fields() : kNone;
}

char Table::StoredType(std::size_t field_index) const {
  const OpenTable& open = impl_->Opened();
  return open.Field(open.CheckedIndex(field_index)).type;
}

std::uint64_t Table::UncountedRows() const { return impl_->Opened().Header().uncounted_rows; }

FileFingerprint Table::DataFileFingerprint() const {
  return FingerprintOf(impl_->Opened().Records().File());
}

std::uint64_t Table::CountedRows() const { return impl_->Opened().Header().record_count; }

fs::path Table::DataFile() const {
  const Impl& t = *impl_;
  if (t.table) return t.table->Records().Path();
  // A closed table opens nothing: the path is the file found on disk, else the path a creation
  // would use.
  if (auto found = t.location.FindDataFile()) return *found;
  return t.location.DataPathForCreate();
}

}  // namespace tv::worktables
