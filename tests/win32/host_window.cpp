/*
 * Makes a host window for the program to be launched inside, writes a handle as hexadecimal text
 * for the command line, and checks that the program's window settled in the host as a borderless
 * child at its client origin with the expected client size.
 */
#include "host_window.h"

#include <cstdint>
#include <cwchar>

#include "driver_checks.h"

namespace gui_driver {

HWND MakeHost() {
  WNDCLASSW host_class{};
  host_class.lpfnWndProc = DefWindowProcW;
  host_class.hInstance = GetModuleHandleW(nullptr);
  host_class.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
  host_class.lpszClassName = L"VelorimHost";
  // A later call fails to register again and keeps the first class, which has the same settings.
  RegisterClassW(&host_class);
  HWND host =
      CreateWindowExW(0, L"VelorimHost", L"Velorim", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40,
                      760, 420, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(host, SW_SHOW);
  UpdateWindow(host);
  // Handles the creation and paint messages before the program is started.
  Pump();
  return host;
}

std::wstring Hex(HWND window) {
  wchar_t text[32];
  // Upper-case hexadecimal with no prefix and no leading zeros.
  std::swprintf(text, 32, L"%llX",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
  return text;
}

HWND WaitForChildOf(HWND host) {
  HWND form = nullptr;
  if (!WaitFor([&] {
        form = FindWindowExW(host, nullptr, L"TMForm", nullptr);
        // Found and shown, not only created.
        return form != nullptr && IsWindowVisible(form);
      })) {
    Fail(L"the window did not settle inside the host");
    return nullptr;
  }
  Check(GetParent(form) == host, L"the window's parent is the host");
  const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
  Check((style & WS_CHILD) != 0, L"the window has the child style");
  Check((style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME)) == 0,
        L"the window has no border");
  RECT place{};
  GetWindowRect(form, &place);
  POINT origin{0, 0};
  ClientToScreen(host, &origin);
  Check(place.left == origin.x && place.top == origin.y,
        L"the window sits at the host's client origin");
  CheckClientArea(form);
  return form;
}

void CheckClientArea(HWND form) {
  RECT client{};
  GetClientRect(form, &client);
  // 632 by 266 is the client size every check expects, inside the host or not; the message gives
  // the size found.
  Check(client.right == 632 && client.bottom == 266,
        L"client area " + std::to_wstring(client.right) + L" x " + std::to_wstring(client.bottom));
}

}  // namespace gui_driver
