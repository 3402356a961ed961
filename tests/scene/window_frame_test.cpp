// The message window's frame over the layers: drawn once however often the window is drawn, and
// given back whole under whatever a button, a second picture or the line prompt leaves, for a
// paletted frame and a 32-bit one alike, on the plain kernels and the lanes: a rectangle of the
// frame given back, whatever its width, has exactly the pixels of the frame's first draw.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/blend_tables.h"
#include "base/heap.h"
#include "scene/message_input.h"
#include "scene/message_window.h"
#include "scene/scene_frame.h"
#include "scene/scene_links.h"
#include "tests/scene/frame_over_layers_fixture.h"

namespace {

constexpr int kFrameW = 800, kFrameH = 250;

class WindowFrame : public zor_test::FrameOverLayers {
 protected:
  void SetUp() override {
    FrameOverLayers::SetUp();
    ownsAlpha_ = g_ppAlphaTable == nullptr;
    if (ownsAlpha_) MakeAlphaTable();
  }
  void TearDown() override {
    GrpImage& f = w_->m_Frame;
    f.m_pPixels = f.m_pAlpha = f.m_pPalette = nullptr;  // the test's own buffers
    f.m_szName[0] = '\0';
    GrpImage& icon = w_->m_LinePrompt.m_Image;
    icon.m_pPixels = nullptr;
    icon.m_szName[0] = '\0';
    if (ownsAlpha_) FreeAlphaTable();
    ScrGetRecorder().outlineColor = 0;
    FrameOverLayers::TearDown();
  }

  // A frame of half-transparent colour with an opaque top line and a fully transparent square,
  // as a 32-bit picture or a paletted one with its alpha plane.
  void GiveFrame(int kind) {
    GrpImage& f = w_->m_Frame;
    std::strcpy(f.m_szName, "frame");
    f.m_nKind = static_cast<int8_t>(kind);
    f.m_nWidth = kFrameW;
    f.m_nHeight = kFrameH;
    f.m_nX = f.m_nY = 0;
    f.m_nCellsM1 = 0;
    auto alphaAt = [](int x, int y) { return y < 4 ? 255 : (x >= 600 && x < 640 && y >= 100 && y < 140) ? 0 : 200; };
    if (kind == 32) {
      pixels_.assign(static_cast<size_t>(kFrameW) * kFrameH * 4, 0);
      for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW; ++x) {
          uint8_t* p = &pixels_[(static_cast<size_t>(y) * kFrameW + x) * 4];
          p[0] = 40, p[1] = 20, p[2] = static_cast<uint8_t>(y < 4 ? 220 : 20), p[3] = static_cast<uint8_t>(alphaAt(x, y));
        }
      f.m_pPixels = pixels_.data();
    } else {
      pixels_.assign(static_cast<size_t>(kFrameW) * kFrameH, 1);
      alpha_.assign(pixels_.size(), 0);
      palette_.assign(1024, 0);
      palette_[4] = 40, palette_[5] = 20, palette_[6] = 20;    // index 1
      palette_[8] = 160, palette_[9] = 200, palette_[10] = 220;  // index 2: the top line
      for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW; ++x) {
          const size_t i = static_cast<size_t>(y) * kFrameW + x;
          pixels_[i] = y < 4 ? 2 : 1;
          alpha_[i] = static_cast<uint8_t>(alphaAt(x, y));
        }
      f.m_pPixels = pixels_.data();
      f.m_pAlpha = alpha_.data();
      f.m_pPalette = palette_.data();
    }
  }
  // The window drawn once over the bare layers: what every later picture of it must equal.
  std::vector<uint8_t> DrawnOnce() {
    std::memcpy(g_pVs4->m_pBits, g_pVs2->m_pBits, kVsPitch * kVsHeight);
    DrawMessageWindow(1, w_, 3);
    return std::vector<uint8_t>(g_pVs4->m_pBits, g_pVs4->m_pBits + kVsPitch * kVsHeight);
  }
  // Pixels of the rectangle (screen coordinates) where vs4 differs from `want`.
  static int Differ(const std::vector<uint8_t>& want, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        const size_t o = (static_cast<size_t>(j) * kVsWidth + i) * 4;
        n += std::memcmp(&want[o], g_pVs4->m_pBits + o, 3) != 0;
      }
    return n;
  }
  static void Scribble(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j) std::memset(g_pVs4->m_pBits + (static_cast<size_t>(j) * kVsWidth + x) * 4, 0xFF, w * 4);
  }
  static void Bare(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j) {
      const size_t o = (static_cast<size_t>(j) * kVsWidth + x) * 4;
      std::memcpy(g_pVs4->m_pBits + o, g_pVs2->m_pBits + o, w * 4);
    }
  }

  std::vector<uint8_t> pixels_, alpha_, palette_;
  bool ownsAlpha_ = false;
};

