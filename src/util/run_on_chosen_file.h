// How a run on an exchange file goes, the same for the export, its dry run and the import:
// the user chooses the file (or keeps the one chosen before); one that is not there ends
// the run at once with "No existe archivo"; one that is there but is no file (a folder, a
// pipe) fails with a message that says what it is; otherwise the run's own work goes on
// under the hourglass until it says how it ended. Whatever ends the run is shown once the hourglass
// has gone, and every message shown, from the start, goes into the run's report:
// - the work's own end (RunEnd): its message is shown as a message;
// - a refusal (RunRefused: another run holds the work folder, the user gave up a choice):
//   shown as a message, the run ends with the refusal's outcome;
// - RunError: shown as an error, the run failed;
// - running out of memory: "No hay memoria suficiente para <verb> <file>.";
// - any other failure (the file system's, outside our own checks): "Error al <verb>
//   <file>: " and its text.
// Entries and counts the work put into the report stay there however the run ended.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "util/busy_cursor.h"
#include "util/run_outcome.h"
#include "util/shown_messages.h"
#include "util/user_interface.h"

namespace tv {

// How the work of a run ended, when no error or refusal stopped it.
struct RunEnd {
  RunOutcome outcome;
  std::string message;  // code page 1252, shown with ShowMessage
};

// The work of a run on `file`, with the hourglass it may stop while it asks a question, and
// the report it fills as it goes.
using RunWork =
    std::function<RunEnd(const std::filesystem::path& file, BusyCursor& busy, RunReport& report)>;

// The course above, talking to its user through `ui`; `verb` names the run in its errors
// ("exportar", "importar"). The chosen file is left in `selected_file`.
RunReport RunOnChosenFile(UserInterface& ui, std::filesystem::path& selected_file,
                          std::string_view verb, const RunWork& work);

// The same, with the messages shown recorded in the report: `Shown` is the ShownMessagesOf
// for the run's interface, and `work` is called with it as its first argument, so that the
// questions the run asks go through it too.
template <typename Shown, typename Interface, typename Work>
RunReport RunOnChosenFileShown(Interface& ui, std::filesystem::path& selected_file,
                               std::string_view verb, Work work) {
  Shown shown(ui);
  RunReport report = RunOnChosenFile(
      shown, selected_file, verb,
      [&shown, &work](const std::filesystem::path& file, BusyCursor& busy, RunReport& report) {
        return work(shown, file, busy, report);
      });
  report.messages = shown.Take();
  return report;
}

}  // namespace tv
