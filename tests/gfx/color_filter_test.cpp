#include "gfx/color_filter.h"

#include "tests/gfx/pix_fixture.h"

using namespace pixtest;

TEST(ColorFilter, EachFilterOnAKnownPixel) {
  // (B, G, R) = (40, 100, 200): y = (77*200 + 151*100 + 28*40) >> 8 = 31620 >> 8 = 123.
  const Px in{40, 100, 200, 77};
  struct Case {
    int f;
    Px want;
  } cases[] = {
      {1, {123, 123, 123, 77}},
      {0, {123, 123, 123, 77}},   // any other number is mono
      {42, {123, 123, 123, 77}},
      {2, {123 - (28 * 123 >> 8), 123 - (8 * 123 >> 8), 123 + (48 * 132 >> 8), 77}},
      {3, {40 - (51 * 40 >> 8), 100 - (51 * 100 >> 8), 200, 77}},
      {4, {40 + (215 >> 3), 75, 150, 77}},
      {5, {215, 155, 55, 77}},
      {6, {40, 100 - (80 * 100 >> 8), 200 + (96 * 55 >> 8), 77}},
      {7, {40 - (96 * 40 >> 8), 100 + (32 * 155 >> 8), 200 - (96 * 200 >> 8), 77}},
      {8, {40 - (192 * 40 >> 8), 100 - (192 * 100 >> 8), 200 + (32 * 55 >> 8), 77}},
  };
  for (const Case& c : cases) {
    Buf b(3, 2);
    b.fill(in);
    PixApplyColorFilter(b.get(), 2, 1, c.f);
    EXPECT_EQ(b.at(1, 0), c.want) << "filter " << c.f;
    EXPECT_EQ(b.at(2, 0), in) << "filter " << c.f << " stays inside w";
    EXPECT_EQ(b.at(0, 1), in) << "filter " << c.f << " stays inside h";
  }
}

TEST(ColorFilter, MonoOfGreenAndNegativeTwice) {
  Buf b(2, 1);
  b.set(0, 0, {0, 255, 0, 9});
  b.set(1, 0, {1, 2, 3, 4});
  PixFilterMono(b.get(), 1, 1);
  EXPECT_EQ(b.at(0, 0), (Px{150, 150, 150, 9}));
  Buf n(16, 4), orig(16, 4);
  n.noise(5);
  orig.noise(5);
  PixFilterNegative(n.get(), 16, 4);
  EXPECT_NE(n.bytes(), orig.bytes());
  PixFilterNegative(n.get(), 99, 99);  // cut to the buffer
  EXPECT_EQ(n.bytes(), orig.bytes());
}
