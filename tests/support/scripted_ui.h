// A user of a run that answers from a script and records everything it is shown.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "export/export_user_interface.h"

namespace tv::testing_support {

class ScriptedUi : public ExportUserInterface {
 public:
  std::optional<std::filesystem::path> file;  // what the file dialog answers (none: a cancel)
  std::deque<FrameChoice> frame_answers;      // the frame dialog's answers, in turn; then a cancel
  std::vector<std::string> messages;          // in code page 1252
  std::vector<std::string> errors;
  int frame_questions = 0;
  std::vector<TimeFrame> frames_shown;  // what the last frame question showed
  std::vector<bool> busy;               // every change of the hourglass, in turn
  std::deque<bool> yes_no_answers;      // the answers to yes/no questions, in turn; then no
  std::vector<std::string> questions;   // every yes/no question asked, in code page 1252

  // Whether the hourglass is on now.
  bool Busy() const { return !busy.empty() && busy.back(); }

  std::optional<std::filesystem::path> ChooseExchangeFile(const std::filesystem::path&) override {
    return file;
  }
  // A message under the hourglass fails the test: the user could not read it.
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  // A question under the hourglass fails the test, as a message does.
  bool AskYesNo(const std::string& question) override;
  FrameChoice AskForFrames(const std::vector<TimeFrame>& frames) override;
  void SetBusy(bool on) override { busy.push_back(on); }
};

}  // namespace tv::testing_support
