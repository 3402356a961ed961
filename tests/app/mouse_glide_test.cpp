/*
 * Drives CMouse towards a target in shrinking steps. Two tests set its fields and call Step
 * directly; another starts the glide thread and pumps messages while it watches the cursor.
 * BeginGlide sets m_nGlideState to 1 when m_bEnabled is on, and the state is back at 0 once the
 * target is reached.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/CMouse.h"
#include "platform/clock.h"
#include "platform/headless/driver.h"
#include "tests/app/input_fixture.h"

namespace {

using namespace plat;

TEST(MouseGlide, StepsAreAFractionOfTheRemainingDistance) {
  CMouse m;
  m.m_ptCurrent = {0, 0};
  m.m_ptTarget = {100, 0};
  m.m_nGlideState = 1;
  std::vector<LONG> xs;
  while (m.m_nGlideState == 1 && xs.size() < 20) {
    m.Step();
    xs.push_back(m.m_ptCurrent.x);
  }
  // Each step is about 0.466 of what remains, truncated: 54 left gives 25, so 46 becomes 71. From
  // 98 the step would truncate to 0, and the cursor lands on 100 instead.
  EXPECT_EQ(xs, (std::vector<LONG>{46, 71, 84, 91, 95, 97, 98, 100}));
  EXPECT_EQ(m.m_nGlideState, 0);
}

TEST(MouseGlide, NegativeStepsTruncateTowardsZero) {
  CMouse m;
  m.m_ptCurrent = {100, 10};
  m.m_ptTarget = {0, 10};
  m.m_nGlideState = 1;
  m.Step();
  EXPECT_EQ(m.m_ptCurrent.x, 54);  // -46.6 -> -46
  EXPECT_EQ(m.m_ptCurrent.y, 10);
  m.Step();
  EXPECT_EQ(m.m_ptCurrent.x, 29);  // 54 - 25.164 truncated to 25
}

TEST(MouseGlide, TheThreadMovesTheCursorOneStepEvery33Ms) {
  HWND h = zor_test::MakeInputWindow();
  zor_test::PutCursorInClient(h, 0, 0);
  CMouse m;
  m.m_hWnd = h;
  m.m_bEnabled = 1;
  ASSERT_EQ(m.Start(), 0);
  m.BeginGlide({100, 0});
  // The warp asked by the glide thread is carried out by the main thread when it pumps.
  std::vector<LONG> seen;
  LONG last = 0;
  DWORD start = GetTickCount();
  while (GetTickCount() - start < 400) {
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
    LONG x = zor_test::CursorInClient(h).x;
    // Only changes are kept, so repeated polls of one position count once.
    if (x != last) seen.push_back(x);
    last = x;
    Sleep(1);
  }
  m.Stop();
  EXPECT_EQ(seen, (std::vector<LONG>{46, 71, 84, 91, 95, 97, 98, 100}));
  EXPECT_EQ(m.m_nGlideState, 0);
}

TEST(MouseGlide, NoGlideWhenTheSettingIsOff) {
  HWND h = zor_test::MakeInputWindow();
  CMouse m;
  m.m_hWnd = h;
  m.BeginGlide({100, 0});
  EXPECT_EQ(m.m_nGlideState, 0);
  m.m_bEnabled = 1;
  m.BeginGlide({100, 0});
  EXPECT_EQ(m.m_nGlideState, 1);
}

}  // namespace
