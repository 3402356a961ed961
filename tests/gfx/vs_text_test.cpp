// A virtual screen's text: its font, the renderer following it, one anti-aliased character, and
// the plain path drawn by the layer at the normal size.
#include "gfx/vs_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/CAntiFont.h"
#include "platform/font_test_source.h"

namespace {

// Gives the tests a screen that is its own draw target, over two test faces: the default
// fixed-pitch one and the proportional "TestProp". TearDown releases the font while the screen
// holding it still exists, then puts the installed glyph source back so later tests do not see the
// test faces.
class VsTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::TestFace prop = plat::DefaultTestFace();
    prop.name = "TestProp";
    prop.fixedPitch = false;
    plat::UseTestGlyphSource({plat::DefaultTestFace(), prop});
    vs_ = vsCreateScreen();
    ASSERT_NE(vs_, nullptr);
    vsInitDrawTargets(vs_, vs_, nullptr);
  }
  void TearDown() override {
    vsReleaseFont(vs_);
    vsDestroyScreen(vs_);
    plat::UseInstalledGlyphSource();
  }
  std::vector<uint8_t> Pixels() const { return std::vector<uint8_t>(vs_->m_pBits, vs_->m_pBits + kVsPitch * kVsHeight); }
  VirtualScreen* vs_ = nullptr;
};

TEST_F(VsTextTest, TheScreenFontLeadsTheRenderer) {
  EXPECT_EQ(g_AntiFont.m_bInitialised, 1);
  vsSetFont(vs_, "TestProp", 20);
  const plat::LOGFONTA& lf = vs_->m_LogFont;
  EXPECT_EQ(lf.lfHeight, 20);
  EXPECT_EQ(lf.lfWeight, 400);
  EXPECT_EQ(lf.lfCharSet, plat::SHIFTJIS_CHARSET);
  EXPECT_STREQ(lf.lfFaceName, "TestProp");
  ASSERT_NE(vs_->m_hFont, nullptr);
  EXPECT_EQ(vs_->m_hDC->font, vs_->m_hFont);
  EXPECT_EQ(vs_->m_hDC->bkMode, plat::TRANSPARENT);
  // The renderer follows the screen's font at four times its size: 20 gives 80. The minus sign
  // asks GDI for an em height instead of a cell height.
  EXPECT_EQ(g_AntiFont.m_KeptFont.lfHeight, -80);
  // At height 20 this face gives 21 and TestGothic gives 20 below, so the two values show that the
  // advance is measured again after a face change.
  EXPECT_EQ(g_AntiFont.m_nAdvance, 21);  // measured on the screen's own context
  vsReleaseFont(vs_);
  EXPECT_EQ(vs_->m_hFont, nullptr);
  EXPECT_EQ(vs_->m_hDC->font, nullptr);
  vsSetFont(vs_, "TestGothic", 20);
  EXPECT_EQ(g_AntiFont.m_nAdvance, 20);
  // Nothing is checked afterwards: the call with a null screen just has to return.
  vsSetFont(nullptr, "TestGothic", 20);
}

TEST_F(VsTextTest, CharactersAreDrawnInTheScreenColourAndClipped) {
  vsSetFont(vs_, "TestGothic", 20);
  vs_->m_crText = 0x0000FF;
  // Two characters are passed, but the expected picture holds just the first: one call draws one
  // character.
  vsDrawChar("あい", vs_, 100, 100);
  std::vector<uint8_t> expect(kVsPitch * kVsHeight, 0);
  g_AntiFont.DrawText(100, "あ", expect.data(), 0x0000FF, 100, 2);
  EXPECT_EQ(Pixels(), expect);
  EXPECT_EQ(vs_->m_pBits[(110 * 1280 + 110) * 4 + 2], 254);  // 255 × 255 >> 8
  EXPECT_EQ(vs_->m_pBits[(110 * 1280 + 110) * 4 + 0], 0);
  // Left and top edges: the visible part only; right and bottom: skipped whole.
  vsClear(vs_, 0);
  // The 20-pixel character covers -12 to 7 on both axes, so screen pixel (2, 2) shows its pixel
  // (14, 14).
  vsDrawChar("あ", vs_, -12, -12);
  EXPECT_EQ(vs_->m_pBits[(2 * 1280 + 2) * 4 + 2], 254);
  vsClear(vs_, 0);
  // 1270 + 20 passes the right edge at 1280, so even the ten columns that would fit stay blank.
  vsDrawChar("あ", vs_, 1270, 100);
  vsDrawChar("あ", vs_, 100, 710);
  EXPECT_EQ(Pixels(), std::vector<uint8_t>(kVsPitch * kVsHeight, 0));
}

TEST_F(VsTextTest, PlainPathDrawsThroughTheLayerAtNormalSize) {
  vsSetFont(vs_, "TestGothic", 16);
  plat::SetTextColor(vs_->m_hDC, 0x00FF00);
  ASSERT_TRUE(plat::TextOutA(vs_->m_hDC, 200, 300, "あ", 2));
  // Box 1..15 of 16 units at em 16: pixels 201..214, rows 301..314.
  for (int y = 295; y < 325; ++y)
    for (int x = 195; x < 225; ++x) {
      // The loops start 5 pixels before the cell and end beyond it, so ink spilling outside the
      // box fails too.
      bool in = x >= 201 && x < 215 && y >= 301 && y < 315;
      ASSERT_EQ(vs_->m_pBits[(y * 1280 + x) * 4 + 1], in ? 255 : 0) << x << "," << y;
    }
}

}  // namespace
