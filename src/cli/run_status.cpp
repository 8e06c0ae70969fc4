/*
 * Ends every run command the same way once its run has returned. It prints the messages; for a
 * finished run, it also prints the command's own result and the report summary. It then writes the
 * optional report file and throws the exit status as CLI::RuntimeError when it is not 0, so main
 * returns that status. StatusOf maps the outcome to a status, and PrintSummary splits the summary
 * lines between standard error and standard output by severity.
 */
#include "cli/run_status.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "report/entry_kinds.h"
#include "report/report_file.h"
#include "report/report_summary.h"
#include "report/report_text.h"
#include "util/cp1252.h"
#include "util/env.h"
#include "util/run_error.h"

namespace tv::cli {

namespace {

// Refused and FolderInUse share status 4. kFailed, and any value not listed, falls through to
// status 1.
int StatusOf(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kFinished:
      return 0;
    case RunOutcome::kNoFile:
      return kStatusNoFile;
    case RunOutcome::kRefused:
    case RunOutcome::kFolderInUse:
      return kStatusRefused;
    case RunOutcome::kFailed:
      break;
  }
  return kStatusError;
}

void PrintSummary(const RunReport& report) {
  for (const SummaryLine& line : Summarize(report)) {
    const std::string text = Cp1252ToUtf8(CountedLabel(line.kind, line.count));
    if (SeverityOf(line.kind) == Severity::kWarning) {
      std::cerr << "aviso: " << text << "\n";
    } else {
      std::cout << "  " << text << "\n";
    }
  }
}

}  // namespace

void FinishRun(RunKind run, const RunFolders& folders, const std::filesystem::path& exchange_file,
               const std::string& report_file, const RunReport& report, TerminalUi& ui,
               const std::function<void()>& print_result) {
  const bool finished = report.outcome == RunOutcome::kFinished;
  ui.PrintMessages(finished);
  if (finished) {
    print_result();
    // Flushing here puts the result on standard output before any summary warning is written to
    // standard error.
    std::cout.flush();
    PrintSummary(report);
  }
  int status = StatusOf(report.outcome);
  // The report is written whatever the outcome. A write failure changes only a finished run's
  // status (to 5); a run that did not finish keeps its own status.
  if (!report_file.empty()) {
    ReportSource source;
    source.run = run;
    source.exchange_file = exchange_file;
    source.work_folder = folders.work_folder;
    source.date_time = env::LocalDateTimeText();
    source.messages = ui.Shown();
    const std::filesystem::path file = env::PathFromUtf8(report_file);
    try {
      WriteReportFile(file, source, report);
      if (finished) std::cout << "Informe: " << Cp1252ToUtf8(env::PathText(file)) << "\n";
    } catch (const RunError& error) {
      std::cerr << "transvelor: " << Cp1252ToUtf8(error.message()) << "\n";
      if (finished) status = kStatusReportFailed;
    }
  }
  std::cout.flush();
  // A status of 0 returns normally. Any other status leaves through CLI11, whose exit handling in
  // main returns it.
  if (status != 0) throw CLI::RuntimeError(status);
}

}  // namespace tv::cli
