// A run's report as one page to look at in a browser (HTML, UTF-8, self-contained: its
// styles inline, no script, nothing fetched), written as a stream. What run on which files
// and its result; the summary, warnings first; the counts; then what the run decided,
// kind by kind, each folded under its number and the sentence that explains it, the codes
// that now name another key as a table of code, before and now. An import's page then
// shows the timetable Ortelia receives: the lessons that lost a key, listed first with a
// link to their place, the rows Velorim did not place, an index, and a weekly grid per
// teacher, per group and per room, one to a printed page.
#pragma once

#include "report/html_writer.h"
#include "report/report_source.h"
#include "util/run_outcome.h"

namespace tv {

void WriteHtmlReport(html::Sink& sink, const ReportSource& source, const RunReport& report);

}  // namespace tv
