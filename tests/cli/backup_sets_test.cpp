// The backup sets an export leaves and `transvelor restore`, run as a user runs them.
#include "worktables/backup_sets.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_bytes.h"
#include "small_school.h"
#include "temp_folder.h"
#include "util/env.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using namespace testing_support;
using worktables::kBackupFolderName;

class BackupSets : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work_);
    WriteBytes(scratch_ / "a.xml", SmallSchool(1));
    WriteBytes(scratch_ / "b.xml", SmallSchool(2));
  }

  ChildRun Transvelor(std::vector<std::string> arguments) {
    arguments.push_back("--work-folder");
    arguments.push_back(work_.string());
    return RunChild(BuildProgram("transvelor"), arguments);
  }
  void Export(const std::string& school) {
    const ChildRun run = Transvelor({"export", (scratch_ / school).string(), "--program-folder",
                                     env::ProgramFolder().string()});
    ASSERT_EQ(run.status, 0) << run.output;
  }

  TempFolder temp_;
  const fs::path scratch_ = temp_.Path();
  const fs::path work_ = scratch_ / "work";
};

TEST_F(BackupSets, ARestoreBringsBackTheReplacedTablesAndCanBeUndone) {
  Export("a.xml");
  // Velorim's solution, which nothing here may touch.
  WriteBytes(work_ / "SOLUC.DBF", "the solution");
  const Files a = PlainFiles(work_);
  EXPECT_FALSE(fs::exists(work_ / kBackupFolderName));  // nothing was replaced
  Export("b.xml");
  const Files b = PlainFiles(work_);
  ASSERT_NE(a, b);

  ChildRun run = Transvelor({"restore", "--list"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("exportación de " + (scratch_ / "b.xml").string()), std::string::npos)
      << run.output;

  run = Transvelor({"restore"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(PlainFiles(work_), a);
  run = Transvelor({"restore"});  // the newest set now holds school B's tables
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(PlainFiles(work_), b);

  // Each restore kept what it replaced: the export's set and two of its own.
  const auto sets = worktables::ListBackupSets(work_);
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].description.run, "restauraci\xF3n");
  EXPECT_EQ(sets[0].description.read, "copia " + sets[1].name);
  for (const auto& set : sets) {
    EXPECT_EQ(set.state, worktables::SetState::kComplete) << set.name << ": " << set.problem;
    for (const std::string& file : set.description.files) EXPECT_NE(file, "SOLUC.DBF");
  }
  // A set restored by name, the export's own: school A again.
  ASSERT_EQ(Transvelor({"restore", sets[2].name}).status, 0);
  EXPECT_EQ(PlainFiles(work_), a);
}

TEST_F(BackupSets, AHeldTableRefusesTheRestoreAndChangesNothing) {
  Export("a.xml");
  Export("b.xml");
  const Files b = PlainFiles(work_);
  const auto before = worktables::ListBackupSets(work_);
  {
    const env::TableFile held = env::TableFile::Open(work_ / "PROFT.DBF", env::ShareMode::kShared);
    const ChildRun run = Transvelor({"restore"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("PROFT.DBF"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("vuelva a restaurar"), std::string::npos) << run.output;
  }
  EXPECT_EQ(PlainFiles(work_), b);
  EXPECT_EQ(worktables::ListBackupSets(work_).size(), before.size());
}

TEST_F(BackupSets, TheNewestTenStayAndWhatTheProgramDidNotMakeIsListedAndKept) {
  const fs::path backups = work_ / kBackupFolderName;
  // Ours by name, but its description is gone: damaged, and kept as it is.
  fs::create_directories(backups / "20200101-000000");
  WriteBytes(backups / "20200101-000000" / "PROFT.DBF", "a teacher table");
  fs::create_directories(backups / "Mis copias");
  WriteBytes(backups / "notas.txt", "mine");
  for (int i = 0; i < 12; ++i) Export(i % 2 == 0 ? "a.xml" : "b.xml");

  const auto sets = worktables::ListBackupSets(work_);
  ASSERT_EQ(sets.size(), 13u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(sets[i].state, worktables::SetState::kComplete);
  EXPECT_EQ(sets[10].name, "20200101-000000");
  EXPECT_EQ(sets[10].state, worktables::SetState::kDamaged);
  EXPECT_EQ(sets[11].name, "Mis copias");
  EXPECT_EQ(sets[11].state, worktables::SetState::kForeign);
  EXPECT_EQ(sets[12].name, "notas.txt");
  EXPECT_EQ(ReadBytes(backups / "notas.txt"), "mine");
  EXPECT_EQ(ReadBytes(backups / "20200101-000000" / "PROFT.DBF"), "a teacher table");

  const ChildRun list = Transvelor({"restore", "--list"});
  EXPECT_NE(list.output.find("20200101-000000  DAÑADA"), std::string::npos) << list.output;
  EXPECT_NE(list.output.find("notas.txt  AJENA"), std::string::npos) << list.output;
  const ChildRun refused = Transvelor({"restore", "20200101-000000"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("no se puede restaurar"), std::string::npos) << refused.output;
}

// A set edited by hand is restored only as the program would have made it: tables an export
// writes, each once, and exactly the files its description lists. Anything else refuses the
// restore and changes nothing; the set stays as it is.
TEST_F(BackupSets, AHandEditedSetIsRefusedAndChangesNothing) {
  Export("a.xml");
  WriteBytes(work_ / "SOLUC.DBF", "the solution");
  WriteBytes(work_ / "notas.txt", "the user's notes");
  Export("b.xml");
  const Files b = PlainFiles(work_);
  const std::string name = worktables::ListBackupSets(work_).at(0).name;
  const fs::path set = work_ / kBackupFolderName / name;
  const Files kept = PlainFiles(set);
  const std::string description = kept.at("copia.txt");
  const auto listing = [&](const std::string& files) {
    std::string text = description;
    text.replace(text.find("archivo\t"), 0, files);
    return text;
  };
  const struct {
    const char* what;
    std::string description;
    std::string extra_file;  // put in the set too
    std::string message;
  } cases[] = {
      {"Velorim's solution added to the list", listing("archivo\tSOLUC.DBF\n"), "SOLUC.DBF",
       "nombra SOLUC.DBF, que no es una tabla de las que escribe la exportaci\xC3\xB3n"},
      {"a file of the user's added to the list", listing("archivo\tnotas.txt\n"), "notas.txt",
       "nombra notas.txt, que no es una tabla"},
#ifndef _WIN32
      // Two files whose names differ in letter case only (where the file system keeps them).
      {"a table listed twice", listing("archivo\tproft.dbf\n"), "proft.dbf", " dos veces"},
#endif
      {"a listed table gone", listing("archivo\tPERIODOS.MDX\n"), "",
       "sus archivos no son los que describe copia.txt"},
      {"the description cut short", description.substr(0, description.size() - 4), "",
       "copia.txt no se entiende"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(set / "copia.txt", c.description);
    if (!c.extra_file.empty()) WriteBytes(set / c.extra_file, "a file put there by hand");
    const ChildRun run = Transvelor({"restore", name});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("no se puede restaurar"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(PlainFiles(work_), b);
    if (!c.extra_file.empty()) fs::remove(set / c.extra_file);
  }
  WriteBytes(set / "copia.txt", description);
  EXPECT_EQ(PlainFiles(set), kept);
}

}  // namespace
}  // namespace tv
