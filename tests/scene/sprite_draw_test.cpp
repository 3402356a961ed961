// DrawSprite by picture kind and blend mode, on both kernel paths, and the animated kinds.
#include <gtest/gtest.h>

#include <cstring>

#include "base/heap.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_copy.h"
#include "gfx/pix_tint.h"
#include "script/commands.h"
#include "tests/scene/scene_test_util.h"

namespace zor_test {
namespace {

// A heap copy of a screen, for the reference drawing.
struct ScreenCopy {
  CBuffer b;
  explicit ScreenCopy(const VirtualScreen* vs) {
    EXPECT_EQ(b.Create(1, kVsWidth, kVsHeight, g_pUseMMX), 0);
    std::memcpy(b.m_pBits, vs->m_pBits, kVsPitch * kVsHeight);
  }
  ~ScreenCopy() { b.Release(); }
  bool Same(const VirtualScreen* vs) const { return std::memcmp(b.m_pBits, vs->m_pBits, kVsPitch * kVsHeight) == 0; }
};

class SpriteDraw : public SceneTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    g_cApp.m_bUseMMX = GetParam();
    // A varied screen: every byte differs, so that a blend cannot pass for a copy.
    for (int i = 0; i < kVsPitch * kVsHeight; ++i) g_pVs4->m_pBits[i] = static_cast<uint8_t>(i * 7 + 3);
  }
  void TearDown() override {
    GrpImageRelease(&sprite_);
    SceneTest::TearDown();
  }
  GrpImage sprite_;
};

using Reference = void (*)(CBuffer* dst, const CBuffer* src, int x, int y, int w, int h, int sx, int sy);

TEST_P(SpriteDraw, Kind32ByBlendMode) {
  // 8 x 12 in two cells of 6 rows; cell 1 is drawn at (101, 50).
  Decode(&sprite_, WriteAbm32(8, 12, PatternPixels(8, 12, 5)));
  ASSERT_EQ(sprite_.m_nKind, 32);
  CBuffer src;
  src.AttachBits(32, 8, 12, sprite_.m_pPixels);
  const struct {
    int blend, cls, alpha;
    Reference ref;
    int opacity;  // for the alpha kernel
  } cases[] = {
      {0, 0, 255, nullptr, 255},
      {0, 0, 100, nullptr, 100},
      {0, 0, 300, nullptr, 255},  // clamped
      {0, 2, 255, nullptr, 178},  // window opacity 70 %
      {5, 0, 200, nullptr, 127},
      {9, 0, 90, nullptr, 90},
      {1, 0, 255, PixBltAdd, 0},
      {4, 0, 255, PixBltSub, 0},
      {2, 0, 255,
       [](CBuffer* d, const CBuffer* s, int x, int y, int w, int h, int sx, int sy) {
         PixBltSilhouetteRgb(d, s, x, y, w, h, sx, sy, 0);
       },
       0},
      {3, 0, 255,
       [](CBuffer* d, const CBuffer* s, int x, int y, int w, int h, int sx, int sy) {
         PixBltSilhouetteRgb(d, s, x, y, w, h, sx, sy, 0xFFFFFF);
       },
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "blend " << c.blend << " class " << c.cls << " alpha " << c.alpha);
    sprite_.m_nBlend = static_cast<uint8_t>(c.blend);
    sprite_.m_nClass = static_cast<uint8_t>(c.cls);
    ScreenCopy ref(g_pVs4);
    if (c.ref) c.ref(&ref.b, &src, 101, 50, 8, 6, 0, 6);
    else PixBltAlphaOpacity(&ref.b, &src, 101, 50, 8, 6, 0, 6, c.opacity);
    DrawSprite(&sprite_, 101, 50, g_pVs4, 1, 1, c.alpha, 0, 0);
    EXPECT_TRUE(ref.Same(g_pVs4));
    EXPECT_EQ(g_pVsCurrent, g_pVs4);  // the present target is put back
  }
  // A cell count that leaves no whole row per cell draws nothing.
  ScreenCopy before(g_pVs4);
  DrawSprite(&sprite_, 0, 0, g_pVs4, 0, 20, 255, 0, 0);
  DrawSprite(&sprite_, 0, 0, g_pVs4, 0, -1, 255, 0, 0);
  EXPECT_TRUE(before.Same(g_pVs4));
}

