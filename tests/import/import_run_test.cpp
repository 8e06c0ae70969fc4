// The import run on a small school: every lesson mapped back to the keys of the work
// tables, what it reports, the header it writes, and how it ends when a file is missing.
#include "import/import_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "by_what.h"
#include "exchange/xml_document.h"
#include "import_fixture.h"
#include "import_run_school.h"
#include "util/env.h"
#include "worktables/table.h"

namespace tv::testing {
namespace {

namespace fs = std::filesystem;
using testing_support::ByWhat;

TEST_F(ImportRun, MapsEveryLessonBackToTheKeysOfTheWorkTables) {
  const RunReport report = Run();
  ASSERT_EQ(report.outcome, RunOutcome::kFinished) << (ui.errors.empty() ? "" : ui.errors[0]);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Proceso finalizado"});
  EXPECT_EQ(report.output_file, Output());
  EXPECT_EQ(selected, input);

  const auto teachers = ReadSchedule(xml::Document::Load(Output()));
  ASSERT_EQ(teachers.size(), 5u);
  const struct {
    std::string seq, registros, employee, post;
  } expected_teachers[] = {
      {"HORARIO_REGULAR_PROFESOR_1", "3", "E1", "P1"},
      {"HORARIO_REGULAR_PROFESOR_2", "0", "E2", "P2"},
      {"HORARIO_REGULAR_PROFESOR_3", "3", "E3", "P3"},
      {"HORARIO_REGULAR_PROFESOR_4", "3", "E4", "P4"},
      {"HORARIO_REGULAR_PROFESOR_5", "0", "E5", "P5"},  // codes are case-sensitive
  };
  for (std::size_t t = 0; t < teachers.size(); ++t) {
    EXPECT_EQ(teachers[t].seq, expected_teachers[t].seq);
    EXPECT_EQ(teachers[t].registros, expected_teachers[t].registros) << teachers[t].seq;
    EXPECT_EQ(teachers[t].employee, expected_teachers[t].employee);
    EXPECT_EQ(teachers[t].post, expected_teachers[t].post);
    EXPECT_EQ(std::to_string(teachers[t].lessons.size()), teachers[t].registros);
  }

  const std::vector<Lesson> gmj = {
      // Frame 0's slot 11; the first teaching load and group of their codes; MAT has no
      // activity code, so "1".
      ExpectedLesson("ACTIVIDAD_1", {"1", "T1", "A01", "G1", "C1", "M1", "01/09/2026", "30/06/2027",
                                     "480", "535", "1"}),
      // The same slot key in frame 1; no room.
      ExpectedLesson("ACTIVIDAD_2", {"1", "T9", "", "G2", "C2", "M2", "01/09/2026", "30/06/2027",
                                     "960", "1015", "1"}),
      // An activity: blank TAREA takes its CODTAREA; no group, no teaching load.
      ExpectedLesson("ACTIVIDAD_3",
                     {"2", "T3", "", "", "", "", "01/09/2026", "30/06/2027", "510", "570", "BIBL"}),
  };
  const std::vector<Lesson> ab = {
      // Blank AULA; blank TAREA takes the subject's first CODTAREA.
      ExpectedLesson("ACTIVIDAD_1", {"1", "T2", "", "G1", "C1", "L1", "01/09/2026", "30/06/2027",
                                     "535", "590", "LT"}),
      // Unknown group: no group key and no teaching load, nothing carried over from the
      // lesson before; a written TAREA wins over the subject's.
      ExpectedLesson("ACTIVIDAD_2", {"2", "T3", "A02", "", "", "", "01/09/2026", "30/06/2027",
                                     "510", "570", "GUARD"}),
      // No slot row for day 3, hour 5; a subject missing from ASIGNOMT.
      ExpectedLesson("ACTIVIDAD_3",
                     {"", "", "A03", "G1", "", "", "01/09/2026", "30/06/2027", "0", "0", "1"}),
  };
  EXPECT_EQ(teachers[0].lessons, gmj);
  EXPECT_EQ(teachers[2].lessons, ab);
  EXPECT_EQ(teachers[3].lessons, ab);  // two teachers with one code both get its lessons

  const std::vector<std::pair<std::string, std::size_t>> counts = {
      {"profesores", 5},
      {"lecciones", 9},
      {"lecciones sin tramo horario", 2},
      {"lecciones sin carga lectiva", 5},
      {"lecciones sin grupo", 3},
      {"lecciones de profesores desconocidos", 1},
      {"filas sin colocar (DIA 0)", 1},
  };
  EXPECT_EQ(report.counts, counts);
}

TEST_F(ImportRun, ReportsEveryKeyALessonCouldNotMapBackAndWhoseLessonsAreMissing) {
  const RunReport report = Run();
  ASSERT_EQ(report.outcome, RunOutcome::kFinished);
  using K = EntryKind;
  struct Expected {
    EntryKind kind;
    std::string table;
    std::size_t teacher_row;
    std::string teacher_key;
    std::string field;
    std::string value;
    bool operator==(const Expected&) const = default;
  };
  const std::vector<Expected> expected = {
      // Tables a test wrote: no record tells which export made them.
      {K::kTablesWithoutRecord, "", 0, "", "", ""},
      {K::kUnplacedRow, "SOLUC", 1, "E1", "PROF", "GMJ"},
      {K::kUnmappedKey, "ASIGT", 1, "E1", "CASIG/CGRUP", "BIBL/"},
      {K::kUnmappedKey, "GRUPOST", 1, "E1", "ABREV", ""},
      {K::kTeacherWithoutLessons, "PROFT", 2, "E2", "ABREV", "SIN"},
      {K::kUnmappedKey, "ASIGT", 3, "E3", "CASIG/CGRUP", "LEN/3B"},
      {K::kUnmappedKey, "GRUPOST", 3, "E3", "ABREV", "3B"},
      {K::kUnmappedKey, "ASIGT", 3, "E3", "CASIG/CGRUP", "XYZ/1A"},
      {K::kUnmappedKey, "ASIGNOMT", 3, "E3", "COD", "XYZ"},
      {K::kUnmappedKey, "DIASHORAST", 3, "E3", "DIHO/MARCO", "35/0"},
      {K::kUnmappedKey, "ASIGT", 4, "E4", "CASIG/CGRUP", "LEN/3B"},
      {K::kUnmappedKey, "GRUPOST", 4, "E4", "ABREV", "3B"},
      {K::kUnmappedKey, "ASIGT", 4, "E4", "CASIG/CGRUP", "XYZ/1A"},
      {K::kUnmappedKey, "ASIGNOMT", 4, "E4", "COD", "XYZ"},
      {K::kUnmappedKey, "DIASHORAST", 4, "E4", "DIHO/MARCO", "35/0"},
      {K::kTeacherWithoutLessons, "PROFT", 5, "E5", "ABREV", "gmj"},
      {K::kUnknownTeacherRows, "SOLUC", 0, "ZZZ", "PROF", "1"},
  };
  std::vector<Expected> entries;
  ForEachEntry(report, [&](const ReportEntry& e) {
    entries.push_back({e.kind, e.block, e.record, e.key, e.field, e.value});
  });
  EXPECT_EQ(entries, expected);
  // A lesson's entry names the teacher by name, and by code, day and hour in its reason.
  ASSERT_EQ(report.entries.size() + 1, expected.size());
  EXPECT_EQ(report.entries[2].name, "Gil Mora, Juan");
  for (const auto& [entry, lesson] : {std::pair{2, "'GMJ'"},
                                      std::pair{2,
                                                "d\xED"
                                                "a 2, hora 1"},
                                      std::pair{9, "'AB'"},
                                      std::pair{9,
                                                "d\xED"
                                                "a 3, hora 5"}}) {
    EXPECT_NE(report.entries[entry].reason.find(lesson), std::string::npos)
        << report.entries[entry].reason;
  }
}

TEST_F(ImportRun, WritesTheHeaderAndKeepsTheNodesAroundTheRoot) {
  ASSERT_EQ(Run().outcome, RunOutcome::kFinished);
  const std::string bytes = ReadBytes(Output());
  // The declaration and the comments outside the root stay; the new root comes last.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << bytes;
  const auto first_comment = bytes.find("<!-- exportado por Ortelia -->");
  const auto last_comment = bytes.find("<!-- fin -->");
  const auto root =
      bytes.find("<SERVICIO modulo=\"HORARIOS\" tipo=\"I\" autor=\"HORARIOS\" fecha=\"");
  ASSERT_NE(first_comment, std::string::npos);
  ASSERT_NE(last_comment, std::string::npos);
  ASSERT_NE(root, std::string::npos) << bytes;
  EXPECT_LT(first_comment, last_comment);
  EXPECT_LT(last_comment, root);
  EXPECT_EQ(bytes.find("ORTELIA\""), std::string::npos) << "the old root survived";
  // No white space of our own between elements.
  EXPECT_NE(bytes.find("<BLOQUE_DATOS><grupo_datos seq=\"ANNO_ACADEMICO\"><dato "
                       "nombre_dato=\"C_ANNO\">2026</dato></grupo_datos><grupo_datos "
                       "seq=\"HORARIOS_REGULARES\" registros=\"5\"><grupo_datos "
                       "seq=\"HORARIO_REGULAR_PROFESOR_1\" registros=\"3\"><dato "
                       "nombre_dato=\"X_EMPLEADO\">E1</dato>"),
            std::string::npos)
      << bytes;

  const xml::Document output = xml::Document::Load(Output());
  EXPECT_FALSE(output.Root().Attribute("fecha").empty());
  // An empty value is an element without content.
  EXPECT_NE(bytes.find("<dato nombre_dato=\"X_DEPENDENCIA\"/>"), std::string::npos);
}

TEST_F(ImportRun, TheYearCodeIsTheStartOfTheFirstChildOfBloqueDatos) {
  const struct {
    std::string data;
    std::string year;
  } cases[] = {
      {"<grupo_datos seq=\"ANNO\"><dato>2026/27</dato></grupo_datos>", "2026"},
      {"<dato>26</dato><dato>2027</dato>", "26"},
      {"2025-26<grupo_datos seq=\"X\"/>", "2025"},
      {"\n  <!--a\xC3\xB1o-->\n  <grupo_datos/>", "a\xF1o"},  // a comment is a node too
  };
  for (const auto& c : cases) {
    WriteBytes(input, "<SERVICIO><BLOQUE_DATOS>" + c.data + "</BLOQUE_DATOS></SERVICIO>");
    ASSERT_EQ(Run().outcome, RunOutcome::kFinished) << c.data;
    const xml::Document output = xml::Document::Load(Output());
    const auto blocks = output.Root().ChildElements("BLOQUE_DATOS");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].ChildElements("grupo_datos")[0].Text(), c.year) << c.data;
  }
}

