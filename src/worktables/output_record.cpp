/*
 * Keeps, in the work folder, a record of the path an import writes to. RecordOutput stores the
 * path durably before the output is written, and ForgetOutput removes it at the end. On a later
 * opening, ClearRecordedOutput parses any record left behind, lets ReplacementFile clear the
 * leftovers beside the output it names, and then removes the record. ParseOutputRecord refuses
 * anything that is not exactly this format, so a foreign file only leads to its own removal.
 */
#include "worktables/output_record.h"

#include <algorithm>
#include <system_error>

#include "util/env.h"
#include "util/replacement_file.h"
#include "worktables/record_lines.h"

namespace tv::worktables {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFormatLine = "TransVelorOrtelia importacion 1";
// A record is a few hundred bytes; a bigger file is not one of ours.
constexpr std::size_t kLongestRecord = 64 * 1024;

}  // namespace

std::string SerializeOutputRecord(const fs::path& output) {
  const std::u8string utf8 = output.u8string();
  std::string text(kFormatLine);
  text += "\nsalida\t";
  // The UTF-8 bytes of the path are escaped as chars, so a tab or line feed in the path becomes
  // %09 or %0A and the record stays three lines.
  text += EscapeField(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
  return text + "\nfin\n";
}

std::optional<fs::path> ParseOutputRecord(std::string_view text) {
  const std::string head = std::string(kFormatLine) + "\nsalida\t";
  constexpr std::string_view kTail = "\nfin\n";
  // The text must begin with the head and end with the tail, with at least one character between
  // them.
  if (text.size() < head.size() + kTail.size() || text.substr(0, head.size()) != head ||
      text.substr(text.size() - kTail.size()) != kTail)
    return std::nullopt;
  const std::string_view field = text.substr(head.size(), text.size() - head.size() - kTail.size());
  // Every control character of the name stands escaped in the field.
  if (std::any_of(field.begin(), field.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
      }))
    return std::nullopt;
  const std::optional<std::string> utf8 = UnescapeField(field);
  if (!utf8 || utf8->empty()) return std::nullopt;
  const fs::path output = env::PathFromUtf8(*utf8);
  const std::u8string name = output.filename().u8string();
  const std::string_view prefix = kOutputPrefix;
  // The path must be absolute, and its file name strictly longer than the prefix and starting with
  // it in the same case; a file named "ResultadoVelor" alone is refused.
  if (!output.is_absolute() || name.size() <= prefix.size() ||
      std::string_view(reinterpret_cast<const char*>(name.data()), prefix.size()) != prefix)
    return std::nullopt;
  return output;
}

void RecordOutput(const fs::path& work_folder, const fs::path& output) {
  std::error_code ec;
  // When the path cannot be made absolute it is recorded as given. If it is relative,
  // ParseOutputRecord later refuses it, and the next run only removes the record.
  const fs::path absolute = fs::absolute(output, ec);
  env::WriteDurableFile(work_folder / kOutputRecordName,
                        SerializeOutputRecord(ec ? output : absolute));
}

void ForgetOutput(const fs::path& work_folder) noexcept {
  // Every error is swallowed so that the noexcept promise holds.
  try {
    env::RemoveFile(work_folder / kOutputRecordName);
  } catch (...) {
  }
}

void ClearRecordedOutput(const fs::path& work_folder) {
  const fs::path record = work_folder / kOutputRecordName;
  // Something of that name that is no file is not ours: it stays, and stops nothing.
  if (env::KindOfFile(record) != env::FileKind::kRegularFile) return;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(record, ec);
  // A file whose size cannot be read, or one over 64 KiB, is not parsed but is still removed.
  if (!ec && size <= kLongestRecord) {
    if (const std::optional<fs::path> output = ParseOutputRecord(env::ReadWholeFile(record))) {
      ReplacementFile::ClearLeftovers(*output);
    }
  }
  // Reached whether or not the record was parsed. A failed removal throws here.
  env::RemoveFile(record);
}

}  // namespace tv::worktables
