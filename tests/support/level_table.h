// The level table the export reads from the program folder, NIVELEX.DBF, written from rows.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "worktables/table_layouts.h"

namespace tv::testing_support {

// Its rows: X_OFERTAMATRIG, NIVEL_ABREV and ESTUDIO (code page 1252).
using LevelRows = std::vector<std::tuple<int, std::string, std::string>>;

// Writes `folder`/NIVELEX.DBF, replacing it, with these rows in this order. The fields are
// the table's own, the key and level fields under the names given (e.g. cut to ten).
void WriteLevelTable(const std::filesystem::path& folder, const LevelRows& rows,
                     std::string_view key_field = worktables::level_table::kXOfertaMatrig,
                     std::string_view level_field = worktables::level_table::kNivelAbrev);

}  // namespace tv::testing_support
