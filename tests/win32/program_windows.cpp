/*
 * Drives the program under test from outside its process. Start records the child's
 * PROCESS_INFORMATION in the file-scope `program`, and every window search afterwards keeps only
 * windows whose process id matches it, so Start must come before any finder. Top-level windows are
 * found by class and caption through EnumWindows and polled for with WaitFor, whose false result
 * is reported through Fail; controls are found among all descendants by identifier. Clicks are
 * posted rather than sent, so a click that opens a modal box returns at once and the driver can go
 * on to find and answer that box.
 */
#include "program_windows.h"

#include <functional>

#include "driver_checks.h"

namespace gui_driver {

namespace {

// Zero-initialised until Start fills it; ProgramRunning relies on hProcess being null before then.
PROCESS_INFORMATION program{};

std::wstring ClassOf(HWND window) {
  // Class names longer than 255 characters come back cut to fit the buffer.
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

std::wstring TextOf(HWND window) {
  // Captions over 1023 characters come back cut, since the buffer size is passed as the message's
  // limit.
  wchar_t text[1024] = {};
  // WM_GETTEXT reaches another process's controls too.
  SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
  return text;
}

bool OfProgram(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == program.dwProcessId;
}

// A visible top-level window of the program with this class and caption.
HWND FindTopLevel(const std::wstring& class_name, const std::wstring& caption) {
  // The lambda below captures nothing, so it converts to the callback pointer EnumWindows takes;
  // the search state therefore travels through the LPARAM instead.
  struct Search {
    const std::wstring* class_name;
    const std::wstring* caption;
    HWND found;
  } search{&class_name, &caption, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (!OfProgram(window) || !IsWindowVisible(window)) return TRUE;
        if (ClassOf(window) != *s->class_name || TextOf(window) != *s->caption) return TRUE;
        s->found = window;
        // FALSE stops the enumeration at the first match; found stays null when no window matches.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The text of a message box of the program, then a click on its button `button` (IDOK for
// the one button of a message, IDYES or IDNO for a question).
std::wstring AnswerBox(int button = IDOK) {
  // Message boxes are windows of the standard dialog class that carry the program's caption.
  HWND box = WaitForTopLevel(L"#32770", kCaption);
  if (box == nullptr) return L"<no box>";
  // The control with identifier 0xFFFF is taken as the box's text.
  HWND text = GetDlgItem(box, 0xFFFF);
  const std::wstring said = text != nullptr ? TextOf(text) : L"<no text>";
  HWND clicked = GetDlgItem(box, button);
  // A missing button is recorded as a failure and IDCANCEL is posted instead, so the box can still
  // be dismissed.
  if (clicked == nullptr) {
    Fail(L"the box has no button " + std::to_wstring(button) + L": " + said);
    button = IDCANCEL;
  }
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(clicked));
  // The result of this wait is not checked; the text read is returned either way.
  WaitFor([&] { return !IsWindow(box); });
  return said;
}

}  // namespace

bool Start(const std::wstring& exe, const std::wstring& parameters) {
  // The path is quoted so that one containing spaces stays a single argument, and a space
  // separates it from any parameters.
  std::wstring command = L"\"" + exe + L"\"" + (parameters.empty() ? L"" : L" " + parameters);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // command.data() is passed because CreateProcessW may write into its command-line buffer, which
  // a const string would not allow.
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &program)) {
    Fail(L"cannot start " + exe);
    return false;
  }
  return true;
}

DWORD WaitForExit() {
  // Polls the process handle with a zero timeout; if it never signals, the failure is recorded and
  // the process is ended with code 99.
  if (!WaitFor([] { return WaitForSingleObject(program.hProcess, 0) == WAIT_OBJECT_0; })) {
    Fail(L"the program did not end");
    TerminateProcess(program.hProcess, 99);
  }
  DWORD code = 0;
  GetExitCodeProcess(program.hProcess, &code);
  return code;
}

bool ProgramRunning() {
  // A zero-timeout wait returns WAIT_TIMEOUT only while the process has not ended.
  return program.hProcess != nullptr && WaitForSingleObject(program.hProcess, 0) == WAIT_TIMEOUT;
}

void EndProgram() {
  if (ProgramRunning()) TerminateProcess(program.hProcess, 99);
}

HWND WaitForTopLevel(const std::wstring& class_name, const std::wstring& caption) {
  HWND found = nullptr;
  // The predicate stores each search result in found, so the window from the successful poll is
  // returned, or null when the wait runs out.
  if (!WaitFor([&] { return (found = FindTopLevel(class_name, caption)) != nullptr; })) {
    Fail(L"no window '" + caption + L"' of class " + class_name);
  }
  return found;
}

HWND FindControl(HWND parent, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  // EnumChildWindows also visits grandchildren, so controls inside panels or group boxes are
  // found; the first in enumeration order with the identifier wins.
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (GetDlgCtrlID(window) != s->id) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Posted, so this returns before the button's handler runs.
void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void ExpectBox(const std::wstring& expected) {
  const std::wstring said = AnswerBox();
  Check(said == expected, L"box said '" + said + L"', expected '" + expected + L"'");
}

void ExpectBoxHolding(const std::wstring& part) {
  const std::wstring said = AnswerBox();
  Check(said.find(part) != std::wstring::npos,
        L"box said '" + said + L"', without '" + part + L"'");
}

void AnswerQuestion(const std::wstring& part, bool yes) {
  const std::wstring said = AnswerBox(yes ? IDYES : IDNO);
  Check(said.find(part) != std::wstring::npos,
        L"the question was '" + said + L"', without '" + part + L"'");
}

void ChooseFile(const std::wstring& name) {
  // Returns at once when the dialog never appears, since WaitForTopLevel has already recorded the
  // failure.
  HWND dialog = WaitForTopLevel(L"#32770", L"Archivo XML");
  if (dialog == nullptr) return;
  // The name box: the combo box of explorer-style dialogs (its edit), or the plain edit.
  HWND box = FindControl(dialog, 0x47C);
  if (box != nullptr) {
    HWND edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
    if (edit != nullptr) box = edit;
  } else {
    box = FindControl(dialog, 0x480);
  }
  if (box == nullptr) {
    Fail(L"the file dialog has no name box");
    return;
  }
  // The name is sent, so it is in the box before the OK command below is posted.
  SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  if (!WaitFor([&] { return !IsWindow(dialog); })) Fail(L"the file dialog stayed open");
}

void ClickEntry(HWND list, int index, bool control) {
  // The list shows its entries from the first one, each as high as LB_GETITEMHEIGHT says.
  const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  // x is 10 pixels in from the left and y is the middle of the entry's row: height 16 and index 2
  // give y = 40. This holds only while the list is not scrolled.
  const LPARAM at = MAKELPARAM(10, index * height + height / 2);
  const WPARAM keys = control ? MK_CONTROL : 0;
  // The Ctrl flag rides on both messages, so the list sees the whole click as one made with Ctrl
  // held; the up message follows the down one in the queue.
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
  PostMessageW(list, WM_LBUTTONUP, keys, at);
}

void ChooseFrames(const std::vector<int>& indexes, int shown_slots) {
  HWND dialog = WaitForTopLevel(L"TPlantillas", L"Planillas, Marcos o Jornadas Horarias");
  if (dialog == nullptr) return;
  HWND frames = FindControl(dialog, kFrameList);
  HWND slots = FindControl(dialog, kSlotList);
  Check(frames != nullptr && slots != nullptr, L"the frame dialog's lists");
  if (frames == nullptr || slots == nullptr) return;
  Check(SendMessageW(frames, LB_GETCOUNT, 0, 0) == 2, L"two frames listed");
  Check(SendMessageW(frames, LB_GETSELCOUNT, 0, 0) == 0, L"nothing selected at first");
  // The first click goes without Ctrl so it replaces any selection; each later one holds Ctrl to
  // add to it.
  bool first = true;
  for (int index : indexes) {
    ClickEntry(frames, index, !first);
    first = false;
  }
  // The selection count is compared with how many indexes were clicked.
  const LRESULT wanted = static_cast<LRESULT>(indexes.size());
  if (!WaitFor([&] { return SendMessageW(frames, LB_GETSELCOUNT, 0, 0) == wanted; })) {
    Fail(L"the clicks did not select the frames");
  }
  // The slots of the frame clicked last are shown.
  if (!WaitFor([&] { return SendMessageW(slots, LB_GETCOUNT, 0, 0) == shown_slots; })) {
    Fail(L"the slot list shows " + std::to_wstring(SendMessageW(slots, LB_GETCOUNT, 0, 0)) +
         L" slots, expected " + std::to_wstring(shown_slots));
  }
  // Continue is clicked after both waits, whether they succeeded or not.
  Click(FindControl(dialog, kContinueButton));
  if (!WaitFor([&] { return !IsWindow(dialog); })) Fail(L"the frame dialog stayed open");
}

}  // namespace gui_driver
