// Pictures of the program's windows, for people to look at (not a test).
#pragma once

#include <windows.h>

#include <string>

namespace gui_driver {

// Saves what the screen shows of a window as a 24-bit BMP file, once it has painted.
void SaveWindow(HWND window, const std::wstring& file);

}  // namespace gui_driver
