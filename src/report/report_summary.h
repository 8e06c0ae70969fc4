// The short form of a report: how many of each kind, warnings first.
#pragma once

#include <cstddef>
#include <vector>

#include "util/report_entry.h"

namespace tv {

struct SummaryLine {
  EntryKind kind;
  std::size_t count = 0;    // the things the entries stand for (ReportEntry::count, added up)
  std::size_t entries = 0;  // the entries
};

// One line per kind that has entries: the warnings, then the rest, each in the order of
// EntryKind.
std::vector<SummaryLine> Summarize(const std::vector<ReportEntry>& entries);

// How many things the warnings stand for.
std::size_t WarningCount(const std::vector<ReportEntry>& entries);

// The entries of one kind that tell the same thing of different records (all alike but
// their record and key, such as the subjects of several courses named as one written
// before), together, in the order of the first of each.
std::vector<std::vector<const ReportEntry*>> SameSituations(const std::vector<ReportEntry>& entries,
                                                            EntryKind kind);

}  // namespace tv
