// What a run showed its user, kept for its report: a user interface that hands everything on
// to the front end's own and keeps the text of each message and error shown, in order, so
// that a report says what the user saw whichever front end showed it. `Interface` is the
// interface the run talks to (UserInterface, or one that extends it with the run's own
// questions, which a class derived from this one hands on through `ui_`).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "util/user_interface.h"

namespace tv {

template <typename Interface>
class ShownMessagesOf : public Interface {
 public:
  explicit ShownMessagesOf(Interface& shown_by) : ui_(shown_by) {}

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
  void SetBusy(bool busy) override { ui_.SetBusy(busy); }

 protected:
  Interface& ui_;

 private:
  std::vector<std::string> texts_;
};

using ShownMessages = ShownMessagesOf<UserInterface>;

}  // namespace tv
