#pragma once
// Modal dialog boxes from the program's dialog resources, in the Win32 shape: the dialog
// procedure gets WM_INITDIALOG, then WM_COMMAND with a control id when the player presses a
// button (Return presses the default button, Esc sends IDCANCEL), and ends the box with
// EndDialog. The box is drawn by the layer over the owner's client area (our font); while it is
// open, input belongs to it and every other message is still dispatched.
//
// Resource 151 is the version box: caption "バージョン情報", the program icon (131), the title
// (static 1011, filled at run time), "Ver.1.00" (1012), the maker's notice (1013) and "OK" (1001,
// the default button).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/menu_draw.h"
#include "platform/win32.h"

namespace plat {

using INT_PTR = intptr_t;
using DLGPROC = INT_PTR (*)(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
constexpr UINT WM_INITDIALOG = 0x0110;

// The value given to EndDialog; -1 when the box cannot be made (no such resource, no owner).
INT_PTR DialogBoxParam(HINSTANCE instance, int id, HWND owner, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dlg, INT_PTR result);
BOOL SetDlgItemText(HWND dlg, int id, const char* text);
int GetDlgItemText(HWND dlg, int id, char* buf, int cap);
// The open box over the owner, drawn (window coordinates of the owner); false when none is open.
bool RenderDialog(HWND owner, MenuPixels* out);
bool DialogActive();
// Where a test clicks the box's button (client coordinates of the owner).
bool DialogButtonPoint(HWND owner, int id, POINT* client);

namespace headless {
// Every box that was shown: its resource, caption, the texts of its controls when it closed,
// and its result.
struct DialogRecord {
  int id;
  std::string caption;
  std::vector<std::pair<int, std::string>> items;
  INT_PTR result;
};
std::vector<DialogRecord> TakeDialogs();
}  // namespace headless

}  // namespace plat
