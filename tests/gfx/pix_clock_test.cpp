// Clock wipes on the 1280 x 720 screen.
#include "gfx/pix_trans.h"

#include "tests/gfx/pix_fixture.h"

using namespace pixtest;

namespace {
// 'F' first, 'S' second, '.' untouched, per column of a row.
struct Clock {
  Buf first{1280, 720}, second{1280, 720}, dst{1280, 720};
  Clock() {
    first.fill({1, 0, 0, 0});
    second.fill({2, 0, 0, 0});
    dst.fill({3, 0, 0, 0});
  }
  char At(int x, int y) const { return "?FS."[dst.at(x, y)[0] & 3]; }
  // The columns [x0, x1) of row y all show c.
  bool Run(int y, int x0, int x1, char c) const {
    for (int x = x0; x < x1; ++x)
      if (At(x, y) != c) return false;
    return true;
  }
};
}  // namespace

TEST(PixTransClock90, DiagonalAt45Degrees) {
  Clock c;
  PixTransClock90(c.dst.get(), c.first.get(), c.second.get(), 0.5f);
  // Upper right, row 0 (d = 359): first on 640..998.
  EXPECT_TRUE(c.Run(0, 640, 999, 'F'));
  EXPECT_TRUE(c.Run(0, 999, 1280, 'S'));
  EXPECT_TRUE(c.Run(359, 640, 1280, 'S'));  // d = 0
  // Lower right, row 360 (d = 1): second on 640, first from 641.
  EXPECT_TRUE(c.Run(360, 640, 641, 'S'));
  EXPECT_TRUE(c.Run(360, 641, 1280, 'F'));
  EXPECT_TRUE(c.Run(500, 640, 781, 'S'));  // d = 141
  EXPECT_TRUE(c.Run(500, 781, 1280, 'F'));
  // Lower left, row 719 (d = 360): first on 280..639.
  EXPECT_TRUE(c.Run(719, 0, 280, 'S'));
  EXPECT_TRUE(c.Run(719, 280, 640, 'F'));
  // Upper left, row 0 (d = 359): first on 0..280.
  EXPECT_TRUE(c.Run(0, 0, 281, 'F'));
  EXPECT_TRUE(c.Run(0, 281, 640, 'S'));
}

TEST(PixTransClock90, EndsShowOnePicture) {
  Clock a, b;
  PixTransClock90(a.dst.get(), a.first.get(), a.second.get(), 0.0f);
  PixTransClock90(b.dst.get(), b.first.get(), b.second.get(), 1.0f);
  for (int y : {0, 359, 360, 719}) {
    EXPECT_TRUE(a.Run(y, 0, 1280, 'S')) << y;
    EXPECT_TRUE(b.Run(y, 0, 1280, 'F')) << y;
  }
}

TEST(PixTransClock360, OneHandPastTheFirstQuadrant) {
  Clock c;
  PixTransClock360(c.dst.get(), c.first.get(), c.second.get(), 0.3f);  // theta = 108
  for (int y : {0, 200, 359}) EXPECT_TRUE(c.Run(y, 640, 1280, 'F')) << y;
  // Lower right, phi = 18: row 360 (d = 1) gives x = trunc(640 / 256) = 2.
  EXPECT_TRUE(c.Run(360, 640, 642, 'S'));
  EXPECT_TRUE(c.Run(360, 642, 1280, 'F'));
  EXPECT_EQ(c.At(640, 719), 'S');
  // The left quadrants are not written.
  for (int y : {0, 359, 360, 719}) EXPECT_TRUE(c.Run(y, 0, 640, '.')) << y;
  Clock all;
  PixTransClock360(all.dst.get(), all.first.get(), all.second.get(), 1.0f);
  for (int y : {0, 359, 360, 719}) EXPECT_TRUE(all.Run(y, 0, 1280, 'F')) << y;
  Clock none;
  PixTransClock360(none.dst.get(), none.first.get(), none.second.get(), 0.0f);
  EXPECT_TRUE(none.Run(100, 0, 1280, '.'));
}
