// Drives TransVelorOrtelia.exe as a person would, under Wine or on Windows: starts it
// normally or launched inside a host window that the driver makes, finds its windows by
// class and caption, clicks buttons, types into the file dialog's name box, selects
// frames in the list box and answers message boxes. Every wait is for a window or a
// state, with a time limit, never a fixed pause.
//
//   gui_driver SCENARIO PROGRAM.exe EXCHANGE.xml
// Scenarios:
//   export-normal    normal mode: export with frames 501 and 502 clicked (Ctrl-click
//                    for the second), "Proceso finalizado", the question whether to open
//                    the report's page (answered no; the page is there), both directions
//                    disabled, "&Salir"; the program ends with 0.
//   export-launched  launched inside the host: the window is the host's borderless child
//                    at its client origin; export with frame 501; the window closes
//                    itself.
//   missing-file     launched import of a file that does not exist: "No existe archivo",
//                    the window closes itself.
//   refused          launched export without the level table beside the program: the
//                    message, the window stays inside the host until "&Salir".
//   not-a-window     launched with a handle that names no window: an ordinary window
//                    with its caption; help (the button, then F1 on a button) says the
//                    help file is missing; "&Salir".
//   import-other-year-no, import-other-year-yes
//                    normal mode: import of a file of another year than the tables'; the
//                    question names both years and is answered "No" (the refusal says
//                    how to go on) or "Sí" ("Proceso finalizado"); "&Salir".
//   screenshots      not a test: saves pictures of the main window, of the frame dialog
//                    and of the main window after the finished run as BMP files in the
//                    folder given instead of an exchange file (the exchange file is then
//                    "centro.xml" beside the program).
// The flag the program leaves in Velorim.ini is checked by the script that runs this.
#include <windows.h>

#include <cstdio>
#include <string>

#include "driver_checks.h"
#include "host_window.h"
#include "program_windows.h"
#include "window_picture.h"

