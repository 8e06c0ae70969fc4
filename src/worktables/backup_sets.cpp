/*
 * Manages backup sets: folders in the work folder's backup folder, each named by a UTC time stamp
 * and holding copied files together with a description file that lists them. SetDescription turns
 * the description to and from lines: a format line, then "fecha", "ejecucion" and "leido", an
 * optional "generacion", one "archivo" line per file, and "fin"; an older first format can still
 * be read. Examine sorts each folder entry into foreign, damaged or complete, checking names and,
 * on request, contents. ListBackupSets puts the complete sets first, newest first, which is the
 * order that RemoveOldSets prunes in and that restores choose from. CopySetFiles restores a set
 * and checks each copy after it is made.
 */
#include "worktables/backup_sets.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>
#include <system_error>

#include "util/cp1252.h"
#include "util/env.h"
#include "util/run_error.h"
#include "util/sha256.h"
#include "util/text.h"
#include "worktables/record_lines.h"
#include "worktables/table.h"

namespace tv::worktables {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFormatLine = "TransVelorOrtelia copia 2";
constexpr std::string_view kFirstFormatLine = "TransVelorOrtelia copia 1";

// An empty string is not digits, so a name like "20261211-164800-" fails IsSetName.
bool IsDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a "key<TAB>value" line, when the line has that key.
bool Field(std::string_view line, std::string_view key, std::string& value) {
  // The line must be longer than the key and have a tab right after it; for example,
  // "fecha\t20261211" gives "20261211", and "fecha\t" gives an empty value.
  if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '\t')
    return false;
  value = std::string(line.substr(key.size() + 1));
  return true;
}

// A description of the first format: code page 1252, nothing escaped, names alone.
std::optional<SetDescription> ParseFirstFormat(const std::vector<std::string_view>& lines) {
  SetDescription description;
  // Five lines is the smallest possible description: the format line, three fields and "fin".
  if (lines.size() < 5 || lines.back() != "fin") return std::nullopt;
  std::string read;
  if (!Field(lines[1], "fecha", description.made) ||
      !Field(lines[2], "ejecucion", description.run) || !Field(lines[3], "leido", read))
    return std::nullopt;
  // A line break in the exchange file's name went into the file as it was: the lines up to
  // the first file are the rest of the name.
  std::size_t i = 4;
  // Stops at the first "archivo" line or at "fin". For example, the lines "leido\tA", "B",
  // "archivo\tX.DBF" give a read value of "A\nB".
  for (; i + 1 < lines.size() && lines[i].substr(0, 8) != "archivo\t"; ++i) {
    read += '\n';
    read += lines[i];
  }
  // In memory, read is UTF-8 while made and run stay in code page 1252, as in both formats.
  description.read = Cp1252ToUtf8(read);
  for (; i + 1 < lines.size(); ++i) {
    std::string file;
    // Every line between the read name and "fin" must be an archivo line with a plain file name,
    // or the whole description is rejected.
    if (!Field(lines[i], "archivo", file) || !IsPlainFileName(file)) return std::nullopt;
    description.files.push_back(file);
  }
  return description;
}

void CheckNames(const fs::path& entry, BackupSet& set) {
  const SetDescription& description = set.description;
  for (const std::string& name : description.files) {
    // First, every listed file must be present as a regular file; the first one that is not
    // becomes the set's problem.
    const env::FileKind kind = env::KindOfEntry(entry / name);
    if (kind == env::FileKind::kMissing) {
      set.problem = "falta " + name;
      return;
    }
    if (kind != env::FileKind::kRegularFile) {
      set.problem = name + " es " + env::FileKindText(kind) + ", no un archivo";
      return;
    }
  }
  std::vector<std::string> listed = description.files;
  std::sort(listed.begin(), listed.end());
  for (const fs::path& file : env::FolderFiles(entry)) {
    const std::string name = file.filename().string();
    // Next, every file in the folder other than the description must be listed; a lookup in the
    // sorted copy finds each name.
    if (name != kSetDescriptionName && !std::binary_search(listed.begin(), listed.end(), name)) {
      set.problem = name + " no est\xE1 en " + std::string(kSetDescriptionName);
      return;
    }
  }
  // Listed twice, or under two spellings the file system takes for one.
  if (std::adjacent_find(listed.begin(), listed.end()) != listed.end()) {
    set.problem = "sus archivos no son los que describe " + std::string(kSetDescriptionName);
  }
}

