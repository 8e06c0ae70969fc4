// The backup sets an export leaves and `transvelor restore`, run as a user runs them.
#include "worktables/backup_sets.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_bytes.h"
#include "small_school.h"
#include "temp_folder.h"
#include "util/env.h"
#include "util/sha256.h"
#include "worktables/generation_record.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using namespace testing_support;
using worktables::kBackupFolderName;

// A path as the command line takes it, in UTF-8.
std::string Utf8(const fs::path& path) {
  // u8string gives UTF-8 on every platform. string() would use the native narrow encoding on
  // Windows and could lose characters.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The plain files of a folder but its generation record, which each commit writes anew.
Files Tables(const fs::path& folder) {
  Files files = PlainFiles(folder);
  // Dropping the record lets two folders holding the same tables compare equal after different
  // runs.
  files.erase(worktables::kGenerationRecordName);
  return files;
}

// Each test gets a fresh temporary folder holding the exchange files of two small schools and an
// empty work folder. The program runs as a child process against that work folder.
class BackupSets : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work_);
    WriteBytes(scratch_ / "a.xml", SmallSchool(1));
    WriteBytes(scratch_ / "b.xml", SmallSchool(2));
  }

  ChildRun Transvelor(std::vector<std::string> arguments) {
    // Every command gets the fixture's work folder appended, so no run touches any other folder.
    arguments.push_back("--work-folder");
    arguments.push_back(work_.string());
    return RunChild(BuildProgram("transvelor"), arguments);
  }
  void Export(const std::string& school) { ExportFile(scratch_ / school); }
  void ExportFile(const fs::path& file) {
    const ChildRun run =
        Transvelor({"export", Utf8(file), "--program-folder", Utf8(env::ProgramFolder())});
    // An ASSERT in a helper returns only from the helper. The test goes on after a failed export,
    // with the failure recorded.
    ASSERT_EQ(run.status, 0) << run.output;
  }

  TempFolder temp_;
  // Member order matters: scratch_ and work_ are initialized from temp_, which is declared before
  // them.
  const fs::path scratch_ = temp_.Path();
  const fs::path work_ = scratch_ / "work";
};

TEST_F(BackupSets, ARestoreBringsBackTheReplacedTablesAndCanBeUndone) {
  Export("a.xml");
  // Velorim's solution, which nothing here may touch.
  WriteBytes(work_ / "SOLUC.DBF", "the solution");
  const Files a = Tables(work_);
  // The first export replaces nothing, so it leaves no backup folder.
  EXPECT_FALSE(fs::exists(work_ / kBackupFolderName));  // nothing was replaced
  // The second export replaces school A's tables and keeps them as a set.
  Export("b.xml");
  const Files b = Tables(work_);
  ASSERT_NE(a, b);

  ChildRun run = Transvelor({"restore", "--list"});
  ASSERT_EQ(run.status, 0) << run.output;
  // The listing describes the newest set by the exchange file of the export that made it.
  EXPECT_NE(run.output.find("exportación de " + (scratch_ / "b.xml").string()), std::string::npos)
      << run.output;

  // With no name given, restore takes the newest set.
  run = Transvelor({"restore"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Tables(work_), a);
  // The restore's own generation: school A's export, put back from the set.
  const worktables::FoundRecord restored = worktables::ReadGenerationRecord(work_);
  ASSERT_EQ(restored.state, worktables::FoundRecord::State::kFound) << restored.problem;
  EXPECT_EQ(restored.record.run, worktables::GenerationRecord::kRestore);
  ASSERT_TRUE(restored.record.origin.has_value());
  EXPECT_EQ(worktables::PathOfRecorded(restored.record.origin->exchange_file).filename(), "a.xml");
  run = Transvelor({"restore"});  // the newest set now holds school B's tables
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Tables(work_), b);

  // Each restore kept what it replaced: the export's set and two of its own.
  const auto sets = worktables::ListBackupSets(work_);
  // Trace: school B's export makes S1, holding A's tables. The first restore puts back S1 and
  // keeps B's tables as S2. The second restore puts back S2 and keeps A's tables as S3. Newest
  // first, that gives [S3, S2, S1].
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].description.run, "restauraci\xF3n");
  // S3 was made by the restore that read S2, so its description names S2 as what was read.
  EXPECT_EQ(sets[0].description.read, "copia " + sets[1].name);
  for (const auto& set : sets) {
    EXPECT_EQ(set.state, worktables::SetState::kComplete) << set.name << ": " << set.problem;
    // No set holds SOLUC.DBF, though it sits in the work folder during every run.
    for (const std::string& file : set.description.files) EXPECT_NE(file, "SOLUC.DBF");
  }
  // A set restored by name, the export's own: school A again.
  ASSERT_EQ(Transvelor({"restore", sets[2].name}).status, 0);
  EXPECT_EQ(Tables(work_), a);
}

