#pragma once
// The layer's single-line edit widget: the window class "edit". CP932 text with a caret and a
// selection (Backspace, Delete, Home, End, the arrows, Shift to select), typed text from WM_CHAR
// (a double-byte character arrives as its two bytes), a limit in bytes at which typed and set
// text is cut at a character boundary, WM_COMMAND with EN_UPDATE and then EN_CHANGE to the parent
// after every change, and no editing keys while a composition runs. Tab, Return and system keys are posted
// to the parent window. The layer draws visible fields over the picture of their top-level
// window, in the field's font (WM_SETFONT).
#include <vector>

#include "platform/menu_draw.h"
#include "platform/win32.h"

namespace plat {

constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
// The first line: lParam's buffer holds its size in its first WORD; the bytes are copied without
// a terminator and their count returned.
constexpr UINT EM_GETLINE = 0x00C4;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT WS_TABSTOP = 0x00010000;
constexpr int kEditDefaultLimit = 32767;

void RegisterEditClass();
// The visible edit fields of a top-level window, drawn (window coordinates, the strip included).
std::vector<MenuPixels> RenderEditFields(HWND topLevel);

}  // namespace plat
