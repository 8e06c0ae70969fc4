/*
 * Counts a report's entries per kind and groups the entries that tell the same thing. Summarize
 * keys its lines by severity and kind in an ordered map, so the lines come out ordered by
 * severity, then by kind; plain entries and series both add to them. ForEachSituation groups plain
 * entries with SameSituations, then hands on the series' entries one at a time.
 */
#include "report/report_summary.h"

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "report/entry_kinds.h"

namespace tv {

namespace {

// Groups by every field but record and key, so alike entries of different records share a group.
// The string views point into `entries` and stay valid only while it does.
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
    // A situation seen for the first time gets the next group index, so groups follow the order of
    // their first entry. Entries A (record 9) and B (record 17) that are alike, followed by a
    // different C, give [[A, B], [C]].
    const auto [at, added] = group_of.try_emplace(situation, groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(&entry);
  }
  return groups;
}

}  // namespace

std::vector<SummaryLine> Summarize(const RunReport& report) {
  // Ordered by severity (warnings first), then by kind.
  std::map<std::pair<Severity, EntryKind>, SummaryLine> lines;
  auto line_of = [&](EntryKind kind) -> SummaryLine& {
    return lines.try_emplace({SeverityOf(kind), kind}, SummaryLine{kind}).first->second;
  };
  for (const ReportEntry& entry : report.entries) {
    SummaryLine& line = line_of(entry.kind);
    // An entry standing for 3 lessons adds 3 to count and 1 to entries.
    line.count += entry.count;
    ++line.entries;
  }
  // A series' entries stand for one thing each: it is counted without making them.
  for (const EntrySeries& series : report.entry_series) {
    // An empty series adds no line.
    if (series.count == 0) continue;
    SummaryLine& line = line_of(series.kind);
    line.count += series.count;
    line.entries += series.count;
  }
  std::vector<SummaryLine> result;
  for (const auto& [kind, line] : lines) result.push_back(line);
  return result;
}

std::size_t WarningCount(const RunReport& report) {
  std::size_t count = 0;
  for (const SummaryLine& line : Summarize(report)) {
    if (SeverityOf(line.kind) == Severity::kWarning) count += line.count;
  }
  return count;
}

void ForEachSituation(const RunReport& report, EntryKind kind,
                      const std::function<void(const std::vector<const ReportEntry*>&)>& use) {
  for (const auto& same : SameSituations(report.entries, kind)) use(same);
  // Each entry of a series tells its own situation; one is made at a time.
  for (const EntrySeries& series : report.entry_series) {
    if (series.kind != kind) continue;
    for (std::size_t i = 0; i < series.count; ++i) {
      const ReportEntry entry = series.entry(i);
      // The entry is a local copy, so its pointer is valid only during this call.
      use({&entry});
    }
  }
}

}  // namespace tv
