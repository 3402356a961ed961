// The font layer: metrics, widths and text output, over the test glyph source and the installed
// default face.
#include "platform/font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/font_test_source.h"

namespace {

// A positive height asks for a cell height, a negative one for an em height. The structure starts
// zeroed and at most 31 bytes of the name are copied, so the last byte stays a terminator.
plat::LOGFONTA Logfont(const char* face, int height, plat::BYTE quality = 0) {
  plat::LOGFONTA lf = {};
  lf.lfHeight = height;
  lf.lfWeight = 400;
  lf.lfCharSet = plat::SHIFTJIS_CHARSET;
  lf.lfQuality = quality;
  std::strncpy(lf.lfFaceName, face, 31);
  return lf;
}

// A memory context over a fresh DIB section with a font selected.
class TextTarget {
 public:
  // A negative biHeight asks for rows stored from the top down. The new section's pixels are zero
  // and the text background is transparent, so a non-zero byte afterwards comes from the text,
  // unless a test switches to an opaque background.
  TextTarget(int w, int h, int bpp, bool topDown, const plat::LOGFONTA& lf) {
    plat::BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof bih;
    bih.biWidth = w;
    bih.biHeight = topDown ? -h : h;
    bih.biPlanes = 1;
    bih.biBitCount = static_cast<plat::WORD>(bpp);
    void* bits = nullptr;
    bitmap_ = plat::CreateDIBSection(nullptr, &bih, plat::DIB_RGB_COLORS, &bits);
    dc_ = plat::CreateCompatibleDC(nullptr);
    plat::SelectObject(dc_, bitmap_);
    font_ = plat::CreateFontIndirectA(&lf);
    plat::SelectObject(dc_, font_);
    plat::SetBkMode(dc_, plat::TRANSPARENT);
  }
  // The context goes first, because the font and bitmap are still selected into it and GDI does
  // not delete selected objects.
  ~TextTarget() {
    plat::DeleteDC(dc_);
    plat::DeleteObject(font_);
    plat::DeleteObject(bitmap_);
  }
  plat::HDC dc() const { return dc_; }
  plat::HFONT font() const { return font_; }
  // Channel c (0 B, 1 G, 2 R) of pixel (x, y), y counted from the top as displayed.
  int At(int x, int y, int c = 2) const {
    // A bottom-up bitmap stores its lowest row first: with height 60, displayed row 5 is stored
    // row 54.
    int row = bitmap_->topDown ? y : bitmap_->height - 1 - y;
    return bitmap_->bits[row * bitmap_->pitch + x * (bitmap_->bpp / 8) + c];
  }
  // The rectangle holding every pixel whose red byte is not 0: {left, top, right, bottom}, exclusive.
  std::vector<int> InkBox() const {
    // With no ink at all the start values come back, left and top huge and right and bottom -1,
    // which matches no real box.
    int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
    for (int y = 0; y < bitmap_->height; ++y)
      for (int x = 0; x < bitmap_->width; ++x)
        if (At(x, y)) l = std::min(l, x), t = std::min(t, y), r = std::max(r, x + 1), b = std::max(b, y + 1);
    return {l, t, r, b};
  }
  // The distinct red levels tell bilevel text, which has two, from smoothed text, which has more.
  std::set<int> RedValues() const {
    std::set<int> v;
    for (int y = 0; y < bitmap_->height; ++y)
      for (int x = 0; x < bitmap_->width; ++x) v.insert(At(x, y));
    return v;
  }

 private:
  plat::HBITMAP bitmap_;
  plat::HDC dc_;
  plat::HFONT font_;
};

class TestSourceFontTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::UseTestGlyphSource(); }
  void TearDown() override { plat::UseInstalledGlyphSource(); }
};

TEST_F(TestSourceFontTest, TextIsPlacedByTheCellTopInEitherRowOrder) {
  // Em 32: the full-width box 1..15 of 16 units is pixels 2..30, rows 2..30 below the cell top.
  for (int bpp : {24, 32})
    for (bool topDown : {true, false}) {
      TextTarget t(100, 60, bpp, topDown, Logfont("TestGothic", -32));
      plat::SetTextColor(t.dc(), 0x0000FF);
      ASSERT_TRUE(plat::TextOutA(t.dc(), 10, 5, "あ", 2));
      // The text position is the cell's top left corner (10, 5): 10 + 2 to 10 + 30 across and 5 +
      // 2 to 5 + 30 down. Both row orders and both depths must give the same displayed box.
      EXPECT_EQ(t.InkBox(), (std::vector<int>{12, 7, 40, 35})) << bpp << " " << topDown;
      EXPECT_EQ(t.At(20, 20, 2), 255);
      EXPECT_EQ(t.At(20, 20, 0), 0);
    }
}

