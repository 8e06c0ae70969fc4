// A kill or a failed write at any file operation of an export or an import, counted one by
// one: the work folder is afterwards the old set or the new set of tables, byte for byte,
// and an earlier result file the old one or the new one; what the stopped run left behind
// is gone once the next run has started.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_bytes.h"
#include "import/earlier_results.h"
#include "small_school.h"
#include "temp_folder.h"
#include "undated_tables.h"
#include "util/cp1252.h"
#include "util/env.h"
#include "util/env_fault.h"
#include "util/run_error.h"
#include "util/sha256.h"
#include "worktables/backup_sets.h"
#include "worktables/folder_commit.h"
#include "worktables/generation_record.h"
#include "worktables/work_folder_lock.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// A generation record without what differs from one run to the next (its id and the one it
// replaced, its dates): what it says of the tables and the exchange file. A file it
// fingerprints that lies beside it, `files`, with those very bytes is recorded as such: a
// table written on another day has other bytes, and the same contents.
std::string WhatItRecords(const std::string& text, const Files& files) {
  auto record = worktables::GenerationRecord::Parse(text);
  if (!record) return "a damaged generation record: " + text;
  record->id = record->previous = record->made = "-";
  if (record->origin) record->origin->exported = "-";
  for (worktables::PlacedFile& placed : record->files) {
    const auto file = files.find(placed.name);
    if (file != files.end() && file->second.size() == placed.fingerprint.size &&
        Sha256::HexOf(file->second) == placed.fingerprint.sha256) {
      placed.fingerprint = {0, "the file beside it"};
    }
  }
  return record->Serialize();
}

// The plain files of a folder, and separately every other name in it (folders, and the
// names the program keeps for itself while it works, which start with a dot). The tables'
// generation record is one of the set, by what it records. The tables are compared without
// the dates of their format: a run may end on the day after the one it is compared with.
Files Snapshot(const fs::path& folder, std::vector<std::string>* others = nullptr) {
  Files files = PlainFiles(folder, others);
  std::erase_if(files, [others](const auto& file) {
    if (file.first[0] != '.' || file.first == worktables::kGenerationRecordName) return false;
    if (others) others->push_back(file.first);
    return true;
  });
  if (const auto record = files.find(worktables::kGenerationRecordName); record != files.end()) {
    record->second = WhatItRecords(record->second, files);
  }
  return WithoutFormatDates(std::move(files));
}

// The tables alone, without the generation record: a restore puts back the tables of a set
// under a record of its own, which says that a restore put them there.
Files TablesOf(Files files) {
  files.erase(worktables::kGenerationRecordName);
  return files;
}

std::string Names(const Files& files) {
  std::string names;
  for (const auto& [name, content] : files) names += name + " ";
  return names;
}

// The failures the test aid can make, taken in turn.
const char* const kFaultKinds[] = {"disk-full", "permission", "sharing"};

// The message of a run that a failure ended says why on its first line, once, and says no
// part of it twice ("No se puede crear la carpeta X: No se puede crear la carpeta X: ...").
// A table held open is said in the user's words rather than the system's.
void ExpectTheReasonFirst(const std::string& output, const std::string& kind,
                          const std::string& when) {
  const std::string line = output.substr(0, output.find('\n'));
  const env::FaultKind fault = kind == "disk-full"    ? env::FaultKind::kDiskFull
                               : kind == "permission" ? env::FaultKind::kPermission
                                                      : env::FaultKind::kSharing;
  const std::string reason = Cp1252ToUtf8(env::FaultReason(fault));
  std::size_t times = 0;
  for (std::size_t at = line.find(reason); at != std::string::npos; at = line.find(reason, at + 1))
    ++times;
  const bool held = fault == env::FaultKind::kSharing &&
                    line.find("la tiene abierta otro programa") != std::string::npos;
  EXPECT_TRUE(times == 1 || (held && times == 0)) << when << ": " << output;
  EXPECT_EQ(output.find("Input/output error"), std::string::npos) << when << ": " << output;
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t colon = line.find(": ", start);
    parts.push_back(line.substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 2;
  }
  std::sort(parts.begin(), parts.end());
  EXPECT_EQ(std::adjacent_find(parts.begin(), parts.end()), parts.end())
      << when << ": a part said twice: " << output;
}

