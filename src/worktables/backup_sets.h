// The backup sets of a work folder: the files an export or a restore replaced or removed,
// kept (moved, not copied) in a folder of their own inside the backup folder, with what the
// run read and when, and the size and SHA-256 of every file kept. The newest sets stay
// (kKeptSets); older ones go. Anything else found in the backup folder (a set whose
// description is missing or does not match its files, or a file or folder the program did
// not make) is listed as damaged or foreign and never removed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/file_fingerprint.h"

namespace tv::worktables {

// The backup folder's name inside the work folder.
inline constexpr const char* kBackupFolderName = "CopiasTransVelor";
// The description of a set, inside its folder; a set is complete once it exists.
inline constexpr const char* kSetDescriptionName = "copia.txt";
inline constexpr const char* kSetDescriptionDraftName = "copia.txt.tmp";
inline constexpr std::size_t kKeptSets = 10;

// What a set says of itself: copia.txt in its folder.
//
// Stored form (record_lines.h: UTF-8, fields escaped, lines ended by a line feed):
//   TransVelorOrtelia copia 2
//   fecha <TAB> MADE
//   ejecucion <TAB> RUN
//   leido <TAB> READ
//   generacion <TAB> ID                      (when the run recorded its generation)
//   archivo <TAB> NAME <TAB> SIZE <TAB> SHA-256   (one line per file kept)
//   fin
// Sets made before sizes and checksums were kept say "TransVelorOrtelia copia 1": the same
// lines in code page 1252, unescaped, "archivo <TAB> NAME" alone and no "generacion". They
// are still read, a "leido" that a line break in the file's name split over several lines
// included.
struct SetDescription {
  std::string made;  // when the run made it, in the user's date and time format (code page 1252)
  std::string run;   // "exportación" or "restauración" (code page 1252)
  // What the run read, in UTF-8: the exchange file's full path as the system names it (any
  // byte kept), or "copia SET" for a restore.
  std::string read;
  std::string generation;          // the generation the run put in place (none in older sets)
  std::vector<std::string> files;  // the files kept, by their names in the work folder
  // The size and SHA-256 of each file, in the order of `files`; none in older sets.
  std::vector<FileFingerprint> fingerprints;

  std::string Serialize() const;
  // Nothing when the text is not a whole description of either format.
  static std::optional<SetDescription> Parse(std::string_view text);
  bool operator==(const SetDescription&) const = default;
};

enum class SetState { kComplete, kDamaged, kForeign };

struct BackupSet {
  std::string name;  // the folder's (or foreign file's) name inside the backup folder
  SetState state = SetState::kForeign;
  SetDescription description;  // for a complete set
  std::string problem;         // for a damaged or foreign entry: why
};

// How closely ListBackupSets looks at each set.
enum class SetCheck {
  // The description, and every file it lists there as a plain file (not a link, a folder or
  // a device), with no other file beside them.
  kNames,
  // That, and each file's size and SHA-256 as the description records them (sets made before
  // they were kept: each table can be opened as a dBase table).
  kContents,
};

// The entries of the backup folder of `work_folder`, complete sets first from the newest,
// then the damaged and foreign ones by name. None when there is no backup folder.
std::vector<BackupSet> ListBackupSets(const std::filesystem::path& work_folder,
                                      SetCheck check = SetCheck::kNames);

// The newest of the program's sets among `sets`, complete or damaged (foreign entries are
// none of its sets); null when there is none.
const BackupSet* NewestSet(const std::vector<BackupSet>& sets);

// Why the set `set` of `work_folder` (complete by its names) cannot be trusted to hold what
// its description says (kContents above), in the user's words; empty when it can.
std::string ContentProblem(const std::filesystem::path& work_folder, const BackupSet& set);

// Why the file `file` fails to be the file `fingerprint` describes (or, without one, fails
// to be a plain file that opens as a dBase table when its name ends in ".DBF"); empty when it
// is. `name` is the file's name for the message.
std::string FileProblem(const std::filesystem::path& file, const std::string& name,
                        const FileFingerprint* fingerprint);

// A name for a new set, made of the current time (UTC, so that names sort by age) and, when
// the backup folder holds one of that time already, a number after it: one more than the
// highest in use, so that a new set never takes the name of one removed as the oldest.
std::string NewSetName(const std::filesystem::path& work_folder);
// The name NewSetName makes of `stamp` (a TimeMark) beside the names `names` already in use.
std::string NextMarkName(const std::string& stamp, const std::vector<std::string>& names);

// The current time (UTC) as a set's name begins with it: "20261211-164800".
std::string TimeMark();

// Whether `name` has the form of the program's set names.
bool IsSetName(std::string_view name);
// What orders set names by age (of a name IsSetName accepts): "...-10" comes after "...-9".
std::pair<std::string, unsigned long> AgeOfSetName(const std::string& name);

// Copies every file of the complete set `set` of `work_folder` into `folder`, each checked on
// the way: the set must hold it as a plain file (not a link, a folder or a device), and the
// copy must have the size and SHA-256 the description records (in sets made before they were
// kept: a table must open as a dBase table). Throws RunError naming the set and the file when
// one fails; copies already made stay in `folder` for its owner to remove.
void CopySetFiles(const std::filesystem::path& work_folder, const BackupSet& set,
                  const std::filesystem::path& folder);

// Removes the complete sets beyond the newest kKeptSets. Damaged and foreign entries stay.
void RemoveOldSets(const std::filesystem::path& work_folder);

// Removes sets of the program that a run began and never completed (still empty, or a
// description draft and no description), which only hold second names of files still in the
// work folder. Called only when no commit is unfinished.
void RemoveUnfinishedSets(const std::filesystem::path& work_folder);

}  // namespace tv::worktables