TEST_F(TestSourceFontTest, RunsAdvanceAndClipAndOpaqueFillsTheCell) {
  TextTarget t(60, 40, 24, false, Logfont("TestGothic", -16));
  plat::SetTextColor(t.dc(), 0xFFFFFF);
  // Half-width A (8 px) then あ: ink 1..7, then 9..23 (box 1..15 at x 8).
  plat::TextOutA(t.dc(), -1, 0, "Aあ", 3);
  // Starting at x -1 moves the ink to 0..6 and 8..22, so the box runs from 0 to 22.
  EXPECT_EQ(t.InkBox(), (std::vector<int>{0, 1, 22, 15}));
  TextTarget o(40, 40, 32, true, Logfont("TestGothic", -16));
  plat::SetBkMode(o.dc(), plat::OPAQUE);
  plat::SetBkColor(o.dc(), 0x000080);
  plat::SetTextColor(o.dc(), 0xFFFFFF);
  plat::TextOutA(o.dc(), 4, 4, "　", 2);  // no ink: the cell alone, 16 x 16
  // Opaque mode fills the whole cell even though the ideographic space has no ink.
  EXPECT_EQ(o.InkBox(), (std::vector<int>{4, 4, 20, 20}));
  EXPECT_EQ(o.At(10, 10), 0x80);
}

TEST_F(TestSourceFontTest, MetricsAndWidthsFollowTheFace) {
  plat::TestFace prop = plat::DefaultTestFace();
  prop.name = "Prop";
  prop.fixedPitch = false;
  plat::UseTestGlyphSource({plat::DefaultTestFace(), prop});
  // Cell height 20 and em height 20 must give the same metrics for this face.
  for (int height : {20, -20}) {
    TextTarget t(4, 4, 24, true, Logfont("TestGothic", height));
    plat::TEXTMETRICA tm;
    ASSERT_TRUE(plat::GetTextMetricsA(t.dc(), &tm));
    EXPECT_EQ(tm.tmAscent, 17);
    EXPECT_EQ(tm.tmDescent, 2);
    plat::ABC abc[2];
    // Characters are given as double-byte codes, lead byte first; the range includes both ends, so
    // it fills two entries.
    ASSERT_TRUE(plat::GetCharABCWidthsA(t.dc(), 0x82A0, 0x82A1, abc));
    EXPECT_EQ(abc[0].abcA, 0);  // fixed pitch: the cell
    EXPECT_EQ(abc[0].abcB, 20u);
    EXPECT_EQ(abc[0].abcC, 0);
  }
  TextTarget p(4, 4, 24, true, Logfont("Prop", 20));
  plat::ABC abc;
  ASSERT_TRUE(plat::GetCharABCWidthsA(p.dc(), 0x82A0, 0x82A0, &abc));
  // For a proportional face B covers the ink and A and C the space beside it; 1 + 17 + 2 is still
  // the full width of 20.
  EXPECT_EQ(abc.abcA, 1);
  EXPECT_EQ(abc.abcB, 17u);
  EXPECT_EQ(abc.abcC, 2);
  EXPECT_FALSE(plat::GetCharABCWidthsA(p.dc(), 0x817F, 0x817F, &abc));  // not a character
  // A new context has no font selected here, so measuring and drawing must both report failure.
  plat::HDC bare = plat::CreateCompatibleDC(nullptr);
  EXPECT_FALSE(plat::GetCharABCWidthsA(bare, 0x82A0, 0x82A0, &abc));
  EXPECT_FALSE(plat::TextOutA(bare, 0, 0, "A", 1));
  plat::DeleteDC(bare);
}

TEST(InstalledFontTest, TheGameFaceResolvesToTheDefaultFaceWithPitchH) {
  for (const char* face : {"ＭＳ ゴシック", "IPAゴシック"}) {
    TextTarget t(4, 4, 24, true, Logfont(face, 20));
    ASSERT_NE(t.font(), nullptr) << face;
    plat::ABC abc[2];
    ASSERT_TRUE(plat::GetCharABCWidthsA(t.dc(), 0x815C, 0x815C, &abc[0]));
    ASSERT_TRUE(plat::GetCharABCWidthsA(t.dc(), 0x82A0, 0x82A0, &abc[1]));
    // For these full-width characters B and C together make up the whole pitch of 20 pixels.
    EXPECT_EQ(abc[0].abcB + abc[0].abcC, 20u) << face;
    EXPECT_EQ(abc[1].abcB + abc[1].abcC, 20u) << face;
  }
  TextTarget big(4, 4, 24, true, Logfont("ＭＳ ゴシック", -80));
  plat::TEXTMETRICA tm;
  ASSERT_TRUE(plat::GetTextMetricsA(big.dc(), &tm));
  // At em 80, 1802 × 80 / 2048 is 70.4 and 401 × 80 / 2048 is 15.7, rounded to 70 and 16.
  EXPECT_EQ(tm.tmAscent, 70);  // the face's Windows metrics: 1802 and 401 of 2048
  EXPECT_EQ(tm.tmDescent, 16);
  // Heights at the ends of the range make the largest face the layer gives, not a wrapped one.
  for (int height : {-0x7FFFFFFF - 1, 0x7FFFFFFF}) {
    // The smallest int has no positive counterpart, so plainly negating it to get the em size
    // would overflow.
    TextTarget huge(4, 4, 24, true, Logfont("ＭＳ ゴシック", height));
    ASSERT_TRUE(plat::GetTextMetricsA(huge.dc(), &tm)) << height;
    EXPECT_GT(tm.tmAscent, 500) << height;
  }
}

