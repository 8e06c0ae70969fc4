// console_screen.exe SCREEN.txt INPUT COMMAND-LINE...: runs a program in a console of its
// own, as a person at a Windows console would, and writes what the console shows into
// SCREEN.txt (UTF-8, one line a row, trailing blanks left out). INPUT is typed into the
// console before the program starts ("-" types nothing; "\n" in it is the Enter key). Ends
// with the program's exit status, or 124 when it has not ended within a minute (it is then
// ended). The console, its screen and its keyboard are the system's own, so the program
// sees a console on its standard input, output and error.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
  }
  return text;
}

// Each character of `text` as a key pressed and released on the console's keyboard.
bool Type(HANDLE keyboard, const std::wstring& text) {
  std::vector<INPUT_RECORD> keys;
  for (std::size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c == L'\\' && i + 1 < text.size() && text[i + 1] == L'n') {
      c = L'\r';
      ++i;
    }
    for (const BOOL down : {TRUE, FALSE}) {
      INPUT_RECORD key{};
      key.EventType = KEY_EVENT;
      key.Event.KeyEvent.bKeyDown = down;
      key.Event.KeyEvent.wRepeatCount = 1;
      key.Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : 0;
      key.Event.KeyEvent.uChar.UnicodeChar = c;
      keys.push_back(key);
    }
  }
  DWORD written = 0;
  return keys.empty() ||
         WriteConsoleInputW(keyboard, keys.data(), static_cast<DWORD>(keys.size()), &written);
}

std::wstring Screen(HANDLE screen) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(screen, &info)) return L"";
  std::wstring text;
  std::vector<wchar_t> row(static_cast<std::size_t>(info.dwSize.X));
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, y},
                                &read);
    std::wstring line(row.data(), read);
    while (!line.empty() && line.back() == L' ') line.pop_back();
    text += line + L"\n";
  }
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fwprintf(stderr, L"usage: console_screen SCREEN.txt INPUT COMMAND-LINE...\n");
    return 2;
  }
  std::wstring command;
  for (int i = 3; i < argc; ++i) {
    if (i > 3) command += L' ';
    command += L'"' + std::wstring(argv[i]) + L'"';
  }
  FreeConsole();
  if (!AllocConsole()) {
    std::fwprintf(stderr, L"console_screen: no console (%lu)\n", GetLastError());
    return 3;
  }
  const HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  const HANDLE keyboard =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (std::wstring(argv[2]) != L"-" && !Type(keyboard, argv[2])) return 3;

  // The program takes this console as its own: no handles are handed to it.
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return 3;
  }
  DWORD status = 124;
  if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &status);
  } else {
    TerminateProcess(process.hProcess, 124);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  const std::string text = Utf8(Screen(screen));
  FILE* file = _wfopen(argv[1], L"wb");
  if (file == nullptr) return 3;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  return static_cast<int>(status);
}
