// The reports the desktop programs (the Qt windows and the Windows program) leave after a
// finished run, beside the exchange file the user chose: "InformeExportacion" or
// "InformeImportacion", then the exchange file's name without its extension, then ".txt"
// for the text (UTF-8 with a byte order mark, for Notepad) and ".html" for the page to
// look at in a browser (centro.xml gives InformeExportacioncentro.txt and
// InformeExportacioncentro.html). Toolkit-free: the windows' rules call WriteDesktopReport
// once the run has returned.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "report/report_source.h"
#include "util/run_outcome.h"
#include "util/user_interface.h"

namespace tv {

// Where the text report of a run on `exchange_file` goes.
std::filesystem::path DesktopReportPath(RunKind run, const std::filesystem::path& exchange_file);
// Where its page goes.
std::filesystem::path DesktopPagePath(RunKind run, const std::filesystem::path& exchange_file);

// For a finished run, writes its text report and its page. A report that cannot be
// written is shown through `ui` as an error naming its path; the run's result stays as it
// was. Returns the page when it was written. Runs that did not finish leave no report
// (their message box said what happened).
std::optional<std::filesystem::path> WriteDesktopReport(RunKind run, const RunFolders& folders,
                                                        const std::filesystem::path& exchange_file,
                                                        const RunReport& report, UserInterface& ui);

// The question after a run that left `warnings` (one or more) whose page is `page`: says
// how many and where the page is, and asks whether to open it. Code page 1252.
std::string OpenPageQuestion(std::size_t warnings, const std::filesystem::path& page);

}  // namespace tv