// "メイリオ" is a proportional face: its alias resolves to IPA P Gothic, not to the fixed default.
TEST(InstalledFontTest, MeiryoResolvesToTheProportionalGothic) {
  auto widthOf = [](const char* face, unsigned code) {
    TextTarget t(4, 4, 24, true, Logfont(face, 40));
    plat::ABC abc{};
    EXPECT_TRUE(plat::GetCharABCWidthsA(t.dc(), code, code, &abc)) << face;
    // The sum is the distance to the next character. abcB is unsigned, so it is cast before being
    // added to A and C, which may be negative.
    return abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
  };
  // A narrow letter, a wide letter and a kana: equal widths for all three point to the same face.
  for (unsigned code : {unsigned{'i'}, unsigned{'W'}, 0x82A0u}) {
    EXPECT_EQ(widthOf("メイリオ", code), widthOf("IPA Pゴシック", code)) << code;
  }
  // The narrow letter separates the faces: a fixed pitch gives it as much room as any other
  // half-width character.
  EXPECT_NE(widthOf("メイリオ", 'i'), widthOf("IPAゴシック", 'i'));
}

TEST(InstalledFontTest, BilevelAndSmoothedRendering) {
  TextTarget mono(100, 100, 24, false, Logfont("ＭＳ ゴシック", -80, plat::NONANTIALIASED_QUALITY));
  plat::SetTextColor(mono.dc(), 0xFFFFFF);
  plat::TextOutA(mono.dc(), 2, 2, "あ", 2);
  // Without anti-aliasing a pixel is either untouched or full white.
  EXPECT_EQ(mono.RedValues(), (std::set<int>{0, 255}));
  auto box = mono.InkBox();
  // The ink must stay inside the cell drawn at (2, 2): 80 pixels wide and 70 + 16 high.
  EXPECT_GE(box[0], 2);
  EXPECT_LE(box[2], 82);
  EXPECT_GE(box[1], 2);
  EXPECT_LE(box[3], 2 + 70 + 16);
  TextTarget smooth(40, 40, 24, false, Logfont("ＭＳ ゴシック", 20));
  plat::SetTextColor(smooth.dc(), 0xFFFFFF);
  plat::TextOutA(smooth.dc(), 0, 0, "あ", 2);
  EXPECT_GT(smooth.RedValues().size(), 2u);
  // An unknown face falls back to a face with kana.
  TextTarget other(40, 40, 24, false, Logfont("NoSuchFace", 20));
  plat::SetTextColor(other.dc(), 0xFFFFFF);
  plat::TextOutA(other.dc(), 0, 0, "あ", 2);
  EXPECT_GT(other.RedValues().size(), 2u);
  TextTarget meiryo(4, 4, 24, false, Logfont("メイリオ", 20));
  EXPECT_NE(meiryo.font(), nullptr);
}

TEST(InstalledFontTest, EnumerationReportsPitchAndCharset) {
  struct Seen {
    int fixed = -1;
    plat::DWORD type = 0;
  };
  std::map<std::string, Seen> seen;
  plat::LOGFONTA filter = {};
  filter.lfCharSet = plat::SHIFTJIS_CHARSET;
  plat::EnumFontFamiliesExA(
      nullptr, &filter,
      [](const plat::ENUMLOGFONTEXA* elf, const plat::TEXTMETRICA*, plat::DWORD type, plat::LPARAM p) {
        // The callback is a plain function pointer and can capture nothing, so the map travels
        // through the LPARAM.
        auto& m = *reinterpret_cast<std::map<std::string, Seen>*>(p);
        EXPECT_EQ(elf->elfLogFont.lfCharSet, plat::SHIFTJIS_CHARSET);
        m[elf->elfLogFont.lfFaceName] = {elf->elfLogFont.lfPitchAndFamily & plat::FIXED_PITCH ? 1 : 0, type};
        // A non-zero result asks for the next font; 0 would end the enumeration.
        return 1;
      },
      reinterpret_cast<plat::LPARAM>(&seen), 0);
  // Presence is asserted first because operator[] would quietly insert a missing face with its
  // default values.
  ASSERT_TRUE(seen.count("IPAゴシック"));
  EXPECT_EQ(seen["IPAゴシック"].fixed, 1);
  EXPECT_EQ(seen["IPAゴシック"].type, plat::TRUETYPE_FONTTYPE);
  ASSERT_TRUE(seen.count("IPA Pゴシック"));
  EXPECT_EQ(seen["IPA Pゴシック"].fixed, 0);
}

}  // namespace
