// The bytes of the tables we write, the dBase variants others write, and damaged files.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <random>

#include "file_bytes.h"
#include "temp_folder.h"
#include "util/run_error.h"
#include "worktables/table.h"
#include "worktables/table_writer.h"

namespace tv::worktables {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

// Reads the byte as unsigned, so 0xFF is 255 and not -1; at() throws when the file is shorter than
// the offset.
unsigned Byte(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes.at(at));
}
// Little-endian, low byte first, the order the header stores its lengths and counts in.
unsigned Little16(const std::string& b, std::size_t at) {
  return Byte(b, at) | Byte(b, at + 1) << 8;
}
unsigned Little32(const std::string& b, std::size_t at) {
  return Little16(b, at) | Little16(b, at + 2) << 16;
}

// Today as a table header stores it: years since 1900, month, day.
std::array<unsigned, 3> HeaderToday() {
  // localtime gives tm_year as years since 1900 and tm_mon counting from 0, hence the +1.
  const std::time_t now = std::time(nullptr);
  const std::tm* today = std::localtime(&now);
  return {static_cast<unsigned>(today->tm_year), static_cast<unsigned>(today->tm_mon + 1),
          static_cast<unsigned>(today->tm_mday)};
}

TEST(DbfFileTest, WrittenTablesAreOrdinaryDbaseFour) {
  // Today is taken before and after writing, so a run across midnight matches either date.
  const std::array<unsigned, 3> day_before = HeaderToday();
  TempFolder folder;
  TableWriter table(folder.Path(), "slots.dbf");
  table.AddField({"DIHO", FieldType::kCharacter, 3});
  table.AddField({"ORDEN", FieldType::kInteger, 0});
  table.AddField({"HORAS", FieldType::kFloat, 0});
  table.AddField({"ESTAREA", FieldType::kLogical, 0});
  table.AddIndex({"ORDEN", "ORDEN"});
  table.Create();
  // The index added above makes Create write the MDX beside the table, under an upper-case name
  // like the table's own.
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "SLOTS.MDX"));
  table.Open();
  table.Append();
  table.SetText("DIHO", "11");
  table.SetInt("ORDEN", 7);
  table.SetFloat("HORAS", 2.25);
  table.Post();
  table.Append();
  // A row appended and posted with nothing set, to check the blanks it leaves.
  table.Post();
  table.Close();

  const std::string bytes = ReadBytes(folder.Path() / "SLOTS.DBF");
  const std::array<unsigned, 3> day_after = HeaderToday();  // the same but across midnight
  // Version byte 0x03, then the last-update date in the form HeaderToday gives.
  EXPECT_EQ(Byte(bytes, 0), 0x03u);
  const std::array<unsigned, 3> written = {Byte(bytes, 1), Byte(bytes, 2), Byte(bytes, 3)};
  EXPECT_TRUE(written == day_before || written == day_after)
      << written[0] << "-" << written[1] << "-" << written[2];
  // The record count at offset 4 counts both posted rows.
  EXPECT_EQ(Little32(bytes, 4), 2u);
  // A 32-byte fixed header, one 32-byte descriptor per field and one terminator byte: 161.
  const unsigned header_length = 32 + 4 * 32 + 1;
  // The deletion flag, then DIHO 3, ORDEN N 11, HORAS N 20 and ESTAREA L 1 bytes: 36.
  const unsigned record_length = 1 + 3 + 11 + 20 + 1;
  EXPECT_EQ(Little16(bytes, 8), header_length);
  EXPECT_EQ(Little16(bytes, 10), record_length);
  EXPECT_EQ(Byte(bytes, 28), 1u) << "production index flag";
  EXPECT_EQ(Byte(bytes, 29), 0x57u) << "Windows ANSI";
  const std::string types[] = {"DIHO C 3 0", "ORDEN N 11 0", "HORAS N 20 4", "ESTAREA L 1 0"};
  for (int i = 0; i < 4; ++i) {
    const std::size_t at = 32 + 32 * i;
    // c_str() cuts the name at the first NUL of its zero-padded 11-byte slot.
    const std::string name = bytes.substr(at, 11).c_str();
    // Each descriptor is checked as its name, the type letter at 11, the length at 16 and the
    // decimals at 17.
    EXPECT_EQ(name + " " + bytes[at + 11] + " " + std::to_string(Byte(bytes, at + 16)) + " " +
                  std::to_string(Byte(bytes, at + 17)),
              types[i]);
  }
  // Byte 31 of the second descriptor, ORDEN's, marks the field that carries the index tag.
  EXPECT_EQ(Byte(bytes, 32 + 32 + 31), 1u) << "ORDEN carries the tag";
  EXPECT_EQ(Byte(bytes, header_length - 1), 0x0Du);
  // The header, two records and the closing end-of-file byte, nothing more.
  ASSERT_EQ(bytes.size(), header_length + 2 * record_length + 1);
  EXPECT_EQ(Byte(bytes, bytes.size() - 1), 0x1Au);
  // Text is left-aligned and padded, numbers are right-aligned in their width with HORAS at 4
  // decimals, and the unset logical is a blank.
  EXPECT_EQ(bytes.substr(header_length, record_length), " 11           7              2.2500 ");
  EXPECT_EQ(bytes.substr(header_length + record_length, record_length),
            std::string(record_length, ' '));

  // Without an index the production index flag is 0 and no MDX is made; a name given without
  // extension still gets .DBF.
  TableWriter plain(folder.Path(), "PLAIN");
  plain.AddField({"A", FieldType::kCharacter, 1});
  plain.Create();
  EXPECT_EQ(Byte(ReadBytes(folder.Path() / "PLAIN.DBF"), 28), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "PLAIN.MDX"));
}

