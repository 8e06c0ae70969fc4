// The results an import replaced. Before a new "ResultadoVelor<name>" takes the place of an
// earlier one, the earlier one is kept in the folder kEarlierResultsFolder beside it, under
// its own name with the time it was replaced (UTC, so that the names sort by age) before its
// extension: "ResultadoVelorcentro.20261211-164800.xml". The newest kKeptResults of each name
// stay; older ones go. Nothing else in that folder is touched.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

namespace tv {

inline constexpr const char* kEarlierResultsFolder = "ResultadosAnteriores";
inline constexpr std::size_t kKeptResults = 10;

// Keeps the file at `result`, when there is one, in the folder beside it (a second name of
// the same file where the file system allows it, else a copy), and removes the kept ones of
// its name beyond the newest kKeptResults. Returns where it was kept, or nothing when there
// was no earlier result. Throws RunError naming the file when it cannot be kept.
std::optional<std::filesystem::path> KeepEarlierResult(const std::filesystem::path& result);

}  // namespace tv
