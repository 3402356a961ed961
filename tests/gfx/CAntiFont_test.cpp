// The glyph renderer over the deterministic test glyph source: font setting, the advance rule,
// the reduction, the cache and the blend into the frame.
#include "gfx/CAntiFont.h"

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "platform/headless/driver.h"
#include "tests/gfx/antifont_fixture.h"

namespace {

using zor_test::AntiFontTest;
using zor_test::MakeLogFont;
using zor_test::MeasureDC;

plat::TestFace ProportionalFace() {
  plat::TestFace f = plat::DefaultTestFace();
  f.name = "TestProp";
  f.fixedPitch = false;
  return f;
}

TEST_F(AntiFontTest, HeightAboveTheSurfaceIsCutTo64WithTheMessage) {
  plat::LOGFONTA lf = MakeLogFont("TestGothic", 65);
  MeasureDC dc(lf);
  font_->SetFont(&lf, dc.get());
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "CAntiFontクラス");
  EXPECT_EQ(boxes[0].text,
            "設定するフォントのポイント数が文字描画バッファのサイズ以上のポイント数です。\n"
            "ポイント数を小さくしてください。");
  EXPECT_EQ(lf.lfHeight, 64);
  EXPECT_EQ(font_->m_nGlyphHeight, 64);
  EXPECT_EQ(font_->m_KeptFont.lfHeight, -256);

