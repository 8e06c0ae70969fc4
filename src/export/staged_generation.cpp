/*
 * Fills in generation records: where an export's tables came from, and what a restore puts back.
 * StageGenerationRecord stamps a record with a new id, the time, the fingerprint of each staged
 * file, the generation it replaces and the solution as it is now, then writes it into the staging
 * folder. It lists the staging folder's files at the moment it is called, so it runs once every
 * table is staged.
 */
#include "export/staged_generation.h"

#include <system_error>

#include "util/env.h"
#include "util/file_fingerprint.h"
#include "worktables/work_folder_lock.h"

namespace tv {

namespace fs = std::filesystem;
using worktables::GenerationRecord;
using worktables::kGenerationRecordName;

worktables::TablesOrigin ExportOrigin(const fs::path& exchange_file, std::string year_code,
                                      std::vector<std::string> frames) {
  worktables::TablesOrigin origin;
  origin.exported = env::LocalDateTimeText();
  std::error_code ec;
  const fs::path absolute = fs::absolute(exchange_file, ec);
  // When the path cannot be made absolute, the error code is set and the path is recorded as given
  // instead of failing the export.
  origin.exchange_file = worktables::RecordedPath(ec ? exchange_file : absolute);
  origin.exchange = FingerprintOfFile(exchange_file);
  origin.year_code = std::move(year_code);
  origin.frames = std::move(frames);
  return origin;
}

GenerationRecord RestoredGeneration(const fs::path& set_folder, const std::string& set_name) {
  GenerationRecord record;
  record.run = GenerationRecord::kRestore;
  record.restored_set = set_name;
  const worktables::FoundRecord kept = worktables::ReadGenerationRecord(set_folder);
  // A missing or damaged record in the set leaves the origin at its default.
  if (kept.state == worktables::FoundRecord::State::kFound) record.origin = kept.record.origin;
  return record;
}

std::string StageGenerationRecord(const fs::path& work_folder, const fs::path& staging,
                                  GenerationRecord record) {
  record.id = worktables::NewGenerationId();
  record.made = env::LocalDateTimeText();
  // Any files the caller left in `record` are dropped, so the list holds only what is staged now.
  record.files.clear();
  bool replaces_tables = false;
  for (const fs::path& file : env::FolderFiles(staging)) {
    const std::string name = file.filename().string();
    // The staging folder's own lock, held by this run, is none of the tables.
    if (name == kGenerationRecordName || name == worktables::kLockFileName) continue;
    record.files.push_back({name, FingerprintOfFile(file)});
    replaces_tables = replaces_tables || env::FindFileNoCase(work_folder, name).has_value();
  }
  const worktables::FoundRecord replaced = worktables::ReadGenerationRecord(work_folder);
  // A found record gives its id. A damaged record, or tables present with no record, gives
  // kNoRecord. An empty previous means there was nothing to replace.
  if (replaced.state == worktables::FoundRecord::State::kFound) {
    record.previous = replaced.record.id;
  } else if (replaced.state == worktables::FoundRecord::State::kDamaged || replaces_tables) {
    record.previous = GenerationRecord::kNoRecord;
  } else {
    record.previous.clear();
  }
  record.solution = worktables::StampSolution(work_folder);
  env::WriteDurableFile(staging / kGenerationRecordName, record.Serialize());
  return record.id;
}

}  // namespace tv
