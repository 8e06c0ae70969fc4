/*
 * Saves a window's on-screen pixels as a 24-bit BMP after giving it time to repaint: it forces a
 * redraw, pumps messages for about 700 ms, copies the window's screen rectangle into a DIB
 * section, and writes the file headers and the pixel rows straight from that section.
 */
#include "window_picture.h"

#include <cstdio>

#include "driver_checks.h"

namespace gui_driver {

void SaveWindow(HWND window, const std::wstring& file) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // Pictures only, not a test: give the program a moment to paint what it was told to.
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 700) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    Pump();
  }
  RECT place{};
  GetWindowRect(window, &place);
  const int width = place.right - place.left;
  const int height = place.bottom - place.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A positive height makes the DIB bottom-up, the row order a BMP file stores, so the bits are
  // written unchanged.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Copies from the screen, so whatever covers the window is captured too.
  BitBlt(memory, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
  GdiFlush();
  // Rows are padded to a multiple of 4 bytes: a width of 101 gives 303 bytes, rounded up to 304.
  const DWORD row = static_cast<DWORD>((width * 3 + 3) & ~3);
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  header.bfSize = header.bfOffBits + row * static_cast<DWORD>(height);
  if (FILE* out = _wfopen(file.c_str(), L"wb")) {
    std::fwrite(&header, sizeof(header), 1, out);
    std::fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out);
    std::fwrite(bits, row, static_cast<std::size_t>(height), out);
    std::fclose(out);
  } else {
    Fail(L"cannot write " + file);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

}  // namespace gui_driver
