// The short form of a report: how many of each kind, warnings first.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "util/run_outcome.h"

namespace tv {

struct SummaryLine {
  EntryKind kind;
  std::size_t count = 0;    // the things the entries stand for (ReportEntry::count, added up)
  std::size_t entries = 0;  // the entries
};

// One line per kind that has entries (those of the series too): the warnings, then the
// rest, each in the order of EntryKind.
std::vector<SummaryLine> Summarize(const RunReport& report);

// How many things the warnings stand for.
std::size_t WarningCount(const RunReport& report);

// Calls `use` with the entries of one kind, those that tell the same thing of different
// records (all alike but their record and key, such as the subjects of several courses
// named as one written before) together, in the order of the first of each; then with
// each entry of the kind's series alone, made only for the call.
void ForEachSituation(const RunReport& report, EntryKind kind,
                      const std::function<void(const std::vector<const ReportEntry*>&)>& use);

}  // namespace tv
