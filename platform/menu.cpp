// Menu records, the program's menu resource and the layout of the bar and its popups.
#include "platform/menu.h"

#include <atomic>
#include <cstring>

#include "platform/cp932.h"
#include "platform/window_model.h"

namespace plat {

namespace {

// Starts at 1, so a cached version of 0 counts as stale on the first comparison.
std::atomic<uint32_t> g_version{1};

// Fixed-pitch layout: the bar's font is a 12-pixel Gothic whose half-width characters are 6
// pixels wide, so text widths follow from the byte count and both back ends hit-test alike.
constexpr int kCharWidth = 6;
// Added on both sides of a title: one of 8 bytes is 8 * 6 + 2 * 7 = 62 pixels wide. RenderMenuBar
// draws the text 7 pixels in, so the two must change together.
constexpr int kTitlePad = 7;
constexpr int kItemHeight = 20;
constexpr int kItemLeft = 20;   // room for the check mark
constexpr int kItemRight = 16;
constexpr int kPopupMinWidth = 120;

int TextWidth(const std::string& s) { return static_cast<int>(s.size()) * kCharWidth; }

// Depth first in item order, so the first of several items with the same id wins. An entry that
// opens a popup is searched through but never returned itself.
MenuItem* Find(Menu* m, UINT id) {
  if (!m) return nullptr;
  for (MenuItem& i : m->items) {
    if (!(i.flags & MF_POPUP) && i.id == id) return &i;
    if (MenuItem* f = Find(i.popup, id)) return f;
  }
  return nullptr;
}

// Swaps only the bits in mask and returns their former values. Graying a checked item (flags 8,
// mask 3) stores 9 and returns 0; unchecking it then (mask 8) stores 1 and returns 8. With
// MF_BYPOSITION, id is an index into m alone and no popup is searched.
UINT Change(HMENU m, UINT id, UINT flags, UINT mask) {
  if (flags & MF_BYPOSITION) {
    if (!m || id >= m->items.size()) return kMenuNotFound;
    MenuItem& i = m->items[id];
    UINT old = i.flags & mask;
    i.flags = (i.flags & ~mask) | (flags & mask);
    MenuChanged();
    return old;
  }
  MenuItem* i = Find(m, id);
  if (!i) return kMenuNotFound;
  UINT old = i->flags & mask;
  i->flags = (i->flags & ~mask) | (flags & mask);
  MenuChanged();
  return old;
}

}  // namespace

// Appends to m without clearing it, so filling the same menu twice would double its items. The id
// is recorded even when it loads nothing.
void FillMenuResource(Menu* m, int id) {
  m->resourceId = id;
  if (id != 101) return;
  HMENU system = CreatePopupMenu();
  AppendMenu(system, MF_STRING, 112, "タイトルに戻る");
  AppendMenu(system, MF_STRING, 113, "ゲームの終了");
  HMENU help = CreatePopupMenu();
  AppendMenu(help, MF_STRING, 111, "バージョン情報 ...");
  AppendMenu(help, MF_STRING, 33001, "オフィシャルＨＰへ");
  AppendMenu(m, MF_POPUP, reinterpret_cast<uintptr_t>(system), "システム");
  AppendMenu(m, MF_POPUP, reinterpret_cast<uintptr_t>(help), "ヘルプ");
}

HMENU CreatePopupMenu() { return new Menu; }

// Only the state bits and MF_POPUP are kept from flags. MF_POPUP also decides whether idOrPopup is
// read as a menu pointer or as a command id. The append may move the stored items, so a MenuItem
// pointer from Find must not be held across it.
BOOL AppendMenu(HMENU m, UINT flags, uintptr_t idOrPopup, const char* text) {
  if (!m) return 0;
  MenuItem item;
  item.text = text ? text : "";
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP);
  if (flags & MF_POPUP) item.popup = reinterpret_cast<Menu*>(idOrPopup);
  else item.id = static_cast<UINT>(idOrPopup);
  m->items.push_back(std::move(item));
  MenuChanged();
  return 1;
}

UINT EnableMenuItem(HMENU m, UINT id, UINT flags) { return Change(m, id, flags, MF_GRAYED | MF_DISABLED); }
UINT CheckMenuItem(HMENU m, UINT id, UINT flags) { return Change(m, id, flags, MF_CHECKED); }

// Unlike the two setters this gives the whole flags word, so a popup reached by position shows
// MF_POPUP.
UINT GetMenuState(HMENU m, UINT id, UINT flags) {
  if (flags & MF_BYPOSITION) return m && id < m->items.size() ? m->items[id].flags : kMenuNotFound;
  MenuItem* i = Find(m, id);
  return i ? i->flags : kMenuNotFound;
}

