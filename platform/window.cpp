/*
 * Emulates the Win32 window manager: a table of classes, a list of windows with their own pixel
 * buffers, and one message queue. Calls change a Window record first and then have the backend,
 * SDL or headless, follow it. PeekMessage pumps the backend, presents the windows and hands out
 * messages, which DispatchMessage passes to the window's procedure; SendMessage calls that
 * procedure directly. The queue, a pending cursor move and each framebuffer have a mutex, while
 * the window list and the focus have none and belong to the main thread.
 */
#include "platform/window.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "platform/backend.h"
#include "platform/box_window.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/dirty_rects.h"
#include "platform/fault.h"
#include "platform/input.h"
#include "platform/edit.h"
#include "platform/ime.h"
#include "platform/menu.h"
#include "platform/sync.h"
#include "platform/window_model.h"

namespace plat {

namespace {

struct ClassRec {
  WNDCLASSEX wc;
  std::string name;
};

std::map<std::string, ClassRec> g_classes;        // key: upper-cased name
// Creation order is kept, and it decides which window is the main one and which is painted first.
std::vector<std::unique_ptr<Window>> g_windows;   // live and destroyed (handles stay valid)
HWND g_active = nullptr;
HWND g_focus = nullptr;

// Guards the queue and the quit flag and code, since messages may be posted from other threads.
std::mutex g_queueMutex;
std::deque<MSG> g_queue;
bool g_quitPending = false;
int g_quitCode = 0;

std::mutex g_warpMutex;
bool g_warpPending = false;
POINT g_warp = {0, 0};
int g_cursorCount = 0;

std::string ClassKey(const char* name) {
  std::string k = name ? name : "";
  for (char& c : k) c = FoldAscii(c);
  return k;
}

// Looks h up by address and reads it only once found, so a stale pointer simply gives false. A
// window being destroyed counts as live until its destroy messages have been handled.
bool Live(HWND h) {
  if (!h) return false;
  for (auto& w : g_windows)
    if (w.get() == h) return w->alive;
  return false;
}

// Copies 32-bit pixels, clipped to the framebuffer. A negative origin moves the start of the
// source instead: x = -10 with w = 100 skips 10 source pixels and draws 90 from column 0. pitch
// counts bytes, fbW counts pixels.
void Blit(HWND hwnd, int x, int y, int w, int h, const uint8_t* pixels, int pitch) {
  if (!hwnd) return;
  std::lock_guard<std::mutex> lk(hwnd->fbMutex);
  int sx = 0, sy = 0;
  if (x < 0) { sx = -x; w += x; x = 0; }
  if (y < 0) { sy = -y; h += y; y = 0; }
  w = std::min(w, hwnd->fbW - x);
  h = std::min(h, hwnd->fbH - y);
  if (w <= 0 || h <= 0) return;
  CopyChanged(&hwnd->fb[static_cast<size_t>(y) * hwnd->fbW + x], hwnd->fbW, pixels + static_cast<int64_t>(sy) * pitch + sx * 4,
              pitch, w, h, x, y, &hwnd->fbChanged);
  hwnd->fbDirty = true;
  // fbRects gets the whole clipped rectangle in any case; fbChanged is left to CopyChanged.
  hwnd->fbRects.push_back({x, y, x + w, y + h});
}

void Fill(HWND hwnd, const RECT& r, DWORD color) {
  if (!hwnd) return;
  std::lock_guard<std::mutex> lk(hwnd->fbMutex);
  int l = std::max<int>(r.left, 0), t = std::max<int>(r.top, 0);
  int rr = std::min<int>(r.right, hwnd->fbW), b = std::min<int>(r.bottom, hwnd->fbH);
  if (l >= rr || t >= b) return;
  // Swaps red and blue: the colour arrives as 0x00BBGGRR and is stored as 0x00RRGGBB, so 0x0000FF
  // becomes 0xFF0000.
  uint32_t px = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
  FillChanged(&hwnd->fb[static_cast<size_t>(t) * hwnd->fbW + l], hwnd->fbW, px, rr - l, b - t, l, t, &hwnd->fbChanged);
  hwnd->fbDirty = true;
  hwnd->fbRects.push_back({l, t, rr, b});
}

int Caps(int index) {
  DisplayMode d = Backend()->Desktop();
  switch (index) {
    case HORZRES: return d.width;
    case VERTRES: return d.height;
    case BITSPIXEL: return d.bpp;
    case VREFRESH: return d.refresh;
  }
  return 0;
}

// To be called after a change of style, place, size or menu. The framebuffer is resized first, so
// the backend lays out a window whose buffer already fits.
void Changed(Window* w) {
  ResizeFramebuffer(w);
  if (w->topLevel() && w->native) Backend()->LayoutChanged(w);
}

// Moves activation to h, or to no window when h is null. g_active is empty while the old window
// handles WM_ACTIVATE, so a handler asking then sees neither window as active.
void Activate(HWND h) {
  if (g_active == h) return;
  if (g_active && Live(g_active)) {
    HWND old = g_active;
    g_active = nullptr;
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, 0);
  }
  g_active = h;
  input::SetFocused(h != nullptr);
  if (h) {
    SendMessage(h, WM_ACTIVATEAPP, 1, 0);
    SendMessage(h, WM_ACTIVATE, MAKELPARAM(WA_ACTIVE, h->iconic() ? 1 : 0), 0);
    // Focus already on a live window, such as an edit child, is left there.
    if (!g_focus || !Live(g_focus)) SetFocus(h);
  }
}

}  // namespace

