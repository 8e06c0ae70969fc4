/*
 * Writes a run's report as JSON text by building strings, with the fields in a fixed order and
 * two-space indentation. Every stored text is in code page 1252 and passes through Json, which
 * converts it to UTF-8 before quoting; enum values map to fixed ids through switches. The output
 * grows in one string, which WriteReportJson hands to `write` whenever it reaches kPieceBytes
 * inside the entries loop, and once more at the end. ReportJson joins the pieces into one string.
 */
#include "report/report_json.h"

#include "report/entry_kinds.h"
#include "report/report_summary.h"
#include "util/cp1252.h"
#include "util/env.h"
#include "util/json_text.h"

namespace tv {

namespace {

// A code page 1252 text as a JSON string.
std::string Json(const std::string& cp1252) { return JsonString(Cp1252ToUtf8(cp1252)); }

std::string PathJson(const std::filesystem::path& path) { return Json(env::PathText(path)); }

// A report is handed on in pieces of about this size.
constexpr std::size_t kPieceBytes = 64 << 10;

const char* RunId(RunKind run) {
  switch (run) {
    case RunKind::kExport:
      return "export";
    case RunKind::kExportDryRun:
      return "export-dry-run";
    case RunKind::kImport:
      return "import";
  }
  // Reached only by a value outside the three named ones; the field is then an empty string.
  return "";
}

const char* OutcomeId(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kFinished:
      return "finished";
    case RunOutcome::kNoFile:
      return "no_file";
    case RunOutcome::kRefused:
      return "refused";
    case RunOutcome::kFolderInUse:
      return "folder_in_use";
    case RunOutcome::kFailed:
      return "failed";
  }
  // Reached only by a value outside the five named ones.
  return "";
}

const char* SeverityId(Severity severity) {
  return severity == Severity::kWarning ? "warning" : "info";
}

}  // namespace

void WriteReportJson(const ReportSource& source, const RunReport& report,
                     const std::function<void(std::string_view)>& write) {
  std::string out = "{\n  \"format\": \"transvelor-report\",\n  \"version\": 1,\n";
  out += "  \"run\": \"" + std::string(RunId(source.run)) + "\",\n";
  out += "  \"exchange_file\": " + PathJson(source.exchange_file) + ",\n";
  out += "  \"work_folder\": " + PathJson(source.work_folder) + ",\n";
  // Without an output file the field is left out, not written empty.
  if (!report.output_file.empty()) {
    out += "  \"output_file\": " + PathJson(report.output_file) + ",\n";
  }
  out += "  \"date\": " + Json(source.date_time) + ",\n";
  out += "  \"outcome\": \"" + std::string(OutcomeId(report.outcome)) + "\",\n";
  out += "  \"messages\": [";
  for (std::size_t i = 0; i < source.messages.size(); ++i) {
    out += (i ? ", " : "") + Json(source.messages[i]);
  }
  out += "],\n  \"summary\": [";
  const std::vector<SummaryLine> summary = Summarize(report);
  for (std::size_t i = 0; i < summary.size(); ++i) {
    out += std::string(i ? "," : "") + "\n    {\"kind\": \"" + KindId(summary[i].kind) +
           "\", \"severity\": \"" + SeverityId(SeverityOf(summary[i].kind)) +
           "\", \"count\": " + std::to_string(summary[i].count) +
           ", \"label\": " + Json(KindLabel(summary[i].kind, summary[i].count)) +
           ", \"entries\": " + std::to_string(summary[i].entries) +
           ", \"explanation\": " + Json(KindExplanation(summary[i].kind)) + "}";
  }
  // An empty array closes on the same line, as "[]"; a filled one closes on a line of its own.
  out += summary.empty() ? "],\n" : "\n  ],\n";
  out += "  \"counts\": [";
  for (std::size_t i = 0; i < report.counts.size(); ++i) {
    out += std::string(i ? "," : "") + "\n    {\"name\": " + Json(report.counts[i].first) +
           ", \"count\": " + std::to_string(report.counts[i].second) + "}";
  }
  out += report.counts.empty() ? "],\n" : "\n  ],\n";
  out += "  \"entries\": [";
  // Records whether an entry was written yet. This decides the comma before each later entry and
  // how the array closes.
  bool first = true;
  ForEachEntry(report, [&](const ReportEntry& e) {
    out += std::string(first ? "" : ",") + "\n    {\"kind\": \"" + KindId(e.kind) +
           "\", \"severity\": \"" + SeverityId(SeverityOf(e.kind)) +
           "\", \"block\": " + Json(e.block) + ", \"record\": " + std::to_string(e.record) +
           ", \"key\": " + Json(e.key) + ", \"name\": " + Json(e.name) +
           ", \"field\": " + Json(e.field) + ", \"value\": " + Json(e.value) +
           ", \"reason\": " + Json(e.reason) + ", \"detail\": " + Json(e.detail) +
           ", \"before\": " + Json(e.before) + ", \"count\": " + std::to_string(e.count) + "}";
    first = false;
    if (out.size() >= kPieceBytes) {
      write(out);
      out.clear();
    }
  });
  // The last piece, which closes the array and the object, is always handed on, even when it is
  // all that remains.
  out += first ? "]\n}\n" : "\n  ]\n}\n";
  write(out);
}

std::string ReportJson(const ReportSource& source, const RunReport& report) {
  std::string json;
  WriteReportJson(source, report, [&](std::string_view piece) { json += piece; });
  return json;
}

}  // namespace tv
