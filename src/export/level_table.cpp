/*
 * Reads the level table beside the program into a map from course key to a row's level and study
 * texts, and looks keys up in that map. Load finds the file whatever its letter case and opens it
 * shared. It then finds the three fields under their full or ten-character names and walks every
 * row once. A row whose key text is not a whole number is skipped, and for a repeated key the
 * first row read stays, because try_emplace leaves an existing entry untouched.
 */
#include "export/level_table.h"

#include <vector>

#include "util/env.h"
#include "util/run_error.h"
#include "util/text.h"
#include "util/whole_number.h"
#include "worktables/table.h"
#include "worktables/table_layouts.h"

namespace tv {

namespace {

// The field's position under its full name or under the name cut to ten characters.
std::size_t FieldOf(const worktables::Table& table, std::string_view name,
                    const std::string& file) {
  // substr stops at the end of the text, so a name of ten characters or fewer is its own cut, and
  // a longer one also matches a field holding just its first ten characters.
  const std::string_view cut = name.substr(0, 10);
  const auto& fields = table.Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Only the field's name is upper-cased, so `name` has to come in upper case to match at all.
    const std::string field = UpperAscii(fields[i].name);
    if (field == name || field == cut) return i;
  }
  throw RunError("La tabla de niveles " + file + " no tiene el campo " + std::string(name) +
                 ": Reinstale TRANSVELORORTELIA");
}

// The whole number a key field holds, when it holds one.
std::optional<int> WholeNumber(const std::string& text) {
  // A blank key is skipped without calling the parser, and a text the parser refuses is skipped
  // too, so one bad row never stops the load.
  if (text.empty()) return std::nullopt;
  try {
    return ParseInteger(text);
  } catch (const RunError&) {
    return std::nullopt;
  }
}

}  // namespace

std::string LevelTableMissing() {
  return "ATENCI\xD3N - NIVELEX.DBF No encontrado - Reinstale TRANSVELORORTELIA";
}

std::optional<std::filesystem::path> LevelTable::Find(const std::filesystem::path& program_folder) {
  return env::FindFileNoCase(program_folder, worktables::level_table::kTable.DataFileName());
}

LevelTable LevelTable::Load(const std::filesystem::path& program_folder) {
  const auto file = Find(program_folder);
  if (!file) {
    throw RunError(LevelTableMissing());
  }
  worktables::Table table(program_folder, file->filename().string());
  table.Open(worktables::OpenMode::kShared);
  const std::string file_text = env::PathText(*file);
  namespace levels = worktables::level_table;
  const std::size_t key = FieldOf(table, levels::kXOfertaMatrig, file_text);
  const std::size_t level = FieldOf(table, levels::kNivelAbrev, file_text);
  const std::size_t study = FieldOf(table, levels::kEstudio, file_text);
  LevelTable result;
  for (table.First(); !table.Eof(); table.Next()) {
    if (const auto number = WholeNumber(table.GetText(key))) {
      result.rows_.try_emplace(*number, LevelRow{table.GetText(level), table.GetText(study)});
    }
  }
  table.Close();
  return result;
}

const LevelRow* LevelTable::Find(int course_key) const {
  const auto found = rows_.find(course_key);
  return found == rows_.end() ? nullptr : &found->second;
}

}  // namespace tv