// A page that ends in a still scene, or a load, draws the window over the window it left: the
// frame is blended once and the old page's ink is gone, the whole window over.
TEST_P(WindowFrame, ARedrawnWindowLooksLikeTheFirstWithoutTheOldPage) {
  for (int kind : {32, -8}) {
    GiveFrame(kind);
    const std::vector<uint8_t> once = DrawnOnce();
    Scribble(w_->m_nX + 20, w_->m_nY + 10, 300, 40);  // the page typed into the window
    DrawMessageWindow(1, w_, 3);
    EXPECT_EQ(Differ(once, w_->m_nX, w_->m_nY, kFrameW, kFrameH), 0) << "kind " << kind;
    DrawMessageWindow(1, w_, 3);
    EXPECT_EQ(Differ(once, w_->m_nX, w_->m_nY, kFrameW, kFrameH), 0) << "kind " << kind << ", drawn again";
  }
}

// The frame under a rectangle, both of its corners included, for both kinds of frame picture: of
// an even or an odd width, at an even or an odd column, one column wide.
TEST_P(WindowFrame, TheFrameIsGivenBackUnderARectangleForBothKinds) {
  struct Rect {
    int x1, y1, x2, y2;
  } rects[] = {{10, 0, 73, 31},   {590, 95, 650, 145}, {kFrameW - 64, kFrameH - 32, kFrameW - 1, kFrameH - 1},
               {11, 5, 21, 9},    {300, 40, 300, 60},  {kFrameW - 25, 7, kFrameW - 1, 30}};
  for (int kind : {32, -8}) {
    GiveFrame(kind);
    const std::vector<uint8_t> once = DrawnOnce();
    for (const Rect& r : rects) {
      const int x = w_->m_nX + r.x1, y = w_->m_nY + r.y1, w = r.x2 - r.x1 + 1, h = r.y2 - r.y1 + 1;
      Bare(x, y, w, h);  // the callers give the layers back first
      RestoreWindowRect(r.x1, r.y1, r.x2, r.y2, g_pVs4->m_pBits, x, y);
      EXPECT_EQ(Differ(once, x, y, w, h), 0) << "kind " << kind << " at " << r.x1 << "," << r.y1;
    }
  }
}

// A window button whose picture has transparent pixels shows the frame through them.
TEST_P(WindowFrame, AButtonsTransparentPixelsShowTheFrame) {
  std::vector<uint8_t> button(64 * 96 * 4, 0);  // three cells of 64 x 32, a solid square in each
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 64; ++x)
      if (x >= 16 && x < 48 && y % 32 >= 8 && y % 32 < 24) std::memset(&button[(y * 64 + x) * 4], 0xC0, 4);
  GrpImage im{};
  std::strcpy(im.m_szName, "button");
  im.m_nKind = 32;
  im.m_nWidth = 64;
  im.m_nHeight = 96;
  im.m_nCellsM1 = 2;
  im.m_pPixels = button.data();
  for (int kind : {32, -8}) {
    GiveFrame(kind);
    const std::vector<uint8_t> once = DrawnOnce();
    const int x = w_->m_nX + 500, y = w_->m_nY + 20;
    DrawSpriteOnScreen(&im, x, y, 1, 2, 3, 1);
    EXPECT_EQ(Differ(once, x, y, 64, 8), 0) << "kind " << kind << ": above the square";
    EXPECT_EQ(Differ(once, x, y + 8, 16, 16), 0) << "kind " << kind << ": left of the square";
    EXPECT_EQ(Differ(once, x + 48, y, 16, 32), 0) << "kind " << kind << ": right of it, to the last column";
    EXPECT_EQ(Differ(once, x, y + 24, 64, 8), 0) << "kind " << kind << ": below it, to the last row";
  }
}

// Taking the line prompt off restores its cell and the outline's width beside it from the layers;
// the frame goes back under all of it, so no strip of bare layers is left at its right and bottom.
TEST_P(WindowFrame, TheLinePromptLeavesNoStripOfBareLayers) {
  std::vector<uint8_t> icon(24 * 96 * 4, 0xF0);  // four opaque 24 x 24 cells
  GrpImage& pp = w_->m_LinePrompt.m_Image;
  std::strcpy(pp.m_szName, "prompt");
  pp.m_nKind = 32;
  pp.m_nWidth = 24;
  pp.m_nHeight = 96;
  pp.m_nCellsM1 = 3;
  pp.m_nX = 300;
  pp.m_nY = 150;
  pp.m_pPixels = icon.data();
  constexpr int kOutline = 3;
  ScrGetRecorder().outlineColor = static_cast<uint32_t>(kOutline) << 24;
  for (int kind : {32, -8}) {
    GiveFrame(kind);
    const std::vector<uint8_t> once = DrawnOnce();
    const int x = w_->m_nX + pp.m_nX, y = w_->m_nY + pp.m_nY;
    Scribble(x, y, 24 + kOutline, 24 + kOutline);  // the icon and the outline of the text beside it
    g_nPendState = PND_PPROMPT;
    OnMessageAdvance(kAdvanceClick);
    EXPECT_EQ(g_nPendState, PND_NONE);
    EXPECT_EQ(Differ(once, x, y, 24 + kOutline, 24 + kOutline), 0) << "kind " << kind;
  }
}

INSTANTIATE_TEST_SUITE_P(KernelPaths, WindowFrame, ::testing::Values(0, 1), zor_test::KernelPathName);

}  // namespace
