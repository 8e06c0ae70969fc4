/*
 * Writes a run's report as text with CR LF line ends, converting each code page 1252 text to UTF-8
 * as it is added. The out string is handed to `write` whenever it reaches kPieceBytes while
 * entries are listed, and once more at the end. EntryPlace builds the place of one entry, or of a
 * group of alike entries, in code page 1252. RunTitle, OutcomeText and CountedLabel also return
 * code page 1252 texts, which their callers convert.
 */
#include "report/report_text.h"

#include "report/entry_kinds.h"
#include "report/report_summary.h"
#include "util/cp1252.h"
#include "util/env.h"

namespace tv {

namespace {

constexpr char kEnd[] = "\r\n";

std::string Utf8(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

// A report is handed on in pieces of about this size.
constexpr std::size_t kPieceBytes = 64 << 10;

// A count right-aligned in a column of `width`.
std::string Right(std::size_t number, std::size_t width) {
  std::string text = std::to_string(number);
  // Right(42, 6) gives "    42"; a number as wide as the column or wider comes back unpadded.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Capitalized(std::string text) {
  // Only an ASCII lowercase first letter changes: 'a' (97) minus 32 is 'A' (65).
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

}  // namespace

std::string RunTitle(RunKind run) {
  switch (run) {
    case RunKind::kExport:
      return "informe de exportaci\xF3n";
    case RunKind::kExportDryRun:
      return "informe de exportaci\xF3n de prueba (la carpeta de trabajo no ha cambiado)";
    case RunKind::kImport:
      return "informe de importaci\xF3n";
  }
  return {};
}

std::string OutcomeText(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kFinished:
      return "terminada";
    case RunOutcome::kNoFile:
      return "no existe el archivo";
    case RunOutcome::kRefused:
      return "rechazada";
    case RunOutcome::kFolderInUse:
      return "rechazada: otra ejecuci\xF3n usaba la carpeta de trabajo";
    case RunOutcome::kFailed:
      return "terminada con error";
  }
  return {};
}

std::string CountedLabel(EntryKind kind, std::size_t count) {
  return std::to_string(count) + " " + KindLabel(kind, count);
}

// The record is named only when it is not 0, the key only when it is set, and the name only when
// it differs from the key. With nothing before it, the name stands without parentheses.
std::string EntryPlace(const ReportEntry& entry) {
  std::string text = entry.block;
  if (entry.record != 0) text += ", n.\xBA " + std::to_string(entry.record);
  if (!entry.key.empty()) text += ", clave '" + entry.key + "'";
  if (!entry.name.empty() && entry.name != entry.key) {
    text += text.empty() ? entry.name : " (" + entry.name + ")";
  }
  return text;
}

std::string EntryPlace(const std::vector<const ReportEntry*>& same) {
  if (same.size() == 1) return EntryPlace(*same[0]);
  // "a, b y c".
  auto listed = [&](auto part) {
    std::string text;
    for (std::size_t i = 0; i < same.size(); ++i) {
      // The last item is joined with " y " and the others with commas: records 9, 17 and 25 give
      // "9, 17 y 25".
      if (i > 0) text += i + 1 == same.size() ? " y " : ", ";
      text += part(*same[i]);
    }
    return text;
  };
  const ReportEntry& first = *same[0];
  std::string text = first.block;
  // Whether records, keys and name appear is judged by the first entry alone. Unlike the single
  // form, the group form shows the name even when it equals a key.
  if (first.record != 0) {
    text += ", n.\xBA " + listed([](const ReportEntry& e) { return std::to_string(e.record); });
  }
  if (!first.key.empty()) {
    text += ", claves " + listed([](const ReportEntry& e) { return "'" + e.key + "'"; });
  }
  if (!first.name.empty()) text += text.empty() ? first.name : " (" + first.name + ")";
  return text;
}

std::string EntryText(const ReportEntry& entry) {
  const std::string place = EntryPlace(entry);
  // An entry with no place is written as its reason alone.
  return Utf8(place.empty() ? entry.reason : place + ": " + entry.reason);
}

void WriteReportText(const ReportSource& source, const RunReport& report,
                     const std::function<void(std::string_view)>& write) {
  std::string out = Utf8("TransVelorOrtelia: " + RunTitle(source.run)) + kEnd;
  out += Utf8("Archivo de intercambio: " + env::PathText(source.exchange_file)) + kEnd;
  out += Utf8("Carpeta de trabajo: " + env::PathText(source.work_folder)) + kEnd;
  if (!report.output_file.empty()) {
    out += Utf8("Archivo escrito: " + env::PathText(report.output_file)) + kEnd;
  }
  out += Utf8("Fecha: " + source.date_time) + kEnd;
  out += Utf8("Resultado: " + OutcomeText(report.outcome)) + kEnd;
  for (const std::string& message : source.messages) out += "  " + Utf8(message) + kEnd;

  const std::vector<SummaryLine> summary = Summarize(report);
  out += kEnd + std::string("Resumen:") + kEnd;
  if (summary.empty()) out += std::string("  nada que contar") + kEnd;
  for (const SummaryLine& line : summary) {
    // "  AVISO " and eight spaces have the same width, so the counts line up in a six-wide column.
    out += std::string(SeverityOf(line.kind) == Severity::kWarning ? "  AVISO " : "        ") +
           Right(line.count, 6) + " " + Utf8(KindLabel(line.kind, line.count)) + kEnd;
  }
  if (!report.counts.empty()) {
    out += kEnd + std::string("Recuento:") + kEnd;
    for (const auto& [label, count] : report.counts) {
      std::string name = Utf8(label);
      // Names are padded to 40 bytes with at least one space, then the count is right-aligned in
      // 8: "ASIGNOMT" gets 32 spaces.
      out += "  " + name + std::string(name.size() < 40 ? 40 - name.size() : 1, ' ') +
             Right(count, 8) + kEnd;
    }
  }
  // Each kind once: its number, its situation explained, then its records.
  for (const SummaryLine& line : summary) {
    const bool warning = SeverityOf(line.kind) == Severity::kWarning;
    // A kind's heading is its capitalized label and its total, such as "... (2):", with "AVISO: "
    // in front for a warning kind.
    out += kEnd +
           Utf8((warning ? std::string("AVISO: ") : "") +
                Capitalized(KindLabel(line.kind, line.count))) +
           " (" + std::to_string(line.count) + "):" + kEnd;
    out += "  " + Utf8(KindExplanation(line.kind)) + kEnd;
    // Records the same thing happened to share one line.
    ForEachSituation(report, line.kind, [&](const std::vector<const ReportEntry*>& same) {
      const ReportEntry& entry = *same[0];
      // An entry about the whole run (the tables, the result) has no record to name.
      const std::string place = EntryPlace(same);
      out += "  - " + Utf8(place.empty() ? entry.reason : place + ": " + entry.reason) + kEnd;
      if (!entry.detail.empty()) out += "      " + Utf8("Detalle: " + entry.detail) + kEnd;
      // Flushing only here keeps the size in check through the entries, the part that can grow
      // large; the lines before them stay short.
      if (out.size() >= kPieceBytes) {
        write(out);
        out.clear();
      }
    });
  }
  write(out);
}

std::string ReportText(const ReportSource& source, const RunReport& report) {
  std::string text;
  WriteReportText(source, report, [&](std::string_view piece) { text += piece; });
  return text;
}

}  // namespace tv
