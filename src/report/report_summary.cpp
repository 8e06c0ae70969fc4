#include "report/report_summary.h"

#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>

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

std::vector<std::vector<const ReportEntry*>> SameSituations(const std::vector<ReportEntry>& entries,
                                                            EntryKind kind) {
  using Situation =
      std::tuple<std::string_view, std::string_view, std::string_view, std::string_view,
                 std::string_view, std::string_view, std::string_view, std::size_t>;
  struct Hash {
    std::size_t operator()(const Situation& s) const {
      std::size_t h = std::get<7>(s);
      for (const std::string_view part :
           {std::get<0>(s), std::get<1>(s), std::get<2>(s), std::get<3>(s), std::get<4>(s),
            std::get<5>(s), std::get<6>(s)}) {
        h = h * 31 + std::hash<std::string_view>()(part);
      }
      return h;
    }
  };
  std::vector<std::vector<const ReportEntry*>> groups;
  std::unordered_map<Situation, std::size_t, Hash> group_of;
  for (const ReportEntry& entry : entries) {
    if (entry.kind != kind) continue;
    const Situation situation{entry.block,  entry.name,   entry.field,  entry.value,
                              entry.reason, entry.detail, entry.before, entry.count};
    const auto [at, added] = group_of.try_emplace(situation, groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(&entry);
  }
  return groups;
}

}  // namespace tv
