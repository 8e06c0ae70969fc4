/*
 * Creates dBase tables and appends rows to them through a private Impl holding the location, the
 * pending definition, the open table and one row buffer. Create checks the defined fields and tags
 * into a header, removes other spellings of the data file and old index files, and writes a
 * header-only data file plus an index whose tags hold no keys. Open reads the existing index tags.
 * Append, the Set functions and Post fill the row buffer and append it. Close stores a pending
 * row, finishes the records and rebuilds each readable tag from every record.
 */
#include "worktables/table_writer.h"

#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "util/env.h"
#include "util/run_error.h"
#include "util/text.h"
#include "worktables/dbf_values.h"
#include "worktables/field_types.h"
#include "worktables/mdx_index.h"
#include "worktables/open_table.h"

namespace tv::worktables {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxCharacterWidth = 254;

// The header of a new table with these fields, marked indexed where a tag uses them.
// `refuse` throws the reason a definition cannot be created.
template <typename Refuse>
DbfHeader NewHeader(const std::vector<FieldDef>& fields, const std::vector<IndexDef>& indexes,
                    Refuse refuse) {
  // Checks run in definition order and the first refusal throws, so later fields are not looked
  // at.
  if (fields.empty()) refuse("no tiene campos");
  DbfHeader header;
  for (const FieldDef& def : fields) {
    const std::string name = UpperAscii(def.name);
    // Names are upper-cased before every check, so "cod" and "COD" count as the same field and
    // clash as a repeat.
    if (name.empty() || name.size() > kLongNameLength) {
      refuse("el nombre de campo '" + def.name + "' no es v\xE1lido");
    }
    for (const DbfField& other : header.fields) {
      if (other.name == name) refuse("el campo " + name + " est\xE1 repetido");
    }
    const PhysicalType physical = PhysicalTypeOf(def);
    // Only character fields have their width checked: 1 to kMaxCharacterWidth. Other types take
    // the length PhysicalTypeOf gives.
    if (physical.type == 'C' && (physical.length < 1 || physical.length > kMaxCharacterWidth)) {
      refuse("el campo " + name + " tiene un ancho no v\xE1lido");
    }
    DbfField field;
    field.name = name;
    field.type = physical.type;
    field.length = physical.length;
    field.decimals = physical.decimals;
    header.fields.push_back(std::move(field));
  }
  for (const IndexDef& index : indexes) {
    bool found = false;
    for (DbfField& field : header.fields) {
      // Duplicate names were refused above, so at most one field matches a tag, compared without
      // letter case.
      if (EqualIgnoringAsciiCase(field.name, index.field)) field.indexed = found = true;
    }
    if (!found) refuse("el \xEDndice " + index.tag + " usa el campo inexistente " + index.field);
    // A tag naming a missing field is refused for that reason before its own name is checked.
    if (index.tag.empty() || index.tag.size() > kShortNameLength) {
      refuse("el nombre de \xEDndice '" + index.tag + "' no es v\xE1lido");
    }
  }
  // Any tag at all sets the header's production-index flag, which Open later reads to decide
  // whether to load the tags.
  header.production_index = !indexes.empty();
  SetToday(header);
  return header;
}

}  // namespace

// defined_fields and defined_indexes feed only Create; the other members describe the open table
// and the row being built.
struct TableWriter::Impl {
  explicit Impl(TableLocation where) : location(std::move(where)) {}

  TableLocation location;
  std::vector<FieldDef> defined_fields;
  std::vector<IndexDef> defined_indexes;

  std::optional<OpenTable> table;
  std::vector<IndexDef> open_indexes;  // tags of its production index, rebuilt on close
  std::string row;                     // the row being appended
  // True while row holds an appended record not yet stored; the Set functions refuse to write
  // while it is false.
  bool pending = false;
  std::size_t next_field = 0;  // where the next field set is looked for first
  CutObserver on_cut;

  // row was sized to the full record length by Append, so it is stored as one whole record.
  void Post() {
    if (!pending) return;
    table->Records().Append(row);
    pending = false;
  }

  template <typename Store>
  void SetField(std::string_view name, Store store) {
    if (!table) FailClosed(location, "La tabla no est\xE1 abierta");
    // Steps fill a row's fields mostly in their order: the field after the one set last is
    // looked at first.
    const std::size_t index = table->FieldOrFail(name, next_field);
    // After setting field 2, field 3 is the first looked at by the next lookup, so filling fields
    // in order finds each at once.
    next_field = index + 1;
    SetFieldAt(index, name, store);
  }

  // `name` is the field as the caller named it, for the messages.
  template <typename Store>
  void SetFieldAt(std::size_t index, std::string_view name, Store store) {
    if (!table) FailClosed(location, "La tabla no est\xE1 abierta");
    const DbfField& field = table->Field(table->CheckedIndex(index));
    // Calls by position pass an empty name, so messages fall back to the field's own name.
    if (name.empty()) name = field.name;
    if (!pending) {
      table->Fail("La tabla no est\xE1 en modo de edici\xF3n al escribir el campo " +
                  std::string(name));
    }
    try {
      // The store runs at once, inside this call, so the Set functions' lambdas may capture their
      // arguments by reference.
      store(field, row.data());
    } catch (const RunError& error) {
      table->Fail(error.message() + ", campo " + field.name);
    }
  }

