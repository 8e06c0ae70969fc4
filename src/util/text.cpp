/*
 * Byte-by-byte passes over a string_view; each returns a new std::string and leaves the input
 * alone. Trimming, cutting, initials and case changes test only the exact byte values they name,
 * and Joined measures its parts before copying them.
 */
#include "util/text.h"

namespace tv {

std::string LTrim(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return std::string(text.substr(i));
}

std::string RTrim(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

std::string AllTrim(std::string_view text) {
  // When begin and end meet, an all-blank text such as three spaces gives begin 3 and end 3, so
  // the result is empty.
  std::size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

std::string LeftPart(std::string_view text, long n) {
  if (n <= 0) return {};
  // n is positive here, so the cast to size_t cannot wrap.
  if (static_cast<std::size_t>(n) >= text.size()) return std::string(text);
  return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

std::string RightPart(std::string_view text, long n) {
  if (n <= 0) return {};
  if (static_cast<std::size_t>(n) >= text.size()) return std::string(text);
  // Example: "ABCDE" with n 2 takes the substring from 5 - 2 = 3, giving "DE".
  return std::string(text.substr(text.size() - static_cast<std::size_t>(n)));
}

std::string Capitals(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') result += c;
  }
  return result;
}

std::string InitialsAfter(std::string_view text) {
  std::string result;
  // Stopping one short of the end leaves a final blank with nothing to read. Two blanks in a row
  // give the second blank itself, so "a  b" yields " b".
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == ' ') result += text[i + 1];
  }
  return result;
}

std::string UpperAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Subtracting 32 turns a to z into A to Z, so both sides are compared upper-cased.
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::string FoldCase1252(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    // Read as unsigned so that bytes from 128 upward compare as 128 to 255, not as negative char
    // values.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') {
      c = static_cast<char>(u + 32);
    } else if (u >= 0xC0 && u <= 0xDE && u != 0xD7) {
      c = static_cast<char>(u + 32);  // À..Þ to à..þ, × excluded
    } else if (u == 0x8A || u == 0x8C || u == 0x8E) {
      c = static_cast<char>(u + 16);  // Š, Œ, Ž to š, œ, ž
    } else if (u == 0x9F) {
      c = static_cast<char>(0xFF);  // Ÿ to ÿ
    }
  }
  return result;
}

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  std::string text;
  // Room for all the parts is taken before any copy, so the appends never reallocate.
  text.reserve(size);
  for (const std::string_view part : parts) text += part;
  return text;
}

}  // namespace tv
