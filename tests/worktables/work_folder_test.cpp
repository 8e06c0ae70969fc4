// The work folder: recreating and opening tables, and file names in any letter case.
#include "worktables/work_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "temp_folder.h"
#include "util/run_error.h"

namespace tv::worktables {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

// Lower-case files under the table's name stand for an old table; RecreateWorkTable must leave
// only an upper-case data file, with no index, and hand back a writer that is not yet open.
TEST(WorkFolderTest, RecreateReplacesTheTableInUpperCaseNames) {
  TempFolder folder;
  WorkFolder work(folder.Path());
  WriteBytes(folder.Path() / "asigt.dbf", "old");
  WriteBytes(folder.Path() / "asigt.mdx", "old");
  TableWriter table = work.RecreateWorkTable("ASIGT", {{"CASIG", FieldType::kCharacter, 10}});
  EXPECT_FALSE(table.IsOpen());
  // The folder's own listing, so that the check holds where file names ignore letter case.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"ASIGT.DBF"});
  // The recreated table opens with no records, so it starts at end of file.
  Table empty = work.OpenWorkTable("ASIGT");
  EXPECT_EQ(empty.RecordCount(), 0u);
  EXPECT_TRUE(empty.Eof());
  empty.Close();
  table.Open();
  table.Append();
  table.SetText("CASIG", "MAT");
  table.Close();

  // Opened under a mixed-case name, the table still resolves to the upper-case file on disk, and
  // the record appended before Close is there without a Post.
  Table reopened = work.OpenWorkTable("Asigt", OpenMode::kExclusive);
  EXPECT_TRUE(reopened.IsOpen());
  EXPECT_EQ(reopened.GetText("CASIG"), "MAT");
  EXPECT_EQ(reopened.DataFile(), folder.Path() / "ASIGT.DBF");
}

TEST(WorkFolderTest, FilesAreFoundAndDeletedWhateverTheirLetterCase) {
  TempFolder folder;
  WorkFolder work(folder.Path());
  WriteBytes(folder.Path() / "asigt.mdx", "x");
  EXPECT_TRUE(work.FileExists("ASIGT.MDX"));
  // The folder prefix in the argument does not stop the file in the work folder from being found
  // and deleted under another letter case.
  EXPECT_TRUE(work.DeleteFileIfExists("C:\\QTEMP\\ASIGT.MDX"));
  EXPECT_FALSE(work.FileExists("ASIGT.MDX"));
  // A file that is already gone gives false rather than an error.
  EXPECT_FALSE(work.DeleteFileIfExists("ASIGT.MDX"));

  // A writer given "x" creates X.DBF, which the rename below depends on.
  TableWriter level(folder.Path(), "x");
  level.AddField({"A", FieldType::kCharacter, 2});
  level.Create();
  std::filesystem::rename(folder.Path() / "X.DBF", folder.Path() / "nivelex.DBF");
  // Both the stem and the extension are spelled differently from the file on disk, and the table
  // must still open.
  Table table(folder.Path(), "NIVELEX.dbf");
  EXPECT_NO_THROW(table.Open());
}

TEST(WorkFolderTest, ATableInUseIsNeitherDeletedNorRecreated) {
  TempFolder folder;
  WorkFolder work(folder.Path());
  TableWriter table = work.RecreateWorkTable("SOLUC", {{"PROF", FieldType::kCharacter, 10}});
  table.Open();
  table.Append();
  table.SetText("PROF", "ANA");
  table.Post();
  table.Close();
  // While this shared open lasts, deleting returns false, recreating throws RunError, and the
  // holder's record stays readable.
  Table holder = work.OpenWorkTable("SOLUC", OpenMode::kShared);
  EXPECT_FALSE(work.DeleteFileIfExists("SOLUC.DBF"));
  EXPECT_THROW(work.RecreateWorkTable("SOLUC", {{"OTRO", FieldType::kCharacter, 1}}), RunError);
  EXPECT_EQ(holder.GetText("PROF"), "ANA");
  EXPECT_EQ(holder.RecordCount(), 1u);
  holder.Close();
  // Once the holder is closed, the same file deletes under a lower-case name.
  EXPECT_TRUE(work.DeleteFileIfExists("soluc.dbf"));
}

// One layout of files on disk; `after` is the sorted listing expected once an append has gone
// through.
struct IndexSpellingCase {
  const char* title;
  std::string data;   // the data file's name on disk
  std::string index;  // the index file's ("": none)
  std::vector<std::string> after;
};

TEST(WorkFolderTest, AnAppendRewritesTheIndexFoundBesideTheTableWhateverItsSpelling) {
  const IndexSpellingCase cases[] = {
      {"lower case", "slots.dbf", "slots.mdx", {"slots.dbf", "slots.mdx"}},
      {"spelled apart", "slots.dbf", "Slots.Mdx", {"Slots.Mdx", "slots.dbf"}},
      {"index gone", "slots.dbf", "", {"slots.dbf"}},
  };
  for (const IndexSpellingCase& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder folder;
    const std::filesystem::path& path = folder.Path();
    TableWriter table(path, "SLOTS");
    table.AddField({"ORDEN", FieldType::kInteger, 0});
    table.AddIndex({"ORDEN", "ORDEN"});
    table.Create();
    // The index as written with no records, kept to show later that the append rewrote it.
    const std::string empty_index = ReadBytes(path / "SLOTS.MDX");
    std::filesystem::rename(path / "SLOTS.DBF", path / c.data);
    // If the upper-case name still exists after renaming to lower case, the file system folds
    // letter case and the spellings cannot be told apart; GTEST_SKIP also ends the remaining
    // cases.
    if (std::filesystem::exists(path / "SLOTS.DBF")) {
      GTEST_SKIP() << "the file system ignores letter case: one file, whatever its spelling";
    }
    if (c.index.empty()) {
      std::filesystem::remove(path / "SLOTS.MDX");
    } else {
      std::filesystem::rename(path / "SLOTS.MDX", path / c.index);
    }
    // "Slots" matches neither file's spelling exactly.
    TableWriter appended(path, "Slots");
    appended.Open();
    appended.Append();
    appended.SetInt("ORDEN", 1);
    appended.Close();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; in byte order "Slots.Mdx" sorts before "slots.dbf".
    std::sort(names.begin(), names.end());
    // No file under a new spelling may appear: the append writes into the files it finds, and with
    // no index it creates none.
    EXPECT_EQ(names, c.after);
    if (!c.index.empty()) {
      EXPECT_NE(ReadBytes(path / c.index), empty_index) << "not rebuilt";
    }
  }
}

TEST(WorkFolderTest, OpeningAMissingTableIsAnError) {
  TempFolder folder;
  WorkFolder work(folder.Path());
  try {
    work.OpenWorkTable("PERIODOS");
    FAIL() << "opened";
  } catch (const RunError& error) {
    // The error names the missing data file in upper case, with its extension.
    EXPECT_NE(error.message().find("PERIODOS.DBF"), std::string::npos) << error.message();
  }
}

}  // namespace
}  // namespace tv::worktables
