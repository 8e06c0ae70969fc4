#include "export/staging_folder.h"

#include <algorithm>
#include <optional>
#include <random>
#include <sstream>

#include "util/env.h"
#include "util/run_error.h"
#include "worktables/folder_commit.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

// A name no other staging folder of the work folder has.
fs::path NewStagingPath(const fs::path& work_folder) {
  std::random_device random;
  for (;;) {
    std::ostringstream name;
    name << worktables::kStagingFolderPrefix << '-' << std::hex << random();
    const fs::path path = work_folder / name.str();
    if (!env::PathExists(path)) return path;
  }
}

}  // namespace

StagingFolder::StagingFolder(const worktables::WorkFolderLock& lock)
    : work_folder_(lock.Folder()), staging_(NewStagingPath(work_folder_)) {
  // Its error names the folder and says why.
  env::MakeFolder(staging_);
  try {
    if (lock_.TryLock(staging_ / worktables::kLockFileName) != env::LockFile::Attempt::kTaken) {
      throw RunError(lock_.Problem().empty() ? "otra ejecuci\xF3n la usa" : lock_.Problem());
    }
  } catch (const RunError& error) {
    try {
      env::RemoveFolder(staging_);
    } catch (const RunError&) {
    }
    throw RunError(
        "No se puede crear la carpeta " + env::PathText(staging_) + ": " + error.message(),
        error.fault());
  }
}

StagingFolder::~StagingFolder() {
  // The lock first: Windows removes no folder with a file open inside.
  lock_.Release();
  try {
    env::RemoveFolder(staging_);
  } catch (const std::exception&) {
    // Left for the next run, which clears it before it starts.
  }
}

std::vector<fs::path> StagedFiles(const fs::path& staging) {
  std::vector<fs::path> files = env::FolderFiles(staging);
  std::erase_if(files,
                [](const fs::path& file) { return file.filename() == worktables::kLockFileName; });
  return files;
}

std::string StagingFolder::Commit(const std::vector<std::string>& obsolete,
                                  worktables::SetDescription backup, const std::string& again) {
  worktables::CommitRecord record;
  record.staging = staging_.filename().string();
  std::vector<std::string> replaced;
  for (const fs::path& file : StagedFiles(staging_)) {
    const std::string name = file.filename().string();
    const auto existing = env::FindFileNoCase(work_folder_, name);
    const std::string target = existing ? existing->filename().string() : name;
    record.moves.push_back({name, target});
    if (existing) replaced.push_back(target);
  }
  for (const std::string& name : obsolete) {
    if (const auto existing = env::FindFileNoCase(work_folder_, name)) {
      const std::string found = existing->filename().string();
      if (std::find(replaced.begin(), replaced.end(), found) == replaced.end() &&
          std::find(record.drops.begin(), record.drops.end(), found) == record.drops.end()) {
        record.drops.push_back(found);
      }
    }
  }

  // Nothing is touched while another program holds one of the old files, or while one of
  // them is no file at all (a folder by the table's name).
  std::vector<std::string> old_files = replaced;
  old_files.insert(old_files.end(), record.drops.begin(), record.drops.end());
  for (const std::string& name : old_files) {
    const fs::path file = work_folder_ / name;
    if (const env::FileKind kind = env::KindOfFile(file); kind != env::FileKind::kRegularFile) {
      throw RunError("No se puede reemplazar " + env::PathText(file) + ": es " +
                     env::FileKindText(kind) +
                     ", no un archivo. Qu\xEDtelo de la carpeta de trabajo y vuelva a exportar; "
                     "la carpeta de trabajo no ha cambiado.");
    }
    try {
      env::FileHandle held = env::FileHandle::Open(file, env::ShareMode::kExclusive);
    } catch (const RunError& error) {
      // Said as it is: only a table held open asks for the other program to be closed.
      if (error.fault() == FileFault::kHeld) {
        throw RunError("No se puede reemplazar " + env::PathText(file) +
                           ": la tiene abierta otro programa (Velorim, u otra ejecuci\xF3n de "
                           "TransVelorOrtelia). Ci\xE9rrelo y vuelva a " +
                           again + "; la carpeta de trabajo no ha cambiado.",
                       FileFault::kHeld);
      }
      throw RunError(error.message() + "; la carpeta de trabajo no ha cambiado.", error.fault());
    }
  }

  if (!old_files.empty()) record.backup = worktables::NewSetName(work_folder_);
  worktables::CommitFiles(work_folder_, record, std::move(backup));
  return record.backup;
}

}  // namespace tv
