// One outlined character on vs4: the rings of the outline, the bar's left-out offsets, both
// glyph sources and clipping at the screen's edges.
#include "scene/glyph_output.h"

#include <gtest/gtest.h>

#include "tests/scene/text_fixture.h"

namespace {

using zor_test::TextScreens;

TEST(OutlineRing, EightOffsetsInOrderAndTheBarLeavesOutItsLeft) {
  OutlineOffset ring[8];
  ASSERT_EQ(OutlineRing(0x82A0, 2, ring), 8);
  const OutlineOffset expect[8] = {{2, 2}, {-2, 2}, {2, -2}, {-2, -2}, {0, 2}, {-2, 0}, {2, 0}, {0, -2}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ring[i].dx, expect[i].dx) << i;
    EXPECT_EQ(ring[i].dy, expect[i].dy) << i;
  }
  ASSERT_EQ(OutlineRing(0x815C, 3, ring), 5);
  for (int i = 0; i < 5; ++i) EXPECT_GE(ring[i].dx, 0) << i;
}

class GlyphOutput : public TextScreens {};

// Box inked at 1..14 of the cell: with outline width 2 the outline reaches x - 1 .. x + 16.
TEST_F(GlyphOutput, OutlineSurroundsTheCharacterInItsColour) {
  g_nTextColor = 0xFFFFFF;
  g_nOutlineColor = 0x020000FF;  // red (0x00BBGGRR), width 2
  DrawCharOutlined("あ", 100, 100);
  EXPECT_EQ(Vs4Rgb(107, 107), 0xFFFFFFu);  // the character itself on top
  EXPECT_EQ(Vs4Rgb(99, 107), 0xFF0000u);   // x + 1 - 2: the left ring
  EXPECT_EQ(Vs4Rgb(116, 107), 0xFF0000u);  // x + 14 + 2: the right ring
  EXPECT_EQ(Vs4Rgb(98, 107), 0u);          // beyond the width
  EXPECT_EQ(Vs4Rgb(107, 116), 0xFF0000u);
  EXPECT_EQ(Vs4Rgb(107, 117), 0u);
}

TEST_F(GlyphOutput, TheBarHasNoOutlineToItsLeft) {
  g_nOutlineColor = 0x020000FF;
  DrawCharOutlined("―", 100, 100);
  EXPECT_EQ(Vs4Rgb(99, 107), 0u);
  EXPECT_EQ(Vs4Rgb(116, 107), 0xFF0000u);
  EXPECT_EQ(Vs4Rgb(107, 99), 0xFF0000u);  // straight up is kept
}

TEST_F(GlyphOutput, BothGlyphSourcesInkTheCellAndClipAtTheEdges) {
  for (int source : {0, 1}) {
    g_nGlyphSource = source;
    vsClear(g_pVs4, 0);
    g_nOutlineColor = 0x03000000;
    DrawCharOutlined("あ", 200, 200);
    EXPECT_TRUE(Vs4Inked(200, 200, 16, 16)) << source;
    EXPECT_FALSE(Vs4Inked(230, 200, 16, 16)) << source;
    // Partly outside on the left and top: the visible part only, nothing wraps to other rows.
    vsClear(g_pVs4, 0);
    DrawCharOutlined("あ", -8, -8);
    EXPECT_TRUE(Vs4Inked(0, 0, 8, 8)) << source;
    EXPECT_FALSE(Vs4Inked(1260, 0, 20, 20)) << source;
    EXPECT_FALSE(Vs4Inked(0, 700, 20, 20)) << source;
    DrawCharOutlined("あ", 1275, 715);
    DrawCharOutlined("A", -1000, -1000);
  }
}

TEST_F(GlyphOutput, ASingleByteCharacterIsDrawnAlone) {
  DrawCharOutlined("A", 300, 300);
  EXPECT_TRUE(Vs4Inked(300, 300, 8, 16));
  EXPECT_FALSE(Vs4Inked(308, 300, 8, 16));  // half-width box: no second character
  DrawCharOutlined("", 400, 300);
  EXPECT_FALSE(Vs4Inked(400, 300, 16, 16));
}

}  // namespace
