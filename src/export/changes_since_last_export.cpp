/*
 * Compares the work tables of the last export, in the work folder, with those of a new export,
 * table by table in the order of kComparedTables, and turns the differences into report entries.
 * For each table, ReadRows indexes a folder's table by key and by code, and Compare lists codes
 * that now belong to another key, then added keys, then removed keys. When no compared table's
 * data file is in the work folder, one first-export entry is the whole answer. A table absent from
 * the work folder, or one whose old copy cannot be read, gets its own entry and no comparison.
 */
#include "export/changes_since_last_export.h"

#include <string>
#include <unordered_map>

#include "util/run_error.h"
#include "worktables/table_layouts.h"
#include "worktables/work_folder.h"

namespace tv {

namespace {

// How the rows of a table are told apart (its key fields), and the code Velorim knows them
// by.
struct ComparedTable {
  const worktables::TableLayout* layout;
  const worktables::FieldLayout* code_field;  // nullptr: the table gives out no codes
  const worktables::FieldLayout* name_field;  // nullptr: no name worth showing
  const char* what;                           // what one row is, for the reasons
  const char* added;  // what a new row is, for the reasons ("Profesor nuevo")

  std::string Table() const { return std::string(layout->name); }
};

namespace wt = worktables;

// The order here is the order of the tables in the report. A null code field turns off the code
// checks and leaves the code columns of the entries empty; a null name field leaves names empty.
const std::vector<ComparedTable> kComparedTables = {
    {&wt::subject_table::kTable, &wt::subject_table::kCod, &wt::subject_table::kNombre, "materia",
     "Materia nueva"},
    {&wt::teacher_table::kTable, &wt::teacher_table::kAbrev, &wt::teacher_table::kNombre,
     "profesor", "Profesor nuevo"},
    {&wt::room_table::kTable, &wt::room_table::kAbrev, &wt::room_table::kNombre, "dependencia",
     "Dependencia nueva"},
    {&wt::course_table::kTable, nullptr, &wt::course_table::kEstud, "curso", "Curso nuevo"},
    {&wt::group_table::kTable, &wt::group_table::kAbrev, nullptr, "unidad", "Unidad nueva"},
    {&wt::teaching_load_table::kTable, nullptr, nullptr, "carga lectiva", "Carga lectiva nueva"},
    {&wt::slot_table::kTable, nullptr, &wt::slot_table::kTextoHor, "tramo", "Tramo horario nuevo"},
    {&wt::period_table::kTable, nullptr, &wt::period_table::kJornada, "Marco Horario",
     "Marco Horario nuevo"},
};

struct Row {
  // Counts every row read, including later rows whose key was already seen, so it matches the
  // row's position in the table.
  std::size_t number = 0;  // from 1, in table order
  std::string key;         // the key fields joined by "/", as shown
  std::string name;
  std::string code;
};

// The rows of one table, the first of each key and the first key of each code.
struct TableRows {
  std::vector<Row> rows;                                 // first row of each key, table order
  std::unordered_map<std::string, std::size_t> by_key;   // into rows
  std::unordered_map<std::string, std::size_t> by_code;  // into rows
  std::vector<std::string> codes;                        // in the order they first come
};

// Reads one table of `folder` whole. Later rows with a key already seen are dropped; only the
// first row of each key is kept.
TableRows ReadRows(const std::filesystem::path& folder, const ComparedTable& compared) {
  TableRows result;
  worktables::WorkFolder tables(folder);
  worktables::Table table = tables.OpenWorkTable(compared.layout->name);
  std::vector<std::size_t> keys;
  for (const worktables::FieldLayout& field : compared.layout->key_fields) {
    keys.push_back(table.FieldIndex(field));
  }
  // Index 0 stands in only when the field is null, and then it is never read.
  const std::size_t code = compared.code_field ? table.FieldIndex(*compared.code_field) : 0;
  const std::size_t name = compared.name_field ? table.FieldIndex(*compared.name_field) : 0;
  // Sized once: a big table (ASIGT) would otherwise rehash its maps again and again.
  const std::size_t count = table.RecordCount();
  result.rows.reserve(count);
  result.by_key.reserve(count);
  if (compared.code_field) result.by_code.reserve(count);
  std::size_t number = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    ++number;
    Row row{number,
            {},
            compared.name_field ? table.GetText(name) : std::string(),
            compared.code_field ? table.GetText(code) : std::string()};
    for (std::size_t i = 0; i < keys.size(); ++i)
      row.key += (i ? "/" : "") + table.GetText(keys[i]);
    // The index stored is the one the row will get if it is added; for a key already seen, `at`
    // points to the key's first row.
    const auto [at, added] = result.by_key.try_emplace(row.key, result.rows.size());
    // A code maps to the first row of its row's key, and only its first occurrence is recorded. An
    // empty code is a code like any other.
    if (compared.code_field && result.by_code.try_emplace(row.code, at->second).second) {
      result.codes.push_back(row.code);
    }
    // Moved last: the code insert above still reads row.code.
    if (added) result.rows.push_back(std::move(row));
  }
  table.Close();
  return result;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The row of `key`, for a reason: "'1' (García Martín, José)".
std::string Described(const Row& row) {
  // The name is left out when it is empty or is the key itself, so key "1" named "1" gives "'1'".
  return Quoted(row.key) + (row.name.empty() || row.name == row.key ? "" : " (" + row.name + ")");
}

void Compare(const ComparedTable& compared, const TableRows& before, const TableRows& now,
             std::vector<ReportEntry>& entries) {
  // "TABLE.FIELD" for the code field, or empty when the table gives out no codes.
  const std::string code_field =
      compared.code_field ? compared.Table() + "." + std::string(compared.code_field->name)
                          : std::string();
  // Codes that now name another key come first: they are what a user must look at.
  if (compared.code_field) {
    // Walks the codes in the order they first come in the new table, so the report lists them that
    // way.
    for (const std::string& code : now.codes) {
      const auto old = before.by_code.find(code);
      if (old == before.by_code.end()) continue;
      const Row& was = before.rows[old->second];
      // Every entry of now.codes was put into now.by_code, so at() finds it.
      const Row& is = now.rows[now.by_code.at(code)];
      // The same key under the same code is no change.
      if (was.key == is.key) continue;
      std::string reason =
          "El c\xF3"
          "digo " +
          Quoted(code) + " era de " + compared.what + " " + Described(was) + " y ahora es de " +
          Described(is);
      // Tells the user what became of the old key: the code of its first row now, or that it is
      // gone.
      const auto moved = now.by_key.find(was.key);
      if (moved != now.by_key.end()) {
        reason += "; " + Quoted(was.key) +
                  " tiene ahora el c\xF3"
                  "digo " +
                  Quoted(now.rows[moved->second].code);
      } else {
        reason += "; " + Quoted(was.key) + " ya no est\xE1";
      }
      // The entry's row number, key and name are those of the new row; the old row goes into
      // `before`.
      ReportEntry entry{EntryKind::kCodeChangedMeaning,
                        compared.Table(),
                        is.number,
                        is.key,
                        is.name,
                        code_field,
                        code,
                        reason +
                            ". Lo que Velorim tenga con este c\xF3"
                            "digo apunta ahora a otro."};
      entry.detail = code_field + " " + Quoted(code) + ": " + compared.Table() + " " +
                     Quoted(was.key) + " antes, " + Quoted(is.key) + " ahora";
      entry.before = Described(was);
      entries.push_back(std::move(entry));
    }
  }
  // Added keys come in new-table order with new row numbers; removed keys, below, come in
  // old-table order with old row numbers.
  for (const Row& row : now.rows) {
    if (before.by_key.contains(row.key)) continue;
    entries.push_back(ReportEntry{
        EntryKind::kKeyAdded, compared.Table(), row.number, row.key, row.name, code_field, row.code,
        std::string(compared.added) + " desde la \xFAltima exportaci\xF3n.",
        code_field.empty() ? std::string() : code_field + " " + Quoted(row.code)});
  }
  for (const Row& row : before.rows) {
    if (now.by_key.contains(row.key)) continue;
    std::string what = compared.what;
    what[0] = static_cast<char>(what[0] - 'a' + 'A');
    entries.push_back(ReportEntry{
        EntryKind::kKeyRemoved, compared.Table(), row.number, row.key, row.name, code_field,
        row.code, what + " de la \xFAltima exportaci\xF3n que ya no est\xE1.",
        code_field.empty() ? std::string() : code_field + " " + Quoted(row.code) + " (antes)"});
  }
}

}  // namespace

// Entries for every compared table. Reading the new folder's tables is not guarded, so an error
// there ends the whole comparison.
std::vector<ReportEntry> CompareWithLastExport(const std::filesystem::path& work_folder,
                                               const std::filesystem::path& new_folder) {
  std::vector<ReportEntry> entries;
  const worktables::WorkFolder old_tables(work_folder);
  std::vector<const ComparedTable*> present;
  for (const ComparedTable& compared : kComparedTables) {
    // A table counts as present when its data file is in the work folder.
    if (old_tables.FileExists(compared.layout->DataFileName())) present.push_back(&compared);
  }
  if (present.empty()) {
    ReportEntry entry{EntryKind::kFirstExport,
                      {},
                      0,
                      {},
                      {},
                      {},
                      {},
                      "Primera exportaci\xF3n en esta carpeta de trabajo: no hay tablas anteriores "
                      "con que comparar."};
    // The count is the number of compared tables, eight here, since none of them had an old copy.
    entry.count = kComparedTables.size();
    entries.push_back(std::move(entry));
    return entries;
  }
  for (const ComparedTable& compared : kComparedTables) {
    bool there = false;
    // A linear search over at most eight pointers.
    for (const ComparedTable* p : present) there = there || p == &compared;
    if (!there) {
      entries.push_back(ReportEntry{EntryKind::kFirstExport,
                                    compared.Table(),
                                    0,
                                    {},
                                    {},
                                    {},
                                    {},
                                    "La tabla no estaba en la carpeta de trabajo: no hay nada "
                                    "con que comparar."});
      continue;
    }
    TableRows before;
    try {
      // Only the old copy is read inside the try, so only its read failure becomes an entry
      // carrying the error's message; the table is then skipped.
      before = ReadRows(work_folder, compared);
    } catch (const RunError& error) {
      entries.push_back(ReportEntry{EntryKind::kOldTableUnreadable,
                                    compared.Table(),
                                    0,
                                    {},
                                    {},
                                    {},
                                    {},
                                    "No se pudo leer la tabla anterior para compararla.",
                                    error.message()});
      continue;
    }
    // The new table is read only after the old one was read.
    Compare(compared, before, ReadRows(new_folder, compared), entries);
  }
  return entries;
}

}  // namespace tv