// --- layout -------------------------------------------------------------------------------

int FrameOf(LONG style) { return (style & WS_CAPTION) == WS_CAPTION ? kFixedFrame : 0; }
// The whole WS_CAPTION mask must be set; a style with only some of its bits gets neither frame nor
// caption.
int CaptionOf(LONG style) { return (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0; }
int MenuStripOf(const Window* w) { return w->topLevel() && w->menu ? kMenuHeight : 0; }

// Takes a frame off each side, and the caption and menu strip off the height. Both results stop at
// 0 for a window smaller than its borders.
void ClientSize(const Window* w, int* cw, int* ch) {
  int f = FrameOf(w->style);
  *cw = std::max(0, w->w - 2 * f);
  *ch = std::max(0, w->h - 2 * f - CaptionOf(w->style) - MenuStripOf(w));
}

// A child's position counts from its parent's client area, so the parent's origin is added,
// recursively up to the top-level window.
void ClientOrigin(const Window* w, int* sx, int* sy) {
  int f = FrameOf(w->style);
  int x = w->x + f, y = w->y + f + CaptionOf(w->style) + MenuStripOf(w);
  if (w->parent) {
    int px, py;
    ClientOrigin(w->parent, &px, &py);
    x += px;
    y += py;
  }
  *sx = x;
  *sy = y;
}

// Keeps the top left part that fits both sizes and leaves new pixels 0. Rows change length, so
// they are copied one by one: going from 640 to 800 wide copies 2560 bytes a row.
void ResizeFramebuffer(Window* w) {
  int cw, ch;
  ClientSize(w, &cw, &ch);
  std::lock_guard<std::mutex> lk(w->fbMutex);
  if (cw == w->fbW && ch == w->fbH) return;
  std::vector<uint32_t> fb(static_cast<size_t>(cw) * ch, 0);
  for (int y = 0; y < std::min(ch, w->fbH); ++y)
    std::memcpy(&fb[static_cast<size_t>(y) * cw], &w->fb[static_cast<size_t>(y) * w->fbW],
                static_cast<size_t>(std::min(cw, w->fbW)) * 4);
  w->fb.swap(fb);
  w->fbW = cw;
  w->fbH = ch;
  w->fbDirty = true;
  w->fbRects.push_back({0, 0, cw, ch});
  // Rectangles noted for the old size no longer apply, so one covering the whole buffer replaces
  // them.
  w->fbChanged.assign(1, {0, 0, cw, ch});
}

WindowBackend* Backend() { return IsHeadless() ? HeadlessBackend() : SdlBackend(); }

// Returns a copy of the pointers, so a caller can keep walking it if g_windows grows meanwhile.
std::vector<Window*> TopLevelWindows() {
  std::vector<Window*> out;
  for (auto& w : g_windows)
    if (w->alive && w->topLevel()) out.push_back(w.get());
  return out;
}

std::vector<Window*> ChildWindows(HWND parent) {
  std::vector<Window*> out;
  for (auto& w : g_windows)
    if (w->alive && w->parent == parent && parent) out.push_back(w.get());
  return out;
}

HWND MainWindow() {
  for (auto& w : g_windows)
    if (w->alive && w->topLevel()) return w.get();
  return nullptr;
}

// Null only when no top-level window is alive.
HWND FocusTarget() {
  if (g_focus && Live(g_focus)) return g_focus;
  if (g_active && Live(g_active)) return g_active;
  return MainWindow();
}

// Losing the foreground clears g_active but leaves g_focus, so the next Activate finds the
// keyboard focus where it was.
void SetAppActive(bool active) {
  if (active) {
    Activate(MainWindow());
  } else if (g_active) {
    HWND old = g_active;
    g_active = nullptr;
    input::SetFocused(false);
    if (Live(old)) {
      SendMessage(old, WM_ACTIVATE, WA_INACTIVE, 0);
      SendMessage(old, WM_ACTIVATEAPP, 0, 0);
      SendMessage(old, WM_KILLFOCUS, 0, 0);
    }
  }
}

void PostFromBackend(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { PostMessage(hwnd, msg, wParam, lParam); }

// Resets the layer without sending any destroy messages. Unlike DestroyWindow it frees the
// records, so no earlier HWND may be used afterwards. Native windows go first, while their records
// still exist.
void ForgetAllWindows() {
  for (auto& w : g_windows)
    if (w->alive && w->topLevel() && w->native) Backend()->DestroyNative(w.get());
  g_windows.clear();
  g_classes.clear();
  g_active = nullptr;
  g_focus = nullptr;
  std::lock_guard<std::mutex> lk(g_queueMutex);
  g_queue.clear();
  g_quitPending = false;
  g_cursorCount = 0;
  ResetIme();
  SetWindowSurfaceOps({Blit, Fill, Caps});
}

// --- classes and windows -------------------------------------------------------------------

WORD RegisterClassEx(const WNDCLASSEX* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || FaultActive(Fault::kWindowClass)) return 0;
  std::string key = ClassKey(wc->lpszClassName);
  if (g_classes.count(key)) return 0;  // already registered
  ClassRec rec{*wc, wc->lpszClassName};
  // The caller's string may not outlive this call; rec.name holds the copy.
  rec.wc.lpszClassName = nullptr;
  g_classes[key] = rec;
  // The size is read after the insert, so the first class gets 0xC001, and 0 is left to mean
  // failure.
  return static_cast<WORD>(0xC000 + g_classes.size());
}

BOOL UnregisterClass(const char* className, HINSTANCE) { return g_classes.erase(ClassKey(className)) ? 1 : 0; }

// The record joins g_windows before any message is sent, because SendMessage delivers only to
// windows it finds there. When creation fails later on, a dead record stays in the list.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* name, LONG style, int x, int y, int w, int h,
                    HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  SetWindowSurfaceOps({Blit, Fill, Caps});
  if (FaultActive(Fault::kWindowCreate)) return nullptr;
  if (ClassKey(className) == "EDIT") RegisterEditClass();  // the layer's own edit widget
  auto it = g_classes.find(ClassKey(className));
  if (it == g_classes.end()) return nullptr;
  if (parent && !Live(parent)) return nullptr;
  auto win = std::make_unique<Window>();
  Window* wp = win.get();
  wp->className = it->second.name;
  wp->proc = it->second.wc.lpfnWndProc;
  wp->instance = instance;
  // The window starts hidden. ShowWindow at the end sets the bit, so it sees a change from hidden
  // to visible and requests the first paint.
  wp->style = style & ~WS_VISIBLE;
  wp->exStyle = exStyle;
  wp->title = name ? name : "";
  wp->x = x;
  wp->y = y;
  wp->w = std::max(0, w);
  wp->h = std::max(0, h);
  // A parent given without WS_CHILD is not stored, and a child's menu is ignored; the CREATESTRUCT
  // below still carries both as given.
  wp->parent = (style & WS_CHILD) ? parent : nullptr;
  wp->menu = wp->parent ? nullptr : menu;
  // cbWndExtra counts bytes and extra holds 8-byte slots, rounded up: 12 bytes give (12 + 7) / 8 =
  // 2 slots.
  wp->extra.assign(static_cast<size_t>(std::max(0, it->second.wc.cbWndExtra) + 7) / 8, 0);
  g_windows.push_back(std::move(win));
  ResizeFramebuffer(wp);
  if (wp->topLevel() && !Backend()->CreateNative(wp)) {
    wp->alive = false;
    return nullptr;
  }
  CREATESTRUCT cs{param, instance, menu, parent, h, w, y, x, style, name, className, exStyle};
  // The procedure refuses creation with 0 from WM_NCCREATE or -1 from WM_CREATE. cs is a local, so
  // its address must not be kept.
  if (!SendMessage(wp, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      SendMessage(wp, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(wp);
    return nullptr;
  }
  if (wp->topLevel()) Backend()->TitleChanged(wp);
  if (style & WS_VISIBLE) ShowWindow(wp, SW_SHOW);
  return wp;
}

// Children go before their parent. The destroying flag stops a handler that calls back in from
// destroying the window twice, and alive stays true until both messages are handled, so the
// handlers can still use the window.
BOOL DestroyWindow(HWND h) {
  if (!Live(h) || h->destroying) return 0;
  h->destroying = true;
  for (auto& w : g_windows)
    if (w->alive && w->parent == h) DestroyWindow(w.get());
  SendMessage(h, WM_DESTROY, 0, 0);
  SendMessage(h, WM_NCDESTROY, 0, 0);
  h->alive = false;
  if (h->topLevel() && h->native) Backend()->DestroyNative(h);
  if (g_focus == h) {
    g_focus = nullptr;
    UpdateTextInput();
  }
  if (g_active == h) {
    g_active = nullptr;
    Activate(MainWindow());
  }
  std::lock_guard<std::mutex> lk(g_queueMutex);
  // Messages still queued for h are dropped, or PeekMessage would go on returning a dead handle.
  g_queue.erase(std::remove_if(g_queue.begin(), g_queue.end(), [h](const MSG& m) { return m.hwnd == h; }), g_queue.end());
  return 1;
}

BOOL IsWindow(HWND h) { return Live(h) ? 1 : 0; }

// Several requests are turned into others here: SC_CLOSE sends WM_CLOSE, WM_CLOSE destroys the
// window, and releasing Alt or F10 sends SC_KEYMENU. A program that handles WM_CLOSE itself
// therefore catches the system command too.
LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      return 1;
    case WM_CLOSE:
      DestroyWindow(h);
      return 0;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(h, &r);
      Fill(h, r, 0);  // the class brush is black
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint is needed even with nothing to draw: it clears needsPaint, without which
      // PeekMessage would report WM_PAINT endlessly.
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: return SendMessage(h, WM_CLOSE, 0, 0);
        case SC_MINIMIZE: CloseWindow(h); return 0;
        case SC_RESTORE: OpenIcon(h); return 0;
        case SC_KEYMENU:
        case SC_MOUSEMENU: DefMenuCommand(h, wParam, lParam); return 0;
      }
      return 0;
    case WM_SYSKEYUP:
      if (wParam == VK_MENU || wParam == VK_F10) SendMessage(h, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_MOUSEACTIVATE:
      return 1;
  }
  (void)lParam;
  return 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(h, msg, wParam, lParam) : DefWindowProc(h, msg, wParam, lParam);
}

