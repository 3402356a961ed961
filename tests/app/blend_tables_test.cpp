/*
 * Checks the lookup tables for alpha blending, where a blended value is the source and the
 * destination, each scaled through the fade table by complementary alphas, added together.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/blend_tables.h"

namespace {

// BuildBlendTable gets only the fade pointer, so blend must directly follow fade in memory.
struct Tables {
  uint8_t fade[256][256];
  uint8_t blend[256][256][256];
};

class BlendTables : public ::testing::Test {
 protected:
  void SetUp() override {
    t = std::make_unique<Tables>();
    BuildFadeTable(t->fade);
    BuildBlendTable(t->fade);
  }
  std::unique_ptr<Tables> t;
};

TEST_F(BlendTables, FadeSpotValues) {
  EXPECT_EQ(t->fade[255][255], 255);
  EXPECT_EQ(t->fade[0][255], 0);
  // 200 * 128 >> 8 = 100; the factor is the alpha plus one.
  EXPECT_EQ(t->fade[127][200], 100);
  EXPECT_EQ(t->fade[0][0], 0);
  EXPECT_EQ(t->fade[128][255], 128);  // 255 * 129 >> 8
}

TEST_F(BlendTables, BlendFollowsFadeAndKeepsEndpoints) {
  for (int s = 0; s < 256; s += 17)
    for (int d = 0; d < 256; d += 13) {
      EXPECT_EQ(t->blend[255][s][d], s) << s << "," << d;
      EXPECT_EQ(t->blend[0][s][d], d) << s << "," << d;
    }
  // The screens reach the slice for alpha a at 65,536 x (a + 1) bytes after the fade table.
  const uint8_t* base = &t->fade[0][0];
  EXPECT_EQ(base + 65536 * (100 + 1) + 40 * 256 + 200, &t->blend[100][40][200]);
  // 128 + 127: the two halves add up to full white.
  EXPECT_EQ(t->blend[128][255][255], 255);
  EXPECT_EQ(t->blend[128][100][50], t->fade[128][100] + t->fade[127][50]);
}

TEST(AlphaTable, SpotValuesAndRelease) {
  MakeAlphaTable();
  ASSERT_NE(g_ppAlphaTable, nullptr);
  EXPECT_EQ(g_ppAlphaTable[255][77], 77);
  EXPECT_EQ(g_ppAlphaTable[128][255], 128);
  // 254 / 255 truncates to 0.
  EXPECT_EQ(g_ppAlphaTable[1][254], 0);
  EXPECT_EQ(g_ppAlphaTable[200][100], 78);  // 20000 / 255 truncated
  FreeAlphaTable();
  EXPECT_EQ(g_ppAlphaTable, nullptr);
  FreeAlphaTable();  // a second release does nothing
}

}  // namespace
