// Auto mode's deadline, and what follows a text line: a wait, a pause or a choice list.
#include <gtest/gtest.h>

#include <string>

#include "scene/frame_state.h"
#include "scene/message_input.h"
#include "scene/scene_frame.h"
#include "tests/scene/frame_fixture.h"

namespace {

using zor_test::FrameTest;
using zor_test::PassState;

// Each character is three bytes in UTF-8, so 60 of them make 180 bytes. The deadlines below come
// out right only if characters are counted and not bytes.
std::u8string Chars(int n) {
  std::u8string s;
  for (int i = 0; i < n; ++i) s += u8"あ";
  return s;
}

TEST(AutoDeadline, SixtyCharactersAtFiftyMsWithAOneSecondBaseIsFourSeconds) {
  zor_test::ResetFrameWords();
  // 60 characters at 50 ms are 3,000 ms, and the base adds 1,000: 1000 + 4000 = 5000. With a
  // minimum of 5 s the longer wait is used instead, 1000 + 5000 = 6000.
  SetAutoDeadline(1000, 60);
  EXPECT_EQ(g_nAutoDeadline, 5000u);
  g_nAutoMinSec = 5;
  SetAutoDeadline(1000, 60);
  EXPECT_EQ(g_nAutoDeadline, 6000u) << "the minimum wait wins";
  zor_test::ResetFrameWords();
}

TEST(AutoDeadline, ADeadlineSetBeforeTheClockWrapsIsMetAfterIt) {
  zor_test::ResetFrameWords();
  const uint32_t now = 0xFFFFF000u;  // 4,096 ms before the wrap
  SetAutoDeadline(now, 60);
  EXPECT_EQ(g_nAutoDeadline, now + 4000u);
  EXPECT_FALSE(AutoDeadlineDue(now));
  EXPECT_FALSE(AutoDeadlineDue(now + 3999u));
  EXPECT_TRUE(AutoDeadlineDue(now + 4000u));
  // 6,000 ms from here is 1,904 ms past the wrap, so the deadline is 0x770, a smaller number than
  // now. A plain comparison would call it due at once; the signed difference of the two times does
  // not.
  SetAutoDeadline(now, 100);  // 6 s: past the wrap
  EXPECT_LT(g_nAutoDeadline, now);
  EXPECT_FALSE(AutoDeadlineDue(now + 10)) << "a wrapped deadline is not met at once";
  EXPECT_FALSE(AutoDeadlineDue(0x00000100u));
  EXPECT_TRUE(AutoDeadlineDue(now + 6000u));
  zor_test::ResetFrameWords();
}

// A text's effect record can stay at the head after its typing is over, so the effect code alone
// must not start the typewriter. Both the effect and the pending state have to match.
TEST(TypewriterGate, TheTextEffectIsTypedOnlyWhileItsTextIsPending) {
  zor_test::ResetFrameWords();
  SetEffect(EFC_TEXT);
  for (uint32_t pend : {PND_NONE, PND_EFFECT, PND_WAIT, PND_CLICK, PND_PPROMPT, PND_FPROMPT, PND_SLCT, PND_BTN,
                        PND_MOVIE, PND_FADE, PND_BACKLOG}) {
    g_nPendState = pend;
    EXPECT_FALSE(TypewriterRuns()) << pend;
  }
  g_nPendState = PND_TEXT;
  EXPECT_TRUE(TypewriterRuns());
  SetEffect(EFC_CROSSFADE);
  EXPECT_FALSE(TypewriterRuns());
  zor_test::ResetFrameWords();
}

class VoiceUntil : public SceneSound {
 public:
  uint32_t until = 0;
  // Takes the signed difference, so the comparison also holds when the clock wraps between now and
  // the end of the voice.
  bool VoiceLoaded() override { return static_cast<int32_t>(ZorClock() - until) < 0; }
};

class AutoTextTest : public FrameTest {
 protected:
  // The text statement's pass: the time its deadline counts from.
  uint32_t StartText(const std::vector<std::u8string>& lines) {
    Start(lines);
    // Passes run until the scene's frame routine is in place, ten at most, and only then is the
    // window set up.
    for (int i = 0; i < 10 && g_pfnFrameRoutine != RunSceneFrame; ++i) Pass();
    OneWindow();
    for (int i = 0; i < 50; ++i) {
      PassState s = Pass();
      // The line prompt is accepted too, since a text may already be complete by the end of the
      // pass that started it.
      if (s.pend == PND_TEXT || s.pend == PND_PPROMPT) return s.now;
    }
    ADD_FAILURE() << "the text never started";
    return 0;
  }
  // Passes until the pending state leaves `pend`; the time it left.
  uint32_t TimeLeaving(uint32_t pend, int limit = 20000) {
    // The limit turns a state that never changes into a failure instead of an endless test. The
    // time returned is that of the first pass seen in another state, hence the few milliseconds of
    // tolerance in the tests.
    for (int i = 0; i < limit; ++i) {
      PassState s = Pass();
      if (s.pend != pend) return s.now;
    }
    ADD_FAILURE() << "still pending " << pend;
    return 0;
  }
};

TEST_F(AutoTextTest, AutoModeAdvancesFourSecondsAfterASixtyCharacterText) {
  g_bAutoMode = 1;
  // The long wait after the text gives the script a state to stop in, so the advance can be seen
  // as PND_WAIT.
  const uint32_t t0 = StartText({Chars(60), u8"wait(100000)"});
  EXPECT_EQ(g_nAutoDeadline, t0 + 4000u);
  PassUntilPend(PND_PPROMPT, 10);
  const uint32_t advanced = TimeLeaving(PND_PPROMPT);
  EXPECT_GE(advanced - t0, 4000u);
  EXPECT_LE(advanced - t0, 4003u);
  EXPECT_EQ(g_nPendState, PND_WAIT) << "the script went on";
}

TEST_F(AutoTextTest, AVoiceStillLoadedDelaysTheAdvanceToItsEnd) {
  g_bAutoMode = 1;
  VoiceUntil voice;
  SetSceneSound(&voice);
  // Seven seconds is beyond the text's own deadline of four, so an advance that ignored the voice
  // would come too early.
  voice.until = ZorClock() + 7000;
  StartText({Chars(60), u8"wait(100000)"});
  PassUntilPend(PND_PPROMPT, 10);
  const uint32_t advanced = TimeLeaving(PND_PPROMPT);
  // Checked as a signed difference first: an advance before the end of the voice would turn into a
  // huge unsigned number in the next line.
  EXPECT_GE(static_cast<int32_t>(advanced - voice.until), 0);
  EXPECT_LE(advanced - voice.until, 3u);
}

TEST_F(AutoTextTest, AtOnceAdvancesOnTheFirstFrameAndSkippingNeverAdvances) {
  g_bAutoMode = 1;
  g_bAutoAtOnce = 1;
  const uint32_t t0 = StartText({Chars(60), u8"wait(100000)"});
  PassUntilPend(PND_WAIT, 20);
  EXPECT_LE(ZorClock() - t0, 5u);

  g_bAutoAtOnce = 0;
  // The script is already in its wait, so the prompt is put back by hand. Auto mode is still on
  // and the deadline is counted for no characters, which leaves skipping as the reason that
  // nothing advances.
  g_nPendState = PND_PPROMPT;
  g_nSkipState = SKIP_MODE;
  SetAutoDeadline(ZorClock(), 0);
  for (int i = 0; i < 3000; ++i) Pass();
  EXPECT_EQ(g_nPendState, PND_PPROMPT) << "a line prompt reached while skipping stays for the player";
}

TEST_F(AutoTextTest, AWaitAfterAClickedTextTakesItsTimeAndIsNotAPromptAgain) {
  StartText({u8"テキスト", u8"wait(1000)", u8"pause"});
  PassUntilPend(PND_PPROMPT, 10);
  g_nScriptMode = 1;
  // Auto mode is not switched on in this test, so it is the click that ends the line prompt.
  plat::headless::Click(640, 300);
  PassUntilPend(PND_WAIT, 10);
  const uint32_t start = g_nWaitStart;
  const uint32_t ended = TimeLeaving(PND_WAIT);
  // PND_CLICK comes from the pause statement after the wait. If the finished text still had a say,
  // the state would fall back to PND_PPROMPT.
  EXPECT_EQ(g_nPendState, PND_CLICK) << "the wait ended by its time, not in a line prompt";
  EXPECT_GE(ended - start, 1000u);
  EXPECT_LE(ended - start, 1003u);
}

TEST_F(AutoTextTest, AChoiceAfterAClickedTextKeepsWaitingForTheChoice) {
  StartText({u8"テキスト", u8"/はい/いいえ//", u8"wait(100000)"});
  PassUntilPend(PND_PPROMPT, 10);
  g_nScriptMode = 1;
  plat::headless::Click(640, 300);
  PassUntilPend(PND_SLCT, 10);
  // Stays on the list for 500 passes without input, and stops at the first pass that leaves it, so
  // the message gives the pass where it went wrong.
  for (int i = 0; i < 500; ++i) ASSERT_EQ(Pass().pend, PND_SLCT) << "pass " << i;
  EXPECT_EQ(HeadEffectCode(), EFC_TEXT) << "the old text's record is left alone, and not typed";
}

}  // namespace