  // The records are closed and the table dropped even after a failure; the first failure is then
  // rethrown, a failed Post before a failed finish.
  void Close() {
    if (!table) return;
    std::optional<RunError> failure;
    try {
      Post();
    } catch (const RunError& error) {
      failure = error;
      // A row that could not be stored is dropped, not retried by a later Close.
      pending = false;
    }
    DbfRecords& records = table->Records();
    try {
      // Count, date and index are written only when rows were appended; an open without appends
      // leaves the files as they were.
      if (records.Modified()) {
        records.Finish();
        if (!open_indexes.empty()) RebuildIndex();
      }
    } catch (const RunError& error) {
      if (!failure) failure = error;
    }
    records.Close();
    table.reset();
    if (failure) throw *failure;
  }

  void RebuildIndex();
  void Create();
};

// Each tag's keys are the raw bytes of its field in each record, in record order, one key per
// record.
void TableWriter::Impl::RebuildIndex() {
  DbfRecords& records = table->Records();
  std::vector<MdxTagKeys> tags;
  for (const IndexDef& index : open_indexes) {
    const auto field_index = table->FindField(index.field);
    // A tag whose field is no longer in the table is left out of the rewritten index.
    if (!field_index) continue;
    MdxTagKeys tag;
    tag.name = index.tag;
    tag.field = table->Field(*field_index);
    tag.keys.reserve(static_cast<std::size_t>(records.Count()));
    for (std::uint64_t i = 0; i < records.Count(); ++i) {
      const char* record = records.Record(i);
      tag.keys.push_back(std::string(record + tag.field.offset, tag.field.length));
    }
    tags.push_back(std::move(tag));
  }
  const fs::path data_path = records.Path();
  // The index goes beside the data file actually open, keeping the spelling found on disk, and
  // names the table by that file's stem.
  WriteMdx(IndexFileBeside(data_path), data_path.stem().string(), tags);
}

void TableWriter::Impl::Create() {
  // A table still open is finished and released first, so its files can be replaced.
  Close();
  const fs::path data_path = location.DataPathForCreate();
  const std::string file_text = env::PathText(data_path);
  auto refuse = [&](const std::string& why) {
    throw RunError("No se puede crear la tabla " + file_text + ": " + why);
  };
  // Definition errors are reported before the folder is looked at.
  DbfHeader header = NewHeader(defined_fields, defined_indexes, refuse);

  const fs::path& folder = location.Folder();
  std::error_code ec;
  // The error code keeps the check from throwing; a folder that cannot be checked counts as
  // missing.
  if (!fs::is_directory(folder, ec)) refuse("no existe la carpeta " + env::PathText(folder));
  const std::string data_name = data_path.filename().string();
  const std::string base = UpperAscii(location.Base());
  const fs::path index_path = location.IndexPathForCreate();
  // Another spelling of the same name is the same table on Velorim's system: it goes,
  // once no one holds it.
  if (auto existing = env::FindFileNoCase(folder, data_name);
      existing && existing->filename() != data_path.filename()) {
    // Throws when another open holds it. The probe is closed before the removal, which
    // Windows refuses on a file that is open.
    env::FileHandle::Open(*existing, env::ShareMode::kExclusive).Close();
    env::RemoveFile(*existing);
  }

  env::FileHandle file = env::FileHandle::Create(data_path);
  std::string bytes = BuildDbfHeader(header);
  // The file holds only the header and the end-of-file mark: a table with no records.
  bytes.push_back(static_cast<char>(kDbfEndOfFile));
  file.WriteAt(0, bytes.data(), bytes.size());

  // Every spelling of the index name goes, one per pass, until none is found or a removal fails.
  while (auto old_index = env::FindFileNoCase(folder, index_path.filename().string())) {
    try {
      env::RemoveFile(*old_index);
    } catch (const RunError&) {
      break;  // Writing the new index reports what stands in its way.
    }
  }
  if (header.production_index) {
    std::vector<MdxTagKeys> tags;
    for (const IndexDef& index : defined_indexes) {
      MdxTagKeys tag;
      tag.name = UpperAscii(index.tag);
      // NewHeader has already made sure a field matches each tag, so tag.field is always set here.
      for (const DbfField& field : header.fields) {
        if (EqualIgnoringAsciiCase(field.name, index.field)) tag.field = field;
      }
      tags.push_back(std::move(tag));
    }
    WriteMdx(index_path, base, tags);
  }
  // The data file is released only after the index is written.
  file.Close();
}

TableWriter::TableWriter(fs::path folder, std::string name)
    : impl_(std::make_unique<Impl>(TableLocation(std::move(folder), std::move(name)))) {}

