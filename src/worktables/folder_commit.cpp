#include "worktables/folder_commit.h"

#include <algorithm>
#include <system_error>

#include "util/env.h"
#include "util/file_fingerprint.h"
#include "util/run_error.h"
#include "worktables/record_lines.h"
#include "worktables/work_folder_lock.h"

namespace tv::worktables {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFormatLine = "TransVelorOrtelia commit 1";

// A name of the record must stay inside the folder it names a file of.
// The work-folder files the commit replaces or drops, by their names.
std::vector<std::string> OldFiles(const fs::path& work_folder, const CommitRecord& record) {
  std::vector<std::string> old_files;
  for (const FileMove& move : record.moves) {
    if (env::PathExists(work_folder / move.target)) old_files.push_back(move.target);
  }
  for (const std::string& name : record.drops) {
    if (env::PathExists(work_folder / name)) old_files.push_back(name);
  }
  return old_files;
}

void WriteRecord(const fs::path& work_folder, const CommitRecord& record) {
  const fs::path draft = work_folder / kCommitRecordDraftName;
  env::WriteDurableFile(draft, record.Serialize());
  env::ReplaceFile(draft, work_folder / kCommitRecordName);
  env::SyncFolder(work_folder);
}

// Each step done so far, undone in reverse order: a new file goes back to the staging
// folder, an old one comes back from `keep`. Returns false when a step could not be undone;
// the record then stays, and the next run completes the new set.
bool PutBack(const fs::path& work_folder, const fs::path& staging, const fs::path& keep,
             const std::vector<FileMove>& moved, const std::vector<std::string>& dropped) {
  bool whole = true;
  auto restore_old = [&](const std::string& name) {
    if (env::PathExists(keep / name)) env::ReplaceFile(keep / name, work_folder / name);
  };
  for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) {
    try {
      restore_old(*it);
    } catch (const std::exception&) {
      whole = false;
    }
  }
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
    try {
      env::ReplaceFile(work_folder / it->target, staging / it->staged);
      restore_old(it->target);
    } catch (const std::exception&) {
      whole = false;
    }
  }
  return whole;
}

// Where the old files are kept while the commit lasts.
fs::path KeepingFolder(const fs::path& work_folder, const CommitRecord& record) {
  if (record.backup.empty()) return work_folder / record.staging / "anteriores";
  return work_folder / kBackupFolderName / record.backup;
}

// The backup set is complete once its description has its own name.
void CompleteSet(const fs::path& keep) {
  env::ReplaceFile(keep / kSetDescriptionDraftName, keep / kSetDescriptionName);
  env::SyncFolder(keep);
}

void RemoveRecord(const fs::path& work_folder) {
  env::RemoveFile(work_folder / kCommitRecordName);
  env::SyncFolder(work_folder);
}

// Takes the lock of a staging folder's own run, when there is such a folder. False when the
// run still holds it: it is alive.
bool TakeStagingLock(const fs::path& staging, env::LockFile& lock) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(staging, ec))) return true;
  try {
    return lock.TryLock(staging / kLockFileName) != env::LockFile::Attempt::kHeldElsewhere;
  } catch (const RunError&) {
    return true;  // no lock can be made there: no run of ours stages in it
  }
}

// Removes the staging folders of runs that are over: those whose lock can be taken. A folder
// whose lock cannot even be tried is left as it is.
void ClearStagingFolders(const fs::path& work_folder) {
  std::vector<fs::path> over;
  std::error_code ec;
  for (fs::directory_iterator it(work_folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_error;
    if (!IsStagingFolderName(it->path().filename().string()) ||
        !fs::is_directory(it->symlink_status(type_error)))
      continue;
    env::LockFile lock;
    try {
      if (lock.TryLock(it->path() / kLockFileName) != env::LockFile::Attempt::kTaken) continue;
    } catch (const RunError&) {
      continue;
    }
    over.push_back(it->path());
  }
  // Each lock was let go again: Windows removes no folder with a file open inside.
  for (const fs::path& folder : over) env::RemoveFolder(folder);
}

}  // namespace

bool IsStagingFolderName(std::string_view name) {
  const std::string_view prefix = kStagingFolderPrefix;
  if (name.substr(0, prefix.size()) != prefix) return false;
  const std::string_view rest = name.substr(prefix.size());
  if (rest.empty()) return true;
  return rest.size() > 1 && rest[0] == '-' &&
         rest.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos;
}

std::string CommitRecord::Serialize() const {
  std::string text(kFormatLine);
  text += "\nstaging\t" + staging + "\n";
  if (!backup.empty()) text += "backup\t" + backup + "\n";
  for (const FileMove& move : moves) text += "put\t" + move.staged + "\t" + move.target + "\n";
  for (const std::string& name : drops) text += "drop\t" + name + "\n";
  text += "end\n";
  return text;
}

std::optional<CommitRecord> CommitRecord::Parse(std::string_view text) {
  CommitRecord record;
  bool first = true;
  bool ended = false;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos || ended) return std::nullopt;  // cut short, or past "end"
    const std::string_view line = text.substr(start, lf - start);
    start = lf + 1;
    if (first) {
      if (line != kFormatLine) return std::nullopt;
      first = false;
      continue;
    }
    const std::vector<std::string_view> fields = LineParts(line);
    for (std::size_t i = 1; i < fields.size(); ++i) {
      if (!IsPlainFileName(fields[i])) return std::nullopt;
    }
    if (fields[0] == "staging" && fields.size() == 2 && record.staging.empty()) {
      record.staging = fields[1];
    } else if (fields[0] == "backup" && fields.size() == 2 && record.backup.empty()) {
      record.backup = fields[1];
    } else if (fields[0] == "put" && fields.size() == 3) {
      record.moves.push_back({std::string(fields[1]), std::string(fields[2])});
    } else if (fields[0] == "drop" && fields.size() == 2) {
      record.drops.emplace_back(fields[1]);
    } else if (fields[0] == "end" && fields.size() == 1) {
      ended = true;
    } else {
      return std::nullopt;
    }
  }
  if (!ended || record.staging.empty()) return std::nullopt;
  return record;
}

