// A run's report as people read it: what run on which files, its result and messages, the
// summary, the counts, and every entry grouped by kind, warnings first. UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "report/report_source.h"
#include "util/run_outcome.h"

namespace tv {

// Writes the report to `write` a piece at a time, so that a report of millions of entries
// never stands in memory whole.
void WriteReportText(const ReportSource& source, const RunReport& report,
                     const std::function<void(std::string_view)>& write);

// The text of one entry, without its kind: "PROFT, n.º 1, clave '11' (Gómez Romero, Pablo):
// el código 'PGR' era de ...". UTF-8.
std::string EntryText(const ReportEntry& entry);

// The result of a run in the user's words ("terminada", "rechazada"...), code page 1252.
std::string OutcomeText(RunOutcome outcome);

}  // namespace tv
