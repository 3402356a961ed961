// The arithmetic of the effect runners: progress at a clock value, the ends of the counted effects,
// and the offsets and rectangles of the stepped sprite effects.
#include "scene/effect_progress.h"

#include <gtest/gtest.h>

#include <vector>

TEST(EffectProgress, SinglePhaseReachesItsEndAtTheDurationAndSurvivesTheClockWrap) {
  EXPECT_EQ(TransProgress(1000 + 999, 1000, 1000), 255);
  EXPECT_EQ(TransProgress(1000 + 1000, 1000, 1000), 256);
  EXPECT_EQ(TransProgress(500, 0, 1000), 128);
  // The clock wraps between the start and now: 16 ms have passed.
  EXPECT_EQ(TransProgress(6, 0xFFFFFFF6u, 256), 16);
  // An effect left standing for hours still reads as over, never as just begun.
  EXPECT_GE(TransProgress(0x7FFFFFFFu, 0, 1000), 256);
  // A duration of 0 reads as 1000 instead of dividing by zero.
  EXPECT_EQ(TransProgress(500, 0, 0), 128);
}

TEST(EffectProgress, TwoPhaseAndMaskEndAtHalfTheDuration) {
  EXPECT_EQ(TwoPhaseProgress(499, 0, 1000), 2 * (499 * 512 / 1000));
  EXPECT_LT(TwoPhaseProgress(499, 0, 1000), 512);
  EXPECT_EQ(TwoPhaseProgress(500, 0, 1000), 512);
  // Phases: the old picture breaks up over 0..255, the new one forms over 256..511.
  EXPECT_EQ(SplitTwoPhase(128).phase, 0);
  EXPECT_FLOAT_EQ(SplitTwoPhase(128).t, 0.5f);
  EXPECT_EQ(SplitTwoPhase(384).phase, 1);
  EXPECT_FLOAT_EQ(SplitTwoPhase(384).t, 0.5f);
  EXPECT_EQ(SplitTwoPhase(512).phase, 2);
}

TEST(EffectProgress, FadesInCountDownFrom256) {
  EXPECT_EQ(FadeInProgress(0, 0, 1000), 256);
  EXPECT_EQ(FadeInProgress(500, 0, 1000), 128);
  EXPECT_LE(FadeInProgress(1000, 0, 1000), 0);
}

// Counting steps as the runner takes them: a step that finds its effect over draws nothing.
int DrawnWipeSteps(int code, int period) {
  int s = code <= 12 ? 0 : kBlindStart, drawn = 0;
  while (!WipeStepOver(code, s, period)) {
    ++drawn;
    ++s;
  }
  return drawn;
}

TEST(EffectProgress, WipeStepCounts) {
  struct Row {
    int code, period, drawn;
  } rows[] = {
      {9, 12, 12}, {10, 12, 12}, {11, 12, 12}, {12, 12, 12}, {13, 12, 119},
      {14, 12, 119}, {15, 12, 72}, {16, 12, 72}, {9, 1, 1}, {13, 1280, 13},
  };
  for (const Row& r : rows) EXPECT_EQ(DrawnWipeSteps(r.code, r.period), r.drawn) << "code " << r.code;
}

std::vector<int> WipeLines(int code, int s, int period) {
  std::vector<int> v;
  ForEachWipeLine(code, s, period, [&](int p) { v.push_back(p); });
  return v;
}

TEST(EffectProgress, WipeLinesOfAStep) {
  // The sweeping wipe's first two steps copy nothing; the third copies its first two columns.
  EXPECT_TRUE(WipeLines(13, -12, 12).empty());
  EXPECT_TRUE(WipeLines(13, -11, 12).empty());
  EXPECT_EQ(WipeLines(13, -10, 12), (std::vector<int>{2}));
  EXPECT_EQ(WipeLines(13, -9, 12), (std::vector<int>{3, 15}));
  EXPECT_EQ(WipeLines(14, -9, 12), (std::vector<int>{1277, 1265}));
  EXPECT_EQ(WipeLines(16, 1, 12).front(), 719);
  EXPECT_EQ(WipeLines(9, 3, 640), (std::vector<int>{3, 643}));
  EXPECT_EQ(WipeLines(10, 3, 640), (std::vector<int>{637, 1277}));
  EXPECT_EQ(WipeLines(12, 0, 360), (std::vector<int>{360}));
  // Every column or row lies on the screen, at every step of a whole run.
  for (int code = 9; code <= 16; ++code)
    for (int s = code <= 12 ? 0 : kBlindStart; !WipeStepOver(code, s, 7); ++s)
      for (int p : WipeLines(code, s, 7)) {
        ASSERT_GE(p, 0);
        ASSERT_LT(p, code == 9 || code == 10 || code == 13 || code == 14 ? 1280 : 720);
      }
}

TEST(EffectProgress, ShakeOffsets) {
  std::vector<int> dx;
  for (int s = 0; s < ShakeStepCount(48); ++s) dx.push_back(ShakeOffset(48, s).dx);
  EXPECT_EQ(dx, (std::vector<int>{-8, 8, -8, 8, -8, 8}));
  EXPECT_EQ(ShakeOffset(49, 1).dy, 8);
  EXPECT_EQ(ShakeStepCount(50), 4);
  EXPECT_EQ(ShakeOffset(50, 1).dx, 8);
  EXPECT_EQ(ShakeOffset(51, 1).dx, -8);
  EXPECT_EQ(ShakeOffset(51, 2).dy, -8);
}

