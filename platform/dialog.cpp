/*
 * Runs one modal dialog at a time from a built-in template. DialogBoxParam keeps the Dialog on its
 * stack, publishes it in g_open and passes its address to the procedure as the window handle. Its
 * loop lets OnInput turn keys and clicks into WM_COMMAND until the procedure calls EndDialog. The
 * text functions, the drawing and the button lookup reach the box through g_open, and a closed box
 * leaves a record in the log.
 */
#include "platform/dialog.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/headless/driver.h"
#include "platform/menu.h"
#include "platform/overlay_canvas.h"
#include "platform/sync.h"
#include "platform/window.h"

namespace plat {

namespace {

struct Control {
  int id;
  RECT r;        // relative to the box
  bool button;
  std::string text;
};

struct Dialog {
  int id = 0;
  std::string caption;
  std::vector<Control> controls;
  int defaultButton = 0;
  int w = 0, h = 0;
  HWND owner = nullptr;
  DLGPROC proc = nullptr;
  bool done = false;
  INT_PTR result = 0;
};

// Points at a local of DialogBoxParam, so it is valid only while that call's loop runs and is
// cleared before the call returns.
Dialog* g_open = nullptr;
std::mutex g_logMutex;
std::vector<headless::DialogRecord> g_log;

constexpr int kCaption = 20;

// Fills in the template for a known id and returns false for others. Control rectangles are
// relative to the box, with their rows counted from below the caption.
bool FromResource(int id, Dialog* d) {
  if (id != 151) return false;
  d->id = id;
  d->caption = "バージョン情報";
  d->w = 360;
  d->h = 150;
  // The icon sits at the left; the texts beside it, the button below.
  d->controls = {{1011, {64, kCaption + 14, 344, kCaption + 30}, false, ""},
                 {1012, {64, kCaption + 36, 344, kCaption + 52}, false, "Ver.1.00"},
                 {1013, {64, kCaption + 58, 344, kCaption + 74}, false, "(C) Halvenmoor  All rights reserved."},
                 {1001, {140, kCaption + 90, 220, kCaption + 114}, true, "OK"}};
  d->defaultButton = 1001;
  return true;
}

// The handle is compared, not dereferenced, so one kept from a closed box gives null while no box
// is open.
Dialog* Of(HWND dlg) { return g_open && reinterpret_cast<HWND>(g_open) == dlg ? g_open : nullptr; }

Control* ControlOf(Dialog* d, int id) {
  for (Control& c : d->controls)
    if (c.id == id) return &c;
  return nullptr;
}

// The box's place in the owner's window coordinates: centred on the client area.
RECT Place(const Dialog& d) {
  RECT c;
  GetClientRect(d.owner, &c);
  // GetClientRect leaves out the menu strip, so its height is added. A 360 x 150 box over a 640 x
  // 480 client lands at x = 140, y = strip + 165.
  int strip = GetMenu(d.owner) ? kMenuHeight : 0;
  int x = (c.right - d.w) / 2, y = strip + (c.bottom - d.h) / 2;
  return {x, y, x + d.w, y + d.h};
}

// The procedure may call EndDialog in here; that only sets fields, so d stays valid until the loop
// sees done.
void Command(Dialog* d, int id) {
  d->proc(reinterpret_cast<HWND>(d), WM_COMMAND, static_cast<WPARAM>(id), 0);
}

// Returns true when the box has used up the message; a false return lets the loop dispatch it.
bool OnInput(Dialog* d, const MSG& m) {
  switch (m.message) {
    case WM_KEYDOWN:
      if (m.wParam == VK_RETURN) Command(d, d->defaultButton);
      else if (m.wParam == VK_ESCAPE) Command(d, IDCANCEL);
      return true;
    case WM_LBUTTONUP: {
      RECT box = Place(*d);
      int x = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(m.lParam))) - box.left;
      // Mouse positions are client coordinates while Place works in window coordinates, so the
      // menu height is added before the box's top is subtracted.
      int y = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(m.lParam))) + (GetMenu(d->owner) ? kMenuHeight : 0) -
              box.top;
      for (const Control& c : d->controls)
        if (c.button && x >= c.r.left && x < c.r.right && y >= c.r.top && y < c.r.bottom) Command(d, c.id);
      return true;
    }
    // Swallowed without effect, so that input does not reach the owner while the box is open.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_MOUSEWHEEL:
      return true;
    case WM_SYSCOMMAND:
      return (m.wParam & 0xFFF0) == SC_KEYMENU || (m.wParam & 0xFFF0) == SC_MOUSEMENU;  // no menu meanwhile
  }
  return false;
}

}  // namespace