class CommitPoints : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(scratch_ / "in");
    WriteBytes(scratch_ / "in" / "a.xml", SmallSchool(1));
    WriteBytes(scratch_ / "in" / "b.xml", SmallSchool(2));
  }

  ChildRun Transvelor(const std::vector<std::string>& arguments,
                      const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    return RunChild(BuildProgram("transvelor"), arguments, environment);
  }
  ChildRun Export(const std::string& school, const fs::path& work,
                  const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    return Transvelor({"export", (scratch_ / "in" / school).string(), "--work-folder",
                       work.string(), "--program-folder", env::ProgramFolder().string()},
                      environment);
  }
  ChildRun Import(const fs::path& input, const fs::path& work,
                  const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    return Transvelor({"import", input.string(), "--work-folder", work.string()}, environment);
  }

  // How many file operations a run makes: the first crash point it gets past, less one.
  template <typename Run>
  static int OperationCount(Run run) {
    int low = 0, high = 1;  // the run gets past `high` crash points? Doubling, then halving.
    while (run({{"TRANSVELOR_TEST_CRASH_AT", std::to_string(high)}}).status ==
           env::kTestCrashStatus) {
      low = high;
      high *= 2;
    }
    while (high - low > 1) {
      const int middle = (low + high) / 2;
      if (run({{"TRANSVELOR_TEST_CRASH_AT", std::to_string(middle)}}).status ==
          env::kTestCrashStatus) {
        low = middle;
      } else {
        high = middle;
      }
    }
    return low;
  }

  // Whether a message names a file of the run: in the scratch folder or the program's own.
  bool NamesAFile(const std::string& message) const {
    return message.find(scratch_.string()) != std::string::npos ||
           message.find(env::ProgramFolder().string()) != std::string::npos;
  }

  TempFolder temp_;
  const fs::path scratch_ = temp_.Path();
};

// An export of school B over an earlier export of school A (with a frame table of an older
// version beside it, which the export removes), stopped or failed at each file operation.
class ExportPoints : public CommitPoints {
 protected:
  void SetUp() override {
    CommitPoints::SetUp();
    old_folder_ = scratch_ / "old";
    fs::create_directories(old_folder_);
    ASSERT_EQ(Export("a.xml", old_folder_).status, 0);
    WriteBytes(old_folder_ / "JORNADAS.DBF", "a frame table of an older version");
    old_ = Snapshot(old_folder_);
    const fs::path reference = scratch_ / "reference";
    CopyFolder(old_folder_, reference);
    const ChildRun run = Export("b.xml", reference);
    ASSERT_EQ(run.status, 0) << run.output;
    new_ = Snapshot(reference);
    ASSERT_NE(old_, new_);
    ASSERT_EQ(new_.count("JORNADAS.DBF"), 0u);
    work_ = scratch_ / "work";
  }

  // The folder is the old set or the new set, and nothing else is left in it. With the new
  // set, the old one is a complete backup set; with the old set, no set was made.
  void ExpectOldOrNew(const std::string& when) {
    std::vector<std::string> others;
    const Files now = Snapshot(work_, &others);
    std::erase(others, worktables::kBackupFolderName);
    std::erase(others, worktables::kLockFileName);  // the folder's lock file stays
    EXPECT_TRUE(now == old_ || now == new_) << when << ": a mixed folder: " << Names(now);
    EXPECT_TRUE(others.empty()) << when << ": left behind: " << others.front();
    const auto sets = worktables::ListBackupSets(work_);
    if (now == new_) {
      ASSERT_EQ(sets.size(), 1u) << when;
      EXPECT_EQ(sets[0].state, worktables::SetState::kComplete) << when << ": " << sets[0].problem;
      Files kept = Snapshot(work_ / worktables::kBackupFolderName / sets[0].name);
      kept.erase(worktables::kSetDescriptionName);
      EXPECT_EQ(kept, old_) << when;
    } else {
      EXPECT_TRUE(sets.empty()) << when << ": " << sets.front().name;
    }
  }

  fs::path old_folder_, work_;
  Files old_, new_;
};

// Kills and failures are suites of their own, so that each fits a test's time under Wine.
using ExportKills = ExportPoints;
using ExportFailures = ExportPoints;

TEST_F(ExportKills, AKillAtAnyFileOperationLeavesTheOldOrTheNewTables) {
  int n = 1;
  for (;; ++n) {
    CopyFolder(old_folder_, work_);
    const ChildRun run = Export("b.xml", work_, {{"TRANSVELOR_TEST_CRASH_AT", std::to_string(n)}});
    if (run.status == 0) break;  // past the last operation
    ASSERT_EQ(run.status, env::kTestCrashStatus) << "point " << n << ": " << run.output;
    worktables::CompleteInterruptedCommit(work_);
    ExpectOldOrNew("killed at operation " + std::to_string(n) + ", recovered");
    const ChildRun next = Export("b.xml", work_);
    ASSERT_EQ(next.status, 0) << "point " << n << ": " << next.output;
    EXPECT_EQ(Snapshot(work_), new_) << "point " << n;
  }
  // The commit itself (record, moves, removals) lies among the points.
  EXPECT_GT(n, 40);
}

