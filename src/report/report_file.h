// Writing a run's report to a file, in the form its name asks for: JSON when it ends in
// ".json", a page for a browser when it ends in ".html" or ".htm" (in any letter case),
// plain text otherwise, UTF-8 with a byte order mark so that Notepad shows the accents
// (JSON and HTML without one, as their readers expect). The file is written beside and
// renamed over, so an earlier report is replaced whole or not at all.
#pragma once

#include <filesystem>

#include "report/report_source.h"
#include "util/run_outcome.h"

namespace tv {

enum class ReportFormat { kText, kJson, kHtml };

// The form of a report file, by its name.
ReportFormat FormatOf(const std::filesystem::path& file);

// Throws RunError naming the file when it cannot be written; nothing else changes then.
void WriteReportFile(const std::filesystem::path& file, const ReportSource& source,
                     const RunReport& report);

}  // namespace tv
