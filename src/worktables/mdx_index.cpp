/*
 * Builds a dBase IV style production index in a memory buffer, writes it to disk in one go, and
 * reads tag names and key expressions back. For each tag, SortKeys makes one key per row and a
 * stable row order. WriteTree appends the leaf blocks and then branch levels and fills the tag
 * header; WriteMdx encodes that header and the tag's table entry, and the file header last, once
 * the page count is known. Blocks are appended through NewBlock and addressed by page number
 * through PageAt. ReadMdxTags throws a RunError for a damaged index when the header is short or a
 * tag header lies past the file's end.
 */
#include "worktables/mdx_index.h"

#include <algorithm>
#include <numeric>

#include "util/env.h"
#include "util/run_error.h"
#include "worktables/dbf_values.h"
#include "worktables/mdx_layout.h"

namespace tv::worktables {

namespace {

// The 12-byte numeric key layout described for .MDX files.
constexpr std::size_t kNumericKeyLength = 12;

bool IsNumeric(const DbfField& field) { return field.type == 'N' || field.type == 'F'; }

// Decodes a numeric key into a comparable (sign, exponent, digits) triple.
struct KeyOrder {
  bool negative;
  int exponent;
  std::string digits;
};

// Inverse of NumericKey. For "12.5" the key holds byte 0 = 54 (exponent 2), byte 1 = 0x0D (three
// digits, positive) and digit bytes 0x12 0x50, which decode to exponent 2 and digits "125".
KeyOrder Decode(const std::string& key) {
  KeyOrder order;
  const auto byte1 = static_cast<unsigned char>(key[1]);
  order.negative = (byte1 & 0x80) != 0;
  order.exponent = static_cast<unsigned char>(key[0]) - 52;
  const int count = (byte1 >> 2) & 0x1F;
  for (int i = 0; i < count; ++i) {
    const auto b = static_cast<unsigned char>(key[2 + i / 2]);
    order.digits += static_cast<char>('0' + (i % 2 == 0 ? b >> 4 : b & 0x0F));
  }
  return order;
}

// Whether numeric key a sorts before b.
bool NumericLess(const std::string& a, const std::string& b) {
  // A key with no digits is zero, so the sign (-1, 0 or 1) decides first.
  const KeyOrder x = Decode(a), y = Decode(b);
  const bool x_zero = x.digits.empty(), y_zero = y.digits.empty();
  auto sign = [](const KeyOrder& k, bool zero) { return zero ? 0 : (k.negative ? -1 : 1); };
  const int sx = sign(x, x_zero), sy = sign(y, y_zero);
  if (sx != sy) return sx < sy;
  // Two zeros are equal, so neither sorts first.
  if (sx == 0) return false;
  int magnitude;  // -1, 0, 1 comparing absolute values
  // The digits carry no leading zeros, so a larger exponent always means a larger magnitude. With
  // equal exponents, the stripped trailing zeros let plain string order decide: "125" sorts before
  // "13".
  if (x.exponent != y.exponent) {
    magnitude = x.exponent < y.exponent ? -1 : 1;
  } else {
    const int c = x.digits.compare(y.digits);
    magnitude = c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  // Negative numbers reverse the magnitude order: for -5 and -12, -12 has the larger magnitude and
  // sorts first.
  return sx > 0 ? magnitude < 0 : magnitude > 0;
}

}  // namespace

std::string NumericKey(std::string_view stored) {
  std::string key(kNumericKeyLength, '\0');
  std::string text = PlainNumber(stored);
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.erase(0, 1);
  }
  const std::size_t dot = text.find('.');
  std::string int_part = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  // A lone "0" integer part is dropped, so "0.05" has no integer digits and exponent 0 before the
  // zeros are counted.
  if (int_part == "0") int_part.clear();
  for (char c : int_part + fraction) {
    if (c < '0' || c > '9') return NumericKey("");  // not a number: keys as 0
  }
  std::string digits = int_part + fraction;
  int exponent = static_cast<int>(int_part.size());
  // Leading zeros of a pure fraction move the decimal point instead.
  std::size_t lead = 0;
  while (lead < digits.size() && digits[lead] == '0') ++lead;
  // For "0.05" the digits "05" lose one leading zero, giving digits "5" and exponent -1, so byte 0
  // is 51.
  digits.erase(0, lead);
  exponent -= static_cast<int>(lead);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  // With trailing zeros gone ("-120" keys as digits "12", exponent 3), at most 20 digits fit in
  // ten bytes; any beyond are cut, not rounded.
  if (digits.size() > 20) digits.resize(20);
  if (digits.empty()) {
    // Every zero, "-0.00" included, gets one key: byte 0 is 52 and byte 1 is 0x01.
    exponent = 0;
    negative = false;
  }
  key[0] = static_cast<char>(52 + exponent);
  key[1] = static_cast<char>((negative ? 0x80 : 0) | (digits.size() << 2) | 0x01);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[i] - '0';
    // The key starts zeroed, so each digit is ORed in: even positions go in the high half of the
    // byte, odd ones in the low half.
    key[2 + i / 2] = static_cast<char>(key[2 + i / 2] | (i % 2 == 0 ? d << 4 : d));
  }
  return key;
}