TEST(DbfFileTest, LongFieldNamesAreWrittenAsDbaseSeven) {
  TempFolder folder;
  TableWriter table(folder.Path(), "NIVELEX");
  table.AddField({"X_OFERTAMATRIG", FieldType::kInteger, 0});
  table.AddField({"NIVEL_ABREV", FieldType::kCharacter, 5});
  table.Create();
  const std::string bytes = ReadBytes(folder.Path() / "NIVELEX.DBF");
  // dBase 7 has a 68-byte fixed header and 48-byte descriptors: 68 + 96 + 1 = 165.
  const unsigned header_length = 68 + 2 * 48 + 1;
  EXPECT_EQ(Byte(bytes, 0), 0x04u);
  EXPECT_EQ(Byte(bytes, 29), 0x57u);
  EXPECT_EQ(Little16(bytes, 8), header_length);
  EXPECT_EQ(Little16(bytes, 10), 1u + 11 + 5);
  // In dBase 7 the name takes 32 bytes, followed by type, length and decimals; the second
  // descriptor starts at 68 + 48 = 116.
  EXPECT_EQ(std::string(bytes.substr(68, 32).c_str()), "X_OFERTAMATRIG");
  EXPECT_EQ(bytes.substr(68 + 32, 3), std::string("N\x0B\x00", 3));
  EXPECT_EQ(std::string(bytes.substr(116, 32).c_str()), "NIVEL_ABREV");
  EXPECT_EQ(bytes.substr(116 + 32, 3), std::string("C\x05\x00", 3));
  EXPECT_EQ(Byte(bytes, header_length - 1), 0x0Du);
  // With no rows, the end-of-file byte comes right after the header.
  EXPECT_EQ(bytes.size(), header_length + 1u);
  EXPECT_EQ(Byte(bytes, header_length), 0x1Au);
}

// A hand-made table: version, descriptors (name, type, length, decimals), records.
struct Field {
  std::string name;
  char type;
  int length;
  int decimals;
};

