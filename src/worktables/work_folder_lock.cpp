/*
 * Writes and reads the text a holder leaves in the work folder's lock file, builds the message a
 * refused run shows, and takes the lock. The WorkFolderLock constructor first checks that the
 * folder is a directory, then asks env::LockFile for the operating system's lock. When it gets the
 * lock, it writes the Holder text, completes an interrupted commit and clears recorded output, in
 * that order. When another run holds the lock, it reads the file back through Holder::Parse to
 * name that run. When the lock file cannot be written, a read-only run goes on with note_ set, and
 * RequireNoUnfinishedCommit later refuses it if a commit is still pending.
 */
#include "worktables/work_folder_lock.h"

#include <system_error>
#include <vector>

#include "worktables/folder_commit.h"
#include "worktables/output_record.h"

namespace tv::worktables {

namespace fs = std::filesystem;

namespace {

// First line of every serialized holder; Parse rejects any text whose first line differs, so a
// file in another format names no holder.
constexpr std::string_view kFormatLine = "TransVelorOrtelia bloqueo 1";
// More than any holder writes: a bigger file is not one of ours, and is not read whole.
constexpr std::size_t kLongestText = 512;
// Upper bound for each value; with the four fixed lines it keeps a serialized holder well under
// kLongestText.
constexpr std::size_t kLongestValue = 80;

// A value a person can be shown: not empty, not too long, no control characters.
bool Showable(std::string_view value) {
  // An empty value is refused too, so a line like "desde<TAB>" yields nothing rather than an empty
  // name in the message.
  if (value.empty() || value.size() > kLongestValue) return false;
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above pass, which the code page 1252 text of run names needs; tabs,
    // newlines and DEL do not.
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// The value of a "key<TAB>value" line, when the line has that key.
std::optional<std::string> Value(std::string_view line, std::string_view key) {
  // The key must be followed by a tab: for key "desde", the line "desde<TAB>12:00" gives "12:00",
  // while "desdeX<TAB>12:00" and a bare "desde" give nothing.
  if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '\t')
    return std::nullopt;
  const std::string_view value = line.substr(key.size() + 1);
  if (!Showable(value)) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::string Holder::Serialize() const {
  // Four lines, each ended by LF, the last being "fin"; Parse accepts only that exact shape.
  return std::string(kFormatLine) + "\nejecucion\t" + run + "\ndesde\t" + since + "\nfin\n";
}

std::optional<Holder> Holder::Parse(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // Empty text gives no lines and then fails the count check below.
  while (start < text.size()) {
    const std::size_t lf = text.find('\n', start);
    // Every line, the last included, must end in LF, so a write that stopped part-way shows no
    // holder.
    if (lf == std::string_view::npos) return std::nullopt;  // cut short
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  // Exactly four lines: trailing text after "fin", even one more LF, makes five and is rejected.
  if (lines.size() != 4 || lines[0] != kFormatLine || lines[3] != "fin") return std::nullopt;
  std::optional<std::string> run = Value(lines[1], "ejecucion");
  std::optional<std::string> since = Value(lines[2], "desde");
  if (!run || !since) return std::nullopt;
  return Holder{std::move(*run), std::move(*since)};
}

// Without a holder the parenthesis with run and time is left out and only the folder is named.
std::string FolderInUseMessage(const fs::path& work_folder, const std::optional<Holder>& holder) {
  std::string text =
      "Otra ejecuci\xF3n de TransVelorOrtelia est\xE1 usando la carpeta de trabajo " +
      env::PathText(work_folder);
  if (holder) text += " (" + holder->run + ", desde " + holder->since + ")";
  return text +
         ". Espere a que termine y vuelva a intentarlo; esta ejecuci\xF3n no ha cambiado "
         "nada.";
}

WorkFolderLock::WorkFolderLock(fs::path work_folder, const std::string& run, FolderAccess access)
    : folder_(std::move(work_folder)) {
  std::error_code ec;
  // The error_code overload makes a folder that cannot be examined count as missing instead of
  // throwing a filesystem error.
  if (!fs::is_directory(folder_, ec)) {
    throw RunError("No existe la carpeta de trabajo " + env::PathText(folder_));
  }
  const fs::path file = folder_ / kLockFileName;
  switch (lock_.TryLock(file)) {
    case env::LockFile::Attempt::kTaken:
      break;
    case env::LockFile::Attempt::kHeldElsewhere:
      // The file is read at most kLongestText bytes; anything Parse rejects simply leaves the
      // holder unnamed.
      throw FolderInUse(
          FolderInUseMessage(folder_, Holder::Parse(env::LockFile::ReadText(file, kLongestText))));
    case env::LockFile::Attempt::kCannotWrite:
      // A run that changes the folder must never go on unlocked.
      if (access == FolderAccess::kChanges) {
        throw RunError("No se puede escribir en la carpeta de trabajo " + env::PathText(folder_) +
                       ": no se puede crear su archivo de bloqueo " + env::PathText(file) + " (" +
                       lock_.Problem() + "). No se ha cambiado nada.");
      }
      note_ = "No se ha podido bloquear la carpeta de trabajo " + env::PathText(folder_) +
              " (no se puede crear " + env::PathText(file) + ": " + lock_.Problem() +
              "): se ha le\xED"
              "do sin bloquearla, as\xED que otra ejecuci\xF3n pudo cambiarla a la vez.";
      // Returns before writing the holder text, completing a commit or clearing output: a run
      // without the lock touches nothing.
      return;
  }
  // What the holder says of itself is a courtesy to a refused run: it may fail.
  lock_.WriteText(Holder{run, env::LocalDateTimeText()}.Serialize());
  // Both run only once the lock is held, so no other run can be reading or changing the folder
  // meanwhile.
  CompleteInterruptedCommit(folder_);
  ClearRecordedOutput(folder_);
}

void WorkFolderLock::RequireNoUnfinishedCommit() const {
  // A run holding the lock already completed any commit in the constructor; an unlocked run passes
  // only when no commit record file is present.
  if (Held() || !env::PathExists(folder_ / kCommitRecordName)) return;
  throw RunError("La carpeta de trabajo " + env::PathText(folder_) +
                 " tiene un cambio sin terminar que esta ejecuci\xF3n no puede completar, porque "
                 "no puede escribir en ella: sus tablas pueden ser en parte antiguas y en parte "
                 "nuevas. Abra la carpeta con un usuario que pueda escribir en ella.");
}

}  // namespace tv::worktables
