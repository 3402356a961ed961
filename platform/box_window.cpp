/*
 * Draws a message box into an off-screen 32-bit bitmap, copies that into a window's overlay and
 * runs a nested message loop until a key, a click or a close command gives the answer. ShowBox
 * borrows the main window when it is visible, not minimised and has a native window; otherwise it
 * opens a temporary one. Requests from other threads wait in a mutex-guarded queue, which
 * ShowQueuedBoxes empties one box at a time.
 */
#include "platform/box_window.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/font.h"
#include "platform/msgbox.h"
#include "platform/window_model.h"

namespace plat {

namespace {

struct Queued {
  std::string text, caption;
  UINT type;
};
std::mutex g_queuedMutex;
std::deque<Queued> g_queued;
// Set from before the first draw until after the closing pump. Meanwhile ShowBox refuses a second
// box and ShowQueuedBoxes leaves its queue alone.
bool g_inBox = false;

constexpr int kPad = 16;
constexpr int kCaptionBar = 24;
constexpr int kButtonW = 96;
constexpr int kButtonH = 26;
constexpr int kLineGap = 4;

// Starts with one empty line, so empty text still gives a line. "a\r\nb" gives "a" and "b", and a
// trailing newline adds an empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') continue;
    if (text[i] == '\n') {  // never a trail byte: those are 0x40 and above
      out.emplace_back();
      continue;
    }
    out.back() += text[i];
  }
  return out;
}

struct Surface {
  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  uint8_t* bits = nullptr;
  int w = 0, h = 0;
};

// The brush lives on the stack for this one call, so there is no handle to delete.
void Fill(Surface& s, int l, int t, int r, int b, DWORD color) {
  GdiObject brush;
  brush.kind = GdiObject::kBrush;
  brush.color = color;
  RECT rc = {l, t, r, b};
  FillRect(s.dc, &rc, &brush);
}

// The filter ShowBox hands to TakeQueuedMessage. Messages accepted here but not acted on in the
// loop, such as key releases, are dropped rather than dispatched.
bool AcceptInput(const MSG& m) {
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
      return true;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of a system command internally, so they are masked off
      // before comparing.
      return (m.wParam & 0xFFF0) == SC_CLOSE;
  }
  return false;
}

LRESULT BoxWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(h, msg, wParam, lParam); }

// Before the game window is shown (start-up's warnings, the desktop refused), the box stands in a
// captioned top-level window of its own, centred on the desktop, titled with the box's caption.
HWND OpenBoxWindow(const std::string& caption, int cw, int ch) {
  WNDCLASSEX wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = BoxWindowProc;
  wc.lpszClassName = "ZORBOX";
  RegisterClassEx(&wc);  // 0 when it is registered already
  const LONG style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // The outer size adds the frame on both sides and the caption, so the client area matches the
  // bitmap and the overlay can start at (0, 0).
  const int ow = cw + 2 * FrameOf(style), oh = ch + 2 * FrameOf(style) + CaptionOf(style);
  DisplayMode d = GetDesktopMode();
  HWND h = CreateWindowEx(WS_EX_TOPMOST, "ZORBOX", caption.c_str(), style, std::max((d.width - ow) / 2, 0),
                          std::max((d.height - oh) / 2, 0), ow, oh, nullptr, nullptr, nullptr, nullptr);
  if (h) ShowWindow(h, SW_SHOW);
  return h;
}

}  // namespace