LONG_PTR GetWindowLongPtr(HWND h, int index) {
  if (!Live(h)) return 0;
  switch (index) {
    case GWL_STYLE: return h->style;
    case GWL_EXSTYLE: return h->exStyle;
    case GWLP_USERDATA: return h->userData;
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(h->instance);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(h->proc);
  }
  // Any other index of 0 or more is a byte offset into the extra storage, eight bytes a slot: 8
  // reads slot 1. Beyond the end the result is 0.
  if (index >= 0 && static_cast<size_t>(index / 8) < h->extra.size()) return h->extra[index / 8];
  return 0;
}

// Returns the previous value, so code that replaces the procedure can pass the old one to
// CallWindowProc. A style change can add or remove the frame, hence the calls to Changed.
LONG_PTR SetWindowLongPtr(HWND h, int index, LONG_PTR value) {
  if (!Live(h)) return 0;
  LONG_PTR old = GetWindowLongPtr(h, index);
  switch (index) {
    case GWL_STYLE:
      h->style = static_cast<LONG>(value);
      Changed(h);
      break;
    case GWL_EXSTYLE:
      h->exStyle = static_cast<DWORD>(value);
      Changed(h);
      break;
    case GWLP_USERDATA: h->userData = value; break;
    case GWL_HINSTANCE: h->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_WNDPROC: h->proc = reinterpret_cast<WNDPROC>(value); break;
    default:
      if (index >= 0 && static_cast<size_t>(index / 8) < h->extra.size()) h->extra[index / 8] = value;
  }
  return old;
}