namespace gui_driver {
namespace {

// Starts the program launched in this direction inside a new host window, as Velorim does,
// and chooses the exchange file; `form` is its window inside the host (nothing when it
// never settled there). False when the program cannot start.
bool StartInHost(const std::wstring& exe, const std::wstring& direction,
                 const std::wstring& exchange, HWND& form) {
  HWND host = MakeHost();
  if (!Start(exe, direction + L" " + Hex(host))) return false;
  form = WaitForChildOf(host);
  ChooseFile(exchange);
  return true;
}

int Run(const std::wstring& scenario, const std::wstring& exe, const std::wstring& exchange) {
  if (scenario == L"export-normal") {
    if (!Start(exe, L"")) return 1;
    HWND form = WaitForTopLevel(L"TMForm", kMainCaption);
    if (form == nullptr) return 1;
    CheckClientArea(form);
    Click(FindControl(form, kExportButton));
    ChooseFile(exchange);
    ChooseFrames({0, 1}, 6);  // 502, the afternoon, clicked last: its 6 slots
    ExpectBox(L"Proceso finalizado");
    // The sample school's two courses missing from the level table are warnings: the page
    // beside the exchange file is offered (and not opened: no browser under the test).
    const std::size_t slash = exchange.find_last_of(L'\\') + 1;
    const std::wstring stem = exchange.substr(slash, exchange.find_last_of(L'.') - slash);
    const std::wstring page = exchange.substr(0, slash) + L"InformeExportacion" + stem + L".html";
    AnswerQuestion(L"El proceso ha terminado con 2 avisos. El informe est\u00E1 en\r\n" + page,
                   false);
    Check(GetFileAttributesW(page.c_str()) != INVALID_FILE_ATTRIBUTES, L"the page is there");
    Check(WaitFor([&] { return !IsWindowEnabled(FindControl(form, kExportButton)); }),
          L"export disabled after the finished run");
    Check(!IsWindowEnabled(FindControl(form, kImportButton)), L"import disabled too");
    Check(IsWindow(form), L"in normal use the window stays open");
    Click(FindControl(form, kCloseButton));
    Check(WaitForExit() == 0, L"exit code 0");
  } else if (scenario == L"export-launched") {
    HWND form = nullptr;
    if (!StartInHost(exe, L"exportar", exchange, form)) return 1;
    ChooseFrames({0}, 7);  // 501, the morning: its 7 slots
    ExpectBox(L"Proceso finalizado");
    Check(WaitForExit() == 0, L"the window closed itself and the program ended");
    Check(form == nullptr || !IsWindow(form), L"the window is gone from the host");
  } else if (scenario == L"missing-file") {
    HWND form = nullptr;
    if (!StartInHost(exe, L"IMPORTAR", exchange, form)) return 1;
    ExpectBox(L"No existe archivo");
    Check(WaitForExit() == 0, L"the window closed itself and the program ended");
  } else if (scenario == L"refused") {
    HWND form = nullptr;
    if (!StartInHost(exe, L"exportar", exchange, form)) return 1;
    ExpectBox(L"ATENCI\u00D3N - NIVELEX.DBF No encontrado - Reinstale TRANSVELORORTELIA");
    Check(ProgramRunning() && IsWindow(form),
          L"after a refused run the window stays inside the host");
    Click(FindControl(form, kCloseButton));
    Check(WaitForExit() == 0, L"exit code 0");
  } else if (scenario == L"not-a-window") {
    if (!Start(exe, L"ver 7FFFFFF0")) return 1;
    HWND form = WaitForTopLevel(L"TMForm", kMainCaption);
    if (form == nullptr) return 1;
    Check((GetWindowLongPtrW(form, GWL_STYLE) & WS_CAPTION) != 0, L"a window with its caption");
    // No help file beside the program: the help button and F1 say so.
    const std::wstring missing = L"No se encuentra el archivo de ayuda " +
                                 exe.substr(0, exe.find_last_of(L'\\') + 1) + L"ORTELIA.chm";
    Click(FindControl(form, kHelpButton));
    ExpectBox(missing);
    PostMessageW(FindControl(form, kExportButton), WM_KEYDOWN, VK_F1, 0);
    ExpectBox(missing);
    Click(FindControl(form, kCloseButton));
    Check(WaitForExit() == 0, L"exit code 0");
  } else if (scenario == L"import-other-year-no" || scenario == L"import-other-year-yes") {
    const bool yes = scenario == L"import-other-year-yes";
    if (!Start(exe, L"")) return 1;
    HWND form = WaitForTopLevel(L"TMForm", kMainCaption);
    if (form == nullptr) return 1;
    Click(FindControl(form, kImportButton));
    ChooseFile(exchange);
    AnswerQuestion(L"'2025'", yes);
    if (yes) {
      ExpectBox(L"Proceso finalizado");
      // The year is a warning of the report: its page is offered.
      AnswerQuestion(L"El proceso ha terminado con", false);
    } else {
      ExpectBoxHolding(L"--other-year");
    }
    Click(FindControl(form, kCloseButton));
    Check(WaitForExit() == 0, L"exit code 0");
  } else if (scenario == L"screenshots") {
    const std::wstring folder = exchange;
    const std::wstring sample = exe.substr(0, exe.find_last_of(L"\\") + 1) + L"centro.xml";
    if (!Start(exe, L"")) return 1;
    HWND form = WaitForTopLevel(L"TMForm", kMainCaption);
    if (form == nullptr) return 1;
    SaveWindow(form, folder + L"\\windows-main-window.bmp");
    Click(FindControl(form, kExportButton));
    ChooseFile(sample);
    HWND dialog = WaitForTopLevel(L"TPlantillas", L"Planillas, Marcos o Jornadas Horarias");
    if (dialog == nullptr) return 1;
    HWND frames = FindControl(dialog, kFrameList);
    ClickEntry(frames, 0, false);
    ClickEntry(frames, 1, true);
    WaitFor([&] { return SendMessageW(frames, LB_GETSELCOUNT, 0, 0) == 2; });
    SaveWindow(dialog, folder + L"\\windows-time-frames.bmp");
    Click(FindControl(dialog, kContinueButton));
    ExpectBox(L"Proceso finalizado");
    AnswerQuestion(L"El proceso ha terminado con", false);
    // After the finished run: both directions disabled, their glyphs greyed.
    WaitFor([&] { return !IsWindowEnabled(FindControl(form, kImportButton)); });
    SaveWindow(form, folder + L"\\windows-finished.bmp");
    Click(FindControl(form, kCloseButton));
    WaitForExit();
  } else {
    Fail(L"unknown scenario " + scenario);
  }
  return Failures() == 0 ? 0 : 1;
}

}  // namespace
}  // namespace gui_driver

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fwprintf(stderr, L"usage: gui_driver SCENARIO PROGRAM.exe EXCHANGE.xml\n");
    return 2;
  }
  const int status = gui_driver::Run(argv[1], argv[2], argv[3]);
  gui_driver::EndProgram();
  std::fwprintf(stderr, L"%ls: %ls\n", argv[1], status == 0 ? L"passed" : L"FAILED");
  return status;
}