TEST_F(ExportFailures, AFailureAtAnyFileOperationNamesTheFileAndLeavesTheOldOrTheNewTables) {
  const int count = OperationCount([&](const std::vector<std::pair<std::string, std::string>>& e) {
    CopyFolder(old_folder_, work_);
    return Export("b.xml", work_, e);
  });
  ASSERT_GT(count, 40);
  for (int n = 1; n <= count; ++n) {
    CopyFolder(old_folder_, work_);
    const std::string fault = std::to_string(n) + ":" + kFaultKinds[n % 3];
    const ChildRun run = Export("b.xml", work_, {{"TRANSVELOR_TEST_FAIL_AT", fault}});
    const std::string when = "failure " + fault;
    if (run.status == 0) {
      // Only clearing up after a complete commit may fail without failing the run.
      EXPECT_EQ(Snapshot(work_), new_) << when;
    } else {
      EXPECT_EQ(run.status, 1) << when << ": " << run.output;
      EXPECT_TRUE(NamesAFile(run.output)) << when << ": the message names no file: " << run.output;
      ExpectTheReasonFirst(run.output, kFaultKinds[n % 3], when);
      const Files now = Snapshot(work_);
      EXPECT_TRUE(now == old_ || now == new_) << when << ": a mixed folder: " << Names(now);
      // A failed run that left the old tables took the backup set it began with it.
      if (now == old_) {
        EXPECT_EQ(worktables::ListBackupSets(work_).size(), 0u) << when;
      }
    }
    worktables::CompleteInterruptedCommit(work_);
    ExpectOldOrNew(when + ", recovered");
  }
}

// The put-back of a failed commit, step by step: the folder is the old set right after
// the failing run, for every operation of the commit's moves.
TEST_F(ExportFailures, AFailedMoveOfTheCommitPutsTheOldTablesBack) {
  const int count = OperationCount([&](const std::vector<std::pair<std::string, std::string>>& e) {
    CopyFolder(old_folder_, work_);
    return Export("b.xml", work_, e);
  });
  int put_back = 0;
  for (int n = 1; n <= count; ++n) {
    CopyFolder(old_folder_, work_);
    const ChildRun run =
        Export("b.xml", work_, {{"TRANSVELOR_TEST_FAIL_AT", std::to_string(n) + ":sharing"}});
    // The failures of the moves themselves, not of the checks or the record before them.
    if (run.output.find("No se puede reemplazar") == std::string::npos ||
        run.output.find("otro programa") != std::string::npos ||
        run.output.find(".transvelor-commit") != std::string::npos) {
      continue;
    }
    ++put_back;
    EXPECT_EQ(Snapshot(work_), old_) << "failure at " << n << ": " << run.output;
    ExpectOldOrNew("failure at " + std::to_string(n));
  }
  // One failed move per new table at least.
  EXPECT_GE(put_back, 9);
}

// A restore of school A's tables (the backup set an export of school B left), failed at
// each file operation: the folder holds school B's tables or school A's, and the message
// says why (a disk that fills up during a restore is said to be full).
class RestorePoints : public ExportPoints {
 protected:
  void SetUp() override {
    ExportPoints::SetUp();
    school_a_ = old_;  // with the frame table of an older version, which the set keeps too
    ASSERT_EQ(Export("b.xml", old_folder_).status, 0);
    school_b_ = Snapshot(old_folder_);
    ASSERT_EQ(school_b_, new_);
  }
  ChildRun Restore(const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    return Transvelor({"restore", "--work-folder", work_.string()}, environment);
  }
  Files school_a_, school_b_;
};

using RestoreFailures = RestorePoints;

TEST_F(RestoreFailures, AFailureAtAnyFileOperationSaysWhyAndLeavesOneSetOfTables) {
  const int count = OperationCount([&](const std::vector<std::pair<std::string, std::string>>& e) {
    CopyFolder(old_folder_, work_);
    return Restore(e);
  });
  ASSERT_GT(count, 20);
  for (int n = 1; n <= count; ++n) {
    CopyFolder(old_folder_, work_);
    const std::string fault = std::to_string(n) + ":" + kFaultKinds[n % 3];
    const ChildRun run = Restore({{"TRANSVELOR_TEST_FAIL_AT", fault}});
    const std::string when = "failure " + fault;
    const Files now = Snapshot(work_);
    // School A's tables come back under the record of the restore that put them there.
    const auto restored = [&](const Files& files) {
      const auto record = files.find(worktables::kGenerationRecordName);
      return TablesOf(files) == TablesOf(school_a_) && record != files.end() &&
             record->second.find(std::string("ejecucion\t") +
                                 worktables::GenerationRecord::kRestore + "\n") !=
                 std::string::npos;
    };
    if (run.status == 0) {
      EXPECT_TRUE(restored(now)) << when << ": " << Names(now);
    } else {
      EXPECT_EQ(run.status, 1) << when << ": " << run.output;
      EXPECT_TRUE(NamesAFile(run.output)) << when << ": the message names no file: " << run.output;
      ExpectTheReasonFirst(run.output, kFaultKinds[n % 3], when);
      EXPECT_TRUE(now == school_b_ || restored(now)) << when << ": a mixed folder: " << Names(now);
    }
    worktables::CompleteInterruptedCommit(work_);
    const Files recovered = Snapshot(work_);
    EXPECT_TRUE(recovered == school_b_ || restored(recovered)) << when << ", recovered";
  }
}