// Applies the parts the flags do not exclude and informs the backend once at the end. No WM_MOVE
// or WM_SIZE is sent from here.
BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  if (!Live(h)) return 0;
  int oldW = h->w, oldH = h->h;
  if (!(flags & SWP_NOMOVE)) {
    h->x = x;
    h->y = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    h->w = std::max(0, cx);
    h->h = std::max(0, cy);
  }
  if (!(flags & SWP_NOZORDER)) {
    // Only these two values of after have an effect; no other stacking order is recorded.
    if (after == HWND_TOPMOST) h->exStyle |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST) h->exStyle &= ~WS_EX_TOPMOST;
  }
  if (flags & SWP_SHOWWINDOW) h->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) h->style &= ~WS_VISIBLE;
  if (h->w != oldW || h->h != oldH || (flags & SWP_FRAMECHANGED)) InvalidateRect(h, nullptr, 1);
  Changed(h);
  return 1;
}

BOOL MoveWindow(HWND h, int x, int y, int w, int hh, BOOL repaint) {
  BOOL ok = SetWindowPos(h, nullptr, x, y, w, hh, SWP_NOZORDER);
  if (ok && repaint) InvalidateRect(h, nullptr, 1);
  return ok;
}

// Works through the style bits. Any command but hiding and minimising shows and restores the
// window, and the result is whether it was visible before, not success.
BOOL ShowWindow(HWND h, int cmd) {
  if (!Live(h)) return 0;
  BOOL was = h->visible();
  switch (cmd) {
    case SW_HIDE: h->style &= ~WS_VISIBLE; break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: h->style |= WS_VISIBLE | WS_MINIMIZE; break;
    default: h->style = (h->style | WS_VISIBLE) & ~WS_MINIMIZE; break;
  }
  Changed(h);
  if (h->visible() && !was) InvalidateRect(h, nullptr, 1);
  // The first window shown takes the foreground, as a freshly started program's window does.
  if (h->topLevel() && h->visible() && !g_active && cmd != SW_HIDE && input::Focused()) Activate(h);
  return was;
}

