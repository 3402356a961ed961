// Picture glyphs "@0" .. "@9": FONT01 for "@1", FONT00 for "@" with any other byte, upright in
// the top-left of the glyph box.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/resources.h"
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


// At height 22 the surface square is 88 pixels, the pictures' own size: each surface pixel is
// the picture's grey where that is not 0; else the half-strength copy shifted up (two rows
// below it in the picture), else the one shifted left (two columns to its right). Each blend
// at alpha 255 may lose one step.
TEST_F(PictureGlyphTest, HalfStrengthCopiesLieLeftOfAndAboveTheFullPicture) {
  plat::Resource res = plat::FindResource("FONT00.bmp");
  ASSERT_NE(res.data, nullptr);
  uint32_t offBits;
  std::memcpy(&offBits, res.data + 10, 4);
  auto pic = [&](int x, int y) -> int {  // displayed, top row first; 0 outside
    if (x < 0 || y < 0 || x >= 88 || y >= 88) return 0;
    return res.data[offBits + (87 - y) * 88 + x];
  };
  SetFont("TestGothic", 22);
  ASSERT_FALSE(Mask("@0").empty());
  int full = 0, up = 0, left = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) {
      int f = pic(x, y), u = pic(x, y + 2) / 2, l = pic(x + 2, y) / 2;
      int want = f ? f : u ? u : l;
      full += f != 0;
      up += !f && u;
      left += !f && !u && l;
      ASSERT_NEAR(SurfaceRed(x, y), want, 2) << x << "," << y;
    }
  EXPECT_GT(full, 1000);
  EXPECT_GT(up, 20);
  EXPECT_GT(left, 20);
}

}  // namespace
