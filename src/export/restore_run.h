// Putting a backup set of the work folder back, with the export's guarantees: the set's
// files are copied into the staging folder and moved in as one set; a table another
// program holds refuses the restore and changes nothing; the tables it replaces become a
// backup set themselves, so that a restore can be undone by another. Velorim's solution
// table is never touched: no set holds it, and it is not among the tables a restore removes.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "worktables/backup_sets.h"

namespace tv {

struct RestoreResult {
  std::string restored;  // the set put back
  std::string kept;      // the set now holding the tables it replaced (empty when none)
};

// Puts back the set named `set_name`, or the newest set when it is empty. Its files are
// checked as they are copied (backup_sets.h, CopySetFiles). Throws worktables::FolderInUse
// when another run is using the work folder, and RunError when there is no such set, it is
// damaged (or a file of it is not what it kept), a table is held, or a file fails.
RestoreResult RestoreBackupSet(const std::filesystem::path& work_folder,
                               const std::string& set_name);

struct SetListing {
  std::vector<worktables::BackupSet> sets;  // as ListBackupSets gives them
  std::string note;  // why the folder was read without its lock, when it was (code page 1252)
};

// Hands `show` the backup sets of the work folder, each checked against what it kept, once an
// interrupted run is finished, as a run that only reads: where the folder cannot be written
// it lists without the lock and says so. The folder stays locked while `show` reads the sets.
// Throws worktables::FolderInUse when another run is using the work folder, RunError when the
// folder does not exist or what an interrupted run left cannot be completed.
void ListRestorableSets(const std::filesystem::path& work_folder,
                        const std::function<void(const SetListing&)>& show);

}  // namespace tv
