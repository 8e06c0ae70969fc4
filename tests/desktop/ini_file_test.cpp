/*
 * Tests UpdateIniText, which rewrites INI text so that one key in one section holds a value, and
 * WriteIniValue, which applies that rewrite to a file on disk. The table cases check that only the
 * key's line changes, or that one line or a section is added. They also check that a second update
 * with the same value returns the same text. Fuzz fixtures are replayed the same way. The file
 * tests run in a temporary folder and cover a missing file, an existing file, and a write that is
 * refused.
 */
#include "desktop/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "file_bytes.h"
#include "temp_folder.h"
#include "util/run_error.h"

namespace tv::desktop {
namespace {

namespace fs = std::filesystem;

// Fixes the section, key and value so that each case only has to give the text before and the
// expected text after.
std::string Update(std::string_view text) {
  return UpdateIniText(text, "Transformadores", "Transformado", "1");
}

TEST(UpdateIniText, ChangesOnlyTheOneLine) {
  struct Case {
    const char* name;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"empty file", "", "[Transformadores]\r\nTransformado=1\r\n"},
      {"existing key, other lines kept byte for byte",
       "; Velorim\r\n[General]\r\nRuta=C:\\VX20\r\n\r\n[Transformadores]\r\n"
       "Transformado=-1\r\nOtro=\xE9\r\n",
       "; Velorim\r\n[General]\r\nRuta=C:\\VX20\r\n\r\n[Transformadores]\r\n"
       "Transformado=1\r\nOtro=\xE9\r\n"},
      {"names regardless of letter case, the key keeps its spelling",
       "[TRANSFORMADORES]\ntransformado = 0\n", "[TRANSFORMADORES]\ntransformado=1\n"},
      {"section without the key: after its last line, before the blank ones",
       "[Transformadores]\r\nOtro=2\r\n\r\n[Siguiente]\r\nA=1\r\n",
       "[Transformadores]\r\nOtro=2\r\nTransformado=1\r\n\r\n[Siguiente]\r\nA=1\r\n"},
      {"no such section, file without a final line end, LF style", "[General]\nA=1",
       "[General]\nA=1\n[Transformadores]\nTransformado=1\n"},
      {"a commented key and a key of another section do not count",
       "[Otra]\nTransformado=5\n[Transformadores]\n;Transformado=7\n",
       "[Otra]\nTransformado=5\n[Transformadores]\n;Transformado=7\nTransformado=1\n"},
      {"the first of two keys changes", "[Transformadores]\nTransformado=0\nTransformado=0\n",
       "[Transformadores]\nTransformado=1\nTransformado=0\n"},
      {"section header with blanks", "  [ transformadores ]  \r\n",
       "  [ transformadores ]  \r\nTransformado=1\r\n"},
      {"a last line ended by a bare carriage return is the header it spells",
       "A=1\n[Transformadores\r", "A=1\n[Transformadores\r\nTransformado=1\n"},
      {"a key line ended by a bare carriage return", "[Transformadores]\nTransformado=0\r",
       "[Transformadores]\nTransformado=1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Update(c.before), c.after) << c.name;
    // The second update must find the line the first one wrote and rewrite it byte for byte, so
    // the text stays as the first update left it.
    EXPECT_EQ(Update(Update(c.before)), Update(c.before)) << c.name << ": a second update";
  }
}

// What fuzzing found, in the fuzz target's layout: the section, the key and the value on the
// first three lines, then the file. Updating the file sets the value, and a second update
// leaves the file as the first one made it.
TEST(UpdateIniText, FuzzFindingsUpdateOnceAndStay) {
  const fs::path folder =
      fs::path(TV_SOURCE_DIR) / "tests" / "desktop" / "fixtures" / "ini_updater";
  int findings = 0;
  // Each fixture file holds the section, key and value on its first three lines, and the INI text
  // after them.
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string rest = testing_support::ReadBytes(entry.path());
    std::string lines[3];
    for (std::string& line : lines) {
      // With no line feed left, find gives npos, so the line takes all that remains, rest becomes
      // empty, and any later lines come out empty.
      const std::size_t lf = rest.find('\n');
      line = rest.substr(0, lf);
      rest = lf == std::string::npos ? "" : rest.substr(lf + 1);
    }
    const std::string once = UpdateIniText(rest, lines[0], lines[1], lines[2]);
    EXPECT_NE(once.find(lines[1] + "=" + lines[2]), std::string::npos) << entry.path();
    EXPECT_EQ(UpdateIniText(once, lines[0], lines[1], lines[2]), once) << entry.path();
    ++findings;
  }
  // Without this check, an empty fixture folder would let the test pass without checking anything.
  EXPECT_GE(findings, 1);
}

class WriteIniValueTest : public testing::Test {
 protected:
  std::string Read() const { return testing_support::ReadBytes(file_); }
  void Write(const std::string& text) const { testing_support::WriteBytes(file_, text); }

  testing_support::TempFolder temp_;
  // This member depends on temp_ being declared above it, so that temp_ is built first and its
  // path exists when folder_ is set.
  const fs::path folder_ = temp_.Path();
  const fs::path file_ = folder_ / "Velorim.ini";
};

TEST_F(WriteIniValueTest, CreatesAMissingFile) {
  WriteIniValue(file_, "Transformadores", "Transformado", "-1");
  EXPECT_EQ(Read(), "[Transformadores]\r\nTransformado=-1\r\n");
  // The folder must hold exactly one entry, Velorim.ini itself, so nothing written beside it while
  // saving may remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "no temporary file left behind";
}

TEST_F(WriteIniValueTest, UpdatesAnExistingFile) {
  Write("# comentario\r\n[transformadores]\r\nTRANSFORMADO=1\r\n");
  WriteIniValue(file_, "Transformadores", "Transformado", "0");
  EXPECT_EQ(Read(), "# comentario\r\n[transformadores]\r\nTRANSFORMADO=0\r\n");
}

TEST_F(WriteIniValueTest, ARefusedFileStaysAsItWas) {
  Write("[Transformadores]\r\nTransformado=1\r\n");
  fs::permissions(file_, fs::perms::owner_read);
  // If the file can still be opened for appending, the read-only permission has no effect for this
  // user and a refusal could not be seen, so the test is skipped.
  if (std::ofstream(file_, std::ios::app)) GTEST_SKIP() << "permissions do not bind this user";
  try {
    WriteIniValue(file_, "Transformadores", "Transformado", "0");
    FAIL() << "a read-only file was written";
  } catch (const RunError& error) {
    // The error names the full path that was given.
    EXPECT_EQ(error.message(), "Unable to write to " + file_.string());
  }
  // After the refused write, the file's bytes must match what was there before.
  EXPECT_EQ(Read(), "[Transformadores]\r\nTransformado=1\r\n");
}

TEST_F(WriteIniValueTest, AFolderThatCannotTakeTheFile) {
  // A folder in the place of the file: nothing can be written there, whoever runs this.
  fs::create_directories(file_);
  try {
    WriteIniValue(file_, "Transformadores", "Transformado", "0");
    FAIL() << "wrote over a folder";
  } catch (const RunError& error) {
    EXPECT_EQ(error.message(), "Unable to write to " + file_.string());
  }
  // The folder standing in the file's place must still exist after the failed write.
  EXPECT_TRUE(fs::is_directory(file_));
}

}  // namespace
}  // namespace tv::desktop
