// The modal menu loop: input goes to the menu, every other message is dispatched as usual, and
// the loop ends with WM_EXITMENULOOP followed by the chosen command.
#include <algorithm>

#include "platform/clock.h"
#include "platform/headless/driver.h"
#include "platform/menu.h"
#include "platform/sync.h"
#include "platform/window_model.h"

namespace plat {

namespace {

struct Track {
  HWND hwnd = nullptr;
  int popup = -1;
  int hot = -1;
  UINT chosen = 0;
  bool done = false;
  bool byAlt = false;  // closed by pressing Alt
};

Track* g_track = nullptr;
// A menu closed by pressing Alt keeps that Alt's release from opening it again, as on the
// desktop the program was written for. Cleared by the next menu request of any kind (should the
// release go to another program, one later Alt tap is taken for it).
bool g_eatAltRelease = false;

const MenuItem* Item(const Track& t, int k) {
  Menu* m = t.hwnd->menu;
  if (!m || t.popup < 0 || t.popup >= static_cast<int>(m->items.size())) return nullptr;
  const Menu* p = m->items[t.popup].popup;
  if (!p || k < 0 || k >= static_cast<int>(p->items.size())) return nullptr;
  return &p->items[k];
}

int ItemCount(const Track& t) {
  Menu* m = t.hwnd->menu;
  if (!m || t.popup < 0 || t.popup >= static_cast<int>(m->items.size()) || !m->items[t.popup].popup) return 0;
  return static_cast<int>(m->items[t.popup].popup->items.size());
}

bool Enabled(const MenuItem* i) { return i && !(i->flags & (MF_GRAYED | MF_DISABLED | MF_POPUP)); }

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

int TitleAt(const MenuLayout& l, int x, int y) {
  for (size_t i = 0; i < l.titles.size(); ++i)
    if (Inside(l.titles[i], x, y)) return static_cast<int>(i);
  return -1;
}

int ItemAt(const MenuLayout& l, int x, int y) {
  for (size_t i = 0; i < l.items.size(); ++i)
    if (Inside(l.items[i], x, y)) return static_cast<int>(i);
  return -1;
}

void Set(Track* t, int popup, int hot) {
  if (t->popup == popup && t->hot == hot) return;
  t->popup = popup;
  t->hot = hot;
  MenuChanged();
}

// Window coordinates of a mouse message (client coordinates, the strip above them).
void MousePoint(const MSG& m, int* x, int* y) {
  *x = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(m.lParam)));
  *y = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(m.lParam))) + kMenuHeight;
}

void OnKey(Track* t, UINT vk) {
  int titles = t->hwnd->menu ? static_cast<int>(t->hwnd->menu->items.size()) : 0;
  int n = ItemCount(*t);
  switch (vk) {
    case VK_ESCAPE:
      t->done = true;
      break;
    case VK_MENU:
      t->done = true;
      t->byAlt = true;
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (titles > 0) Set(t, (t->popup + (vk == VK_LEFT ? titles - 1 : 1)) % titles, 0);
      break;
    case VK_UP:
    case VK_DOWN:
      if (n > 0) Set(t, t->popup, t->hot < 0 ? 0 : (t->hot + (vk == VK_UP ? n - 1 : 1)) % n);
      break;
    case VK_RETURN:
      if (const MenuItem* i = Item(*t, t->hot); Enabled(i)) {
        t->chosen = i->id;
        t->done = true;
      }
      break;
  }
}

// True when the message was input, which the menu takes.
bool OnInput(Track* t, const MSG& m) {
  switch (m.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      int x, y;
      MousePoint(m, &x, &y);
      MenuLayout l = LayoutMenu(t->hwnd);
      int title = TitleAt(l, x, y);
      if (title >= 0) {
        if (title == t->popup) t->done = true;  // a click on the open title closes the menu
        else Set(t, title, -1);
      } else if (Inside(l.popupRect, x, y)) {
        Set(t, t->popup, ItemAt(l, x, y));
      } else {
        t->done = true;  // a click elsewhere closes the menu and is not passed on
      }
      return true;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      int x, y;
      MousePoint(m, &x, &y);
      MenuLayout l = LayoutMenu(t->hwnd);
      int k = ItemAt(l, x, y);
      if (k >= 0) {
        Set(t, t->popup, k);
        // A greyed item stays inert and the menu stays open.
        if (const MenuItem* i = Item(*t, k); Enabled(i)) {
          t->chosen = i->id;
          t->done = true;
        }
      }
      return true;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      OnKey(t, static_cast<UINT>(m.wParam));
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_MOUSEWHEEL:
      return true;
  }
  return false;
}

}  // namespace

void MenuLoopState(HWND h, int* popup, int* hot) {
  *popup = -1;
  *hot = -1;
  if (g_track && g_track->hwnd == h) {
    *popup = g_track->popup;
    *hot = g_track->hot;
  }
}

bool MenuLoopActive() { return g_track != nullptr; }

bool ModalNextMessage(MSG* m, bool* ended) {
  if (!PeekMessage(m, nullptr, 0, 0, PM_REMOVE)) {
    Sleep(1);
    return false;
  }
  if (m->message != WM_QUIT) return true;
  PostQuitMessage(static_cast<int>(m->wParam));
  *ended = true;
  return false;
}

void RunMenuLoop(HWND h, int popup, bool fromKeyboard) {
  if (g_track || !IsWindow(h) || !h->menu || h->menu->items.empty() || !IsMainThread()) return;
  Track t;
  t.hwnd = h;
  t.popup = std::clamp(popup, 0, static_cast<int>(h->menu->items.size()) - 1);
  t.hot = fromKeyboard ? 0 : -1;
  SendMessage(h, WM_ENTERMENULOOP, 0, 0);
  g_track = &t;
  MenuChanged();
  bool ended = false;
  while (!t.done && !ended && IsWindow(h) && !headless::StopRequested()) {
    MSG m;
    if (!ModalNextMessage(&m, &ended) || OnInput(&t, m)) continue;
    DispatchMessage(&m);
  }
  g_track = nullptr;
  MenuChanged();
  g_eatAltRelease = t.byAlt;
  if (!IsWindow(h)) return;
  InvalidateRect(h, nullptr, 0);
  SendMessage(h, WM_EXITMENULOOP, 0, 0);
  if (t.chosen) PostMessage(h, WM_COMMAND, t.chosen, 0);
}

bool RouteStripPress(HWND h, int cx, int cy) {
  if (!IsWindow(h) || !h->menu || cy >= 0 || cy < -kMenuHeight || g_track) return false;
  PostMessage(h, WM_SYSCOMMAND, SC_MOUSEMENU, MAKELPARAM(static_cast<WORD>(cx), static_cast<WORD>(cy)));
  return true;
}

// The default procedure's part: SC_MOUSEMENU opens the popup under the point, SC_KEYMENU the
// first popup with its first item highlighted.
void DefMenuCommand(HWND h, WPARAM cmd, LPARAM lParam) {
  bool eat = g_eatAltRelease;
  g_eatAltRelease = false;
  if ((cmd & 0xFFF0) == SC_KEYMENU) {
    if (!eat) RunMenuLoop(h, 0, true);
    return;
  }
  MSG m{};
  m.lParam = lParam;
  int x, y;
  MousePoint(m, &x, &y);
  int title = TitleAt(LayoutMenu(h), x, y);
  if (title >= 0) RunMenuLoop(h, title, false);
}

}  // namespace plat