BackupSet Examine(const fs::path& entry, SetCheck check) {
  BackupSet set;
  set.name = entry.filename().string();
  // Anything without a set name, or that is not a directory, is foreign; it is left alone and
  // never counted as a backup.
  if (!IsSetName(set.name) || env::KindOfEntry(entry) != env::FileKind::kDirectory) {
    set.state = SetState::kForeign;
    set.problem = "no es una copia de TransVelorOrtelia";
    return set;
  }
  // From here the set counts as damaged until every check has passed.
  set.state = SetState::kDamaged;
  if (!env::PathExists(entry / kSetDescriptionName)) {
    // A draft without the finished description is a set whose run stopped before it was completed.
    set.problem = env::PathExists(entry / kSetDescriptionDraftName)
                      ? "copia sin terminar"
                      : std::string("falta ") + kSetDescriptionName;
    return set;
  }
  std::optional<SetDescription> description;
  // Both the kind check and the read can throw RunError; the error's message becomes the set's
  // problem.
  try {
    if (env::KindOfEntry(entry / kSetDescriptionName) != env::FileKind::kRegularFile) {
      set.problem = std::string(kSetDescriptionName) + " no es un archivo";
      return set;
    }
    description = SetDescription::Parse(env::ReadWholeFile(entry / kSetDescriptionName));
  } catch (const RunError& error) {
    set.problem = error.message();
    return set;
  }
  if (!description) {
    set.problem = std::string(kSetDescriptionName) + " no se entiende";
    return set;
  }
  set.description = std::move(*description);
  CheckNames(entry, set);
  if (set.problem.empty() && check == SetCheck::kContents) {
    // The entry is work_folder/backup folder/name, so two parent_path calls give the work folder
    // that ContentProblem expects.
    set.problem = ContentProblem(entry.parent_path().parent_path(), set);
  }
  if (!set.problem.empty()) return set;
  set.state = SetState::kComplete;
  return set;
}

}  // namespace

std::string SetDescription::Serialize() const {
  std::string text(kFormatLine);
  text += '\n';
  // made and run are held in code page 1252 and are written as UTF-8; Parse converts them back.
  text += RecordLine("fecha", {Cp1252ToUtf8(made)});
  text += RecordLine("ejecucion", {Cp1252ToUtf8(run)});
  text += RecordLine("leido", {read});
  // Left out when empty, because Parse rejects an empty generation.
  if (!generation.empty()) text += RecordLine("generacion", {generation});
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Sizes and checksums are written only for the first fingerprints.size() files.
    if (i < fingerprints.size()) {
      text += RecordLine("archivo",
                         {files[i], std::to_string(fingerprints[i].size), fingerprints[i].sha256});
    } else {
      text += RecordLine("archivo", {files[i]});
    }
  }
  text += "fin\n";
  return text;
}

std::optional<SetDescription> SetDescription::Parse(std::string_view text) {
  const auto lines = RecordLines(text);
  // A missing or empty line list means the text could not be split into lines.
  if (!lines || lines->empty()) return std::nullopt;
  if (lines->front() == kFirstFormatLine) return ParseFirstFormat(*lines);
  if (lines->front() != kFormatLine || lines->size() < 5 || lines->back() != "fin")
    return std::nullopt;
  SetDescription description;
  std::vector<std::vector<std::string>> fields_of_lines;
  for (std::size_t i = 1; i + 1 < lines->size(); ++i) {
    const std::vector<std::string_view> parts = LineParts((*lines)[i]);
    // The key is kept as written; only the values after it are unescaped, and a value that fails
    // to unescape rejects the whole description.
    std::vector<std::string> fields{std::string(parts[0])};
    for (std::size_t f = 1; f < parts.size(); ++f) {
      auto field = UnescapeField(parts[f]);
      if (!field) return std::nullopt;
      fields.push_back(std::move(*field));
    }
    fields_of_lines.push_back(std::move(fields));
  }
  auto single = [&](std::size_t at, std::string_view key) -> const std::string* {
    const auto& fields = fields_of_lines[at];
    // Accepts a line only if it has exactly the key and one value.
    return fields.size() == 2 && fields[0] == key ? &fields[1] : nullptr;
  };
  const std::string* made = single(0, "fecha");
  const std::string* run = single(1, "ejecucion");
  const std::string* read = single(2, "leido");
  if (!made || !run || !read) return std::nullopt;
  description.made = Utf8ToCp1252(*made);
  description.run = Utf8ToCp1252(*run);
  description.read = *read;
  std::size_t at = 3;
  if (at < fields_of_lines.size()) {
    if (const std::string* generation = single(at, "generacion")) {
      if (generation->empty()) return std::nullopt;
      description.generation = *generation;
      ++at;
    }
  }
  // Every file has its size and checksum, or none has.
  for (; at < fields_of_lines.size(); ++at) {
    const auto& fields = fields_of_lines[at];
    if (fields[0] != "archivo" || (fields.size() != 2 && fields.size() != 4) ||
        !IsPlainFileName(fields[1]))
      return std::nullopt;
    if (fields.size() == 4) {
      const auto size = SizeField(fields[2]);
      // A fingerprinted line is accepted only while every earlier file also had one; for example,
      // a two-field archivo line followed by a four-field one is rejected here.
      if (!size || !Sha256::IsHex(fields[3]) ||
          description.fingerprints.size() != description.files.size())
        return std::nullopt;
      description.fingerprints.push_back({*size, fields[3]});
    } else if (!description.fingerprints.empty()) {
      return std::nullopt;
    }
    description.files.push_back(fields[1]);
  }
  if (!description.fingerprints.empty() &&
      description.fingerprints.size() != description.files.size())
    return std::nullopt;
  return description;
}