namespace {

// Appends a zeroed block to the file and returns its first page.
std::uint32_t NewBlock(std::string& out) {
  // The page number of the block's first page. The buffer grows only by header bytes and whole
  // blocks.
  const auto page = static_cast<std::uint32_t>(out.size() / kMdxPageSize);
  out.append(kMdxBlockSize, '\0');
  return page;
}

// The pointer is good only until the next NewBlock, since appending may move the buffer. Each page
// is encoded before another block is added.
char* PageAt(std::string& out, std::uint32_t page) { return out.data() + page * kMdxPageSize; }

// A tag's keys in the order of the index: ascending, equal keys in the order of their rows.
struct SortedKeys {
  std::vector<std::string> keys;     // by row
  std::vector<std::uint32_t> order;  // the rows, sorted
};

// Row indexes are sorted rather than keys, and stable_sort keeps equal keys in row order.
// Character keys are the first key_length stored bytes.
SortedKeys SortKeys(const MdxTagKeys& tag, bool numeric, std::size_t key_length) {
  SortedKeys sorted;
  sorted.keys.reserve(tag.keys.size());
  for (const std::string& stored : tag.keys) {
    sorted.keys.push_back(numeric ? NumericKey(stored) : stored.substr(0, key_length));
  }
  sorted.order.resize(sorted.keys.size());
  std::iota(sorted.order.begin(), sorted.order.end(), 0);
  const auto& keys = sorted.keys;
  std::stable_sort(sorted.order.begin(), sorted.order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return numeric ? NumericLess(keys[a], keys[b]) : keys[a] < keys[b];
  });
  return sorted;
}

// Writes a tag's B-tree after the end of `out`: the leaves, then branch levels until one
// node remains, the root. Fills the header's root and leaf pages.
void WriteTree(std::string& out, const SortedKeys& sorted, MdxTagHeader& header) {
  // A child's page and its last key; the views point into `sorted.keys` or `no_key`, both alive
  // for the whole call.
  struct Child {
    std::uint32_t page;
    std::string_view last_key;
  };
  const std::string no_key(header.key_length, '\0');
  const std::size_t max_keys = header.max_keys;
  std::vector<Child> level;
  std::size_t next = 0;
  // The do-while writes at least one leaf, so a tag with no rows still has an empty leaf whose key
  // is all zero bytes.
  do {
    const std::uint32_t page = NewBlock(out);
    const std::size_t count = std::min(max_keys, sorted.order.size() - next);
    MdxNode leaf;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t row = sorted.order[next + i];
      // Leaf items point at record numbers, which count from 1.
      leaf.items.push_back({row + 1, sorted.keys[row]});
    }
    leaf.Encode(PageAt(out, page), header.item_length);
    next += count;
    level.push_back({page, count ? std::string_view(sorted.keys[sorted.order[next - 1]]) : no_key});
  } while (next < sorted.order.size());
  header.first_leaf = level.front().page;
  header.last_leaf = level.back().page;
  // Each branch takes up to max_keys + 1 children; the last carries no key. For 250 keys and
  // max_keys 100, leaves of 100, 100 and 50 form one branch, which becomes the root.
  while (level.size() > 1) {
    std::vector<Child> upper;
    for (std::size_t first = 0; first < level.size();) {
      const std::size_t children = std::min(max_keys + 1, level.size() - first);
      const std::uint32_t page = NewBlock(out);
      MdxNode branch;
      branch.branch = true;
      for (std::size_t i = 0; i < children; ++i) {
        const Child& child = level[first + i];
        branch.items.push_back(
            {child.page, i + 1 < children ? child.last_key : std::string_view()});
      }
      branch.Encode(PageAt(out, page), header.item_length);
      upper.push_back({page, level[first + children - 1].last_key});
      first += children;
    }
    level = std::move(upper);
  }
  header.root_page = level.front().page;
}

}  // namespace

