// The generation record: what a commit (an export or a restore) put in place in the work
// folder. It is staged beside the new tables under kGenerationRecordName and moved in with
// them as one of the set, so it always describes the tables beside it; when a later commit
// replaces them, the record goes with them into the backup set that commit makes. Each
// generation is named by an id; the backup set a commit makes says the id of the generation
// the commit put in place (SetDescription::generation), so the tables and the record of the
// generation before any generation are found in that set.
//
// The record tells which export built the tables (when, the exchange file's path, size and
// SHA-256, its year code, the chosen frames), the size and SHA-256 of every file put in
// place, and Velorim's solution (SOLUC.DBF) as it was at the commit: a solution that is
// still that file was solved against an earlier generation; one that has changed since was
// solved against this one. The file's clock is kept too, but only decides when the
// solution could not be read at the commit.
//
// Stored form (UTF-8 text; record_lines.h: fields escaped, lines ended by a line feed):
//   TransVelorOrtelia generacion 1
//   id <TAB> ID
//   fecha <TAB> the commit's date and time, as the user reads them
//   ejecucion <TAB> "exportacion" | "restauracion"
//   copia_restaurada <TAB> SET                      (a restore)
//   exportacion <TAB> the export's date and time    (the origin, when known: these five)
//   archivo <TAB> the exchange file's full path
//   huella_archivo <TAB> SIZE <TAB> SHA-256
//   anno <TAB> YEAR CODE
//   marco <TAB> CODE                                (one line per chosen frame, in order)
//   anterior <TAB> ID | "sin registro"              (when tables were replaced)
//   tabla <TAB> FILE <TAB> SIZE <TAB> SHA-256       (one line per file put in place)
//   soluc <TAB> "ausente" | SIZE <TAB> TICKS <TAB> SHA-256 or "-"
//   fin
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/file_fingerprint.h"
#include "worktables/table.h"

namespace tv::worktables {

// The record's name in the work folder (and in a backup set).
inline constexpr const char* kGenerationRecordName = ".transvelor-generation";
// The solution table the record stamps.
inline constexpr const char* kSolutionFileName = "SOLUC.DBF";

// Velorim's solution table as a commit found it.
struct SolutionStamp {
  bool present = false;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // last written, in the file system clock's ticks
  std::string sha256;         // empty when it could not be read (another program held it)

  bool operator==(const SolutionStamp&) const = default;
  // Whether `now` is the solution this stamp was taken of: the same bytes, or, when either
  // could not be read, the same size and the same time of last writing.
  bool SameFileAs(const SolutionStamp& now) const;
};

// The export that built a generation's tables.
struct TablesOrigin {
  std::string exported;             // when, in the user's date and time format (code page 1252)
  std::string exchange_file;        // its full path as the system names it (UTF-8, any byte kept)
  FileFingerprint exchange;         // its size and SHA-256 when it was read
  std::string year_code;            // code page 1252
  std::vector<std::string> frames;  // the chosen frame codes, code page 1252

  bool operator==(const TablesOrigin&) const = default;
};

struct PlacedFile {
  std::string name;  // as in the work folder
  FileFingerprint fingerprint;

  bool operator==(const PlacedFile&) const = default;
};

struct GenerationRecord {
  static constexpr const char* kExport = "exportacion";
  static constexpr const char* kRestore = "restauracion";
  // `previous` when the replaced tables had no record.
  static constexpr const char* kNoRecord = "sin registro";

  std::string id;
  std::string made;          // when the commit was made, as the user reads it (code page 1252)
  std::string run;           // kExport or kRestore
  std::string restored_set;  // a restore: the set put back
  std::optional<TablesOrigin> origin;  // none: restored tables of unknown origin
  // The id of the generation replaced, kNoRecord when the replaced tables had no record,
  // empty when there were no tables to replace.
  std::string previous;
  std::vector<PlacedFile> files;  // every file put in place but the record itself
  SolutionStamp solution;

  std::string Serialize() const;
  // Nothing when the text is not a whole record of this format (cut short, a line or a field
  // that does not belong, a size or a digest that is no such thing).
  static std::optional<GenerationRecord> Parse(std::string_view text);
  bool operator==(const GenerationRecord&) const = default;

  // The fingerprint recorded for a file, by its name whatever its letter case.
  const PlacedFile* FindFile(std::string_view name) const;
};

// A new generation id: the UTC time and 64 random bits.
std::string NewGenerationId();

// The record found in a folder (the work folder or a backup set).
struct FoundRecord {
  enum class State { kMissing, kDamaged, kFound };
  State state = State::kMissing;
  GenerationRecord record;  // when found
  std::string problem;      // when damaged: why, in the user's words (code page 1252)
};
// Reads kGenerationRecordName of `folder`. A record that is not a plain file or is no record
// of this format is reported as damaged; throws RunError naming the file only when the
// system fails to read it.
FoundRecord ReadGenerationRecord(const std::filesystem::path& folder);

// SOLUC.DBF of `work_folder` as it is now (whatever its letter case). One shared open to
// read it; a file another program holds is stamped by its size and time alone.
SolutionStamp StampSolution(const std::filesystem::path& work_folder);

// The solution table as it is now, through the open table `solution` (which holds it, so
// that no other open can read it meanwhile).
SolutionStamp StampSolution(const Table& solution);

// The exact path of a file as the record keeps it, and back.
std::string RecordedPath(const std::filesystem::path& path);
std::filesystem::path PathOfRecorded(const std::string& recorded);

}  // namespace tv::worktables
