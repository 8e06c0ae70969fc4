/*
 * Writes and reads the byte layout of a dBase IV production index through four small helpers.
 * PutLittle and GetLittle move little-endian numbers, PutText copies text clipped to a room, and
 * ZeroEnded reads text up to its first zero byte. Each Encode sets only the bytes it names, so it
 * relies on a zero-filled buffer for every other byte and for the zero that ends each text. Each
 * Decode reads back only its own fields and leaves the rest at their defaults.
 */
#include "worktables/mdx_layout.h"

#include <algorithm>
#include <ctime>

namespace tv::worktables {

namespace {

// The low byte comes first, and bytes above `bytes` are dropped: 1024 (0x400) in 2 bytes gives
// 0x00, then 0x04.
void PutLittle(char* out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetLittle(std::string_view in, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  // Walks from the highest byte down, shifting each one in, so the bytes 00 04 give 0x0400 = 1024.
  for (int i = bytes - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(in[at + i]);
  }
  return value;
}

// Copies at most `room` bytes of `text` to `out`.
void PutText(char* out, std::string_view text, std::size_t room) {
  // Text longer than `room` is cut, and no zero is written after it.
  const std::size_t size = std::min(text.size(), room);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size), out);
}

// The text of `bytes` up to its first zero byte.
std::string ZeroEnded(std::string_view bytes) {
  // With no zero byte, find returns npos and the whole view is taken.
  return std::string(bytes.substr(0, bytes.find('\0')));
}

}  // namespace

MdxDate MdxDate::Today() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  MdxDate date;
  // When localtime gives no result, the default date of year 100, month 1, day 1 stays.
  if (local) {
    date.years_since_1900 = static_cast<std::uint8_t>(local->tm_year);
    // tm_mon counts months from 0, while the file counts them from 1.
    date.month = static_cast<std::uint8_t>(local->tm_mon + 1);
    date.day = static_cast<std::uint8_t>(local->tm_mday);
  }
  return date;
}

void MdxDate::Encode(char* out) const {
  out[0] = static_cast<char>(years_since_1900);
  out[1] = static_cast<char>(month);
  out[2] = static_cast<char>(day);
}

void MdxFileHeader::Encode(char* out) const {
  constexpr std::size_t kTableNameRoom = 16;
  out[0] = static_cast<char>(kVersion);
  created.Encode(out + kCreatedOffset);
  // A 16-character name fills its whole room with no zero after it; Decode still reads it back
  // whole.
  PutText(out + 4, table_name, kTableNameRoom);
  PutLittle(out + 20, kMdxPagesPerBlock, 2);
  PutLittle(out + 22, kMdxBlockSize, 2);
  out[24] = production ? 1 : 0;
  out[25] = static_cast<char>(kMdxTagSlots);
  out[26] = static_cast<char>(MdxTagEntry::kSize);
  PutLittle(out + 28, tags_used, 2);
  // The next tag's number: with 3 tags used, byte 30 holds 4.
  out[30] = static_cast<char>(tags_used + 1);
  out[31] = static_cast<char>(kMdxMark);
  PutLittle(out + 32, pages_in_file, 4);
  updated.Encode(out + kUpdatedOffset);
}

// `in` must hold at least 36 bytes. The dates and the fixed bytes are not read back.
MdxFileHeader MdxFileHeader::Decode(std::string_view in) {
  MdxFileHeader header;
  header.table_name = ZeroEnded(in.substr(4, 16));
  header.production = in[24] != 0;
  header.tags_used = static_cast<std::uint16_t>(GetLittle(in, 28, 2));
  header.pages_in_file = GetLittle(in, 32, 4);
  return header;
}

void MdxTagEntry::Encode(char* out) const {
  PutLittle(out, header_page, 4);
  // The name is cut to 10 bytes, so byte 14 stays zero and ends it.
  PutText(out + 4, name, kMdxTagNameLength);
  out[15] = static_cast<char>(kFieldKey);
  out[19] = static_cast<char>(kByte19);
  out[20] = key_type;
}

MdxTagEntry MdxTagEntry::Decode(std::string_view in) {
  MdxTagEntry entry;
  entry.header_page = GetLittle(in, 0, 4);
  // Reads 11 bytes so that a 10-character name still finds its zero at byte 14.
  entry.name = ZeroEnded(in.substr(4, kMdxTagNameLength + 1));
  entry.key_type = in[20];
  return entry;
}

void MdxTagHeader::Encode(char* out) const {
  PutLittle(out, root_page, 4);
  PutLittle(out + 4, tag_pages, 4);
  out[8] = static_cast<char>(kAscendingFieldKey);
  out[9] = key_type;
  out[11] = static_cast<char>(kMdxMark);
  PutLittle(out + 12, key_length, 2);
  PutLittle(out + 14, max_keys, 2);
  PutLittle(out + 18, item_length, 2);
  out[20] = 1;
  // One byte less than the room keeps the last of the 220 bytes zero, so the expression is always
  // zero-ended.
  PutText(out + kExpressionOffset, key_expression, kExpressionRoom - 1);
  out[246] = has_keys ? 1 : 0;
  PutLittle(out + 248, first_leaf, 4);
  PutLittle(out + 252, last_leaf, 4);
  date.Encode(out + kDateOffset);
  out[480] = 1;
}

std::string MdxTagHeader::DecodeExpression(std::string_view expression_bytes) {
  std::string expression = ZeroEnded(expression_bytes.substr(0, kExpressionRoom));
  while (!expression.empty() && expression.back() == ' ') expression.pop_back();
  return expression;
}

void MdxNode::Encode(char* out, std::size_t item_length) const {
  // A branch with 3 items counts 2 keys. The guard keeps an empty branch at 0 rather than wrapping
  // size() - 1.
  const std::size_t keys = branch && !items.empty() ? items.size() - 1 : items.size();
  PutLittle(out, static_cast<std::uint32_t>(keys), 4);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Item i starts at 8 + i * item_length; with item_length 16, item 2 starts at byte 40.
    char* item = out + kItemsOffset + i * item_length;
    PutLittle(item, items[i].number, 4);
    // The key is copied whole, so it must fit in item_length - 4 bytes. An empty key writes only
    // the number.
    PutText(item + 4, items[i].key, items[i].key.size());
  }
}

}  // namespace tv::worktables
