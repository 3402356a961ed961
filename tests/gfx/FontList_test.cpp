// The installed font list: Japanese outline faces of fixed pitch, and "メイリオ".
#include "gfx/FontList.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/font_test_source.h"

namespace {

// Teardown drops the list and puts the installed fonts back, so faces chosen by one test do not
// reach the next.
class FontListTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FontListFree();
    plat::UseInstalledGlyphSource();
  }
  // The defaults pass every filter, so a test switches off just the property it is about.
  static plat::TestFace Face(const char* name, bool fixed = true, bool outline = true, bool japanese = true) {
    plat::TestFace f = plat::DefaultTestFace();
    f.name = name;
    f.fixedPitch = fixed;
    f.outline = outline;
    f.japanese = japanese;
    return f;
  }
};

TEST_F(FontListTest, InstalledListHoldsTheDefaultFaceAndNoProportionalFace) {
  FontListBuild();
  EXPECT_GE(FontListFind("IPAゴシック"), 0);
  EXPECT_EQ(FontListFind("IPA Pゴシック"), -1);
  EXPECT_EQ(FontListFind("IPA P明朝"), -1);
  EXPECT_EQ(FontListFind("ipaゴシック"), -1);  // exact, case-sensitive
  for (int i = 0; i < g_nFontFaceCount; ++i) EXPECT_NE(g_apszFontFace[i][0], '@');
}

TEST_F(FontListTest, FacesAreFilteredByTypeCharsetPitchAndName) {
  // Three of eight faces stay, in source order. "メイリオ" is proportional and kept by its name;
  // "Prop", "Raster", "Latin" and "@Vertical" each fail one filter. A 32-byte name leaves no room
  // for its terminator in a 32-byte buffer, while 31 bytes just fit.
  plat::UseTestGlyphSource({Face("Fixed"), Face("Prop", false), Face("メイリオ", false), Face("Raster", true, false),
                            Face("Latin", true, true, false), Face("@Vertical"),
                            Face("NameOfThirtyTwoBytesXXXXXXXXXXXX"), Face("NameOfThirtyOneBytesXXXXXXXXXXX")});
  FontListBuild();
  ASSERT_EQ(g_nFontFaceCount, 3);
  EXPECT_EQ(FontListFind("Fixed"), 0);
  EXPECT_EQ(FontListFind("メイリオ"), 1);
  EXPECT_EQ(FontListFind("NameOfThirtyOneBytesXXXXXXXXXXX"), 2);
  char buf[32];
  ASSERT_EQ(FontListGet(1, buf), 1);
  EXPECT_STREQ(buf, "メイリオ");
  std::strcpy(buf, "untouched");
  // An index outside 0 to count - 1 answers 0 and must leave the caller's buffer alone.
  EXPECT_EQ(FontListGet(3, buf), 0);
  EXPECT_EQ(FontListGet(-1, buf), 0);
  EXPECT_STREQ(buf, "untouched");
  FontListFree();
  EXPECT_EQ(FontListFind("Fixed"), -1);
}

TEST_F(FontListTest, AnUnterminatedFaceIsCutToAFaceName) {
  plat::UseTestGlyphSource({Face("Fixed")});
  FontListBuild();
  plat::ENUMLOGFONTEXA elf = {};
  elf.elfLogFont.lfCharSet = plat::SHIFTJIS_CHARSET;
  elf.elfLogFont.lfPitchAndFamily = plat::FIXED_PITCH;
  // All 32 bytes are filled, so no terminator ends the name. The stored copy must be cut to 31
  // characters plus the terminator, and the '#' at buf[32] shows that nothing is written past
  // that.
  std::memset(elf.elfLogFont.lfFaceName, 'X', sizeof elf.elfLogFont.lfFaceName);
  plat::TEXTMETRICA tm = {};
  // Calling the callback directly appends to the list already built, so the new face gets index 1
  // after "Fixed".
  FontEnumProc(&elf, &tm, plat::TRUETYPE_FONTTYPE, reinterpret_cast<plat::LPARAM>(g_apszFontFace));
  ASSERT_EQ(g_nFontFaceCount, 2);
  char buf[plat::LF_FACESIZE + 8];
  std::memset(buf, '#', sizeof buf);
  ASSERT_EQ(FontListGet(1, buf), 1);
  EXPECT_EQ(std::strlen(buf), 31u);
  EXPECT_EQ(buf[32], '#');
}

TEST_F(FontListTest, TheLastBufferTakesEveryFacePastTheCap) {
  std::vector<plat::TestFace> faces;
  // Faces F0 to F4099 are offered. The count stops at 4095, so F4094 is the last one listed; later
  // faces go to slot 4095, where F4099 remains and lookups do not reach it.
  for (int i = 0; i < 4100; ++i) faces.push_back(Face(("F" + std::to_string(i)).c_str()));
  plat::UseTestGlyphSource(faces);
  FontListBuild();
  EXPECT_EQ(g_nFontFaceCount, 4095);
  EXPECT_STREQ(g_apszFontFace[4094], "F4094");
  EXPECT_STREQ(g_apszFontFace[4095], "F4099");  // the buffer past the count
  EXPECT_EQ(FontListFind("F4099"), -1);
}

}  // namespace
