/*
 * Both functions hand the code page 1252 text to MessageBoxW as wide text under the application
 * title. With no owner, MB_TASKMODAL keeps the box modal to the thread's top-level windows.
 */
#include "win32/message_box.h"

#include "desktop/window_texts.h"
#include "win32/win32_text.h"

namespace tv::win32 {

void ShowBox(HWND owner, const std::string& text, BoxKind kind) {
  UINT style = MB_OK | (kind == BoxKind::kError ? MB_ICONERROR : 0);
  if (owner == nullptr) style |= MB_TASKMODAL;
  MessageBoxW(owner, WideFromCp1252(text).c_str(),
              WideFromUtf8(desktop::texts::kApplicationTitle).c_str(), style);
}

bool AskYesNoBox(HWND owner, const std::string& question) {
  UINT style = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
  if (owner == nullptr) style |= MB_TASKMODAL;
  // Any answer but IDYES, a failed box included, counts as No.
  return MessageBoxW(owner, WideFromCp1252(question).c_str(),
                     WideFromUtf8(desktop::texts::kApplicationTitle).c_str(), style) == IDYES;
}

}  // namespace tv::win32
