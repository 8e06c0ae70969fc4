/*
 * Keeps the failure count shared by every GUI scenario, and the wait loop that polls a state while
 * handling the driver's own window messages.
 */
#include "driver_checks.h"

#include <windows.h>

#include <cstdio>

namespace gui_driver {

namespace {

constexpr DWORD kTimeoutMs = 60000;
int failures = 0;

}  // namespace

void Fail(const std::wstring& what) {
  ++failures;
  std::fwprintf(stderr, L"FAIL: %ls\n", what.c_str());
}

void Check(bool ok, const std::wstring& what) {
  if (!ok) Fail(what);
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool WaitFor(const std::function<bool()>& ready) {
  const DWORD start = GetTickCount();
  while (!ready()) {
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
    if (GetTickCount() - start > kTimeoutMs) return false;
    // Sleeps at most 20 ms, waking early for a message.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    Pump();
  }
  return true;
}

int Failures() { return failures; }

}  // namespace gui_driver
