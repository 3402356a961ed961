#pragma once
// Windows and messages in the Win32 shape the program is written against. Windows live in the
// layer: style bits reduce to three layouts (a captioned window, a popup over the desktop, and
// minimised), and the back end shows the top-level window (SDL) or records it (headless).
// Messages are posted from any thread into one queue and taken and dispatched on the main thread;
// every PeekMessage first turns the back end's events into messages and presents what changed.
#include <cstdint>

#include "platform/gdi.h"
#include "platform/win32.h"

namespace plat {

using LONG_PTR = intptr_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using HICON = void*;
using HCURSOR = void*;
using HBRUSH = GdiObject*;

struct WNDCLASSEX {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const char* lpszMenuName;
  const char* lpszClassName;
  HICON hIconSm;
};

struct CREATESTRUCT {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  const char* lpszName;
  const char* lpszClass;
  DWORD dwExStyle;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};

// Styles (standard values).
constexpr LONG WS_OVERLAPPED = 0x00000000;
constexpr LONG WS_POPUP = static_cast<LONG>(0x80000000u);
constexpr LONG WS_CHILD = 0x40000000;
constexpr LONG WS_MINIMIZE = 0x20000000;
constexpr LONG WS_VISIBLE = 0x10000000;
constexpr LONG WS_CLIPCHILDREN = 0x02000000;
constexpr LONG WS_CAPTION = 0x00C00000;
constexpr LONG WS_BORDER = 0x00800000;
constexpr LONG WS_SYSMENU = 0x00080000;
constexpr LONG WS_MINIMIZEBOX = 0x00020000;
constexpr LONG WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

// Window longs.
constexpr int GWLP_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
constexpr int GWL_USERDATA = GWLP_USERDATA;

// SetWindowPos.
inline HWND const HWND_TOP = nullptr;
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_CYMENU = 15;

// The fixed frame the layer gives a captioned window (its metrics).
constexpr int kFixedFrame = 3;
constexpr int kCaptionHeight = 19;
constexpr int kMenuHeight = 19;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr WPARAM SC_MAXIMIZE2 = 0xF032;  // what a double click on the caption sends

constexpr int IDC_ARROW = 32512;

// Classes and windows.
WORD RegisterClassEx(const WNDCLASSEX* wc);  // 0 on failure (also under the injected fault)
BOOL UnregisterClass(const char* className, HINSTANCE instance);
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* name, LONG style, int x, int y, int w,
                    int h, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);     // idempotent
BOOL IsWindow(HWND hwnd);          // a live window
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);  // returns the previous value
inline LONG GetWindowLong(HWND h, int i) { return static_cast<LONG>(GetWindowLongPtr(h, i)); }
inline LONG SetWindowLong(HWND h, int i, LONG v) { return static_cast<LONG>(SetWindowLongPtr(h, i, v)); }
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint);
BOOL ShowWindow(HWND hwnd, int cmd);  // the previous visibility
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL OpenIcon(HWND hwnd);             // restores a minimised window
BOOL CloseWindow(HWND hwnd);          // minimises (does not destroy)
BOOL SetForegroundWindow(HWND hwnd);
HWND GetActiveWindow();               // null while no window of the program is active
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetParent(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL GetClientRect(HWND hwnd, RECT* r);
BOOL GetWindowRect(HWND hwnd, RECT* r);
BOOL ClientToScreen(HWND hwnd, POINT* p);
BOOL ScreenToClient(HWND hwnd, POINT* p);
BOOL AdjustWindowRect(RECT* r, LONG style, BOOL menu);
// Title bytes (CP932) are kept as given; read back cut to the buffer (at most 255 bytes and NUL).
BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buf, int cap);
int GetSystemMetrics(int index);

// Messages.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // any thread
// Calls the window procedure at once on the main thread; from another thread it is posted and 0
// is returned.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int code);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);

// Painting.
BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase);  // null window: every window
BOOL UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// Cursor, in screen (desktop) coordinates. SetCursorPos from a worker thread is carried out by
// the main thread at its next pump.
BOOL GetCursorPos(POINT* p);
BOOL SetCursorPos(int x, int y);
int ShowCursor(BOOL show);
HICON LoadIcon(HINSTANCE instance, int id);
HCURSOR LoadCursor(HINSTANCE instance, int id);

// Menus: handles only; attaching one gives a captioned or popup window the menu strip above its
// client area (kMenuHeight).
HMENU LoadMenu(HINSTANCE instance, int id);
HMENU CreateMenu();
BOOL DestroyMenu(HMENU menu);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);

// Where the 1280 x 720 game picture lies in the client area (display-mode code keeps this up to
// date); the test driver maps game coordinates through it.
void SetGamePictureRect(HWND hwnd, const RECT& r);
RECT GetGamePictureRect(HWND hwnd);

}  // namespace plat
