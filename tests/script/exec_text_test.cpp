// Text statements, empty statements and choice lists as they reach the scene runtime.
#include "tests/script/exec_test_util.h"
#include "tests/support/text.h"

namespace zor_test {
namespace {

using TextStatements = ExecTest;

// Converts an expected text to CP932, the encoding the text buffer holds, so that both sides can
// be compared as bytes.
std::string Cp(const char8_t* s) { return plat::Utf8ToCp932(Utf8(s)); }

TEST_F(TextStatements, TextGoesToTheBufferAndTheBacklogWithItsCount) {
  Write("START", {u8"::START", u8"var$v", u8"$v=\"値\"", u8"「あ\\1い\\c255,0,0う\\sv」\\nえ\\p", u8"::END"});
  StartAfterLabel();
  Pass();
  // \s is replaced by the value while \1, \c and \n stay in the buffer as written for the text
  // output to act on.
  EXPECT_STREQ(g_pTextBuffer, Cp(u8"「あ\\1い\\c255,0,0う値」\\nえ").c_str());  // \p ends the text
  EXPECT_EQ(Calls().pendState, PND_TEXT);
  EXPECT_EQ(Calls().nextStatement, 0);
  // The order matters too: the line is counted, then logged, then output starts. \c and \n add
  // nothing to the 7, but \1 does.
  auto log = Calls().TakeLog();
  // 「 あ \1 い う 」 え: an inserted value is not counted, as it is not read from the statement.
  EXPECT_EQ(log, (std::vector<std::string>{"CountTextLine", "AddBacklogText:" + std::string(g_pTextBuffer),
                                           "StartTextOutput:7"}));
  EXPECT_EQ(Calls().saveEnabled, 0);
}

TEST_F(TextStatements, PagePromptBeforeAnEmptyStatementOutsideModeTwo) {
  // The text leaves PND_TEXT pending, so each pass ends before the empty statement runs. The \f
  // therefore comes from looking ahead at the next statement.
  Write("START", {u8"::START", u8"「あ」", u8"", u8"「い」", u8"::END"});
  StartAfterLabel();
  Pass();
  EXPECT_STREQ(g_pTextBuffer, Cp(u8"「あ」\\f").c_str());
  g_nScriptMode = 2;
  StartAfterLabel();
  Calls().pendState = PND_NONE;
  Pass();
  EXPECT_STREQ(g_pTextBuffer, Cp(u8"「あ」").c_str());
}

TEST_F(TextStatements, FAndIEndTheTextThere) {
  Write("START", {u8"::START", u8"あ\\iい", u8"::END"});
  StartAfterLabel();
  Pass();
  // \i itself stays in the buffer, unlike \p, and the character after it is left out.
  EXPECT_STREQ(g_pTextBuffer, Cp(u8"あ\\i").c_str());
}

// An inserted value goes two ways: the speaker name receives it, while the bracketed label in the
// text buffer keeps only the characters written in the statement.
TEST_F(TextStatements, NameDisplayCollectsTheSpeaker) {
  Write("START", {u8"::START", u8"var$n", u8"$n=\"花子\"", u8"[名前\\sn様]「こんにちは」", u8"::END"});
  StartAfterLabel();
  Pass();
  EXPECT_STREQ(g_pTextBuffer, Cp(u8"[名前様]「こんにちは」").c_str());
  EXPECT_EQ(Calls().speakerName, Cp(u8"名前花子様"));
  EXPECT_EQ(Calls().log.front(), "ShowCurrentWindow");
}

TEST_F(TextStatements, TheSpeakerNameIsBounded) {
  // Long values joined many times: the name keeps whole characters within 255 bytes.
  std::string a = "x";
  while (a.size() + 2 <= 65535) a += "\x82\xA0";
  NamedListAppend("a", &g_RootContext.m_Vars, '$', a.c_str());
  std::u8string line = u8"[";
  for (int i = 0; i < 1000; ++i) line += u8"\\sa";
  line += u8"]「あ」";
  Write("START", {u8"::START", line, u8"::END"});
  StartAfterLabel();
  Pass();
  // 1 + 127 × 2 = 255, so the bound falls exactly on a character end. Unbounded, the 1,000
  // insertions would make over 65 million bytes.
  EXPECT_EQ(Calls().speakerName, a.substr(0, 255));  // "x" and 127 whole characters
  EXPECT_STREQ(g_pTextBuffer, Cp(u8"[]「あ」").c_str());
}

// With no window nothing could end a text or choice wait, so neither statement may leave one
// pending. The named text gives two messages and the choice list gives the third, in the wording
// of the name label.
TEST_F(TextStatements, WithoutAWindowTheMessagesShowAndTheScriptGoesOn) {
  Calls().hasWindow = false;
  Write("START", {u8"::START", u8"[名]「あ」", u8"/はい/いいえ//", u8"::END"});
  StartAfterLabel();
  Pass();
  EXPECT_EQ(Calls().pendState, PND_NONE);
  Pass();
  EXPECT_EQ(Calls().pendState, PND_NONE);
  EXPECT_EQ(BoxesWith(Boxes(), "デバッグ"),
            (std::vector<std::string>{"名前ラベルを表示するカレントウィンドウが設定されていません。",
                                      "テキストを表示するカレントウィンドウが設定されていません。",
                                      "名前ラベルを表示するカレントウィンドウが設定されていません。"}));
}

TEST_F(TextStatements, EmptyStatementEndsTheLineInModeTwo) {
  g_nScriptMode = 2;
  Write("START", {u8"::START", u8"", u8"", u8"::END"});
  StartAfterLabel();
  // Single steps instead of Pass, because logLineEmpty has to change between the two empty
  // statements.
  ScrExecStatement(&g_RootContext);
  EXPECT_TRUE(Calls().TakeLog().empty());  // nothing on the log line yet
  Calls().logLineEmpty = false;
  ScrExecStatement(&g_RootContext);
  // Only a log line that has something on it is closed, so repeated empty statements add no blank
  // lines to the backlog.
  EXPECT_EQ(Calls().TakeLog(), (std::vector<std::string>{"AddBacklogText:\n", "EndTextLine"}));
}

TEST_F(TextStatements, ChoiceListOfThreeItems) {
  // A single slash begins an item and the double slash ends the list.
  Write("START", {u8"::START", u8"/はい/いいえ/たぶん//", u8"::END"});
  StartAfterLabel();
  // Set to a skipping state before the statement runs, so that the change to 1 below is the work
  // of the choice list.
  Calls().skipState = 8;
  Pass();
  EXPECT_EQ(Calls().pendState, PND_SLCT);
  EXPECT_EQ(Calls().choices, (std::vector<std::string>{Cp(u8"はい"), Cp(u8"いいえ"), Cp(u8"たぶん")}));
  EXPECT_EQ(Calls().skipState, 1);  // skipping stops at a choice
  EXPECT_TRUE(Calls().Logged("ToggleSkipMode"));
}

TEST_F(TextStatements, OnlyFifteenChoicesFit) {
  std::u8string list;
  // One item more than fits. The first fifteen are still handed over, but the list does not go on
  // to wait in PND_SLCT as the three-item list does.
  for (int i = 0; i < 16; ++i) list += u8"/あ";
  list += u8"//";
  Write("START", {u8"::START", list, u8"::END"});
  StartAfterLabel();
  Pass();
  EXPECT_EQ(Calls().choices.size(), 15u);
  EXPECT_EQ(Calls().pendState, PND_NONE);
}

}  // namespace
}  // namespace zor_test
