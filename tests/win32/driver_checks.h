// What every scenario of the GUI driver shares: failures said and counted, and waits for a
// state (never a fixed pause) while the driver's own windows get their messages.
#pragma once

#include <functional>
#include <string>

namespace gui_driver {

// Says what went wrong on standard error and counts it.
void Fail(const std::wstring& what);
void Check(bool ok, const std::wstring& what);
// How many failures so far.
int Failures();

// Handles the messages of the driver's own windows (the host) while it waits.
void Pump();

// Waits until `ready` holds, handling messages meanwhile; false after the time limit.
bool WaitFor(const std::function<bool()>& ready);

}  // namespace gui_driver
