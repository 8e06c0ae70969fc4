// A host window as Velorim makes it, for the launched mode, and the program's window
// inside it.
#pragma once

#include <windows.h>

#include <string>

namespace gui_driver {

// Makes and shows the host window.
HWND MakeHost();
// A window handle as the program takes it on its command line (hexadecimal).
std::wstring Hex(HWND window);
// The program's window inside the host: the host's child, without border, at the origin of
// the host's client area, with the main window's client area. Nothing when it never comes.
HWND WaitForChildOf(HWND host);
// The main window's client area is as large as the program's form.
void CheckClientArea(HWND form);

}  // namespace gui_driver
