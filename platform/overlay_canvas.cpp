/*
 * Draws the overlays in memory. The constructor makes a memory context and a 32-bit bitmap that
 * share one pixel block: Fill writes to it directly, Text goes through the context, and Take
 * copies the result out. bits_ is set only once the bitmap exists, so Fill and Text do nothing on
 * a canvas that failed.
 */
#include "platform/overlay_canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/font.h"

namespace plat {

HFONT OverlayFont() {
  static HFONT font = [] {
    LOGFONTA lf = {};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(lf.lfFaceName, "ＭＳ ゴシック");
    return CreateFontIndirectA(&lf);
  }();
  return font;
}

OverlayCanvas::OverlayCanvas(int width, int height) : w_(width), h_(height) {
  if (w_ <= 0 || h_ <= 0) return;
  BITMAPINFOHEADER bi = {};
  bi.biSize = sizeof bi;
  bi.biWidth = w_;
  // The negative height puts the top row first, so row y starts at bits_ + y * w_.
  bi.biHeight = -h_;
  bi.biPlanes = 1;
  bi.biBitCount = 32;
  dc_ = CreateCompatibleDC(nullptr);
  void* p = nullptr;
  bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &p);
  if (!bmp_) return;
  bits_ = static_cast<uint32_t*>(p);
  SelectObject(dc_, bmp_);
  if (HFONT f = OverlayFont()) SelectObject(dc_, f);
  SetBkMode(dc_, TRANSPARENT);
}

OverlayCanvas::~OverlayCanvas() {
  // The context goes first because the bitmap is still selected into it.
  if (dc_) DeleteDC(dc_);
  if (bmp_) DeleteObject(bmp_);
}

void OverlayCanvas::Fill(RECT r, uint32_t c) {
  if (!bits_) return;
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, w_);
  r.bottom = std::min<LONG>(r.bottom, h_);
  // A rectangle wholly outside ends up with left at or past right; an empty height just skips the
  // loop.
  if (r.left >= r.right) return;
  for (int y = r.top; y < r.bottom; ++y) std::fill_n(bits_ + static_cast<size_t>(y) * w_ + r.left, r.right - r.left, c);
}

void OverlayCanvas::Text(int x, int y, const std::string& s, DWORD color) {
  if (!bits_) return;
  SetTextColor(dc_, color);
  TextOutA(dc_, x, y, s.c_str(), static_cast<int>(s.size()));
}

void OverlayCanvas::Take(MenuPixels* out, const RECT& where) const {
  out->width = w_;
  out->height = h_;
  out->px.assign(bits_, bits_ + static_cast<size_t>(w_) * h_);
  out->where = where;
}

}  // namespace plat