int GetMenuItemCount(HMENU m) { return m ? static_cast<int>(m->items.size()) : -1; }

HMENU GetSubMenu(HMENU m, int pos) {
  return m && pos >= 0 && pos < static_cast<int>(m->items.size()) ? m->items[pos].popup : nullptr;
}

UINT GetMenuItemID(HMENU m, int pos) {
  if (!m || pos < 0 || pos >= static_cast<int>(m->items.size()) || m->items[pos].popup) return kMenuNotFound;
  return m->items[pos].id;
}

int GetMenuString(HMENU m, UINT idOrPos, char* buf, int cap, UINT flags) {
  if (!buf || cap <= 0) return 0;
  // Emptied before the lookup, so a missing item leaves a valid empty string.
  buf[0] = '\0';
  const MenuItem* i = nullptr;
  if (flags & MF_BYPOSITION) i = m && idOrPos < m->items.size() ? &m->items[idOrPos] : nullptr;
  else i = Find(m, idOrPos);
  return i ? static_cast<int>(CopyCut(buf, static_cast<size_t>(cap), i->text)) : 0;
}

uint32_t MenuVersion() { return g_version.load(); }
void MenuChanged() { ++g_version; }

// Declared in menu_loop.cpp's state: the open popup and highlight of the running loop.
void MenuLoopState(HWND hwnd, int* popup, int* hot);

// Takes the open popup and highlight as arguments instead of asking the menu loop, so that the
// point helpers can lay out a popup that is not open.
static MenuLayout LayoutWith(HWND h, int popup, int hot) {
  MenuLayout l;
  Menu* m = h ? h->menu : nullptr;
  if (!m) return l;
  int x = 0;
  for (const MenuItem& i : m->items) {
    int w = TextWidth(i.text) + 2 * kTitlePad;
    l.titles.push_back({x, 0, x + w, kMenuHeight});
    x += w;
  }
  // Returning here leaves l.popup at -1 and l.items empty, which callers read as no open popup.
  if (popup < 0 || popup >= static_cast<int>(m->items.size()) || !m->items[popup].popup) return l;
  l.popup = popup;
  l.hot = hot;
  const Menu* p = m->items[popup].popup;
  int w = kPopupMinWidth;
  // The widest item sets the width: 18 bytes need 20 + 108 + 16 = 144 pixels, while 14 bytes come
  // to just the minimum of 120.
  for (const MenuItem& i : p->items) w = std::max(w, kItemLeft + TextWidth(i.text) + kItemRight);
  int left = l.titles[popup].left, top = kMenuHeight;
  // Items sit 2 pixels inside the frame on all sides. Two of them span top + 2 to top + 22 and top
  // + 22 to top + 42, and the popup ends at top + 44.
  int y = top + 2;
  for (size_t k = 0; k < p->items.size(); ++k) {
    l.items.push_back({left + 2, y, left + w - 2, y + kItemHeight});
    y += kItemHeight;
  }
  l.popupRect = {left, top, left + w, y + 2};
  return l;
}

MenuLayout LayoutMenu(HWND h) {
  int popup = -1, hot = -1;
  MenuLoopState(h, &popup, &hot);
  return LayoutWith(h, popup, hot);
}

// The strip lies above the client area, so subtracting kMenuHeight makes y negative, the form
// RouteStripPress expects.
bool MenuTitlePoint(HWND h, int popup, POINT* client) {
  MenuLayout l = LayoutWith(h, -1, -1);
  if (popup < 0 || popup >= static_cast<int>(l.titles.size())) return false;
  const RECT& r = l.titles[popup];
  *client = {(r.left + r.right) / 2, (r.top + r.bottom) / 2 - kMenuHeight};
  return true;
}

// Searches the popups directly on the bar, the first match winning, and does not look at whether
// the item is greyed.
bool MenuItemPoint(HWND h, UINT id, int* popup, POINT* client) {
  Menu* m = h ? h->menu : nullptr;
  if (!m) return false;
  for (int p = 0; p < static_cast<int>(m->items.size()); ++p) {
    const Menu* sub = m->items[p].popup;
    if (!sub) continue;
    for (size_t k = 0; k < sub->items.size(); ++k) {
      if (sub->items[k].id != id || (sub->items[k].flags & MF_POPUP)) continue;
      // Laid out as if popup p were open. LayoutWith adds one rectangle per item in order, so k
      // indexes both lists.
      MenuLayout l = LayoutWith(h, p, -1);
      const RECT& r = l.items[k];
      if (popup) *popup = p;
      *client = {(r.left + r.right) / 2, (r.top + r.bottom) / 2 - kMenuHeight};
      return true;
    }
  }
  return false;
}

}  // namespace plat