void CommitFiles(const fs::path& work_folder, const CommitRecord& record, SetDescription backup) {
  const fs::path staging = work_folder / record.staging;
  const fs::path keep = KeepingFolder(work_folder, record);
  const bool keeps_set = !record.backup.empty();
  // Every new file is whole on the disk before the record says it may be moved in.
  for (const FileMove& move : record.moves) env::SyncFile(staging / move.staged);
  const fs::path backups = work_folder / kBackupFolderName;
  const bool had_backups = env::PathExists(backups);
  bool made_keep = false;
  try {
    if (keeps_set) env::MakeFolder(backups);
    env::MakeFolder(keep);
    made_keep = true;
    backup.files = OldFiles(work_folder, record);
    backup.fingerprints.clear();
    for (const std::string& name : backup.files) {
      if (keeps_set) backup.fingerprints.push_back(FingerprintOfFile(work_folder / name));
    }
    // The draft comes first: a set folder with a draft and no description is one that a run
    // began and never completed, whatever else it holds.
    if (keeps_set) env::WriteDurableFile(keep / kSetDescriptionDraftName, backup.Serialize());
    for (const std::string& name : backup.files) {
      env::LinkOrCopyFile(work_folder / name, keep / name);
    }
  } catch (...) {
    // Nothing has moved: the half-made set goes with the failed run, and the backup folder
    // too when this run made it (after a kill here, the next run clears the set).
    if (keeps_set) {
      try {
        if (made_keep) env::RemoveFolder(keep);
        std::error_code ec;
        if (!had_backups && fs::is_empty(backups, ec) && !ec) env::RemoveFolder(backups);
      } catch (const std::exception&) {
        // The next run clears what is left of the set.
      }
    }
    throw;
  }

  std::vector<FileMove> moved;
  std::vector<std::string> dropped;
  bool recorded = false;
  try {
    WriteRecord(work_folder, record);
    recorded = true;
    for (const FileMove& move : record.moves) {
      env::ReplaceFile(staging / move.staged, work_folder / move.target);
      moved.push_back(move);
    }
    for (const std::string& name : record.drops) {
      if (!env::PathExists(work_folder / name)) continue;
      env::RemoveFile(work_folder / name);
      dropped.push_back(name);
    }
    env::SyncFolder(work_folder);
    if (keeps_set) CompleteSet(keep);
  } catch (...) {
    if (PutBack(work_folder, staging, keep, moved, dropped)) {
      try {
        if (recorded || env::PathExists(work_folder / kCommitRecordName)) RemoveRecord(work_folder);
        env::RemoveFile(work_folder / kCommitRecordDraftName);
        if (keeps_set) env::RemoveFolder(keep);
      } catch (const std::exception&) {
        // The next run finds the record and completes the new set, or clears the rest.
      }
    }
    throw;
  }
  // The set is complete. What cannot be cleared now is cleared by the next run, which
  // finds nothing left to move.
  try {
    RemoveRecord(work_folder);
    if (keeps_set) RemoveOldSets(work_folder);
  } catch (const std::exception&) {
  }
}

void CompleteInterruptedCommit(const fs::path& work_folder) {
  const fs::path record_file = work_folder / kCommitRecordName;
  if (env::PathExists(record_file)) {
    const std::optional<CommitRecord> record = CommitRecord::Parse(env::ReadWholeFile(record_file));
    if (!record) {
      throw RunError("El registro " + env::PathText(record_file) +
                     " de una exportaci\xF3n interrumpida est\xE1 da\xF1"
                     "ado; no se ha "
                     "cambiado nada. Revise la carpeta de trabajo y b\xF3rrelo.");
    }
    const fs::path staging = work_folder / record->staging;
    // A run that did not take the folder's lock may be committing right now: its staging
    // folder's lock says whether it is alive. That lock is held while the commit completes.
    env::LockFile staging_lock;
    if (!TakeStagingLock(staging, staging_lock)) {
      throw FolderInUse(FolderInUseMessage(work_folder, std::nullopt));
    }
    try {
      for (const FileMove& move : record->moves) {
        if (env::PathExists(staging / move.staged)) {
          env::ReplaceFile(staging / move.staged, work_folder / move.target);
        }
      }
      for (const std::string& name : record->drops) {
        if (env::PathExists(work_folder / name)) env::RemoveFile(work_folder / name);
      }
      env::SyncFolder(work_folder);
      const fs::path keep = KeepingFolder(work_folder, *record);
      if (!record->backup.empty() && env::PathExists(keep / kSetDescriptionDraftName))
        CompleteSet(keep);
      RemoveRecord(work_folder);
    } catch (const RunError& error) {
      // One line, the reason first: what failed and why, then what it was part of.
      throw RunError(error.message() + " (al completar la exportaci\xF3n interrumpida en " +
                         env::PathText(work_folder) + ")",
                     error.fault());
    }
  }
  if (env::PathExists(work_folder / kCommitRecordDraftName)) {
    env::RemoveFile(work_folder / kCommitRecordDraftName);
  }
  ClearStagingFolders(work_folder);
  RemoveUnfinishedSets(work_folder);
}

}  // namespace tv::worktables
