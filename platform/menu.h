#pragma once
// Menus in the Win32 shape: a menu bar of popups, items with command ids, greyed and checked
// states. The layer draws an attached menu bar in the strip above the client area (our font) and
// runs the modal menu loop: a click on the strip or the Alt key opens it; while it is open the
// keyboard and mouse belong to the menu and every other message is still dispatched; it ends
// with WM_EXITMENULOOP sent to the window, then the chosen command posted as WM_COMMAND.
#include <cstdint>
#include <vector>

#include "platform/win32.h"
#include "platform/window.h"

namespace plat {

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT kMenuNotFound = 0xFFFFFFFFu;
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr UINT VK_F10 = 0x79;

// The program's menu resources: 101 is the menu bar ("システム": "タイトルに戻る" 112, "ゲームの
// 終了" 113; "ヘルプ": "バージョン情報 ..." 111, "オフィシャルＨＰへ" 33001). Other ids load empty.
void FillMenuResource(Menu* menu, int id);

HMENU CreatePopupMenu();
BOOL AppendMenu(HMENU menu, UINT flags, uintptr_t idOrPopup, const char* text);
// By command id, searching the popups too. The previous state (MF_GRAYED | MF_DISABLED, or
// MF_CHECKED), kMenuNotFound when no item has the id.
UINT EnableMenuItem(HMENU menu, UINT id, UINT flags);
UINT CheckMenuItem(HMENU menu, UINT id, UINT flags);
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
int GetMenuItemCount(HMENU menu);                 // -1 for no menu
HMENU GetSubMenu(HMENU menu, int pos);            // null when the item has no popup
UINT GetMenuItemID(HMENU menu, int pos);          // kMenuNotFound for a popup or no item
// The item's text (CP932) cut to the buffer; the length copied.
int GetMenuString(HMENU menu, UINT idOrPos, char* buf, int cap, UINT flags);

// The menu loop (main thread). popup: the popup to open first; from the keyboard the first item
// is highlighted.
void RunMenuLoop(HWND hwnd, int popup, bool fromKeyboard);
bool MenuLoopActive();
// One step of the layer's modal loops (menu, dialog box): true with the next message; false
// after a 1-ms sleep when there is none, or with *ended set on WM_QUIT, which is put back for
// the program's own loop.
bool ModalNextMessage(MSG* m, bool* ended);
// A press at a client point (negative y lies on the strip): when it is on the strip and no loop
// runs, the loop is asked for (WM_SYSCOMMAND SC_MOUSEMENU) and true is returned; the back ends
// then post nothing else for the press.
bool RouteStripPress(HWND hwnd, int clientX, int clientY);
// The default window procedure's answer to SC_KEYMENU and SC_MOUSEMENU.
void DefMenuCommand(HWND hwnd, WPARAM cmd, LPARAM lParam);
// Counts every change of a menu's look (items, states, the open popup, the highlight).
uint32_t MenuVersion();
void MenuChanged();

// Layout, in window coordinates (the strip spans y 0 to kMenuHeight, the client lies below).
struct MenuLayout {
  std::vector<RECT> titles;  // one a popup of the bar
  int popup = -1;            // the open popup, or -1
  int hot = -1;              // the highlighted item of the open popup, or -1
  RECT popupRect = {0, 0, 0, 0};
  std::vector<RECT> items;   // the open popup's items
};
MenuLayout LayoutMenu(HWND hwnd);
// Where a test clicks: the centre of a popup's title or of an item (client coordinates); false
// when there is no such title or item. An item is found in any popup.
bool MenuTitlePoint(HWND hwnd, int popup, POINT* client);
bool MenuItemPoint(HWND hwnd, UINT id, int* popup, POINT* client);

}  // namespace plat
