/*
 * Converts the generation record between its stored text and its structure, reads it from a
 * folder, and stamps the solution table for later comparison. Serialize writes lines in a fixed
 * order, and Parse accepts only that order. Parse refuses any unknown key, any repeated line, any
 * origin line out of step and any malformed field, so a record comes back only from a whole text.
 * ReadGenerationRecord checks the file's kind and size before Parse and turns each failure into a
 * damaged result with a message. Code page 1252 texts go out as UTF-8 and come back converted.
 */
#include "worktables/generation_record.h"

#include <charconv>
#include <random>
#include <system_error>

#include "util/cp1252.h"
#include "util/env.h"
#include "util/run_error.h"
#include "util/sha256.h"
#include "util/text.h"
#include "worktables/backup_sets.h"
#include "worktables/record_lines.h"

namespace tv::worktables {

namespace fs = std::filesystem;

namespace {

// Parse compares the first line with this text exactly, so any other format or version is refused.
constexpr std::string_view kFormatLine = "TransVelorOrtelia generacion 1";
constexpr std::string_view kAbsent = "ausente";
constexpr std::string_view kUnread = "-";
// A record is a few lines a table; anything much bigger is not one of ours.
constexpr std::uintmax_t kLargestRecord = 1 << 20;

// A time of the file system's clock: a whole number of ticks, which may be negative.
std::optional<std::int64_t> TicksField(std::string_view text) {
  // Twenty characters hold a minus sign and the 19 digits of any 64-bit value, so a longer text is
  // refused before from_chars is tried.
  std::int64_t value = 0;
  if (text.empty() || text.size() > 20 || text[0] == '+') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An out-of-range value sets the error, and trailing text such as "12x" leaves `end` short;
  // either way no time is returned.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Fails when SizeField refuses the size or the digest is not hex, and Parse then refuses the whole
// record.
std::optional<FileFingerprint> FingerprintOfFields(std::string_view size, std::string_view sha) {
  const auto bytes = SizeField(size);
  if (!bytes || !Sha256::IsHex(sha)) return std::nullopt;
  return FileFingerprint{*bytes, std::string(sha)};
}

// Code page 1252 texts are kept in UTF-8, like the rest of the record.
std::string Stored(std::string_view cp1252) { return Cp1252ToUtf8(cp1252); }
std::string Read(std::string_view utf8) { return Utf8ToCp1252(utf8); }

}  // namespace

// Two absent stamps match, and an absent and a present one never do. Sizes must be equal. When
// both stamps hold a digest, the digest alone decides, so a file rewritten with the same bytes
// still counts as the same. When either digest is empty, the clock ticks decide instead.
bool SolutionStamp::SameFileAs(const SolutionStamp& now) const {
  if (present != now.present) return false;
  if (!present) return true;
  if (size != now.size) return false;
  if (!sha256.empty() && !now.sha256.empty()) return sha256 == now.sha256;
  return modified == now.modified;
}

// A linear search by ASCII case-insensitive name; Parse also relies on it to refuse a second
// "tabla" line such as "a.dbf" after "A.DBF".
const PlacedFile* GenerationRecord::FindFile(std::string_view name) const {
  for (const PlacedFile& file : files) {
    if (EqualIgnoringAsciiCase(file.name, name)) return &file;
  }
  return nullptr;
}

std::string GenerationRecord::Serialize() const {
  std::string text(kFormatLine);
  text += '\n';
  text += RecordLine("id", {id});
  text += RecordLine("fecha", {Stored(made)});
  text += RecordLine("ejecucion", {run});
  if (!restored_set.empty()) text += RecordLine("copia_restaurada", {restored_set});
  // The four origin lines go out in the order Parse's step counter expects, followed by the frame
  // lines.
  if (origin) {
    text += RecordLine("exportacion", {Stored(origin->exported)});
    text += RecordLine("archivo", {origin->exchange_file});
    text += RecordLine("huella_archivo",
                       {std::to_string(origin->exchange.size), origin->exchange.sha256});
    text += RecordLine("anno", {Stored(origin->year_code)});
    for (const std::string& frame : origin->frames) text += RecordLine("marco", {Stored(frame)});
  }
  if (!previous.empty()) text += RecordLine("anterior", {previous});
  for (const PlacedFile& file : files) {
    text += RecordLine("tabla",
                       {file.name, std::to_string(file.fingerprint.size), file.fingerprint.sha256});
  }
  // A present solution gets size, ticks and either its digest or kUnread; Parse turns kUnread back
  // into an empty digest.
  if (solution.present) {
    text += RecordLine("soluc",
                       {std::to_string(solution.size), std::to_string(solution.modified),
                        solution.sha256.empty() ? kUnread : std::string_view(solution.sha256)});
  } else {
    text += RecordLine("soluc", {kAbsent});
  }
  text += "fin\n";
  return text;
}

std::optional<GenerationRecord> GenerationRecord::Parse(std::string_view text) {
  const auto lines = RecordLines(text);
  // A valid record needs at least the format line and "fin". A null result from RecordLines means
  // it refused the text as lines.
  if (!lines || lines->size() < 2 || lines->front() != kFormatLine || lines->back() != "fin")
    return std::nullopt;
  GenerationRecord record;
  bool has_id = false, has_made = false, has_run = false, has_solution = false;
  // The origin's lines come together or not at all.
  int origin_lines = 0;
  TablesOrigin origin;
  // Only the lines between the format line and "fin" are keys.
  for (std::size_t i = 1; i + 1 < lines->size(); ++i) {
    const std::vector<std::string_view> parts = LineParts((*lines)[i]);
    const std::string_view key = parts[0];
    std::vector<std::string> fields;
    for (std::size_t f = 1; f < parts.size(); ++f) {
      auto field = UnescapeField(parts[f]);
      // A single badly escaped field makes the whole record unreadable.
      if (!field) return std::nullopt;
      fields.push_back(std::move(*field));
    }
    // Guards the lines allowed once with exactly one field. A second occurrence, or a line with
    // any other field count, fails the parse.
    auto once = [&](bool& seen) {
      if (seen || fields.size() != 1) return false;
      seen = true;
      return true;
    };
    if (key == "id") {
      if (!once(has_id) || fields[0].empty()) return std::nullopt;
      record.id = fields[0];
    } else if (key == "fecha") {
      if (!once(has_made)) return std::nullopt;
      record.made = Read(fields[0]);
    } else if (key == "ejecucion") {
      if (!once(has_run) || (fields[0] != kExport && fields[0] != kRestore)) return std::nullopt;
      record.run = fields[0];
    } else if (key == "copia_restaurada") {
      if (!record.restored_set.empty() || fields.size() != 1 || fields[0].empty())
        return std::nullopt;
      record.restored_set = fields[0];
    } else if (key == "exportacion") {
      // origin_lines is the step reached: 1 after "exportacion", 2 after "archivo", 3 after
      // "huella_archivo", 4 after "anno". Each line is accepted only at its step.
      if (origin_lines != 0 || fields.size() != 1) return std::nullopt;
      origin.exported = Read(fields[0]);
      origin_lines = 1;
    } else if (key == "archivo") {
      if (origin_lines != 1 || fields.size() != 1) return std::nullopt;
      origin.exchange_file = fields[0];
      origin_lines = 2;
    } else if (key == "huella_archivo") {
      if (origin_lines != 2 || fields.size() != 2) return std::nullopt;
      const auto fingerprint = FingerprintOfFields(fields[0], fields[1]);
      if (!fingerprint) return std::nullopt;
      origin.exchange = *fingerprint;
      origin_lines = 3;
    } else if (key == "anno") {
      if (origin_lines != 3 || fields.size() != 1) return std::nullopt;
      origin.year_code = Read(fields[0]);
      origin_lines = 4;
    } else if (key == "marco") {
      // Frame lines are accepted only after all four origin lines, any number of times, and keep
      // their order.
      if (origin_lines != 4 || fields.size() != 1) return std::nullopt;
      origin.frames.push_back(Read(fields[0]));
    } else if (key == "anterior") {
      if (!record.previous.empty() || fields.size() != 1 || fields[0].empty()) return std::nullopt;
      record.previous = fields[0];
    } else if (key == "tabla") {
      if (fields.size() != 3 || !IsPlainFileName(fields[0])) return std::nullopt;
      const auto fingerprint = FingerprintOfFields(fields[1], fields[2]);
      // A second table whose name differs only in letter case is refused as well.
      if (!fingerprint || record.FindFile(fields[0]) != nullptr) return std::nullopt;
      record.files.push_back({fields[0], *fingerprint});
    } else if (key == "soluc") {
      if (has_solution) return std::nullopt;
      has_solution = true;
      // "ausente" alone leaves the default stamp, whose `present` is false.
      if (fields.size() == 1 && fields[0] == kAbsent) continue;
      if (fields.size() != 3) return std::nullopt;
      const auto size = SizeField(fields[0]);
      const auto ticks = TicksField(fields[1]);
      if (!size || !ticks || (fields[2] != kUnread && !Sha256::IsHex(fields[2])))
        return std::nullopt;
      // The kUnread digest becomes an empty digest, so SameFileAs falls back to the clock for this
      // stamp.
      record.solution = {true, *size, *ticks, fields[2] == kUnread ? std::string() : fields[2]};
    } else {
      return std::nullopt;
    }
  }
  if (!has_id || !has_made || !has_run || !has_solution) return std::nullopt;
  // A partial origin (steps 1 to 3) is refused; frame lines never move the count past 4.
  if (origin_lines != 0 && origin_lines != 4) return std::nullopt;
  if (origin_lines == 4) record.origin = std::move(origin);
  // An export knows its origin; a restore names its set.
  if (record.run == kExport && (!record.origin || !record.restored_set.empty()))
    return std::nullopt;
  if (record.run == kRestore && record.restored_set.empty()) return std::nullopt;
  return record;
}

std::string NewGenerationId() {
  std::random_device device;
  // The first draw goes into the upper 32 bits and is XORed with the second.
  const std::uint64_t random = (std::uint64_t{device()} << 32) ^ device();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id = TimeMark() + "-";
  // Sixteen hex digits, most significant first (shifts 60, 56 … 0); a random value of 1 gives
  // fifteen zeros and then "1".
  for (int shift = 60; shift >= 0; shift -= 4) id += kHex[(random >> shift) & 0xF];
  return id;
}

FoundRecord ReadGenerationRecord(const fs::path& folder) {
  FoundRecord found;
  const fs::path file = folder / kGenerationRecordName;
  const env::FileKind kind = env::KindOfEntry(file);
  // No file means kMissing with no problem text. From here on the result is kDamaged unless Parse
  // succeeds.
  if (kind == env::FileKind::kMissing) return found;
  found.state = FoundRecord::State::kDamaged;
  if (kind != env::FileKind::kRegularFile) {
    found.problem = "el registro de generaci\xF3n " + env::PathText(file) + " es " +
                    env::FileKindText(kind) + ", no un archivo";
    return found;
  }
  std::error_code ec;
  // The size is checked before the whole file is read. A file over kLargestRecord bytes, or one
  // whose size cannot be taken, is reported as not a record.
  if (fs::file_size(file, ec) > kLargestRecord || ec) {
    found.problem = "el registro de generaci\xF3n " + env::PathText(file) +
                    " no es un registro de TransVelorOrtelia";
    return found;
  }
  // Whatever ReadWholeFile throws is not caught here.
  auto record = GenerationRecord::Parse(env::ReadWholeFile(file));
  if (!record) {
    found.problem = "el registro de generaci\xF3n " + env::PathText(file) +
                    " est\xE1 da\xF1"
                    "ado o no es de esta versi\xF3n";
    return found;
  }
  found.state = FoundRecord::State::kFound;
  found.record = std::move(*record);
  return found;
}

SolutionStamp StampSolution(const fs::path& work_folder) {
  SolutionStamp stamp;
  const auto file = env::FindFileNoCase(work_folder, kSolutionFileName);
  // A missing name, or an entry that is not a regular file, gives the default stamp with `present`
  // false.
  if (!file || env::KindOfFile(*file) != env::FileKind::kRegularFile) return stamp;
  stamp.present = true;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(*file, ec);
  if (!ec) stamp.size = size;
  const auto modified = fs::last_write_time(*file, ec);
  // The clock's tick count since its epoch; TicksField reads this number back. A failed query
  // leaves 0.
  if (!ec) stamp.modified = static_cast<std::int64_t>(modified.time_since_epoch().count());
  try {
    // A successful read replaces the metadata size with the size that was hashed, so size and
    // digest describe the same bytes.
    const FileFingerprint fingerprint = FingerprintOfFile(*file);
    stamp.size = fingerprint.size;
    stamp.sha256 = fingerprint.sha256;
  } catch (const RunError&) {
    // Held by another program: its size and time stand for it.
  }
  return stamp;
}

SolutionStamp StampSolution(const Table& solution) {
  SolutionStamp stamp;
  // Errors from the open table are not caught here. The clock is read through its data file's
  // path.
  const FileFingerprint fingerprint = solution.DataFileFingerprint();
  stamp.present = true;
  stamp.size = fingerprint.size;
  stamp.sha256 = fingerprint.sha256;
  std::error_code ec;
  const auto modified = fs::last_write_time(solution.DataFile(), ec);
  if (!ec) stamp.modified = static_cast<std::int64_t>(modified.time_since_epoch().count());
  return stamp;
}

std::string RecordedPath(const fs::path& path) {
  try {
    // The path's UTF-8 bytes, copied as they are into a narrow string.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  } catch (const std::exception&) {
    // When the UTF-8 form cannot be made, the path's code page 1252 text is stored, converted to
    // UTF-8.
    return Cp1252ToUtf8(env::PathText(path));
  }
}

fs::path PathOfRecorded(const std::string& recorded) {
  try {
    // The inverse of RecordedPath, with the narrow-string constructor as fallback when the UTF-8
    // form is refused.
    return fs::path(std::u8string(recorded.begin(), recorded.end()));
  } catch (const std::exception&) {
    return fs::path(recorded);
  }
}

}  // namespace tv::worktables
