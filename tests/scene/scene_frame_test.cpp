// Pass traces of the frame tick on the virtual clock: a pass is one pump, the input step and the
// tick, as the main loop runs them.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "scene/scene_frame.h"
#include "tests/scene/frame_fixture.h"

namespace {

using zor_test::FrameTest;
using zor_test::PassState;

// Scripts given to Start are stepped pass by pass, and the tests read back the pending state,
// gate, script line and clock that the passes leave. PassUntilPend brings a script to a known stop
// before a test changes globals or sends input, since the result depends on where the script
// stands. The two counting routines take the place of the frame routine in the first test only,
// and share this counter, which that test resets by hand between its runs.
int s_routineCalls = 0;
void CountingRoutine() { ++s_routineCalls; }
void CountingRoutineThatContinues() {
  ++s_routineCalls;
  // Opening the gate from inside the routine lets the next pass run it again instead of spending
  // itself on re-arming.
  g_bFrameStepReady = 1;
}

TEST_F(FrameTest, AnIdleSceneRunsItsFrameRoutineOnEverySecondPass) {
  Start({u8"wait(100000)"});
  PassUntilPend(PND_WAIT);
  // Waiting: each pass that runs the routine closes the gate, and the next only re-arms it.
  std::vector<PassState> t = Passes(8);
  // Comparing neighbours checks the alternation without fixing its phase: 0,1,0,1 and 1,0,1,0 both
  // pass.
  for (size_t i = 1; i < t.size(); ++i) EXPECT_NE(t[i].gate, t[i - 1].gate) << "pass " << i;
  s_routineCalls = 0;
  g_pfnFrameRoutine = CountingRoutine;
  // With the gate open at the start, the routine runs in passes 1, 3, 5, 7 and 9, and the even
  // passes re-arm it.
  g_bFrameStepReady = 1;
  Passes(10);
  EXPECT_EQ(s_routineCalls, 5);
  // Work that must continue in the next pass keeps the gate open.
  s_routineCalls = 0;
  g_pfnFrameRoutine = CountingRoutineThatContinues;
  // The tenth pass above was a re-arming one, so the gate is open here. Had it been closed, the
  // first pass would only open it and the count would be 9.
  Passes(10);
  EXPECT_EQ(s_routineCalls, 10);
}

TEST_F(FrameTest, TheFirstRoutineResetsTheSceneAndTheScriptStartsAfterIt) {
  Start({u8"wait(100000)"});
  ASSERT_EQ(g_pfnFrameRoutine, ResetScene);
  // These values are spoilt on purpose: without them the checks on the skip state and the effect
  // below could hold even if nothing had been reset.
  g_nSkipState = SKIP_MODE;
  g_nPendState = PND_CLICK;
  SetEffect(EFC_CROSSFADE, 1);
  PassUntilPend(PND_WAIT, 10);
  EXPECT_EQ(g_pfnFrameRoutine, RunSceneFrame);
  EXPECT_EQ(g_nSkipState, SKIP_NORMAL);
  EXPECT_EQ(HeadEffectCode(), 0);
  EXPECT_EQ(g_bSceneReady, 1);
  EXPECT_EQ(zor->m_bSaveEnabled, 1) << "script mode 0 allows saving again";
}

TEST_F(FrameTest, TenStatementsThatNeedNoWaitRunInOnePass) {
  std::vector<std::u8string> lines = {u8"var%a"};
  for (int i = 0; i < 10; ++i) lines.push_back(u8"%a=%a+1");
  lines.push_back(u8"wait(100000)");
  Start(lines);
  // The limit of 20 passes ends the loop if the wait is never met, and the assertion after it then
  // reports the failure.
  std::vector<PassState> t;
  while (g_nPendState != PND_WAIT && t.size() < 20) t.push_back(Pass());
  ASSERT_EQ(g_nPendState, PND_WAIT);
  const int32_t waitLine = t.back().line;
  // No pass ends between the first assignment and the wait.
  for (const PassState& s : t) EXPECT_FALSE(s.line >= waitLine - 10 && s.line < waitLine) << s.line;
  ASSERT_GE(t.size(), 2u);
  EXPECT_LT(t[t.size() - 2].line, waitLine - 10);
}

TEST_F(FrameTest, AWaitTakesItsTimeAndTheScriptResumesInThePassThatEndsIt) {
  Start({u8"wait(1000)", u8"pause"});
  PassUntilPend(PND_WAIT);
  const uint32_t start = g_nWaitStart;
  // Keeps the state of the pass in which the wait ended, because the loop stops right after it.
  PassState last{};
  for (int i = 0; i < 5000 && g_nPendState == PND_WAIT; ++i) last = Pass();
  EXPECT_EQ(last.pend, PND_CLICK) << "the pass that ends the wait runs the next statement";
  EXPECT_GE(last.now - start, 1000u);
  EXPECT_LE(last.now - start, 1003u);
}

TEST_F(FrameTest, ANewPictureIsShownForOnePassBeforeTheScriptGoesOn) {
  Start({u8"ud(0)", u8"wait(100000)"});
  PassUntilPend(PND_EFFECT);
  std::vector<PassState> t;
  while (g_nPendState != PND_WAIT && t.size() < 200) t.push_back(Pass());
  ASSERT_EQ(g_nPendState, PND_WAIT);
  // The effect's last step (the gate closed), the pass that only re-arms it, then the script.
  ASSERT_GE(t.size(), 3u);
  // Counted back from the pass that met the wait, so the check does not depend on how many passes
  // the effect takes.
  EXPECT_EQ(t[t.size() - 3].pend, PND_NONE);
  EXPECT_EQ(t[t.size() - 3].gate, 0);
  EXPECT_EQ(t[t.size() - 2].pend, PND_NONE);
  EXPECT_EQ(t[t.size() - 2].gate, 1);
}

TEST_F(FrameTest, APageAdvanceClosesTheGateSoTheScriptRunsInTheFollowingPass) {
  Start({u8"pause", u8"wait(100000)"});
  PassUntilPend(PND_CLICK);
  OneWindow();
  g_nScriptMode = 1;
  // Replacing the pause's state makes the click a page advance. The script already stands at the
  // pause, so the next statement it meets is the wait.
  g_nPendState = PND_FPROMPT;
  plat::headless::Click(640, 300);
  PassState clicked = Pass();  // the press, its release and the advance
  EXPECT_EQ(clicked.pend, PND_NONE);
  EXPECT_EQ(clicked.gate, 1) << "this pass's tick only re-armed the gate";
  EXPECT_EQ(Pass().pend, PND_WAIT);
}

TEST_F(FrameTest, AClickEndsAPauseAndTheScriptGoesOnInThatPassOrTheNext) {
  Start({u8"pause", u8"wait(100000)"});
  PassUntilPend(PND_CLICK);
  g_nScriptMode = 1;
  plat::headless::Click(640, 300);
  PassState clicked = Pass();
  // The phase of the gate when the click arrives is not fixed here. If it was open, the script has
  // already reached the wait; if not, that pass only re-armed it and one more is needed.
  if (clicked.pend != PND_WAIT) { EXPECT_EQ(Pass().pend, PND_WAIT); }
}

TEST_F(FrameTest, HoldingCtrlEndsEveryWaitAtOnceAndReleasingItStops) {
  std::vector<std::u8string> lines;
  // There must be more waits than can be skipped while Ctrl is held, or none would be left to hold
  // the script after the release.
  for (int i = 0; i < 200; ++i) lines.push_back(u8"wait(100000)");
  Start(lines);
  PassUntilPend(PND_WAIT);
  const int32_t held = g_RootContext.m_nLine;
  plat::input::SetKey(plat::DIK_LCONTROL, true);
  // Key 29 is DIK_LCONTROL (0x1D). The release is scheduled beforehand because the skipping
  // happens inside the single Pass below, where the test cannot step in.
  ASSERT_TRUE(plat::headless::LoadTimeline("40 key up 29\n"));
  const uint32_t t0 = ZorClock();
  Pass();
  EXPECT_GE(ZorClock() - t0, 40u) << "the scene ran while Ctrl was held";
  EXPECT_EQ(g_nSkipState, SKIP_NORMAL) << "releasing Ctrl ends the skipping";
  const int32_t skipped = g_RootContext.m_nLine - held;
  EXPECT_GE(skipped, 5) << "every wait met while Ctrl was held ended at once";
  EXPECT_EQ(g_nPendState, PND_WAIT);
  Passes(20);
  EXPECT_EQ(g_RootContext.m_nLine - held, skipped) << "the next wait holds again";
}

TEST_F(FrameTest, AStatementRunWithoutAWaitYieldsSoTheWindowCanBeClosed) {
  // The body sets %a to 1, which keeps the condition true, so the loop has no end of its own.
  // Without a yield, Pass would not return.
  Start({u8"var%a", u8"^wh(%a>=0)", u8"%a=1", u8"^endw"});
  for (int i = 0; i < 10; ++i) Pass();
  EXPECT_TRUE(plat::headless::TakeBoxes().empty()) << "the loop runs without a fault";
  EXPECT_EQ(g_nPendState, PND_NONE);
  // The script still loops; each pass returned, so the close box's question is answered.
  plat::headless::QueueAnswers({1});
  // The answer is queued first so that it is ready when the close box raises its question.
  plat::headless::CloseBox();
  for (int i = 0; i < 20 && g_cApp.m_nState != 4; ++i) Pass();
  EXPECT_EQ(g_cApp.m_nState, 4) << "the window was destroyed";
}

TEST_F(FrameTest, APageEndMetWhileSkippingIsClearedWithoutItsIcon) {
  Start({u8"pause", u8"wait(100000)"});
  PassUntilPend(PND_CLICK);
  MessageWindow* w = OneWindow();
  // The cursor is moved away from its starting place so that the checks below can tell a cleared
  // page from an untouched one.
  w->m_nCurX = 300;
  w->m_nLine = 3;
  g_nPendState = PND_FPROMPT;
  g_nSkipState = SKIP_MODE;
  PassUntilPend(PND_WAIT, 200);
  EXPECT_EQ(w->m_nCurX, w->m_nOriginX);
  EXPECT_EQ(w->m_nLine, 0);
  EXPECT_EQ(HeadEffectCode(), 0);
  EXPECT_EQ(g_RootContext.m_pTextMark, g_pTextBuffer);
}

}  // namespace
