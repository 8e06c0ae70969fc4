// What a run showed its user, kept for its report: a user interface that hands everything on
// to the front end's own and keeps the text of each message and error shown, in order, so
// that a report says what the user saw whichever front end showed it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "util/user_interface.h"

namespace tv {

class ShownMessages : public UserInterface {
 public:
  explicit ShownMessages(UserInterface& shown_by) : ui_(shown_by) {}

  // The texts shown so far, code page 1252; taken once.
  std::vector<std::string> Take() { return std::move(texts_); }

  std::optional<std::filesystem::path> ChooseExchangeFile(
      const std::filesystem::path& previous) override {
    return ui_.ChooseExchangeFile(previous);
  }
  void ShowMessage(const std::string& text) override {
    texts_.push_back(text);
    ui_.ShowMessage(text);
  }
  void ShowError(const std::string& text) override {
    texts_.push_back(text);
    ui_.ShowError(text);
  }
  bool AskYesNo(const std::string& question) override { return ui_.AskYesNo(question); }
  FrameChoice ChooseFrames(const std::vector<TimeFrame>& frames) override {
    return ui_.ChooseFrames(frames);
  }
  void SetBusy(bool busy) override { ui_.SetBusy(busy); }

 private:
  UserInterface& ui_;
  std::vector<std::string> texts_;
};

}  // namespace tv
