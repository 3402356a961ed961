/*
 * Keeps four 1280x720 off-screen bitmaps and copies, clips, fills and tints pixels in them.
 * vsInitScreens stores the window's DC first, because vsCreateScreen builds each bitmap and its
 * memory DC from it, and then attaches kernel views to screens 4 and 2; vsTermScreens undoes this.
 * Drawing reaches a screen through its DC or straight through its pixel array, and vsPresent shows
 * the one g_pVsCurrent points to. Rectangles given by two corners include both edges, hence the +
 * 1 in widths and heights.
 */
#include "gfx/VirtualScreen.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/mmx_switch.h"
#include "base/globals.h"
#include "gfx/pix_copy.h"
#include "platform/fault.h"
#include "platform/msgbox.h"
#include "platform/window.h"

VirtualScreen* g_pVs1 = nullptr;
VirtualScreen* g_pVs2 = nullptr;
VirtualScreen* g_pVs3 = nullptr;
VirtualScreen* g_pVs4 = nullptr;
uint8_t* g_pVs1Bits = nullptr;
uint8_t* g_pVs2Bits = nullptr;
uint8_t* g_pVs3Bits = nullptr;
uint8_t* g_pVs4Bits = nullptr;
VirtualScreen* g_pVsCurrent = nullptr;
plat::HDC g_hVsDC = nullptr;
int g_nVsBitCount = 32;
CBuffer g_cPixVs4;
CBuffer g_cPixVs2;
CCriticalSection g_csDraw;
void (*g_pfnVsInitGlyphRenderer)(plat::HDC, plat::HWND) = nullptr;

