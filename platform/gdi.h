#pragma once
// Device contexts and bitmaps. A device context names a drawing target: a pixel bitmap selected
// into a memory context, or a window (whose client framebuffer the window layer owns). Bitmaps are
// DIB sections: top-down when biHeight is negative, rows padded to 4 bytes.
#include <cstdint>

#include "platform/win32.h"

namespace plat {

struct GdiObject {
  enum Kind { kBitmap, kFont, kBrush } kind = kBitmap;
  // kBitmap
  int width = 0, height = 0, bpp = 0, pitch = 0;
  bool topDown = true;
  uint8_t* bits = nullptr;
  // kFont: owned by the font layer, destroyed through destroyFont.
  void* font = nullptr;
  void (*destroyFont)(void*) = nullptr;
  // kBrush
  DWORD color = 0;  // 0x00BBGGRR
  bool stock = false;
};

struct DeviceContext {
  enum Kind { kMemory, kWindow } kind = kMemory;
  HWND window = nullptr;           // kWindow
  GdiObject* bitmap = nullptr;     // kMemory: the selected bitmap (null: none)
  GdiObject* font = nullptr;       // the selected font
  DWORD textColor = 0;             // 0x00BBGGRR
  int bkMode = 2;                  // OPAQUE 2, TRANSPARENT 1
  DWORD bkColor = 0x00FFFFFF;
  POINT origin = {0, 0};           // kWindow: added to every destination (SetViewportOrgEx)
};

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int VREFRESH = 116;

HDC CreateCompatibleDC(HDC reference);  // reference may be null (the screen)
BOOL DeleteDC(HDC dc);
// A DIB section of 8, 24 or 32 bits from the header; *bits receives the pixel pointer (zeroed).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFOHEADER* header, UINT usage, void** bits);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // returns the object selected before
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int which);
int GetDeviceCaps(HDC dc, int index);          // the desktop's size, depth and refresh

// Copies a rectangle of pixels. Both contexts may be memory contexts (32- or 24-bit bitmaps);
// a window destination goes to the window layer's client framebuffer. Clipped to both sides.
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
int FillRect(HDC dc, const RECT* rect, HGDIOBJ brush);
// Moves the origin of a window context: later copies and fills land shifted by it.
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old);
DWORD SetTextColor(HDC dc, DWORD color);
int SetBkMode(HDC dc, int mode);

// The window layer registers how pixels reach a window's client area and what the desktop is.
struct WindowSurfaceOps {
  // Copies w x h 32-bit pixels (B, G, R, X rows of the given pitch) to client position (x, y).
  void (*blit)(HWND window, int x, int y, int w, int h, const uint8_t* pixels, int pitch);
  // Fills a client rectangle with a colour (0x00BBGGRR).
  void (*fill)(HWND window, const RECT& rect, DWORD color);
  // GetDeviceCaps of the screen.
  int (*deviceCaps)(int index);
};
void SetWindowSurfaceOps(const WindowSurfaceOps& ops);
// A device context for a window's client area (GetDC and BeginPaint give these).
HDC CreateWindowDC(HWND window);

}  // namespace plat
