/*
 * ShowTimeFrameDialog runs a modal frame chooser. TPlantillas lives on its stack, and Run creates
 * a popup owned by the owner's root window, disables that root and runs its own message loop until
 * closed_ is set. FormActivate fills the frame list from the rules, and clicks on the list show
 * one frame's details and slots. FormClose reads the selection, lets the rules turn it into a
 * FrameChoice, shows any message and destroys the window. Run then re-enables the root, deletes
 * the fonts and returns the choice.
 */
#include "win32/time_frame_dialog.h"

#include "desktop/time_frame_dialog_rules.h"
#include "desktop/window_texts.h"
#include "win32/message_box.h"
#include "win32/widgets.h"
#include "win32/win32_text.h"

namespace tv::win32 {

namespace {

namespace texts = desktop::texts;

constexpr wchar_t kDialogClass[] = L"TPlantillas";
constexpr int kClientWidth = 370;
constexpr int kClientHeight = 288;
constexpr COLORREF kMaroon = RGB(0x80, 0x00, 0x00);

// These identifiers let SetPanelLabel replace the four texts later; the labels made with 0 are
// never changed here.
enum LabelId { kLabelSelec = 1, kLabelNombre, kLabelPlanFec1, kLabelPlanFec2 };

class TPlantillas {
 public:
  explicit TPlantillas(const std::vector<TimeFrame>& frames) : rules_(frames) {}

  FrameChoice Run(HWND owner);

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  void Create(HWND window);
  void FormActivate();
  void ListBox2Click();
  void ShowDetails(int current);
  void FormClose();

  desktop::TimeFrameDialogRules rules_;
  HWND window_ = nullptr;
  HWND panel_ = nullptr;
  HWND list_box2_ = nullptr;
  HWND list_box1_ = nullptr;
  HWND continue_ = nullptr;
  std::vector<HFONT> fonts_;
  // Set by FormClose or WM_DESTROY; it ends Run's loop and keeps FormClose from running twice.
  bool closed_ = false;
  // Filled by FormClose; it stays default-constructed if the window goes without it.
  FrameChoice choice_;
};

HFONT Keep(std::vector<HFONT>& fonts, const FontStyle& style) {
  // Kept so that Run can delete it after the window is gone.
  fonts.push_back(MakeFont(style));
  return fonts.back();
}

void TPlantillas::Create(HWND window) {
  window_ = window;
  panel_ = MakePanel(window, window, {0, 0, kClientWidth, kClientHeight},
                     {RGB(0xC2, 0xCD, 0xFE), RGB(0xCF, 0xF2, 0xFE), RGB(0xCC, 0xD8, 0xE6)});
  HFONT form = Keep(fonts_, {});
  HFONT maroon = Keep(fonts_, {L"Arial", 16, true});
  AddPanelLabel(panel_, {0,
                         {16, 2, 337, 35},
                         WideFromUtf8(texts::kFramesHeading),
                         Keep(fonts_, {L"Arial", 13, true}),
                         RGB(0, 0, 0),
                         true});
  AddPanelLabel(panel_, {kLabelSelec,
                         {16, 36, 337, 86},
                         WideFromUtf8(texts::kFramesHint),
                         Keep(fonts_, {L"MS Sans Serif", 11, true, true}),
                         RGB(0xFF, 0, 0),
                         true});
  AddPanelLabel(panel_,
                {0, {40, 86, 114, 102}, WideFromUtf8(texts::kFramesList), maroon, kMaroon, false});
  AddPanelLabel(panel_, {kLabelNombre,
                         {9, 151, 129, 192},
                         L"-",
                         Keep(fonts_, {L"Arial", 16, true, false, true}),
                         kMaroon,
                         true});
  AddPanelLabel(panel_, {kLabelPlanFec1, {9, 196, 129, 219}, L"-", maroon, kMaroon, false});
  AddPanelLabel(panel_, {kLabelPlanFec2, {9, 226, 129, 249}, L"-", maroon, kMaroon, false});
  AddPanelLabel(panel_,
                {0, {215, 86, 282, 104}, WideFromUtf8(texts::kSlotsList), maroon, kMaroon, false});

  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
  // LBS_EXTENDEDSEL lets several frames be selected with Shift and Ctrl. LBS_NOTIFY is needed for
  // the LBN_SELCHANGE that Proc turns into ListBox2Click.
  list_box2_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_EXTENDEDSEL |
                                   LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                               Scale(16), Scale(103), Scale(127), Scale(45), panel_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFrameListId)),
                               instance, nullptr);
  // The slot list only shows text: without LBS_NOTIFY it sends no selection notices.
  list_box1_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"LISTBOX", L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, Scale(152),
      Scale(103), Scale(193), Scale(146), panel_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSlotListId)), instance, nullptr);
  SendMessageW(list_box2_, WM_SETFONT, reinterpret_cast<WPARAM>(form), FALSE);
  SendMessageW(list_box1_, WM_SETFONT, reinterpret_cast<WPARAM>(form), FALSE);
  continue_ =
      MakeButton(panel_, kContinueButtonId, WideFromUtf8(texts::kContinue), {255, 253, 344, 278},
                 Keep(fonts_, {L"MS Sans Serif", 11, true}), CheckMarkGlyph(), true);
}

void TPlantillas::FormActivate() {
  SendMessageW(list_box2_, LB_RESETCONTENT, 0, 0);
  for (const std::string& code : rules_.Entries()) {
    // The list box copies the text during the call, so the temporary wide string may end after it.
    SendMessageW(list_box2_, LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(WideFromCp1252(code).c_str()));
  }
  // The first frame's details, nothing selected.
  ShowDetails(0);
  // With no frames, the hint and the button text change, so the only button reads as cancelling.
  if (rules_.NoFrames()) {
    SetPanelLabel(panel_, kLabelSelec, WideFromUtf8(texts::kNoFramesHint));
    SetWindowTextW(continue_, WideFromUtf8(texts::kCancel).c_str());
  }
}

