// The backlog: paging of its entries, a change of script mode, page-end marks taken back, the
// colours of the page, voice replay, the wheel in and out of it, and the rebuild of a text line.
#include "scene/backlog.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/scene_seams.h"
#include "tests/scene/message_fixture.h"

namespace {

using zor_test::MessageScene;

class Backlog : public MessageScene {
 protected:
  // The backlog window as start-up makes it: 24 columns of 16 (font 16), 20 lines of 19.
  MessageWindow* bw() { return BacklogWindow(); }
  std::string TextOf(int n) {  // entry n counted from 1
    NamedNode* node = g_pBacklog->m_pHead;
    for (int i = 1; node && i < n; ++i) node = node->m_pNext;
    return node ? EntryText(node) : "<none>";
  }
  const BacklogEntry* Entry(int n) {
    NamedNode* node = g_pBacklog->m_pHead;
    for (int i = 1; node && i < n; ++i) node = node->m_pNext;
    return node ? EntryOf(node) : nullptr;
  }
};

TEST_F(Backlog, TenOneLineEntriesFillAPageAndTheEleventhStartsTheNext) {
  for (int i = 1; i <= 10; ++i) AddBacklogText("あいう");
  EXPECT_EQ(g_nBacklogPageLines, 20);
  EXPECT_EQ(TextOf(10), "あいう");  // 20 - 1 is not above 20: still the first page
  EXPECT_EQ(Entry(10)->top, 24 + 18 * 19);
  EXPECT_EQ(Entry(10)->bottom, 24 + 20 * 19 - 19);
  EXPECT_EQ(Entry(10)->left, 30);
  EXPECT_EQ(Entry(10)->right, 30 + 24 * 16);
  AddBacklogText("えお");
  EXPECT_EQ(TextOf(10), "あいう\\f");  // 22 - 1 = 21: the tenth ends the first page
  EXPECT_EQ(Entry(11)->top, 24);
  EXPECT_EQ(g_nBacklogPageLines, 2);
  EXPECT_EQ(g_nBacklogCount, 11);
  EXPECT_STREQ(g_pBacklog->m_pTail->m_szName, "11");
}

TEST_F(Backlog, AChangeOfScriptModeStartsANewPage) {
  AddBacklogText("あ");
  g_nScriptMode = 2;
  AddBacklogText("い");
  EXPECT_EQ(TextOf(1), "あ\\f");
  EXPECT_EQ(Entry(2)->top, 24);
  EXPECT_EQ(Entry(2)->scriptMode, 2);
}

TEST_F(Backlog, ThePageEndOfATextIsTakenOffWhenTheNextGoesOnTheSamePage) {
  AddBacklogText("あ\\f");
  AddBacklogText("い");
  EXPECT_EQ(TextOf(1), "あ");
  // In script mode 2 a text's own page end starts the next page.
  g_nScriptMode = 2;
  NamedListFree(g_pBacklog);
  g_nBacklogPageLines = 0;
  AddBacklogText("う\\f");
  EXPECT_EQ(g_nBacklogPageLines, 0);
}

TEST_F(Backlog, TheVoiceOfTheMomentGoesWithTheEntry) {
  std::strcpy(g_szVoiceName, "voice001");
  AddBacklogText("あ");
  EXPECT_STREQ(Entry(1)->voice, "voice001");
  EXPECT_STREQ(g_szVoiceName, "");
  AddBacklogText("い");
  EXPECT_STREQ(Entry(2)->voice, "");
}

TEST_F(Backlog, ATemporaryPageEndIsTakenBack) {
  AddBacklogText("あ");
  BacklogUndo undo{nullptr, nullptr, 0};
  EnsureBacklogPageEnd(&undo);
  EXPECT_EQ(undo.done, 1);
  EXPECT_EQ(TextOf(1), "あ\\f");
  EnsureBacklogPageEnd(&undo);  // once only
  EXPECT_EQ(TextOf(1), "あ\\f");
  RestoreNodeValue(&undo);
  EXPECT_EQ(TextOf(1), "あ");
  AddBacklogText("い\\F");
  BacklogUndo none{nullptr, nullptr, 0};
  EnsureBacklogPageEnd(&none);
  EXPECT_EQ(none.done, 0);
}

class BacklogOpen : public Backlog {
 protected:
  void SetUp() override {
    Backlog::SetUp();
    g_nPendState = PND_FPROMPT;
    std::strcpy(g_szVoiceName, "v1");
    AddBacklogText("あいう");  // with a voice
    AddBacklogText("かきく");  // without
  }
  // A pixel of entry n's first character cell on the backlog page.
  uint32_t FirstCell(int n) {
    const BacklogEntry* e = Entry(n);
    return Vs4Rgb(e->left + 7, e->top + 7);
  }
};

TEST_F(BacklogOpen, TheWheelOpensTheNewestPageAndClosesPastIt) {
  OnBacklogWheel(1);
  EXPECT_EQ(g_nPendState, PND_BACKLOG);
  EXPECT_EQ(g_nBacklogSavedPend, PND_FPROMPT);
  ASSERT_NE(g_pBacklogPage, nullptr);
  EXPECT_STREQ(g_pBacklogPage->m_szName, "1");
  EXPECT_EQ(TextOf(2), "かきく");  // the mark that made the newest page was taken back
  OnBacklogWheel(1);  // the oldest page stays
  EXPECT_STREQ(g_pBacklogPage->m_szName, "1");
  OnBacklogWheel(-1);  // past the newest page: back to the game
  EXPECT_EQ(g_pBacklogPage, nullptr);
  EXPECT_EQ(g_nPendState, PND_FPROMPT);
  EXPECT_EQ(g_nBacklogSavedPend, 0u);
  ASSERT_FALSE(voices_.empty());
  EXPECT_EQ(voices_.back(), "stop");
}

TEST_F(BacklogOpen, TheWheelDoesNothingWhileTheTextIsTyped) {
  g_nPendState = PND_TEXT;
  OnBacklogWheel(1);
  EXPECT_EQ(g_pBacklogPage, nullptr);
  w_->m_nState = kWndHidden;
  g_nPendState = PND_FPROMPT;
  OnBacklogWheel(1);
  EXPECT_EQ(g_pBacklogPage, nullptr);
}

TEST_F(BacklogOpen, PagesAreOneEntryRunUpToAPageEnd) {
  for (int i = 0; i < 10; ++i) AddBacklogText("さ");  // entries 3..12: 12 is on page 2
  OnBacklogWheel(1);
  const std::string newest = g_pBacklogPage->m_szName;
  OnBacklogWheel(1);
  EXPECT_STREQ(g_pBacklogPage->m_szName, "1");
  OnBacklogWheel(-1);
  EXPECT_EQ(g_pBacklogPage->m_szName, newest);
}

TEST_F(BacklogOpen, ColoursByVoiceAndUnderTheCursor) {
  PutCursor(2000, 2000);
  OnBacklogWheel(1);
  EXPECT_EQ(FirstCell(1), 0x80FF80u >> 16 | (0x80FF80u & 0xFF00) | (0x80FF80u & 0xFF) << 16);  // light green
  EXPECT_EQ(FirstCell(2), 0x00FFFFu);  // cyan (0xFFFF00 as 0x00BBGGRR)
  // Under the cursor: the entry with a voice turns yellow, the one without stays cyan.
  const BacklogEntry* e1 = Entry(1);
  PutCursor(e1->left + 5, e1->top + 5);
  UpdateBacklogHover(e1->left + 5, e1->top + 5);
  EXPECT_EQ(FirstCell(1), 0xFFFF00u);  // yellow (0x00FFFF as 0x00BBGGRR)
  const BacklogEntry* e2 = Entry(2);
  PutCursor(e2->left + 5, e2->top + 5);
  UpdateBacklogHover(e2->left + 5, e2->top + 5);
  EXPECT_EQ(FirstCell(2), 0x00FFFFu);
  EXPECT_EQ(FirstCell(1), 0x80FF80u >> 16 | (0x80FF80u & 0xFF00) | (0x80FF80u & 0xFF) << 16);
}

TEST_F(BacklogOpen, AClickedEntryPlaysItsVoiceAgain) {
  OnBacklogWheel(1);
  voices_.clear();
  const BacklogEntry* e2 = Entry(2);
  PutCursor(e2->left + 5, e2->top + 5);
  ReplayBacklogVoice();
  EXPECT_TRUE(voices_.empty());  // no voice: nothing plays
  const BacklogEntry* e1 = Entry(1);
  PutCursor(e1->left + 5, e1->top + 5);
  ReplayBacklogVoice();
  ASSERT_EQ(voices_.size(), 1u);
  EXPECT_EQ(voices_[0], "v1");  // once, not looping
  PutCursor(e1->left, e1->top + 5);  // the edge is outside
  voices_.clear();
  ReplayBacklogVoice();
  EXPECT_TRUE(voices_.empty());
}

TEST_F(BacklogOpen, HitRectanglesFollowTheWindowPosition) {
  bw()->m_nX = 200;
  bw()->m_nY = 100;
  OnBacklogWheel(1);
  voices_.clear();
  const BacklogEntry* e1 = Entry(1);
  PutCursor(200 + e1->left + 5, 100 + e1->top + 5);
  ReplayBacklogVoice();
  EXPECT_EQ(voices_.size(), 1u);
}

TEST_F(Backlog, AnEmptyBacklogDoesNotOpen) {
  g_nPendState = PND_FPROMPT;
  OnBacklogWheel(1);
  EXPECT_EQ(g_pBacklogPage, nullptr);
  EXPECT_EQ(g_nPendState, PND_FPROMPT);
}

TEST_F(Backlog, RestoreTextLineRebuildsTheTextAndTheSpeaker) {
  struct {
    const char* statement;
    const char* text;
    const char* speaker;
  } cases[] = {
      {"[太郎]「あ」\\cv01い", "「あ」\\cv01い", "太郎"},
      {"あ\\nい\\fう", "あ\\nい\\f", ""},
      {"あ\\iい", "あ\\i", ""},
      {"あ\\xい", "あ", ""},
      {"@1あ", "@1あ", ""},
      {"#define", "", ""},
      {"あbい", "あbい", ""},
  };
  for (const auto& c : cases) {
    g_szSpeakerName[0] = '\0';
    RestoreTextLine(c.statement);
    EXPECT_STREQ(g_pTextBuffer, c.text) << c.statement;
    EXPECT_STREQ(g_szSpeakerName, c.speaker) << c.statement;
    EXPECT_EQ(g_RootContext.m_pTextPos, g_pTextBuffer);
  }
}

}  // namespace
