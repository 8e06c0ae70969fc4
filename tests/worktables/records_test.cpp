// The program's own records on disk: a backup set's description and a generation record,
// written and read back, old descriptions still read, and damaged or foreign texts refused
// without a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/sha256.h"
#include "worktables/backup_sets.h"
#include "worktables/generation_record.h"
#include "worktables/record_lines.h"

namespace tv::worktables {
namespace {

// A file name with everything a file system may allow in one: a line break, a tab, quotes,
// '%', an escape character, Greek and Cyrillic letters (UTF-8) and a Latin accent.
const std::string kAwkwardPath =
    "/home/jefatura/Horarios \"2026\"\n'def'\tv%41 \x1B[2J \xCE\xA9\xCE\xB1 "
    "\xD0\x96 a\xC3\xB1o.xml";

TEST(RecordLines, AFieldHoldsAnyByteOnOneLine) {
  std::string every_byte;
  for (int byte = 0; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  for (const std::string& text : {every_byte, kAwkwardPath, std::string(), std::string("%")}) {
    const std::string field = EscapeField(text);
    EXPECT_EQ(field.find_first_of("\t\n\r"), std::string::npos);
    EXPECT_EQ(UnescapeField(field), text);
  }
  // An ordinary Windows path stays readable as it is.
  EXPECT_EQ(EscapeField("C:\\QTEMP\\centro.xml"), "C:\\QTEMP\\centro.xml");
  for (const char* bad : {"%", "%4", "%G1", "a%%", "%4x"}) {
    EXPECT_EQ(UnescapeField(bad), std::nullopt) << bad;
  }
}

GenerationRecord AnExport() {
  GenerationRecord record;
  record.id = "20261211-164800-0123456789abcdef";
  record.made = "11/12/2026 17:48:00";
  record.run = GenerationRecord::kExport;
  record.origin = TablesOrigin{"11/12/2026 17:48:00",
                               kAwkwardPath,
                               FileFingerprint{1234, Sha256::HexOf("the exchange file")},
                               "2026",
                               {"501",
                                "Ma\xF1"
                                "ana"}};
  record.previous = GenerationRecord::kNoRecord;
  record.files = {{"ASIGNOMT.DBF", {10, Sha256::HexOf("a")}},
                  {"DIASHORAST2.MDX", {2048, Sha256::HexOf("b")}}};
  record.solution = {true, 5000, -1234567890123, Sha256::HexOf("soluc")};
  return record;
}

GenerationRecord ARestore() {
  GenerationRecord record;
  record.id = "20261212-090000-fedcba9876543210";
  record.made = "12/12/2026 10:00:00";
  record.run = GenerationRecord::kRestore;
  record.restored_set = "20261211-164800-2";
  record.previous = "20261211-164800-0123456789abcdef";
  record.files = {{"PROFT.DBF", {0, Sha256::HexOf("")}}};
  return record;
}

TEST(GenerationRecord, ReadsBackWhatItWrote) {
  GenerationRecord unread_solution = AnExport();
  unread_solution.solution.sha256.clear();  // another program held it
  GenerationRecord restored_with_origin = ARestore();
  restored_with_origin.origin = AnExport().origin;
  for (const GenerationRecord& record :
       {AnExport(), ARestore(), unread_solution, restored_with_origin}) {
    const std::string text = record.Serialize();
    EXPECT_EQ(GenerationRecord::Parse(text), record) << text;
    // One line per field: the file name's line break and tab stay inside their field.
    EXPECT_EQ(text.substr(text.size() - 4), "fin\n");
  }
}

TEST(GenerationRecord, RefusesATextThatIsNotAWholeRecord) {
  const std::string good = AnExport().Serialize();
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  // The record without its lines of these keys.
  auto without = [&](std::initializer_list<std::string> keys) {
    std::string text;
    for (std::size_t at = 0; at < good.size();) {
      const std::size_t end = good.find('\n', at) + 1;
      const std::string line = good.substr(at, end - at);
      bool drop = false;
      for (const std::string& key : keys) drop = drop || line.rfind(key, 0) == 0;
      if (!drop) text += line;
      at = end;
    }
    return text;
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 1)},
      {"cut before its end", good.substr(0, good.find("tabla"))},
      {"another format", replaced("generacion 1", "generacion 2")},
      {"a key of no record", replaced("anno\t", "curso\t")},
      {"a size that is no number",
       replaced("tabla\tASIGNOMT.DBF\t10", "tabla\tASIGNOMT.DBF\tdiez")},
      {"a negative size", replaced("tabla\tASIGNOMT.DBF\t10", "tabla\tASIGNOMT.DBF\t-10")},
      {"a digest cut short", replaced(Sha256::HexOf("a"), Sha256::HexOf("a").substr(1))},
      {"a file outside the folder", replaced("ASIGNOMT.DBF", "..\\ASIGNOMT.DBF")},
      {"a file listed twice", replaced("DIASHORAST2.MDX", "asignomt.dbf")},
      // The system reads a name up to its first NUL: this one would stand for ASIGNOMT.DBF.
      {"a NUL in a file's name", replaced("tabla\tASIGNOMT.DBF", "tabla\tASIGNOMT.DBF%00x")},
      {"a broken escape", replaced("%0A", "%0")},
      {"no id", replaced("id\t20261211-164800-0123456789abcdef\n", "")},
      {"two ids", replaced("id\t", "id\tx\nid\t")},
      {"an unknown run", replaced("ejecucion\texportacion", "ejecucion\timportacion")},
      {"an export without its origin",
       without({"exportacion\t", "archivo\t", "huella_archivo\t", "anno\t", "marco\t"})},
      {"a part of the origin left out", without({"anno\t"})},
      {"no solution stamp", replaced("soluc\t", "xsoluc\t")},
      {"a solution stamp without its time", replaced("\t5000\t-1234567890123\t", "\t5000\t")},
      {"binary bytes", std::string("\x00\xFF\x01"
                                   "TransVelorOrtelia generacion 1\n",
                                   34)},
  };
  for (const auto& [what, text] : cases) {
    EXPECT_EQ(GenerationRecord::Parse(text), std::nullopt) << what;
  }
  std::string restore_without_set = ARestore().Serialize();
  restore_without_set.erase(restore_without_set.find("copia_restaurada"),
                            std::string("copia_restaurada\t20261211-164800-2\n").size());
  EXPECT_EQ(GenerationRecord::Parse(restore_without_set), std::nullopt);
}

TEST(SolutionStamp, TheSameFileIsTheSameBytesOrElseTheSameSizeAndTime) {
  const SolutionStamp read{true, 100, 7, Sha256::HexOf("one")};
  SolutionStamp unread = read;
  unread.sha256.clear();
  const struct {
    SolutionStamp then, now;
    bool same;
  } cases[] = {
      {read, read, true},
      {read, {true, 100, 8, read.sha256}, true},            // written again with the same bytes
      {read, {true, 100, 7, Sha256::HexOf("two")}, false},  // other bytes at the same time
      {read, {true, 101, 7, read.sha256}, false},
      {read, {}, false},  // gone
      {{}, read, false},  // written since
      {{}, {}, true},
      {unread, {true, 100, 7, Sha256::HexOf("two")}, true},  // only size and time to go by
      {unread, {true, 100, 6, read.sha256}, false},
  };
  for (const auto& [then, now, same] : cases) {
    EXPECT_EQ(then.SameFileAs(now), same)
        << then.size << "/" << then.modified << " against " << now.size << "/" << now.modified;
  }
}

TEST(SetDescription, ReadsBackWhatItWroteWithAnyFileName) {
  SetDescription description;
  description.made = "11/12/2026 17:48:00";
  description.run = "exportaci\xF3n";
  description.read = kAwkwardPath;
  description.generation = "20261211-164800-0123456789abcdef";
  description.files = {"ASIGNOMT.DBF", ".transvelor-generation"};
  description.fingerprints = {{10, Sha256::HexOf("a")}, {20, Sha256::HexOf("b")}};
  const std::string text = description.Serialize();
  EXPECT_EQ(SetDescription::Parse(text), description) << text;

  std::string cut = text;
  cut.replace(cut.find("\t20\t"), 4, "\tveinte\t");
  EXPECT_EQ(SetDescription::Parse(cut), std::nullopt);
  // Every file has its size and checksum, or none has.
  std::string half = text;
  half.erase(half.find("\t10\t"), 4 + 64);
  EXPECT_EQ(SetDescription::Parse(half), std::nullopt);
  // A name that would stand for another file: the system reads it up to its first NUL.
  std::string nul = text;
  nul.replace(nul.find("archivo\tASIGNOMT.DBF"), 20, "archivo\tASIGNOMT.DBF%00x");
  EXPECT_EQ(SetDescription::Parse(nul), std::nullopt);
}

TEST(SetDescription, ReadsTheDescriptionsOfOlderSets) {
  // As sets were described before sizes and checksums were kept: code page 1252, nothing
  // escaped, and a line break of the file's name written as it was.
  const struct {
    const char* what;
    std::string text;
    std::string read;
  } cases[] = {
      {"plain",
       "TransVelorOrtelia copia 1\nfecha\t11/12/2026 17:48:00\nejecucion\texportaci\xF3n\n"
       "leido\tC:\\Datos\\a\xF1o.xml\narchivo\tASIGNOMT.DBF\narchivo\tPROFT.DBF\nfin\n",
       "C:\\Datos\\a\xC3\xB1o.xml"},
      {"a line break in the name",
       "TransVelorOrtelia copia 1\nfecha\t11/12/2026 17:48:00\nejecucion\texportaci\xF3n\n"
       "leido\t/datos/uno\ndos\tcon tab.xml\narchivo\tASIGNOMT.DBF\narchivo\tPROFT.DBF\nfin\n",
       "/datos/uno\ndos\tcon tab.xml"},
  };
  for (const auto& [what, text, read] : cases) {
    const auto description = SetDescription::Parse(text);
    ASSERT_TRUE(description.has_value()) << what;
    EXPECT_EQ(description->run, "exportaci\xF3n") << what;
    EXPECT_EQ(description->read, read) << what;
    EXPECT_EQ(description->files, (std::vector<std::string>{"ASIGNOMT.DBF", "PROFT.DBF"}));
    EXPECT_TRUE(description->fingerprints.empty()) << what;
    EXPECT_TRUE(description->generation.empty()) << what;
  }
  EXPECT_EQ(SetDescription::Parse("TransVelorOrtelia copia 1\nfecha\tx\nejecucion\ty\nleido\tz\n"
                                  "archivo\t../PROFT.DBF\nfin\n"),
            std::nullopt);
}

}  // namespace
}  // namespace tv::worktables