// A file nested millions of levels deep is imported as any other (bench-depth shows its time
// growing in proportion to the depth); here the year code is the text at its bottom.
TEST_F(ImportRun, AFileNestedMillionsOfLevelsDeepIsImported) {
  constexpr std::size_t kLevels = 2'000'000;
  std::string text = "<SERVICIO><BLOQUE_DATOS>";
  text.reserve(kLevels * 7 + 64);
  for (std::size_t i = 0; i < kLevels; ++i) text += "<a>";
  text += "2026";
  for (std::size_t i = 0; i < kLevels; ++i) text += "</a>";
  WriteBytes(input, text + "</BLOQUE_DATOS></SERVICIO>");
  ASSERT_EQ(Run().outcome, RunOutcome::kFinished);
  const xml::Document output = xml::Document::Load(Output());
  EXPECT_EQ(output.Root().ChildElements("BLOQUE_DATOS")[0].ChildElements("grupo_datos")[0].Text(),
            "2026");
}

TEST_F(ImportRun, AnEmptyTeacherTableGivesAnEmptyScheduleBlock) {
  WriteTable(work, Proft({}));
  ASSERT_EQ(Run().outcome, RunOutcome::kFinished);
  EXPECT_NE(ReadBytes(Output()).find("<grupo_datos seq=\"HORARIOS_REGULARES\" registros=\"0\"/>"),
            std::string::npos);
}