TEST_F(BackupSets, AHeldTableRefusesTheRestoreAndChangesNothing) {
  Export("a.xml");
  Export("b.xml");
  const Files b = PlainFiles(work_);
  const auto before = worktables::ListBackupSets(work_);
  {
    // A table held open makes the restore fail with status 1 and name the table. The inner scope
    // closes the handle before the folder is compared.
    const env::FileHandle held =
        env::FileHandle::Open(work_ / "PROFT.DBF", env::ShareMode::kShared);
    const ChildRun run = Transvelor({"restore"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("PROFT.DBF"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("vuelva a restaurar"), std::string::npos) << run.output;
  }
  // All plain files are compared, the generation record included: the refused restore wrote
  // nothing and made no new set.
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
  // Twelve exports make eleven sets, since the first replaces nothing. Only the newest ten of
  // those stay, beside the three entries made by hand.
  for (int i = 0; i < 12; ++i) Export(i % 2 == 0 ? "a.xml" : "b.xml");

  const auto sets = worktables::ListBackupSets(work_);
  ASSERT_EQ(sets.size(), 13u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(sets[i].state, worktables::SetState::kComplete);
  // The program's sets come first, then the damaged set, the foreign folder and the stray file.
  // None of the hand-made entries is pruned, though the damaged set is the oldest.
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
  // A damaged set is listed, but asking for it by name is refused with status 1.
  const ChildRun refused = Transvelor({"restore", "20200101-000000"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("no se puede restaurar"), std::string::npos) << refused.output;
}

TEST_F(BackupSets, AnyCharacterOfTheExchangeFilesNameRoundTripsAndItsSetRestores) {
  // Names Windows does not allow (a line break, a tab, double quotes) are left out there.
#ifdef _WIN32
  const fs::path awkward = scratch_ / fs::path(u8"Jefatura 'Ω' año ‘1’.xml");
#else
  // Quotes, a line break, a tab and a percent sign followed by digits must all survive being
  // recorded and read back.
  const fs::path awkward = scratch_ / fs::path(u8"Jefatura \"uno\"\n'Ω'\tdos%41 año.xml");
#endif
  WriteBytes(awkward, SmallSchool(1));
  ExportFile(awkward);
  const Files a = Tables(work_);
  ExportFile(awkward);  // the set it makes holds the tables exported from that name
  Export("b.xml");      // and this one's, the tables of the second export
  const auto sets = worktables::ListBackupSets(work_);
  // The older set was made by the second export of the awkward file and holds the first export's
  // tables. The newer set was made by b.xml's export and holds the second export's tables.
  ASSERT_EQ(sets.size(), 2u);
  for (const auto& set : sets) {
    ASSERT_EQ(set.state, worktables::SetState::kComplete) << set.name << ": " << set.problem;
  }
  // The older set's description records, as what was read, the awkward path itself.
  EXPECT_EQ(worktables::PathOfRecorded(sets[1].description.read), awkward);
  // The newer set carries the generation record of the tables it holds, whose origin is the
  // awkward file.
  const auto kept = worktables::ReadGenerationRecord(work_ / kBackupFolderName / sets[0].name);
  ASSERT_EQ(kept.state, worktables::FoundRecord::State::kFound) << kept.problem;
  EXPECT_EQ(worktables::PathOfRecorded(kept.record.origin->exchange_file), awkward);

  const ChildRun list = Transvelor({"restore", "--list"});
  ASSERT_EQ(list.status, 0) << list.output;
  EXPECT_EQ(list.output.find("DA\xC3\x91"
                             "ADA"),
            std::string::npos)
      << list.output;
  EXPECT_NE(list.output.find("tablas de la exportaci\xC3\xB3n de"), std::string::npos)
      << list.output;
  EXPECT_NE(list.output.find("\xCE\xA9"), std::string::npos) << list.output;
  // The newest set holds the tables the awkward file's second export wrote. Those equal the first
  // export's, so the work folder matches a.
  const ChildRun restore = Transvelor({"restore", sets[0].name});
  ASSERT_EQ(restore.status, 0) << restore.output;
  EXPECT_EQ(Tables(work_), a);
}

// Each case spoils one file of the newest set in its own way and gives the text the refusal must
// contain. spoil returns false when the case cannot be made on this system.
TEST_F(BackupSets, ASetWhoseFilesAreNotThoseItKeptIsRefusedAndListedAsDamaged) {
  const struct {
    const char* what;
    const char* file;
    std::function<bool(const fs::path&)> spoil;  // false: not possible here
    const char* reason;
  } cases[] = {
      {"a byte changed", "PROFT.DBF",
       [](const fs::path& file) {
         std::string bytes = ReadBytes(file);
         // Flipping the low bit of the middle byte keeps the size the same. Only the kept checksum
         // can notice the change.
         bytes[bytes.size() / 2] ^= 1;
         WriteBytes(file, bytes);
         return true;
       },
       "no es el archivo que se guard\xC3\xB3"},
      {"cut short", "ASIGT.DBF",
       [](const fs::path& file) {
         // Halving the file changes its size, so the size that was kept no longer matches.
         fs::resize_file(file, fs::file_size(file) / 2);
         return true;
       },
       "bytes y se guard\xC3\xB3 con"},
      {"a symbolic link", "PROFT.DBF",
       [&](const fs::path& file) {
         const fs::path target = scratch_ / "elsewhere.DBF";
         fs::copy_file(file, target);
         fs::remove(file);
         std::error_code ec;
         // The link points at a copy with the same bytes, so only the kind of file differs. If the
         // link cannot be made, the case is skipped.
         fs::create_symlink(target, file, ec);  // the same bytes, somewhere else
         return !ec;
       },
       "enlace simb\xC3\xB3lico"},
      {"a folder", "AULAT.DBF",
       [](const fs::path& file) {
         fs::remove(file);
         fs::create_directory(file);
         return true;
       },
       "es una carpeta"},
  };
  for (const auto& [what, file, spoil, reason] : cases) {
    SCOPED_TRACE(what);
    // Each case starts from an empty work folder and two exports. That leaves exactly one set,
    // with no damage left from an earlier case.
    fs::remove_all(work_);
    fs::create_directories(work_);
    Export("a.xml");
    Export("b.xml");
    const std::string set = worktables::ListBackupSets(work_).at(0).name;
    if (!spoil(work_ / kBackupFolderName / set / file)) {
      std::cout << "skipped: " << what << " cannot be made here\n";
      continue;
    }
    const Files b = PlainFiles(work_);
    // The restore must refuse both by name and as the default newest set, each time naming the
    // file and the reason.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"restore", set}, std::vector<std::string>{"restore"}}) {
      const ChildRun run = Transvelor(command);
      EXPECT_EQ(run.status, 1) << run.output;
      EXPECT_NE(run.output.find("no se puede restaurar"), std::string::npos) << run.output;
      EXPECT_NE(run.output.find(file), std::string::npos) << run.output;
      EXPECT_NE(run.output.find(reason), std::string::npos) << run.output;
    }
    // The work folder is unchanged after both refused restores.
    EXPECT_EQ(PlainFiles(work_), b);
    const ChildRun list = Transvelor({"restore", "--list"});
    EXPECT_NE(list.output.find(set + "  DA\xC3\x91"
                                     "ADA: "),
              std::string::npos)
        << list.output;
    EXPECT_NE(list.output.find(reason), std::string::npos) << list.output;
  }
}

TEST_F(BackupSets, ASetMadeBeforeChecksumsWereKeptStillListsAndRestores) {
  Export("a.xml");
  const Files a = Tables(work_);
  Export("b.xml");
  const std::string set = worktables::ListBackupSets(work_).at(0).name;
  const fs::path folder = work_ / kBackupFolderName / set;
  // The set as an earlier version left it: no generation record, names alone.
  fs::remove(folder / worktables::kGenerationRecordName);
  // The description is rebuilt with file names alone, without sizes or checksums, and with no
  // generation record beside it.
  std::string description =
      "TransVelorOrtelia copia 1\nfecha\t11/12/2026 16:48:00\nejecucion\texportaci\xF3n\n"
      "leido\tC:\\Datos\\b.xml\n";
  // Every file in the set is listed, except the description file itself.
  for (const auto& [name, bytes] : PlainFiles(folder)) {
    if (name != worktables::kSetDescriptionName) description += "archivo\t" + name + "\n";
  }
  WriteBytes(folder / worktables::kSetDescriptionName, description + "fin\n");

  ChildRun list = Transvelor({"restore", "--list"});
  EXPECT_NE(list.output.find(set + "  11/12/2026 16:48:00  exportaci\xC3\xB3n de C:\\Datos\\b.xml"),
            std::string::npos)
      << list.output;
  EXPECT_NE(list.output.find("tablas sin registro de generaci\xC3\xB3n"), std::string::npos)
      << list.output;
  // What can be checked still is: each table must open as a table.
  const std::string teachers = ReadBytes(folder / "PROFT.DBF");
  WriteBytes(folder / "PROFT.DBF", "not a table");
  const ChildRun refused = Transvelor({"restore", set});
  EXPECT_EQ(refused.status, 1) << refused.output;
  EXPECT_NE(refused.output.find("PROFT.DBF no se puede leer como tabla dBase"), std::string::npos)
      << refused.output;
  list = Transvelor({"restore", "--list"});
  EXPECT_NE(list.output.find(set + "  DA\xC3\x91"
                                   "ADA: PROFT.DBF"),
            std::string::npos)
      << list.output;

  // With the real bytes back, the same set restores.
  WriteBytes(folder / "PROFT.DBF", teachers);
  const ChildRun restored = Transvelor({"restore", set});
  ASSERT_EQ(restored.status, 0) << restored.output;
  EXPECT_EQ(Tables(work_), a);
  // The restore records a generation of unknown origin.
  const auto record = worktables::ReadGenerationRecord(work_);
  ASSERT_EQ(record.state, worktables::FoundRecord::State::kFound) << record.problem;
  // No origin is recorded, since the set has no generation record to carry one. The restored set's
  // name is recorded instead.
  EXPECT_FALSE(record.record.origin.has_value());
  EXPECT_EQ(record.record.restored_set, set);
}

TEST_F(BackupSets, AnEmptySetNameIsAWrongCommandLine) {
  Export("a.xml");
  Export("b.xml");
  const Files b = PlainFiles(work_);
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"restore", ""},
        std::vector<std::string>{"import", Utf8(scratch_ / "a.xml"), "--tables-of", ""}}) {
    const ChildRun run = Transvelor(command);
    EXPECT_EQ(run.status, 2) << command[0] << ": " << run.output;
  }
  EXPECT_EQ(PlainFiles(work_), b);
}