TEST_P(SpriteDraw, Class2OpacityAndMode5OnTheScreen) {
  // One opaque white pixel over black shows the opacity the blend used.
  Decode(&sprite_, WriteAbm32(2, 1, Pixels(2, Rgba{255, 255, 255, 255})));
  Fill(g_pVs4, {0, 0, 0, 0});
  sprite_.m_nClass = 2;
  DrawSprite(&sprite_, 10, 10, g_pVs4, 0, 0, 255, 0, 0);
  const int classTwo = At(g_pVs4, 10, 10)[0];
  sprite_.m_nClass = 0;
  sprite_.m_nBlend = 5;
  DrawSprite(&sprite_, 20, 10, g_pVs4, 0, 0, 255, 0, 0);
  const int modeFive = At(g_pVs4, 20, 10)[0];
  // Plain path: 255 * (255 * k >> 8) >> 8; the lane path halves the factor.
  if (GetParam() == 0) {
    EXPECT_EQ(classTwo, 176);  // k = 178
    EXPECT_EQ(modeFive, 125);  // k = 127
  } else {
    EXPECT_NEAR(classTwo, 176, 2);
    EXPECT_NEAR(modeFive, 125, 2);
  }
}

TEST_P(SpriteDraw, Kind24CopiesAddsOrBlends) {
  Decode(&sprite_, WriteBmp24(6, 4, PatternPixels(6, 4, 9)));
  ASSERT_EQ(sprite_.m_nKind, 24);
  CBuffer src;
  src.AttachBits(32, 6, 4, sprite_.m_pPixels);
  const struct {
    int blend, alpha;
    int mode;  // 0 copy, 1 add, 2 constant alpha
  } cases[] = {{0, 255, 0}, {1, 255, 1}, {0, 100, 2}, {3, 255, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "blend " << c.blend << " alpha " << c.alpha);
    sprite_.m_nBlend = static_cast<uint8_t>(c.blend);
    ScreenCopy ref(g_pVs4);
    if (c.mode == 0) PixBltCopy(&ref.b, &src, -2, 700, 6, 4, 0, 0);
    else if (c.mode == 1) PixBltAdd(&ref.b, &src, 0, 700, 4, 4, 2, 0);
    else PixBltConstAlpha(&ref.b, &src, 0, 700, 4, 4, 2, 0, c.alpha);
    DrawSprite(&sprite_, -2, 700, g_pVs4, 0, 0, c.alpha, 0, 0);
    EXPECT_TRUE(ref.Same(g_pVs4));
  }
}

