// Picture glyphs "@0" .. "@9": FONT01 for "@1", FONT00 for "@" with any other byte, upright in
// the top-left of the glyph box.
#include <gtest/gtest.h>

#include <vector>

#include "tests/gfx/antifont_fixture.h"

namespace {

using zor_test::AntiFontTest;

class PictureGlyphTest : public AntiFontTest {
 protected:
  std::vector<uint8_t> Mask(const char* text) {
    uint8_t* mask = nullptr;
    uint32_t size = font_->GetGlyph(0x4000 | static_cast<unsigned char>(text[1]), text, &mask);
    return size ? std::vector<uint8_t>(mask, mask + font_->m_nGlyphHeight * font_->MaskWidth()) : std::vector<uint8_t>{};
  }
  // Sum of coverage over a quarter of the h x h box: qx, qy 0 left/top, 1 right/bottom.
  int Quarter(const std::vector<uint8_t>& m, int qx, int qy) {
    int h = font_->m_nGlyphHeight, wb = font_->MaskWidth(), sum = 0;
    for (int r = qy * h / 2; r < (qy + 1) * h / 2; ++r)
      for (int c = qx * h / 2; c < (qx + 1) * h / 2; ++c) sum += m[r * wb + c];
    return sum;
  }
};

TEST_F(PictureGlyphTest, PicturesStandUprightInTheTopLeft) {
  SetFont("TestGothic", 22);  // 88 surface pixels: the pictures at their own size
  auto heart = Mask("@0");
  auto quaver = Mask("@1");
  ASSERT_FALSE(heart.empty());
  // The heart's lobes are at the top and its point at the bottom.
  int top = Quarter(heart, 0, 0) + Quarter(heart, 1, 0), bottom = Quarter(heart, 0, 1) + Quarter(heart, 1, 1);
  EXPECT_GT(2 * top, 3 * bottom);
  // The quaver's head is at the bottom left, its flag at the top right.
  EXPECT_GT(Quarter(quaver, 0, 1), 3 * Quarter(quaver, 0, 0));
  EXPECT_GT(Quarter(quaver, 1, 0), 3 * Quarter(quaver, 1, 1));
  // Full strength somewhere, nothing past the picture's own square.
  int wb = font_->MaskWidth(), peak = 0;
  for (int r = 0; r < 22; ++r)
    for (int c = 0; c < wb; ++c) {
      peak = std::max<int>(peak, quaver[r * wb + c]);
      if (c >= 22) {
        EXPECT_EQ(quaver[r * wb + c], 0) << r << "," << c;
      }
    }
  EXPECT_GE(peak, 250);
}

TEST_F(PictureGlyphTest, OnlyTheByteOneSelectsTheSecondPicture) {
  SetFont("TestGothic", 20);
  auto first = Mask("@0");
  EXPECT_NE(Mask("@1"), first);
  for (const char* t : {"@7", "@a", "@9"}) EXPECT_EQ(Mask(t), first) << t;
  const char zero[3] = {'@', 0, 0};
  EXPECT_EQ(Mask(zero), first);
  // Each pair advances by the full advance.
  auto run = Frame(), parts = Frame();
  font_->DrawText(100, "@1@2", run.data(), 0xFFFFFF, 100, 4);
  font_->DrawText(100, "@1", parts.data(), 0xFFFFFF, 100, 2);
  font_->DrawText(100 + font_->m_nAdvance, "@2", parts.data(), 0xFFFFFF, 100, 2);
  EXPECT_EQ(run, parts);
  EXPECT_NE(run, Frame());
}

}  // namespace
