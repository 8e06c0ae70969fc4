// The import run on a small school: every lesson mapped back to the keys of the work
// tables, what it reports, the header it writes, and how it ends when a file is missing.
#include "import/import_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "by_what.h"
#include "exchange/xml_document.h"
#include "import_fixture.h"
#include "import_run_school.h"
#include "report/entry_kinds.h"
#include "util/env.h"
#include "worktables/table.h"

namespace tv::testing_support {
namespace {

namespace fs = std::filesystem;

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

  // An activity's lesson is no lesson without teaching load or group.
  const std::vector<std::pair<std::string, std::size_t>> counts = {
      {"profesores", 5},
      {"lecciones", 9},
      {"lecciones de actividades", 1},
      {"lecciones sin tramo horario", 2},
      {"lecciones sin carga lectiva", 4},
      {"lecciones sin grupo", 2},
      {"lecciones sin dependencia", 4},
      {"lecciones de profesores desconocidos", 1},
      {"filas sin colocar (DIA 0)", 1},
  };
  EXPECT_EQ(report.counts, counts);
}

// What a test says of a report entry.
struct EntrySketch {
  EntryKind kind;
  std::string block;
  std::size_t record;
  std::string key;
  std::string name;
  std::string field;
  std::string value;
  std::size_t count;
  bool operator==(const EntrySketch&) const = default;
  friend void PrintTo(const EntrySketch& e, std::ostream* out) {
    *out << KindId(e.kind) << " " << e.block << " " << e.record << " '" << e.key << "' '" << e.name
         << "' " << e.field << " '" << e.value << "' " << e.count;
  }
};

// One entry for each lesson that reaches Ortelia without a key, whatever it lost, naming its
// row of SOLUC; per teacher, one for its rows not placed, one per activity and one for its
// lessons without a room, each with their number; an activity's lesson is no warning.
TEST_F(ImportRun, ReportsEachLessonThatLostAKeyOnceAndActivitiesAsInformation) {
  const RunReport report = Run();
  ASSERT_EQ(report.outcome, RunOutcome::kFinished);
  using K = EntryKind;
  using Expected = EntrySketch;
  const std::string gmj = "Gil Mora, Juan", ab3 = "Alba Bravo,", ab4 = "Alba Blanco,";
  const std::vector<Expected> expected = {
      // Tables a test wrote: no record tells which export made them.
      {K::kTablesWithoutRecord, "", 0, "", "", "", "", 1},
      {K::kUnplacedRow, "PROFT", 1, "E1", gmj, "DIA", "0", 1},
      {K::kActivityLessons, "PROFT", 1, "E1", gmj, "ASIG", "BIBL", 1},
      {K::kLessonsWithoutRoom, "PROFT", 1, "E1", gmj, "AULA", "", 2},
      {K::kTeacherWithoutLessons, "PROFT", 2, "E2", "Sin Lecciones, Ana", "ABREV", "SIN", 1},
      {K::kUnmappedKey, "SOLUC", 5, "", ab3, "ASIG/CODGRUPO, CODGRUPO, AULA", "LEN/3B, 3B, A02", 1},
      {K::kUnmappedKey, "SOLUC", 6, "", ab3, "DIA/HORA/MARCO, ASIG/CODGRUPO, AULA",
       "3/5/0, XYZ/1A, A03", 1},
      {K::kLessonsWithoutRoom, "PROFT", 3, "E3", ab3, "AULA", "", 1},
      {K::kUnmappedKey, "SOLUC", 5, "", ab4, "ASIG/CODGRUPO, CODGRUPO, AULA", "LEN/3B, 3B, A02", 1},
      {K::kUnmappedKey, "SOLUC", 6, "", ab4, "DIA/HORA/MARCO, ASIG/CODGRUPO, AULA",
       "3/5/0, XYZ/1A, A03", 1},
      {K::kLessonsWithoutRoom, "PROFT", 4, "E4", ab4, "AULA", "", 1},
      {K::kTeacherWithoutLessons, "PROFT", 5, "E5", "gil mora, jose", "ABREV", "gmj", 1},
      {K::kUnknownTeacherRows, "SOLUC", 0, "ZZZ", "", "PROF", "1", 1},
  };
  std::vector<Expected> entries;
  // The entries of the code no teacher has come last, made as the report is written.
  ForEachEntry(report, [&](const ReportEntry& e) {
    entries.push_back({e.kind, e.block, e.record, e.key, e.name, e.field, e.value, e.count});
  });
  EXPECT_EQ(entries, expected);
  ASSERT_EQ(report.entries.size() + 1, expected.size());
  // The sentences say in the user's words what the lesson is, when, and what it lost; the
  // detail names the tables and codes.
  const struct {
    std::size_t entry;
    std::string reason, detail;
  } words[] = {
      {5,
       "La lecci\xF3n de Lengua con 3B del martes, 8:30-9:30 llegar\xE1 a Ortelia sin materia ni "
       "curso, sin unidad y con una dependencia que no est\xE1 en la lista de dependencias "
       "('A02').",
       "ASIGT: ninguna fila con CASIG 'LEN' y CGRUP '3B' (X_MATERIAOMG y X_OFERTAMATRIG "
       "vac\xEDos); GRUPOST: ninguna fila con ABREV '3B' (X_UNIDAD vac\xEDo); AULAT: ninguna "
       "fila con ABREV 'A02' (X_DEPENDENCIA se escribe igual)"},
      {6,
       "La lecci\xF3n de XYZ con 1A del d\xED"
       "a 3, hora 5 llegar\xE1 a Ortelia sin d\xED"
       "a ni tramo horario, sin materia ni curso y con una dependencia que no est\xE1 en la "
       "lista de dependencias ('A03').",
       "DIASHORAST: ninguna fila con DIHO '35' y MARCO '0' (N_DIASEMANA y X_TRAMO vac\xEDos, "
       "N_HORINI y N_HORFIN 0); ASIGT: ninguna fila con CASIG 'XYZ' y CGRUP '1A' "
       "(X_MATERIAOMG y X_OFERTAMATRIG vac\xEDos); AULAT: ninguna fila con ABREV 'A03' "
       "(X_DEPENDENCIA se escribe igual)"},
      {1,
       "Velorim dej\xF3 sin colocar 1 sesi\xF3n de este profesor (Matem\xE1ticas con 1A): "
       "no llega a Ortelia.",
       "SOLUC: 1 fila con PROF 'GMJ' y DIA 0 (fila 2)"},
      {3,
       "Velorim no dio dependencia a 2 lecciones de este profesor: lunes, 16:00-16:55 "
       "(Matem\xE1ticas con 2A); martes, 8:30-9:30 (Biblioteca).",
       "SOLUC.AULA en blanco: X_DEPENDENCIA vac\xEDo"},
  };
  for (const auto& w : words) {
    EXPECT_EQ(report.entries[w.entry].reason, w.reason);
    EXPECT_EQ(report.entries[w.entry].detail, w.detail);
  }
  // No warning for the activity: the warnings are the four lessons that lost keys and the
  // code no teacher has.
  std::size_t warnings = 0;
  ForEachEntry(report,
               [&](const ReportEntry& e) { warnings += SeverityOf(e.kind) == Severity::kWarning; });
  EXPECT_EQ(warnings, 5u);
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
  const RunReport report = Run();
  EXPECT_EQ(report.outcome, RunOutcome::kNoFile);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"No existe archivo"});
  EXPECT_EQ(report.messages, ui.messages) << "the report keeps what the run showed";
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
  EXPECT_EQ(SeverityOf(warning.kind), Severity::kWarning);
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
    const auto warning =
        std::find_if(report.entries.begin(), report.entries.end(),
                     [](const ReportEntry& entry) { return entry.kind == EntryKind::kNoLessons; });
    ASSERT_NE(warning, report.entries.end());
    EXPECT_EQ(warning->reason.find(env::PathText(work / "SOLUC.DBF") + c.why), 0u)
        << warning->reason;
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
}  // namespace tv::testing_support
