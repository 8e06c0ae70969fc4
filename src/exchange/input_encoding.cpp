#include "exchange/input_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "exchange/not_well_formed.h"
#include "util/cp1252.h"
#include "util/run_error.h"
#include "util/text.h"

namespace tv::xml {
namespace {

enum class ByteEncoding { kUtf8, kUtf16Le, kUtf16Be, kLatin1, kCp1252 };

// The byte offset of the first byte that is not part of a valid UTF-8 sequence, or npos.
std::size_t FindInvalidUtf8(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    // Eight bytes of ASCII at a time, the bulk of an exchange file.
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, s.data() + i, 8);
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra;
    char32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      cp = b & 0x07;
    } else {
      return i;
    }
    if (i + extra >= n) return i;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return i;
    }
    i += extra + 1;
  }
  return std::string_view::npos;
}

// UTF-16 to UTF-8; `error_at` gets the offset (in the UTF-8 written so far) of an
// unpaired surrogate, if any.
std::string Utf16ToUtf8(std::string_view bytes, bool big_endian, std::size_t& error_at) {
  error_at = std::string_view::npos;
  std::string out;
  out.reserve(bytes.size() / 2 + bytes.size() / 8);
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t k) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[2 * k]);
    const auto b = static_cast<unsigned char>(bytes[2 * k + 1]);
    return big_endian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
  };
  for (std::size_t k = 0; k < units; ++k) {
    char32_t cp = unit(k);
    if (cp >= 0xD800 && cp <= 0xDBFF && k + 1 < units) {
      const char32_t low = unit(k + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        ++k;
        AppendUtf8(out, cp);
        continue;
      }
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      error_at = out.size();
      return out;
    }
    AppendUtf8(out, cp);
  }
  if (bytes.size() % 2 != 0) error_at = out.size();
  return out;
}

// The value of the encoding pseudo-attribute of an XML declaration at the start of
// `text` (ASCII-compatible bytes), or "" when there is no declaration or no encoding.
std::string DeclarationEncoding(std::string_view text) {
  if (text.substr(0, 5) != "<?xml") return "";
  if (text.size() > 5 && text[5] != ' ' && text[5] != '\t' && text[5] != '\r' && text[5] != '\n') {
    return "";
  }
  const std::size_t end = text.find("?>");
  if (end == std::string_view::npos) return "";  // the parser reports it
  const std::string_view decl = text.substr(0, end);
  std::size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return "";
  at += 8;
  auto skip_blanks = [&] {
    while (at < decl.size() &&
           (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' || decl[at] == '\n')) {
      ++at;
    }
  };
  skip_blanks();
  if (at >= decl.size() || decl[at] != '=') return "";
  ++at;
  skip_blanks();
  if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\'')) return "";
  const char quote = decl[at++];
  const std::size_t close = decl.find(quote, at);
  if (close == std::string_view::npos) return "";
  return std::string(decl.substr(at, close - at));
}

// Whether the declared encoding is one of `names` (in lower case), whatever its letter case.
bool IsOneOf(std::string_view declared, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(),
                     [&](std::string_view name) { return EqualIgnoringAsciiCase(declared, name); });
}
bool IsUtf8Name(std::string_view declared) {
  return IsOneOf(declared, {"utf-8", "utf8", "us-ascii", "ascii"});
}
bool IsLatin1Name(std::string_view declared) {
  return IsOneOf(declared, {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1"});
}
bool IsCp1252Name(std::string_view declared) {
  return IsOneOf(declared, {"windows-1252", "cp1252", "x-cp1252"});
}
bool IsUtf16Name(std::string_view declared) {
  return IsOneOf(declared, {"utf-16", "utf-16le", "utf-16be", "utf16"});
}

// Whether the bytes begin with a byte order mark, or with "<" as UTF-16.
bool MarkedOrUtf16(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
         bytes.starts_with("\xFE\xFF") ||
         (bytes.size() >= 2 &&
          ((bytes[0] == '<' && bytes[1] == '\0') || (bytes[0] == '\0' && bytes[1] == '<')));
}

// windows-1252 to UTF-8 in the string itself, from its end to its start (no character is
// shorter in UTF-8 than in windows-1252), so that a string with the room for its text
// is not copied.
std::string Cp1252ToUtf8InPlace(std::string text) {
  std::size_t length = text.size();
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) length += Cp1252ToCodePoint(byte) < 0x800 ? 1 : 2;
  }
  std::size_t from = text.size();
  std::size_t to = length;
  text.resize(length);
  std::string character;
  while (from > 0) {
    // The run of ASCII bytes before `from` moves as it is.
    std::size_t run = from;
    while (run > 0 && static_cast<unsigned char>(text[run - 1]) < 0x80) --run;
    to -= from - run;
    std::memmove(text.data() + to, text.data() + run, from - run);
    from = run;
    if (from == 0) break;
    character.clear();
    AppendUtf8(character, Cp1252ToCodePoint(static_cast<unsigned char>(text[--from])));
    to -= character.size();
    std::memcpy(text.data() + to, character.data(), character.size());
  }
  return text;
}

}  // namespace

