// The index file's structures written and read back: each writes its fields at the places
// its header names, little-endian, leaves no byte past its size touched, and reads back what
// it wrote (the tag table and the file header as the program reads an index it finds).
#include "worktables/mdx_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tv::worktables {
namespace {

// Guard bytes are filled with this value, which differs from the zeros Room gives the structure's
// own bytes, so a stray write of zero past the size still shows.
constexpr char kGuard = 0x5A;
constexpr std::size_t kGuardBytes = 16;

// Zero bytes of `size`, then guard bytes that no structure may touch.
std::vector<char> Room(std::size_t size) {
  // The first `size` bytes start at zero, so any byte a structure leaves unwritten reads as zero;
  // the guard bytes follow at indexes size to size + 15.
  std::vector<char> bytes(size + kGuardBytes, 0);
  for (std::size_t i = size; i < bytes.size(); ++i) bytes[i] = kGuard;
  return bytes;
}

// True only if every byte from `size` to the end still holds kGuard, meaning Encode wrote nothing
// past kSize.
bool GuardKept(const std::vector<char>& bytes, std::size_t size) {
  for (std::size_t i = size; i < bytes.size(); ++i)
    if (bytes[i] != kGuard) return false;
  return true;
}

// Reads `count` bytes at `at` as an unsigned little-endian number, starting from the highest byte
// and shifting each in below the last. For example, bytes 04 03 02 01 with count 4 give
// 0x01020304. Each byte goes through unsigned char so a byte of 0x80 or more is not sign-extended,
// and count must not exceed 4.
std::uint32_t Little(const std::vector<char>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// The second case has a 16-letter name, differing created and updated dates, and a page count
// whose four bytes all differ, so a swapped or misplaced byte shows.
TEST(MdxLayout, TheFileHeaderReadsBackWhatItWrote) {
  const MdxFileHeader cases[] = {
      {{126, 12, 13}, "DIASHORAST2", true, 1, 6, {126, 12, 13}},
      {{99, 1, 31}, "ABCDEFGHIJKLMNOP", false, 47, 0x01020304, {100, 2, 1}},
  };
  // Each case is encoded into a fresh zeroed room, so bytes from an earlier case cannot pass for
  // this one's.
  for (const MdxFileHeader& header : cases) {
    std::vector<char> bytes = Room(MdxFileHeader::kSize);
    header.Encode(bytes.data());
    const MdxFileHeader back =
        MdxFileHeader::Decode(std::string_view(bytes.data(), MdxFileHeader::kSize));
    EXPECT_EQ(back.table_name, header.table_name);
    EXPECT_EQ(back.production, header.production);
    EXPECT_EQ(back.tags_used, header.tags_used);
    EXPECT_EQ(back.pages_in_file, header.pages_in_file);
    // The raw bytes are checked at the offsets the test expects, besides the decoded fields, so a
    // matching pair of wrong offsets in Encode and Decode still fails.
    EXPECT_EQ(bytes[0], MdxFileHeader::kVersion);
    EXPECT_EQ(bytes[1], static_cast<char>(header.created.years_since_1900));
    EXPECT_EQ(bytes[46], static_cast<char>(header.updated.day));
    // These fields hold the layout's constants whatever the header says, so they are compared with
    // the constants and not with the case.
    EXPECT_EQ(Little(bytes, 20, 2), kMdxPagesPerBlock);
    EXPECT_EQ(Little(bytes, 22, 2), kMdxBlockSize);
    EXPECT_EQ(Little(bytes, 32, 4), header.pages_in_file);
    EXPECT_EQ(static_cast<unsigned char>(bytes[25]), kMdxTagSlots);
    // Byte 30 holds one more than tags_used: 2 for the first case and 48 for the second.
    EXPECT_EQ(static_cast<unsigned char>(bytes[30]), header.tags_used + 1u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[31]), kMdxMark);
    EXPECT_TRUE(GuardKept(bytes, MdxFileHeader::kSize)) << header.table_name;
  }
}

// The second case uses a page number of four nonzero bytes and a name of ten letters, the most the
// entry holds.
TEST(MdxLayout, ATagEntryReadsBackWhatItWrote) {
  const MdxTagEntry cases[] = {
      {4, "HORA", 'C'},
      {0xA0B0C0D0, "ABCDEFGHIJ", 'N'},  // a name of the longest length, a page of four bytes
  };
  for (const MdxTagEntry& entry : cases) {
    std::vector<char> bytes = Room(MdxTagEntry::kSize);
    entry.Encode(bytes.data());
    const MdxTagEntry back =
        MdxTagEntry::Decode(std::string_view(bytes.data(), MdxTagEntry::kSize));
    EXPECT_EQ(back.header_page, entry.header_page);
    EXPECT_EQ(back.name, entry.name);
    EXPECT_EQ(back.key_type, entry.key_type);
    // The name starts at byte 4, after the four-byte page, so its zero falls at byte 8 for "HORA"
    // and at byte 14 for a ten-letter name, just before the byte at 15.
    EXPECT_EQ(bytes[4 + entry.name.size()], '\0') << "the name ends with a zero byte";
    EXPECT_EQ(bytes[15], MdxTagEntry::kFieldKey);
    EXPECT_EQ(bytes[19], MdxTagEntry::kByte19);
    EXPECT_TRUE(GuardKept(bytes, MdxTagEntry::kSize)) << entry.name;
  }
  // Entry 0 begins at the tag table, and each next entry follows kSize bytes after the one before.
  EXPECT_EQ(MdxTagEntry::Offset(0), kMdxTagTableOffset);
  EXPECT_EQ(MdxTagEntry::Offset(2) - MdxTagEntry::Offset(1), MdxTagEntry::kSize);
}

TEST(MdxLayout, ATagHeaderKeepsItsKeyAndNumbersInPlace) {
  MdxTagHeader header;
  header.root_page = 6;
  header.tag_pages = 2;
  header.key_type = 'C';
  header.key_length = 10;
  header.max_keys = 72;
  header.item_length = 16;
  header.key_expression = "HORA";
  header.has_keys = true;
  header.first_leaf = 6;
  // A last leaf with four different bytes shows its byte order at offset 252.
  header.last_leaf = 0x0A0B0C0D;
  header.date = {126, 12, 13};
  std::vector<char> bytes = Room(MdxTagHeader::kSize);
  header.Encode(bytes.data());
  // The expression is read back from its fixed room inside the encoded header, with whatever zero
  // bytes follow it.
  const std::string_view expression(bytes.data() + MdxTagHeader::kExpressionOffset,
                                    MdxTagHeader::kExpressionRoom);
  EXPECT_EQ(MdxTagHeader::DecodeExpression(expression), "HORA");
  EXPECT_EQ(Little(bytes, 0, 4), 6u);
  EXPECT_EQ(Little(bytes, 12, 2), 10u);
  EXPECT_EQ(Little(bytes, 14, 2), 72u);
  EXPECT_EQ(Little(bytes, 18, 2), 16u);
  EXPECT_EQ(Little(bytes, 252, 4), 0x0A0B0C0Du);
  EXPECT_EQ(bytes[9], 'C');
  // has_keys set to true is expected as a 1 at byte 246.
  EXPECT_EQ(bytes[246], 1);
  EXPECT_EQ(static_cast<unsigned char>(bytes[11]), kMdxMark);
  EXPECT_EQ(bytes[480], 1) << "one field in the key";
  EXPECT_TRUE(GuardKept(bytes, MdxTagHeader::kSize));
  // A key expression written blank-padded by another program reads without its blanks.
  EXPECT_EQ(MdxTagHeader::DecodeExpression(std::string("HORA   \0\0", 9)), "HORA");
}

// The same three items are encoded as a leaf and as a branch. The stored count is 3 for the leaf
// and 2 for the branch, one less than its items.
TEST(MdxLayout, ANodeCountsItsKeysAndABranchItsChildrenBesides) {
  const std::string keys[] = {"0800", "0900", "1000"};
  for (const bool branch : {false, true}) {
    MdxNode node;
    node.branch = branch;
    for (std::uint32_t i = 0; i < 3; ++i) node.items.push_back({i + 1, keys[i]});
    // Eight bytes per item: four for the page number and four for the key.
    constexpr std::size_t kItemLength = 8;
    // The room is a whole block, and GuardKept checks that nothing past the block was written.
    std::vector<char> bytes = Room(kMdxBlockSize);
    node.Encode(bytes.data(), kItemLength);
    EXPECT_EQ(Little(bytes, 0, 4), branch ? 2u : 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      const std::size_t at = MdxNode::kItemsOffset + i * kItemLength;
      EXPECT_EQ(Little(bytes, at, 4), i + 1);
      EXPECT_EQ(std::string(bytes.data() + at + 4, 4), keys[i]);
    }
    EXPECT_TRUE(GuardKept(bytes, kMdxBlockSize));
  }
}

}  // namespace
}  // namespace tv::worktables
