#include "report/report_summary.h"

#include <map>

namespace tv {

std::vector<SummaryLine> Summarize(const RunReport& report) {
  // Ordered by severity (warnings first), then by kind.
  std::map<std::pair<Severity, EntryKind>, std::size_t> counts;
  for (const ReportEntry& entry : report.entries) ++counts[{entry.severity(), entry.kind}];
  for (const EntrySeries& series : report.entry_series) {
    if (series.count > 0) counts[{SeverityOf(series.kind), series.kind}] += series.count;
  }
  std::vector<SummaryLine> lines;
  for (const auto& [kind, count] : counts) lines.push_back({kind.second, count});
  return lines;
}

}  // namespace tv