void WriteMdx(const std::filesystem::path& path, const std::string& table_name,
              const std::vector<MdxTagKeys>& tags) {
  const MdxDate today = MdxDate::Today();
  std::string out(kMdxHeaderBytes, '\0');
  // At most kMdxTagSlots - 1 tags are written.
  for (std::size_t t = 0; t < tags.size() && t + 1 < kMdxTagSlots; ++t) {
    const MdxTagKeys& tag = tags[t];
    const bool numeric = IsNumeric(tag.field);
    MdxTagHeader header;
    header.key_type = numeric ? 'N' : 'C';
    const std::size_t key_length =
        numeric ? kNumericKeyLength : static_cast<std::size_t>(tag.field.length);
    header.key_length = static_cast<std::uint16_t>(key_length);
    // The item is a 4-byte pointer plus the key, rounded up to a multiple of 4: a numeric key
    // gives 16, and a 10-byte character field gives (4+10+3)/4*4 = 16.
    header.item_length = static_cast<std::uint16_t>((4 + key_length + 3) / 4 * 4);
    // As many items as fit in a block after kItemsOffset, with four more bytes kept out.
    header.max_keys = static_cast<std::uint16_t>((kMdxBlockSize - MdxNode::kItemsOffset - 4) /
                                                 header.item_length);
    header.key_expression = tag.field.name;
    header.date = today;

    const SortedKeys sorted = SortKeys(tag, numeric, key_length);
    header.has_keys = !sorted.keys.empty();
    const std::uint32_t header_page = NewBlock(out);
    WriteTree(out, sorted, header);
    // Counts the tree's pages written after this tag's header block, leaving out the header
    // block's own pages.
    header.tag_pages =
        static_cast<std::uint32_t>(out.size() / kMdxPageSize) - header_page - kMdxPagesPerBlock;
    header.Encode(PageAt(out, header_page));

    MdxTagEntry entry;
    entry.header_page = header_page;
    entry.name = tag.name;
    entry.key_type = header.key_type;
    entry.Encode(out.data() + MdxTagEntry::Offset(t));
  }
  MdxFileHeader file_header;
  file_header.created = file_header.updated = today;
  file_header.table_name = table_name;
  file_header.tags_used = static_cast<std::uint16_t>(tags.size());
  file_header.pages_in_file = static_cast<std::uint32_t>(out.size() / kMdxPageSize);
  file_header.Encode(out.data());

  // The file is written only after the whole buffer is built.
  env::FileHandle file = env::FileHandle::Create(path);
  file.WriteAt(0, out.data(), out.size());
  file.Close();
}

std::vector<IndexDef> ReadMdxTags(const std::filesystem::path& path) {
  env::FileHandle file = env::FileHandle::Open(path, env::ShareMode::kShared);
  const std::uint64_t size = file.Size();
  auto damaged = [&]() {
    return RunError("El \xEDndice " + env::PathText(path) +
                    " est\xE1 da\xF1"
                    "ado");
  };
  std::string header(kMdxHeaderBytes, '\0');
  if (file.ReadAt(0, header.data(), header.size()) != header.size()) throw damaged();
  const std::uint32_t used = MdxFileHeader::Decode(header).tags_used;
  // A tag count that fills or exceeds the slots cannot come from WriteMdx and is treated as
  // damage.
  if (used >= kMdxTagSlots) throw damaged();
  std::vector<IndexDef> tags;
  for (std::uint32_t t = 0; t < used; ++t) {
    const MdxTagEntry entry = MdxTagEntry::Decode(
        std::string_view(header).substr(MdxTagEntry::Offset(t), MdxTagEntry::kSize));
    const std::uint64_t header_at = std::uint64_t{entry.header_page} * kMdxPageSize;
    // The whole header block must lie within the file before its key expression is read.
    if (header_at + kMdxBlockSize > size) throw damaged();
    std::string expression(MdxTagHeader::kExpressionRoom, '\0');
    file.ReadAt(header_at + MdxTagHeader::kExpressionOffset, expression.data(), expression.size());
    tags.push_back({entry.name, MdxTagHeader::DecodeExpression(expression)});
  }
  return tags;
}

}  // namespace tv::worktables