TEST_F(ImportRun, ACancelledDialogKeepsTheEarlierChoice) {
  ui.file.reset();
  EXPECT_EQ(Run().outcome, RunOutcome::kNoFile);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"No existe archivo"});
  EXPECT_TRUE(ui.busy.empty());

  selected = input;
  ui.messages.clear();
  EXPECT_EQ(Run().outcome, RunOutcome::kFinished);
  EXPECT_EQ(selected, input);
  EXPECT_TRUE(fs::exists(Output()));
}

TEST_F(ImportRun, AMissingFileEndsTheRunBeforeAnyTableIsOpened) {
  ui.file = temp.Path() / "gone.xml";
  fs::remove(work / "SOLUC.DBF");
  EXPECT_EQ(Run().outcome, RunOutcome::kNoFile);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"No existe archivo"});
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(ImportRun, AMissingPeriodTableRefusesTheRunAndLeavesTheTablesFree) {
  fs::remove(work / "PERIODOS.DBF");
  EXPECT_EQ(Run().outcome, RunOutcome::kRefused);
  EXPECT_EQ(ui.messages,
            std::vector<std::string>{
                "ATENCI\xD3N - PERIODOS.DBF No encontrado - Importe de nuevo XML de ORTELIA."});
  EXPECT_FALSE(fs::exists(Output()));
  EXPECT_FALSE(ui.Busy());
  worktables::Table soluc(work, "SOLUC");
  EXPECT_NO_THROW(soluc.Open(worktables::OpenMode::kExclusive));
}

