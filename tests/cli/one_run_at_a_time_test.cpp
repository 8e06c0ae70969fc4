// Two runs on one work folder. While the first holds the folder (waiting at the frame
// question, or stopped by the test aid in the middle of its commit or of its output), a
// second run of any kind is refused at once: exit status 4, a message that says which run
// holds the folder, and the folder exactly as it was. The first then finishes as it would
// have alone.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "export/export_run.h"
#include "file_bytes.h"
#include "scripted_ui.h"
#include "small_school.h"
#include "temp_folder.h"
#include "undated_tables.h"
#include "util/env.h"
#include "worktables/backup_sets.h"
#include "worktables/generation_record.h"
#include "worktables/work_folder_lock.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Every file under a folder, by its path inside it, with its bytes; folders end in "/".
Files Tree(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).generic_string();
    files[entry.is_directory() ? name + "/" : name] =
        entry.is_directory() ? "" : ReadBytes(entry.path());
  }
  return files;
}

// The tables and other plain files of a work folder, without the program's own (their names
// start with a dot), and without the dates of the tables' format: the run compared with one
// alone may end on the next day.
Files Tables(const fs::path& folder) {
  Files files = PlainFiles(folder);
  std::erase_if(files, [](const auto& file) { return file.first[0] == '.'; });
  return WithoutFormatDates(std::move(files));
}