BOOL IsWindowVisible(HWND h) { return Live(h) && h->visible() ? 1 : 0; }
BOOL IsIconic(HWND h) { return Live(h) && h->iconic() ? 1 : 0; }

BOOL OpenIcon(HWND h) {
  if (!Live(h)) return 0;
  h->style = (h->style | WS_VISIBLE) & ~WS_MINIMIZE;
  Changed(h);
  InvalidateRect(h, nullptr, 1);
  return 1;
}

// Minimises the window and destroys nothing; OpenIcon is the way back.
BOOL CloseWindow(HWND h) {
  if (!Live(h)) return 0;
  h->style |= WS_MINIMIZE;
  Changed(h);
  return 1;
}

// Gives 1 for a live window even when the program lacks the input focus and nothing is activated.
// For a child the main window is activated.
BOOL SetForegroundWindow(HWND h) {
  if (!Live(h)) return 0;
  if (input::Focused()) Activate(h->topLevel() ? h : MainWindow());
  return 1;
}

HWND GetActiveWindow() { return Live(g_active) ? g_active : nullptr; }

// g_focus changes before the messages go out, so both handlers see the new window through
// GetFocus. A null result means either that nothing had the focus or that h is dead.
HWND SetFocus(HWND h) {
  HWND old = Live(g_focus) ? g_focus : nullptr;
  if (h && !Live(h)) return nullptr;
  if (old == h) return old;
  g_focus = h;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
  if (h) SendMessage(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  UpdateTextInput();
  return old;
}

HWND GetFocus() { return Live(g_focus) ? g_focus : nullptr; }
HWND GetParent(HWND h) { return Live(h) ? h->parent : nullptr; }

BOOL EnableWindow(HWND h, BOOL enable) {
  if (!Live(h)) return 0;
  BOOL wasDisabled = !h->enabled;
  h->enabled = enable != 0;
  return wasDisabled;
}

BOOL GetClientRect(HWND h, RECT* r) {
  if (!Live(h) || !r) return 0;
  int cw, ch;
  ClientSize(h, &cw, &ch);
  *r = {0, 0, cw, ch};
  return 1;
}

BOOL GetWindowRect(HWND h, RECT* r) {
  if (!Live(h) || !r) return 0;
  int x = h->x, y = h->y;
  if (h->parent) {
    int px, py;
    ClientOrigin(h->parent, &px, &py);
    x += px;
    y += py;
  }
  *r = {x, y, x + h->w, y + h->h};
  return 1;
}

BOOL ClientToScreen(HWND h, POINT* p) {
  if (!Live(h) || !p) return 0;
  int sx, sy;
  ClientOrigin(h, &sx, &sy);
  p->x += sx;
  p->y += sy;
  return 1;
}

BOOL ScreenToClient(HWND h, POINT* p) {
  if (!Live(h) || !p) return 0;
  int sx, sy;
  ClientOrigin(h, &sx, &sy);
  p->x -= sx;
  p->y -= sy;
  return 1;
}

// The reverse of ClientSize: grows a wanted client rectangle to the outer one, using the same
// frame, caption and menu heights.
BOOL AdjustWindowRect(RECT* r, LONG style, BOOL menu) {
  if (!r) return 0;
  int f = FrameOf(style);
  r->left -= f;
  r->right += f;
  r->top -= f + CaptionOf(style) + (menu ? kMenuHeight : 0);
  r->bottom += f;
  return 1;
}

BOOL SetWindowText(HWND h, const char* text) {
  if (!Live(h)) return 0;
  std::string t = text ? text : "";
  if (t == h->title) return 1;  // no change to show
  h->title = t;
  if (h->topLevel()) Backend()->TitleChanged(h);
  return 1;
}

int GetWindowText(HWND h, char* buf, int cap) {
  if (!buf || cap <= 0) return 0;
  buf[0] = '\0';
  if (!Live(h)) return 0;
  return static_cast<int>(CopyCut(buf, static_cast<size_t>(std::min(cap, 256)), h->title));
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return Backend()->Desktop().width;
    case SM_CYSCREEN: return Backend()->Desktop().height;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME: return kFixedFrame;
    case SM_CYMENU: return kMenuHeight;
  }
  return 0;
}

