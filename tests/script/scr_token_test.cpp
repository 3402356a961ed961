#include "script/scr_token.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <string>

#include "tests/script/script_test_util.h"

namespace zor_test {
namespace {

using TokenTest = ScriptTest;

TEST_F(TokenTest, TokenStopsAtOtherBytes) {
  char buf[kTokenBufSize];
  const char* p = "abc(";
  EXPECT_STREQ(ScrReadToken(&p, buf), "abc");
  EXPECT_EQ(*p, '(');
  const char* q = "(x";
  EXPECT_STREQ(ScrReadToken(&q, buf), "");
  EXPECT_EQ(*q, '(');
  // Double-byte characters are tokens, trail bytes included (0x5C here is a trail byte).
  const char* r = "\x95\x5c_1+";
  EXPECT_STREQ(ScrReadToken(&r, buf), "\x95\x5c_1");
  // A lead byte at the end of the text is a character of its own: nothing is stepped over.
  const char* s = "a\x82";
  ScrReadToken(&s, buf);
  EXPECT_EQ(*s, '\0');
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(TokenTest, OverlongItemsAreCutAndShown) {
  char buf[kTokenBufSize];
  std::string longTok(300, 'x');
  std::string text = longTok + ")";
  const char* p = text.c_str();
  ScrReadToken(&p, buf);
  EXPECT_EQ(std::string(buf), std::string(255, 'x'));
  EXPECT_EQ(*p, ')');
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"トークン取得エラー", std::string(255, 'x')}}));

  std::string str = std::string(256, 's') + "\"rest";
  p = str.c_str();
  ScrReadString(&p, buf);
  EXPECT_EQ(std::string(buf), std::string(255, 's'));
  EXPECT_STREQ(p, "rest");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"文字列取得エラー", std::string(255, 's')}}));

  char num[kNumberBufSize];
  std::string digits(40, '1');
  p = digits.c_str();
  ScrReadNumber(&p, num);
  EXPECT_EQ(std::string(num), std::string(31, '1'));
  EXPECT_EQ(*p, '\0');
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"数値取得エラー", std::string(31, '1')}}));

  // 255 bytes fit without a message.
  std::string exact(255, 'y');
  p = exact.c_str();
  ScrReadToken(&p, buf);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(TokenTest, Operators) {
  struct Case {
    const char* text;
    const char* op;
    const char* rest;
  } cases[] = {{"+=5", "+=", "5"}, {"<>", "<", ">"}, {"`=2", "`=", "2"}, {"==1", "==", "1"},
               {"|x", "|", "x"},   {"a", "", "a"},   {"", "", ""},      {"!=", "!=", ""}};
  for (const Case& c : cases) {
    char op[kOperatorBufSize];
    const char* p = c.text;
    ScrReadOperator(op, &p);
    EXPECT_STREQ(op, c.op) << c.text;
    EXPECT_STREQ(p, c.rest) << c.text;
  }
}

TEST_F(TokenTest, StringLiterals) {
  char buf[kTokenBufSize];
  const char* p = "a\\\"b\",";
  EXPECT_STREQ(ScrReadString(&p, buf), "a\"b");
  EXPECT_STREQ(p, ",");
  // A double-byte character whose trail byte is a backslash is copied as it is.
  const char* q = "\x95\x5c\"";
  EXPECT_STREQ(ScrReadString(&q, buf), "\x95\x5c");
  // Without its closing quote the literal ends with the statement; a final backslash takes nothing.
  const char* r = "abc\\";
  EXPECT_STREQ(ScrReadString(&r, buf), "abc");
  EXPECT_EQ(*r, '\0');
}

TEST_F(TokenTest, NumberTextAndIntegers) {
  struct Case {
    const char* text;
    const char* number;
    int32_t value;
  } cases[] = {
      {"-0x10", "-0x10", -16},
      {"~0", "~0", -1},
      {"0x", "0x", 0},
      {"12ab", "12ab", 12},
      {"0xFFFFFFFF", "0xFFFFFFFF", INT_MAX},   // saturates at 32 bits
      {"4294967296", "4294967296", INT_MAX},
      {"-2147483648", "-2147483648", -INT_MAX},  // saturated first, then negated
      {"~0x7fffffff", "~0x7fffffff", INT_MIN},
      {"2.7", "2.7", 2},
      {"7)", "7", 7},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    char num[kNumberBufSize];
    const char* p = c.text;
    ScrReadNumber(&p, num);
    EXPECT_STREQ(num, c.number) << c.text;
    int32_t out = 12345;
    EXPECT_EQ(ParseIntLiteral(num, &out), c.value) << c.text;
    EXPECT_EQ(out, c.value);
  }
}

TEST_F(TokenTest, FloatsIgnoreTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  // A locale with a decimal comma, when the system has one.
  bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  float f = 0;
  EXPECT_EQ(ParseFloatLiteral("1.5", &f), 1.5f);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(ParseFloatLiteral("-2.25", nullptr), -2.25f);
  EXPECT_EQ(ParseFloatLiteral(".5", nullptr), 0.5f);
  EXPECT_EQ(ParseFloatLiteral("~1.5", nullptr), 0.0f);
  EXPECT_EQ(ParseFloatLiteral("1e999", nullptr), INFINITY);
  std::setlocale(LC_NUMERIC, saved.c_str());
  (void)comma;
  EXPECT_EQ(FindDot("1.5"), 1);
  EXPECT_EQ(FindDot("15"), -1);
}

}  // namespace
}  // namespace zor_test