std::string MakeDbf(std::uint8_t version, const std::vector<Field>& fields,
                    const std::vector<std::string>& records, bool dbase7 = false,
                    std::size_t backlink = 0) {
  // The fixed header and descriptor sizes of the two layouts the tests above check.
  const std::size_t fixed = dbase7 ? 68 : 32, descriptor = dbase7 ? 48 : 32;
  int record_length = 1;
  for (const Field& f : fields) record_length += f.length;
  // The backlink bytes follow the terminator and count in the header length.
  const std::size_t header_length = fixed + descriptor * fields.size() + 1 + backlink;
  std::string out(header_length, '\0');
  out[0] = static_cast<char>(version);
  // A fixed last-update date in the years-since-1900, month, day form.
  out[1] = 124;
  out[2] = 5;
  out[3] = 6;
  // Only the low byte of the count is written, so a made table must hold fewer than 256 rows.
  out[4] = static_cast<char>(records.size());
  out[8] = static_cast<char>(header_length & 0xFF);
  out[9] = static_cast<char>(header_length >> 8);
  out[10] = static_cast<char>(record_length & 0xFF);
  out[11] = static_cast<char>(record_length >> 8);
  out[29] = 0x03;
  std::size_t at = fixed;
  for (const Field& f : fields) {
    out.replace(at, f.name.size(), f.name);
    // The type letter sits at 11 in a dBase III descriptor and at 32 in dBase 7; length and
    // decimals follow at 16 and 17, or at 33 and 34.
    const std::size_t type_at = at + (dbase7 ? 32 : 11);
    out[type_at] = f.type;
    out[type_at + (dbase7 ? 1 : 5)] = static_cast<char>(f.length);
    out[type_at + (dbase7 ? 2 : 6)] = static_cast<char>(f.decimals);
    at += descriptor;
  }
  // at now points past the last descriptor, so the terminator comes before any backlink zeros.
  out[at] = 0x0D;
  for (const std::string& r : records) {
    // Every record must be exactly the record length, the deletion flag included.
    EXPECT_EQ(r.size(), static_cast<std::size_t>(record_length)) << r;
    out += r;
  }
  out += '\x1A';
  return out;
}

std::vector<std::string> ReadAll(const std::filesystem::path& folder, const std::string& name) {
  Table table(folder, name);
  table.Open();
  std::vector<std::string> rows;
  // GetText of each field, joined with "|"; the tests below expect deleted rows not to appear.
  for (; !table.Eof(); table.Next()) {
    std::string row;
    for (std::size_t i = 0; i < table.Fields().size(); ++i) {
      row += (i ? "|" : "") + table.GetText(i);
    }
    rows.push_back(row);
  }
  return rows;
}