// --- messages ------------------------------------------------------------------------------

BOOL PostMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Time and cursor position are those of the posting, not of the later read. h is not checked
  // here; DispatchMessage drops messages for dead windows.
  MSG m{h, msg, wParam, lParam, GetTickCount(), {0, 0}};
  int cx, cy;
  input::GetCursorScreen(&cx, &cy);
  m.pt = {cx, cy};
  std::lock_guard<std::mutex> lk(g_queueMutex);
  g_queue.push_back(m);
  return 1;
}

// Synchronous on the main thread only. From another thread the message is queued and 0 comes back
// at once, so whatever lParam points to must outlive the call.
LRESULT SendMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!IsMainThread()) {
    PostMessage(h, msg, wParam, lParam);
    return 0;
  }
  if (!h) return 0;
  bool known = false;
  for (auto& w : g_windows)
    if (w.get() == h) known = w->alive || w->destroying;
  if (!known || !h->proc) return 0;
  return h->proc(h, msg, wParam, lParam);
}

// Sets a flag instead of queueing, so an unfiltered PeekMessage returns WM_QUIT only after the
// messages already waiting.
void PostQuitMessage(int code) {
  std::lock_guard<std::mutex> lk(g_queueMutex);
  g_quitPending = true;
  g_quitCode = code;
}

