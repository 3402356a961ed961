// Screen zoom, rotate-and-zoom and rotation about a point.
#include "gfx/pix_rotate.h"

#include "tests/gfx/pix_fixture.h"

using namespace pixtest;


TEST(PixZoomScreen, InOutAndTheOutRectangle) {
  Buf src(1280, 720), dst(1280, 720);
  Coordinates(src);
  PixZoomRect out{-1, -1, -1, -1};
  PixZoomScreen(dst.get(), src.get(), 2.0, &out, 1);
  EXPECT_EQ(out.x, -1);  // zooming in reports nothing
  EXPECT_EQ(dst.at(0, 0), WithAlpha(src.at(320, 180), 0));
  EXPECT_EQ(dst.at(1279, 719), WithAlpha(src.at(959, 539), 0));
  EXPECT_EQ(dst.at(1, 1), WithAlpha(src.at(321, 181), 0));  // n(1) = trunc(1 * 640 / 1280 + 0.5) = 1
  EXPECT_EQ(dst.at(2, 2), WithAlpha(src.at(321, 181), 0));
  Buf out2(1280, 720);
  out2.fill({1, 2, 3, 4});
  PixZoomScreen(out2.get(), src.get(), 0.5, &out, 1);
  EXPECT_EQ(out.x, 320);
  EXPECT_EQ(out.y, 180);
  EXPECT_EQ(out.w, 640);
  EXPECT_EQ(out.h, 360);
  EXPECT_EQ(out2.at(320, 180), (Px{0, 0, 0, 4}));
  EXPECT_EQ(out2.at(319, 180), (Px{1, 2, 3, 4}));
  EXPECT_EQ(out2.at(960, 540), (Px{1, 2, 3, 4}));
  Px far = src.at(1278, 718);
  far[3] = 4;
  EXPECT_EQ(out2.at(959, 539), far);
  // Without the draw flag only the rectangle is reported.
  Buf none(1280, 720);
  PixZoomScreen(none.get(), src.get(), 0.25, &out, 0);
  EXPECT_EQ(out.w, 320);
  EXPECT_EQ(none.at(640, 360), (Px{0, 0, 0, 0}));
}

TEST(PixZoomScreen, HugeFactorKeepsOneSourcePixel) {
  Buf src(1280, 720), dst(1280, 720);
  Coordinates(src);
  PixZoomScreen(dst.get(), src.get(), 5000.0, nullptr, 1);
  Px centre = WithAlpha(src.at(640, 360), 0);
  EXPECT_EQ(dst.at(0, 0), centre);
  EXPECT_EQ(dst.at(1279, 719), centre);
}

TEST(PixRotateZoomScreen, QuarterTurnClockwiseWithBlackCorners) {
  Buf src(1280, 720), dst(1280, 720);
  Coordinates(src);
  dst.fill({9, 9, 9, 9});
  PixRotateZoomScreen(dst.get(), src.get(), 1.0, 90);
  // sin 90 gives 128/128 and cos 0: (i, j) reads (y0 + 640, -x0 + 360).
  EXPECT_EQ(dst.at(0, 0), (Px{0, 0, 0, 9}));  // corner: outside the source
  auto from = [&](int x, int y) {
    Px p = src.at(x, y);
    p[3] = 9;
    return p;
  };
  EXPECT_EQ(dst.at(640, 360), from(640, 360));
  EXPECT_EQ(dst.at(640, 0), from(280, 360));
  EXPECT_EQ(dst.at(1000, 360), from(640, 0));  // right of centre shows the top
  EXPECT_EQ(dst.at(1001, 360), (Px{0, 0, 0, 9}));
  Buf untouched(1280, 720);
  PixRotateZoomScreen(untouched.get(), src.get(), 0.0, 90);
  EXPECT_EQ(untouched.at(640, 360), (Px{0, 0, 0, 0}));
}

TEST(PixBltRotate, SevenBitSineAndCosine) {
  Buf src(128, 129), dst(2, 130);
  Coordinates(src);
  PixBltRotate(dst.get(), 0, 0, src.get(), 2, 130, 0, 0, 30, 0);
  // s = trunc(sin 30 * 128) = 63, c = trunc(cos 30 * 128) = 110: window (0, 128) reads (63, 110).
  EXPECT_EQ(dst.at(0, 128)[0], 63);
  EXPECT_EQ(dst.at(0, 128)[1], 110);
  EXPECT_EQ(dst.at(0, 128)[3], 0);  // alpha kept
}

TEST(PixBltRotate, WindowCutToTheDestinationLessItsPosition) {
  Buf src(4, 4), dst(4, 4);
  Coordinates(src, 1);
  dst.fill({200, 200, 200, 1});
  // Angle 0 copies; at (-2, 3) the window's columns 2, 3 of row 0 reach columns 0, 1 of row 3.
  PixBltRotate(dst.get(), -2, 3, src.get(), 4, 4, 0, 0, 0, 0);
  EXPECT_EQ(dst.at(0, 3), (Px{2, 0, 2, 1}));
  EXPECT_EQ(dst.at(1, 3), (Px{3, 0, 3, 1}));
  EXPECT_EQ(dst.at(2, 3), (Px{200, 200, 200, 1}));
  EXPECT_EQ(dst.at(0, 2), (Px{200, 200, 200, 1}));
  // Points outside the source are left; mode 1 blends by the source alpha (0xA0).
  Buf big(6, 6), small(2, 2);
  small.fill({0, 0, 0, 0xA0});
  big.fill({100, 100, 100, 5});
  PixBltRotate(big.get(), 0, 0, small.get(), 6, 6, 0, 0, 0, 1);
  EXPECT_EQ(big.at(1, 1), (Px{PlainBlend(0, 100, 0xA0), PlainBlend(0, 100, 0xA0), PlainBlend(0, 100, 0xA0), 5}));
  EXPECT_EQ(big.at(2, 1), (Px{100, 100, 100, 5}));
}
