/*
 * Builds the shared pieces of the Windows program's windows: gradient panels, fonts, push buttons
 * with glyphs, and the glyph image lists themselves. A panel is a window whose Panel state lives
 * on the heap; the window owns it from creation to destruction and keeps it in its user data,
 * where the label functions find it. Every layout figure is in 96-dot-per-inch pixels and passes
 * through Scale before it reaches Windows. Each glyph is drawn once by GDI on a magenta key
 * colour, the key is turned into transparency, and the result is stored as six image-list images,
 * one for each push-button state.
 */
#include "win32/widgets.h"

#include <vsstyle.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace tv::win32 {

namespace {

// The class that RegisterPanelClass registers and MakePanel creates; the class must be registered
// before the first MakePanel call.
constexpr wchar_t kPanelClass[] = L"TDraw3D";
// Between a button's glyph and its caption, at 96 dots per inch.
constexpr int kGlyphSpacing = 4;

// The width of a button's caption in its font, without the "&" that marks the access key.
int CaptionWidth(HWND button, HFONT font, const std::wstring& text) {
  // Drops each "&" that has a character after it and keeps that character, so "&Continuar"
  // measures as "Continuar" and "&&" as a single "&"; a trailing "&" is kept.
  std::wstring shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  // The caption is measured with the button's own font selected, and the DC's previous font is put
  // back before the DC is released.
  HDC dc = GetDC(button);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(button, dc);
  return size.cx;
}

// The heap state of one panel window: where its forwarded messages go, its three gradient colours,
// and the labels it paints in the order they were added.
struct Panel {
  HWND target = nullptr;
  PanelColours colours{};
  std::vector<PanelLabel> labels;
};

// This is null before WM_NCCREATE has stored the pointer and after WM_NCDESTROY has cleared it, so
// every caller checks for null.
Panel* PanelOf(HWND window) {
  return reinterpret_cast<Panel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Integer interpolation of each channel; for example, from 0 to 255 at step 5 of 10 gives 0 +
// 255*5/10 = 127. A step count of zero or less is treated as 1, which keeps the division defined.
COLORREF Mix(COLORREF from, COLORREF to, int step, int steps) {
  auto channel = [&](int a, int b) { return a + (b - a) * step / (steps > 0 ? steps : 1); };
  return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
             channel(GetBValue(from), GetBValue(to)));
}

void PaintPanel(HWND window, const Panel& panel) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const int height = client.bottom;
  const int half = height / 2;
  // The top half goes from start towards middle, and the bottom half goes from exactly middle to
  // exactly end. With a height of 100, row 50 is middle, row 99 is step 49 of 49 (end), and row 49
  // is 49/50 of the way to middle.
  for (int y = 0; y < height; ++y) {
    const COLORREF colour =
        y < half ? Mix(panel.colours.start, panel.colours.middle, y, half)
                 : Mix(panel.colours.middle, panel.colours.end, y - half, height - half - 1);
    // Each row is one rectangle one pixel high, filled with its own brush, and the brush is
    // deleted at once.
    HBRUSH brush = CreateSolidBrush(colour);
    RECT line{0, y, client.right, y + 1};
    FillRect(dc, &line, brush);
    DeleteObject(brush);
  }
  // Labels are drawn straight over the gradient, so no text background is painted behind them.
  SetBkMode(dc, TRANSPARENT);
  for (const PanelLabel& label : panel.labels) {
    HGDIOBJ old = SelectObject(dc, label.font);
    SetTextColor(dc, label.colour);
    // The label's place is stored at 96 dots per inch and is scaled here each time it is painted.
    RECT place{Scale(label.place.left), Scale(label.place.top), Scale(label.place.right),
               Scale(label.place.bottom)};
    // Word-wrapped labels break inside their rectangle; the others stay on one line and may spill
    // past it. DT_NOPREFIX keeps "&" as a literal character.
    const UINT format = label.word_wrap ? DT_WORDBREAK : DT_SINGLELINE | DT_NOCLIP;
    DrawTextW(dc, label.text.c_str(), static_cast<int>(label.text.size()), &place,
              format | DT_NOPREFIX);
    SelectObject(dc, old);
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Panel* panel = PanelOf(window);
  switch (message) {
    // The Panel pointer that MakePanel passed as the creation parameter becomes the window's user
    // data, so ownership passes to the window.
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    // The last message the window receives: the Panel is freed here and its pointer is cleared.
    case WM_NCDESTROY:
      delete panel;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      break;
    // Reports the background as erased, because WM_PAINT fills every row itself.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (panel != nullptr) {
        PaintPanel(window, *panel);
        return 0;
      }
      break;
    // Child controls send their notifications to their parent, which is the panel, so the panel
    // passes them on to the target window; with no target they go to the default procedure.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
      if (panel != nullptr && panel->target != nullptr) {
        return SendMessageW(panel->target, message, wparam, lparam);
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int Scale(int pixels) {
  // The screen's vertical DPI is read once and kept for the life of the program; a value of zero
  // or less is treated as 96.
  static const int dpi = [] {
    HDC screen = GetDC(nullptr);
    const int value = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return value > 0 ? value : 96;
  }();
  // Rounds to nearest; for example, at 144 dots per inch Scale(16) is 24, and at 120 dots per inch
  // Scale(11) is 13.75, which becomes 14.
  return MulDiv(pixels, dpi, 96);
}

HFONT MakeFont(const FontStyle& style) {
  // A negative height asks GDI for that character height rather than that cell height.
  return CreateFontW(-Scale(style.pixel_height), 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL,
                     style.italic, style.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, style.family);
}

void RegisterPanelClass(HINSTANCE instance) {
  WNDCLASSEXW panel_class{};
  panel_class.cbSize = sizeof(panel_class);
  panel_class.lpfnWndProc = PanelProc;
  panel_class.hInstance = instance;
  panel_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  panel_class.lpszClassName = kPanelClass;
  RegisterClassExW(&panel_class);
}

HWND MakePanel(HWND parent, HWND target, const RECT& place, PanelColours colours) {
  // The window frees this Panel on WM_NCDESTROY; the hInstance passed is taken from the parent
  // window.
  auto* panel = new Panel{target, colours, {}};
  return CreateWindowExW(
      WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
      Scale(place.left), Scale(place.top), Scale(place.right - place.left),
      Scale(place.bottom - place.top), parent, nullptr,
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), panel);
}

void AddPanelLabel(HWND panel, PanelLabel label) {
  // The whole panel is invalidated without erasing, because labels can be placed anywhere on it.
  if (Panel* state = PanelOf(panel)) state->labels.push_back(std::move(label));
  InvalidateRect(panel, nullptr, FALSE);
}

void SetPanelLabel(HWND panel, int id, const std::wstring& text) {
  Panel* state = PanelOf(panel);
  if (state == nullptr) return;
  // Every label with this id takes the new text, and only its own scaled rectangle is repainted.
  for (PanelLabel& label : state->labels) {
    if (label.id != id) continue;
    label.text = text;
    RECT place{Scale(label.place.left), Scale(label.place.top), Scale(label.place.right),
               Scale(label.place.bottom)};
    InvalidateRect(panel, &place, FALSE);
  }
}

HWND MakeButton(HWND parent, int id, const std::wstring& text, const RECT& place, HFONT font,
                HIMAGELIST glyph, bool default_button) {
  // With a glyph the caption starts right after it (BS_LEFT) and the margins centre the two.
  HWND button = CreateWindowExW(
      0, L"BUTTON", text.c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | (default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
          (glyph != nullptr ? BS_LEFT : 0),
      Scale(place.left), Scale(place.top), Scale(place.right - place.left),
      Scale(place.bottom - place.top), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // The glyph, the gap and the caption are centred as one group. For example, at 96 dots per inch
  // a 75-pixel button with a 16-pixel glyph, a 4-pixel gap and a 50-pixel caption has a group of
  // 70 and a left margin of 2.
  if (glyph != nullptr) {
    int glyph_width = 0;
    int glyph_height = 0;
    ImageList_GetIconSize(glyph, &glyph_width, &glyph_height);
    const int gap = Scale(kGlyphSpacing);
    const int caption_width = CaptionWidth(button, font, text);
    const int group = glyph_width + gap + caption_width;
    const int width = Scale(place.right - place.left);
    BUTTON_IMAGELIST images{};
    images.himl = glyph;
    // The right margin of the image is the gap before the caption; if the group is wider than the
    // button, the left margin is 0 and the group starts at the left edge.
    images.margin = {width > group ? (width - group) / 2 : 0, 0, gap, 0};
    images.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
    SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images));
  }
  return button;
}

namespace {

// A 32-bit picture with its alpha channel, premultiplied, top row first.
struct Pixels {
  // The side of the square, in screen pixels; argb holds size*size values, and at(x, y) is row y,
  // column x.
  int size = 0;
  std::vector<std::uint32_t> argb;
  std::uint32_t& at(int x, int y) { return argb[static_cast<std::size_t>(y * size + x)]; }
};

// The colour a glyph is drawn on; what stays of it is the transparent background.
constexpr COLORREF kBackground = RGB(0xFF, 0x00, 0xFF);

// Packs a COLORREF into 0xAARRGGBB with full alpha, which is the layout of a 32-bit DIB pixel.
std::uint32_t Opaque(COLORREF colour) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

HBITMAP MakeBitmap(int size, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size;
  // A negative height makes the DIB top-down, which matches the row order that Pixels uses.
  info.bmiHeader.biHeight = -size;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Draws a glyph on the background colour and takes the background away.
Pixels Drawn(void (*draw)(HDC dc)) {
  Pixels pixels;
  // Glyphs are designed on a 16-pixel square and drawn at its scaled size.
  pixels.size = Scale(16);
  void* bits = nullptr;
  HBITMAP bitmap = MakeBitmap(pixels.size, &bits);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH background = CreateSolidBrush(kBackground);
  RECT all{0, 0, pixels.size, pixels.size};
  FillRect(dc, &all, background);
  DeleteObject(background);
  draw(dc);
  // Makes sure GDI has finished drawing before the DIB's bits are read directly.
  GdiFlush();
  const auto* drawn = static_cast<const std::uint32_t*>(bits);
  // Pixels are compared on their colour bytes only, because the alpha byte of a GDI-drawn DIB is
  // not meaningful.
  const std::uint32_t key = Opaque(kBackground) & 0x00FFFFFFu;
  pixels.argb.resize(static_cast<std::size_t>(pixels.size * pixels.size));
  for (std::size_t i = 0; i < pixels.argb.size(); ++i) {
    const std::uint32_t rgb = drawn[i] & 0x00FFFFFFu;
    // Each pixel is either fully transparent (all zero) or fully opaque, so the
    // premultiplied-alpha rule holds without scaling.
    pixels.argb[i] = rgb == key ? 0 : 0xFF000000u | rgb;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return pixels;
}

// The glyph as Windows draws a disabled bitmap: its shape embossed, in the highlight colour
// one pixel down and to the right, under the shadow colour in its own place.
Pixels Disabled(Pixels glyph) {
  Pixels out;
  out.size = glyph.size;
  // The output starts fully transparent. The highlight copy is laid down first, shifted by one
  // pixel and clipped at the right and bottom edges; the shadow copy then overwrites it wherever
  // the shape itself lies.
  out.argb.assign(glyph.argb.size(), 0);
  const std::uint32_t highlight = Opaque(GetSysColor(COLOR_3DHILIGHT));
  const std::uint32_t shadow = Opaque(GetSysColor(COLOR_3DSHADOW));
  for (int y = 0; y < glyph.size; ++y) {
    for (int x = 0; x < glyph.size; ++x) {
      if (glyph.at(x, y) != 0 && x + 1 < glyph.size && y + 1 < glyph.size) {
        out.at(x + 1, y + 1) = highlight;
      }
    }
  }
  for (int y = 0; y < glyph.size; ++y) {
    for (int x = 0; x < glyph.size; ++x) {
      if (glyph.at(x, y) != 0) out.at(x, y) = shadow;
    }
  }
  return out;
}

void Add(HIMAGELIST images, const Pixels& pixels) {
  void* bits = nullptr;
  HBITMAP bitmap = MakeBitmap(pixels.size, &bits);
  std::copy(pixels.argb.begin(), pixels.argb.end(), static_cast<std::uint32_t*>(bits));
  // The bitmap is added with no mask, so the image list takes transparency from the 32-bit alpha;
  // the temporary bitmap is deleted after the call.
  ImageList_Add(images, bitmap, nullptr);
  DeleteObject(bitmap);
}

// The images of a glyph button, one for each state a push button draws (normal, hot,
// pressed, disabled, defaulted, stylus hot): the glyph in all of them but the disabled one.
HIMAGELIST Glyph(void (*draw)(HDC dc)) {
  const Pixels glyph = Drawn(draw);
  // Images are the size of the glyph, with room for six images and no growth.
  HIMAGELIST images = ImageList_Create(glyph.size, glyph.size, ILC_COLOR32, 6, 0);
  const Pixels disabled = Disabled(glyph);
  // The loop runs over the six push-button states PBS_NORMAL to PBS_DEFAULTED_ANIMATING; only
  // PBS_DISABLED takes the embossed image.
  for (int state = PBS_NORMAL; state <= PBS_DEFAULTED_ANIMATING; ++state) {
    Add(images, state == PBS_DISABLED ? disabled : glyph);
  }
  return images;
}

void Polyline(HDC dc, COLORREF colour, int width, std::initializer_list<POINT> points) {
  // Both the pen width and the points are given at 96 dots per inch; ::Polyline is the GDI call of
  // the same name.
  HPEN pen = CreatePen(PS_SOLID, Scale(width), colour);
  HGDIOBJ old = SelectObject(dc, pen);
  std::vector<POINT> scaled;
  for (POINT p : points) scaled.push_back({Scale(p.x), Scale(p.y)});
  ::Polyline(dc, scaled.data(), static_cast<int>(scaled.size()));
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace

HIMAGELIST CheckMarkGlyph() {
  // Built on the first call and then kept for the life of the program; every button shares this
  // one image list.
  static HIMAGELIST glyph = Glyph([](HDC dc) {
    // The same path is drawn twice, wide and dark, then thin and lighter on top, which gives the
    // check mark a dark outline.
    Polyline(dc, RGB(0x00, 0x60, 0x00), 3, {{3, 8}, {6, 12}, {13, 4}});
    Polyline(dc, RGB(0x10, 0xA0, 0x10), 1, {{3, 8}, {6, 12}, {13, 4}});
  });
  return glyph;
}

HIMAGELIST CloseGlyph() {
  static HIMAGELIST glyph = Glyph([](HDC dc) {
    // The door frame, the door swung open, and the arrow that leads out.
    HBRUSH dark = CreateSolidBrush(RGB(0x20, 0x20, 0x20));
    RECT frame{Scale(6), Scale(2), Scale(14), Scale(14)};
    FillRect(dc, &frame, dark);
    DeleteObject(dark);
    HBRUSH wood = CreateSolidBrush(RGB(0xC8, 0x8A, 0x2E));
    HGDIOBJ old_brush = SelectObject(dc, wood);
    POINT door[] = {
        {Scale(6), Scale(2)}, {Scale(10), Scale(4)}, {Scale(10), Scale(15)}, {Scale(6), Scale(14)}};
    Polygon(dc, door, 4);
    SelectObject(dc, old_brush);
    DeleteObject(wood);
    // A horizontal shaft ending in a chevron at x = 1 makes an arrow that points left, away from
    // the door.
    Polyline(dc, RGB(0x10, 0x80, 0x10), 2, {{1, 8}, {5, 8}});
    Polyline(dc, RGB(0x10, 0x80, 0x10), 2, {{3, 6}, {1, 8}, {3, 10}});
  });
  return glyph;
}

}  // namespace tv::win32
