// A solution imported with the tables it was solved against, on the sample school: the
// export records each generation of tables, and the import finds which one SOLUC.DBF was
// solved against, refuses to map it with tables whose codes now mean something else, and can
// read the old tables from their backup set instead. Also the year check, tables without a
// record or changed by another program, and the earlier result kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <regex>

#include "export/export_run.h"
#include "export/restore_run.h"
#include "import/earlier_results.h"
#include "import/import_run.h"
#include "import_fixture.h"
#include "sample_solver.h"
#include "util/env.h"
#include "worktables/backup_sets.h"
#include "worktables/generation_record.h"

namespace tv::testing_support {
namespace {

namespace fs = std::filesystem;
using worktables::kGenerationRecordName;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string Sample() { return ReadBytes(fs::path(TV_SOURCE_DIR) / "examples" / "centro.xml"); }

// The sample school with a teacher, Jaime Gil Moreno, before José García Martín: he takes
// the code GMJ, García Martín José becomes GMJ1, Gómez Muñoz Juana GMJ2.
std::string WithNamesake() {
  return Replaced(Sample(), "<grupo_datos seq=\"EMPLEADOS\" registros=\"30\">",
                  "<grupo_datos seq=\"EMPLEADOS\" registros=\"31\">\n"
                  "      <grupo_datos>\n"
                  "        <dato nombre_dato=\"X_EMPLEADO\">2099999</dato>\n"
                  "        <dato nombre_dato=\"F_TOMAPOS\">01/09/2026</dato>\n"
                  "        <dato nombre_dato=\"D_DEPARTAMENTO\">Matem\xC3\xA1ticas</dato>\n"
                  "        <dato nombre_dato=\"D_APELLIDO1\">Gil</dato>\n"
                  "        <dato nombre_dato=\"D_APELLIDO2\">Moreno</dato>\n"
                  "        <dato nombre_dato=\"D_NOMBRE\">Jaime</dato>\n"
                  "      </grupo_datos>");
}

std::string OfYear(const std::string& year) {
  return Replaced(Sample(), "<dato nombre_dato=\"C_ANNO\">2026</dato>",
                  "<dato nombre_dato=\"C_ANNO\">" + year + "</dato>");
}

// A result file without the time it was written.
std::string WithoutDate(const std::string& text) {
  return std::regex_replace(text, std::regex("fecha=\"[^\"]*\""), "fecha=\"\"");
}

bool Has(const RunReport& report, EntryKind kind) {
  return std::any_of(report.entries.begin(), report.entries.end(),
                     [&](const ReportEntry& entry) { return entry.kind == kind; });
}

// A work folder where the sample school was exported (both frames), solved and imported.
class SolvedSchool {
 public:
  SolvedSchool() {
    fs::create_directories(work_);
    Export(Sample());
    sample::SolveSample(work_, 1);
    ScriptedUi ui;
    const RunReport first = Import(ui);
    EXPECT_EQ(first.outcome, RunOutcome::kFinished) << Said(ui);
    EXPECT_FALSE(Has(first, EntryKind::kSolutionOfEarlierTables));
    first_result_ = ReadBytes(output_);
  }

  // Exports `school` from the exchange file, with these frames.
  void Export(const std::string& school, std::vector<std::string> frames = {"501", "502"}) {
    WriteBytes(input_, school);
    ScriptedUi ui;
    ui.file = input_;
    ui.frame_answers = {{FrameChoice::Kind::kAccepted, std::move(frames)}};
    fs::path selected;
    EXPECT_EQ(RunExport(folders_, ui, selected).outcome, RunOutcome::kFinished) << Said(ui);
  }

  RunReport Import(ScriptedUi& ui, const ImportOptions& options = {}) {
    ui.file = input_;
    fs::path selected;
    return RunImportWith(folders_, ui, selected, options);
  }

  static std::string Said(const ScriptedUi& ui) {
    std::string text;
    for (const auto& said : {ui.messages, ui.errors}) {
      for (const std::string& message : said) text += message + "\n";
    }
    return text;
  }

  // The newest backup set: the one the last export made.
  std::string NewestSet() const { return worktables::ListBackupSets(work_).at(0).name; }

