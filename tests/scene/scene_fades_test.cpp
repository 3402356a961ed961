// The blocking window fades and the drawing of a slot over its restored rectangle.
#include <gtest/gtest.h>

#include "script/commands.h"
#include "tests/scene/scene_test_util.h"

namespace zor_test {
namespace {

using SceneFades = SceneTest;

struct WindowCalls {
  int drawn = 0, src = -1, dst = -1;
  int restored = 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, dx = 0, dy = 0;
};
WindowCalls g_calls;

void Spy() {
  g_calls = {};
  g_SceneLinks.DrawMessageWindow = [](int src, MessageWindow*, int dst) {
    ++g_calls.drawn;
    g_calls.src = src;
    g_calls.dst = dst;
  };
  g_SceneLinks.RestoreWindowRect = [](int x1, int y1, int x2, int y2, uint8_t*, int dx, int dy) {
    ++g_calls.restored;
    g_calls.x1 = x1, g_calls.y1 = y1, g_calls.x2 = x2, g_calls.y2 = y2, g_calls.dx = dx, g_calls.dy = dy;
  };
}

TEST_F(SceneFades, WndonFadesTheWindowInAndLetsTheScriptGoOn) {
  Spy();
  Cmd(Cmd_spr, "(1)");
  Cmd(Cmd_wnd, "(1)");
  Fill(g_pVs1, {10, 10, 10, 0});
  g_bFrameStepReady = 1;
  const plat::DWORD start = ZorClock();
  Cmd(Cmd_wndon, "(200)");
  EXPECT_GE(ZorClock() - start, 200u);  // the fade took its time on the clock
  EXPECT_EQ(g_ppWindows[0]->m_nState, kWndShown);
  EXPECT_EQ(g_calls.drawn, 1);
  EXPECT_EQ(g_calls.src, 2);  // restored from vs1, drawn into vs2
  EXPECT_EQ(g_calls.dst, 1);
  EXPECT_EQ(ScrGetRecorder().pendState, 0u);
  EXPECT_EQ(g_bFrameStepReady, 0);
  EXPECT_EQ(Bytes(g_pVs3), Bytes(g_pVs2));
  EXPECT_EQ(Bytes(g_pVs4), Bytes(g_pVs2));

  // Out again, at once while skipping.
  ScrGetRecorder().pendState = 0;
  ScrGetRecorder().skipState = 8;
  const plat::DWORD before = ZorClock();
  Cmd(Cmd_wndoff, "(5000)");
  EXPECT_LT(ZorClock() - before, 1000u);
  EXPECT_EQ(g_ppWindows[0]->m_nState, kWndErased);
  EXPECT_EQ(ScrGetRecorder().pendState, 0u);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SceneFades, ASlotIsDrawnOverItsRestoredRectangle) {
  Spy();
  WritePicture("b.abm", WriteAbm32(10, 30, Pixels(300, Rgba{0, 0, 200, 255})));
  Cmd(Cmd_btn, "(1)");
  Cmd(Cmd_btnset, "(0,\"b\",-4,700)");
  Fill(g_pVs2, {1, 2, 3, 0});
  Fill(g_pVs4, {9, 9, 9, 9});
  GrpImage* slot = &g_ppButtons[0]->m_Image;
  // Without a shown window: the rectangle (cut to the screen) from vs2, then the cell.
  DrawSpriteOnScreen(slot, 1275, 715, 1, 2, 3, 1);
  EXPECT_NEAR(At(g_pVs4, 1276, 716)[2], 200, 1);
  EXPECT_EQ(At(g_pVs4, 1274, 716), (Px{9, 9, 9, 9}));
  EXPECT_EQ(g_calls.restored, 0);

  // With the current window shown the window frame under the rectangle is redrawn first.
  Cmd(Cmd_wnd, "(1)");
  Cmd(Cmd_wnd, "(0,POS,100,200)");
  g_ppWindows[0]->m_nState = kWndShown;
  Fill(g_pVs4, {9, 9, 9, 9});
  DrawSpriteOnScreen(slot, 130, 240, 0, 2, 3, 1);
  EXPECT_EQ(g_calls.restored, 1);
  EXPECT_EQ(g_calls.x1, 30);
  EXPECT_EQ(g_calls.y1, 40);
  EXPECT_EQ(g_calls.x2, 39);
  EXPECT_EQ(g_calls.y2, 49);
  EXPECT_EQ(g_calls.dx, 130);
  EXPECT_EQ(At(g_pVs4, 129, 240), (Px{9, 9, 9, 9}));
  // ... but not while a button choice waits.
  ScrGetRecorder().pendState = 64;
  DrawSpriteOnScreen(slot, 130, 240, 0, 2, 3, 1);
  EXPECT_EQ(g_calls.restored, 1);

  // While the backlog is open the rectangle is darkened through the backlog's tone.
  ScrGetRecorder().pendState = 0x80000000u;
  MessageWindow* bl = BacklogWindow();
  bl->m_nToneR = 255;
  bl->m_nToneG = 255;
  bl->m_nToneB = 155;  // dim 32 %: blue falls by trunc(100 * 32 / 100) = 32
  Fill(g_pVs2, {100, 100, 100, 0});
  Fill(g_pVs4, {9, 9, 9, 9});
  GrpImage empty;  // a slot without pixels restores and darkens only
  empty.m_nWidth = 4;
  empty.m_nHeight = 4;
  DrawSpriteOnScreen(&empty, 600, 10, 0, 0, 3, 1);
  EXPECT_EQ(At(g_pVs4, 601, 11), (Px{68, 100, 100, 0}));
  EXPECT_EQ(At(g_pVs4, 604, 11), (Px{9, 9, 9, 9}));
}

}  // namespace
}  // namespace zor_test
