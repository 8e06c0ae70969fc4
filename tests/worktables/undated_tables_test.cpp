// Tables compared without the dates of their format (tests/support): a table and its index
// written on another day compare equal, and a difference in any other byte still shows.
#include "undated_tables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <set>
#include <string>

#include "file_bytes.h"
#include "temp_folder.h"
#include "worktables/field_defs.h"
#include "worktables/table_writer.h"

namespace tv {
namespace {

using namespace testing_support;
using worktables::FieldType;

// The places of the dates in dBase IV's files: a table's header at byte 1; an index's
// header at bytes 1 and 44, and each tag's header block (its page, of 512 bytes, is the
// first 4 bytes of its entry in the tag table at byte 544, 32 bytes an entry) at byte 257.
std::set<std::size_t> DatePlaces(const std::string& name, const std::string& bytes) {
  std::set<std::size_t> starts = {1};
  if (name.ends_with(".MDX")) {
    starts.insert(44);
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const std::size_t tags = byte(28) | byte(29) << 8;
    for (std::size_t tag = 0; tag < tags; ++tag) {
      const std::size_t entry = 544 + tag * 32;
      const std::size_t page =
          byte(entry) | byte(entry + 1) << 8 | byte(entry + 2) << 16 | byte(entry + 3) << 24;
      starts.insert(page * 512 + 257);
    }
  }
  std::set<std::size_t> places;
  for (const std::size_t start : starts) places.insert({start, start + 1, start + 2});
  return places;
}

TEST(UndatedTables, TablesOfAnotherDayCompareEqualAndEveryOtherByteCounts) {
  TempFolder folder;
  worktables::TableWriter table(folder.Path(), "SLOTS");
  table.AddField({"ORDEN", FieldType::kInteger, 0});
  table.AddField({"NOMBRE", FieldType::kCharacter, 8});
  table.AddIndex({"ORDEN", "ORDEN"});
  table.AddIndex({"NOMBRE", "NOMBRE"});
  table.Create();
  table.Open();
  table.Append();
  table.SetInt("ORDEN", 7);
  table.SetText("NOMBRE", "Lunes");
  table.Close();

  for (const std::string name : {"SLOTS.DBF", "SLOTS.MDX"}) {
    SCOPED_TRACE(name);
    const std::string today = ReadBytes(folder.Path() / name);
    const std::set<std::size_t> dates = DatePlaces(name, today);
    ASSERT_EQ(dates.size(), name == "SLOTS.MDX" ? 12u : 3u);
    std::string another_day = today;
    for (const std::size_t at : dates) another_day[at] = static_cast<char>(another_day[at] ^ 0x05);
    const std::string undated = WithoutFormatDates(name, today);
    EXPECT_EQ(WithoutFormatDates(name, another_day), undated);
    // The name's letter case does not matter.
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(WithoutFormatDates(lower, another_day), undated);
    for (std::size_t at = 0; at < today.size(); ++at) {
      if (dates.count(at)) continue;
      std::string changed = today;
      changed[at] = static_cast<char>(changed[at] ^ 0x40);
      EXPECT_NE(WithoutFormatDates(name, changed), undated) << "byte " << at << " left out";
    }
  }
}

TEST(UndatedTables, OtherFilesAndFilesTooShortForTheirFormatStayAsTheyAre) {
  const std::string short_index(600, '\x07');
  EXPECT_EQ(WithoutFormatDates("NOTAS.TXT", "\x03\x7E\x0C\x0E and more text"),
            "\x03\x7E\x0C\x0E and more text");
  EXPECT_EQ(WithoutFormatDates("CORTA.DBF", std::string("\x03\x7E\x0C\x0E", 4)),
            std::string("\x03\x7E\x0C\x0E", 4));
  EXPECT_EQ(WithoutFormatDates("CORTO.MDX", short_index), short_index);
  const Files files = {{"A.DBF", std::string(40, '\x01')}, {"B.TXT", "\x01\x01\x01\x01"}};
  const Files undated = WithoutFormatDates(files);
  EXPECT_EQ(undated.at("A.DBF").substr(0, 5), std::string("\x01\0\0\0\x01", 5));
  EXPECT_EQ(undated.at("B.TXT"), files.at("B.TXT"));
}

}  // namespace
}  // namespace tv
