/*
 * Builds the two report paths of a desktop run beside the exchange file and writes both reports
 * once a run has finished. Each file is written on its own, so a failure writing one is shown to
 * the user and does not stop the other. Only the page's path is handed back, for the question
 * built by OpenPageQuestion.
 */
#include "report/desktop_report.h"

#include "report/report_file.h"
#include "util/env.h"
#include "util/run_error.h"

namespace tv {

namespace {

// The name is the run's prefix, then the exchange file's stem, then `extension`, in the exchange
// file's own folder: an export of /d/centro.xml with ".html" gives
// /d/InformeExportacioncentro.html. Any run kind other than kImport takes the export prefix.
std::filesystem::path BesideExchangeFile(RunKind run, const std::filesystem::path& exchange_file,
                                         const char* extension) {
  std::filesystem::path name =
      run == RunKind::kImport ? "InformeImportacion" : "InformeExportacion";
  name += exchange_file.stem();
  name += extension;
  return exchange_file.parent_path() / name;
}

}  // namespace

std::filesystem::path DesktopReportPath(RunKind run, const std::filesystem::path& exchange_file) {
  return BesideExchangeFile(run, exchange_file, ".txt");
}

std::filesystem::path DesktopPagePath(RunKind run, const std::filesystem::path& exchange_file) {
  return BesideExchangeFile(run, exchange_file, ".html");
}

std::optional<std::filesystem::path> WriteDesktopReport(RunKind run, const RunFolders& folders,
                                                        const std::filesystem::path& exchange_file,
                                                        const RunReport& report,
                                                        UserInterface& ui) {
  // A run that did not finish writes nothing and returns no page.
  if (report.outcome != RunOutcome::kFinished) return std::nullopt;
  const ReportSource source = SourceOfRun(run, folders, exchange_file, report);
  const std::filesystem::path page = DesktopPagePath(run, exchange_file);
  std::optional<std::filesystem::path> written;
  // The text report goes first, then the page, each in its own try. A text report that fails still
  // lets the page be written. A page that fails returns nullopt even when the text was written.
  for (const std::filesystem::path& file : {DesktopReportPath(run, exchange_file), page}) {
    try {
      WriteReportFile(file, source, report);
      if (file == page) written = page;
    } catch (const RunError& error) {
      ui.ShowError(error.message());
    }
  }
  return written;
}

// One warning takes the singular word, any other count the plural. Lines break with CR LF.
std::string OpenPageQuestion(std::size_t warnings, const std::filesystem::path& page) {
  return "El proceso ha terminado con " + std::to_string(warnings) +
         (warnings == 1 ? " aviso" : " avisos") + ". El informe est\xE1 en\r\n" +
         env::PathText(page) + "\r\n\r\n\xBFQuiere verlo ahora?";
}

}  // namespace tv
