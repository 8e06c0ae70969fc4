// How a run talks to its user. The desktop windows, the command line and the tests each
// implement it (an export also asks for the time frames: export/export_user_interface.h);
// the core never shows anything by itself. Texts are code page 1252.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tv {

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // Asks for an exchange file ("Archivo XML", *.xml). `previous` is the file chosen
  // last (may be empty). Returns nothing when the user cancels.
  virtual std::optional<std::filesystem::path> ChooseExchangeFile(
      const std::filesystem::path& previous) = 0;

  // A plain modal message; returns once the user has read it.
  virtual void ShowMessage(const std::string& text) = 0;

  // The error that ended a run; returns once the user has read it.
  virtual void ShowError(const std::string& text) = 0;

  // A modal question the user answers with yes or no; "No" is the answer offered first,
  // so that a hurried Enter never says yes. True when the user answers yes. A front end
  // where nobody can answer (the command line, which takes options instead) answers no.
  virtual bool AskYesNo(const std::string& question) = 0;

  // The hourglass while a run works.
  virtual void SetBusy(bool busy) = 0;
};

}  // namespace tv
