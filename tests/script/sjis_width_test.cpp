// The full-width and half-width forms of code page 932 and the text of a float.
#include "script/sjis_width.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"
#include "tests/support/text.h"

namespace {

// The longest input here, 95 ASCII characters, becomes 190 bytes of pairs plus a terminator, well
// inside the 512.
std::string Full(const std::string& s) {
  char out[512];
  ToFullWidth(s.c_str(), out, sizeof out);
  return out;
}
std::string Half(const std::string& s) {
  char out[512];
  ToHalfWidth(s.c_str(), out, sizeof out);
  return out;
}

// Checked in both directions, so no two characters may share a form. The backslash pairs with the
// yen sign.
TEST(SjisWidth, EveryPrintableAsciiCharacterHasItsFullWidthForm) {
  const std::string ascii = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
  const std::string full = plat::Utf8ToCp932(zor_test::Utf8(
      u8"　！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［￥］＾＿‘"
      u8"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝￣"));
  EXPECT_EQ(Full(ascii), full);
  EXPECT_EQ(Half(full), ascii);
}

TEST(SjisWidth, HalfWidthKatakanaAndPunctuation) {
  std::string half;
  for (int c = 0xA1; c <= 0xDF; ++c) half.push_back(static_cast<char>(c));
  const std::string full = plat::Utf8ToCp932(zor_test::Utf8(
      u8"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜"));
  EXPECT_EQ(Full(half), full);
  EXPECT_EQ(Half(full), half);
}

// ガ has no single-byte form, so only the digit changes. In the second string 0xE0 is a lead byte
// and takes 0xA0 with it as one pair.
TEST(SjisWidth, CharactersWithoutACounterpartAreCopied) {
  const std::string mixed = plat::Utf8ToCp932(zor_test::Utf8(u8"ガ漢字ぁ１"));
  EXPECT_EQ(Half(mixed), plat::Utf8ToCp932(zor_test::Utf8(u8"ガ漢字ぁ")) + "1");
  EXPECT_EQ(Full(std::string("\x7F\x80\xE0\xA0", 4)), std::string("\x7F\x80\xE0\xA0", 4));
}

// Two pairs and the terminator would need five bytes, so the second digit is dropped whole rather
// than split.
TEST(SjisWidth, OutputIsCutAtACharacter) {
  char out[4];
  ToFullWidth("123", out, sizeof out);  // room for one pair and a half
  EXPECT_STREQ(out, "１");
}

// Whole part and fraction each show their own sign: -2.25 gives -2 and -250000, while -0.5 gives 0
// and -500000. A fraction of zero is written as a single 0, others with six digits.
TEST(SjisWidth, FloatText) {
  struct Case {
    float f;
    const char* text;
  } cases[] = {{1.5f, "1．500000"}, {-2.25f, "-2．-250000"}, {-0.5f, "0．-500000"}, {0.0f, "0．0"}, {7.0f, "7．0"},
               {1e20f, "100000002004087734272．0"}, {-3e38f, "-300000000549775575777803994281145270272．0"}};
  for (const Case& c : cases) {
    char out[64];
    EXPECT_STREQ(FloatToText(c.f, out, sizeof out), c.text) << c.f;
  }
}

}  // namespace
