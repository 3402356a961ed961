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

// Every filter number on black, white and two colours, worked out by hand from each formula
// (B, G, R order; y = (77 R + 151 G + 28 B) >> 8 is 0, 255, 123 and 66 for the four). The alpha
// bytes stay, and so does the pixel past w.
TEST(ColorFilter, EveryFilterNumberOnAFewPixels) {
  const Px in[4] = {{0, 0, 0, 1}, {255, 255, 255, 2}, {40, 100, 200, 3}, {200, 30, 90, 4}};
  struct Case {
    int f;
    const char* what;
    Px want[4];
  } cases[] = {
      {0, "mono", {{0, 0, 0, 1}, {255, 255, 255, 2}, {123, 123, 123, 3}, {66, 66, 66, 4}}},
      {1, "mono", {{0, 0, 0, 1}, {255, 255, 255, 2}, {123, 123, 123, 3}, {66, 66, 66, 4}}},
      // B = y - 28y/256, G = y - 8y/256, R = y + 48(255 - y)/256
      {2, "sepia", {{0, 0, 47, 1}, {228, 248, 255, 2}, {110, 120, 147, 3}, {59, 64, 101, 4}}},
      // B and G lose 51/256
      {3, "warm", {{0, 0, 0, 1}, {205, 205, 255, 2}, {33, 81, 200, 3}, {161, 25, 90, 4}}},
      // B gains an eighth of its distance to 255; G and R lose a quarter
      {4, "cold", {{31, 0, 0, 1}, {255, 192, 192, 2}, {66, 75, 150, 3}, {206, 23, 68, 4}}},
      {5, "negative", {{255, 255, 255, 1}, {0, 0, 0, 2}, {215, 155, 55, 3}, {55, 225, 165, 4}}},
      // G loses 80/256; R gains 96/256 of its distance to 255
      {6, "magenta", {{0, 0, 95, 1}, {255, 176, 255, 2}, {40, 69, 220, 3}, {200, 21, 151, 4}}},
      // B and R lose 96/256; G gains 32/256 of its distance
      {7, "green", {{0, 31, 0, 1}, {160, 255, 160, 2}, {25, 119, 125, 3}, {125, 58, 57, 4}}},
      // B and G lose 192/256; R gains 32/256 of its distance
      {8, "red", {{0, 0, 31, 1}, {64, 64, 255, 2}, {10, 25, 206, 3}, {50, 8, 110, 4}}},
      {9, "mono", {{0, 0, 0, 1}, {255, 255, 255, 2}, {123, 123, 123, 3}, {66, 66, 66, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "filter " << c.f << " (" << c.what << ")");
    Buf b(5, 1);
    for (int x = 0; x < 4; ++x) b.set(x, 0, in[x]);
    b.set(4, 0, {9, 8, 7, 6});
    PixApplyColorFilter(b.get(), 4, 1, c.f);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(b.at(x, 0), c.want[x]) << "pixel " << x;
    EXPECT_EQ(b.at(4, 0), (Px{9, 8, 7, 6}));
  }
}