TEST_P(SpriteDraw, PalettedKinds) {
  // Kind 8: index 0 leaves the screen, other indexes write their colour with alpha 0.
  Palette pal(256);
  pal[1] = {10, 20, 30, 0};
  pal[2] = {200, 100, 50, 0};
  Decode(&sprite_, WriteBmp8(3, 1, {0, 1, 2}, pal));
  ASSERT_EQ(sprite_.m_nKind, 8);
  const Px under = At(g_pVs4, 40, 40);
  DrawSprite(&sprite_, 40, 40, g_pVs4, 0, 0, 255, 0, 0);
  EXPECT_EQ(At(g_pVs4, 40, 40), under);
  EXPECT_EQ(At(g_pVs4, 41, 40), (Px{10, 20, 30, 0}));
  EXPECT_EQ(At(g_pVs4, 42, 40), (Px{200, 100, 50, 0}));
  GrpImageRelease(&sprite_);
  sprite_ = GrpImage{};

  // Kind -8: the alpha plane blends through the product table.
  Decode(&sprite_, WriteAbmIndexed(4, 1, {1, 1, 2, 2}, {0, 255, 128, 30}, pal));
  ASSERT_EQ(sprite_.m_nKind, -8);
  Fill(g_pVs4, {100, 50, 0, 9});
  DrawSprite(&sprite_, 0, 0, g_pVs4, 0, 0, 255, 0, 0);
  auto mix = [](int d, int s, int a) { return std::min(255, (255 - a) * d / 255 + a * s / 255); };
  EXPECT_EQ(At(g_pVs4, 0, 0), (Px{100, 50, 0, 9}));
  EXPECT_EQ(At(g_pVs4, 1, 0), (Px{10, 20, 30, 0}));
  EXPECT_EQ(At(g_pVs4, 2, 0), (Px{uint8_t(mix(100, 200, 128)), uint8_t(mix(50, 100, 128)), uint8_t(mix(0, 50, 128)), 0}));
  EXPECT_EQ(At(g_pVs4, 3, 0), (Px{uint8_t(mix(100, 200, 30)), uint8_t(mix(50, 100, 30)), uint8_t(mix(0, 50, 30)), 0}));
}

