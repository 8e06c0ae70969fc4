#include "desktop/main_window_rules.h"

#include <exception>

#include "desktop/result_flag.h"
#include "report/desktop_report.h"
#include "report/report_summary.h"
#include "util/run_error.h"
#include "util/text.h"
#include "util/whole_number.h"

namespace tv::desktop {

RunEnding EndingOf(RunOutcome outcome, bool launched) {
  RunEnding ending;
  switch (outcome) {
    case RunOutcome::kFinished:
      ending.flag = ResultFlag::kFinished;
      ending.disable_directions = true;
      ending.close_window = launched;
      break;
    case RunOutcome::kNoFile:
      if (launched) {
        ending.flag = ResultFlag::kNoFile;
        ending.close_window = true;
      }
      break;
    case RunOutcome::kFolderInUse:
      // Velorim waits for its window: the flag stays 0, and there is nothing to do in it.
      ending.close_window = launched;
      break;
    case RunOutcome::kRefused:
    case RunOutcome::kFailed:
      break;
  }
  return ending;
}

MainWindowRules::MainWindowRules(MainWindowSetup setup, MainWindowView& view, UserInterface& ui)
    : setup_(std::move(setup)), view_(view), ui_(ui) {}

void MainWindowRules::FormCreate() {
  transform_result_ = ResultFlag::kNothingDone;
  if (setup_.parameters.size() != 2) return;
  int handle = 0;
  try {
    // The handle comes without prefix; Velorim writes it in hexadecimal.
    handle = ParseInteger("$" + setup_.parameters[1]);
  } catch (const RunError& error) {
    // The window keeps its border and its place; RunMode stays 0.
    ui_.ShowError(error.message());
    return;
  }
  view_.EmbedInHost(static_cast<std::uint32_t>(handle));
  run_mode_ = LaunchMode::kLaunched;
}

void MainWindowRules::FormShow() {
  if (setup_.parameters.size() != 2) return;
  const std::string& direction = setup_.parameters[0];
  if (EqualIgnoringAsciiCase(direction, "importar")) BImportarClick();
  if (EqualIgnoringAsciiCase(direction, "exportar")) BExportarClick();
}

bool MainWindowRules::FormClose() {
  if (run_mode_ != LaunchMode::kLaunched) return true;
  try {
    WriteResultFlag(setup_.folders.program_folder, transform_result_);
  } catch (const RunError& error) {
    ui_.ShowError(error.message());
    return false;
  }
  return true;
}

void MainWindowRules::BExportarClick() { StartRun(setup_.export_run, RunKind::kExport); }

void MainWindowRules::BImportarClick() { StartRun(setup_.import_run, RunKind::kImport); }

void MainWindowRules::StartRun(const RunFunction& run, RunKind kind) {
  RunReport report;
  try {
    report = run(setup_.folders, ui_, selected_file_);
  } catch (const std::exception& error) {
    // The runs report their own errors; anything else still ends only this run.
    ui_.SetBusy(false);
    ui_.ShowError(error.what());
    return;
  }
  ui_.SetBusy(false);
  const RunEnding ending = EndingOf(report.outcome, run_mode_ == LaunchMode::kLaunched);
  if (ending.flag) transform_result_ = *ending.flag;
  if (ending.disable_directions) view_.EnableDirections(false);
  // A finished run leaves its reports beside the exchange file; one that cannot be written
  // is shown as an error, and the run's result stays. Someone at the window is told of the
  // warnings and may look at them at once.
  const auto page = WriteDesktopReport(kind, setup_.folders, selected_file_, report, ui_);
  const std::size_t warnings = WarningCount(report);
  if (page && warnings > 0 && run_mode_ != LaunchMode::kLaunched &&
      ui_.AskYesNo(OpenPageQuestion(warnings, *page))) {
    view_.OpenInBrowser(*page);
  }
  if (ending.close_window) view_.CloseWindow();
}

}  // namespace tv::desktop
