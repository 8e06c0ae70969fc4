// One run at a time in a work folder. Every run that reads or changes the work folder holds
// the folder's lock for its whole length: the operating system's own lock on the lock file
// kLockFileName in the folder, so that a run that dies, however it dies, lets it go. A second
// run is refused at once and changes nothing; it says which run holds the folder and since
// when, as far as the holder wrote that into the lock file (only the lock decides: a damaged
// or foreign text in the file is shown as nothing and stops nobody). Once it holds the lock,
// a run completes what an interrupted one left unfinished and clears what dead runs left.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/env.h"
#include "util/run_error.h"
#include "util/run_outcome.h"

namespace tv::worktables {

// The lock file of a work folder, and of each run's own staging folder inside it.
inline constexpr const char* kLockFileName = ".transvelor-lock";

// The run is refused: another run holds the work folder. Nothing was changed.
class FolderInUse : public RunRefused {
 public:
  explicit FolderInUse(const std::string& message_cp1252)
      : RunRefused(message_cp1252, RunOutcome::kFolderInUse) {}
};

// What a run does to the work folder.
enum class FolderAccess {
  kChanges,    // export, dry run (it stages inside the folder), restore
  kReadsOnly,  // import, the list of backup sets: may go on where no lock file can be made
};

// What a holder says of itself in the lock file, in code page 1252.
struct Holder {
  std::string run;    // which run, in the user's words: "una exportaci\xF3n"
  std::string since;  // when it took the lock, in the user's date and time format

  std::string Serialize() const;
  // Nothing when the text is not a whole, sensible description of this format.
  static std::optional<Holder> Parse(std::string_view text);
};

// The message of a refused run: another run uses `work_folder` (which and since when, when
// known), wait for it to end and try again; nothing was changed.
std::string FolderInUseMessage(const std::filesystem::path& work_folder,
                               const std::optional<Holder>& holder);

class WorkFolderLock {
 public:
  // Takes the lock of `work_folder` for a run that `run` names in the words a refused run
  // shows ("una exportaci\xF3n"), then completes an interrupted commit and clears what dead
  // runs left (CompleteInterruptedCommit, ClearRecordedOutput). Throws FolderInUse when
  // another run holds the folder, and RunError when the folder does not exist, the lock file
  // is no plain file, or what was left cannot be completed. Where no lock file can be made
  // or opened because the folder cannot be written, a run that only reads goes on without
  // the lock, completing and clearing nothing, and Note() says so; one that changes the
  // folder is refused with RunError naming the lock file.
  WorkFolderLock(std::filesystem::path work_folder, const std::string& run, FolderAccess access);
  WorkFolderLock(const WorkFolderLock&) = delete;
  WorkFolderLock& operator=(const WorkFolderLock&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  bool Held() const { return lock_.Held(); }
  // For a run that goes on without the lock: why, for its report (code page 1252).
  const std::string& Note() const { return note_; }
  // Throws RunError when the run goes on without the lock and the folder holds a commit that
  // an interrupted run left unfinished, which such a run cannot complete: its tables may be
  // half old and half new.
  void RequireNoUnfinishedCommit() const;

 private:
  std::filesystem::path folder_;
  env::LockFile lock_;
  std::string note_;
};

}  // namespace tv::worktables