  TempFolder temp_;
  const fs::path work_ = temp_.Path() / "QTEMP";
  const fs::path input_ = temp_.Path() / "centro.xml";
  const fs::path output_ = temp_.Path() / "ResultadoVelorcentro.xml";
  const RunFolders folders_{work_, fs::path(TV_BINARY_DIR) / "bin"};  // NIVELEX.DBF
  std::string first_result_;
};

class SolutionGeneration : public ::testing::Test, public SolvedSchool {};

TEST(SolutionGenerations, AStaleSolutionIsImportedOnlyWhenNothingItUsesChangedMeaning) {
  using Fixture = SolvedSchool;
  const struct {
    const char* what;
    std::function<void(Fixture&)> change;  // what happens after the solution was solved
    bool imports;
    std::vector<std::string> said;  // what the refusal says
  } cases[] = {
      {"the same file exported again", [](Fixture& f) { f.Export(Sample()); }, true, {}},
      {"the solution's tables restored after another export",
       [](Fixture& f) {
         f.Export(WithNamesake());
         RestoreBackupSet(f.work_, f.NewestSet());  // the tables it was solved against
       },
       true,
       {}},
      {"the solution's tables made by an earlier version, without a record",
       [](Fixture& f) {
         fs::remove(f.work_ / kGenerationRecordName);
         f.Export(Sample());
       },
       true,
       {}},
      {"a teacher added before a namesake",
       [](Fixture& f) { f.Export(WithNamesake()); },
       false,
       {"otro profesor", "PROF 'GMJ'", "Gil Moreno, Jaime", "--tables-of "}},
      {"a teacher added, the unchanged solution's time set later",
       [](Fixture& f) {
         f.Export(WithNamesake());
         fs::last_write_time(f.work_ / "SOLUC.DBF",
                             fs::file_time_type::clock::now() + std::chrono::hours(24));
       },
       false,
       {"otro profesor"}},
      {"a frame dropped",
       [](Fixture& f) { f.Export(Sample(), {"501"}); },
       false,
       {"perder\xED"
        "an su tramo horario",
        "--tables-of "}},
      {"the old generation pruned",
       [](Fixture& f) {
         for (std::size_t i = 0; i <= worktables::kKeptSets; ++i) f.Export(Sample());
       },
       false,
       {"ya no se guardan", "Resuelva de nuevo"}},
  };
  for (const auto& [what, change, imports, said] : cases) {
    SCOPED_TRACE(what);
    Fixture school;
    change(school);
    ScriptedUi ui;
    const RunReport report = school.Import(ui);
    if (imports) {
      ASSERT_EQ(report.outcome, RunOutcome::kFinished) << Fixture::Said(ui);
      EXPECT_TRUE(Has(report, EntryKind::kSolutionOfEarlierTables));
      EXPECT_EQ(WithoutDate(ReadBytes(school.output_)), WithoutDate(school.first_result_));
      continue;
    }
    ASSERT_EQ(report.outcome, RunOutcome::kRefused) << Fixture::Said(ui);
    ASSERT_EQ(ui.messages.size(), 1u) << Fixture::Said(ui);
    for (const std::string& text : said) {
      EXPECT_NE(ui.messages[0].find(text), std::string::npos) << text << " in:\n" << ui.messages[0];
    }
    // Nothing written: the earlier result stays as it was.
    EXPECT_EQ(ReadBytes(school.output_), school.first_result_);
  }
}

TEST_F(SolutionGeneration, TheTablesOfTheSetGiveExactlyTheResultTheOldTablesGave) {
  Export(WithNamesake());
  const std::string set = NewestSet();
  ScriptedUi refused;
  ASSERT_EQ(Import(refused).outcome, RunOutcome::kRefused);
  EXPECT_EQ(refused.questions.size(), 1u);  // the desktop's question, answered no

  ScriptedUi from_set;
  const RunReport report = Import(from_set, {.other_year = false, .tables_of = set});
  ASSERT_EQ(report.outcome, RunOutcome::kFinished) << Said(from_set);
  EXPECT_TRUE(Has(report, EntryKind::kTablesOfBackupSet));
  EXPECT_EQ(WithoutDate(ReadBytes(output_)), WithoutDate(first_result_));

  // The desktop programs ask instead; yes reads the same tables.
  ScriptedUi yes;
  yes.yes_no_answers = {true};
  ASSERT_EQ(Import(yes).outcome, RunOutcome::kFinished) << Said(yes);
  ASSERT_EQ(yes.questions.size(), 1u);
  EXPECT_NE(yes.questions[0].find(set), std::string::npos) << yes.questions[0];
  EXPECT_EQ(WithoutDate(ReadBytes(output_)), WithoutDate(first_result_));

  // Nothing was restored: the work folder keeps the new tables.
  EXPECT_EQ(worktables::ListBackupSets(work_).at(0).name, set);
  ScriptedUi unknown;
  EXPECT_EQ(Import(unknown, {.other_year = false, .tables_of = "20200101-000000"}).outcome,
            RunOutcome::kFailed);
}

TEST_F(SolutionGeneration, AFreshSolutionIsNeverTakenForAStaleOne) {
  Export(WithNamesake());
  // Solved again at once, in the same second as the export, on a clock that then went back.
  sample::SolveSample(work_, 2);
  fs::last_write_time(work_ / "SOLUC.DBF",
                      fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
  ScriptedUi ui;
  const RunReport report = Import(ui);
  ASSERT_EQ(report.outcome, RunOutcome::kFinished) << Said(ui);
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_FALSE(Has(report, EntryKind::kSolutionOfEarlierTables));
  EXPECT_FALSE(Has(report, EntryKind::kSolutionCodeChanged));
}

TEST_F(SolutionGeneration, AFileOfAnotherYearIsRefusedUnlessTheUserSaysSo) {
  WriteBytes(input_, OfYear("2025"));
  const struct {
    const char* what;
    ImportOptions options;
    std::deque<bool> answers;
    RunOutcome outcome;
  } cases[] = {
      {"the command line", {}, {}, RunOutcome::kRefused},
      {"the desktop, answered no", {}, {false}, RunOutcome::kRefused},
      {"--other-year", {.other_year = true, .tables_of = {}}, {}, RunOutcome::kFinished},
      {"the desktop, answered yes", {}, {true}, RunOutcome::kFinished},
  };
  for (const auto& [what, options, answers, outcome] : cases) {
    SCOPED_TRACE(what);
    WriteBytes(output_, first_result_);
    ScriptedUi ui;
    ui.yes_no_answers = answers;
    const RunReport report = Import(ui, options);
    ASSERT_EQ(report.outcome, outcome) << Said(ui);
    if (outcome == RunOutcome::kRefused) {
      ASSERT_EQ(ui.messages.size(), 1u);
      for (const char* code : {"'2025'", "'2026'", "--other-year"}) {
        EXPECT_NE(ui.messages[0].find(code), std::string::npos) << ui.messages[0];
      }
      EXPECT_EQ(ReadBytes(output_), first_result_);
    } else {
      EXPECT_TRUE(Has(report, EntryKind::kOtherYear));
      EXPECT_NE(ReadBytes(output_).find("2025"), std::string::npos);
    }
  }
}

TEST_F(SolutionGeneration, TablesWithoutARecordOrChangedByAnotherProgramAreImportedWithANote) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> change;
    std::optional<EntryKind> note;  // none: refused
  } cases[] = {
      {"a room table changed by another program",
       [](const fs::path& work) {
         std::string table = ReadBytes(work / "AULAT.DBF");
         table[table.size() - 2] = 'Z';
         WriteBytes(work / "AULAT.DBF", table);
       },
       EntryKind::kTablesChangedSinceExport},
      {"no record", [](const fs::path& work) { fs::remove(work / kGenerationRecordName); },
       EntryKind::kTablesWithoutRecord},
      {"a damaged record",
       [](const fs::path& work) { WriteBytes(work / kGenerationRecordName, "no record\n"); },
       std::nullopt},
  };
  for (const auto& [what, change, note] : cases) {
    SCOPED_TRACE(what);
    // A stale solution of changed codes, which only the record could tell.
    Export(WithNamesake());
    change(work_);
    ScriptedUi ui;
    const RunReport report = Import(ui);
    if (note) {
      ASSERT_EQ(report.outcome, RunOutcome::kFinished) << Said(ui);
      EXPECT_TRUE(Has(report, *note));
    } else {
      ASSERT_EQ(report.outcome, RunOutcome::kRefused) << Said(ui);
      EXPECT_NE(Said(ui).find(kGenerationRecordName), std::string::npos) << Said(ui);
    }
  }
}

TEST_F(SolutionGeneration, AnImportKeepsTheResultItReplaces) {
  const fs::path kept = temp_.Path() / kEarlierResultsFolder;
  for (std::size_t run = 0; run < kKeptResults + 2; ++run) {
    WriteBytes(output_, "result " + std::to_string(run));
    ScriptedUi ui;
    const RunReport report = Import(ui);
    ASSERT_EQ(report.outcome, RunOutcome::kFinished) << Said(ui);
    const auto entry =
        std::find_if(report.entries.begin(), report.entries.end(),
                     [](const ReportEntry& e) { return e.kind == EntryKind::kEarlierResultKept; });
    ASSERT_NE(entry, report.entries.end());
    EXPECT_NE(entry->reason.find(env::PathText(kept)), std::string::npos) << entry->reason;
  }
  // The newest stay, each the result it replaced; the oldest went.
  std::vector<std::string> results;
  for (const auto& [name, bytes] : PlainFiles(kept)) {
    EXPECT_EQ(name.rfind("ResultadoVelorcentro.", 0), 0u) << name;
    results.push_back(bytes);
  }
  std::sort(results.begin(), results.end(), [](const std::string& a, const std::string& b) {
    return std::stoi(a.substr(7)) < std::stoi(b.substr(7));
  });
  std::vector<std::string> expected;
  for (std::size_t run = 2; run < kKeptResults + 2; ++run) {
    expected.push_back("result " + std::to_string(run));
  }
  EXPECT_EQ(results, expected);
}

}  // namespace
}  // namespace tv::testing_support
