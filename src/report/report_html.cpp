/*
 * Builds a run's report as one HTML page through an html::Writer that streams to the given sink,
 * with Start and End calls pairing up around nested elements and Markup writing raw tags.
 * WriteHtmlReport writes the head and inline styles, then the facts, the summary, the counts, the
 * timetable's lesson lists, the kind sections and the timetable grids, and calls Finish last. The
 * summary is computed once and shared by WriteSummary and WriteKinds. Both ask AnchorOf with the
 * same timetable flag, so each summary link leads either to a section WriteKinds writes or to an
 * anchor for which it writes none.
 */
#include "report/report_html.h"

#include "report/entry_kinds.h"
#include "report/report_summary.h"
#include "report/report_text.h"
#include "report/timetable_html.h"
#include "util/env.h"

namespace tv {

namespace {

// The page's styles: on screen, and on paper one grid a page.
constexpr char kStyle[] =
    "body{font:14px/1.4 'Segoe UI',Arial,'Liberation Sans',sans-serif;color:#111;"
    "margin:0 auto;max-width:1280px;padding:1em 1.5em}"
    "h1{font-size:1.6em;margin:.1em 0 .4em}"
    "h2{font-size:1.3em;border-bottom:2px solid #345;padding-bottom:.15em;margin:1.6em 0 .6em}"
    "h3{font-size:1.1em;margin:.2em 0 .5em}"
    ".app{color:#345;font-weight:bold;margin:0}"
    "table{border-collapse:collapse}"
    "td,th{border:1px solid #c8ccd4;padding:.25em .45em;vertical-align:top;text-align:left}"
    "thead th,.facts th{background:#eef1f6}"
    "td.num{text-align:right}"
    ".aviso td:first-child,.warn{color:#b00020;font-weight:bold}"
    ".msg{font-weight:bold}"
    "details{margin:.6em 0;border:1px solid #c8ccd4;padding:.3em .7em}"
    "summary{cursor:pointer;font-weight:bold}"
    ".exp{margin:.4em 0 .6em;max-width:60em}"
    ".tec{font-family:Consolas,'Liberation Mono',monospace;font-size:.85em;color:#444}"
    ".ix{columns:17em;padding-left:1.2em;margin:.3em 0 1em}"
    "section.g{margin:1.8em 0;break-inside:avoid}"
    "table.w{width:100%;table-layout:fixed}"
    "table.w th:first-child{width:8em}"
    "table.w td{height:3em}"
    ".w p,.fuera p{margin:0 0 .2em;padding:.15em .3em;background:#eaf2fd;"
    "border-left:3px solid #4a78c2;font-size:.85em;line-height:1.25}"
    ".w p b,.fuera p b{display:block;color:#b00020}"
    "p.a{background:#f1f1f1;border-left-color:#8a8a8a}"
    "p.s{background:#fff4db;border-left-color:#c77c00}"
    "p.s b{color:#8a5600}"
    "p.x{background:#fde8ea;border:2px solid #b00020}"
    "p.x::before{content:'\\26A0  ';color:#b00020;font-weight:bold}"
    ".fuera h4{margin:.6em 0 .2em}.fuera .c{color:#555;font-size:.9em}"
    ".n{color:#555;font-size:.9em;margin:.3em 0}"
    // On paper: one grid a page, in small print, and no index.
    "@page{size:A4 landscape;margin:1cm}"
    "@media print{body{max-width:none;padding:0;font-size:8pt}"
    "h2{break-after:avoid}section.g{break-after:page;margin:0}"
    "section.g:last-child{break-after:auto}"
    "table.w td{height:auto;padding:1pt 2pt}table.w th:first-child{width:6.5em}"
    ".w p,.fuera p{font-size:7.5pt;line-height:1.1;padding:0 2pt;margin:0 0 1pt}"
    "nav,details:not([open]){display:none}a{color:inherit;text-decoration:none}}";

// Where the summary's line of a kind leads: the import shows some kinds in its lists.
const char* AnchorOf(EntryKind kind, bool timetable) {
  // With a timetable, these two kinds link to the anchor "claves" instead of to a section of their
  // own, and WriteKinds writes no section for them; without a timetable every kind gets nullptr
  // and its own section.
  if (timetable && (kind == EntryKind::kUnmappedKey || kind == EntryKind::kLessonsWithoutRoom)) {
    return "claves";
  }
  if (timetable && kind == EntryKind::kUnplacedRow) return "sin-colocar";
  return nullptr;
}

// A table of label and value rows about the run, then each message the run showed as a paragraph
// of class "msg". The row of the written file appears only when the report has an output file.
void WriteFacts(html::Writer& page, const ReportSource& source, const RunReport& report) {
  page.Start("table");
  page.Attribute("class", "facts");
  auto fact = [&](std::string_view label, const std::string& value) {
    page.Start("tr");
    page.Element("th", label);
    page.Element("td", value);
    page.End();
  };
  fact("Archivo de intercambio", env::PathText(source.exchange_file));
  fact("Carpeta de trabajo", env::PathText(source.work_folder));
  if (!report.output_file.empty()) fact("Archivo escrito", env::PathText(report.output_file));
  fact("Fecha", source.date_time);
  fact("Resultado", OutcomeText(report.outcome));
  page.End();
  for (const std::string& message : source.messages) {
    page.Start("p");
    page.Attribute("class", "msg");
    page.Text(message);
    page.End();
  }
}

// One table row per summary line, in the summary's order. With no lines, a sentence replaces the
// table and nothing else is written.
void WriteSummary(html::Writer& page, const std::vector<SummaryLine>& summary, bool timetable) {
  page.Markup("<h2 id=\"resumen\">Resumen</h2>");
  if (summary.empty()) {
    page.Markup("<p>Nada que contar: el proceso no decidi\xF3 nada que deba saber.</p>");
    return;
  }
  page.Markup(
      "<table class=\"sum\"><thead><tr><th></th><th>Cu\xE1ntos</th><th>Qu\xE9</th>"
      "</tr></thead><tbody>");
  for (const SummaryLine& line : summary) {
    const bool warning = SeverityOf(line.kind) == Severity::kWarning;
    page.Start("tr");
    // A warning's row gets class "aviso", which the styles show as a red first cell holding
    // "Aviso"; other rows leave that cell empty.
    if (warning) page.Attribute("class", "aviso");
    page.Element("td", warning ? "Aviso" : "");
    page.Start("td");
    page.Attribute("class", "num");
    page.Number(line.count);
    page.End();
    page.Start("td");
    page.Start("a");
    const char* anchor = AnchorOf(line.kind, timetable);
    // A kind that AnchorOf places elsewhere links there, such as "#sin-colocar". Any other kind
    // links to its section in WriteKinds, whose id is "k-" followed by the kind's id, so
    // "cut_text" gives "#k-cut_text".
    page.Attribute("href",
                   anchor ? std::string("#") + anchor : "#k-" + std::string(KindId(line.kind)));
    page.Text(KindLabel(line.kind, line.count));
    page.End();
    page.End();
    page.End();
  }
  page.Markup("</tbody></table>");
}

void WriteCounts(html::Writer& page, const RunReport& report) {
  // With no counts the whole section is left out, heading included.
  if (report.counts.empty()) return;
  page.Markup("<h2 id=\"recuento\">Recuento</h2><table class=\"counts\"><tbody>");
  for (const auto& [label, count] : report.counts) {
    page.Start("tr");
    page.Element("th", label);
    page.Start("td");
    page.Attribute("class", "num");
    page.Number(count);
    page.End();
    page.End();
  }
  page.Markup("</tbody></table>");
}

// The codes that now name another key: code, what it named, what it names now.
void WriteChangedCodes(html::Writer& page, const RunReport& report) {
  page.Markup(
      "<table class=\"e\"><thead><tr><th>Tabla</th><th>C\xF3"
      "digo</th>"
      "<th>Antes era de</th><th>Ahora es de</th><th>Qu\xE9 supone</th></tr></thead>"
      "<tbody>");
  // Each row shows the code in bold, what it named before, and the key it names now in quotes,
  // with its name in parentheses when there is one: key "11" with name "Lengua" gives "'11'
  // (Lengua)".
  auto row = [&](const ReportEntry& entry) {
    page.Start("tr");
    page.Element("td", entry.block);
    page.Start("td");
    page.Element("strong", entry.value);
    page.End();
    page.Element("td", entry.before);
    page.Element("td", "'" + entry.key + "'" + (entry.name.empty() ? "" : " (" + entry.name + ")"));
    page.Element("td", entry.reason);
    page.End();
  };
  // Plain entries come first, then the entries of every series of this kind, made one at a time by
  // index. Each entry gets its own row, and alike entries are not grouped.
  for (const ReportEntry& entry : report.entries) {
    if (entry.kind == EntryKind::kCodeChangedMeaning) row(entry);
  }
  for (const EntrySeries& series : report.entry_series) {
    if (series.kind != EntryKind::kCodeChangedMeaning) continue;
    for (std::size_t i = 0; i < series.count; ++i) row(series.entry(i));
  }
  page.Markup("</tbody></table>");
}

void WriteEntries(html::Writer& page, EntryKind kind, const RunReport& report) {
  page.Markup(
      "<table class=\"e\"><thead><tr><th>D\xF3nde</th><th>Qu\xE9 ha pasado</th>"
      "<th>Detalle t\xE9"
      "cnico</th></tr></thead><tbody>");
  // One row per situation: alike entries share a row whose place lists all their records and keys.
  // Reason and detail come from the first entry, since entries are grouped only when these agree.
  ForEachSituation(report, kind, [&](const std::vector<const ReportEntry*>& same) {
    const ReportEntry& entry = *same[0];
    page.Start("tr");
    page.Element("td", EntryPlace(same));
    page.Element("td", entry.reason);
    page.Start("td");
    page.Attribute("class", "tec");
    page.Text(entry.detail);
    page.End();
    page.End();
  });
  page.Markup("</tbody></table>");
}

// Each kind under its number and explanation, warnings first; warnings unfolded.
void WriteKinds(html::Writer& page, const std::vector<SummaryLine>& summary,
                const RunReport& report, bool timetable) {
  bool heading = false;
  for (const SummaryLine& line : summary) {
    // Kinds with an anchor get no section here, because their summary line links elsewhere.
    if (AnchorOf(line.kind, timetable)) continue;
    // The heading is written once, before the first section, and not at all when every kind was
    // skipped.
    if (!heading) {
      page.Markup("<h2 id=\"detalle\">Lo que decidi\xF3 el proceso</h2>");
      heading = true;
    }
    const bool warning = SeverityOf(line.kind) == Severity::kWarning;
    page.Start("section");
    page.Attribute("class", "k");
    page.Attribute("id", "k-" + std::string(KindId(line.kind)));
    page.Start("details");
    // Warnings start unfolded. Since the print styles hide closed details, only the warning kinds
    // appear on paper.
    if (warning) page.Attribute("open", "");
    page.Start("summary");
    if (warning) page.Markup("<span class=\"warn\">Aviso:</span> ");
    page.Text(CountedLabel(line.kind, line.count));
    page.End();
    page.Start("p");
    page.Attribute("class", "exp");
    page.Text(KindExplanation(line.kind));
    page.End();
    // Codes that changed meaning get their own before-and-now table; every other kind lists its
    // situations.
    if (line.kind == EntryKind::kCodeChangedMeaning) {
      WriteChangedCodes(page, report);
    } else {
      WriteEntries(page, line.kind, report);
    }
    // Closes the details and the section; the summary and the paragraph were closed above.
    page.End();
    page.End();
  }
}

}  // namespace

void WriteHtmlReport(html::Sink& sink, const ReportSource& source, const RunReport& report) {
  html::Writer page(sink);
  const std::string title = RunTitle(source.run);
  page.Markup(
      "<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
  page.Start("title");
  page.Text("TransVelorOrtelia: " + title + " (" + env::PathText(source.exchange_file.filename()) +
            ")");
  page.End();
  page.Markup("<style>");
  page.Markup(kStyle);
  page.Markup("</style></head><body><header><p class=\"app\">TransVelorOrtelia</p>");
  page.Start("h1");
  // RunTitle's titles begin with a lowercase ASCII letter, and subtracting 32 gives its capital:
  // 'i' (105) becomes 'I' (73).
  page.Text(std::string(1, static_cast<char>(title[0] - 32)) + title.substr(1));
  page.End();
  page.Markup("</header>");
  WriteFacts(page, source, report);

  // With a timetable, its lists come before the kinds and its grids come last. The same flag tells
  // AnchorOf which kinds link into the lists.
  const bool timetable = report.timetable != nullptr;
  const std::vector<SummaryLine> summary = Summarize(report);
  WriteSummary(page, summary, timetable);
  WriteCounts(page, report);
  if (timetable) WriteLessonLists(page, *report.timetable);
  WriteKinds(page, summary, report, timetable);
  if (timetable) WriteTimetable(page, *report.timetable);
  page.Markup("</body></html>\n");
  page.Finish();
}

}  // namespace tv