namespace {
// Both bounds at 0 mean no range; otherwise lo and hi are inclusive.
bool Matches(const MSG& m, HWND h, UINT lo, UINT hi) {
  if (h && m.hwnd != h) return false;
  if ((lo || hi) && (m.message < lo || m.message > hi)) return false;
  return true;
}
}  // namespace

// On the main thread this also does the upkeep: it carries out a pending cursor move, pumps the
// backend and presents the windows before looking for a message. Elsewhere it only searches.
BOOL PeekMessage(MSG* out, HWND h, UINT lo, UINT hi, UINT remove) {
  if (IsMainThread()) {
    {
      std::lock_guard<std::mutex> lk(g_warpMutex);
      if (g_warpPending) {
        g_warpPending = false;
        input::SetCursorScreen(g_warp.x, g_warp.y);
        Backend()->WarpCursor(g_warp.x, g_warp.y);
      }
    }
    Backend()->Pump();
    for (Window* w : TopLevelWindows()) Backend()->Present(w);
    if (!IsHeadless()) ShowQueuedBoxes();
  }
  {
    std::lock_guard<std::mutex> lk(g_queueMutex);
    for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
      if (!Matches(*it, h, lo, hi)) continue;
      *out = *it;
      if (remove & PM_REMOVE) g_queue.erase(it);
      return 1;
    }
    if (g_quitPending && !h && (!lo && !hi)) {
      *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0, GetTickCount(), {0, 0}};
      if (remove & PM_REMOVE) g_quitPending = false;
      return 1;
    }
  }
  // Paint comes last, as it does on the desktop the program was written for.
  if ((!lo && !hi) || (WM_PAINT >= lo && WM_PAINT <= hi)) {
    // needsPaint is left set whatever remove says, so WM_PAINT returns until BeginPaint clears it.
    for (auto& w : g_windows) {
      if (!w->alive || !w->needsPaint || !w->visible() || (h && w.get() != h)) continue;
      *out = MSG{w.get(), WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
      return 1;
    }
  }
  return 0;
}

// Takes the first message accept approves and leaves the rest in order. accept runs under the
// queue lock, so it must not post or peek messages itself.
bool TakeQueuedMessage(bool (*accept)(const MSG&), MSG* out) {
  std::lock_guard<std::mutex> lk(g_queueMutex);
  for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
    if (!accept(*it)) continue;
    *out = *it;
    g_queue.erase(it);
    return true;
  }
  return false;
}

// Keeps input and picture going while leaving queued messages in place.
void PumpAndPresent() {
  Backend()->Pump();
  for (Window* w : TopLevelWindows()) Backend()->Present(w);
}

BOOL TranslateMessage(const MSG*) { return 0; }  // typed characters arrive as WM_CHAR already

LRESULT DispatchMessage(const MSG* m) {
  if (!m || m->message == WM_QUIT || !Live(m->hwnd)) return 0;
  return m->hwnd->proc ? m->hwnd->proc(m->hwnd, m->message, m->wParam, m->lParam) : 0;
}

// --- painting ------------------------------------------------------------------------------

BOOL InvalidateRect(HWND h, const RECT*, BOOL erase) {
  // The rectangle is ignored and the window is repainted whole; a null handle means every live
  // window.
  if (!h) {
    for (auto& w : g_windows)
      if (w->alive) InvalidateRect(w.get(), nullptr, erase);
    return 1;
  }
  if (!Live(h)) return 0;
  h->needsPaint = true;
  // A later call without erase does not withdraw an earlier request to erase.
  if (erase) h->needsErase = true;
  return 1;
}

