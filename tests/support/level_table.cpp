/*
 * Builds the level table from the table's own field definitions, renaming only the key and level
 * fields, then writes the rows in order.
 */
#include "level_table.h"

#include "worktables/table_writer.h"

namespace tv::testing_support {

void WriteLevelTable(const std::filesystem::path& folder, const LevelRows& rows,
                     std::string_view key_field, std::string_view level_field) {
  namespace levels = worktables::level_table;
  worktables::TableWriter table(folder, levels::kTable.DataFileName());
  worktables::FieldDef key_def = levels::kXOfertaMatrig.Def();
  worktables::FieldDef level_def = levels::kNivelAbrev.Def();
  key_def.name = key_field;
  level_def.name = level_field;
  table.AddField(key_def);
  table.AddField(level_def);
  table.AddField(levels::kEstudio.Def());
  table.Create();
  // Rows are appended only after Create, on an exclusive open. The key and level are set under the
  // names given, and the study field under its own name.
  table.Open(worktables::OpenMode::kExclusive);
  for (const auto& [key, level, study] : rows) {
    table.Append();
    table.SetInt(key_field, key);
    table.SetText(level_field, level);
    table.SetText(levels::kEstudio, study);
    table.Post();
  }
  table.Close();
}

}  // namespace tv::testing_support