std::string FileProblem(const fs::path& file, const std::string& name,
                        const FileFingerprint* fingerprint) {
  // The first problem found is returned as text; an empty string means the file passed.
  const env::FileKind kind = env::KindOfEntry(file);
  if (kind == env::FileKind::kMissing) return "falta " + name;
  if (kind != env::FileKind::kRegularFile) {
    return name + " es " + env::FileKindText(kind) + ", no un archivo";
  }
  // With a stored fingerprint, the size is compared first, then the SHA-256; without one, only
  // .DBF files are opened to check them.
  if (fingerprint) {
    FileFingerprint now;
    try {
      now = FingerprintOfFile(file);
    } catch (const RunError& error) {
      return "no se puede leer " + name + ": " + error.message();
    }
    if (now.size != fingerprint->size) {
      return name + " tiene " + std::to_string(now.size) + " bytes y se guard\xF3 con " +
             std::to_string(fingerprint->size);
    }
    if (now.sha256 != fingerprint->sha256) {
      return name + " no es el archivo que se guard\xF3 (su suma SHA-256 es otra)";
    }
    return {};
  }
  // The extension is compared ignoring ASCII case, so "x.dbf" is checked as a dBase table too.
  if (EqualIgnoringAsciiCase(fs::path(name).extension().string(), ".DBF")) {
    try {
      Table table(file.parent_path(), file.filename().string());
      table.Open();
      table.Close();
    } catch (const RunError& error) {
      return name + " no se puede leer como tabla dBase: " + error.message();
    }
  }
  return {};
}

std::string ContentProblem(const fs::path& work_folder, const BackupSet& set) {
  const fs::path folder = work_folder / kBackupFolderName / set.name;
  const SetDescription& description = set.description;
  // Files are checked in listed order, and the first problem stops the check.
  for (std::size_t i = 0; i < description.files.size(); ++i) {
    const FileFingerprint* fingerprint =
        i < description.fingerprints.size() ? &description.fingerprints[i] : nullptr;
    std::string problem =
        FileProblem(folder / description.files[i], description.files[i], fingerprint);
    if (!problem.empty()) return problem;
  }
  return {};
}

void CopySetFiles(const fs::path& work_folder, const BackupSet& set, const fs::path& folder) {
  const fs::path set_folder = work_folder / kBackupFolderName / set.name;
  // Throws, so the first problem stops the restore at that file.
  auto refuse = [&](const std::string& problem) {
    throw RunError("La copia de seguridad " + env::PathText(set_folder) +
                   " no se puede restaurar: " + problem);
  };
  const SetDescription& description = set.description;
  for (std::size_t i = 0; i < description.files.size(); ++i) {
    const std::string& name = description.files[i];
    // A link is never followed: what it leads to is no file the program kept.
    const env::FileKind kind = env::KindOfEntry(set_folder / name);
    if (kind != env::FileKind::kRegularFile) {
      refuse(kind == env::FileKind::kMissing
                 ? "falta " + name
                 : name + " es " + env::FileKindText(kind) + ", no un archivo");
    }
    env::CopyWholeFile(set_folder / name, folder / name);
    // The copy is what is checked, so that nothing can change between the check and the use.
    const FileFingerprint* fingerprint =
        i < description.fingerprints.size() ? &description.fingerprints[i] : nullptr;
    // The fingerprint is matched to the file by index, as in ContentProblem.
    const std::string problem = FileProblem(folder / name, name, fingerprint);
    if (!problem.empty()) refuse(problem);
  }
}

bool IsSetName(std::string_view name) {
  // "20261211-164800", or with "-2", "-3"... after it.
  if (name.size() < 15 || !IsDigits(name.substr(0, 8)) || name[8] != '-' ||
      !IsDigits(name.substr(9, 6)))
    return false;
  if (name.size() == 15) return true;
  return name[15] == '-' && IsDigits(name.substr(16));
}

