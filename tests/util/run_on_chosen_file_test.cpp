/*
 * Runs RunOnChosenFileShown with a scripted interface and a work lambda, and checks how each way
 * of ending reaches the report and the screen. The first test goes through a table of endings,
 * from a returned RunEnd to a thrown RunRefused, RunError, bad_alloc or runtime_error, and
 * compares the outcome, the entries and the shown texts. The second feeds the file dialog answers
 * that leave nothing to read and checks that the work is never called.
 */
#include "util/run_on_chosen_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "scripted_ui.h"
#include "temp_folder.h"
#include "util/env.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using testing_support::ScriptedUi;
using testing_support::TempFolder;
using testing_support::WriteBytes;

// One way the work can end, and what the run must then report and show.
struct Ending {
  const char* name;
  std::function<RunEnd()> work;  // what the work does once it has made its report entry
  RunOutcome outcome;
  std::string message;  // shown as a message; empty when an error is shown
  std::string error;    // "<file>" stands for the chosen file's path
};

TEST(RunOnChosenFile, ShowsHowTheWorkEndedOnceTheHourglassIsGoneAndKeepsItsEntries) {
  const std::vector<Ending> endings = {
      {"finished",
       [] {
         return RunEnd{RunOutcome::kFinished, "Proceso finalizado"};
       },
       RunOutcome::kFinished, "Proceso finalizado", ""},
      {"refused by the work",
       [] {
         return RunEnd{RunOutcome::kRefused, "Falta la tabla"};
       },
       RunOutcome::kRefused, "Falta la tabla", ""},
      {"folder in use",
       []() -> RunEnd { throw RunRefused("La carpeta est\xE1 en uso", RunOutcome::kFolderInUse); },
       RunOutcome::kFolderInUse, "La carpeta est\xE1 en uso", ""},
      {"choice given up", []() -> RunEnd { throw RunRefused("Cancelada"); }, RunOutcome::kRefused,
       "Cancelada", ""},
      {"our error", []() -> RunEnd { throw RunError("El bloque X no tiene registros"); },
       RunOutcome::kFailed, "", "El bloque X no tiene registros"},
      {"out of memory", []() -> RunEnd { throw std::bad_alloc(); }, RunOutcome::kFailed, "",
       "No hay memoria suficiente para exportar <file>."},
      {"the system's failure", []() -> RunEnd { throw std::runtime_error("disk says no"); },
       RunOutcome::kFailed, "", "Error al exportar <file>: disk says no"},
  };
  const TempFolder folder;
  const fs::path file = folder.Path() / "centro.xml";
  WriteBytes(file, "<SERVICIO/>");
  // A fresh ScriptedUi for each ending, so the messages and errors of one case never reach the
  // next.
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    ScriptedUi ui;
    ui.file = file;
    fs::path selected;
    bool busy_while_working = false;
    const RunReport report = RunOnChosenFileShown<ShownMessagesOf<UserInterface>>(
        ui, selected, "exportar",
        [&](UserInterface&, const fs::path& chosen, BusyCursor&, RunReport& report) {
          EXPECT_EQ(chosen, file);
          // Read inside the work, where the hourglass must already be on.
          busy_while_working = ui.Busy();
          // The entry added here must still be in the report however the work ends, thrown
          // exceptions included.
          report.entries.emplace_back();
          return ending.work();
        });
    EXPECT_EQ(selected, file);
    EXPECT_TRUE(busy_while_working);
    EXPECT_FALSE(ui.Busy());  // and ScriptedUi fails a message shown under the hourglass
    EXPECT_EQ(report.outcome, ending.outcome);
    ASSERT_EQ(report.entries.size(), 1u);
    std::string error = ending.error;
    if (const auto at = error.find("<file>"); at != std::string::npos) {
      error.replace(at, 6, env::PathText(file));
    }
    // Exactly one text is shown: the message when the case has one, otherwise the error, and the
    // report keeps that same text.
    const std::vector<std::string> shown = {ending.message.empty() ? error : ending.message};
    EXPECT_EQ(ui.messages, ending.message.empty() ? std::vector<std::string>{} : shown);
    EXPECT_EQ(ui.errors, ending.message.empty() ? shown : std::vector<std::string>{});
    EXPECT_EQ(report.messages, shown);
  }
}

TEST(RunOnChosenFile, NoFileToReadEndsTheRunBeforeAnyWork) {
  const TempFolder folder;
  // What the run must say when the chosen path is the folder itself.
  const std::string folder_refused =
      "No se puede leer " + env::PathText(folder.Path()) + ": es una carpeta, no un archivo.";
  struct Answer {
    std::optional<fs::path> file;  // what the file dialog answers
    RunOutcome outcome;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
  };
  // A cancelled dialog, an empty path and a missing file all end as kNoFile with the same message;
  // only the folder is a failure shown as an error.
  const std::vector<Answer> answers = {
      {std::nullopt, RunOutcome::kNoFile, {"No existe archivo"}, {}},
      {fs::path(), RunOutcome::kNoFile, {"No existe archivo"}, {}},
      {folder.Path() / "gone.xml", RunOutcome::kNoFile, {"No existe archivo"}, {}},
      {folder.Path(), RunOutcome::kFailed, {}, {folder_refused}},
  };
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.file ? env::PathText(*answer.file) : "cancelled");
    ScriptedUi ui;
    ui.file = answer.file;
    fs::path selected;
    bool worked = false;
    const RunReport report = RunOnChosenFileShown<ShownMessagesOf<UserInterface>>(
        ui, selected, "importar", [&](UserInterface&, const fs::path&, BusyCursor&, RunReport&) {
          worked = true;
          return RunEnd{RunOutcome::kFinished, "Proceso finalizado"};
        });
    EXPECT_FALSE(worked);
    EXPECT_EQ(report.outcome, answer.outcome);
    EXPECT_EQ(ui.messages, answer.messages);
    EXPECT_EQ(ui.errors, answer.errors);
    // Whatever the answer, the report keeps exactly one text.
    EXPECT_EQ(report.messages.size(), 1u);
    EXPECT_FALSE(ui.Busy());
  }
}

}  // namespace
}  // namespace tv
