/*
 * Converts between code page 1252 bytes and Unicode. Single bytes map through Cp1252ToCodePoint
 * and CodePointTo1252, which use the 32-entry table only for 0x80 to 0x9F; every other byte equals
 * its code point. Utf8ToCp1252 decodes each UTF-8 sequence to a code point and maps it to one
 * byte, and Cp1252ToUtf8 encodes each byte with AppendUtf8. Both copy the leading ASCII run
 * unchanged and return the input as it is when that run is all of it.
 */
#include "util/cp1252.h"

#include <array>

namespace tv {
namespace {

// Code points of the bytes 0x80 to 0x9F in code page 1252.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The length of the leading run of ASCII bytes, which read the same in UTF-8 and code
// page 1252 and are copied as they are.
std::size_t AsciiPrefix(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

char CodePointTo1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  // A linear search of the table, so an undefined byte listed there as its own C1 control maps
  // back to itself.
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// The branch is picked by the number of bits: 0xE9 is below 0x800, so it gives 0xC0|3 = 0xC3, then
// 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf8ToCp1252(std::string_view s) {
  std::size_t i = AsciiPrefix(s);
  if (i == s.size()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  out.append(s.data(), i);
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    // The lead byte's high bits give the count of continuation bytes and its low bits start the
    // code point; a stray continuation byte or a lead byte of 0xF8 or more becomes one '?'.
    if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else {
      out += '?';
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text costs one '?' for its lead byte only, and each
    // byte after it is read again on its own.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
      out += '?';
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out += '?';
      // Only the lead byte is consumed, so the byte that broke the sequence is read next as a
      // possible lead.
      ++i;
      continue;
    }
    out += CodePointTo1252(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
  const std::size_t ascii = AsciiPrefix(text);
  if (ascii == text.size()) return std::string(text);
  std::string out;
  // Allows one extra byte in eight, since each byte from 0x80 up grows to two or three in UTF-8.
  out.reserve(text.size() + text.size() / 8);
  out.append(text.data(), ascii);
  for (char c : text.substr(ascii)) {
    AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace tv