// Gives the time stamp and the number, with a bare stamp counting as 1. For example,
// "20261211-164800-3" gives ("20261211-164800", 3); pairs compare by stamp first, and fixed-width
// digits make string order the same as time order.
std::pair<std::string, unsigned long> AgeOfSetName(const std::string& name) {
  unsigned long number = 1;
  if (name.size() > 15) {
    // A number too long to read (a folder named by hand) counts as the highest there is.
    const char* first = name.data() + 16;
    const char* last = name.data() + name.size();
    if (std::from_chars(first, last, number).ec != std::errc()) {
      number = std::numeric_limits<unsigned long>::max();
    }
  }
  return {name.substr(0, 15), number};
}

std::vector<BackupSet> ListBackupSets(const fs::path& work_folder, SetCheck check) {
  const fs::path folder = work_folder / kBackupFolderName;
  std::vector<BackupSet> sets;
  std::error_code ec;
  // Any error while listing ends the list with what was read so far; a missing backup folder gives
  // an empty list.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    sets.push_back(Examine(it->path(), check));
  }
  std::stable_sort(sets.begin(), sets.end(), [&](const BackupSet& a, const BackupSet& b) {
    const bool a_complete = a.state == SetState::kComplete;
    const bool b_complete = b.state == SetState::kComplete;
    // Complete sets come before all others; complete sets are sorted newest first, and the others
    // by ascending name.
    if (a_complete != b_complete) return a_complete;
    if (a_complete) return AgeOfSetName(a.name) > AgeOfSetName(b.name);
    return a.name < b.name;
  });
  return sets;
}

const BackupSet* NewestSet(const std::vector<BackupSet>& sets) {
  const BackupSet* newest = nullptr;
  for (const BackupSet& set : sets) {
    // Damaged sets are candidates as well; on equal ages the earlier set in the list is kept.
    if (set.state == SetState::kForeign) continue;
    if (newest == nullptr || AgeOfSetName(set.name) > AgeOfSetName(newest->name)) newest = &set;
  }
  return newest;
}

std::string TimeMark() {
  const std::time_t now = std::time(nullptr);
  // The stamp is in UTC, and "%Y%m%d-%H%M%S" gives the 15 characters that IsSetName expects.
  const std::tm* utc = std::gmtime(&now);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", utc);
  return stamp;
}

std::string NextMarkName(const std::string& stamp, const std::vector<std::string>& names) {
  unsigned long last = 0;  // the highest number of the stamp in use; 1 for the stamp alone
  for (const std::string& name : names) {
    // Only set names that begin with this stamp count; for example, with S and "S-2" present, last
    // is 2 and the new name is "S-3".
    if (IsSetName(name) && name.compare(0, 15, stamp) == 0) {
      last = std::max(last, AgeOfSetName(name).second);
    }
  }
  // No name with this stamp is in use, so the bare stamp is free; a name like "S-0" also leaves
  // last at 0.
  if (last == 0) return stamp;
  // After the highest number there is, that number again: the set cannot be made, and the
  // run says so.
  return stamp + "-" +
         std::to_string(last < std::numeric_limits<unsigned long>::max() ? last + 1 : last);
}

std::string NewSetName(const fs::path& work_folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(work_folder / kBackupFolderName, ec), end; !ec && it != end;
       it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  return NextMarkName(TimeMark(), names);
}

void RemoveOldSets(const fs::path& work_folder) {
  std::size_t complete = 0;
  for (const BackupSet& set : ListBackupSets(work_folder)) {
    if (set.state != SetState::kComplete) continue;
    // The list is sorted newest first, so the first kKeptSets complete sets are kept; sets that
    // are not complete are never removed here.
    if (++complete > kKeptSets) env::RemoveFolder(work_folder / kBackupFolderName / set.name);
  }
}

void RemoveUnfinishedSets(const fs::path& work_folder) {
  const fs::path folder = work_folder / kBackupFolderName;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  // Paths are collected first and removed after the listing, so the folder is not changed while it
  // is being iterated.
  std::vector<fs::path> unfinished;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path set = it->path();
    if (!IsSetName(set.filename().string()) || !fs::is_directory(set, ec)) continue;
    // Begun by a run that stopped before writing the draft: still empty.
    const bool empty = fs::is_empty(set, ec) && !ec;
    if (empty || (env::PathExists(set / kSetDescriptionDraftName) &&
                  !env::PathExists(set / kSetDescriptionName))) {
      unfinished.push_back(set);
    }
  }
  for (const fs::path& set : unfinished) env::RemoveFolder(set);
}

}  // namespace tv::worktables