// A set edited by hand is restored only as the program would have made it: tables an export
// writes, each once, and exactly the files its description lists. Anything else refuses the
// restore and changes nothing; the set stays as it is.
TEST_F(BackupSets, AHandEditedSetIsRefusedAndChangesNothing) {
  Export("a.xml");
  // Files that exports never write sit in the work folder, so the cases can name them in the set's
  // description.
  WriteBytes(work_ / "SOLUC.DBF", "the solution");
  WriteBytes(work_ / "notas.txt", "the user's notes");
  Export("b.xml");
  const Files b = PlainFiles(work_);
  const std::string name = worktables::ListBackupSets(work_).at(0).name;
  const fs::path set = work_ / kBackupFolderName / name;
  // The set as the export left it, compared again at the end.
  const Files kept = PlainFiles(set);
  const std::string description = kept.at("copia.txt");
  // The description with one more file listed, with its size and checksum as the program
  // keeps them (those of `bytes`).
  const std::string by_hand = "a file put there by hand";
  const auto listing = [&](const std::string& file, const std::string& bytes) {
    std::string text = description;
    // The new line goes just before the first file line: find returns the newline that ends the
    // previous line, and +1 inserts after it. With no such line, npos + 1 wraps to 0 and the text
    // goes at the start.
    text.insert(text.find("\narchivo\t") + 1, "archivo\t" + file + "\t" +
                                                  std::to_string(bytes.size()) + "\t" +
                                                  Sha256::HexOf(bytes) + "\n");
    return text;
  };
  // Each case writes a changed description, and sometimes a file beside it, then expects a refusal
  // naming the problem. The cases cover a name exports never write, the same table twice by letter
  // case, a listed file that is absent, and a description truncated by four characters.
  const struct {
    const char* what;
    std::string description;
    std::string extra_file;  // put in the set too
    std::string message;
  } cases[] = {
      {"Velorim's solution added to the list", listing("SOLUC.DBF", by_hand), "SOLUC.DBF",
       "nombra SOLUC.DBF, que no es una tabla de las que escribe la exportaci\xC3\xB3n"},
      {"a file of the user's added to the list", listing("notas.txt", by_hand), "notas.txt",
       "nombra notas.txt, que no es una tabla"},
#ifndef _WIN32
      // Two files whose names differ in letter case only (where the file system keeps them).
      {"a table listed twice", listing("proft.dbf", by_hand), "proft.dbf", " dos veces"},
#endif
      {"a listed table gone", listing("PERIODOS.MDX", by_hand), "", "falta PERIODOS.MDX"},
      {"the description cut short", description.substr(0, description.size() - 4), "",
       "copia.txt no se entiende"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(set / "copia.txt", c.description);
    // The extra file is written so the listed name exists, and the refusal rests on the name
    // rather than on a missing file.
    if (!c.extra_file.empty()) WriteBytes(set / c.extra_file, by_hand);
    const ChildRun run = Transvelor({"restore", name});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("no se puede restaurar"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(PlainFiles(work_), b);
    // Removing the extra file keeps the next case's set as the export left it, apart from the
    // description rewritten at the top of the loop.
    if (!c.extra_file.empty()) fs::remove(set / c.extra_file);
  }
  WriteBytes(set / "copia.txt", description);
  // With the description put back, the set must equal what was kept: no refused restore changed
  // it.
  EXPECT_EQ(PlainFiles(set), kept);
}

}  // namespace
}  // namespace tv