TEST(EffectProgress, SteppedShakeOf330MsFallsOverTenSteps) {
  const int steps = 330 / 33;
  std::vector<std::pair<int, int>> got;
  for (int s = 0; s < steps; ++s) {
    EffectOffset o = SteppedShakeOffset(s, steps, 20, 10);
    got.push_back({o.dx, o.dy});
  }
  // B <= A: signs (-,-), (+,-), (-,+), (+,+); amplitudes 20 - 2s and 10 - s.
  const std::vector<std::pair<int, int>> want{{-20, -10}, {18, -9}, {-16, 8}, {14, 7}, {-12, -6},
                                              {10, -5},   {-8, 4},  {6, 3},   {-4, -2}, {2, -1}};
  EXPECT_EQ(got, want);
  // B > A swaps the middle two signs.
  EXPECT_EQ(SteppedShakeOffset(1, 10, 10, 20).dx, -9);
  EXPECT_EQ(SteppedShakeOffset(1, 10, 10, 20).dy, 18);
  EXPECT_EQ(SteppedShakeOffset(2, 10, 10, 20).dx, 8);
  // Truncation toward zero in single precision: 7 - 1 * 7 / 3 = 4.67 -> 4.
  EXPECT_EQ(SteppedShakeOffset(1, 3, 7, 0).dx, 4);
  EXPECT_EQ(SteppedShakeOffset(0, 0, 7, 7).dx, 0);  // no steps, no division
}

TEST(EffectProgress, ScreenSqueezeAtItsLargest) {
  EXPECT_EQ(SqueezeT(7), 7);
  EXPECT_EQ(SqueezeT(8), 8);
  EXPECT_EQ(SqueezeT(15), 1);
  const ScreenSqueeze a = ScreenSqueezeRects(54, 8);
  EXPECT_EQ(a.fill.h, 360);
  EXPECT_EQ(a.dst.y, 360);
  EXPECT_EQ(a.src.x, 320);
  EXPECT_EQ(a.src.w, 640);
  const ScreenSqueeze b = ScreenSqueezeRects(61, 8);
  EXPECT_EQ(b.fill.w, 0);
  EXPECT_EQ(b.src.x, 320);
  EXPECT_EQ(b.src.w, 960);  // only 40t columns from the left
  EXPECT_EQ(ScreenSqueezeRects(60, 8).src.w, 640);
  EXPECT_EQ(ScreenSqueezeRects(58, 3).src.y, 67);  // floor(135 / 2)
}

TEST(EffectProgress, SpriteSqueezeClipsToTheScreenAndSkipsEmptyRectangles) {
  const EffectRect c{100, 100, 200, 100};
  EffectRect d = SpriteSqueezeRect(54, c, 8);
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.y, 150);
  EXPECT_EQ(d.w, 400);
  EXPECT_EQ(d.h, 50);
  // Past the left edge: the source loses the same share.
  EffectRect dst{-100, 0, 400, 100}, src{0, 0, 200, 100};
  ASSERT_TRUE(ClipSqueeze(&dst, &src));
  EXPECT_EQ(dst.x, 0);
  EXPECT_EQ(dst.w, 300);
  EXPECT_EQ(src.x, 50);
  EXPECT_EQ(src.w, 150);
  EffectRect dst2{1200, 700, 160, 40}, src2{0, 0, 80, 20};
  ASSERT_TRUE(ClipSqueeze(&dst2, &src2));
  EXPECT_EQ(dst2.w, 80);
  EXPECT_EQ(src2.w, 40);
  EXPECT_EQ(dst2.h, 20);
  EXPECT_EQ(src2.h, 10);
  // An empty clip rectangle (a sprite wholly off the screen) is skipped.
  EffectRect none{0, 0, 0, 50}, any{0, 0, 10, 10};
  EXPECT_FALSE(ClipSqueeze(&none, &any));
  EffectRect off{1300, 0, 10, 10}, s3{0, 0, 10, 10};
  EXPECT_FALSE(ClipSqueeze(&off, &s3));
}

TEST(EffectProgress, SlidesOpacitiesAndTheTurn) {
  EXPECT_EQ(SlideDistance(500, 0, 200, 1000), 100);
  EXPECT_TRUE(SlideOver(200, 200));
  EXPECT_FALSE(SlideOver(199, 200));
  EXPECT_TRUE(SlideOver(-60, -50));  // a negative distance counts down
  EXPECT_EQ(RisingOpacity(500, 0, 1000), 127);
  EXPECT_EQ(FallingOpacity(500, 0, 1000), 128);
  EXPECT_LE(FallingOpacity(1000, 0, 1000), 0);
  EXPECT_EQ(ScaleByElapsed(-300, 250, 0, 1000), -75);
  EXPECT_EQ(RotationDegrees(128, 0), -90);
  EXPECT_EQ(RotationDegrees(0, 1), 0);  // limited to 1: 180 / 255 truncates to 0
  EXPECT_EQ(RotationDegrees(255, 1), 180);
  EXPECT_EQ(AlternateOffset({3, 4}, 1).dy, -4);
  EXPECT_EQ(AlternateOffset({3, 4}, 6).dx, -3);
}
