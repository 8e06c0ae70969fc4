/*
 * Converts between the raw bytes of a field inside a dBase record and the text, integer, number
 * and truth values callers work with. ReadText is the single decoder: it switches on the field's
 * type letter and turns binary integers, doubles, currency and timestamps into decimal or date
 * text. ReadInt and ReadFloat then parse that text instead of decoding bytes again. On the writing
 * side, StoreText parses numeric text and hands it to StoreInt or StoreFloat, and those two call
 * each other depending on the field's decimals. The stores write only C, D, N, F or L fields and
 * throw RunError for any other type.
 */
#include "worktables/dbf_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "util/run_error.h"
#include "util/whole_number.h"

namespace tv::worktables {

namespace {

// Reads `bytes` bytes with the first one most significant; {0x01, 0x02} gives 0x0102 = 258. At
// most 8 bytes fit the result.
std::uint64_t BigEndian(const unsigned char* p, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
  return value;
}

// The last byte is the most significant here; {0x01, 0x02} gives 0x0201 = 513.
std::uint64_t LittleEndian(const unsigned char* p, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// memcpy reinterprets the 64 bits as a double without breaking aliasing rules.
double DoubleFromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// dBase 7 stores its binary numbers big-endian with the sign bit flipped, and negative
// numbers with all bits inverted, so that they sort as bytes.
std::uint64_t UnflipDbase7(std::uint64_t bits, int bytes) {
  // The top bit of the field's width, for example bit 31 when bytes is 4.
  const std::uint64_t sign = std::uint64_t{1} << (8 * bytes - 1);
  // A set top bit marks a non-negative value, so clearing it restores the value; a 4-byte
  // 0x80000005 reads as 5.
  if (bits & sign) return bits & ~sign;
  // Building the 8-byte mask by shifting 1 left by 64 would be undefined, so that width takes all
  // ones directly.
  const std::uint64_t mask = bytes == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
  // Negative values were stored inverted: a 4-byte stored 0x00000004 comes back as 0xFFFFFFFB,
  // which int32 reads as -5.
  return ~bits & mask;
}

// NaN and infinity give "". Whole values under 1e15 print with no fraction, so 42.0 gives "42".
// Others get 15 significant digits, and 1e20 stays "1e+20".
std::string FormatDouble(double value) {
  if (std::isnan(value) || std::isinf(value)) return "";
  char text[64];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.15g", value);
    if (std::strchr(text, 'e') == nullptr) return PlainNumber(text);
  }
  return text;
}

// Produces "YYYYMMDD HH:MM:SS". Julian day 2451545 with 45296000 ms traces to year 2000, month 1,
// day 1, giving "20000101 12:34:56".
std::string FormatJulian(std::int64_t julian_day, std::int64_t milliseconds) {
  // Julian day number to the civil date (Fliegel and Van Flandern).
  std::int64_t l = julian_day + 68569;
  const std::int64_t n = 4 * l / 146097;
  l = l - (146097 * n + 3) / 4;
  const std::int64_t i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const std::int64_t j = 80 * l / 2447;
  const std::int64_t day = l - 2447 * j / 80;
  l = j / 11;
  const std::int64_t month = j + 2 - 12 * l;
  const std::int64_t year = 100 * (n - 49) + i + l;
  // Milliseconds are truncated to whole seconds, and the hour is taken modulo 24.
  const std::int64_t seconds = milliseconds / 1000;
  char text[64];
  std::snprintf(text, sizeof text, "%04lld%02lld%02lld %02lld:%02lld:%02lld",
                static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day), static_cast<long long>(seconds / 3600 % 24),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

// True when the field holds only spaces or NULs, which also covers a length of 0.
bool AllBlank(const char* p, int length) {
  for (int i = 0; i < length; ++i) {
    if (p[i] != ' ' && p[i] != '\0') return false;
  }
  return true;
}

// Only trailing spaces and NULs are dropped; leading blanks stay. The view points into the record,
// so it lives only as long as the record does.
std::string_view TrimmedText(const char* p, int length) {
  int end = length;
  while (end > 0 && (p[end - 1] == ' ' || p[end - 1] == '\0')) --end;
  return std::string_view(p, static_cast<std::size_t>(end));
}

// Accepts "-4.5e3", ".5" and "5.". Rejects "", "e5", "1e" and " 1". On false, `value` is left
// unchanged.
bool ParseDecimal(std::string_view text, double& value) {
  // Sign, digits, an optional fraction and exponent; nothing around them.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  if (i != text.size()) return false;
  // A string_view need not end in NUL, so strtod gets a terminated copy.
  value = std::strtod(std::string(text).c_str(), nullptr);
  return true;
}

RunError NotAFloat(std::string_view text) {
  return RunError("'" + std::string(text) + "' no es un valor de coma flotante v\xE1lido");
}

RunError NotALogical(std::string_view text) {
  return RunError("'" + std::string(text) + "' no es un valor l\xF3gico v\xE1lido");
}

RunError DoesNotFit(const std::string& text, const DbfField& field) {
  return RunError("El valor " + text + " no cabe en el campo " + field.name);
}

RunError NotWritable(const DbfField& field) {
  return RunError("El campo " + field.name + " (tipo " + std::string(1, field.type) +
                  ") no se puede escribir");
}

// Text longer than the field keeps its leading characters in both alignments. Right-aligned "42"
// in a width of 5 becomes "   42".
void Fill(const DbfField& field, char* record, std::string_view text, bool right_aligned) {
  char* p = record + field.offset;
  const std::size_t width = static_cast<std::size_t>(field.length);
  const std::size_t n = std::min(text.size(), width);
  // Blanking the whole width first leaves none of the old value's bytes behind.
  std::memset(p, ' ', width);
  if (right_aligned) {
    std::memcpy(p + (width - n), text.data(), n);
  } else {
    std::memcpy(p, text.data(), n);
  }
}

}  // namespace

// Traces: " 007" gives "7", ".5" gives "0.5", "4.5000" gives "4.5", and "-0.00" gives "0" because
// a zero drops its sign.
std::string PlainNumber(std::string_view stored) {
  std::size_t begin = 0, end = stored.size();
  while (begin < end && (stored[begin] == ' ' || stored[begin] == '\0')) ++begin;
  while (end > begin && (stored[end - 1] == ' ' || stored[end - 1] == '\0')) --end;
  const std::string_view text = stored.substr(begin, end - begin);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t int_begin = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  std::string_view int_part = text.substr(int_begin, i - int_begin);
  std::string_view fraction;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction_begin = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    fraction = text.substr(fraction_begin, i - fraction_begin);
  }
  // Anything after the digits, or no digits at all, returns the trimmed text unchanged, as with
  // "1e5", "-" or "abc".
  if (i != text.size() || (int_part.empty() && fraction.empty())) return std::string(text);
  while (!int_part.empty() && int_part.front() == '0') int_part.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  std::string out;
  if (negative && !(int_part.empty() && fraction.empty())) out += '-';
  if (int_part.empty()) {
    out += '0';
  } else {
    out += int_part;
  }
  if (!fraction.empty()) {
    out += '.';
    out += fraction;
  }
  return out;
}

std::string ReadText(const DbfField& field, DbfFamily family, const char* record) {
  const char* p = record + field.offset;
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  const int length = field.length;
  switch (field.type) {
    case 'C':
    case 'D':
      return std::string(TrimmedText(p, length));
    case 'N':
    case 'F':
      return PlainNumber(std::string_view(p, static_cast<std::size_t>(length)));
    case 'L':
      // Only the first byte counts. A blank or any other letter, such as '?', reads as "".
      switch (p[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
          return "T";
        case 'F':
        case 'f':
        case 'N':
        case 'n':
          return "F";
        default:
          return "";
      }
    case 'I':
      if (length != 4) break;
      return std::to_string(static_cast<std::int32_t>(LittleEndian(u, 4)));
    case '+':
      if (length != 4) break;
      return std::to_string(static_cast<std::int32_t>(UnflipDbase7(BigEndian(u, 4), 4)));
    case 'O':
      // An all-blank field holds no value and reads as "".
      if (length != 8 || AllBlank(p, length)) return "";
      return FormatDouble(DoubleFromBits(UnflipDbase7(BigEndian(u, 8), 8)));
    case 'B':
      // A double in Visual FoxPro; elsewhere the block number of a binary memo.
      if (family != DbfFamily::kVisualFoxPro || length != 8) return "";
      return FormatDouble(DoubleFromBits(LittleEndian(u, 8)));
    // A signed 64-bit count of ten-thousandths. Units 123450 format as "12.3450" and PlainNumber
    // makes that "12.345"; -5 gives "-0.0005".
    case 'Y': {
      if (length != 8) break;
      const auto units = static_cast<std::int64_t>(LittleEndian(u, 8));
      char text[48];
      std::snprintf(text, sizeof text, "%s%lld.%04lld", units < 0 ? "-" : "",
                    static_cast<long long>(std::llabs(units) / 10000),
                    static_cast<long long>(std::llabs(units) % 10000));
      return PlainNumber(text);
    }
    case 'T':
      if (length != 8 || AllBlank(p, length)) return "";
      // The first 4 bytes are the Julian day and the next 4 the milliseconds of that day.
      return FormatJulian(static_cast<std::int32_t>(LittleEndian(u, 4)),
                          static_cast<std::int32_t>(LittleEndian(u + 4, 4)));
    case '@': {
      if (length != 8 || AllBlank(p, length)) return "";
      // Milliseconds since 1 January of year 1, counted from day 1721426 of the Julian days.
      const double ms = DoubleFromBits(UnflipDbase7(BigEndian(u, 8), 8));
      // Written as a negated test so that NaN also fails the check and reads as "".
      if (!(ms >= 0 && ms < 1e15)) return "";
      const auto whole = static_cast<std::int64_t>(ms);
      // The count splits into whole days and the remaining milliseconds: 90000000 ms is day
      // 1721426 at 01:00:00.
      return FormatJulian(1721425 + whole / 86400000, whole % 86400000);
    }
    case 'M':
    case 'G':
    case 'P':
    case 'W':
    case '0':
      return "";
    default:
      break;
  }
  // Reached by unknown type letters and by the length mismatches that break out of the switch
  // above.
  return std::string(TrimmedText(p, length));
}

// Parses ReadText's output, so each type's rules for blank and damaged values carry over here.
std::int64_t ReadInt(const DbfField& field, DbfFamily family, const char* record) {
  const std::string text = ReadText(field, family, record);
  // A blank number, date or logical field, or a memo field, reads as 0.
  if (text.empty()) return 0;
  switch (field.type) {
    case 'N':
    case 'F':
    case 'O':
    case 'B':
    case 'Y': {
      double value = 0;
      if (!ParseDecimal(text, value)) throw NotAnInteger(text);
      // llround rounds halves away from zero: "2.5" gives 3 and "-2.5" gives -3.
      return static_cast<std::int64_t>(std::llround(value));
    }
    case 'I':
    case '+':
      // A damaged field can read as text that is no number at all: that is the
      // table's fault, reported as such, never a library error.
      try {
        // std::logic_error covers both invalid_argument and out_of_range from stoll.
        return std::stoll(text);
      } catch (const std::logic_error&) {
        throw NotAnInteger(text);
      }
    case 'L':
      // Only "T" counts as 1; ReadText gives "F" or "" for every other logical byte.
      return text == "T" ? 1 : 0;
    default:
      return ParseInteger(text);
  }
}

double ReadFloat(const DbfField& field, DbfFamily family, const char* record) {
  const std::string text = ReadText(field, family, record);
  if (text.empty()) return 0;
  // Logical fields map to 1 or 0 rather than failing the decimal parse.
  if (field.type == 'L') return text == "T" ? 1 : 0;
  double value = 0;
  // Integer text such as "-12" passes ParseDecimal. A character field holding "abc" throws.
  if (!ParseDecimal(text, value)) throw NotAFloat(text);
  return value;
}

void StoreText(const DbfField& field, char* record, std::string_view value) {
  switch (field.type) {
    case 'C':
    case 'D':
      Fill(field, record, value, false);
      return;
    case 'N':
    case 'F':
      // An empty value blanks the field instead of storing 0.
      if (value.empty()) {
        Fill(field, record, "", false);
      } else if (field.decimals == 0) {
        StoreInt(field, record, ParseInteger(std::string(value)));
      } else {
        double number = 0;
        if (!ParseDecimal(value, number)) throw NotAFloat(value);
        StoreFloat(field, record, number);
      }
      return;
    case 'L':
      if (value.empty()) {
        // Only the single byte at the field's offset is written.
        record[field.offset] = ' ';
      } else if (value == "T" || value == "t" || value == "Y" || value == "y" || value == "TRUE" ||
                 value == "True" || value == "true") {
        record[field.offset] = 'T';
      } else if (value == "F" || value == "f" || value == "N" || value == "n" || value == "FALSE" ||
                 value == "False" || value == "false") {
        record[field.offset] = 'F';
      } else {
        throw NotALogical(value);
      }
      return;
    default:
      throw NotWritable(field);
  }
}

// The value is written as its decimal text, checked against the width for whole-number fields and
// handed to StoreFloat for the rest.
void StoreInt(const DbfField& field, char* record, std::int64_t value) {
  const bool whole_number = (field.type == 'N' || field.type == 'F') && field.decimals == 0;
  if (field.type == 'C') {
    // A character field takes the digits as text, so an overlong number is cut by Fill instead of
    // throwing.
    Fill(field, record, std::to_string(value), false);
  } else if (whole_number) {
    const std::string text = std::to_string(value);
    // Numbers are never cut: 123456 in an N field of length 5 is 6 characters and throws.
    if (text.size() > static_cast<std::size_t>(field.length)) throw DoesNotFit(text, field);
    Fill(field, record, text, true);
  } else {
    // Numbers with decimals, logical fields and the types we do not write: as a number.
    StoreFloat(field, record, static_cast<double>(value));
  }
}

void StoreFloat(const DbfField& field, char* record, double value) {
  // FormatDouble gives "" for these values, so the message shows ''.
  if (std::isnan(value) || std::isinf(value)) throw NotAFloat(FormatDouble(value));
  switch (field.type) {
    case 'C':
      Fill(field, record, FormatDouble(value), false);
      return;
    case 'N':
    case 'F': {
      if (field.decimals == 0) {
        // 9.2e18 sits just under the int64 limit of about 9.22e18, which keeps llround in range.
        if (std::fabs(value) >= 9.2e18) throw DoesNotFit(FormatDouble(value), field);
        StoreInt(field, record, std::llround(value));
        return;
      }
      // 400 bytes leave room for the fixed form of a double near 1e308 plus its decimals.
      char text[400];
      char* end = text;
      std::errc error = std::errc();
      if (value == std::floor(value) && std::fabs(value) < 1e15) {
        // Whole numbers, the usual case, without the general formatting.
        end = std::to_chars(text, text + 32, static_cast<std::int64_t>(value)).ptr;
        *end++ = '.';
        end = std::fill_n(end, field.decimals, '0');
      } else {
        // Fixed format rounds to the field's decimals: 4.56789 with 2 decimals gives "4.57".
        const auto formatted = std::to_chars(text, text + sizeof text, value,
                                             std::chars_format::fixed, field.decimals);
        end = formatted.ptr;
        error = formatted.ec;
      }
      const auto size = static_cast<std::size_t>(end - text);
      // In an N 20.4 field, 1e16 formats to 22 characters and throws instead of being cut.
      if (error != std::errc() || size > static_cast<std::size_t>(field.length)) {
        throw DoesNotFit(FormatDouble(value), field);
      }
      Fill(field, record, std::string_view(text, size), true);
      return;
    }
    case 'L':
      // Any nonzero value, negatives included, stores 'T'.
      record[field.offset] = value != 0 ? 'T' : 'F';
      return;
    default:
      throw NotWritable(field);
  }
}

void StoreBool(const DbfField& field, char* record, bool value) {
  switch (field.type) {
    case 'C':
    case 'L':
      // For both C and L fields, Fill writes "T" or "F" left-aligned across the field's width.
      Fill(field, record, value ? "T" : "F", false);
      return;
    case 'N':
    case 'F':
      StoreInt(field, record, value ? 1 : 0);
      return;
    default:
      throw NotWritable(field);
  }
}

}  // namespace tv::worktables
