/*
 * Encodes and decodes the tab-separated record lines. EscapeField and UnescapeField undo each
 * other: escaping writes upper-case hex digits, while unescaping accepts either case. RecordLines
 * splits a text at its line feeds and LineParts splits one line at its tabs; the fields come back
 * still escaped, and the caller unescapes each one. SizeField and IsPlainFileName check single
 * fields once they are unescaped.
 */
#include "worktables/record_lines.h"

#include <algorithm>
#include <charconv>

namespace tv::worktables {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Tab, line feed and carriage return are all below 0x20, so they are escaped with the rest. Bytes
// 0x80 and up pass through unchanged.
bool NeedsEscape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string EscapeField(std::string_view text) {
  std::string field;
  field.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (NeedsEscape(byte)) {
      field += '%';
      // The high nibble comes first: a tab (0x09) gives "%09" and '%' (0x25) gives "%25".
      field += kHexDigits[byte >> 4];
      field += kHexDigits[byte & 0xF];
    } else {
      field += c;
    }
  }
  return field;
}

std::optional<std::string> UnescapeField(std::string_view field) {
  std::string text;
  text.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      text += field[i];
      continue;
    }
    // Two characters must follow the '%', so "%4" at the end of a field fails because i + 2 equals
    // the size.
    if (i + 2 >= field.size()) return std::nullopt;
    const int high = HexValue(field[i + 1]);
    const int low = HexValue(field[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "%0A" gives 0 * 16 + 10, a line feed.
    text += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return text;
}

std::string RecordLine(std::string_view key, std::initializer_list<std::string_view> fields) {
  std::string line(key);
  for (const std::string_view field : fields) {
    line += '\t';
    line += EscapeField(field);
  }
  line += '\n';
  return line;
}

std::optional<std::uint64_t> SizeField(std::string_view text) {
  std::uint64_t value = 0;
  // A leading sign or blank is refused before from_chars runs. Twenty digits covers every uint64
  // value; a larger 20-digit number fails in from_chars as out of range.
  if (text.empty() || text.size() > 20 || text[0] < '0' || text[0] > '9') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit, and the end check then refuses text such as "12x".
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::vector<std::string_view>> RecordLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // An empty text gives no lines; "a\n\n" gives "a" and "".
  while (start < text.size()) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) return std::nullopt;
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  return lines;
}

std::vector<std::string_view> LineParts(std::string_view line) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    // npos used as a length takes the rest of the line, so "k\ta\t" gives "k", "a" and "".
    parts.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return parts;
    start = tab + 1;
  }
}

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string_view::npos &&
         std::none_of(name.begin(), name.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace tv::worktables