TEST_P(SpriteDraw, TheBackgroundClearsToBlackUnlessItCoversTheScreen) {
  Cmd(Cmd_spr, "(2)");
  GrpImage* s0 = g_ppSprites[0];
  const std::vector<uint8_t> full = WriteBmp24(1280, 720, Pixels(1280 * 720, Rgba{40, 40, 40, 0}));
  const struct {
    const char* what;
    std::vector<uint8_t> picture;
    int entry, x, blend, alpha;
    Px corner;  // pixel (0, 0) afterwards, over a screen of 9s
  } cases[] = {
      {"covering copy", full, 0, 0, 0, 255, {40, 40, 40, 0}},
      {"one pixel right", full, 0, 1, 0, 255, {0, 0, 0, 0}},
      {"covering add", full, 0, 0, 1, 255, {40, 40, 40, 0}},
      {"small picture", WriteBmp24(4, 4, Pixels(16, Rgba{40, 40, 40, 0})), 0, 100, 0, 255, {0, 0, 0, 0}},
      {"not the background", WriteBmp24(4, 4, Pixels(16, Rgba{40, 40, 40, 0})), 1, 100, 0, 255, {9, 9, 9, 9}},
      {"kind 32 never", WriteAbm32(4, 4, Pixels(16, Rgba{40, 40, 40, 255})), 0, 100, 0, 255, {9, 9, 9, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GrpImage* s = g_ppSprites[c.entry];
    GrpImageRelease(s);
    *s = GrpImage{};
    Decode(s, c.picture);
    s->m_nBlend = static_cast<uint8_t>(c.blend);
    Fill(g_pVs4, {9, 9, 9, 9});
    DrawSprite(s, c.x, 0, g_pVs4, 0, 0, c.alpha, 0, 0);
    const Px got = At(g_pVs4, 0, 0);
    EXPECT_EQ((Px{got[0], got[1], got[2], 0}), (Px{c.corner[0], c.corner[1], c.corner[2], 0}));
  }
  // Blended at alpha 100 the covering picture goes over black.
  GrpImageRelease(s0);
  *s0 = GrpImage{};
  Decode(s0, full);
  Fill(g_pVs4, {200, 200, 200, 0});
  DrawSprite(s0, 0, 0, g_pVs4, 0, 0, 100, 0, 0);
  EXPECT_LT(At(g_pVs4, 5, 5)[0], 40);
}

TEST_P(SpriteDraw, Kind3StepsThroughItsSequence) {
  AnimSpec spec;
  spec.kind = 3;
  spec.width = 2;
  spec.height = 2;
  spec.frames = {Pixels(4, Rgba{10, 0, 0, 255}), Pixels(4, Rgba{20, 0, 0, 255}), Pixels(4, Rgba{30, 0, 0, 255})};
  spec.steps = {{0, {2, 0, 1}}, {0, {1}}};
  Decode(&sprite_, WriteAbmAnim(spec));
  // Alpha 255 blends to within a step or two of the frame (the lane path halves the factor).
  const int expect[] = {30, 10, 20, 30, 10};
  for (int want : expect) {
    DrawSprite(&sprite_, 5, 5, g_pVs4, 0, 0, 255, 0, 0);
    EXPECT_NEAR(At(g_pVs4, 6, 6)[0], want, 2);
  }
  // A current step or sequence past the table (from a save) is cut to what exists.
  sprite_.m_nCurSeq = 1;
  sprite_.m_nCurStep = 40;
  DrawSprite(&sprite_, 5, 5, g_pVs4, 0, 0, 255, 0, 0);
  EXPECT_NEAR(At(g_pVs4, 6, 6)[0], 20, 2);
  EXPECT_EQ(sprite_.m_nCurStep, 0);
  sprite_.m_nCurSeq = 9;
  DrawSprite(&sprite_, 5, 5, g_pVs4, 0, 0, 255, 0, 0);
  EXPECT_NEAR(At(g_pVs4, 6, 6)[0], 10, 2);
}

TEST_P(SpriteDraw, Kind1ComposesOverItsFirstFrame) {
  AnimSpec spec;
  spec.kind = 1;
  spec.width = 2;
  spec.height = 1;
  // Frame 1: one opaque pixel and one transparent one, which shows frame 0 beneath.
  spec.frames = {Pixels(2, Rgba{50, 60, 70, 255}), Pixels{Rgba{1, 2, 3, 255}, Rgba{0, 0, 0, 0}}};
  spec.steps = {{0, {1}}};
  Decode(&sprite_, WriteAbmAnim(spec));
  Fill(g_pVs4, {9, 9, 9, 9});
  DrawSprite(&sprite_, 0, 0, g_pVs4, 0, 0, 255, 0, 0);
  auto bgr = [](Px p) { return Px{p[0], p[1], p[2], 0}; };
  EXPECT_EQ(bgr(At(g_pVs4, 0, 0)), (Px{1, 2, 3, 0}));
  EXPECT_EQ(bgr(At(g_pVs4, 1, 0)), (Px{50, 60, 70, 0}));
}

// A kind-2 picture: an 8 x 8 base of grey 10, a moving part at (2, 2) with cells of grey 100
// and 200, a blinking part at (5, 0) with a cell of grey 150, and a mouth at (0, 5) of grey 250.
// (Alpha 255 blends to within one step of the colour, so the probes allow for it.)
std::vector<uint8_t> FacePicture() {
  auto solid = [](int w, int h, uint8_t v) { return Pixels(w * h, Rgba{v, v, v, 255}); };
  CellAnimSpec spec;
  spec.cells = {{0, 0, 8, 8, 0, solid(8, 8, 10)},   {2, 2, 2, 2, 1, solid(2, 2, 100)},
                {2, 2, 2, 2, 1, solid(2, 2, 200)}, {5, 0, 2, 2, 2, solid(2, 2, 150)},
                {0, 5, 2, 2, 3, solid(2, 2, 250)}};
  spec.steps = {{0, {0}}, {0, {1, 2, 0}}, {1, {0, 3}}, {2, {4, 0}}};
  return WriteAbmCells(spec);
}

TEST_P(SpriteDraw, Kind2GroupsStepBlinkAndFollowTheVoice) {
  Decode(&sprite_, FacePicture());
  ASSERT_EQ(sprite_.m_nKind, 2);
  ASSERT_EQ(sprite_.m_nSequences, 4);
  constexpr int kNear = 3;  // the lane path halves the factor
  auto grey = [](int x, int y) { return static_cast<int>(At(g_pVs4, x, y)[0]); };
  const int part[] = {100, 200, 10, 100};
  for (int want : part) {
    DrawSprite(&sprite_, 100, 100, g_pVs4, 0, 0, 255, 0, 0);
    EXPECT_NEAR(grey(100, 100), 10, kNear);
    EXPECT_NEAR(grey(102, 102), want, kNear);
    EXPECT_NEAR(grey(100, 105), 10, kNear);  // no voice: the mouth rests
  }
  // The blink waits a random 1..127 draws at its rest frame, then shows its other frame once.
  int draws = 0;
  while (std::abs(grey(105, 100) - 150) > kNear && draws < 200) {
    DrawSprite(&sprite_, 100, 100, g_pVs4, 0, 0, 255, 0, 0);
    ++draws;
  }
  EXPECT_LE(draws, 129);
  ASSERT_NEAR(grey(105, 100), 150, kNear);
  DrawSprite(&sprite_, 100, 100, g_pVs4, 0, 0, 255, 0, 0);
  EXPECT_NEAR(grey(105, 100), 10, kNear);

  // While a voice speaks the mouth takes its frames; a resting voice keeps it shut.
  static int lip;
  g_SceneLinks.MouthLipSync = [](const GrpImage*, int group, uint32_t) { return group == 3 ? lip : 0; };
  lip = 1;
  sprite_.m_ppGroups[3]->nCurStep = 0;
  DrawSprite(&sprite_, 100, 100, g_pVs4, 0, 0, 255, 0, 0);
  EXPECT_NEAR(grey(100, 105), 250, kNear);
  lip = 2;
  sprite_.m_ppGroups[3]->nCurStep = 0;
  DrawSprite(&sprite_, 100, 100, g_pVs4, 0, 0, 255, 0, 0);
  EXPECT_NEAR(grey(100, 105), 10, kNear);
  // The record's own place is not moved by drawing elsewhere.
  EXPECT_EQ(sprite_.m_nX, 0);
  EXPECT_EQ(sprite_.m_nY, 0);
}

TEST_P(SpriteDraw, APartOfAPictureStaysInsideIt) {
  // The window frame under a rectangle: the part asked for is cut to the picture on every side.
  Decode(&sprite_, WriteAbm32(6, 4, Pixels(24, Rgba{0, 0, 200, 255})));
  Fill(g_pVs4, {9, 9, 9, 9});
  CBuffer* vs4 = ScreenPixels(g_pVs4);
  DrawSpriteRect(&sprite_, -3, -2, 20, 20, vs4, 100, 100, 255);
  EXPECT_EQ(At(g_pVs4, 102, 101), (Px{9, 9, 9, 9}));  // left of and above the picture: nothing
  EXPECT_NEAR(At(g_pVs4, 103, 102)[2], 200, 2);       // its top-left pixel
  EXPECT_NEAR(At(g_pVs4, 108, 105)[2], 200, 2);       // its bottom-right pixel
  EXPECT_EQ(At(g_pVs4, 109, 105), (Px{9, 9, 9, 9}));
  EXPECT_EQ(At(g_pVs4, 108, 106), (Px{9, 9, 9, 9}));
  DrawSpriteRect(&sprite_, 6, 0, 5, 5, vs4, 300, 300, 255);  // wholly outside: nothing
  EXPECT_EQ(At(g_pVs4, 300, 300), (Px{9, 9, 9, 9}));

  // A paletted frame through its alpha plane at the window opacity.
  GrpImageRelease(&sprite_);
  sprite_ = GrpImage{};
  Palette pal(256);
  pal[1] = {0, 0, 255, 0};
  Decode(&sprite_, WriteAbmIndexed(2, 1, {1, 1}, {255, 255}, pal));
  Fill(g_pVs4, {0, 0, 0, 0});
  DrawSpriteRect(&sprite_, 0, 0, 2, 1, vs4, 0, 0, 70 * 255 / 100);
  EXPECT_EQ(At(g_pVs4, 0, 0)[2], 178 * 255 / 255);
}

INSTANTIATE_TEST_SUITE_P(KernelPaths, SpriteDraw, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "Lanes" : "Plain"; });

}  // namespace
}  // namespace zor_test
