// The line-breaking table: which character may hang in the margin, which moves down.
#include "scene/text_breaks.h"

#include <gtest/gtest.h>

namespace {

// One row is a line of columns cells with column of them already filled, so 20 of 20 is a full
// line and 21 means one character already hangs in the margin.
struct BreakCase {
  const char* name;
  // Holds the text from the next character onward, because the character after it can decide too:
  // at column 20 "ーあ" hangs but "ー。" breaks.
  const char* next;
  int column, columns;
  bool breaks;
};

class TextBreaksTable : public ::testing::TestWithParam<BreakCase> {};

TEST_P(TextBreaksTable, BreakBeforeNext) {
  const BreakCase& c = GetParam();
  EXPECT_EQ(BreaksBeforeNext(c.next, c.column, c.columns), c.breaks) << c.name;
}

// Rows come in near pairs that pin each limit: "「" breaks at column 19 but not at 18, and "。"
// hangs at 20 but breaks at 21.
INSTANTIATE_TEST_SUITE_P(
    Rules, TextBreaksTable,
    ::testing::Values(
        BreakCase{"room left", "あい", 5, 20, false},
        BreakCase{"bracket into the last column", "「あ", 19, 20, true},
        BreakCase{"bracket with two columns left", "「あ", 18, 20, false},
        BreakCase{"closing bracket into the last column", "」あ", 19, 20, false},
        BreakCase{"full line, plain character", "あい", 20, 20, true},
        BreakCase{"full line, full stop hangs", "。あ", 20, 20, false},
        BreakCase{"full line, comma hangs", "、", 20, 20, false},
        BreakCase{"full line, closing bracket hangs", "」", 20, 20, false},
        BreakCase{"one hangs at most", "。", 21, 20, true},
        BreakCase{"prolonged mark before a full stop moves down with it", "ー。", 20, 20, true},
        BreakCase{"prolonged mark before a kana hangs", "ーあ", 20, 20, false},
        BreakCase{"small tsu alone hangs", "っ", 20, 20, false},
        BreakCase{"small katakana before a comma moves", "ァ、", 20, 20, true},
        BreakCase{"class C before a new line never breaks", "ー\\n", 21, 20, false},
        BreakCase{"new line escape never breaks", "\\nあ", 25, 20, false},
        BreakCase{"at-sign new line never breaks", "@Nあ", 21, 20, false},
        BreakCase{"end of text never breaks", "", 22, 20, false},
        BreakCase{"picture glyph hangs", "@0あ", 20, 20, false},
        BreakCase{"picture glyph past the margin breaks", "@0あ", 21, 20, true},
        BreakCase{"single byte on a full line breaks", "A", 20, 20, true}));

TEST(TextBreaks, CharacterClasses) {
  for (uint16_t c : {0x8165, 0x8167, 0x8169, 0x816B, 0x816D, 0x816F, 0x8171, 0x8173, 0x8175, 0x8177, 0x8179, 0x817B})
    EXPECT_TRUE(IsOpeningBracket(c)) << std::hex << c;
  // The accepted codes are the odd ones from 0x8165 to 0x817B; these include the neighbours just
  // outside both ends and an even code between them.
  for (uint16_t c : {0x8164, 0x8176, 0x817C, 0x82A0}) EXPECT_FALSE(IsOpeningBracket(c)) << std::hex << c;
  for (uint16_t c : {0x8140, 0x8141, 0x8142, 0x8148, 0x8149, 0x814F, 0x8150, 0x815C, 0x8176, 0x817A})
    EXPECT_TRUE(IsBreakClassB(c)) << std::hex << c;
  for (uint16_t c : {0x8151, 0x8175, 0x817C, 0x82A0}) EXPECT_FALSE(IsBreakClassB(c)) << std::hex << c;
  for (uint16_t c : {0x815B, 0x8163, 0x8158, 0x829F, 0x82C1, 0x82EC, 0x8340, 0x8362, 0x8395, 0x8396})
    EXPECT_TRUE(IsBreakClassC(c)) << std::hex << c;
  // Small kana sit directly before their full-size forms in Shift-JIS, so 0x82C1 is in the class
  // and 0x82C2 is not.
  for (uint16_t c : {0x82A0, 0x82C2, 0x8341, 0x8142}) EXPECT_FALSE(IsBreakClassC(c)) << std::hex << c;
}

TEST(TextBreaks, CharactersNeverStepPastTheTerminator) {
  // A lead byte with no trail byte counts as one byte, since a length of 2 would carry the caller
  // past the terminator.
  const char lone[] = {static_cast<char>(0x82), '\0'};
  EXPECT_EQ(MsgCharLen(lone), 1);
  EXPECT_EQ(MsgCharCode(lone), 0x82);
  EXPECT_EQ(MsgCharLen(""), 0);
  // Needs Shift-JIS literals, where this kana is 0x82 0xA0; in UTF-8 it would take three bytes.
  EXPECT_EQ(MsgCharLen("あ"), 2);
  EXPECT_EQ(MsgCharCode("あ"), 0x82A0);
  EXPECT_EQ(MsgCharLen("Ab"), 1);
}

}  // namespace
