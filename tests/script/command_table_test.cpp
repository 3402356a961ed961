/*
 * Pins the tables that turn script words into numbers, and the reader that uses them. A word's
 * position in the name table is its id, and the same index selects its handler, so the two tables
 * must stay in step. Each name table ends with an empty string. The last tests read command words
 * from text and check the id, the wait flag, the screen flags and where the reader stops.
 */
#include "script/command_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "script/commands.h"
#include "script/named_node.h"
#include "script/scr_token.h"

namespace {

TEST(CommandTable, KeywordsByIdAndEnd) {
  struct Case {
    int id;
    const char* word;
  } cases[] = {{0, "nop"},        {1, "debug"},       {16, "global"},     {17, "dummy"},     {127, "dummy"},
               {128, "title"},    {141, "backtitle"}, {157, "clrbacklog"}, {158, "dummy"},    {159, "wbl"},
               {171, "cv"},       {172, "dummy"},     {176, "bgmon"},     {185, "movie"},    {186, "dummy"},
               {192, "cls"},      {200, "ef"},        {205, "win"},       {206, "dummy"},    {207, "ud"},
               {209, "readal"},   {210, "dummy"},     {223, "dummy"},     {224, "wndon"},    {231, "cgoff"},
               {240, "anmnum"},   {247, "rbtn"},      {253, "filter"},    {254, "dummy"}};
  for (const Case& c : cases) EXPECT_STREQ(g_apszCommandNames[c.id], c.word) << c.id;
  EXPECT_STREQ(g_apszCommandNames[kCommandCount], "");
  int dummies = 0;
  std::set<std::string> seen;
  for (int i = 0; i < kCommandCount; ++i) {
    // The lookup returns the first match, so a real word that appeared twice would hide its second
    // handler. Only "dummy" may repeat, and it is found at 17.
    std::string w = g_apszCommandNames[i];
    if (w == "dummy") ++dummies;
    else EXPECT_TRUE(seen.insert(w).second) << w;
    // Every keyword is found at its own id (the dummies at the first).
    EXPECT_EQ(FindStringInTable(g_apszCommandNames, w.c_str()), w == "dummy" ? 17 : i);
  }
  EXPECT_EQ(dummies, 138);
}

TEST(CommandTable, EmptyHandlersAndPlaceholders) {
  int nops = 0;
  for (int i = 0; i < kCommandCount; ++i) {
    if (g_apfnCommandHandlers[i] == Cmd_nop) ++nops;
  }
  // Counts every slot with the empty handler, so giving a command a real handler means lowering
  // this number.
  EXPECT_EQ(nops, 171);
  for (const char* w : {"nop", "pick", "swap", "menu", "call", "ret", "save", "load", "bgm", "se", "print", "slct",
                        "udwait", "ssset", "anmdisable"}) {
    EXPECT_EQ(g_apfnCommandHandlers[FindStringInTable(g_apszCommandNames, w)], Cmd_nop) << w;
  }
  for (const char* w : {"debug", "global", "title", "rand", "wbl", "cv", "ef", "ud", "readal", "cgoff", "filter"}) {
    EXPECT_NE(g_apfnCommandHandlers[FindStringInTable(g_apszCommandNames, w)], Cmd_nop) << w;
  }
}

TEST(CommandTable, OperatorAndDirectiveTables) {
  // The lookup compares whole strings: "`=" and "`" are separate entries, and so are "==" and "=".
  EXPECT_EQ(FindStringInTable(g_apszOperators, "`="), OP_POW_ASSIGN);
  EXPECT_EQ(FindStringInTable(g_apszOperators, "`"), OP_POW);
  EXPECT_EQ(FindStringInTable(g_apszOperators, "~="), 15);
  EXPECT_EQ(FindStringInTable(g_apszOperators, "=="), 20);
  EXPECT_EQ(FindStringInTable(g_apszOperators, "="), 26);
  EXPECT_STREQ(g_apszOperators[27], "");
  EXPECT_EQ(FindStringInTable(g_apszDirectives, "jp"), 0);
  EXPECT_EQ(FindStringInTable(g_apszDirectives, "endw"), 16);
  EXPECT_EQ(FindStringInTable(g_apszDirectives, "macro"), DIR_MACRO);
  EXPECT_EQ(FindStringInTable(g_apszDirectives, "endm"), 22);
  EXPECT_STREQ(g_apszDirectives[23], "");
}

TEST(CommandTable, ReadKeywordSetsFlagsBeforeArguments) {
  int changing = 7, fade = 7;
  // The reader writes the screen flags through these pointers, which refer to locals of this test.
  ScrSetScreenFlagTargets(&changing, &fade);
  struct Case {
    const char* text;
    int id;
    int waits;
    int changing;  // expected flag values after reading, from 7/7
    int fade;
  } cases[] = {
      {"chon(bad", 226, 0, 1, 7}, {"fill(1)", 195, 0, 1, 7}, {"ef(1)", 200, 1, 0, 0}, {"win", 205, 1, 0, 0},
      {"wait(5)", 138, 1, 7, 7},  {"wndoff", 225, 1, 7, 7},  {"title(\"a\")", 128, 0, 7, 7},
      {"nosuch(1)", -1, 0, 7, 7}, {"dummy", 17, 0, 7, 7},
  };
  for (const Case& c : cases) {
    // 7 marks a flag the reader did not touch. "chon(bad" has broken arguments and still sets its
    // flag to 1, so the flags follow from the word alone.
    changing = fade = 7;
    const char* p = c.text;
    char word[33];
    // Starts at a value that no case expects, so the reader must write a result even for an
    // unknown word.
    int waits = 9;
    EXPECT_EQ(ScrReadKeyword(&p, word, &waits), c.id) << c.text;
    EXPECT_EQ(waits, c.waits) << c.text;
    EXPECT_EQ(changing, c.changing) << c.text;
    EXPECT_EQ(fade, c.fade) << c.text;
  }
  // Detaches the targets before the locals go out of scope; later reads would otherwise write
  // through dangling pointers.
  ScrSetScreenFlagTargets(nullptr, nullptr);
}

// 36 letters and "chon" make 40. The reader takes 32 letters, which fill the 33-byte buffer with
// its terminator, and leaves the pointer on the remaining "aaaachon". A null wait pointer is
// accepted.
TEST(CommandTable, KeywordOf40LettersIsReadAs32) {
  std::string w40 = std::string(36, 'a') + "chon";
  const char* p = w40.c_str();
  char word[33];
  EXPECT_EQ(ScrReadKeyword(&p, word, nullptr), -1);
  EXPECT_EQ(std::strlen(word), 32u);
  EXPECT_EQ(p, w40.c_str() + 32);
  // Double-byte characters end a command word.
  const char* q = "bg\x82\xa0(";
  EXPECT_EQ(ScrReadKeyword(&q, word, nullptr), 164);
  EXPECT_STREQ(word, "bg");
}

}  // namespace
