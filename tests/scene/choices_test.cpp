// Choice lists after a text line (the result in "reg", by mouse and by keys), long items, clicks
// outside, and button choices with their cancel value.
#include "scene/choices.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/CZorBase.h"
#include "app/key_masks.h"
#include "scene/message_input.h"
#include "scene/scene_seams.h"
#include "scene/text_script_calls.h"
#include "tests/scene/message_fixture.h"

namespace {

using zor_test::MessageScene;

class Choices : public MessageScene {
 protected:
  // A text line, then the list "/はい/いいえ//" laid out below it.
  void TextThenChoices() {
    Begin("あ");
    TypeAll();
    ASSERT_EQ(g_nPendState, PND_PPROMPT);
    g_nPendState = PND_NONE;  // the click
    const char* items[] = {"はい", "いいえ"};
    g_nPendState = PND_SLCT;
    TextShowChoices(items, 2);
  }
  // The centre of item i on the screen.
  void PointAt(int i) {
    SceneRect r{};
    ASSERT_TRUE(ChoiceItemRect(i, &r));
    PutCursor(w_->m_nX + r.left + 8, w_->m_nY + r.top + 8);
  }
};

TEST_F(Choices, TheListIsLaidOutFromTheCursorBelowTheText) {
  TextThenChoices();
  EXPECT_EQ(g_nChoiceCount, 2);
  EXPECT_EQ(g_nChoiceCur, -1);
  SceneRect r{};
  ASSERT_TRUE(ChoiceItemRect(0, &r));
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 10 + 16);  // the line after the text
  EXPECT_EQ(r.right - r.left + 1, 20 * 16);
  ASSERT_TRUE(ChoiceItemRect(1, &r));
  EXPECT_EQ(r.top, 10 + 32);
  EXPECT_FALSE(ChoiceItemRect(2, &r));
  // Both drawn silver until one is highlighted.
  EXPECT_EQ(Vs4Rgb(100 + 20 + 7, 400 + 26 + 7), 0xC0C0C0u);
}

TEST_F(Choices, ClickingTheHighlightedItemSetsRegAndEndsThePage) {
  for (int pick : {0, 1}) {
    MessageHomeCursor(w_);
    NamedListFree(g_pBacklog);
    TextThenChoices();
    NodeSetString(ScrReg(), "was a string");
    PointAt(pick);
    RedrawChoiceHighlight(g_nChoiceCur, pick, nullptr);  // the hover
    EXPECT_EQ(Vs4Rgb(100 + 20 + 7, 400 + 26 + 16 * pick + 7), g_nTextColor);
    OnChoiceSelected(0);
    EXPECT_EQ(g_nPendState, PND_NONE) << pick;
    EXPECT_EQ(ScrReg()->m_cType, '%');
    EXPECT_EQ(NodeInt(ScrReg()), pick);
    EXPECT_EQ(HeadEffectCode(), EFC_PAGE_END_QUIET);
    EXPECT_EQ(g_nChoiceCount, 0);
    EXPECT_EQ(w_->m_nCurY, w_->m_nOriginY);
    ASSERT_NE(g_pBacklog->m_pTail, nullptr);
    EXPECT_STREQ(EntryText(g_pBacklog->m_pTail), pick ? "いいえ" : "はい");
    EXPECT_STREQ(g_pLogLine, "");
  }
}

TEST_F(Choices, KeysMoveTheHighlightAndTheCursorWithIt) {
  TextThenChoices();
  OnKeyCommand(KM_DOWN);  // no highlight: the first item
  EXPECT_EQ(g_nChoiceCur, 0);
  OnKeyCommand(KM_UP);  // nothing above the first
  EXPECT_EQ(g_nChoiceCur, 0);
  OnKeyCommand(KM_DOWN);
  EXPECT_EQ(g_nChoiceCur, 1);
  EXPECT_EQ(Vs4Rgb(100 + 20 + 7, 400 + 26 + 7), 0xC0C0C0u);      // the old item silver again
  EXPECT_EQ(Vs4Rgb(100 + 20 + 7, 400 + 26 + 16 + 7), g_nTextColor);  // the new one lit
  // The cursor went to the new item's lower left corner, 4 pixels in: the click takes it.
  EXPECT_EQ(keys_.m_ptCursor.x, 100 + 20 + 4);
  EXPECT_EQ(keys_.m_ptCursor.y, 400 + 10 + 32 + 15 - 4);
  OnChoiceSelected(0);
  EXPECT_EQ(NodeInt(ScrReg()), 1);
  EXPECT_EQ(g_nPendState, PND_NONE);
}

