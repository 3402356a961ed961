#pragma once
// The four virtual screens with vs4's font from the deterministic test glyph source: every
// full-width character is a solid box inked at pixels 1..14 of its 16 × 16 cell (em 16), so
// layout and pixel probes do not depend on a font version.
#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/VirtualScreen.h"
#include "gfx/vs_text.h"
#include "platform/font_test_source.h"
#include "scene/text_settings.h"

namespace zor_test {

class TextScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::UseTestGlyphSource();
    vsInitScreens(nullptr, nullptr);
    ASSERT_NE(g_pVs4, nullptr);
    vsSetFont(g_pVs4, "TestGothic", 16);
    saved_ = {g_nTextSpeed, g_nGlyphSource, g_nFontWidth, g_nFontHeight, g_nTextColor, g_nOutlineColor, g_bSkipReadOnly};
    g_nFontWidth = g_nFontHeight = 16;
    g_nGlyphSource = 0;  // the plain path: bilevel boxes, exact pixels
    g_nTextColor = 0xFFFFFF;
    g_nOutlineColor = 0;
  }
  void TearDown() override {
    g_nTextSpeed = saved_.speed;
    g_nGlyphSource = saved_.source;
    g_nFontWidth = saved_.fw;
    g_nFontHeight = saved_.fh;
    g_nTextColor = saved_.color;
    g_nOutlineColor = saved_.outline;
    g_bSkipReadOnly = saved_.skipRead;
    vsReleaseFont(g_pVs4);
    vsTermScreens();
    plat::UseInstalledGlyphSource();
  }
  // B, G, R of a vs4 pixel as 0x00RRGGBB.
  static uint32_t Vs4Rgb(int x, int y) {
    const uint8_t* p = g_pVs4->m_pBits + (static_cast<size_t>(y) * kVsWidth + x) * 4;
    return (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
  }
  // True when some pixel of the rectangle is not black.
  static bool Vs4Inked(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (i >= 0 && j >= 0 && i < kVsWidth && j < kVsHeight && Vs4Rgb(i, j) != 0) return true;
    return false;
  }

 private:
  struct {
    int32_t speed, source, fw, fh;
    uint32_t color, outline;
    int32_t skipRead;
  } saved_{};
};

}  // namespace zor_test