std::string LittleBytes(std::uint64_t value, int n) {
  std::string out;
  // The n lowest bytes of value, least significant first.
  for (int i = 0; i < n; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

TEST(DbfFileTest, ReadsTheVariantsOthersWrite) {
  TempFolder folder;
  // dBase III with memo, a numeric N(2,0) day, a date, a memo and a deleted row.
  WriteBytes(folder.Path() / "soluc.dbf",
             MakeDbf(0x83,
                     {{"PROF", 'C', 4, 0},
                      {"DIA", 'N', 2, 0},
                      {"F", 'D', 8, 0},
                      {"NOTA", 'M', 10, 0},
                      {"H", 'N', 6, 2}},
                     {" AB   1202612110000000001  1.50", "*XX   2        0000000002  0.00",
                      " CD  10        0000000000  -.25"}));
  // The deleted row is skipped, the blank date and both memos read as empty, the N(2,0) day reads
  // without padding, and -.25 reads as -0.25.
  EXPECT_EQ(ReadAll(folder.Path(), "SOLUC.DBF"),
            (std::vector<std::string>{"AB|1|20261211||1.5", "CD|10|||-0.25"}));

  // Visual FoxPro: backlink area, integer, double, currency, datetime.
  double d = -2.5;
  std::uint64_t bits;
  // The double's raw bits, so field B stores -2.5 exactly.
  std::memcpy(&bits, &d, 8);
  // Currency 123450 reads as 12.345, four implied decimals; the time half, 3723000 ms, is 3723 s,
  // or 01:02:03; 263 backlink bytes follow the terminator.
  WriteBytes(folder.Path() / "VFP.DBF",
             MakeDbf(0x30, {{"I", 'I', 4, 0}, {"B", 'B', 8, 0}, {"Y", 'Y', 8, 0}, {"T", 'T', 8, 0}},
                     {" " + LittleBytes(static_cast<std::uint32_t>(-7), 4) + LittleBytes(bits, 8) +
                      LittleBytes(123450, 8) + LittleBytes(2461386, 4) + LittleBytes(3723000, 4)},
                     false, 263));
  EXPECT_EQ(ReadAll(folder.Path(), "VFP"),
            (std::vector<std::string>{"-7|-2.5|12.345|20261211 01:02:03"}));

  // dBase 7: long names, autoincrement and double stored with the sign bit flipped.
  std::uint64_t three;
  d = 3.0;
  std::memcpy(&three, &d, 8);
  // Setting the top bit of a positive double gives the flipped sign bit dBase 7 stores, and the
  // bytes below go most significant first.
  three |= std::uint64_t{1} << 63;
  std::string big_three;
  for (int i = 7; i >= 0; --i) big_three += static_cast<char>((three >> (8 * i)) & 0xFF);
  // The autoincrement is big-endian with its top bit set, so the bytes 80 00 00 05 read as 5.
  WriteBytes(folder.Path() / "SEVEN.DBF",
             MakeDbf(0x04, {{"X_OFERTAMATRIG", '+', 4, 0}, {"VALOR_DOBLE", 'O', 8, 0}},
                     {std::string(" \x80\x00\x00\x05", 5) + big_three}, true));
  EXPECT_EQ(ReadAll(folder.Path(), "SEVEN"), (std::vector<std::string>{"5|3"}));
  Table seven(folder.Path(), "SEVEN");
  seven.Open();
  // GetInt reads the same value the text form showed.
  EXPECT_EQ(seven.GetInt("X_OFERTAMATRIG"), 5);
}

TEST(DbfFileTest, DamagedFilesAreRefusedWithTheFileName) {
  TempFolder folder;
  // A 65-byte header (32 + 32 + 1), two 4-byte records and the end byte: 74 bytes.
  const std::string good = MakeDbf(0x03, {{"A", 'C', 3, 0}}, {" abc", " def"});
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", ""});
  cases.push_back({"short", good.substr(0, 20)});
  std::string unknown = good;
  unknown[0] = '\x07';
  cases.push_back({"unknown version", unknown});
  std::string beyond = good;
  // The header now counts three rows where only two follow.
  beyond[4] = 3;
  cases.push_back({"count beyond the end", beyond});
  std::string huge = good;
  huge[4] = huge[5] = huge[6] = huge[7] = '\xFF';
  cases.push_back({"huge count", huge});
  std::string record_length = good;
  // A record length of 9 does not match the 1 + 3 bytes the field gives.
  record_length[10] = 9;
  cases.push_back({"record length", record_length});
  std::string header_length = good;
  // A header length of 0x7FF0, far past the 74-byte file.
  header_length[8] = '\xF0';
  header_length[9] = '\x7F';
  cases.push_back({"header length beyond the file", header_length});
  std::string no_terminator = good;
  // Byte 64 is the header terminator.
  no_terminator[64] = 'X';
  cases.push_back({"no terminator", no_terminator});
  std::string zero_length = good;
  // Byte 16 of the first descriptor is field A's length.
  zero_length[32 + 16] = 0;
  cases.push_back({"zero field length", zero_length});
  // Drops the end byte and two bytes of the last row.
  cases.push_back({"truncated rows", good.substr(0, good.size() - 3)});
  // A header length that reaches into the first row would shift every field of every row.
  std::string header_too_long = good;
  // 66 instead of 65 starts the rows one byte late.
  ++header_too_long[8];
  cases.push_back({"header one byte too long", header_too_long});
  // This leaves 11 bytes after the header, no whole number of 4-byte rows.
  cases.push_back({"a size that is no whole number of rows", good + "xy"});

  for (const Case& c : cases) {
    WriteBytes(folder.Path() / "DANADA.DBF", c.bytes);
    Table table(folder.Path(), "DANADA");
    try {
      table.Open();
      FAIL() << c.what << ": opened";
    } catch (const RunError& error) {
      // Every refusal must throw RunError naming the .DBF file the bytes were written to.
      EXPECT_NE(error.message().find("DANADA.DBF"), std::string::npos)
          << c.what << ": " << error.message();
    }
  }
}

// What other writers leave is read: zeros after the terminator (some dBase III writers),
// rows after those the header counts (a writer that did not count them: not read, as by
// every dBase reader, but told), and Visual FoxPro's backlink.
TEST(DbfFileTest, PaddedHeadersAndUncountedRowsAreRead) {
  TempFolder folder;
  const std::vector<Field> fields = {{"A", 'C', 3, 0}};
  std::string padded = MakeDbf(0x03, fields, {" abc", " def"});
  // Inserts a zero right after the terminator at 64 and raises the header length to 66 to take it
  // in.
  padded.insert(32 + 32 + 1, 1, '\0');
  ++padded[8];
  std::string uncounted = MakeDbf(0x03, fields, {" abc", " def", " ghi"});
  // The header counts one of the three rows; the other two are reported by UncountedRows but not
  // read.
  uncounted[4] = 1;
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;
    std::uint64_t uncounted;
  } cases[] = {
      {"a zero after the terminator", padded, {"abc", "def"}, 0},
      {"two rows after the counted one", uncounted, {"abc"}, 2},
      {"a Visual FoxPro backlink", MakeDbf(0x30, fields, {" abc"}, false, 263), {"abc"}, 0},
  };
  for (const auto& c : cases) {
    WriteBytes(folder.Path() / "OTRO.DBF", c.bytes);
    EXPECT_EQ(ReadAll(folder.Path(), "OTRO"), c.rows) << c.what;
    Table table(folder.Path(), "OTRO");
    table.Open();
    EXPECT_EQ(table.UncountedRows(), c.uncounted) << c.what;
  }
}

TEST(DbfFileTest, ScrambledFilesEitherReadOrFailCleanly) {
  TempFolder folder;
  const std::string good = MakeDbf(0x03,
                                   {{"C", 'C', 4, 0},
                                    {"N", 'N', 5, 2},
                                    {"L", 'L', 1, 0},
                                    {"I", 'I', 4, 0},
                                    {"T", 'T', 8, 0},
                                    {"O", 'O', 8, 0},
                                    {"Y", 'Y', 8, 0}},
                                   {std::string(" abcd 1.50T") + std::string(28, '\x7F'),
                                    std::string("*efgh-2.00F") + std::string(28, '\x01')});
  // A fixed seed makes every run scramble the same bytes.
  std::mt19937 random(12345);
  for (int round = 0; round < 400; ++round) {
    std::string bytes = good;
    // One to four bytes are overwritten per round, each with any value.
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int f = 0; f < flips; ++f) {
      bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
    }
    // Every seventh round is also cut to a random shorter length, down to nothing.
    if (round % 7 == 0) bytes.resize(random() % bytes.size());
    WriteBytes(folder.Path() / "REVUELTA.DBF", bytes);
    try {
      // A file that still opens must give rows of bounded size; 400 characters is well above what
      // these 39-byte records give as text.
      for (const std::string& row : ReadAll(folder.Path(), "REVUELTA")) EXPECT_LE(row.size(), 400u);
    } catch (const RunError& error) {
      EXPECT_NE(error.message().find("REVUELTA.DBF"), std::string::npos) << error.message();
    }
  }
}

TEST(DbfFileTest, MissingTablesAndFoldersAreErrorsNamingThem) {
  TempFolder folder;
  Table missing(folder.Path(), "NOHAY");
  // A table that is not there fails on Open.
  EXPECT_THROW(missing.Open(), RunError);
  TableWriter nowhere(folder.Path() / "no" / "existe", "TABLA");
  nowhere.AddField({"A", FieldType::kCharacter, 1});
  try {
    // Create in a folder that does not exist must fail with a message naming the path.
    nowhere.Create();
    FAIL() << "created";
  } catch (const RunError& error) {
    EXPECT_NE(error.message().find("existe"), std::string::npos) << error.message();
  }
}

}  // namespace
}  // namespace tv::worktables