  SetFont("TestGothic", -20);
  EXPECT_EQ(font_->m_KeptFont.lfHeight, -80);
  EXPECT_EQ(font_->m_nGlyphHeight, 20);
  // Negative heights past the surface are capped silently.
  SetFont("TestGothic", -70);
  EXPECT_EQ(font_->m_nGlyphHeight, 64);
  EXPECT_EQ(font_->m_KeptFont.lfHeight, -256);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

// A height from a script or the settings file can be any 32-bit value: four times it must not
// wrap past the cap, and the most negative one has no absolute value of its own.
TEST_F(AntiFontTest, HeightsOfAnySizeAreCapped) {
  struct Case {
    int height;
    size_t boxes;
  } cases[] = {{0x40000000, 1}, {0x7FFFFFFF, 1}, {0x40000010, 1}, {-0x7FFFFFFF - 1, 0}, {-0x40000000, 0}};
  for (const Case& c : cases) {
    plat::LOGFONTA lf = MakeLogFont("TestGothic", c.height);
    font_->SetFont(&lf, nullptr);
    EXPECT_EQ(plat::headless::TakeBoxes().size(), c.boxes) << c.height;
    EXPECT_EQ(font_->m_nGlyphHeight, 64) << c.height;
    EXPECT_EQ(font_->m_KeptFont.lfHeight, -256) << c.height;
    EXPECT_EQ(lf.lfHeight, c.boxes ? 64 : c.height);
  }
  // The layer's fonts take such heights too (the screen's own font is made at the given height).
  for (int height : {-0x7FFFFFFF - 1, 0x7FFFFFFF}) {
    plat::LOGFONTA lf = MakeLogFont("TestGothic", height);
    plat::DeleteObject(plat::CreateFontIndirectA(&lf));
  }
}

TEST_F(AntiFontTest, TheSameFontTwiceChangesNothing) {
  SetFont("TestGothic", 20);
  plat::HFONT first = font_->m_hFont;
  int advance = font_->m_nAdvance;
  // The kept font divided by 4, as the screens give it back, with no measuring context at all.
  plat::LOGFONTA back = font_->m_KeptFont;
  back.lfHeight /= 4;
  font_->SetFont(&back, nullptr);
  EXPECT_EQ(font_->m_hFont, first);
  EXPECT_EQ(font_->m_nAdvance, advance);
  // Face names compare without regard to case.
  plat::LOGFONTA upper = MakeLogFont("TESTGOTHIC", 20);
  font_->SetFont(&upper, nullptr);
  EXPECT_EQ(font_->m_hFont, first);
}

TEST_F(AntiFontTest, AdvanceIsTheWiderOfTheDashAndA) {
  plat::TestFace wide = ProportionalFace();
  wide.name = "TestWide";
  wide.glyphs.push_back({0x815C, 24, 1, 7, 23, 8});  // a dash wider than the em
  Select({plat::DefaultTestFace(), ProportionalFace(), wide});
  struct Case {
    const char* face;
    int height, advance;
  } cases[] = {
      {"TestGothic", 20, 20},  // fixed pitch: B + C is the whole cell
      {"TestProp", 20, 21},    // ink 1..18 of 20: B + C = 19 is below the height
      {"TestProp", 16, 17},
      {"TestWide", 16, 23},    // 24 - A 1
  };
  for (const Case& c : cases) {
    SetFont(c.face, c.height);
    EXPECT_EQ(font_->m_nAdvance, c.advance) << c.face << " " << c.height;
  }
  // Without a measuring context both widths count as 0.
  plat::LOGFONTA lf = MakeLogFont("TestGothic", 12);
  font_->SetFont(&lf, nullptr);
  EXPECT_EQ(font_->m_nAdvance, 13);
}

// Advance 10 at height 8 (em 32 at four times): the test glyph 0x8250 is a box whose white copy
// covers surface columns 0 .. last, in every row from 2 down.
TEST_F(AntiFontTest, ReductionCountsOnlySubColumnsBeforeTheAdvance) {
  struct Case {
    int last;                 // last white surface column
    int expect[16];           // mask row 1
  } cases[] = {
      {29, {255, 255, 255, 255, 255, 255, 255, 170, 0, 0, 0, 0, 0, 0, 0, 0}},
      {32, {255, 255, 255, 255, 255, 255, 255, 255, 127, 0, 0, 0, 0, 0, 0, 0}},
      {36, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0}},
      {200, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    plat::TestFace f = plat::DefaultTestFace();
    f.unitsPerEm = 32;
    f.ascent = 28;
    f.descent = 4;
    f.fullWidth = {0, 40, 1, 1, 39, 31};
    f.glyphs.push_back({0x8250, 40, -32, 0, c.last - 1, 300});
    Select({f});
    SetFont("TestGothic", 8);
    ASSERT_EQ(font_->m_nAdvance, 10);
    ASSERT_EQ(font_->MaskWidth(), 16);
    uint8_t* mask = nullptr;
    ASSERT_EQ(font_->GetGlyph(0x8250, "\x82\x50", &mask), 8u * 16u);
    for (int col = 0; col < 16; ++col) EXPECT_EQ(mask[16 + col], c.expect[col]) << "last " << c.last << " column " << col;
    // The top row: the white copy starts two surface rows down, the grey copy fills the two above.
    EXPECT_EQ(mask[0], (8 * 0x80 + 8 * 255) >> 4);
  }
}

TEST_F(AntiFontTest, ReductionStopsAtTheSurfaceEdge) {
  plat::TestFace f = ProportionalFace();
  f.glyphs.push_back({0x815C, 100, 0, 0, 100, 16});
  f.fullWidth = {0, 16, -1, -1, 20, 20};  // ink over the whole surface
  Select({f});
  SetFont("TestProp", 64);
  ASSERT_EQ(font_->m_nAdvance, 400);
  uint8_t* mask = nullptr;
  uint32_t size = font_->GetGlyph(0x82A0, "\x82\xA0", &mask);
  ASSERT_EQ(size, 64u * 400u);
  for (int r = 1; r < 64; ++r)
    for (int c = 0; c < 400; ++c) ASSERT_EQ(mask[r * 400 + c], c < 64 ? 255 : 0) << r << "," << c;
}

TEST_F(AntiFontTest, CacheServesByCodeHeightAndFaceAndFlushesPastTheLimit) {
  plat::TestFace blank = plat::DefaultTestFace();
  blank.fullWidth = {0, 16, 0, 0, 0, 0};  // no ink: the cache's bookkeeping alone
  Select({blank});
  SetFont("TestGothic", 64);  // 64 x 64 bytes a glyph
  uint8_t *a = nullptr, *b = nullptr;
  font_->GetGlyph(0x82A0, "\x82\xA0", &a);
  font_->GetGlyph(0x82A0, "\x82\xA0", &b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(CacheCount(), 1);
  // A font that differs only in weight shares the glyph.
  SetFont("TestGothic", 64, 700);
  font_->GetGlyph(0x82A0, "\x82\xA0", &b);
  EXPECT_EQ(a, b);
  // So does the face spelled in other letter case.
  SetFont("TESTgothic", 64);
  font_->GetGlyph(0x82A0, "\x82\xA0", &b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(CacheCount(), 1);
  // 256 glyphs make exactly 0x100000 bytes: the next miss does not flush, the one after does.
  for (uint32_t code = 0x8800; CacheCount() < 256; ++code) {
    char t[2] = {static_cast<char>(code >> 8), static_cast<char>(code)};
    font_->GetGlyph(code, t, &b);
  }
  font_->GetGlyph(0x9000, "\x90\x00", &b);
  EXPECT_EQ(CacheCount(), 257);
  font_->GetGlyph(0x82A0, "\x82\xA0", &b);  // still cached: no flush on a hit
  EXPECT_EQ(CacheCount(), 257);
  font_->GetGlyph(0x9001, "\x90\x01", &b);
  EXPECT_EQ(CacheCount(), 1);
  EXPECT_EQ(font_->m_pCacheHead->next->code, 0x9001u);
  // Glyphs of another height are cached beside the first.
  SetFont("TestGothic", 20);
  font_->GetGlyph(0x9001, "\x90\x01", &b);
  EXPECT_EQ(CacheCount(), 2);
}

// The cache finds a glyph by code, height and face alone, so a font of the same face and height
// with another advance (here: measured without a context, then on one) is served the glyph made
// first; it is drawn with its own row width, never read past its mask.
TEST_F(AntiFontTest, AGlyphServedToAnotherAdvanceIsDrawnAsItWasMade) {
  plat::TestFace f = ProportionalFace();
  f.glyphs.push_back({0x815C, 30, 0, 7, 30, 8});  // B + C = 30 at height 16
  Select({f});
  plat::LOGFONTA narrow = MakeLogFont("TestProp", 16);
  font_->SetFont(&narrow, nullptr);
  ASSERT_EQ(font_->MaskWidth(), 24);
  auto first = Frame();
  font_->DrawText(100, "あ", first.data(), 0xFFFFFF, 100, 2);
  SetFont("TestProp", 16, 700);
  ASSERT_EQ(font_->MaskWidth(), 32);
  EXPECT_EQ(CacheCount(), 1);
  auto second = Frame();
  font_->DrawText(100, "あ", second.data(), 0xFFFFFF, 100, 2);
  EXPECT_EQ(CacheCount(), 1);
  EXPECT_EQ(second, first);
  // The glyph's own box decides the right-edge skip.
  auto edge = Frame();
  font_->DrawText(1280 - 25, "あ", edge.data(), 0xFFFFFF, 100, 2);
  EXPECT_NE(edge, Frame());
}

TEST_F(AntiFontTest, FailedMaskAllocationSkipsTheGlyph) {
  SetFont("TestGothic", 20);
  auto frame = Frame();
  plat::SetFault(plat::Fault::kAllocation, true);
  uint8_t* mask = reinterpret_cast<uint8_t*>(1);
  EXPECT_EQ(font_->GetGlyph(0x82A0, "\x82\xA0", &mask), 0u);
  EXPECT_EQ(mask, nullptr);
  font_->DrawText(100, "あ", frame.data(), 0xFFFFFF, 100, 2);
  plat::SetFault(plat::Fault::kAllocation, false);
  EXPECT_EQ(frame, Frame());
  EXPECT_EQ(CacheCount(), 0);
  font_->DrawText(100, "あ", frame.data(), 0xFFFFFF, 100, 2);
  EXPECT_NE(frame, Frame());
}

TEST_F(AntiFontTest, MeiryoRaisesDescendersByTheirOwnOffsets) {
  plat::TestFace m = plat::DefaultTestFace();
  m.name = "メイリオ";
  m.fullWidth = {0, 16, 1, 4, 15, 15};  // white copy's top at 2 - d - e + 20
  plat::TestFace g = m;
  g.name = "TestGothic";
  Select({m, g});
  auto whiteTop = [&](const char* ch) {
    uint8_t* mask;
    font_->FreeCache();
    font_->GetGlyph(0, ch, &mask);
    for (int r = 0; r < 256; ++r)
      if (SurfaceRed(40, r) == 255) return r;
    return -1;
  };
  SetFont("TestGothic", 20);
  EXPECT_EQ(whiteTop("Ａ"), 22);
  EXPECT_EQ(whiteTop("ｊ"), 22);
  SetFont("メイリオ", 20);  // descent 10 at four times: d = 5
  struct Case {
    const char* ch;
    int top;
  } cases[] = {{"Ａ", 17}, {"Ｑ", 13}, {"ｐ", 13}, {"ｑ", 13}, {"ｙ", 13}, {"ｇ", 9}, {"ｊ", 8}};
  for (const Case& c : cases) EXPECT_EQ(whiteTop(c.ch), c.top) << c.ch;
}

class AntiFontDrawTest : public AntiFontTest {
 protected:
  // Reference pixel after blending colour channel k over d with coverage a.
  static int Plain(int d, int k, int a) { return d + (((k - d) * a) >> 8); }
  static int Mmx(int d, int k, int a) { return std::clamp(d + (((k - d) * (a >> 1)) >> 7), 0, 255); }
};

TEST_F(AntiFontDrawTest, BothBlendPathsFollowTheirOwnArithmetic) {
  SetFont("TestGothic", 20);
  uint8_t* mask = nullptr;
  font_->GetGlyph(0x82A0, "\x82\xA0", &mask);
  const int wb = font_->MaskWidth();
  for (int mmx = 0; mmx < 2; ++mmx) {
    g_cApp.m_bUseMMX = mmx;
    auto frame = Frame(0x281E140A);  // B 10, G 20, R 30, A 40
    font_->DrawText(100, "あ", frame.data(), 0x00C08040, 50, 2);
    int checked = 0;
    for (int r = 0; r < 20; ++r)
      for (int c = 0; c < wb; ++c) {
        int a = mask[r * wb + c];
        const uint8_t* p = &frame[((50 + r) * 1280 + 100 + c) * 4];
        if (!mmx) {
          if (a == 0) {
            ASSERT_EQ(p[0], 10);
            ASSERT_EQ(p[3], 40);
            continue;
          }
          ASSERT_EQ(p[0], Plain(10, 0xC0, a));
          ASSERT_EQ(p[1], Plain(20, 0x80, a));
          ASSERT_EQ(p[2], Plain(30, 0x40, a));
          ASSERT_EQ(p[3], 40);
        } else {
          ASSERT_EQ(p[0], Mmx(10, 0xC0, a));
          ASSERT_EQ(p[1], Mmx(20, 0x80, a));
          ASSERT_EQ(p[2], Mmx(30, 0x40, a));
          ASSERT_EQ(p[3], Mmx(40, 0, a));
        }
        checked += a == 255;
      }
    EXPECT_GT(checked, 100);
  }
  // Full coverage: plain (191, 147, 64, 40), MMX (190, 146, 64, 0).
  g_cApp.m_bUseMMX = 0;
  auto plain = Frame(0x281E140A);
  font_->DrawText(100, "あ", plain.data(), 0x00C08040, 50, 2);
  EXPECT_EQ(plain[((60) * 1280 + 110) * 4 + 0], 191);
  g_cApp.m_bUseMMX = 1;
  auto mmxFrame = Frame(0x281E140A);
  font_->DrawText(100, "あ", mmxFrame.data(), 0x00C08040, 50, 2);
  EXPECT_EQ(mmxFrame[((60) * 1280 + 110) * 4 + 0], 190);
  EXPECT_EQ(mmxFrame[((60) * 1280 + 110) * 4 + 3], 0);
}

TEST_F(AntiFontDrawTest, RunsAdvanceByLeadByteAndDrawTheLastCharacterWhole) {
  Select({ProportionalFace()});
  SetFont("TestProp", 20);
  ASSERT_EQ(font_->m_nAdvance, 21);
  auto pieces = [&](std::initializer_list<std::pair<int, const char*>> parts) {
    auto f = Frame();
    for (auto& [x, s] : parts) font_->DrawText(x, s, f.data(), 0xFFFFFF, 100, static_cast<int>(std::strlen(s)));
    return f;
  };
  auto run = [&](const char* s, int count) {
    auto f = Frame();
    font_->DrawText(100, s, f.data(), 0xFFFFFF, 100, count);
    return f;
  };
  // One byte moves 21 / 2 + 1 = 11; two bytes 21; "@x" counts as two bytes.
  EXPECT_EQ(run("AB", 2), pieces({{100, "A"}, {111, "B"}}));
  EXPECT_EQ(run("あA", 3), pieces({{100, "あ"}, {121, "A"}}));
  EXPECT_EQ(run("\xB1" "A", 2), pieces({{100, "\xB1"}, {111, "A"}}));  // half-width kana
  EXPECT_EQ(run("@3A", 3), pieces({{100, "@3"}, {121, "A"}}));
  EXPECT_EQ(run("あい", 1), run("あ", 2));
  EXPECT_EQ(run("あい", 0), Frame());
  EXPECT_EQ(run("あい", -3), Frame());
}

TEST(AntiFontLengthTest, TheLeadByteDecidesTheLength) {
  struct Case {
    unsigned char lead;
    int length;
  } cases[] = {{0x00, 1}, {0x3F, 1}, {'@', 2}, {0x41, 1}, {0x80, 1}, {0x81, 2}, {0x9F, 2}, {0xA0, 1},
               {0xDF, 1}, {0xE0, 2}, {0xFC, 2}, {0xFD, 2}, {0xFE, 2}, {0xFF, 1}};
  for (const Case& c : cases) {
    const char text[3] = {static_cast<char>(c.lead), 0x40, 0};
    EXPECT_EQ(CAntiFont::CharLength(text), c.length) << std::hex << int{c.lead};
  }
}

TEST_F(AntiFontDrawTest, EdgesSkipOrClip) {
  Select({ProportionalFace()});
  SetFont("TestProp", 20);
  ASSERT_EQ(font_->MaskWidth(), 24);
  auto at = [&](int x, int y) {
    auto f = Frame();
    font_->DrawText(x, "あ", f.data(), 0xFFFFFF, y, 2);
    return f;
  };
  EXPECT_NE(at(1255, 100), Frame());
  EXPECT_EQ(at(1256, 100), Frame());  // box would end exactly at the right edge
  EXPECT_NE(at(100, 699), Frame());
  EXPECT_EQ(at(100, 700), Frame());
  // Left and top: the visible part is drawn, nothing outside the frame is touched.
  auto left = at(-10, 100);
  auto whole = at(100, 100);
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 14; ++c)
      ASSERT_EQ(left[((100 + r) * 1280 + c) * 4], whole[((100 + r) * 1280 + 110 + c) * 4]) << r << "," << c;
  auto top = at(100, -15);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 24; ++c) ASSERT_EQ(top[(r * 1280 + 100 + c) * 4], whole[((115 + r) * 1280 + 100 + c) * 4]);
  at(-30, -30);
  g_cApp.m_bUseMMX = 1;
  auto leftMmx = at(-11, -3);
  EXPECT_NE(leftMmx, Frame());
}

TEST_F(AntiFontDrawTest, NothingIsDrawnBeforeAFontIsSet) {
  auto f = Frame();
  font_->DrawText(100, "あいう", f.data(), 0xFFFFFF, 100, 6);
  EXPECT_EQ(f, Frame());
  EXPECT_EQ(CacheCount(), 0);
}

}  // namespace
