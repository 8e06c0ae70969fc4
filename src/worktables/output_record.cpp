#include "worktables/output_record.h"

#include <system_error>

#include "util/env.h"
#include "util/replacement_file.h"

namespace tv::worktables {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFormatLine = "TransVelorOrtelia importacion 1";
// A record is a few hundred bytes; a bigger file is not one of ours.
constexpr std::size_t kLongestRecord = 64 * 1024;

bool Escaped(unsigned char byte) { return byte < 0x20 || byte == 0x7F || byte == '%'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> Unescaped(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte != '%') {
      if (Escaped(byte)) return std::nullopt;
      bytes += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return bytes;
}

}  // namespace

std::string SerializeOutputRecord(const fs::path& output) {
  const std::u8string utf8 = output.u8string();
  std::string text(kFormatLine);
  text += "\nsalida\t";
  static const char kHex[] = "0123456789ABCDEF";
  for (const char8_t c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (Escaped(byte)) {
      text += '%';
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text + "\nfin\n";
}

std::optional<fs::path> ParseOutputRecord(std::string_view text) {
  const std::string head = std::string(kFormatLine) + "\nsalida\t";
  constexpr std::string_view kTail = "\nfin\n";
  if (text.size() < head.size() + kTail.size() || text.substr(0, head.size()) != head ||
      text.substr(text.size() - kTail.size()) != kTail)
    return std::nullopt;
  const std::optional<std::string> utf8 =
      Unescaped(text.substr(head.size(), text.size() - head.size() - kTail.size()));
  if (!utf8 || utf8->empty()) return std::nullopt;
  const fs::path output = env::PathFromUtf8(*utf8);
  const std::u8string name = output.filename().u8string();
  const std::string_view prefix = kOutputPrefix;
  if (!output.is_absolute() || name.size() <= prefix.size() ||
      std::string_view(reinterpret_cast<const char*>(name.data()), prefix.size()) != prefix)
    return std::nullopt;
  return output;
}

void RecordOutput(const fs::path& work_folder, const fs::path& output) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(output, ec);
  env::WriteDurableFile(work_folder / kOutputRecordName,
                        SerializeOutputRecord(ec ? output : absolute));
}

void ForgetOutput(const fs::path& work_folder) noexcept {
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
  if (!ec && size <= kLongestRecord) {
    if (const std::optional<fs::path> output = ParseOutputRecord(env::ReadWholeFile(record))) {
      ReplacementFile::ClearLeftovers(*output);
    }
  }
  env::RemoveFile(record);
}

}  // namespace tv::worktables
