/*
 * Feeds argument lists in parentheses to ScrParseArgs and checks the values and type marks it
 * leaves in the shared arrays g_apArgs and g_anArgType. Parse returns the text left over, which
 * shows where reading stopped, while ScrArgInt, ScrArgStr and ScrArgFloat read a slot by index. A
 * new Parse refills the slots, so values are checked before the next one. Boxes() hands over the
 * messages raised so far and empties the queue.
 */
#include "script/scr_args.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/script/script_test_util.h"

namespace zor_test {
namespace {

class ArgsTest : public ScriptTest {
 protected:
  // Parses the list and returns the position left.
  std::string Parse(const char* text) {
    const char* p = text;
    ScrParseArgs(g_apArgs, &p, g_anArgType);
    return p;
  }
  static uint32_t T(int i) { return g_anArgType[i]; }
};

TEST_F(ArgsTest, MixedItems) {
  EXPECT_EQ(Parse("(1,\"a\",-2.5,SIZE)rest"), "rest");
  EXPECT_EQ(T(0), '%');
  EXPECT_EQ(ScrArgInt(0), 1);
  EXPECT_EQ(T(1), '$');
  EXPECT_STREQ(ScrArgStr(1), "a");
  EXPECT_EQ(T(2), '!');
  EXPECT_EQ(ScrArgFloat(2), -2.5f);
  EXPECT_EQ(T(3), '%');
  EXPECT_EQ(ScrArgInt(3), 1);
  EXPECT_EQ(T(4), 0u);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ArgsTest, NumbersAndSingleQuote) {
  Parse("(-0x10,~0,'x\",LEFT,-7,ALL)");
  EXPECT_EQ(ScrArgInt(0), -16);
  EXPECT_EQ(ScrArgInt(1), -1);
  EXPECT_STREQ(ScrArgStr(2), "x");  // opened by a single quote, ended by a double quote
  EXPECT_EQ(ScrArgInt(3), 65520);
  EXPECT_EQ(ScrArgInt(4), -7);
  EXPECT_EQ(ScrArgInt(5), -1);
}

TEST_F(ArgsTest, VariablesTakeTheWrittenPrefix) {
  SetInt("x", 42);
  SetStr("s", "hello");
  SetFloat("f", 0.25f);
  NamedListAppend("q", &g_RootContext.m_Vars, '*', nullptr);
  // A slot's type is the prefix written in the list, not the variable's own type: x holds an
  // integer, yet $x gives '$' and still reads as 42. The '*' node q cannot be an argument and
  // reads as 0.
  Parse("($x,%s,!f,%q,$none,%x)");
  EXPECT_EQ(T(0), '$');
  EXPECT_EQ(ScrArgInt(0), 42);
  EXPECT_EQ(T(1), '%');
  EXPECT_STREQ(ScrArgStr(1), "hello");
  EXPECT_EQ(ScrArgFloat(2), 0.25f);
  EXPECT_EQ(T(3), '%');
  EXPECT_EQ(ScrArgInt(3), 0);
  EXPECT_EQ(T(4), '$');
  EXPECT_STREQ(ScrArgStr(4), "");
  EXPECT_EQ(ScrArgInt(5), 42);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"デバッグ", "引数リスト中の変数%qの型が不正です。"},
                                       {"デバッグ", "引数リスト中の変数$noneは宣言されていません。"}}));
}

TEST_F(ArgsTest, NoStaleValues) {
  Parse("(\"abcdef\",\"xyz\")");
  // Slot 0 still holds abcdef here; the undeclared variable has to clear it, or the old text would
  // pass for its value.
  Parse("($missing,\"q\")");
  Boxes();
  EXPECT_EQ(ScrArgInt(0), 0);
  EXPECT_STREQ(ScrArgStr(0), "");
  EXPECT_STREQ(ScrArgStr(1), "q");
  // No "(": no arguments at all.
  EXPECT_EQ(Parse("x"), "x");
  for (int i = 0; i < kArgCount; ++i) EXPECT_EQ(T(i), 0u);
}

TEST_F(ArgsTest, TenItemsFitAnEleventhIsReported) {
  EXPECT_EQ(Parse("(0,1,2,3,4,5,6,7,8,9)x"), "x");
  EXPECT_EQ(ScrArgInt(9), 9);
  EXPECT_TRUE(Boxes().empty());
  // The eleventh item ends the parse with one message for both extra items, and the rest of the
  // statement goes with them, x included.
  EXPECT_EQ(Parse("(0,1,2,3,4,5,6,7,8,9,10,11)x"), "");
  EXPECT_EQ(ScrArgInt(9), 9);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"デバッグ", "パラメータが多すぎます。以降のパラメータは捨てられます。"}}));
}

TEST_F(ArgsTest, ConstantsMissingOrOfAnotherType) {
  // An unknown constant ends the list, so the 2 is not read and slot 1 keeps type 0.
  EXPECT_EQ(Parse("(1,NOPE,2)x"), "");
  EXPECT_EQ(ScrArgInt(0), 1);
  EXPECT_EQ(T(1), 0u);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"デバッグ", "名前付き定数 NOPE は定義されていません。"}}));
  NamedListAppend("WEIRD", g_pConstants, '*', nullptr);
  Parse("(WEIRD)");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"デバッグ", "名前付き定数 WEIRD の値が不正です。"}}));
  // A list without ")" ends at the end of the statement with the message for an empty name.
  EXPECT_EQ(Parse("(1,2"), "");
  EXPECT_EQ(ScrArgInt(1), 2);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"デバッグ", "名前付き定数  は定義されていません。"}}));
}

TEST_F(ArgsTest, LongStringIsCutInItsSlot) {
  std::string text = "(\"" + std::string(300, 'z') + "\",1)";
  // Only 255 bytes are kept, but reading goes on to the closing quote, so the 1 still lands in
  // slot 1.
  Parse(text.c_str());
  EXPECT_EQ(std::strlen(ScrArgStr(0)), 255u);
  EXPECT_EQ(ScrArgInt(1), 1);
  EXPECT_EQ(Boxes().size(), 1u);
  // A long string variable too.
  std::string big(400, 'w');
  SetStr("big", big.c_str());
  Parse("($big)");
  EXPECT_EQ(std::strlen(ScrArgStr(0)), 255u);
}

}  // namespace
}  // namespace zor_test