// Waits until `file` exists; false after a minute (Wine starts a program slowly).
bool AppearsSoon(const fs::path& file) {
  for (int i = 0; i < 3000; ++i) {
    if (fs::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The result file carries the time it was written.
std::string WithoutDate(std::string text) {
  const std::size_t at = text.find("fecha=\"");
  if (at != std::string::npos) text.erase(at, text.find('"', at + 7) - at);
  return text;
}

// The runs of the command line, and how each names itself to a run it refuses.
enum class Kind { kExport, kDryRun, kImport, kRestore, kList };
struct KindInfo {
  Kind kind;
  const char* name;
  const char* holder;  // UTF-8
};
const KindInfo kKinds[] = {
    {Kind::kExport, "export", "una exportación"},
    {Kind::kDryRun, "dry run", "una exportación de prueba"},
    {Kind::kImport, "import", "una importación"},
    {Kind::kRestore, "restore", "una restauración"},
    {Kind::kList, "restore --list", "una consulta de las copias de seguridad"},
};

// Stands for a person who takes their time over the frame question: it waits there until
// the test lets it go, then chooses the first frame.
class SlowUi : public ScriptedUi {
 public:
  FrameChoice AskForFrames(const std::vector<TimeFrame>& frames) override {
    std::unique_lock<std::mutex> hold(mutex_);
    asked_ = true;
    changed_.notify_all();
    changed_.wait(hold, [this] { return answered_; });
    return {FrameChoice::Kind::kAccepted, {frames.front().code}};
  }
  bool WaitUntilAsked() {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::minutes(1), [this] { return asked_; });
  }
  void Answer() {
    std::lock_guard<std::mutex> hold(mutex_);
    answered_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool asked_ = false;
  bool answered_ = false;
};

class OneRunAtATime : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(in_);
    WriteBytes(in_ / "a.xml", SmallSchool(1));
    WriteBytes(in_ / "b.xml", SmallSchool(2));
    WriteBytes(in_ / "c.xml", SmallSchool(3));
    // School A's tables kept in a backup set, school B's in the folder, and a solution of
    // B's timetable: every kind of run has something to do.
    fs::create_directories(prepared_);
    for (const char* school : {"a.xml", "b.xml"}) {
      const ChildRun run = Transvelor(Arguments(Kind::kExport, prepared_, school));
      ASSERT_EQ(run.status, 0) << run.output;
    }
    const ChildRun solved =
        RunChild(BuildProgram("sample-solver"), {"--work-folder", prepared_.string()});
    ASSERT_EQ(solved.status, 0) << solved.output;
  }

  std::vector<std::string> Arguments(Kind kind, const fs::path& work,
                                     const char* school = "a.xml") const {
    const std::vector<std::string> folder = {"--work-folder", work.string()};
    std::vector<std::string> words;
    switch (kind) {
      case Kind::kExport:
      case Kind::kDryRun:
        words = {"export", (in_ / school).string(), "--program-folder",
                 env::ProgramFolder().string()};
        if (kind == Kind::kDryRun) words.push_back("--dry-run");
        break;
      case Kind::kImport:
        words = {"import", (in_ / "b.xml").string()};
        break;
      case Kind::kRestore:
        words = {"restore"};
        break;
      case Kind::kList:
        words = {"restore", "--list"};
        break;
    }
    words.insert(words.end(), folder.begin(), folder.end());
    return words;
  }

  static ChildRun Transvelor(const std::vector<std::string>& arguments,
                             const Environment& environment = {}) {
    return RunChild(BuildProgram("transvelor"), arguments, environment);
  }

  // What a run leaves, to compare with the same run alone: the tables, and for an import
  // its result file, for a list what it printed.
  struct Outcome {
    int status = -1;
    Files tables;
    std::string result;
    bool operator==(const Outcome&) const = default;
  };
  Outcome OutcomeOf(Kind kind, const fs::path& work, const ChildRun& run) const {
    Outcome outcome{run.status, Tables(work), ""};
    if (kind == Kind::kImport) outcome.result = WithoutDate(ReadBytes(in_ / "ResultadoVelorb.xml"));
    if (kind == Kind::kList) outcome.result = run.output;
    return outcome;
  }
  // The run alone on a fresh copy of the prepared folder.
  Outcome Alone(Kind kind) {
    const fs::path work = scratch_ / "alone";
    CopyFolder(prepared_, work);
    return OutcomeOf(kind, work, Transvelor(Arguments(kind, work)));
  }

  // Every other kind of run, started while `first` holds `work`: refused at once, saying
  // that `first` holds the folder, and the folder as it was.
  void ExpectEverySecondRefused(const KindInfo& first, const fs::path& work) {
    for (const KindInfo& second : kKinds) {
      SCOPED_TRACE(std::string(second.name) + " while " + first.name + " holds the folder");
      const Files before = Tree(work);
      const ChildRun run = Transvelor(Arguments(second.kind, work));
      EXPECT_EQ(run.status, 4) << run.output;
      EXPECT_NE(run.output.find("Otra ejecución de TransVelorOrtelia está usando la carpeta de "
                                "trabajo " +
                                work.string() + " (" + first.holder + ", desde "),
                std::string::npos)
          << run.output;
      EXPECT_NE(run.output.find("no ha cambiado nada"), std::string::npos) << run.output;
      EXPECT_EQ(Tree(work), before);
    }
  }

  // Nothing of the runs is left but the folder's lock file (the tables' generation record
  // is one of the set).
  static void ExpectNothingLeft(const fs::path& work) {
    for (const auto& entry : fs::directory_iterator(work)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name[0] != '.' || name == worktables::kLockFileName ||
                  name == worktables::kGenerationRecordName)
          << "left behind: " << name;
    }
  }

  // The first run as a process of its own, stopped by the test aid at the first file
  // operation at `where`; every second run is refused; let go, it finishes as it would alone.
  void HoldAndTry(Kind kind, const char* where) {
    const KindInfo& first = kKinds[static_cast<int>(kind)];
    const Outcome alone = Alone(kind);
    ASSERT_EQ(alone.status, 0) << first.name;
    const fs::path work = scratch_ / "work";
    CopyFolder(prepared_, work);
    const fs::path hold = scratch_ / "held";
    StartedChild held(
        BuildProgram("transvelor"), Arguments(kind, work),
        {{"TRANSVELOR_TEST_HOLD_AT", where}, {"TRANSVELOR_TEST_HOLD_FILE", hold.string()}});
    ASSERT_TRUE(AppearsSoon(hold)) << first.name << " never reached " << where;
    ExpectEverySecondRefused(first, work);
    fs::remove(hold);
    const ChildRun run = held.Wait();
    EXPECT_EQ(OutcomeOf(kind, work, run), alone) << run.output;
    ExpectNothingLeft(work);
  }

  // The first run in this process, waiting at the frame question.
  void AskAndTry(Kind kind) {
    const KindInfo& first = kKinds[static_cast<int>(kind)];
    const RunFolders folders{scratch_ / "work", env::ProgramFolder()};
    auto run = [&](ExportUserInterface& ui) {
      fs::path selected;
      return kind == Kind::kExport ? RunExport(folders, ui, selected)
                                   : RunExportDryRun(folders, ui, selected);
    };
    ScriptedUi quick;
    quick.file = in_ / "c.xml";
    quick.frame_answers = {{FrameChoice::Kind::kAccepted, {"501"}}};
    CopyFolder(prepared_, folders.work_folder);
    ASSERT_EQ(run(quick).outcome, RunOutcome::kFinished);
    const Files alone = Tables(folders.work_folder);

    CopyFolder(prepared_, folders.work_folder);
    SlowUi slow;
    slow.file = in_ / "c.xml";
    RunReport report;
    std::thread asking([&] { report = run(slow); });
    if (slow.WaitUntilAsked()) ExpectEverySecondRefused(first, folders.work_folder);
    slow.Answer();
    asking.join();
    EXPECT_EQ(report.outcome, RunOutcome::kFinished);
    EXPECT_EQ(slow.messages, quick.messages);
    EXPECT_EQ(Tables(folders.work_folder), alone);
    ExpectNothingLeft(folders.work_folder);
  }

  TempFolder temp_;
  const fs::path scratch_ = temp_.Path();
  const fs::path in_ = scratch_ / "in";
  const fs::path prepared_ = scratch_ / "prepared";
};

