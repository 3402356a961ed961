#include "platform/cp932.h"

#include <gtest/gtest.h>

#include "tests/support/text.h"

namespace {

TEST(Cp932, RoundTripsTheCodesShiftJisMapsDifferently) {
  // 0x815F '＼', 0x8160 '～', 0x817C '－', 0x815C '―' and a trail byte of 0x5C ('表' is 0x95 0x5C).
  const std::string codes[] = {"\x81\x5F", "\x81\x60", "\x81\x7C", "\x81\x5C", "\x95\x5C", "\x5C", "abc"};
  for (const auto& c : codes) {
    std::string utf8;
    ASSERT_TRUE(plat::Cp932ToUtf8Strict(c, &utf8)) << c;
    std::string back;
    ASSERT_TRUE(plat::Utf8ToCp932Strict(utf8, &back));
    EXPECT_EQ(back, c);
  }
  EXPECT_EQ(plat::Cp932ToUtf8("\x5C"), "\\");
  EXPECT_EQ(plat::Cp932ToUtf8("\x81\x60"), zor_test::Utf8(u8"～"));
  EXPECT_EQ(plat::Utf8ToCp932(zor_test::Utf8(u8"確認")), "確認");
}

TEST(Cp932, LeadBytesAreTheTwoRangesOnly) {
  const struct {
    unsigned char c;
    bool lead;
  } cases[] = {{0x5C, false}, {0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false}, {0xDF, false},
               {0xE0, true},  {0xFC, true},  {0xFD, false}, {0xFF, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(plat::IsLeadByte(c.c), c.lead) << int{c.c};
    const char s[] = {static_cast<char>(c.c), 'A', 0};
    EXPECT_EQ(plat::CharLen(s), c.lead ? 2u : 1u) << int{c.c};
  }
}

TEST(Cp932, LiteralsAreCompiledAsCp932) { EXPECT_EQ(std::string("表"), "\x95\x5C"); }

TEST(Cp932, FoldingNeverTouchesTrailBytes) {
  // 0x83 0x61 is 'ャ'; its trail byte is 'a' and must not fold to 'A' (0x83 0x41 is 'ア').
  EXPECT_NE(plat::CompareNoCase("\x83\x61", "\x83\x41"), 0);
  EXPECT_EQ(plat::CompareNoCase("grp\\Title.bmp", "GRP\\TITLE.BMP"), 0);
  char s[] = "a\x83\x61z";
  plat::UpperAscii(s);
  EXPECT_STREQ(s, "A\x83\x61Z");
  const char* p = "a\\\x95\x5C";
  EXPECT_EQ(plat::FindLastSeparator(p), p + 1);
}

TEST(Cp932, CopyCutKeepsWholeCharacters) {
  char buf[4];
  EXPECT_EQ(plat::CopyCut(buf, sizeof buf, "a\x82\xA0\x82\xA2"), 3u);
  EXPECT_STREQ(buf, "a\x82\xA0");
  EXPECT_EQ(plat::CopyCut(buf, sizeof buf, "ab\x82\xA0"), 2u);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(plat::CharLen("\x82"), 1u);  // lead byte before the terminator
}

}  // namespace
