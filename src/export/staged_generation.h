// The generation record of a commit, written into the staging folder beside the staged
// tables so that the folder commit moves it in with them, as one of the set (and moves the
// record it replaces into the backup set with the old tables).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "worktables/generation_record.h"

namespace tv {

// The origin of an export's tables: now, the exchange file (its exact path, size and
// SHA-256), its year code and the chosen frames.
worktables::TablesOrigin ExportOrigin(const std::filesystem::path& exchange_file,
                                      std::string year_code, std::vector<std::string> frames);

// What a restore of the set `set_name` puts in place: the tables of the generation the set's
// own record, copied into `set_folder`, describes (of unknown origin when it has no readable
// record).
worktables::GenerationRecord RestoredGeneration(const std::filesystem::path& set_folder,
                                                const std::string& set_name);

// Completes `record` (its run, and its origin or restored set, given) with a new id, the
// date, the size and SHA-256 of every file in `staging`, the generation it replaces in
// `work_folder` and Velorim's solution as it is there now, and writes it into `staging`.
// Returns the id, which the backup set the commit makes is to name. Throws RunError naming
// the file when a staged file cannot be read or the record cannot be written.
std::string StageGenerationRecord(const std::filesystem::path& work_folder,
                                  const std::filesystem::path& staging,
                                  worktables::GenerationRecord record);

}  // namespace tv
