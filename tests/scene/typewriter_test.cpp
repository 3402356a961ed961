// The typewriter: pending states and prompts, line breaks, the speaker label, speeds and skip
// states, escapes, the log line.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/driver.h"
#include "scene/message_text.h"
#include "scene/text_script_calls.h"
#include "tests/scene/message_fixture.h"

namespace {

using zor_test::MessageScene;

std::string Repeat(const char* ch, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += ch;
  return s;
}

class Typewriter : public MessageScene {};

TEST_F(Typewriter, OneCharacterPerCallThenTheLinePromptThenNothing) {
  Begin("あいう");
  for (int i = 0; i < 3; ++i) {
    Step();
    EXPECT_EQ(g_nPendState, PND_TEXT) << i;
    EXPECT_EQ(w_->m_nColumn, i + 1);
  }
  Step();
  EXPECT_EQ(g_nPendState, PND_PPROMPT);
  EXPECT_EQ(w_->m_LinePrompt.m_Image.m_nX, 20 + 3 * 16);  // at the cursor
  EXPECT_EQ(w_->m_LinePrompt.m_Image.m_nY, 10);
  EXPECT_EQ(w_->m_nLine, 1);  // a new line was begun
  EXPECT_STREQ(g_pLogLine, "あいう\\n");
  EXPECT_TRUE(CellInked(0, 0) && CellInked(2, 0));
  EXPECT_FALSE(CellInked(3, 0));
  // The click clears the prompt; the typewriter does not end the same text twice.
  g_nPendState = PND_NONE;
  Step();
  EXPECT_EQ(g_nPendState, PND_NONE);
  EXPECT_STREQ(g_pLogLine, "あいう\\n");
}

TEST_F(Typewriter, ThePageEndsAtItsPromptAndAllowsSaving) {
  Begin("あ\\f");
  TypeAll();
  EXPECT_EQ(g_nPendState, PND_FPROMPT);
  EXPECT_EQ(HeadEffectCode(), EFC_NONE);  // the text output was removed
  EXPECT_STREQ(g_pLogLine, "あ\\f");
  EXPECT_EQ(g_RootContext.m_pTextMark, g_pTextBuffer);
}

TEST_F(Typewriter, APageEndWhileSkippingHandsOverToTheEndOfPageEffect) {
  g_nSkipState = SKIP_MODE;
  Begin("あいう\\f");
  Step();
  EXPECT_EQ(HeadEffectCode(), EFC_PAGE_END);
  EXPECT_EQ(g_EffectQueue[0].p[0], 0);
  EXPECT_TRUE(CellInked(2, 0));  // the whole text in one call
}

TEST_F(Typewriter, AnEmptyTextEndsAtOnceInEverySkipState) {
  for (int32_t skip : {SKIP_DISABLED, SKIP_NORMAL, SKIP_PAGE, SKIP_CTRL, SKIP_MODE}) {
    g_nSkipState = skip;
    Begin("");
    Step();
    EXPECT_EQ(g_nPendState, PND_NONE) << skip;
    EXPECT_EQ(HeadEffectCode(), EFC_NONE) << skip;
  }
}

TEST_F(Typewriter, SpeedsWaitTheirTimePerCharacter) {
  struct {
    int speed;
    uint32_t ms;
  } cases[] = {{0, 90}, {1, 45}, {2, 16}};
  for (const auto& c : cases) {
    g_nTextSpeed = c.speed;
    g_nSkipState = SKIP_NORMAL;
    vsClear(g_pVs4, 0);
    MessageHomeCursor(w_);
    plat::headless::SetClock(10000);
    g_dwLastCharTick = 10000;
    Begin("あいう");
    TypeMessageText();
    EXPECT_EQ(w_->m_nColumn, 0) << c.speed;
    plat::headless::SetClock(10000 + c.ms - 1);
    TypeMessageText();
    EXPECT_EQ(w_->m_nColumn, 0) << c.speed;
    plat::headless::SetClock(10000 + c.ms);
    TypeMessageText();
    EXPECT_EQ(w_->m_nColumn, 1) << c.speed;
    EXPECT_EQ(g_dwLastCharTick, 10000 + c.ms) << c.speed;
  }
  // Speed 3: the rest of the page at once, then the prompt.
  g_nTextSpeed = 3;
  MessageHomeCursor(w_);
  Begin("あいう");
  TypeMessageText();
  EXPECT_EQ(g_nPendState, PND_PPROMPT);
  EXPECT_EQ(g_nSkipState, SKIP_NORMAL);
  EXPECT_TRUE(CellInked(2, 0));
}

// The window has 20 columns and 16-pixel cells.
struct BreakCase {
  const char* name;
  std::string text;
  int column, line;  // where the last character lands
};

class TypewriterBreaks : public MessageScene, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(TypewriterBreaks, LastCharacterLandsInItsCell) {
  const BreakCase& c = GetParam();
  Begin(c.text.c_str());
  g_nSkipState = SKIP_PAGE;
  TypeAll();
  EXPECT_TRUE(CellInked(c.column, c.line)) << c.name;
  if (c.column > 0) { EXPECT_TRUE(CellInked(c.column - 1, c.line)) << c.name; }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TypewriterBreaks,
    ::testing::Values(BreakCase{"full stop hangs in the margin", Repeat("あ", 20) + "。", 20, 0},
                      BreakCase{"the character after the hanging stop starts the next line", Repeat("あ", 20) + "。い", 0, 1},
                      BreakCase{"an opening bracket in the last column moves down", Repeat("あ", 19) + "「", 0, 1},
                      BreakCase{"a prolonged mark before a full stop moves down with it", Repeat("あ", 20) + "ー。", 1, 1},
                      BreakCase{"a prolonged mark before a kana hangs", Repeat("あ", 20) + "ーあ", 0, 1},
                      BreakCase{"a plain 21st character starts the next line", Repeat("あ", 21), 0, 1}));

TEST_F(Typewriter, AProlongedMarkBeforeAKanaHangsAtColumnTwenty) {
  Begin((Repeat("あ", 20) + "ーあ").c_str());
  g_nSkipState = SKIP_PAGE;
  TypeAll();
  EXPECT_TRUE(CellInked(20, 0));
  EXPECT_FALSE(CellInked(0, 1) && CellInked(1, 1));
}

TEST_F(Typewriter, ATextEndingOnAFullLinePutsThePromptAtTheNextLine) {
  Begin(Repeat("あ", 20).c_str());
  TypeAll();
  EXPECT_EQ(g_nPendState, PND_PPROMPT);
  EXPECT_EQ(w_->m_LinePrompt.m_Image.m_nX, 20);
  EXPECT_EQ(w_->m_LinePrompt.m_Image.m_nY, 10 + 16);
}

TEST_F(Typewriter, SpeakerLabelInlineWithoutAFrame) {
  std::strcpy(g_szSpeakerName, "太郎");
  Begin("[太郎]「あ」");
  TypeAll();
  // 【太郎】 on the first line, the text on the second.
  for (int col = 0; col < 4; ++col) EXPECT_TRUE(CellInked(col, 0)) << col;
  EXPECT_TRUE(CellInked(0, 1));
  EXPECT_TRUE(CellInked(2, 1));
  EXPECT_EQ(g_nQuoteDepth, 0);
  EXPECT_STREQ(g_szSpeakerName, "");  // the closing quote ends the speaker
  EXPECT_STREQ(g_pLogLine, "[太郎]「あ」\\n");
}

TEST_F(Typewriter, SpeakerLabelOnThePlateOfAFramedWindow) {
  uint8_t pixel[4] = {};
  w_->m_Frame.m_pPixels = pixel;  // a frame picture (never drawn by this test's composition)
  std::strcpy(g_szSpeakerName, "太郎");
  Begin("[太郎]あ");
  TypeAll();
  w_->m_Frame.m_pPixels = nullptr;
  // The name at the plate: x = window x + 222 + pitch, y = window y + 64 + 96 / 2 - 16 / 2.
  EXPECT_TRUE(Vs4Inked(100 + 222 + 16 + 4, 400 + 104 + 4, 8, 8));
  EXPECT_TRUE(CellInked(0, 0));  // the text starts on the first line
  EXPECT_FALSE(CellInked(1, 0));
}

TEST_F(Typewriter, TheLabelEndIsFoundCharacterByCharacter) {
  // ゾ is 0x83 0x5D: its second byte is "]".
  std::strcpy(g_szSpeakerName, "ゾ");
  Begin("[ゾ]あ");
  TypeAll();
  EXPECT_TRUE(CellInked(0, 1));
  EXPECT_FALSE(CellInked(1, 1));
  // A label without its end stops at the terminator.
  MessageHomeCursor(w_);
  Begin("[ゾ");
  EXPECT_LE(TypeAll(10), 10);
  EXPECT_EQ(g_nPendState, PND_PPROMPT);
}

TEST_F(Typewriter, LinePromptEscapeLogsUpToItAndGoesOnAfterTheClick) {
  Begin("あ\\pい");
  TypeAll();
  EXPECT_EQ(g_nPendState, PND_PPROMPT);
  EXPECT_STREQ(g_pLogLine, "あ\\p");
  EXPECT_EQ(w_->m_LinePrompt.m_Image.m_nX, 20 + 16);
  g_nPendState = PND_NONE;
  Step();
  EXPECT_TRUE(CellInked(1, 0));
}

TEST_F(Typewriter, ContinueEscapeEndsTheStatementAndKeepsThePage) {
  Begin("あ\\iい");
  TypeAll();
  EXPECT_EQ(g_nPendState, PND_NONE);
  EXPECT_EQ(g_bTextContinues, 1);
  EXPECT_EQ(HeadEffectCode(), EFC_NONE);
  EXPECT_FALSE(CellInked(1, 0));
}

TEST_F(Typewriter, NewLineEscapeAndThePageTopAfterTheLastLine) {
  Begin("あ\\nい\\nう\\nえ\\nお");
  g_nSkipState = SKIP_PAGE;
  TypeAll();
  EXPECT_TRUE(CellInked(0, 3));
  EXPECT_TRUE(CellInked(0, 0));  // the fifth line returns to the top of a 4-line page
}

TEST_F(Typewriter, VoiceEscapeWithoutTheCvCommandShowsItsMessageOnce) {
  plat::headless::ClearBoxes();
  Begin("\\cabc01あ");
  Step();
  Step();
  const auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "cvコマンドが未使用です。");
  EXPECT_EQ(boxes[0].caption, "デバッグ");
  EXPECT_TRUE(CellInked(0, 0));  // typing went on after it
  EXPECT_TRUE(voices_.empty());
}