// DIA is read only in the rows of a teacher of the teacher table, and HORA only in those
// of them that are lessons: a bad value elsewhere does not stop the run.
struct DayHourCase {
  const char* what;
  std::string prof, dia, hora;
  bool finishes;
};

const DayHourCase kDayHourCases[] = {
    {"no such teacher, DIA no number", "ZZZ", "x1", "1", true},
    {"no such teacher, HORA no number", "ZZZ", "1", "x", true},
    {"codes are case-sensitive", "Gmj", "x1", "x", true},
    {"not placed: no hour is read", "GMJ", "0", "x", true},
    {"a lesson", "GMJ", "1", "x", false},
    {"a teacher without lessons", "SIN", "x1", "1", false},
};

class DayAndHour : public ImportRun, public ::testing::WithParamInterface<DayHourCase> {};

TEST_P(DayAndHour, AreReadOnlyInTheLessonsOfKnownTeachers) {
  const DayHourCase& c = GetParam();
  WriteTable(work, Soluc({{"GMJ", "1", "1", "0", "MAT", "1A", "", "A01"},
                          {c.prof, c.dia, c.hora, "0", "MAT", "1A", "", ""}},
                         TextField("DIA", 2), TextField("HORA", 2)));
  const RunReport report = Run();
  if (!c.finishes) {
    EXPECT_EQ(report.outcome, RunOutcome::kFailed);
    EXPECT_FALSE(fs::exists(Output()));
    return;
  }
  ASSERT_EQ(report.outcome, RunOutcome::kFinished) << (ui.errors.empty() ? "" : ui.errors[0]);
  const auto teachers = ReadSchedule(xml::Document::Load(Output()));
  ASSERT_EQ(teachers.size(), 5u);
  EXPECT_EQ(teachers[0].registros, "1");
  EXPECT_EQ(Field(teachers[0].lessons.at(0), "X_TRAMO"), "T1");
}

INSTANTIATE_TEST_SUITE_P(ImportRun, DayAndHour, ::testing::ValuesIn(kDayHourCases), ByWhat());

// Rows after those the header counts are not read, as by every dBase reader, but the
// run's summary says that they are there.
TEST_F(ImportRun, RowsBeyondTheCountOfSolucAreLeftOutAndReported) {
  WriteTable(work, Soluc({
                       {"GMJ", "1", "1", "0", "MAT", "1A", "", "A01"},
                       {"GMJ", "1", "2", "0", "MAT", "1A", "", "A01"},
                       {"GMJ", "2", "1", "0", "MAT", "1A", "", "A01"},
                   }));
  Patch(work / "SOLUC.DBF", kDbfRecordCountAt, std::string("\x01\x00\x00\x00", 4));
  const RunReport report = Run();
  ASSERT_EQ(report.outcome, RunOutcome::kFinished) << (ui.errors.empty() ? "" : ui.errors[0]);
  const auto count_of = [&](const std::string& label) {
    for (const auto& [name, count] : report.counts) {
      if (name == label) return static_cast<long>(count);
    }
    return -1L;
  };
  EXPECT_EQ(count_of("lecciones"), 1);
  EXPECT_EQ(count_of("registros de SOLUC tras los que cuenta su cabecera (no le\xED"
                     "dos)"),
            2);
  // And a warning that names the table and says how many.
  ASSERT_FALSE(report.entries.empty());
  const ReportEntry& warning = report.entries.back();
  EXPECT_EQ(warning.kind, EntryKind::kUncountedSolutionRows);
  EXPECT_EQ(warning.severity(), Severity::kWarning);
  EXPECT_EQ(warning.value, "2");
  EXPECT_NE(warning.reason.find(env::PathText(work / "SOLUC.DBF")), std::string::npos)
      << warning.reason;
}