void TPlantillas::ListBox2Click() {
  // The entry last clicked or reached with the keyboard, selected or not.
  ShowDetails(static_cast<int>(SendMessageW(list_box2_, LB_GETCARETINDEX, 0, 0)));
}

void TPlantillas::ShowDetails(int current) {
  // The rules decide what any index shows; this method only copies their texts into the labels and
  // the slot list.
  const auto details = rules_.DetailsOf(current);
  SetPanelLabel(panel_, kLabelNombre, WideFromCp1252(details.name));
  SetPanelLabel(panel_, kLabelPlanFec1, WideFromCp1252(details.start_date));
  SetPanelLabel(panel_, kLabelPlanFec2, WideFromCp1252(details.end_date));
  SendMessageW(list_box1_, LB_RESETCONTENT, 0, 0);
  for (const std::string& text : details.slot_texts) {
    SendMessageW(list_box1_, LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(WideFromCp1252(text).c_str()));
  }
}

void TPlantillas::FormClose() {
  // A second call, such as WM_CLOSE after the button, returns at once.
  if (closed_) return;
  closed_ = true;
  std::vector<bool> selected;
  const int count = static_cast<int>(SendMessageW(list_box2_, LB_GETCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    // LB_GETSEL gives a positive value for a selected row, so comparing with 0 also treats LB_ERR
    // (-1) as not selected. The rows keep the order of rules_.Entries().
    selected.push_back(SendMessageW(list_box2_, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0);
  }
  choice_ = rules_.Close(selected);
  // Shown before the window is destroyed, with the dialog as its owner.
  if (!choice_.message.empty()) ShowBox(window_, choice_.message, BoxKind::kMessage);
  DestroyWindow(window_);
}

LRESULT CALLBACK TPlantillas::Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Read before the switch, so for WM_NCCREATE and earlier messages it is still null.
  auto* dialog = reinterpret_cast<TPlantillas*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_CREATE:
      // WM_CREATE follows WM_NCCREATE, so dialog already holds the stored pointer.
      dialog->Create(window);
      return 0;
    case WM_COMMAND:
      if (dialog == nullptr) break;
      if (LOWORD(wparam) == kFrameListId && HIWORD(wparam) == LBN_SELCHANGE) {
        dialog->ListBox2Click();
        return 0;
      }
      // IsDialogMessageW sends IDCANCEL for Escape, so Escape closes the dialog just as Continue
      // does.
      if (LOWORD(wparam) == kContinueButtonId || LOWORD(wparam) == IDCANCEL) {
        dialog->FormClose();
        return 0;
      }
      break;
    case WM_CLOSE:
      // The title bar's close button also goes through the rules instead of default destruction.
      if (dialog != nullptr) dialog->FormClose();
      return 0;
    case WM_DESTROY:
      // A window destroyed some other way still ends Run's loop.
      if (dialog != nullptr) dialog->closed_ = true;
      break;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

FrameChoice TPlantillas::Run(HWND owner) {
  // The popup belongs to the top-level window, even when owner is a control inside it.
  HWND root = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT frame{0, 0, Scale(kClientWidth), Scale(kClientHeight)};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Centred over the window it belongs to.
  RECT over{};
  if (root != nullptr) {
    GetWindowRect(root, &over);
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
  }
  const int left = over.left + (over.right - over.left - width) / 2;
  const int top = over.top + (over.bottom - over.top - height) / 2;
  HWND window =
      CreateWindowExW(ex_style, kDialogClass, WideFromUtf8(texts::kFramesCaption).c_str(), style,
                      left, top, width, height, root, nullptr, GetModuleHandleW(nullptr), this);
  if (window == nullptr) return {FrameChoice::Kind::kCancelled, {}};
  // Disabling the root makes the dialog modal to it.
  if (root != nullptr) EnableWindow(root, FALSE);
  FormActivate();
  ShowWindow(window, SW_SHOW);
  SetFocus(list_box2_);
  MSG message;
  // closed_ is tested before waiting, so the loop ends right after FormClose without needing one
  // more message.
  while (!closed_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (!closed_) PostQuitMessage(static_cast<int>(message.wParam));  // WM_QUIT: pass it on
  // The root is re-enabled and activated so that it takes the focus back once the dialog is gone.
  if (root != nullptr) {
    EnableWindow(root, TRUE);
    SetActiveWindow(root);
  }
  // FormClose has usually destroyed the window already; IsWindow covers a loop ended by WM_QUIT.
  if (IsWindow(window)) DestroyWindow(window);
  // The fonts go last, after the controls that used them are destroyed.
  for (HFONT font : fonts_) DeleteObject(font);
  return choice_;
}

}  // namespace

void RegisterTimeFrameDialogClass(HINSTANCE instance) {
  WNDCLASSEXW dialog_class{};
  dialog_class.cbSize = sizeof(dialog_class);
  // Proc serves every TPlantillas window; each window's object comes from its creation data, not
  // from the class.
  dialog_class.lpfnWndProc = TPlantillas::Proc;
  dialog_class.hInstance = instance;
  dialog_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  dialog_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  dialog_class.lpszClassName = kDialogClass;
  RegisterClassExW(&dialog_class);
}

FrameChoice ShowTimeFrameDialog(HWND owner, const std::vector<TimeFrame>& frames) {
  // The dialog object lives on this stack frame; Run destroys its window before returning, and
  // WM_NCDESTROY clears the stored pointer.
  TPlantillas dialog(frames);
  return dialog.Run(owner);
}

}  // namespace tv::win32
