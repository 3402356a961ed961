#pragma once
// The four virtual screens: 1280x720 32-bit top-down DIB sections, each selected into its own
// memory device context so that GDI and the pixel kernels both work on them. vs1 receives the new
// picture, vs2 the composed layers, vs3 the layers with the windows (the old picture during a
// transition), vs4 the final frame, from which rectangles are presented to the window.
#include <cstdint>

#include "base/CCriticalSection.h"
#include "gfx/CBuffer.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/win32.h"

constexpr int kVsWidth = 1280;
constexpr int kVsHeight = 720;
constexpr int kVsPitch = kVsWidth * 4;

struct VirtualScreen {
  plat::BITMAPINFOHEADER m_bmih;  // 1280 x -720, g_nVsBitCount bits
  plat::HDC m_hDC;                // memory DC with the DIB section selected
  plat::HBITMAP m_hBitmap;
  plat::HGDIOBJ m_hOldBitmap;     // what the DC held before
  plat::HFONT m_hFont;            // the text font (vs4 only; set with the glyph renderer)
  plat::HGDIOBJ m_hOldFont;
  plat::LOGFONTA m_LogFont;       // height, weight 400, Shift-JIS, face (vsSetFont)
  uint32_t m_crText;              // 0x00BBGGRR, the colour vsDrawChar draws in
  plat::RGBQUAD m_Palette[256];   // the default palette of vsBltPal8 (the fourth byte unread)
  uint8_t* m_pBits;               // row 0 at the top, pitch 5120
};

// An inclusive rectangle (x1, y1)-(x2, y2).
struct ScreenRect {
  int x1, y1, x2, y2;
};

extern VirtualScreen* g_pVs1;
extern VirtualScreen* g_pVs2;
extern VirtualScreen* g_pVs3;
extern VirtualScreen* g_pVs4;
extern uint8_t* g_pVs1Bits;  // 0 when the screen was not made
extern uint8_t* g_pVs2Bits;
extern uint8_t* g_pVs3Bits;
extern uint8_t* g_pVs4Bits;
extern VirtualScreen* g_pVsCurrent;  // what vsPresent shows: vs4, or the sprite drawer's target
extern plat::HDC g_hVsDC;            // the main window's DC, the default target of vsPresent
extern int g_nVsBitCount;            // 32
extern CBuffer g_cPixVs4;            // views for the kernels: the final frame
extern CBuffer g_cPixVs2;            // and the composed layers
// The drawing lock: vsPresent holds it around its copy to the window, the hover and choice drawing
// around their own drawing and presentation (taking it again through vsPresent).
extern CCriticalSection g_csDraw;

// The glyph renderer's start (CAntiFont::Init with the window's DC and the window), called by
// vsInitDrawTargets. Set by the glyph renderer; unset, text is not initialised.
extern void (*g_pfnVsInitGlyphRenderer)(plat::HDC windowDC, plat::HWND window);

// A new screen, or 0 after the message "VirtualScreen生成エラー" (caption "vsライブラリエラー").
VirtualScreen* vsCreateScreen();
// Puts back what the DC first held (font and bitmap), deletes the font, bitmap and DC, frees the
// record.
void vsDestroyScreen(VirtualScreen* vs);
// The start-up steps of the screens: the window's DC becomes g_hVsDC, vs1..vs4 are made in that
// order with their pixel pointers, vsInitDrawTargets(vs4, vs2, window), g_pVsCurrent = vs4.
// A screen that cannot be made stays 0 and start-up goes on.
void vsInitScreens(plat::HDC windowDC, plat::HWND window);
// The teardown: vs4, vs3, vs2, vs1 destroyed, every pointer 0.
void vsTermScreens();
void vsInitDrawTargets(VirtualScreen* front, VirtualScreen* back, plat::HWND window);

// Copies the inclusive rectangle (x1, y1)-(x2, y2) of src to (dstX, dstY) of dst.
void vsCopyRect(int x1, int y1, int x2, int y2, int dstX, int dstY, VirtualScreen* src, VirtualScreen* dst);
// Shows the inclusive rectangle of g_pVsCurrent at (dstX, dstY) of dc (g_hVsDC when 0).
void vsPresent(int x1, int y1, int x2, int y2, int dstX, int dstY, plat::HDC dc);
// Fills the whole screen with the colour (0x00BBGGRR), alpha byte 0.
void vsClear(VirtualScreen* vs, uint32_t color);
// Draws a w x h 8-bit picture (rows of w bytes) at (x, y); index 0 is transparent, others write
// the palette's (or, with none, the screen's) B, G, R with alpha 0.
void vsBltPal8(const plat::RGBQUAD* palette, int x, const uint8_t* pixels, VirtualScreen* vs, int y, int w, int h);
// Draws a w x h 32-bit picture (pitch 4w) at (x, y): additive, or blended at a constant opacity
// (other than 255), or copied; the picture's own alpha is not used.
void vsBltImage(int w, VirtualScreen* vs, int x, const uint8_t* pixels, int y, int h, int additive, int opacity);

// Over raw 1280x720 32-bit arrays whose rows are counted from the bottom (row y of the rectangle
// is row 719 - y of the array): percent 0 fills with (r, g, b); otherwise each pixel becomes the
// source pixel plus an offset per channel (c * percent / 100 for percent > 0, (255 - c) *
// percent / 100 for percent < 0), clamped to 0..255. Alpha byte 0.
void PixFillOrTintRect(const ScreenRect* rect, int percent, int r, uint8_t* dst, const uint8_t* src, int g, int b);
// Copies the inclusive rectangle between two 1280x720 32-bit arrays at the same position.
void PixCopyScreenRect2(const ScreenRect* rect, uint8_t* dst, const uint8_t* src);
// The same with the rectangle, or the fallback when it is 0; nothing when the source is 0.
void PixCopyScreenRect(const ScreenRect* rect, const uint8_t* src, uint8_t* dst, const ScreenRect* fallback);

// The visible part of a span placed at pos with length len on a line of `limit` elements.
struct VsSpan {
  int skip;   // source elements left out at the start
  int start;  // first destination element
  int len;    // visible elements; 0 or less draws nothing
};
VsSpan vsClipSpan(int pos, int len, int limit);
