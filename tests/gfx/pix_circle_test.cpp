// The iris and the flying pieces.
#include "gfx/pix_circle.h"

#include "tests/gfx/pix_fixture.h"

using namespace pixtest;

namespace {
// Each buffer has its own colour, so one channel tells where a pixel came from: 1 inner, 2 outer,
// 3 not drawn. The pictures have alpha 0 and the destination 77, so a copied alpha would show.
struct Screens {
  Buf inner{1280, 720}, outer{1280, 720}, dst{1280, 720};
  Screens() {
    inner.fill({1, 1, 1, 0});
    outer.fill({2, 2, 2, 0});
    dst.fill({3, 3, 3, 77});
  }
};
}  // namespace

TEST(PixTransBoxOpen, RadiusZeroAndTwo) {
  Screens s;
  // Radius 0 still draws row 360, wholly from the outer picture, and leaves the rows next to it
  // alone.
  PixTransBoxOpen(s.dst.get(), s.inner.get(), s.outer.get(), 0);
  EXPECT_EQ(s.dst.at(0, 360), (Px{2, 2, 2, 77}));
  EXPECT_EQ(s.dst.at(640, 360), (Px{2, 2, 2, 77}));
  EXPECT_EQ(s.dst.at(1279, 360), (Px{2, 2, 2, 77}));
  EXPECT_EQ(s.dst.at(640, 359), (Px{3, 3, 3, 77}));
  EXPECT_EQ(s.dst.at(640, 361), (Px{3, 3, 3, 77}));

  Screens t;
  PixTransBoxOpen(t.dst.get(), t.inner.get(), t.outer.get(), 2);
  // Row 360 and 359/361: columns 638..641 inner; rows 358/362 end with the span 639..640.
  for (int y : {359, 360, 361}) {
    EXPECT_EQ(t.dst.at(637, y)[0], 2) << y;
    EXPECT_EQ(t.dst.at(638, y)[0], 1) << y;
    EXPECT_EQ(t.dst.at(641, y)[0], 1) << y;
    EXPECT_EQ(t.dst.at(642, y)[0], 2) << y;
  }
  for (int y : {358, 362}) {
    EXPECT_EQ(t.dst.at(638, y)[0], 2) << y;
    EXPECT_EQ(t.dst.at(639, y)[0], 1) << y;
    EXPECT_EQ(t.dst.at(640, y)[0], 1) << y;
    EXPECT_EQ(t.dst.at(641, y)[0], 2) << y;
  }
  // The rows just past the circle stay bare: the outer picture is drawn only beside the circle,
  // not above or below it.
  EXPECT_EQ(t.dst.at(640, 357)[0], 3);
  EXPECT_EQ(t.dst.at(640, 363)[0], 3);
  // A null picture leaves its part alone; a negative radius or one past the screen is safe.
  Screens u;
  PixTransBoxOpen(u.dst.get(), nullptr, u.outer.get(), 2);
  EXPECT_EQ(u.dst.at(640, 360)[0], 3);
  EXPECT_EQ(u.dst.at(600, 360)[0], 2);
  // The centre still holds 3 from the call before, so this shows that a negative radius draws no
  // inner pixel.
  PixTransBoxOpen(u.dst.get(), u.inner.get(), nullptr, -1);
  EXPECT_EQ(u.dst.at(640, 360)[0], 3);
  // The corner is about 734 pixels from the centre (640, 360), so a radius of 900 covers it with
  // the inner picture.
  PixTransBoxOpen(u.dst.get(), u.inner.get(), u.outer.get(), 900);
  EXPECT_EQ(u.dst.at(0, 0)[0], 1);
}

TEST(PixTransScatter, TablesAndTheEnds) {
  EXPECT_EQ(g_anScatterStartX[0], 12);
  // The starts are 25 apart from a truncated 12: 12 + 2 * 25 = 62 and 12 + 31 * 25 = 787.
  EXPECT_EQ(g_anScatterStartX[2], 62);
  EXPECT_EQ(g_anScatterStartX[31], 787);
  EXPECT_EQ(g_anScatterStartY[0], 9);
  EXPECT_EQ(g_anScatterStartY[32], 27);  // 9 + 18.75 = 27.75
  // The last row counts on from the truncated 9: 9 + 31 * 18.75 = 590.25, stored as 590.
  EXPECT_EQ(g_anScatterStartY[1023], 590);
  const int tx[4] = {391, 742, 34, 600}, ty[4] = {21, 381, 117, 223};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(g_anScatterTargetX[k], tx[k]);
    EXPECT_EQ(g_anScatterTargetY[k], ty[k]);
  }
  for (int k = 0; k < 1024; ++k) {
    // Targets stay within 800 by 600, although the buffers drawn on below are 1280 by 720.
    ASSERT_TRUE(g_anScatterTargetX[k] >= 0 && g_anScatterTargetX[k] < 800);
    ASSERT_TRUE(g_anScatterTargetY[k] >= 0 && g_anScatterTargetY[k] < 600);
  }

  Buf src(1280, 720), dst(1280, 720);
  src.noise(11);
  dst.fill({5, 5, 5, 5});
  // At 1.0 no piece is drawn, so the fill must survive whole. The 0.0 call can then reuse the same
  // buffer.
  PixTransScatter(dst.get(), src.get(), 1.0f);
  EXPECT_EQ(dst.bytes(), std::vector<uint8_t>(1280 * 720 * 4, 5));
  PixTransScatter(dst.get(), src.get(), 0.0f);
  // Piece 0 sits at (19, 10) with radius 9 and is copied onto itself; (0, 0) is outside it.
  Px p = src.at(19, 10);
  // Only the colours are copied; alpha keeps the 5 of the fill.
  p[3] = 5;
  EXPECT_EQ(dst.at(19, 10), p);
  // Nine columns left of the centre, the first column of the radius 9 span.
  p = src.at(10, 10);
  p[3] = 5;
  EXPECT_EQ(dst.at(10, 10), p);
  EXPECT_EQ(dst.at(0, 0), (Px{5, 5, 5, 5}));
}

TEST(PixTransScatterPiece, MovesACircleAndCutsIt) {
  Buf src(16, 16), dst(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) src.set(x, y, {uint8_t(x), uint8_t(y), 0, 0});
  dst.fill({99, 99, 99, 99});
  // Source centre (8, 8) lands on (1, 14), so (0, 14) reads (7, 8). Column -1 and row 16 of the
  // circle fall outside and are cut.
  PixTransScatterPiece(dst.get(), src.get(), 1, 14, 8, 8, 2);
  EXPECT_EQ(dst.at(1, 14), (Px{8, 8, 0, 99}));
  EXPECT_EQ(dst.at(0, 14), (Px{7, 8, 0, 99}));
  EXPECT_EQ(dst.at(2, 15), (Px{9, 9, 0, 99}));  // row +1 spans -2..1
  EXPECT_EQ(dst.at(3, 14), (Px{99, 99, 99, 99}));  // span ends before +2
  PixTransScatterPiece(dst.get(), src.get(), 1, 1, 1, 1, -1);
  EXPECT_EQ(dst.at(1, 1), (Px{99, 99, 99, 99}));
}
