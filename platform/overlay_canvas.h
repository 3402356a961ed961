#pragma once
// A drawing surface for the layer's own overlays (menu bar, popups, dialog boxes, edit fields):
// a 32-bit top-down bitmap in a memory context, with the 12-pixel Gothic of the menus selected.
#include <cstdint>
#include <string>

#include "platform/gdi.h"
#include "platform/menu_draw.h"

namespace plat {

// The overlays' font: "ＭＳ ゴシック", 12 pixels, made once (null when no face opens).
HFONT OverlayFont();

class OverlayCanvas {
 public:
  OverlayCanvas(int width, int height);
  ~OverlayCanvas();
  OverlayCanvas(const OverlayCanvas&) = delete;
  OverlayCanvas& operator=(const OverlayCanvas&) = delete;

  bool ok() const { return bits_ != nullptr; }
  HDC dc() const { return dc_; }
  uint32_t* bits() const { return bits_; }
  void Fill(RECT r, uint32_t color);  // 0x00RRGGBB, clipped
  void Text(int x, int y, const std::string& cp932, DWORD color);  // color 0x00BBGGRR
  void Take(MenuPixels* out, const RECT& where) const;

 private:
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  uint32_t* bits_ = nullptr;
  int w_ = 0, h_ = 0;
};

}  // namespace plat