TEST_F(Choices, AClickOutsideTheHighlightLeavesTheListPending) {
  TextThenChoices();
  PointAt(0);
  RedrawChoiceHighlight(-1, 0, nullptr);
  PointAt(1);
  OnChoiceSelected(0);
  EXPECT_EQ(g_nPendState, PND_SLCT);
  g_nChoiceCur = -1;
  OnChoiceSelected(0);
  EXPECT_EQ(g_nPendState, PND_SLCT);
}

TEST_F(Choices, ChoosingStopsSkipModeButNotCtrlSkipping) {
  for (auto [before, after] : {std::pair{SKIP_MODE, SKIP_NORMAL}, std::pair{SKIP_CTRL, SKIP_CTRL}}) {
    MessageHomeCursor(w_);
    TextThenChoices();
    PointAt(0);
    RedrawChoiceHighlight(-1, 0, nullptr);
    g_nSkipState = before;
    OnChoiceSelected(0);
    EXPECT_EQ(g_nSkipState, after);
  }
}

TEST_F(Choices, ALongItemTakesMoreLinesAndMovesTheOthersDown) {
  w_->m_nColumns = 4;
  const char* items[] = {"あいうえおかきく", "け", "こ"};  // 16 bytes: two lines of 4 columns
  LayoutChoices(w_, items, 3);
  SceneRect a{}, b{};
  ASSERT_TRUE(ChoiceItemRect(0, &a));
  ASSERT_TRUE(ChoiceItemRect(1, &b));
  EXPECT_EQ(a.bottom - a.top + 1, 32);
  EXPECT_EQ(b.top, 10 + 32);
  // Columns 0: no growth, no division, and each item as wide as its text so that it can be taken.
  w_->m_nColumns = 0;
  LayoutChoices(w_, items, 3);
  ASSERT_TRUE(ChoiceItemRect(0, &a));
  EXPECT_EQ(a.bottom - a.top + 1, 16);
  EXPECT_EQ(a.right - a.left + 1, 8 * 16);
  ASSERT_TRUE(ChoiceItemRect(1, &b));
  EXPECT_EQ(b.right - b.left + 1, 16);
}

TEST_F(Choices, ItemTextsAreCutToTheirRecord) {
  std::string longItem;
  for (int i = 0; i < 200; ++i) longItem += "あ";
  const char* items[] = {longItem.c_str()};
  LayoutChoices(w_, items, 1);
  EXPECT_EQ(std::strlen(g_ppChoices[0]->text), 254u);  // whole characters within 255 bytes
}

class ButtonChoices : public MessageScene {
 protected:
  void SetUp() override {
    MessageScene::SetUp();
    MakeButtonTable(3);
    for (int i = 0; i < 3; ++i) {
      GrpImage& im = g_ppButtons[i]->m_Image;
      std::strcpy(im.m_szName, "btn");
      im.m_nX = static_cast<int16_t>(100 + 200 * i);
      im.m_nY = 100;
      im.m_nWidth = 150;
      im.m_nHeight = 150;  // three cells of 50
      im.m_nCellsM1 = 2;
      im.m_nCurCell = kBtnActive;
    }
    g_nPendState = PND_BTN;
  }
};

TEST_F(ButtonChoices, AClickOnAButtonPutsItsIndexInReg) {
  PutCursor(330, 120);
  OnButtonChoiceMode(1);  // the press: the look only
  EXPECT_EQ(g_ppButtons[1]->m_Image.m_nCurCell, kBtnPressed);
  EXPECT_EQ(g_nPendState, PND_BTN);
  EXPECT_EQ(OnButtonChoiceMode(0), 1);  // already pressed: nothing redrawn
  EXPECT_EQ(g_nPendState, PND_NONE);
  EXPECT_EQ(NodeInt(ScrReg()), 1);
  // Below the first cell is not the button.
  g_nPendState = PND_BTN;
  PutCursor(130, 160);
  OnButtonChoiceMode(0);
  EXPECT_EQ(g_nPendState, PND_BTN);
}

TEST_F(ButtonChoices, TheRightClickTakesTheCancelValueOnlyWhenOneIsSet) {
  CZorBase* saved = g_cApp.m_pZor;
  auto owned = std::make_unique<CZorBase>();
  CZorBase* zor = owned.get();
  g_cApp.m_pZor = zor;
  zor->m_nButtonCancel = -1;
  EXPECT_EQ(CancelButtonChoiceResult(), 0);
  EXPECT_EQ(g_nPendState, PND_BTN);
  zor->m_nButtonCancel = 7;
  EXPECT_EQ(CancelButtonChoiceResult(), 1);
  EXPECT_EQ(NodeInt(ScrReg()), 7);
  EXPECT_EQ(g_nPendState, PND_NONE);
  g_cApp.m_pZor = saved;
}

}  // namespace