INT_PTR DialogBoxParam(HINSTANCE, int id, HWND owner, DLGPROC proc, LPARAM param) {
  // A box needs a procedure, a live owner and the main thread, and a second one is refused while
  // the first is open.
  if (!proc || !IsWindow(owner) || g_open || !IsMainThread()) return -1;
  Dialog d;
  if (!FromResource(id, &d)) return -1;
  d.owner = owner;
  d.proc = proc;
  // Must precede WM_INITDIALOG: the procedure can fill in texts there, and SetDlgItemText finds
  // the box only through g_open.
  g_open = &d;
  MenuChanged();
  proc(reinterpret_cast<HWND>(&d), WM_INITDIALOG, 0, param);
  bool ended = false;
  // Besides EndDialog, the loop stops when the owner is gone, a stop is requested or
  // ModalNextMessage sets ended; the result is then 0.
  while (!d.done && !ended && IsWindow(owner) && !headless::StopRequested()) {
    MSG m;
    if (!ModalNextMessage(&m, &ended) || OnInput(&d, m)) continue;
    DispatchMessage(&m);
  }
  // Cleared before the owner is invalidated, so the repaint no longer finds a box to draw.
  g_open = nullptr;
  MenuChanged();
  if (IsWindow(owner)) InvalidateRect(owner, nullptr, 0);
  headless::DialogRecord rec{d.id, d.caption, {}, d.done ? d.result : 0};
  for (const Control& c : d.controls) rec.items.push_back({c.id, c.text});
  {
    std::lock_guard<std::mutex> lk(g_logMutex);
    // The log stops growing at 1000 records until TakeDialogs empties it; later boxes still run
    // but are not recorded.
    if (g_log.size() < 1000) g_log.push_back(std::move(rec));
  }
  headless::Transcript("dialog " + Cp932ToUtf8(d.caption));
  return d.done ? d.result : 0;
}

// Only marks the box as done; DialogBoxParam leaves its loop at the next test and returns the
// result.
BOOL EndDialog(HWND dlg, INT_PTR result) {
  Dialog* d = Of(dlg);
  if (!d) return 0;
  d->done = true;
  d->result = result;
  return 1;
}

BOOL SetDlgItemText(HWND dlg, int id, const char* text) {
  Dialog* d = Of(dlg);
  Control* c = d ? ControlOf(d, id) : nullptr;
  if (!c) return 0;
  char buf[256];
  // Keeps at most 255 bytes and does not split a double-byte character at the cut.
  CopyCut(buf, sizeof buf, text ? text : "");
  c->text = buf;
  MenuChanged();
  return 1;
}

int GetDlgItemText(HWND dlg, int id, char* buf, int cap) {
  if (!buf || cap <= 0) return 0;
  // Terminated before the lookup, so the caller gets an empty string when the box or the control
  // is not found.
  buf[0] = '\0';
  Dialog* d = Of(dlg);
  Control* c = d ? ControlOf(d, id) : nullptr;
  return c ? static_cast<int>(CopyCut(buf, static_cast<size_t>(cap), c->text)) : 0;
}

bool DialogActive() { return g_open != nullptr; }

// Gives the button's centre with the menu strip taken off again. With the box at (140, strip +
// 165), OK's centre (180, 122) becomes client point (320, 287).
bool DialogButtonPoint(HWND owner, int id, POINT* client) {
  if (!g_open || g_open->owner != owner) return false;
  Control* c = ControlOf(g_open, id);
  if (!c || !c->button) return false;
  RECT box = Place(*g_open);
  int strip = GetMenu(owner) ? kMenuHeight : 0;
  *client = {box.left + (c->r.left + c->r.right) / 2, box.top + (c->r.top + c->r.bottom) / 2 - strip};
  return true;
}

bool RenderDialog(HWND owner, MenuPixels* out) {
  if (!g_open || g_open->owner != owner) return false;
  const Dialog& d = *g_open;
  OverlayCanvas c(d.w, d.h);
  if (!c.ok()) return false;
  c.Fill({0, 0, d.w, d.h}, 0x404040);
  c.Fill({1, 1, d.w - 1, d.h - 1}, 0xD4D0C8);
  c.Fill({3, 3, d.w - 3, kCaption}, 0x0A246A);
  c.Fill({16, kCaption + 16, 48, kCaption + 48}, 0x3A6EA5);  // the program icon's place
  c.Text(8, 5, d.caption, 0xFFFFFF);
  for (const Control& ctl : d.controls) {
    if (ctl.button) {
      c.Fill(ctl.r, 0x000000);
      c.Fill({ctl.r.left + 1, ctl.r.top + 1, ctl.r.right - 1, ctl.r.bottom - 1}, 0xD4D0C8);
      // Centring assumes 6 pixels per byte: "OK" is 12 wide, so in a button from 140 to 220 it
      // starts at 174.
      int tw = static_cast<int>(ctl.text.size()) * 6;
      c.Text((ctl.r.left + ctl.r.right - tw) / 2, ctl.r.top + 6, ctl.text, 0x000000);
    } else {
      c.Text(ctl.r.left, ctl.r.top + 2, ctl.text, 0x000000);
    }
  }
  c.Take(out, Place(d));
  return true;
}

namespace headless {
std::vector<DialogRecord> TakeDialogs() {
  std::lock_guard<std::mutex> lk(g_logMutex);
  std::vector<DialogRecord> out;
  // Swapping under the lock hands over the records and leaves the log empty in one step.
  out.swap(g_log);
  return out;
}
}  // namespace headless

}  // namespace plat
