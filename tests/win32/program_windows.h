// The program under test as the driver sees it: its process, and its windows found by
// class and caption and worked as a person would (buttons clicked, message boxes read and
// answered, a name typed into the file dialog, frames clicked in the frame dialog).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace gui_driver {

constexpr wchar_t kCaption[] = L"TransVelorOrtelia";
constexpr wchar_t kMainCaption[] = L"Exportar e importar datos entre Velorim y Ortelia";
// The program's control identifiers.
constexpr int kExportButton = 201;
constexpr int kImportButton = 202;
constexpr int kCloseButton = 203;
constexpr int kHelpButton = 204;
constexpr int kFrameList = 102;
constexpr int kSlotList = 101;
constexpr int kContinueButton = 1;

// Starts the program with these parameters; false (and a failure) when it cannot start.
bool Start(const std::wstring& exe, const std::wstring& parameters);
// Whether the program is still running.
bool ProgramRunning();
// Waits for the program to end by itself; its exit code.
DWORD WaitForExit();
// Ends the program if it still runs.
void EndProgram();

// A visible top-level window of the program with this class and caption, once it is there.
HWND WaitForTopLevel(const std::wstring& class_name, const std::wstring& caption);
// A control anywhere inside `parent` with this identifier.
HWND FindControl(HWND parent, int id);
void Click(HWND button);

// Reads the program's message box, which must say `expected`, and clicks its button.
void ExpectBox(const std::wstring& expected);
// Reads the program's message box, whose text must hold `part`, and clicks its button.
void ExpectBoxHolding(const std::wstring& part);
// Reads the program's yes/no question, whose text must hold `part`, and clicks "Sí" or
// "No".
void AnswerQuestion(const std::wstring& part, bool yes);
// Types the name into the file dialog "Archivo XML" and opens it.
void ChooseFile(const std::wstring& name);
// A click on an entry of a list box, with Ctrl held or not.
void ClickEntry(HWND list, int index, bool control);
// Selects the frames with these list indexes in the time-frame dialog and goes on.
void ChooseFrames(const std::vector<int>& indexes, int shown_slots);

}  // namespace gui_driver