// Each first run a suite of its own, so that each fits a test's time under Wine.
using FirstAtTheFrameQuestion = OneRunAtATime;
using FirstHeldMidCommit = OneRunAtATime;
using FirstHeldMidWork = OneRunAtATime;

TEST_F(FirstAtTheFrameQuestion, Export) { AskAndTry(Kind::kExport); }
TEST_F(FirstAtTheFrameQuestion, DryRun) { AskAndTry(Kind::kDryRun); }
// The commit has begun: the record is written and the first tables have moved in.
TEST_F(FirstHeldMidCommit, Export) { HoldAndTry(Kind::kExport, "reemplazar PROFT.DBF"); }
TEST_F(FirstHeldMidCommit, Restore) { HoldAndTry(Kind::kRestore, "reemplazar PROFT.DBF"); }
TEST_F(FirstHeldMidWork, DryRun) { HoldAndTry(Kind::kDryRun, "crear PROFT.DBF"); }
TEST_F(FirstHeldMidWork, Import) { HoldAndTry(Kind::kImport, "escribir en ResultadoVelor"); }
TEST_F(FirstHeldMidWork, List) { HoldAndTry(Kind::kList, "leer copia.txt"); }

// Where no lock file can be made (a folder that cannot be written, as the test aid makes the
// lock's first try fail), a run that only reads goes on and says so; one that would change
// the folder is refused, naming the lock file, and changes nothing.
TEST_F(OneRunAtATime, AFolderThatCannotBeLockedIsOnlyRead) {
  const struct {
    Kind kind;
    int status;
    const char* says;
  } cases[] = {
      {Kind::kImport, 0, "aviso: 1 carpeta de trabajo leída sin bloquearla"},
      {Kind::kList, 0, "aviso: No se ha podido bloquear la carpeta de trabajo"},
      {Kind::kExport, 1, "no se puede crear su archivo de bloqueo"},
      {Kind::kDryRun, 1, "no se puede crear su archivo de bloqueo"},
      {Kind::kRestore, 1, "no se puede crear su archivo de bloqueo"},
  };
  const fs::path work = scratch_ / "work";
  for (const auto& c : cases) {
    const KindInfo& kind = kKinds[static_cast<int>(c.kind)];
    SCOPED_TRACE(kind.name);
    CopyFolder(prepared_, work);
    fs::remove(work / worktables::kLockFileName);
    const Files before = Tree(work);
    const ChildRun run =
        Transvelor(Arguments(c.kind, work), {{"TRANSVELOR_TEST_FAIL_AT", "1:permission"}});
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    if (c.status != 0) {
      EXPECT_NE(run.output.find(worktables::kLockFileName), std::string::npos) << run.output;
      EXPECT_EQ(Tree(work), before);
    }
  }
}

// A stopped import's temporary result is cleared by whichever run opens the work folder next,
// here a list of the backup sets.
TEST_F(OneRunAtATime, AStoppedImportsTemporaryResultGoesWithTheNextRunOfAnyKind) {
  const fs::path work = scratch_ / "work";
  auto temporary_files = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(in_)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".tmp") != std::string::npos) names.push_back(name);
    }
    return names;
  };
  int stopped_while_writing = 0;
  for (int n = 1;; ++n) {
    CopyFolder(prepared_, work);
    const ChildRun run = Transvelor(Arguments(Kind::kImport, work),
                                    {{"TRANSVELOR_TEST_CRASH_AT", std::to_string(n)}});
    if (run.status == 0) break;
    ASSERT_EQ(run.status, env::kTestCrashStatus) << n << ": " << run.output;
    if (temporary_files().empty()) continue;
    ++stopped_while_writing;
    const ChildRun next = Transvelor(Arguments(Kind::kList, work));
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(temporary_files(), std::vector<std::string>()) << "stopped at " << n;
    ExpectNothingLeft(work);
  }
  EXPECT_GT(stopped_while_writing, 2);
}

}  // namespace
}  // namespace tv
