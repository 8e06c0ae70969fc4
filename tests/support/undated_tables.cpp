/*
 * Zeroes the date fields in the bytes of dBASE tables and their MDX indexes so that two writes of
 * the same content compare equal. Only files whose names end in .DBF or .MDX, and that are long
 * enough for their header, are touched. The Files overload applies this to each entry by its key.
 */
#include "undated_tables.h"

#include <algorithm>
#include <cctype>

#include "worktables/dbf_header.h"
#include "worktables/mdx_layout.h"

namespace tv::testing_support {

namespace {

using namespace worktables;

bool HasExtension(std::string_view name, std::string_view extension) {
  return name.size() >= extension.size() &&
         std::equal(extension.rbegin(), extension.rend(), name.rbegin(), [](char e, char n) {
           // The name's letters are uppercased and compared from the end, so the extension must be
           // given in capitals. PROFT.dbf matches .DBF.
           return e == std::toupper(static_cast<unsigned char>(n));
         });
}

void ClearDate(std::string& bytes, std::size_t at, std::size_t length) {
  // The range is tested without adding at and length, and a date lying past the end is left alone.
  if (at <= bytes.size() && length <= bytes.size() - at) bytes.replace(at, length, length, '\0');
}

}  // namespace

std::string WithoutFormatDates(std::string_view name, std::string bytes) {
  if (HasExtension(name, ".DBF")) {
    if (bytes.size() >= kDbfFixedSize) ClearDate(bytes, kDbfDateOffset, 3);
  } else if (HasExtension(name, ".MDX") && bytes.size() >= kMdxHeaderBytes) {
    const std::string_view whole = bytes;
    const MdxFileHeader header = MdxFileHeader::Decode(whole.substr(0, MdxFileHeader::kSize));
    // The tag count taken from the header is capped at the number of slots. Each tag's date sits
    // at its header page times the page size, plus the date offset.
    const std::size_t tags = std::min<std::size_t>(header.tags_used, kMdxTagSlots);
    for (std::size_t slot = 0; slot < tags; ++slot) {
      const MdxTagEntry entry =
          MdxTagEntry::Decode(whole.substr(MdxTagEntry::Offset(slot), MdxTagEntry::kSize));
      ClearDate(bytes, std::size_t{entry.header_page} * kMdxPageSize + MdxTagHeader::kDateOffset,
                MdxDate::kSize);
    }
    ClearDate(bytes, MdxFileHeader::kCreatedOffset, MdxDate::kSize);
    ClearDate(bytes, MdxFileHeader::kUpdatedOffset, MdxDate::kSize);
  }
  return bytes;
}

Files WithoutFormatDates(Files files) {
  for (auto& [name, bytes] : files) bytes = WithoutFormatDates(name, std::move(bytes));
  return files;
}

}  // namespace tv::testing_support
