// The glyph renderer over the installed default face (IPAGothic behind "ＭＳ ゴシック").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gfx/CAntiFont.h"
#include "tests/gfx/antifont_fixture.h"
#include "tests/support/png_file.h"

namespace {

using zor_test::MakeLogFont;
using zor_test::MeasureDC;

// Draws text with a real installed face instead of the made-up test faces, so the checks are on
// pitch, bounds and rough ink amounts, not exact masks. SetUp gives each test a fresh renderer
// with the face set at height 20. The drawing tests pass a 1280 x 720 frame of four bytes a pixel
// from Frame to DrawText, then look for ink in the cells at (100, 100) and around them.
class DefaultFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_.Init(nullptr, nullptr);
    plat::LOGFONTA lf = MakeLogFont("ＭＳ ゴシック", 20);
    // SetFont measures the advance on this context; with none, the widths count as 0 and the
    // advance would come out as 21.
    MeasureDC dc(lf);
    font_.SetFont(&lf, dc.get());
  }
  static std::vector<uint8_t> Frame(uint8_t grey) {
    std::vector<uint8_t> f(1280 * 720 * 4, grey);
    return f;
  }
  CAntiFont font_;
};

TEST_F(DefaultFaceTest, PitchAtHeight20Is20) {
  EXPECT_EQ(font_.m_nAdvance, 20);
  EXPECT_EQ(font_.m_nGlyphHeight, 20);
  // The kept font is four times the height, negated: 20 gives -80.
  EXPECT_EQ(font_.m_KeptFont.lfHeight, -80);
}

TEST_F(DefaultFaceTest, CoverageLiesInsideEachGlyphBox) {
  for (const char* ch : {"あ", "い", "う", "漢", "字", "Ａ", "ｇ", "―", "」", "A", "g", "@1", "@0"}) {
    auto frame = Frame(0);
    int len = static_cast<int>(std::strlen(ch));
    font_.DrawText(100, ch, frame.data(), 0xFFFFFF, 100, len);
    int inside = 0, outside = 0;
    // The scan goes at least 10 pixels past the 20 x 20 box on each side, so spilled ink is
    // counted as outside.
    for (int y = 90; y < 130; ++y)
      for (int x = 90; x < 140; ++x) {
        if (!frame[(y * 1280 + x) * 4]) continue;
        bool in = x >= 100 && x < 100 + font_.m_nAdvance && y >= 100 && y < 120;
        ++(in ? inside : outside);
      }
    EXPECT_GT(inside, 10) << ch;
    EXPECT_EQ(outside, 0) << ch;
  }
}

TEST_F(DefaultFaceTest, TypedLineLooksRightInAPicture) {
  auto frame = Frame(40);
  // Eight bytes: three kana of two bytes each, then the pair "@1".
  font_.DrawText(100, "あいう@1", frame.data(), 0xFFFFFF, 100, 8);
  // mkdtemp writes the folder's name over the six X's in place.
  std::string dir = std::string(ZOR_BUILD_DIR) + "/zor_png_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string path = dir + "/typed_line.png";
  ASSERT_TRUE(zor_test::WritePng(path, frame.data(), 1280, 720, 5120));
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(zor_test::ReadPng(path, &rgb, &w, &h));
  std::filesystem::remove_all(dir);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  auto px = [&](int x, int y) { return rgb[(static_cast<size_t>(y) * w + x) * 3]; };
  // Ink in a box: {pixels brighter than the background, the brightest}.
  auto ink = [&](int x0, int y0, int x1, int y1) {
    int n = 0, peak = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        n += px(x, y) > 40;
        peak = std::max<int>(peak, px(x, y));
        EXPECT_EQ(rgb[(static_cast<size_t>(y) * w + x) * 3 + 1], px(x, y));  // white on grey stays grey
      }
    return std::pair<int, int>{n, peak};
  };
  // Cells start at x = 100, 120, 140 and 160; the last holds "@1".
  for (int i = 0; i < 4; ++i) {
    auto [n, peak] = ink(100 + 20 * i, 100, 120 + 20 * i, 120);
    EXPECT_GT(n, 40) << "cell " << i;
    EXPECT_GT(peak, 230) << "cell " << i;
  }
  // Each kana is its own shape; the quaver's head is at the bottom left of its cell.
  EXPECT_GT(ink(160, 110, 170, 120).first, 2 * ink(160, 100, 170, 110).first);
  // Nothing outside the line; the background is as it was.
  EXPECT_EQ(ink(0, 0, 1280, 100).first, 0);
  EXPECT_EQ(ink(0, 120, 1280, 720).first, 0);
  EXPECT_EQ(ink(180, 100, 1280, 120).first, 0);
  EXPECT_EQ(ink(0, 100, 100, 120).first, 0);
  EXPECT_EQ(px(500, 500), 40);
}

}  // namespace