// Writes *answer only when it returns true. Each early return first frees whatever has been
// created by then.
bool ShowBox(const std::string& text, const std::string& caption, UINT type, int* answer) {
  if (g_inBox) return false;
  Window* w = MainWindow();
  const bool own = !w || !w->visible() || w->iconic() || !w->native;
  LOGFONTA lf = {};
  lf.lfHeight = 16;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  CopyCut(lf.lfFaceName, sizeof lf.lfFaceName, "ＭＳ ゴシック");
  HFONT font = CreateFontIndirectA(&lf);
  if (!font) return false;
  bool okCancel = (type & 0xF) == MB_OKCANCEL;
  std::vector<std::string> lines = Lines(text);

  Surface s;
  s.dc = CreateCompatibleDC(nullptr);
  SelectObject(s.dc, font);
  TEXTMETRICA tm = {};
  GetTextMetricsA(s.dc, &tm);
  // The lower bounds keep the layout usable when the font reports very small metrics.
  int charW = std::max<LONG>(tm.tmAveCharWidth, 8), lineH = std::max<LONG>(tm.tmHeight, 16);
  size_t widest = caption.size();
  for (const std::string& l : lines) widest = std::max(widest, l.size());
  // The room the box may take: the game window's client, or the desktop less a margin.
  const DisplayMode desk = own ? GetDesktopMode() : DisplayMode{};
  int cw = own ? desk.width : w->fbW, ch = own ? desk.height - 64 : w->fbH;
  int buttonsW = okCancel ? 2 * kButtonW + kPad : kButtonW;
  // Widths count bytes, so a double-byte character takes two columns. With 20 bytes at 8 pixels
  // the text needs 160 + 32 = 192, but OK and Cancel need 208 + 32 = 240, so the box is 240 wide
  // unless the available room is smaller.
  s.w = std::min(std::max(static_cast<int>(widest) * charW + 2 * kPad, buttonsW + 2 * kPad), std::max(cw - 16, 64));
  s.h = std::min(kCaptionBar + kPad + static_cast<int>(lines.size()) * (lineH + kLineGap) + kPad + kButtonH + kPad,
                 std::max(ch - 16, 64));
  BITMAPINFOHEADER bh = {};
  bh.biSize = sizeof bh;
  bh.biWidth = s.w;
  // A negative height makes the bitmap top-down, so row 0 of the bits is the top row of the
  // overlay.
  bh.biHeight = -s.h;
  bh.biPlanes = 1;
  bh.biBitCount = 32;
  void* bits = nullptr;
  s.bmp = CreateDIBSection(nullptr, &bh, DIB_RGB_COLORS, &bits);
  if (!s.bmp) {
    DeleteDC(s.dc);
    DeleteObject(font);
    return false;
  }
  s.bits = static_cast<uint8_t*>(bits);
  // From here on w is the window that carries the overlay, whether borrowed or just opened.
  if (own && !(w = OpenBoxWindow(caption, s.w, s.h))) {
    DeleteDC(s.dc);
    DeleteObject(s.bmp);
    DeleteObject(font);
    return false;
  }
  SelectObject(s.dc, s.bmp);
  SetBkMode(s.dc, TRANSPARENT);

  int focus = 0;  // 0 OK, 1 Cancel
  // The buttons are aligned to the right edge; Cancel starts 96 + 16 = 112 pixels after OK.
  int bx0 = s.w - kPad - buttonsW, by = s.h - kPad - kButtonH;
  auto buttonRect = [&](int i) { return RECT{bx0 + i * (kButtonW + kPad), by, bx0 + i * (kButtonW + kPad) + kButtonW, by + kButtonH}; };
  auto draw = [&] {
    Fill(s, 0, 0, s.w, s.h, 0x00404040);
    Fill(s, 1, 1, s.w - 1, s.h - 1, 0x00F0F0F0);
    Fill(s, 1, 1, s.w - 1, kCaptionBar, 0x00803010);
    SetTextColor(s.dc, 0x00FFFFFF);
    TextOutA(s.dc, 8, (kCaptionBar - lineH) / 2, caption.c_str(), static_cast<int>(caption.size()));
    SetTextColor(s.dc, 0x00000000);
    int y = kCaptionBar + kPad;
    for (const std::string& l : lines) {
      TextOutA(s.dc, kPad, y, l.c_str(), static_cast<int>(l.size()));
      y += lineH + kLineGap;
    }
    const char* labels[2] = {"OK", "キャンセル"};
    for (int i = 0; i < (okCancel ? 2 : 1); ++i) {
      RECT r = buttonRect(i);
      Fill(s, r.left, r.top, r.right, r.bottom, i == focus ? 0x00000000 : 0x00808080);
      Fill(s, r.left + 2, r.top + 2, r.right - 2, r.bottom - 2, 0x00E0E0E0);
      int tw = static_cast<int>(std::char_traits<char>::length(labels[i])) * charW;
      TextOutA(s.dc, r.left + (kButtonW - tw) / 2, r.top + (kButtonH - lineH) / 2, labels[i],
               static_cast<int>(std::char_traits<char>::length(labels[i])));
    }
    // The overlay's fields change together under fbMutex, so a reader holding the lock does not
    // see a half-copied box.
    std::lock_guard<std::mutex> lk(w->fbMutex);
    int ox = own ? 0 : (cw - s.w) / 2, oy = own ? 0 : (ch - s.h) / 2;
    w->overlayRect = {ox, oy, ox + s.w, oy + s.h};
    w->overlay.resize(static_cast<size_t>(s.w) * s.h);
    // Bitmap rows are pitch bytes apart while overlay rows are packed. The OR makes each pixel
    // opaque whatever alpha the drawing left.
    for (int j = 0; j < s.h; ++j)
      for (int i = 0; i < s.w; ++i)
        w->overlay[static_cast<size_t>(j) * s.w + i] = reinterpret_cast<uint32_t*>(s.bits + j * s.bmp->pitch)[i] | 0xFF000000u;
    w->overlayOn = true;
    w->overlayDirty = true;
  };

  g_inBox = true;
  int result = 0;
  draw();
  // If the window is destroyed the loop ends with result still 0, which becomes IDOK below.
  while (!result && IsWindow(w)) {
    PumpAndPresent();
    MSG m;
    while (!result && TakeQueuedMessage(AcceptInput, &m)) {
      if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
        if (m.wParam == VK_RETURN || m.wParam == VK_SPACE) result = focus == 0 ? IDOK : IDCANCEL;
        else if (m.wParam == VK_ESCAPE) result = okCancel ? IDCANCEL : IDOK;
        else if (okCancel && (m.wParam == VK_LEFT || m.wParam == VK_RIGHT || m.wParam == VK_TAB)) {
          focus ^= 1;
          draw();
        }
      } else if (m.message == WM_SYSCOMMAND) {
        result = okCancel ? IDCANCEL : IDOK;
      } else if (m.message == WM_LBUTTONUP) {
        // The halves of lParam are signed 16-bit values: 0xFFFF means -1, a point left of or above
        // the client area, not 65535.
        POINT p{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(m.lParam))),
                static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(m.lParam)))};
        for (int i = 0; i < (okCancel ? 2 : 1); ++i) {
          RECT r = buttonRect(i);
          // The mouse point is in client coordinates and the buttons are relative to the box, so
          // the overlay's origin is subtracted. Right and bottom edges are exclusive.
          int x = p.x - w->overlayRect.left, y = p.y - w->overlayRect.top;
          if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) result = i == 0 ? IDOK : IDCANCEL;
        }
      }
    }
    // The queue is polled, so a short sleep keeps the loop from spinning while no answer has come.
    if (!result) Sleep(10);
  }
  if (own) {
    DestroyWindow(w);
  } else {
    // A borrowed window lives on: the overlay is switched off, and both pictures are marked dirty
    // so that the area it covered is drawn again.
    std::lock_guard<std::mutex> lk(w->fbMutex);
    w->overlayOn = false;
    w->overlayDirty = true;
    w->fbDirty = true;
    w->scaledDirty = true;
  }
  // g_inBox is still set during this pump, so a queued box cannot open before this one is
  // finished.
  PumpAndPresent();
  g_inBox = false;
  // The DC goes first, so the bitmap and the font are not deleted while still selected into it.
  DeleteDC(s.dc);
  DeleteObject(s.bmp);
  DeleteObject(font);
  *answer = result ? result : IDOK;
  return true;
}

void QueueBoxForMainThread(const std::string& text, const std::string& caption, UINT type) {
  std::lock_guard<std::mutex> lk(g_queuedMutex);
  g_queued.push_back({text, caption, type});
}

void ShowQueuedBoxes() {
  for (;;) {
    Queued q;
    {
      // The lock covers only taking the entry. Holding it during ShowBox would block threads that
      // queue another box for as long as this one is up.
      std::lock_guard<std::mutex> lk(g_queuedMutex);
      if (g_queued.empty() || g_inBox) return;
      q = g_queued.front();
      g_queued.pop_front();
    }
    int answer;
    ShowBox(q.text, q.caption, q.type, &answer);  // told on stderr when it was asked
  }
}

}  // namespace plat
