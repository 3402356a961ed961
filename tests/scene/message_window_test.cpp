// The window buttons: the hit test, the press, the actions by name.
#include "scene/message_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/heap.h"
#include "tests/scene/message_fixture.h"

namespace {

using zor_test::MessageScene;

class WindowButtons : public MessageScene {
 protected:
  // A 60 x 20 button (three cells of a 60-pixel strip) at (x, 200) in the window.
  ButtonSlot* Add(const char* action, int x) {
    auto* b = static_cast<ButtonSlot*>(ZorAlloc(sizeof(ButtonSlot)));
    std::strcpy(b->m_szAction, action);
    std::strcpy(b->m_Image.m_szName, "btn");
    b->m_Image.m_nX = static_cast<int16_t>(x);
    b->m_Image.m_nY = 200;
    b->m_Image.m_nWidth = 60;
    b->m_Image.m_nHeight = 60;
    b->m_Image.m_nCellsM1 = 2;
    ButtonSlot** tail = &w_->m_pButtons;
    while (*tail) tail = &(*tail)->m_pNext;
    *tail = b;
    return b;
  }
  void On(const ButtonSlot* b) { PutCursor(w_->m_nX + b->m_Image.m_nX + 5, w_->m_nY + b->m_Image.m_nY + 5); }
};

TEST_F(WindowButtons, TheHitIsTheFirstButtonUnderTheCursorWithinItsFirstCell) {
  ButtonSlot* a = Add("automode", 0);
  Add("other", 100);
  PutCursor(w_->m_nX + 5, w_->m_nY + 200 + 25);  // below the first cell
  EXPECT_EQ(OnWindowButton(0), 0);
  On(a);
  EXPECT_EQ(OnWindowButton(0), 1);
  EXPECT_EQ(a->m_nPress, 0);  // the test form draws nothing
  EXPECT_EQ(OnWindowButton(1), 1);
  EXPECT_EQ(a->m_nPress, 2);  // pressed until the release
  a->m_Image.m_nCurCell = 3;  // a button in cell 3 is passed over
  EXPECT_EQ(OnWindowButton(0), 0);
}

TEST_F(WindowButtons, ActionsRunOnTheReleaseByTheirExactName) {
  ButtonSlot* automode = Add("automode", 0);
  ButtonSlot* skip = Add("startskip", 100);
  ButtonSlot* other = Add("AUTOMODE", 200);
  g_bAutoMode = 0;
  On(automode);
  EXPECT_EQ(OnWindowButton(2), 1);
  EXPECT_EQ(g_bAutoMode, 1);
  EXPECT_EQ(automode->m_nPress, 0);
  EXPECT_EQ(OnWindowButton(2), 1);
  EXPECT_EQ(g_bAutoMode, 0);
  // An unknown name is pressed and released and does nothing else.
  On(other);
  EXPECT_EQ(OnWindowButton(2), 1);
  EXPECT_EQ(g_bAutoMode, 0);
  // startskip does nothing while skipping is not allowed.
  On(skip);
  g_nSkipState = SKIP_DISABLED;
  OnWindowButton(2);
  EXPECT_EQ(g_nSkipState, SKIP_DISABLED);
  g_nSkipState = SKIP_NORMAL;
  g_nPendState = PND_FPROMPT;
  OnWindowButton(2);
  EXPECT_EQ(g_nSkipState, SKIP_MODE);
  g_nSkipState = SKIP_NORMAL;
}

TEST_F(WindowButtons, WithoutACurrentWindowNothingIsHit) {
  On(Add("automode", 0));
  g_nCurWindow = -1;
  EXPECT_EQ(OnWindowButton(2), 0);
  g_nCurWindow = 0;
}

}  // namespace

namespace {

class WindowDrawing : public zor_test::MessageScene {};

// Out of the foreground every button shows its normal cell, the lit automode button its third.
TEST_F(WindowDrawing, ButtonsOutOfTheForegroundShowCellZeroAndTheLitAutoModeCellTwo) {
  std::vector<uint8_t> pixels(20 * 60 * 4);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 20; ++x) {
      pixels[(y * 20 + x) * 4 + 2] = static_cast<uint8_t>(50 * (y / 20 + 1));
      pixels[(y * 20 + x) * 4 + 3] = 255;
    }
  ButtonSlot* slots[2] = {};
  const char* actions[2] = {"automode", "config"};
  for (int i = 0; i < 2; ++i) {
    auto* b = static_cast<ButtonSlot*>(ZorAlloc(sizeof(ButtonSlot)));
    std::strcpy(b->m_szAction, actions[i]);
    std::strcpy(b->m_Image.m_szName, "btn");
    b->m_Image.m_nKind = 32;
    b->m_Image.m_nX = static_cast<int16_t>(10 + 40 * i);
    b->m_Image.m_nY = 10;
    b->m_Image.m_nWidth = 20;
    b->m_Image.m_nHeight = 60;
    b->m_Image.m_nCellsM1 = 2;
    b->m_Image.m_pPixels = pixels.data();
    slots[i] = b;
  }
  slots[0]->m_pNext = slots[1];
  w_->m_pButtons = slots[0];
  for (int autoMode : {0, 1}) {
    g_bAutoMode = autoMode;
    DrawMessageWindow(1, w_, 3);
    EXPECT_NEAR(static_cast<int>(Vs4Rgb(100 + 15, 400 + 15) >> 16), autoMode ? 150 : 50, 1) << autoMode;
    EXPECT_NEAR(static_cast<int>(Vs4Rgb(100 + 55, 400 + 15) >> 16), 50, 1) << autoMode;
  }
  g_bAutoMode = 0;
  for (ButtonSlot* b : slots) b->m_Image.m_pPixels = nullptr;
}

}  // namespace