// A solution that gives no lesson at all finishes, with a result without timetable, and a
// warning that says why.
TEST_F(ImportRun, ASolutionWithoutLessonsIsAWarning) {
  const auto delete_rows = [](const fs::path& file) {
    const std::string bytes = ReadBytes(file);
    const auto number = [&](std::size_t at) {
      return static_cast<unsigned char>(bytes[at]) +
             256u * static_cast<unsigned char>(bytes[at + 1]);
    };
    const std::size_t header = number(kDbfHeaderLengthAt);
    const std::size_t length = number(kDbfHeaderLengthAt + 2);
    for (std::size_t at = header; at + length <= bytes.size(); at += length) Patch(file, at, "*");
  };
  const std::vector<std::vector<std::string>> two_lessons = {
      {"GMJ", "1", "1", "0", "MAT", "1A", "", "A01"},
      {"GMJ", "1", "2", "0", "MAT", "1A", "", "A01"}};
  const struct {
    const char* what;
    std::vector<std::vector<std::string>> rows;
    bool deleted;
    std::string why;
  } cases[] = {
      {"no rows", {}, false, " no tiene ninguna fila"},
      {"every row deleted", two_lessons, true, ": sus 2 filas est\xE1n borradas"},
      {"no row placed", {{"GMJ", "0", "0", "0", "MAT", "1A", "", ""}}, false, ": ninguna de sus 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTable(work, Soluc(c.rows));
    if (c.deleted) delete_rows(work / "SOLUC.DBF");
    const RunReport report = Run();
    ASSERT_EQ(report.outcome, RunOutcome::kFinished) << (ui.errors.empty() ? "" : ui.errors[0]);
    ASSERT_FALSE(report.entries.empty());
    const ReportEntry& warning = report.entries.back();
    EXPECT_EQ(warning.kind, EntryKind::kNoLessons);
    EXPECT_EQ(warning.reason.find(env::PathText(work / "SOLUC.DBF") + c.why), 0u) << warning.reason;
  }
}

// The lessons of codes that no teacher has are reported one entry a code, in the order of
// the codes' bytes, with the lessons of every row of the code wherever it stands; rows not
// placed or not readable are no lessons of theirs, and do not stop the run.
TEST_F(ImportRun, LessonsOfUnknownCodesAreCountedOnceACodeInTheOrderOfTheCodes) {
  WriteTable(work, Soluc(
                       {
                           {"QQ", "1", "1", "0", "MAT", "1A", "", "A01"},
                           {"GMJ", "1", "1", "0", "MAT", "1A", "", "A01"},
                           {"\xD1O", "1", "2", "0", "MAT", "1A", "", "A01"},
                           {"QQ", "1", "2", "0", "MAT", "1A", "", "A01"},
                           {"QQ", "2", "1", "0", "MAT", "1A", "", "A01"},
                           {"PP", "2", "2", "0", "MAT", "1A", "", "A01"},
                           {"PP", "0", "0", "", "MAT", "1A", "", "A01"},   // not placed
                           {"PP", "x", "1", "0", "MAT", "1A", "", "A01"},  // no day
                           {"QQ", "3", "1", "0", "MAT", "1A", "", "A01"},
                       },
                       TextField("DIA", 2)));
  const RunReport report = Run();
  ASSERT_EQ(report.outcome, RunOutcome::kFinished) << (ui.errors.empty() ? "" : ui.errors[0]);
  std::vector<std::pair<std::string, std::string>> unknown;
  ForEachEntry(report, [&](const ReportEntry& e) {
    if (e.kind != EntryKind::kUnknownTeacherRows) return;
    EXPECT_EQ(e.block, "SOLUC");
    EXPECT_EQ(e.field, "PROF");
    EXPECT_NE(e.reason.find("'" + e.key + "'"), std::string::npos) << e.reason;
    unknown.emplace_back(e.key, e.value);
  });
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"PP", "1"}, {"QQ", "4"}, {"\xD1O", "1"}};
  EXPECT_EQ(unknown, expected);
  const auto counted =
      std::find(report.counts.begin(), report.counts.end(),
                std::pair<std::string, std::size_t>{"lecciones de profesores desconocidos", 6});
  EXPECT_NE(counted, report.counts.end());
}

}  // namespace
}  // namespace tv::testing