TEST_F(Typewriter, VoiceEscapePlaysThroughTheCvFolderUnlessSkipping) {
  NamedListAppend("cv", &g_RootContext.m_Vars, '$', "voice/");
  Begin("\\cabc01あ");
  Step();
  ASSERT_EQ(voices_.size(), 1u);
  EXPECT_EQ(voices_[0], "voice/abc01 loop");
  voices_.clear();
  g_nSkipState = SKIP_CTRL;
  Begin("\\cabc01あ");
  Step();
  EXPECT_TRUE(voices_.empty());
  NamedListRemove(NamedListFind(&g_RootContext.m_Vars, "cv"));
}

TEST_F(Typewriter, SkippingStopsAtTheFirstUnreadCharacter) {
  g_bSkipReadOnly = 1;
  g_nSkipState = SKIP_CTRL;
  g_RootContext.m_pReadNode = nullptr;
  Begin("あいう");
  Step();
  EXPECT_EQ(g_nSkipState, SKIP_NORMAL);
  EXPECT_TRUE(CellInked(0, 0));
  EXPECT_FALSE(CellInked(1, 0));
}

TEST_F(Typewriter, OtherLettersAfterABackslashAreText) {
  Begin("\\xあ");
  g_nSkipState = SKIP_PAGE;
  TypeAll();
  EXPECT_TRUE(CellInked(0, 0));  // "x"
  EXPECT_TRUE(CellInked(1, 0));
}

}  // namespace

namespace {

class TypewriterContinue : public zor_test::MessageScene {};

TEST_F(TypewriterContinue, TheNextStatementGoesOnAfterThePageSoFar) {
  Begin("あい\\i");
  TypeAll();
  ASSERT_EQ(g_bTextContinues, 1);
  vsClear(g_pVs4, 0);  // the page is drawn again from the log line
  std::strcpy(g_pTextBuffer, "う");
  g_RootContext.m_pTextPos = g_RootContext.m_pTextMark = g_pTextBuffer;
  TextStartOutput(1);
  EXPECT_EQ(g_bTextContinues, 0);
  EXPECT_EQ(w_->m_nState, kWndShown);
  EXPECT_TRUE(CellInked(0, 0) && CellInked(1, 0));
  SetEffect(EFC_TEXT, 0);
  g_nPendState = PND_TEXT;
  TypeAll();
  EXPECT_TRUE(CellInked(2, 0));  // after the page so far
  EXPECT_STREQ(g_pLogLine, "あい\\iう\\n");
}

}  // namespace