BOOL UpdateWindow(HWND h) {
  if (!Live(h)) return 0;
  if (h->needsPaint && h->visible()) SendMessage(h, WM_PAINT, 0, 0);
  return 1;
}

HDC BeginPaint(HWND h, PAINTSTRUCT* ps) {
  if (!Live(h)) return nullptr;
  bool erase = h->needsErase;
  // The flags are cleared before WM_ERASEBKGND is sent, so an InvalidateRect made by its handler
  // survives and brings another WM_PAINT.
  h->needsPaint = false;
  h->needsErase = false;
  BOOL erased = erase ? static_cast<BOOL>(SendMessage(h, WM_ERASEBKGND, 0, 0)) : 1;
  HDC dc = CreateWindowDC(h);
  if (ps) {
    ps->hdc = dc;
    // fErase is 1 when the handler returned 0, leaving the background to the painter.
    ps->fErase = erased ? 0 : 1;
    GetClientRect(h, &ps->rcPaint);
  }
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc) DeleteDC(ps->hdc);
  return 1;
}

HDC GetDC(HWND h) {
  if (!Live(h)) return nullptr;
  return CreateWindowDC(h);
}

int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc); }

// --- cursor, icons, menus ------------------------------------------------------------------

BOOL GetCursorPos(POINT* p) {
  if (!p) return 0;
  int x, y;
  input::GetCursorScreen(&x, &y);
  *p = {x, y};
  return 1;
}

BOOL SetCursorPos(int x, int y) {
  if (IsMainThread()) {
    input::SetCursorScreen(x, y);
    Backend()->WarpCursor(x, y);
    return 1;
  }
  // The backend is not called off the main thread: the move waits for PeekMessage there, and a
  // newer request replaces one still waiting.
  std::lock_guard<std::mutex> lk(g_warpMutex);
  g_warpPending = true;
  g_warp = {x, y};
  return 1;
}

// Counts instead of switching: from 0 one hide gives -1 and hides the cursor, and after two hides
// it takes two shows to bring it back.
int ShowCursor(BOOL show) {
  g_cursorCount += show ? 1 : -1;
  Backend()->CursorVisible(g_cursorCount >= 0);
  return g_cursorCount;
}

// The handle is the resource number itself, so nothing needs freeing.
HICON LoadIcon(HINSTANCE, int id) { return reinterpret_cast<HICON>(static_cast<intptr_t>(id)); }
HCURSOR LoadCursor(HINSTANCE, int id) { return reinterpret_cast<HCURSOR>(static_cast<intptr_t>(id)); }

// The menu belongs to the caller until DestroyMenu; destroying a window that uses it does not free
// it.
HMENU LoadMenu(HINSTANCE, int id) {
  auto* m = new Menu;
  FillMenuResource(m, id);
  return m;
}

HMENU CreateMenu() { return new Menu; }

BOOL DestroyMenu(HMENU m) {
  if (!m) return 0;
  // Windows still using the menu let go of it before the delete, so none keeps a dangling pointer.
  for (auto& w : g_windows)
    if (w->menu == m) w->menu = nullptr;
  delete m;
  return 1;
}

// Gaining or losing a menu changes the client height, hence Changed. The previous menu is not
// freed.
BOOL SetMenu(HWND h, HMENU m) {
  if (!Live(h) || !h->topLevel()) return 0;
  if (h->menu == m) return 1;
  h->menu = m;
  MenuChanged();
  Changed(h);
  InvalidateRect(h, nullptr, 1);
  return 1;
}

HMENU GetMenu(HWND h) { return Live(h) ? h->menu : nullptr; }
BOOL DrawMenuBar(HWND h) {
  if (!Live(h)) return 0;
  MenuChanged();
  return 1;
}

void SetGamePictureRect(HWND h, const RECT& r) {
  if (Live(h)) h->picture = r;
}

// A dead handle gives a full 1280 by 720 rectangle, not an empty one.
RECT GetGamePictureRect(HWND h) { return Live(h) ? h->picture : RECT{0, 0, 1280, 720}; }

}  // namespace plat
