/*
 * Runs script text through EvalAddExpr, which gives an integer, and ScrEvalCondition, which gives
 * 1 or 0. Both move the text pointer they are given, and Eval can hand back what was left.
 * Operands may be variables, so a test declares them before it evaluates. A bad expression raises
 * a message and still gives a value; messages queue up until Boxes() takes them.
 */
#include "script/scr_expr.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/script/script_test_util.h"

namespace zor_test {
namespace {

const Box kDivBox{"ゼロ除算エラー", "式の記述に誤りがあります。正しい値は返りません。"};

class ExprTest : public ScriptTest {
 protected:
  int32_t Eval(const char* text, std::string* rest = nullptr) {
    const char* p = text;
    int32_t v = EvalAddExpr(&p);
    if (rest) *rest = p;
    return v;
  }
  int Cond(const char* text) {
    const char* p = text;
    return ScrEvalCondition(&p);
  }
};

TEST_F(ExprTest, Arithmetic) {
  SetInt("a", 7);
  SetInt("b", 3);
  SetFloat("f", -2.7f);
  // Sums and products wrap at 32 bits, so 65536*65536 is 0, while the power operator ` saturates,
  // so 2`31 is INT_MAX. A power below 1 is cut to 0, as in 2`-1. In %a%%b the first and third %
  // are variable prefixes and the middle one is the remainder: 7%3 is 1. A $ operand counts as 0
  // without a message.
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"1+2*3", 7},          {"(1+2)*3", 9},     {"6&3|8", 10},       {"1+2&3", 3},      {"-7/2", -3},
      {"-7%2", -1},          {"2`10", 1024},     {"2`-1", 0},         {"7%3", 1},        {"%a%%b", 1},
      {"%a*%b-1", 20},       {"!f", -2},         {"2.7+1", 3},        {"~0", -1},        {"5^1", 4},
      {"2`0", 1},            {"-2`3", -8},       {"0x10+1", 17},      {"10-2-3", 5},     {"1-(2-3)", 2},
      {"2147483647+1", INT_MIN}, {"65536*65536", 0}, {"-2147483647-1", INT_MIN},
      {"2`31", INT_MAX},     {"-2`31", INT_MIN},  {"-2`33", INT_MIN},  {"0`-1", INT_MAX}, {"$s", 0}, {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.text), c.value) << c.text;
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ExprTest, DivisionByZeroAndOverflowingQuotients) {
  EXPECT_EQ(Eval("7/0"), 1);
  EXPECT_EQ(Boxes(), std::vector<Box>{kDivBox});
  EXPECT_EQ(Eval("7%0"), 0);
  EXPECT_EQ(Boxes(), std::vector<Box>{kDivBox});
  EXPECT_EQ(Eval("(7/0)+1"), 2);  // evaluation goes on
  Boxes();
  // INT_MIN / -1 does not fit in 32 bits and is undefined in C++, so the evaluator must not hand
  // it to the plain operators. The variable holds INT_MIN itself; ParseIntLiteral would read
  // -2147483648 as -2147483647.
  SetInt("m", INT_MIN);
  EXPECT_EQ(Eval("%m/-1"), INT_MIN);
  EXPECT_EQ(Eval("%m%-1"), 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ExprTest, MissingParenthesisAndUndeclaredVariables) {
  std::string rest;
  EXPECT_EQ(Eval("(1+2", &rest), 3);
  EXPECT_EQ(rest, "");  // the end is never passed
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"文法エラー", "閉じカッコが見つかりません。"}}));
  EXPECT_EQ(Eval("(1+2;5", &rest), 3);  // the character in the parenthesis' place is passed
  EXPECT_EQ(rest, "5");
  Boxes();
  EXPECT_EQ(Eval("%nope+1"), 1);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"デバッグ", "式中の変数%nopeは宣言されていません。"}}));
  // A closing parenthesis that was not opened here ends the expression and stays for the caller.
  EXPECT_EQ(Eval("4)x", &rest), 4);
  EXPECT_EQ(rest, ")x");
}

TEST_F(ExprTest, Conditions) {
  SetInt("i", 2);
  SetStr("s", "abc");
  SetFloat("f", 1.5f);
  // Numbers are compared with their fractions: with i = 2, %i<2.5 holds, though it would fail if
  // 2.5 were cut to 2. Strings go by byte order, and a prefix sorts before the longer text.
  struct Case {
    const char* text;
    int holds;
  } cases[] = {
      {"\"abc\"<\"abd\"", 1}, {"\"b\">\"abc\"", 1}, {"\"ab\"<\"abc\"", 1}, {"$s==\"abc\"", 1}, {"$s!=\"abc\"", 0},
      {"\"\x82\xa0\">\"z\"", 1},  // bytes compare unsigned
      {"%i<2.5", 1},          {"%i==2", 1},         {"%i!=2", 0},        {"%i>=2", 1},      {"%i<=1", 0},
      {"!f>1", 1},            {"!f<1.6", 1},        {"3>2", 1},          {"-1<0", 1},       {"~0==-1", 1},
      {"2.0==2", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Cond(c.text), c.holds) << c.text;
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ExprTest, ConditionOperatorsThatCannotBeUsed) {
  SetStr("s", "a");
  EXPECT_EQ(Cond("$s<=\"x\""), 0);
  EXPECT_EQ(Cond("$s>=\"x\""), 0);
  EXPECT_EQ(Cond("\"a\"=\"a\""), 0);
  std::vector<Box> str(3, Box{"デバッグ", "文字列の関係演算に使えない演算子が使用されています。"});
  EXPECT_EQ(Boxes(), str);
  EXPECT_EQ(Cond("1=1"), 0);
  // The sum is not worked out: the + is read where a relation is expected, so it is refused like
  // the single = above.
  EXPECT_EQ(Cond("1+2"), 0);
  EXPECT_EQ(Cond("1"), 0);
  std::vector<Box> num(3, Box{"デバッグ", "数値の関係演算に使えない演算子が使用されています。"});
  EXPECT_EQ(Boxes(), num);
}

TEST_F(ExprTest, StringOperandOfAnotherTypeIsReadBounded) {
  SetInt("n", 0x41424344);
  // On a little-endian machine 0x41424344 lies in memory as 44 43 42 41, which reads as the text
  // DCBA.
  EXPECT_EQ(Cond("$n==\"DCBA\""), 1);  // the integer's bytes, ended within its block
  EXPECT_EQ(Cond("$nope==\"\""), 1);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"デバッグ", "式中の変数$nopeは宣言されていません。"}}));
}

}  // namespace
}  // namespace zor_test
