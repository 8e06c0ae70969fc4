// The report's forms for people and scripts: the summary adds up what the entries stand
// for, with labels that agree with their number; the text groups each kind under its
// explanation, puts the technical detail on a line of its own and ends its lines with CR
// LF for Notepad; the JSON keeps its documented fields and adds the new ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "file_bytes.h"
#include "report/desktop_report.h"
#include "report/html_writer.h"
#include "report/report_file.h"
#include "report/report_html.h"
#include "report/report_json.h"
#include "report/report_summary.h"
#include "report/report_text.h"
#include "temp_folder.h"
#include "util/run_error.h"

namespace tv {
namespace {

ReportEntry Entry(EntryKind kind, std::string reason, std::size_t count = 1) {
  ReportEntry entry(kind, "PROFT", 3, "2045100",
                    "Garc\xED"
                    "a Mart\xED"
                    "n, Jos\xE9",
                    "ABREV", "GMJ", std::move(reason), "SOLUC: 2 filas con PROF 'GMJ' y DIA 0");
  entry.count = count;
  return entry;
}

RunReport AReport() {
  RunReport report;
  report.outcome = RunOutcome::kFinished;
  report.counts = {{"lecciones", 488}};
  report.entries = {
      Entry(EntryKind::kUnplacedRow, "Velorim dej\xF3 sin colocar 2 sesiones.", 2),
      Entry(EntryKind::kTeacherWithoutLessons, "El profesor no tiene lecciones."),
      Entry(EntryKind::kUnmappedKey, "La lecci\xF3n del lunes llegar\xE1 sin unidad."),
      Entry(EntryKind::kUnplacedRow, "Velorim dej\xF3 sin colocar 1 sesi\xF3n.", 1),
  };
  return report;
}

ReportSource ASource(const std::filesystem::path& folder) {
  return {RunKind::kImport,
          folder / "centro.xml",
          folder / "QTEMP",
          "13/12/2026 10:00:00",
          {"Proceso finalizado"}};
}

TEST(ReportForms, TheSummaryAddsUpWhatTheEntriesStandForWarningsFirst) {
  const std::vector<SummaryLine> summary = Summarize(AReport());
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_EQ(summary[0].kind, EntryKind::kUnmappedKey);
  EXPECT_EQ(summary[1].kind, EntryKind::kUnplacedRow);
  EXPECT_EQ(summary[1].count, 3u);
  EXPECT_EQ(summary[1].entries, 2u);
  EXPECT_EQ(WarningCount(AReport()), 1u);
}

TEST(ReportForms, LabelsAgreeWithTheirNumber) {
  const struct {
    EntryKind kind;
    std::size_t count;
    std::string text;
  } cases[] = {
      {EntryKind::kUnplacedRow, 1, "1 sesi\xF3n que Velorim no coloc\xF3"},
      {EntryKind::kUnplacedRow, 2, "2 sesiones que Velorim no coloc\xF3"},
      {EntryKind::kCodeChangedMeaning, 1,
       "1 c\xF3"
       "digo que ahora nombra otra clave"},
      {EntryKind::kCodeChangedMeaning, 0,
       "0 c\xF3"
       "digos que ahora nombran otra clave"},
      {EntryKind::kActivityLessons, 1, "1 lecci\xF3n de una actividad"},
      {EntryKind::kUnknownCourseKey, 3,
       "3 cursos que no est\xE1n en la tabla de niveles (NIVELEX.DBF)"},
      {EntryKind::kTablesChangedSinceExport, 1,
       "1 tabla cambiada por otro programa tras la exportaci\xF3n"},
      {EntryKind::kTablesChangedSinceExport, 2,
       "2 tablas cambiadas por otro programa tras la exportaci\xF3n"},
  };
  for (const auto& c : cases) EXPECT_EQ(CountedLabel(c.kind, c.count), c.text);
}

TEST(ReportForms, TheTextGroupsEachKindUnderItsExplanationWithCrLf) {
  const std::string text = ReportText(ASource("/x"), AReport());
  // Every line ends with CR LF, and nothing else ends one.
  std::size_t lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    ++lines;
    ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "a bare LF at " << i;
  }
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_GT(lines, 10u);
  // Summary lines: the warnings first, each with the label its number asks for.
  const std::size_t warning = text.find("  AVISO      1 lecci\xC3\xB3n que llega a Ortelia");
  const std::size_t unplaced =
      text.find("\r\n             3 sesiones que Velorim no coloc\xC3\xB3\r\n");
  ASSERT_NE(warning, std::string::npos) << text;
  ASSERT_NE(unplaced, std::string::npos) << text;
  EXPECT_LT(warning, unplaced);
  // One heading and one explanation for the two entries of a kind, then each entry with
  // its place and sentence, and its detail on a line of its own.
  const std::string heading =
      "\r\nSesiones que Velorim no coloc\xC3\xB3 (3):\r\n  Velorim no encontr";
  EXPECT_EQ(text.find(heading), text.rfind(heading)) << text;
  EXPECT_NE(text.find(heading), std::string::npos) << text;
  EXPECT_NE(text.find("  - PROFT, n.\xC2\xBA 3, clave '2045100' (Garc\xC3\xAD"
                      "a Mart\xC3\xAD"
                      "n, Jos\xC3\xA9): Velorim dej\xC3\xB3 sin colocar 2 sesiones.\r\n"
                      "      Detalle: SOLUC: 2 filas con PROF 'GMJ' y DIA 0\r\n"),
            std::string::npos)
      << text;
}

// An entry about the whole run names no record: its line is its sentence alone.
TEST(ReportForms, AnEntryWithoutARecordIsItsSentenceAlone) {
  RunReport report;
  report.outcome = RunOutcome::kFinished;
  report.entries.emplace_back(EntryKind::kOtherYear, "", 0, "", "", "", "2025",
                              "El archivo es del a\xF1o '2025'.");
  const std::string text = ReportText(ASource("/x"), report);
  EXPECT_NE(text.find("\r\n  - El archivo es del a\xC3\xB1o '2025'.\r\n"), std::string::npos)
      << text;
}

// Records the same thing happened to (all alike but record and key) share one line, in the
// order of the first; the JSON keeps one entry each.
TEST(ReportForms, TheSameSituationOfSeveralRecordsIsOneLine) {
  RunReport report;
  report.outcome = RunOutcome::kFinished;
  for (const auto& [record, key, name] :
       {std::tuple{9, "120009", "Lengua"}, std::tuple{10, "120010", "Mates"},
        std::tuple{17, "120017", "Lengua"}, std::tuple{25, "120025", "Lengua"}}) {
    report.entries.emplace_back(EntryKind::kRepeatedSubject, "MATERIAS", record, key, name,
                                "ASIGNOMT.COD", name,
                                std::string("Lleva el c\xF3"
                                            "digo ") +
                                    name,
                                std::string("ASIGT.CASIG ") + name);
  }
  const std::string text = ReportText(ASource("/x"), report);
  EXPECT_NE(text.find("  - MATERIAS, n.\xC2\xBA 9, 17 y 25, claves '120009', '120017' y "
                      "'120025' (Lengua): Lleva el c\xC3\xB3"
                      "digo Lengua\r\n"
                      "      Detalle: ASIGT.CASIG Lengua\r\n"
                      "  - MATERIAS, n.\xC2\xBA 10, clave '120010' (Mates): "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Materias con el nombre de otra (4):"), std::string::npos) << text;
  const std::string json = ReportJson(ASource("/x"), report);
  EXPECT_NE(json.find("\"record\": 25"), std::string::npos);
}

// Entries kept as a series (one for each code no teacher has: there may be millions) are
// counted without being made, and every form lists them after the plain entries of their
// kind, one line or row each, alike as their sentences may be.
TEST(ReportForms, EveryFormListsTheEntriesOfASeriesAfterThePlainOnes) {
  const auto unknown = [](const std::string& code) {
    return ReportEntry(EntryKind::kUnknownTeacherRows, "SOLUC", 0, code, "", "PROF", "2",
                       "Velorim tiene 2 lecciones de un profesor que no est\xE1.",
                       "SOLUC.PROF no est\xE1 en PROFT.ABREV");
  };
  RunReport report = AReport();
  report.entries.push_back(unknown("PPX1"));
  std::size_t made = 0;
  report.entry_series.push_back({EntryKind::kUnknownTeacherRows, 2, [&](std::size_t i) {
                                   ++made;
                                   return unknown(i == 0 ? "QQX1" : "QQX2");
                                 }});
  const std::vector<SummaryLine> summary = Summarize(report);
  const auto line = std::find_if(summary.begin(), summary.end(), [](const SummaryLine& l) {
    return l.kind == EntryKind::kUnknownTeacherRows;
  });
  ASSERT_NE(line, summary.end());
  EXPECT_EQ(line->count, 3u);
  EXPECT_EQ(line->entries, 3u);
  EXPECT_EQ(WarningCount(report), 4u);
  EXPECT_EQ(made, 0u);

  html::TextSink page;
  WriteHtmlReport(page, ASource("/x"), report);
  const struct {
    const char* form;
    std::string text;
  } forms[] = {
      {"text", ReportText(ASource("/x"), report)},
      {"json", ReportJson(ASource("/x"), report)},
      {"page", page.text},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.form);
    const std::size_t plain = f.text.find("PPX1"), first = f.text.find("QQX1"),
                      second = f.text.find("QQX2");
    ASSERT_NE(plain, std::string::npos) << f.text;
    EXPECT_LT(plain, first);
    EXPECT_LT(first, second);
    EXPECT_NE(second, std::string::npos) << f.text;
  }
  // The text names each code on a line of its own, under one heading for the three.
  EXPECT_NE(forms[0].text.find("(3):\r\n"), std::string::npos) << forms[0].text;
  EXPECT_NE(forms[0].text.find("  - SOLUC, clave 'QQX1': Velorim"), std::string::npos)
      << forms[0].text;
  EXPECT_EQ(made, 6u);
}

TEST(ReportForms, TheJsonKeepsItsFieldsAndAddsTheNewOnes) {
  const std::string json = ReportJson(ASource("/x"), AReport());
  for (const char* field :
       {"\"format\": \"transvelor-report\"", "\"version\": 1", "\"run\": \"import\"",
        "\"outcome\": \"finished\"", "\"messages\": [\"Proceso finalizado\"]",
        "{\"kind\": \"unplaced_row\", \"severity\": \"info\", \"count\": 3, \"label\": "
        "\"sesiones que Velorim no coloc\xC3\xB3\", \"entries\": 2, \"explanation\": \"Velorim ",
        "{\"name\": \"lecciones\", \"count\": 488}",
        "{\"kind\": \"unplaced_row\", \"severity\": \"info\", \"block\": \"PROFT\", \"record\": 3, "
        "\"key\": \"2045100\", \"name\": \"Garc\xC3\xAD"
        "a Mart\xC3\xAD"
        "n, Jos\xC3\xA9\", "
        "\"field\": \"ABREV\", \"value\": \"GMJ\", \"reason\": \"Velorim dej\xC3\xB3 sin colocar 2 "
        "sesiones.\", \"detail\": \"SOLUC: 2 filas con PROF 'GMJ' y DIA 0\", \"before\": \"\", "
        "\"count\": 2}"}) {
    EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
  }
}

// The desktop programs leave the text and the page; the question names the page and
// says how many warnings there are.
TEST(ReportForms, TheDesktopLeavesTextAndPageAndAsksAboutThePage) {
  testing_support::TempFolder temp;
  const std::filesystem::path file = temp.Path() / "centro.xml";
  EXPECT_EQ(DesktopPagePath(RunKind::kImport, file), temp.Path() / "InformeImportacioncentro.html");
  EXPECT_EQ(DesktopReportPath(RunKind::kExport, file),
            temp.Path() / "InformeExportacioncentro.txt");
  EXPECT_EQ(FormatOf("a.HTM"), ReportFormat::kHtml);
  EXPECT_EQ(FormatOf("a.Json"), ReportFormat::kJson);
  EXPECT_EQ(FormatOf("a.html.txt"), ReportFormat::kText);
  const std::string one = OpenPageQuestion(1, temp.Path() / "I.html");
  EXPECT_NE(one.find("con 1 aviso."), std::string::npos) << one;
  EXPECT_NE(one.find("I.html"), std::string::npos) << one;
  EXPECT_NE(OpenPageQuestion(2, "I.html").find("con 2 avisos."), std::string::npos);
}

// A page that cannot be written is an error naming it; nothing is left behind.
TEST(ReportForms, APageThatCannotBeWrittenIsAnErrorNamingIt) {
  testing_support::TempFolder temp;
  const std::filesystem::path page = temp.Path() / "no-such-folder" / "informe.html";
  try {
    WriteReportFile(page, ASource(temp.Path()), AReport());
    FAIL() << "written";
  } catch (const RunError& error) {
    EXPECT_NE(error.message().find("informe.html"), std::string::npos) << error.message();
  }
  WriteReportFile(temp.Path() / "informe.html", ASource(temp.Path()), AReport());
  const std::string bytes = testing_support::ReadBytes(temp.Path() / "informe.html");
  EXPECT_EQ(bytes.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(bytes.find("</html>"), std::string::npos);
}

}  // namespace
}  // namespace tv