namespace {

// A rectangle cut to the screen on every side: a position left of or above the screen is clipped
// like one past its right or bottom edge. False when nothing is left.
bool ClipToScreen(const ScreenRect& in, ScreenRect* out) {
  // Edges are inclusive: x from -5 to 1300 becomes 0 to 1279, while x from 1290 to 1300 becomes
  // 1290 to 1279 and is refused as empty.
  out->x1 = std::max(in.x1, 0);
  out->y1 = std::max(in.y1, 0);
  out->x2 = std::min(in.x2, kVsWidth - 1);
  out->y2 = std::min(in.y2, kVsHeight - 1);
  return out->x1 <= out->x2 && out->y1 <= out->y2;
}

// A kernel's view over a whole 1280x720 32-bit array.
CBuffer ScreenView(const uint8_t* pixels) {
  CBuffer view;
  view.AttachBits(32, kVsWidth, kVsHeight, const_cast<uint8_t*>(pixels));
  view.m_pMMXFlag = g_pUseMMX;
  return view;
}

// The same rectangle of one array into another, already cut to the screen.
void CopyInPlace(const ScreenRect& r, uint8_t* dst, const uint8_t* src) {
  if (dst == src) return;
  CBuffer d = ScreenView(dst), s = ScreenView(src);
  PixBltCopy(&d, &s, r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1, r.x1, r.y1);
}

uint8_t Clamp255(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

VirtualScreen* vsCreateScreen() {
  VirtualScreen* vs = plat::FaultActive(plat::Fault::kAllocation) ? nullptr : new (std::nothrow) VirtualScreen{};
  if (vs) {
    vs->m_bmih.biSize = 40;
    vs->m_bmih.biWidth = kVsWidth;
    // A negative height asks for a top-down bitmap, whose first row in memory is the top one;
    // vsInitDrawTargets negates it again for its views.
    vs->m_bmih.biHeight = -kVsHeight;
    vs->m_bmih.biPlanes = 1;
    vs->m_bmih.biBitCount = static_cast<plat::WORD>(g_nVsBitCount);
    vs->m_bmih.biSizeImage = static_cast<plat::DWORD>(g_nVsBitCount / 8 * kVsWidth * kVsHeight);
    void* bits = nullptr;
    vs->m_hBitmap = plat::CreateDIBSection(g_hVsDC, &vs->m_bmih, plat::DIB_RGB_COLORS, &bits);
    vs->m_pBits = static_cast<uint8_t*>(bits);
    if (vs->m_pBits) {
      vs->m_hDC = plat::CreateCompatibleDC(g_hVsDC);
      // The previous selection is kept because vsDestroyScreen must take this bitmap out of the DC
      // before deleting it.
      vs->m_hOldBitmap = plat::SelectObject(vs->m_hDC, vs->m_hBitmap);
      return vs;
    }
    if (vs->m_hBitmap) plat::DeleteObject(vs->m_hBitmap);
    delete vs;
  }
  // Owned by whichever window of the program is active (none at all before the main window shows).
  plat::MessageBox(plat::GetActiveWindow(), "VirtualScreen生成エラー", "vsライブラリエラー", plat::MB_OK);
  return nullptr;
}

void vsDestroyScreen(VirtualScreen* vs) {
  if (!vs) return;
  // The order matters: objects are deselected, then the DC goes, then the font and bitmap, since a
  // GDI object must not be deleted while a DC still holds it.
  if (vs->m_hDC) {
    // The layer's contexts start empty, so putting back "nothing" means deselecting.
    if (vs->m_hFont) {
      if (vs->m_hOldFont) plat::SelectObject(vs->m_hDC, vs->m_hOldFont);
      else vs->m_hDC->font = nullptr;
    }
    if (vs->m_hOldBitmap) plat::SelectObject(vs->m_hDC, vs->m_hOldBitmap);
    else vs->m_hDC->bitmap = nullptr;
    plat::DeleteDC(vs->m_hDC);
  }
  if (vs->m_hFont) plat::DeleteObject(vs->m_hFont);
  if (vs->m_hBitmap) plat::DeleteObject(vs->m_hBitmap);
  delete vs;
}

void vsInitScreens(plat::HDC windowDC, plat::HWND window) {
  g_hVsDC = windowDC;
  g_nVsBitCount = 32;
  VirtualScreen** screens[] = {&g_pVs1, &g_pVs2, &g_pVs3, &g_pVs4};
  uint8_t** bits[] = {&g_pVs1Bits, &g_pVs2Bits, &g_pVs3Bits, &g_pVs4Bits};
  // A failed screen leaves null in both of its globals and the loop goes on, so users of the
  // globals must expect any of them to be null.
  for (int i = 0; i < 4; ++i) {
    *screens[i] = vsCreateScreen();
    *bits[i] = *screens[i] ? (*screens[i])->m_pBits : nullptr;
  }
  vsInitDrawTargets(g_pVs4, g_pVs2, window);
  g_pVsCurrent = g_pVs4;
}

void vsTermScreens() {
  VirtualScreen** screens[] = {&g_pVs4, &g_pVs3, &g_pVs2, &g_pVs1};
  for (VirtualScreen** vs : screens) {
    vsDestroyScreen(*vs);
    *vs = nullptr;
  }
  g_pVs1Bits = g_pVs2Bits = g_pVs3Bits = g_pVs4Bits = nullptr;
  g_pVsCurrent = nullptr;
  g_hVsDC = nullptr;  // the window's DC is released after the screens; nothing may draw to it then
  g_cPixVs4.Release();
  g_cPixVs2.Release();
}

void vsInitDrawTargets(VirtualScreen* front, VirtualScreen* back, plat::HWND window) {
  if (g_pfnVsInitGlyphRenderer) g_pfnVsInitGlyphRenderer(g_hVsDC, window);
  struct {
    CBuffer* view;
    VirtualScreen* vs;
  } targets[] = {{&g_cPixVs4, front}, {&g_cPixVs2, back}};
  for (auto& t : targets) {
    if (!t.vs) continue;
    t.view->AttachBits(t.vs->m_bmih.biBitCount, t.vs->m_bmih.biWidth, -t.vs->m_bmih.biHeight, t.vs->m_pBits);
    t.view->m_pMMXFlag = g_pUseMMX;
  }
}

void vsCopyRect(int x1, int y1, int x2, int y2, int dstX, int dstY, VirtualScreen* src, VirtualScreen* dst) {
  if (!src || !dst) return;
  // Only a copy that keeps its position between two memory screens takes the direct route below; a
  // shifted one, or one to the window's DC, goes through BitBlt with the rectangle as given.
  if (dst->m_hDC == g_hVsDC || dstX != x1 || dstY != y1) {
    plat::BitBlt(dst->m_hDC, dstX, dstY, x2 - x1 + 1, y2 - y1 + 1, src->m_hDC, x1, y1, plat::SRCCOPY);
    return;
  }
  ScreenRect r;
  if (ClipToScreen({x1, y1, x2, y2}, &r)) CopyInPlace(r, dst->m_pBits, src->m_pBits);
}

void vsPresent(int x1, int y1, int x2, int y2, int dstX, int dstY, plat::HDC dc) {
  VirtualScreen* vs = g_pVsCurrent;
  if (!vs) return;
  auto clamp = [](int v, int hi) { return std::clamp(v, 0, hi); };
  x1 = clamp(x1, kVsWidth), x2 = clamp(x2, kVsWidth);
  y1 = clamp(y1, kVsHeight), y2 = clamp(y2, kVsHeight);
  // The destination's y is clamped to the width as well: positions below the picture stay as given.
  dstX = clamp(dstX, kVsWidth), dstY = clamp(dstY, kVsWidth);
  g_csDraw.Lock();
  plat::BitBlt(dc ? dc : g_hVsDC, dstX, dstY, x2 - x1 + 1, y2 - y1 + 1, vs->m_hDC, x1, y1, plat::SRCCOPY);
  g_csDraw.Unlock();
}

void vsClear(VirtualScreen* vs, uint32_t color) {
  // ScreenView describes 32 bits a pixel, so a screen of another depth is left alone.
  if (!vs || vs->m_bmih.biBitCount != 32 || !vs->m_pBits) return;
  CBuffer view = ScreenView(vs->m_pBits);
  PixFillRect(&view, 0, 0, kVsWidth, kVsHeight, color);
}

// Returns how much of the source to skip, where to start on the screen and how much is visible.
// With limit 1280 and len 50, pos -10 gives 10, 0, 40 and pos 1270 gives 0, 1270, 10; a span
// wholly outside gets length 0. The sums are 64-bit so that a large pos + len cannot overflow.
VsSpan vsClipSpan(int pos, int len, int limit) {
  if (pos < 0) {
    int64_t visible = std::clamp<int64_t>(int64_t{pos} + len, 0, limit);
    return {-pos, 0, static_cast<int>(visible)};
  }
  int64_t visible = int64_t{pos} + len > limit ? int64_t{limit} - pos : len;
  return {0, pos, static_cast<int>(std::max<int64_t>(visible, 0))};
}

void vsBltPal8(const plat::RGBQUAD* palette, int x, const uint8_t* pixels, VirtualScreen* vs, int y, int w, int h) {
  if (!vs || !vs->m_pBits || !pixels || w <= 0 || h <= 0) return;
  const plat::RGBQUAD* pal = palette ? palette : vs->m_Palette;
  VsSpan cx = vsClipSpan(x, w, kVsWidth), cy = vsClipSpan(y, h, kVsHeight);
  if (cx.len <= 0 || cy.len <= 0) return;
  for (int row = 0; row < cy.len; ++row) {
    // Source rows lie w bytes apart with no padding; the skips step over what was cut off at the
    // top and left.
    const uint8_t* s = pixels + static_cast<size_t>(cy.skip + row) * w + cx.skip;
    uint8_t* d = vs->m_pBits + static_cast<size_t>(cy.start + row) * kVsPitch + static_cast<size_t>(cx.start) * 4;
    for (int i = 0; i < cx.len; ++i, d += 4) {
      // Index 0 is transparent: the screen's pixel stays as it was.
      if (!s[i]) continue;
      d[0] = pal[s[i]].rgbBlue;
      d[1] = pal[s[i]].rgbGreen;
      d[2] = pal[s[i]].rgbRed;
      d[3] = 0;
    }
  }
}

void PixFillOrTintRect(const ScreenRect* rect, int percent, int r, uint8_t* dst, const uint8_t* src, int g, int b) {
  ScreenRect c;
  if (!rect || !dst || (percent != 0 && !src) || !ClipToScreen(*rect, &c)) return;
  const int color[3] = {b, g, r};  // in the pixel's byte order
  int offset[3];
  // Above 0 the offset brightens by a share of the colour, below 0 it darkens by a share of what
  // the colour lacks to 255. For a component of 200, percent 50 gives +100 and percent -50 gives
  // 55 * -50 / 100 = -27, so white darkens nothing.
  for (int i = 0; i < 3; ++i) offset[i] = percent > 0 ? color[i] * percent / 100 : (255 - color[i]) * percent / 100;
  for (int y = c.y1; y <= c.y2; ++y) {
    // Rows are counted from the end of the array: y 0 is row 719 and y 719 is row 0.
    size_t row = static_cast<size_t>(kVsHeight - 1 - y) * kVsPitch;
    for (int x = c.x1; x <= c.x2; ++x) {
      uint8_t* d = dst + row + static_cast<size_t>(x) * 4;
      if (percent == 0) {
        for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(color[i]);
      } else {
        const uint8_t* s = src + row + static_cast<size_t>(x) * 4;
        for (int i = 0; i < 3; ++i) d[i] = Clamp255(s[i] + offset[i]);
      }
      d[3] = 0;
    }
  }
}

void PixCopyScreenRect2(const ScreenRect* rect, uint8_t* dst, const uint8_t* src) {
  ScreenRect c;
  if (rect && dst && src && ClipToScreen(*rect, &c)) CopyInPlace(c, dst, src);
}

// Takes src before dst, the reverse of PixCopyScreenRect2, so the two calls cannot be swapped as
// they stand. Without rect the fallback is used, and with neither nothing is copied.
void PixCopyScreenRect(const ScreenRect* rect, const uint8_t* src, uint8_t* dst, const ScreenRect* fallback) {
  if (!src) return;
  PixCopyScreenRect2(rect ? rect : fallback, dst, src);
}