// An import of school A's tables over an earlier result file, stopped or failed at each file
// operation: the result is the old one or the new one, and no temporary file survives the
// next import.
class ImportPoints : public CommitPoints {
 protected:
  void SetUp() override {
    CommitPoints::SetUp();
    work_ = scratch_ / "work";
    fs::create_directories(work_);
    ASSERT_EQ(Export("a.xml", work_).status, 0);
    const ChildRun solved =
        RunChild(BuildProgram("sample-solver"), {"--work-folder", work_.string()});
    ASSERT_EQ(solved.status, 0) << solved.output;
    tables_ = Snapshot(work_);
    input_ = scratch_ / "in" / "a.xml";
    output_ = scratch_ / "in" / "ResultadoVelora.xml";
    const ChildRun run = Import(input_, work_);
    ASSERT_EQ(run.status, 0) << run.output;
    new_ = WithoutDate(ReadBytes(output_));
    WriteBytes(output_, old_);
  }

  // The result file carries the time it was written.
  static std::string WithoutDate(const std::string& text) {
    return std::regex_replace(text, std::regex("fecha=\"[^\"]*\""), "fecha=\"\"");
  }

  void ExpectOldOrNewResult(const std::string& when) {
    const std::string now = ReadBytes(output_);
    EXPECT_TRUE(now == old_ || WithoutDate(now) == new_) << when << ": " << now.substr(0, 200);
  }

  std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch_ / "in")) {
      const std::string name = entry.path().filename().string();
      // The earlier results an import keeps are no leftovers.
      if (name != "a.xml" && name != "b.xml" && name != output_.filename().string() &&
          name != kEarlierResultsFolder) {
        names.push_back(name);
      }
    }
    return names;
  }

  fs::path work_, input_, output_;
  Files tables_;
  const std::string old_ = "<resultado anterior/>\n";
  std::string new_;
};

using ImportKills = ImportPoints;
using ImportFailures = ImportPoints;

TEST_F(ImportKills, AKillAtAnyFileOperationLeavesTheOldOrTheNewResult) {
  int n = 1;
  for (;; ++n) {
    WriteBytes(output_, old_);
    const ChildRun run = Import(input_, work_, {{"TRANSVELOR_TEST_CRASH_AT", std::to_string(n)}});
    if (run.status == 0) break;
    ASSERT_EQ(run.status, env::kTestCrashStatus) << "point " << n << ": " << run.output;
    ExpectOldOrNewResult("killed at operation " + std::to_string(n));
    const ChildRun next = Import(input_, work_);
    ASSERT_EQ(next.status, 0) << "point " << n << ": " << next.output;
    EXPECT_EQ(WithoutDate(ReadBytes(output_)), new_) << "point " << n;
    EXPECT_EQ(Leftovers(), std::vector<std::string>()) << "point " << n;
  }
  EXPECT_GT(n, 10);
  EXPECT_EQ(Snapshot(work_), tables_);
}

TEST_F(ImportFailures, AFailureAtAnyFileOperationNamesTheFileAndLeavesTheOldOrTheNewResult) {
  const int count = OperationCount([&](const std::vector<std::pair<std::string, std::string>>& e) {
    WriteBytes(output_, old_);
    return Import(input_, work_, e);
  });
  ASSERT_GT(count, 10);
  for (int n = 1; n <= count; ++n) {
    WriteBytes(output_, old_);
    const std::string fault = std::to_string(n) + ":" + kFaultKinds[n % 3];
    const ChildRun run = Import(input_, work_, {{"TRANSVELOR_TEST_FAIL_AT", fault}});
    const std::string when = "failure " + fault;
    if (run.status == 0) {
      EXPECT_EQ(WithoutDate(ReadBytes(output_)), new_) << when;
    } else {
      EXPECT_EQ(run.status, 1) << when << ": " << run.output;
      EXPECT_TRUE(NamesAFile(run.output)) << when << ": the message names no file: " << run.output;
      ExpectTheReasonFirst(run.output, kFaultKinds[n % 3], when);
      ExpectOldOrNewResult(when);
    }
    ASSERT_EQ(Import(input_, work_).status, 0) << when;
    EXPECT_EQ(Leftovers(), std::vector<std::string>()) << when;
  }
  EXPECT_EQ(Snapshot(work_), tables_);
}

}  // namespace
}  // namespace tv
