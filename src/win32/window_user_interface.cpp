/*
 * Implements the Windows side of ExportUserInterface: file choice, message boxes, the yes/no
 * question, the time-frame dialog and the busy cursor, all modal to the main window. Each modal
 * call creates a ModalCursor first, which shows the arrow while the user answers and brings the
 * hourglass back when the call returns, but only when the hourglass was on beforehand.
 */
#include "win32/window_user_interface.h"

#include <commdlg.h>

#include "desktop/window_texts.h"
#include "win32/message_box.h"
#include "win32/time_frame_dialog.h"
#include "win32/win32_text.h"

namespace tv::win32 {

class WindowUserInterface::ModalCursor {
 public:
  // Records whether the hourglass was on at the start, so that the destructor restores exactly
  // that state and nothing else.
  explicit ModalCursor(WindowUserInterface& ui) : ui_(ui), busy_(ui.busy_) {
    if (busy_) ui_.SetBusy(false);
  }
  ~ModalCursor() {
    if (busy_) ui_.SetBusy(true);
  }
  // Copying is deleted so that the hourglass is restored once per modal call.
  ModalCursor(const ModalCursor&) = delete;
  ModalCursor& operator=(const ModalCursor&) = delete;

 private:
  WindowUserInterface& ui_;
  bool busy_;
};

std::optional<std::filesystem::path> WindowUserInterface::ChooseExchangeFile(
    const std::filesystem::path& previous) {
  ModalCursor cursor(*this);
  // The name buffer that GetOpenFileNameW writes into; its size is passed as nMaxFile.
  std::wstring name(32768, L'\0');
  std::wstring folder;
  if (!previous.empty()) {
    // Opens where the last file was, with its name filled in.
    const std::wstring last = previous.filename().wstring();
    // The last file name is copied to the start of the zero-filled buffer, so it stays
    // null-terminated.
    name.replace(0, last.size(), last);
    folder = previous.parent_path().wstring();
  }
  const std::wstring title = WideFromUtf8(desktop::texts::kFileDialogTitle);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner_;
  // A description-and-pattern pair; the explicit "\0" together with the literal's own terminator
  // ends the list with the double null it needs.
  dialog.lpstrFilter = L"*.xml\0*.xml\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = L"xml";
  // A name that does not exist may be typed: the run then says "No existe archivo".
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
  // Cancelling and a dialog failure both return false, and both produce no file.
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  // The result is read only up to the first null, not the whole 32768-character buffer.
  return std::filesystem::path(std::wstring(name.c_str()));
}

void WindowUserInterface::ShowMessage(const std::string& text) {
  ModalCursor cursor(*this);
  ShowBox(owner_, text, BoxKind::kMessage);
}

void WindowUserInterface::ShowError(const std::string& text) {
  ModalCursor cursor(*this);
  ShowBox(owner_, text, BoxKind::kError);
}

bool WindowUserInterface::AskYesNo(const std::string& question) {
  ModalCursor cursor(*this);
  return AskYesNoBox(owner_, question);
}

FrameChoice WindowUserInterface::AskForFrames(const std::vector<TimeFrame>& frames) {
  ModalCursor cursor(*this);
  // A fresh dialog for every attempt: lists filled anew, nothing selected.
  return ShowTimeFrameDialog(owner_, frames);
}

void WindowUserInterface::SetBusy(bool busy) {
  busy_ = busy;
  // The cursor changes at once; the busy flag is also what ModalCursor and Busy() read.
  SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

}  // namespace tv::win32
