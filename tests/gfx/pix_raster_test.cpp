// The raster distortions and their run-downs.
#include "gfx/pix_raster.h"

#include <cmath>

#include "tests/gfx/pix_fixture.h"

using namespace pixtest;

namespace {
struct Raster {
  Buf screen{64, 720}, dst{64, 720};
  Raster() {
    Coordinates(screen);
    g_nRasterPhase = 0;
    g_nRasterAmp = 0;
    g_nWobbleCount = 0;
    g_nShakeCount = 0;
  }
  // The source row and column offset that dst row y shows (B holds the column, G the row).
  int RowOf(int y) const { return dst.at(32, y)[1] | ((y >> 8) << 8); }
};
}  // namespace

TEST(PixRasterSine, Table) {
  for (int i = 0; i <= 64; ++i)
    EXPECT_EQ(g_anRasterSine[i], static_cast<uint32_t>(std::floor(32 + 32 * std::sin(2 * M_PI * i / 64) + 0.5)));
  EXPECT_EQ(g_anRasterSine[16], 64u);
  EXPECT_EQ(g_anRasterSine[48], 0u);
  EXPECT_EQ(g_anRasterSine[64], 32u);
}

TEST(PixRasterRipple, RowShiftsByPhase) {
  Raster r;
  g_nRasterAmp = 64;
  g_nRasterPhase = 62;
  EXPECT_EQ(PixRasterRipple(r.dst.get(), r.screen.get(), 1, 0), 0);
  // Rows 0, 1 phase 62 (26: 3 right), row 2 phase 63 alone (29: 1 right), rows 3, 4 phase 0
  // (no shift), rows 5, 6 phase 1 (35: 1 left). shiftOf is positive for a move to the left.
  auto shiftOf = [&](int y) { return static_cast<int>(r.dst.at(20, y)[0]) - 20; };
  EXPECT_EQ(shiftOf(0), -3);
  EXPECT_EQ(shiftOf(1), -3);
  EXPECT_EQ(shiftOf(2), -1);
  EXPECT_EQ(shiftOf(3), 0);
  EXPECT_EQ(shiftOf(4), 0);
  EXPECT_EQ(shiftOf(5), 1);
  EXPECT_EQ(shiftOf(6), 1);
  EXPECT_EQ(shiftOf(7), 3);  // phase 2: 38
  // Phase 16 (rows 3 + 32, 3 + 33): 16 pixels left, the uncovered right end 0.
  EXPECT_EQ(shiftOf(35), 16);
  EXPECT_EQ(r.dst.at(63, 35), (Px{0, 0, 0, 0}));
  EXPECT_EQ(r.dst.at(47, 35)[0], 63);
  // Phase 48 (rows 3 + 96, 3 + 97): 16 right, the left end 0.
  EXPECT_EQ(r.dst.at(15, 99), (Px{0, 0, 0, 0}));
  EXPECT_EQ(r.dst.at(16, 99)[0], 0);
  EXPECT_EQ(g_nRasterPhase, 62);  // no update: nothing advances
  EXPECT_EQ(g_nRasterAmp, 64);
  PixRasterRipple(r.dst.get(), r.screen.get(), 1, 1);
  EXPECT_EQ(g_nRasterPhase, 63);
  EXPECT_EQ(g_nRasterAmp, 64);
  PixRasterRipple(r.dst.get(), r.screen.get(), 1, 1);
  EXPECT_EQ(g_nRasterPhase, 0);
}

TEST(PixRasterRipple, StartAndRunDown) {
  Raster r;
  g_nRasterAmp = 40;
  g_nRasterPhase = 9;
  EXPECT_EQ(PixRasterRipple(r.dst.get(), r.screen.get(), 0, 1), 0);
  EXPECT_EQ(g_nRasterPhase, 1);
  EXPECT_EQ(g_nRasterAmp, 2);
  for (int i = 0; i < 40; ++i) PixRasterRipple(r.dst.get(), r.screen.get(), 1, 1);
  EXPECT_EQ(g_nRasterAmp, 64);
  // Stopping: -4 then +2 per update frame; 0 after 32 frames, reported on that frame.
  for (int frame = 1; frame <= 32; ++frame) {
    const int done = PixRasterRipple(r.dst.get(), r.screen.get(), 2, 1);
    ASSERT_EQ(done, frame == 32 ? 1 : 0) << frame;
    ASSERT_EQ(g_nRasterAmp, 64 - 2 * frame);
  }
  EXPECT_EQ(PixRasterRipple(r.dst.get(), r.screen.get(), 2, 1), 1);
  EXPECT_EQ(g_nRasterAmp, 0);  // -4 clamps to -2, +2
}

TEST(PixRasterWobble, RunsOfBandsStackedFromTheTop) {
  Raster r;
  r.dst.fill({7, 7, 7, 7});
  EXPECT_EQ(PixRasterWobble(r.dst.get(), r.screen.get(), 1, 1), 0);
  // q = 12. Phases 0..2 change nothing (rows 0..35 as they are); phases 3..7 are a run one row
  // shorter each: source rows 36..95 onto 55 rows 36..90; phase 8 two shorter: 96..107 onto 91..100.
  EXPECT_EQ(r.dst.at(5, 35)[1], 35);
  EXPECT_EQ(r.dst.at(5, 36)[1], 36);
  EXPECT_EQ(r.dst.at(5, 90)[1], 36 + static_cast<int>(54.0L * 60 / 55 + 0.5L));
  EXPECT_EQ(r.dst.at(5, 91)[1], 96);
  EXPECT_EQ(r.dst.at(5, 101)[1], 108);
  EXPECT_EQ(g_nWobbleCount, 1);
  g_nWobbleCount = 33;
  EXPECT_EQ(PixRasterWobble(r.dst.get(), r.screen.get(), 2, 0), 1);
  EXPECT_EQ(g_nWobbleCount, 0);
  EXPECT_EQ(g_nRasterAmp, 0);
}

TEST(PixRasterShake, AlternatingCrops) {
  Raster r;
  g_nRasterAmp = 99;
  EXPECT_EQ(PixRasterShake(r.dst.get(), r.screen.get(), 1, 1), 0);
  EXPECT_EQ(g_nRasterAmp, 64);
  EXPECT_EQ(r.dst.at(0, 5)[0], 0);  // even count: columns 0..W-17
  EXPECT_EQ(g_nShakeCount, 1);
  PixRasterShake(r.dst.get(), r.screen.get(), 1, 1);
  EXPECT_EQ(r.dst.at(0, 5)[0], 16);  // odd count: columns 16..W-1
  EXPECT_EQ(r.dst.at(63, 5)[0], 63);
  g_nShakeCount = 40;
  EXPECT_EQ(PixRasterShake(r.dst.get(), r.screen.get(), 2, 0), 1);
  EXPECT_EQ(g_nShakeCount, 0);
  EXPECT_EQ(PixRasterShake(r.dst.get(), r.screen.get(), 0, 0), 0);
  EXPECT_EQ(g_nRasterPhase, 0);
}
