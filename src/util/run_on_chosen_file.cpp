/*
 * Drives one run on an exchange file. It takes the user's choice, checks the file, and runs the
 * work under a busy cursor. It then turns each way the work can end into an outcome and one shown
 * message.
 */
#include "util/run_on_chosen_file.h"

#include <exception>
#include <new>

#include "util/env.h"
#include "util/run_error.h"

namespace tv {

RunReport RunOnChosenFile(UserInterface& ui, std::filesystem::path& selected_file,
                          std::string_view verb, const RunWork& work) {
  RunReport report;
  // When the interface gives back no file, the file chosen before stays selected.
  if (auto chosen = ui.ChooseExchangeFile(selected_file)) selected_file = std::move(*chosen);
  // Something that is there but is no file (a folder, a pipe) is refused as the work
  // begins, with a message that says what it is.
  if (selected_file.empty() || env::KindOfFile(selected_file) == env::FileKind::kMissing) {
    ui.ShowMessage("No existe archivo");
    report.outcome = RunOutcome::kNoFile;
    return report;
  }
  BusyCursor busy(ui);
  try {
    env::RequireReadableFile(selected_file);
    RunEnd end = work(selected_file, busy, report);
    busy.Stop();
    report.outcome = end.outcome;
    ui.ShowMessage(end.message);
    return report;
  } catch (const RunRefused& refused) {
    busy.Stop();
    report.outcome = refused.outcome();
    ui.ShowMessage(refused.message());
    return report;
  } catch (const RunError& error) {
    busy.Stop();
    ui.ShowError(error.message());
  } catch (const std::bad_alloc&) {
    busy.Stop();
    ui.ShowError("No hay memoria suficiente para " + std::string(verb) + " " +
                 env::PathText(selected_file) + ".");
  } catch (const std::exception& error) {
    busy.Stop();
    ui.ShowError("Error al " + std::string(verb) + " " + env::PathText(selected_file) + ": " +
                 error.what());
  }
  report.outcome = RunOutcome::kFailed;
  return report;
}

}  // namespace tv
