#pragma once
// The three display modes and how the 1280 x 720 picture (vs4) reaches the window in each:
// 0 a captioned window, copied 1:1 at (0, 0); 1 a topmost popup over the desktop, the picture
// scaled by the presenter into the largest 16:9 rectangle; 2 the same popup, the picture copied
// 1:1 at the centring offsets. The desktop's resolution is never changed. Everything outside the
// picture is black.
#include <cstdint>

#include "app/app_base.h"
#include "platform/window.h"

struct DEVMODE {
  plat::WORD dmSize;
  plat::WORD dmDriverExtra;
  plat::DWORD dmFields;
  plat::DWORD dmBitsPerPel;
  plat::DWORD dmPelsWidth;
  plat::DWORD dmPelsHeight;
  plat::DWORD dmDisplayFrequency;
};
constexpr plat::DWORD DM_BITSPERPEL = 0x00040000;
constexpr plat::DWORD DM_PELSWIDTH = 0x00080000;
constexpr plat::DWORD DM_PELSHEIGHT = 0x00100000;
constexpr plat::DWORD DM_DISPLAYFREQUENCY = 0x00400000;

extern int g_nScreenMode;      // 0, 1 or 2
extern DEVMODE g_dmDesktop;    // the desktop, captured when full screen is first entered
// The desktop and frame metrics, read again at every style change.
extern int g_nScreenWidth, g_nScreenHeight, g_nWindowWidth, g_nWindowHeight, g_nMenuHeight;
extern plat::HMENU g_hMenu;    // the menu bar of window mode
// The key manager's mouse area follows the layout; it registers how to receive it.
extern void (*g_pfnSetMouseArea)(int width, int height);
// The save screen's comment field follows the mode (0 in mode 1, 1 otherwise).
extern void (*g_pfnSwapEditText)(int windowed);

// True in mode 1 with a presenter that is ready: the picture is scaled. Mode 1 without one shows
// the picture the centred way instead (it never vanishes).
bool ScaledPresenting();
// The picture's rectangle in the client area, as presented now.
plat::RECT PictureRect();

// Coordinates: client <-> game (1280 x 720), per mode.
void ClientToGamePoint(plat::POINT* p);
void GameToClientPoint(plat::POINT* p);
// The system cursor now, in game coordinates.
void GetCursorGamePosNow(CAppBase* app, plat::POINT* out);

// Makes a rectangle of vs4 visible: collected in mode 1, copied at once otherwise.
// (Declared with the virtual screens: UpdateScreenRect, PresentDirtyRect.)
// Movie frames: nothing in mode 1, 1:1 at the offsets in mode 2, at (x, y) in mode 0.
void BitBltToWindow(plat::HDC dst, int x, int y, int w, int h, plat::HDC src);
// Fills the whole client area outside the picture with black (full-screen modes).
void PaintBorders(CAppBase* app, plat::HDC dc);

void CenterMainWindow(const plat::CREATESTRUCT* cs);
int ApplyWindowStyle(CAppBase* app, plat::LONG clearBits, plat::LONG setBits);  // 0 when unchanged
void ReapplyWindowLayout(CAppBase* app);
int ApplyFullScreenLayout(CAppBase* app);
int CaptureDesktopMode(int flag, int unused);
int ResyncDesktopMode(int modeIndex);
void SetScreenMode(plat::HWND hWnd, int mode, int unused);
void SwitchScreenMode(plat::HWND hWnd, int mode);
// The start-up's entry into the stored full-screen mode.
void EnterStartupFullScreen(CAppBase* app);

// The main window's repaint outside the screens: the whole picture, the bars, then the frame.
void PaintMainWindow(plat::HWND hWnd);
