#include "report/report_summary.h"

#include <map>

namespace tv {

std::vector<SummaryLine> Summarize(const std::vector<ReportEntry>& entries) {
  // Ordered by severity (warnings first), then by kind.
  std::map<std::pair<Severity, EntryKind>, SummaryLine> lines;
  for (const ReportEntry& entry : entries) {
    SummaryLine& line =
        lines.try_emplace({entry.severity(), entry.kind}, SummaryLine{entry.kind}).first->second;
    line.count += entry.count;
    ++line.entries;
  }
  std::vector<SummaryLine> result;
  for (const auto& [kind, line] : lines) result.push_back(line);
  return result;
}

std::size_t WarningCount(const std::vector<ReportEntry>& entries) {
  std::size_t count = 0;
  for (const ReportEntry& entry : entries) {
    if (entry.severity() == Severity::kWarning) count += entry.count;
  }
  return count;
}

}  // namespace tv
