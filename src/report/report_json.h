// A run's report for scripts, one JSON object (UTF-8):
//   {"format": "transvelor-report", "version": 1,
//    "run": "export" | "export-dry-run" | "import",
//    "exchange_file": "...", "work_folder": "...", "output_file": "..." (import only),
//    "date": "...", "outcome": "finished" | "no_file" | "refused" | "folder_in_use" | "failed",
//    "messages": ["Proceso finalizado"],
//    "summary": [{"kind": "cut_text", "severity": "warning", "count": 2, "label": "...",
//                 "entries": 2, "explanation": "..."}],
//    "counts": [{"name": "ASIGNOMT", "count": 65}],
//    "entries": [{"kind": "...", "severity": "warning" | "info", "block": "...",
//                 "record": 3 (0: none), "key": "...", "name": "...", "field": "...",
//                 "value": "...", "reason": "...", "detail": "...", "before": "...",
//                 "count": 1}]}
// "summary" lists the warnings first; its "count" adds up the entries' "count" (the
// lessons or rows each stands for; 1 for most), its "label" agrees with that number, and
// "explanation" says once what every entry of the kind means. "entries" are in the order
// the run decided them; "reason" says in the user's words what happened, "detail" the
// tables, fields and codes concerned, and "before", for a code that now names another
// key, the key and name it named at the last export. Fields are only ever added.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "report/report_source.h"
#include "util/run_outcome.h"

namespace tv {

// Writes the report to `write` a piece at a time, so that a report of millions of entries
// never stands in memory whole.
void WriteReportJson(const ReportSource& source, const RunReport& report,
                     const std::function<void(std::string_view)>& write);
// The same as one text, for a report of the usual size.
std::string ReportJson(const ReportSource& source, const RunReport& report);

}  // namespace tv
