#include "export/restore_run.h"

#include <algorithm>
#include <vector>

#include "export/staged_generation.h"
#include "export/staging_folder.h"
#include "util/env.h"
#include "util/run_error.h"
#include "util/text.h"
#include "worktables/backup_sets.h"
#include "worktables/table_layouts.h"
#include "worktables/work_folder_lock.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

// The tables an export writes, with their index files, and the frame table of older
// versions that it removes: what a set's export may have added is taken out again.
std::vector<std::string> ExportFiles() {
  std::vector<std::string> files = {std::string(worktables::kOldFrameTableFile)};
  for (const worktables::TableLayout* table : worktables::kExportTables) {
    files.push_back(table->DataFileName());
    files.push_back(table->IndexFileName());
  }
  return files;
}

}  // namespace

RestoreResult RestoreBackupSet(const fs::path& work_folder, const std::string& set_name) {
  // An interrupted run is finished first, so the sets are listed as it left them.
  const worktables::WorkFolderLock lock(work_folder, "una restauraci\xF3n",
                                        worktables::FolderAccess::kChanges);
  StagingFolder staging(lock);
  const std::vector<worktables::BackupSet> sets = worktables::ListBackupSets(work_folder);
  // Without a name, the newest set: should it be damaged, the restore says so rather than
  // put back an older one.
  const worktables::BackupSet* newest = worktables::NewestSet(sets);
  const auto found =
      set_name.empty() && newest != nullptr
          ? sets.begin() + (newest - sets.data())
          : std::find_if(sets.begin(), sets.end(), [&](const worktables::BackupSet& set) {
              return !set_name.empty() && set.name == set_name;
            });
  const fs::path backups = work_folder / worktables::kBackupFolderName;
  if (found == sets.end()) {
    throw RunError(set_name.empty() ? "No hay copias de seguridad en " + env::PathText(backups)
                                    : "No existe la copia de seguridad " + set_name + " en " +
                                          env::PathText(backups));
  }
  if (found->state != worktables::SetState::kComplete) {
    throw RunError("La copia de seguridad " + env::PathText(backups / found->name) +
                   " no se puede restaurar: " + found->problem);
  }

  // A set the program made holds only tables an export writes, and the record of their
  // generation, each once; one edited by hand could otherwise put Velorim's solution, or a
  // file of the user's, over the work folder's.
  const std::vector<std::string> export_files = ExportFiles();
  const std::vector<std::string>& files = found->description.files;
  for (auto file = files.begin(); file != files.end(); ++file) {
    const auto same = [&](const std::string& other) {
      return EqualIgnoringAsciiCase(*file, other);
    };
    const char* problem = nullptr;
    if (std::none_of(export_files.begin(), export_files.end(), same) &&
        !same(worktables::kGenerationRecordName)) {
      problem = ", que no es una tabla de las que escribe la exportaci\xF3n";
    } else if (std::any_of(files.begin(), file, same)) {
      problem = " dos veces";
    }
    if (problem) {
      throw RunError("La copia de seguridad " + env::PathText(backups / found->name) +
                     " no se puede restaurar: su " + worktables::kSetDescriptionName + " nombra " +
                     env::PathText(*file) + problem +
                     ". \xBFSe ha editado a mano? La carpeta de trabajo no ha cambiado.");
    }
  }

  worktables::CopySetFiles(work_folder, *found, staging.Path());
  std::vector<std::string> obsolete;
  for (const std::string& file : export_files) {
    const bool in_set =
        std::any_of(found->description.files.begin(), found->description.files.end(),
                    [&](const std::string& kept) { return EqualIgnoringAsciiCase(kept, file); });
    if (!in_set) obsolete.push_back(file);
  }
  worktables::SetDescription backup;
  backup.made = env::LocalDateTimeText();
  backup.run = "restauraci\xF3n";
  backup.read = "copia " + found->name;
  backup.generation = StageGenerationRecord(work_folder, staging.Path(),
                                            RestoredGeneration(staging.Path(), found->name));
  const std::string kept = staging.Commit(obsolete, std::move(backup), "restaurar");
  return {found->name, kept};
}

void ListRestorableSets(const fs::path& work_folder,
                        const std::function<void(const SetListing&)>& show) {
  const worktables::WorkFolderLock lock(work_folder, "una consulta de las copias de seguridad",
                                        worktables::FolderAccess::kReadsOnly);
  show({worktables::ListBackupSets(work_folder, worktables::SetCheck::kContents), lock.Note()});
}

}  // namespace tv
