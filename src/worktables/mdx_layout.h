// The on-disk layout of a production index (.MDX) in dBase IV's format, as named
// structures. The file is made of 512-byte pages; a block is two pages (1024 bytes). The
// first 2048 bytes hold the file header and, at byte 544, the tag table of 48 entries of
// 32 bytes. Each tag owns a header block and the blocks of its B-tree. Numbers are
// little-endian; dates are three bytes: years since 1900, month, day. Encode writes a
// structure's bytes into `out`, which holds at least its size in zero bytes, touching no
// byte the structure does not name; Decode reads them back from bytes of that size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv::worktables {

constexpr std::size_t kMdxPageSize = 512;
constexpr std::size_t kMdxBlockSize = 1024;
constexpr std::uint32_t kMdxPagesPerBlock = kMdxBlockSize / kMdxPageSize;
constexpr std::size_t kMdxHeaderBytes = 2048;  // the file header and the tag table
constexpr std::size_t kMdxTagTableOffset = 544;
constexpr std::size_t kMdxTagSlots = 48;
constexpr std::size_t kMdxTagNameLength = 10;
// A byte dBase IV writes at two places of the headers; readers expect it.
constexpr std::uint8_t kMdxMark = 0x1B;

struct MdxDate {
  std::uint8_t years_since_1900 = 100;
  std::uint8_t month = 1;
  std::uint8_t day = 1;

  static constexpr std::size_t kSize = 3;
  // Today's local date.
  static MdxDate Today();
  void Encode(char* out) const;
};

// The fixed part of the file, bytes 0 to 46.
struct MdxFileHeader {
  static constexpr std::size_t kSize = 47;
  static constexpr std::uint8_t kVersion = 2;
  static constexpr std::size_t kCreatedOffset = 1;
  static constexpr std::size_t kUpdatedOffset = 44;

  MdxDate created;                  // 1
  std::string table_name;           // 4: the data file's name without extension, 16 bytes
  bool production = true;           // 24: opened with the table
  std::uint16_t tags_used = 0;      // 28
  std::uint32_t pages_in_file = 0;  // 32
  MdxDate updated;                  // 44
  // Fixed: version (0), pages per block (20), block size (22), tag slots (25), tag entry
  // size (26), the next tag's number (30, one past the tags used) and the mark (31).

  void Encode(char* out) const;
  static MdxFileHeader Decode(std::string_view in);
};

// An entry of the tag table.
struct MdxTagEntry {
  static constexpr std::size_t kSize = 32;
  // Byte 15: the key is made of fields; byte 19: always 2 in dBase IV's files.
  static constexpr std::uint8_t kFieldKey = 0x10;
  static constexpr std::uint8_t kByte19 = 0x02;

  std::uint32_t header_page = 0;  // 0: the tag's header block
  std::string name;               // 4: up to 10 characters, zero-padded to 11
  char key_type = 'C';            // 20: C for text keys, N for numeric keys

  static std::size_t Offset(std::size_t slot) { return kMdxTagTableOffset + slot * kSize; }
  void Encode(char* out) const;
  static MdxTagEntry Decode(std::string_view in);
};

// The header block of a tag.
struct MdxTagHeader {
  static constexpr std::size_t kSize = kMdxBlockSize;
  static constexpr std::size_t kExpressionOffset = 24;
  static constexpr std::size_t kExpressionRoom = 220;
  static constexpr std::size_t kDateOffset = 257;
  // Byte 8: keyed on fields, ascending, not unique.
  static constexpr std::uint8_t kAscendingFieldKey = 0x10;

  std::uint32_t root_page = 0;    // 0
  std::uint32_t tag_pages = 0;    // 4: the pages of the tag's B-tree
  char key_type = 'C';            // 9
  std::uint16_t key_length = 0;   // 12
  std::uint16_t max_keys = 0;     // 14: keys a node holds
  std::uint16_t item_length = 0;  // 18: page number and key, rounded up to 4 bytes
  std::string key_expression;     // 24: the field name, zero-padded in 220 bytes
  bool has_keys = false;          // 246
  std::uint32_t first_leaf = 0;   // 248
  std::uint32_t last_leaf = 0;    // 252
  MdxDate date;                   // 257
  // Fixed: byte 11 the mark, byte 20 the serial number of updates (1), byte 480 the
  // number of fields in the key (1).

  void Encode(char* out) const;
  // The key expression only: the rest of the header is not read back.
  static std::string DecodeExpression(std::string_view expression_bytes);
};

// A node of a tag's B-tree, one block: the number of keys, then items of `item_length`
// bytes, each a 4-byte number (the row number + 1 in a leaf, the child page in a branch)
// and the key. A branch carries one child more than keys: the last item is its page only.
struct MdxNode {
  struct Item {
    std::uint32_t number = 0;
    std::string_view key;
  };
  std::vector<Item> items;
  bool branch = false;  // the last item has no key and is not counted

  static constexpr std::size_t kItemsOffset = 8;
  void Encode(char* out, std::size_t item_length) const;
};

}  // namespace tv::worktables