std::size_t RoomForText(std::string_view start, std::size_t size) {
  if (MarkedOrUtf16(start)) return size;
  const std::string declared = DeclarationEncoding(start);
  return IsLatin1Name(declared) || IsCp1252Name(declared) ? size + size / 4 : size;
}

std::string ToUtf8(std::string owned, const std::string& name) {
  const std::string_view bytes = owned;
  auto unreadable = [&](const std::string& utf8, std::size_t offset, const std::string& what) {
    return NotWellFormed(name, utf8, offset, what);
  };
  // A byte order mark decides; without one, UTF-16 shows in the first "<?" or "<".
  ByteEncoding encoding = ByteEncoding::kUtf8;
  std::string_view body = bytes;
  bool marked = false;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    body = bytes.substr(3);
    marked = true;
  } else if (bytes.substr(0, 2) == "\xFF\xFE") {
    encoding = ByteEncoding::kUtf16Le;
    body = bytes.substr(2);
  } else if (bytes.substr(0, 2) == "\xFE\xFF") {
    encoding = ByteEncoding::kUtf16Be;
    body = bytes.substr(2);
  } else if (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == '\0') {
    encoding = ByteEncoding::kUtf16Le;
  } else if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] == '<') {
    encoding = ByteEncoding::kUtf16Be;
  }

  if (encoding == ByteEncoding::kUtf16Le || encoding == ByteEncoding::kUtf16Be) {
    std::size_t error_at;
    std::string utf8 = Utf16ToUtf8(body, encoding == ByteEncoding::kUtf16Be, error_at);
    if (error_at != std::string::npos) {
      throw unreadable(utf8, error_at, "secuencia UTF-16 no v\xE1lida");
    }
    return utf8;
  }

  if (!marked) {
    const std::string declared = DeclarationEncoding(body);
    if (declared.empty() || IsUtf8Name(declared)) {
      encoding = ByteEncoding::kUtf8;
    } else if (IsLatin1Name(declared)) {
      encoding = ByteEncoding::kLatin1;
    } else if (IsCp1252Name(declared)) {
      encoding = ByteEncoding::kCp1252;
    } else if (IsUtf16Name(declared)) {
      throw RunError("El archivo " + name + " declara la codificaci\xF3n \"" + declared +
                     "\" pero no empieza con la marca de orden de bytes de UTF-16.");
    } else {
      throw RunError("El archivo " + name + " declara la codificaci\xF3n \"" + declared +
                     "\", que no se puede leer (se leen UTF-8, UTF-16, ISO-8859-1 y "
                     "windows-1252).");
    }
  }

  switch (encoding) {
    case ByteEncoding::kLatin1:
    case ByteEncoding::kCp1252:
      // Files declared ISO-8859-1 on Windows often hold windows-1252 bytes (the euro
      // sign, curly quotes); read both as windows-1252, which contains ISO-8859-1's
      // printable characters, as web browsers do.
      return Cp1252ToUtf8InPlace(std::move(owned));
    default: {
      const std::size_t bad = FindInvalidUtf8(body);
      if (bad != std::string_view::npos) {
        throw unreadable(std::string(body), bad,
                         "contiene bytes que no son UTF-8 v\xE1lido; declare su codificaci\xF3n "
                         "(por ejemplo encoding=\"windows-1252\")");
      }
      owned.erase(0, bytes.size() - body.size());  // the byte order mark
      return owned;
    }
  }
}

}  // namespace tv::xml