TableWriter::~TableWriter() {
  // A moved-from writer has no Impl and nothing to close.
  if (!impl_) return;
  try {
    impl_->Close();
  } catch (const RunError&) {
    // A destructor cannot report; the run that failed reports its own error.
  }
}

TableWriter::TableWriter(TableWriter&&) noexcept = default;

TableWriter& TableWriter::operator=(TableWriter&& other) noexcept {
  if (this != &other) {
    // The table this writer holds is closed, and its errors dropped, before the other's state is
    // taken over.
    if (impl_) {
      try {
        impl_->Close();
      } catch (const RunError&) {
      }
    }
    impl_ = std::move(other.impl_);
  }
  return *this;
}

void TableWriter::AddField(FieldDef field) { impl_->defined_fields.push_back(std::move(field)); }

void TableWriter::AddIndex(IndexDef index) { impl_->defined_indexes.push_back(std::move(index)); }

void TableWriter::Create() { impl_->Create(); }

void TableWriter::Open(OpenMode mode) {
  Impl& t = *impl_;
  // A second Open is ignored, even with another mode.
  if (t.table) return;
  OpenTable table = OpenTable::Open(t.location, mode);
  std::vector<IndexDef> indexes;
  const DbfHeader& header = table.Header();
  // Tags are read only for dBase families with the production flag set; FoxPro tables keep no tags
  // here, so Close never rebuilds their index.
  if (header.production_index && header.family != DbfFamily::kFoxPro &&
      header.family != DbfFamily::kVisualFoxPro) {
    if (auto index_path = t.location.FindIndexFile()) {
      try {
        indexes = ReadMdxTags(*index_path);
      } catch (const RunError&) {
        // An index we cannot read is left as it is; the rows are what the callers read.
      }
    }
  }
  t.table.emplace(std::move(table));
  // With no tags read, Close leaves the index file as it is.
  t.open_indexes = std::move(indexes);
  t.pending = false;
}

void TableWriter::Close() { impl_->Close(); }

bool TableWriter::IsOpen() const { return impl_ && impl_->table.has_value(); }

void TableWriter::Append() {
  Impl& t = *impl_;
  if (!t.table) FailClosed(t.location, "La tabla no est\xE1 abierta");
  // The previous row is stored before the writable check, so it is kept even when this Append
  // fails.
  t.Post();
  if (!t.table->Records().Writable()) t.table->Fail("La tabla es de solo lectura");
  // Every byte starts blank, the deletion flag included, which dBase reads as a live row; fields
  // left unset stay blank.
  t.row.assign(t.table->Header().record_length, ' ');
  t.pending = true;
}

void TableWriter::Post() {
  if (!impl_->table) FailClosed(impl_->location, "La tabla no est\xE1 abierta");
  impl_->Post();
}

namespace {

// Stores a text, telling the observer when the field cuts it.
auto TextStore(std::string_view value, const TableWriter::CutObserver& on_cut) {
  return [value, &on_cut](const DbfField& f, char* r) {
    StoreText(f, r, value);
    // Only characters beyond the width that are not trailing blanks count: with width 3, "AB   "
    // is not reported but "ABCD" is. An all-blank value gives npos + 1, which wraps to 0, and is
    // never reported.
    if (f.type == 'C' && on_cut && value.size() > static_cast<std::size_t>(f.length) &&
        value.find_last_not_of(' ') + 1 > static_cast<std::size_t>(f.length)) {
      on_cut(f.name, value, static_cast<std::size_t>(f.length));
    }
  };
}

}  // namespace

void TableWriter::SetText(std::string_view field, std::string_view value) {
  impl_->SetField(field, TextStore(value, impl_->on_cut));
}

std::size_t TableWriter::FieldIndex(std::string_view field) const {
  if (!impl_->table) FailClosed(impl_->location, "La tabla no est\xE1 abierta");
  // No hint is passed here, so the search starts from the first field.
  return impl_->table->FieldOrFail(field);
}

void TableWriter::SetText(std::size_t field_index, std::string_view value) {
  impl_->SetFieldAt(field_index, {}, TextStore(value, impl_->on_cut));
}

void TableWriter::SetFloat(std::size_t field_index, double value) {
  impl_->SetFieldAt(field_index, {}, [&](const DbfField& f, char* r) { StoreFloat(f, r, value); });
}

// TextStore holds this member by reference, so a new observer also applies to Set calls already in
// progress.
void TableWriter::OnTextCut(CutObserver observer) { impl_->on_cut = std::move(observer); }

void TableWriter::SetBool(std::string_view field, bool value) {
  impl_->SetField(field, [&](const DbfField& f, char* r) { StoreBool(f, r, value); });
}

void TableWriter::SetInt(std::string_view field, std::int64_t value) {
  impl_->SetField(field, [&](const DbfField& f, char* r) { StoreInt(f, r, value); });
}

void TableWriter::SetFloat(std::string_view field, double value) {
  impl_->SetField(field, [&](const DbfField& f, char* r) { StoreFloat(f, r, value); });
}

}  // namespace tv::worktables
