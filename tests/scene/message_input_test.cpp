// The player's input through the game loop's input step, by what the scene waits for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/input.h"
#include "app/display_mode.h"
#include "platform/window.h"
#include "scene/message_input.h"
#include "script/named_node.h"
#include "scene/scene_frame.h"
#include "tests/scene/frame_fixture.h"

namespace {

using zor_test::FrameTest;

void StandStill() {}

enum Input { kClick, kEnter, kRightClick, kSpace, kCtrl, kV, kZ, kX, kC, kPageUp, kPageDown, kHome, kEnd, kUp, kDown };

const char* Name(Input in) {
  static const char* const names[] = {"click", "Enter", "right click", "Space", "Ctrl", "V", "Z", "X",
                                      "C",     "PgUp",  "PgDn",        "Home",  "End",  "Up", "Down"};
  return names[in];
}

int Key(Input in) {
  switch (in) {
    case kEnter: return plat::DIK_RETURN;
    case kSpace: return plat::DIK_SPACE;
    case kCtrl: return plat::DIK_LCONTROL;
    case kV: return plat::DIK_V;
    case kZ: return plat::DIK_Z;
    case kX: return plat::DIK_X;
    case kC: return plat::DIK_C;
    case kPageUp: return plat::DIK_PRIOR;
    case kPageDown: return plat::DIK_NEXT;
    case kHome: return plat::DIK_HOME;
    case kEnd: return plat::DIK_END;
    case kUp: return plat::DIK_UP;
    case kDown: return plat::DIK_DOWN;
    default: return 0;
  }
}

constexpr int kNoWindow = -1;

struct Before {
  uint32_t pend;
  int32_t skip;
  int window;  // state of the current window 0 (1 shown, 0 hidden by the player, 2 erased) or kNoWindow
};
struct After {
  uint32_t pend;
  int32_t skip;
  int window;
  bool pageEnds = false;  // the end-of-page effect heads the queue
  int boxes = 0;
  std::vector<std::string> screens = {};  // the game screens run
  uint32_t wheel = 0;                     // the wheel message the input posted
};
struct Row {
  Before before;
  Input input;
  After after;
};

class MessageInputTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    Start({u8"wait(100000)"});
    PassUntilPend(PND_WAIT);
    g_pfnFrameRoutine = StandStill;  // the input alone: no statement runs meanwhile
  }
  void Press(Input in) {
    if (in == kClick || in == kRightClick) {
      plat::headless::Click(640, 300, in == kClick ? 0 : 1);
    } else {
      plat::input::SetKey(Key(in), true);
      ASSERT_TRUE(plat::headless::LoadTimeline("40 key up " + std::to_string(Key(in)) + "\n"));
    }
    zor->ProcessInput();
    for (int i = 0; i < 80; ++i) zor->PumpFrame();  // the rest of the press, and posted messages
  }
  void Check(const Row& r) {
    const std::string what = std::string(Name(r.input)) + " at pending " + std::to_string(r.before.pend) +
                             ", skip " + std::to_string(r.before.skip) + ", window " + std::to_string(r.before.window);
    if (r.before.window == kNoWindow) {
      MakeWindowTable(1);
      g_nCurWindow = -1;
    } else {
      OneWindow()->m_nState = static_cast<uint8_t>(r.before.window);
    }
    ClearEffectQueue();
    g_nPendState = r.before.pend;
    g_nSkipState = r.before.skip;
    g_nScriptMode = 1;
    km->m_nWheel = 0;
    rec.log.clear();
    plat::headless::TakeBoxes();
    Press(r.input);
    EXPECT_EQ(g_nPendState, r.after.pend) << what;
    EXPECT_EQ(g_nSkipState, r.after.skip) << what;
    if (r.before.window != kNoWindow) { EXPECT_EQ(WindowAt(0)->m_nState, r.after.window) << what; }
    const bool pageEnds = HeadEffectCode() == EFC_PAGE_END || HeadEffectCode() == EFC_PAGE_END_QUIET;
    EXPECT_EQ(pageEnds, r.after.pageEnds) << what;
    EXPECT_EQ(static_cast<int>(plat::headless::TakeBoxes().size()), r.after.boxes) << what;
    std::vector<std::string> screens;
    for (const std::string& e : rec.log)
      if (e == "RunSaveMenu" || e == "RunLoadMenu") screens.push_back(e);
    EXPECT_EQ(screens, r.after.screens) << what;
    EXPECT_EQ(static_cast<uint32_t>(km->m_nWheel), r.after.wheel) << what;
  }
};

constexpr int S = kWndShown, H = kWndHidden, E = kWndErased;

TEST_F(MessageInputTest, EachInputByPendingStateSkipStateAndWindow) {
  const std::vector<Row> rows = {
      // Decide: the line prompt continues the page, the page prompt clears it.
      {{PND_PPROMPT, 1, S}, kClick, {PND_NONE, 1, S}},
      {{PND_PPROMPT, 1, S}, kEnter, {PND_NONE, 1, S}},
      {{PND_PPROMPT, 8, S}, kClick, {PND_PPROMPT, 8, S}},  // a click while skipping does nothing
      {{PND_FPROMPT, 1, S}, kClick, {PND_NONE, 1, S}},
      {{PND_FPROMPT, 0, S}, kEnter, {PND_NONE, 1, S}},     // the page advance allows skipping again
      {{PND_FPROMPT, 1, E}, kClick, {PND_FPROMPT, 1, E}},  // an erased window: nothing
      {{PND_PPROMPT, 1, H}, kClick, {PND_PPROMPT, 1, S}},  // the click only brings the windows back
      {{PND_TEXT, 1, S}, kClick, {PND_TEXT, 2, S}},        // the rest of the page at once
      {{PND_TEXT, 0, S}, kClick, {PND_TEXT, 0, S}},
      {{PND_CLICK, 1, S}, kClick, {PND_NONE, 1, S}},
      {{PND_WAIT, 1, S}, kClick, {PND_WAIT, 1, S}},
      {{PND_PPROMPT, 1, kNoWindow}, kClick, {PND_PPROMPT, 1, 0, false, 2}},  // press and release report it
      // Cancel: hide and show the windows; in skip mode it only stops skipping.
      {{PND_PPROMPT, 1, S}, kSpace, {PND_PPROMPT, 1, H}},
      {{PND_FPROMPT, 1, S}, kRightClick, {PND_FPROMPT, 1, H}},
      {{PND_FPROMPT, 1, H}, kRightClick, {PND_FPROMPT, 1, S}},
      {{PND_SLCT, 1, S}, kSpace, {PND_SLCT, 1, H}},
      {{PND_PPROMPT, 8, S}, kSpace, {PND_PPROMPT, 1, S}},
      {{PND_WAIT, 1, S}, kSpace, {PND_WAIT, 1, S}},
      // Ctrl: skips while held and finishes the current wait; released, skipping ends.
      {{PND_PPROMPT, 1, S}, kCtrl, {PND_NONE, 1, S}},
      // The end-of-page effect is queued and the runner finishes the page within the press.
      {{PND_FPROMPT, 1, S}, kCtrl, {PND_NONE, 1, S}},
      {{PND_CLICK, 1, S}, kCtrl, {PND_NONE, 1, S}},
      {{PND_CLICK, 1, H}, kCtrl, {PND_CLICK, 1, H}},  // the player hid the window: the wait stays
      {{PND_CLICK, 0, S}, kCtrl, {PND_CLICK, 0, S}},  // skipping disabled
      // V: skip mode on and off, at a prompt or the choice list only.
      {{PND_PPROMPT, 1, S}, kV, {PND_NONE, 8, S}},
      {{PND_PPROMPT, 8, S}, kV, {PND_PPROMPT, 1, S}},
      {{PND_PPROMPT, 0, S}, kV, {PND_PPROMPT, 0, S}},
      {{PND_PPROMPT, 1, H}, kV, {PND_PPROMPT, 1, H}},
      {{PND_SLCT, 1, S}, kV, {PND_SLCT, 1, S}},
      {{PND_WAIT, 1, S}, kV, {PND_WAIT, 1, S}},
      // Z and X: the save and load screens at a prompt or choice with a shown window.
      {{PND_FPROMPT, 1, S}, kZ, {PND_FPROMPT, 1, S, false, 0, {"RunSaveMenu"}}},
      {{PND_SLCT, 1, S}, kX, {PND_SLCT, 1, S, false, 0, {"RunLoadMenu"}}},
      {{PND_PPROMPT, 1, H}, kZ, {PND_PPROMPT, 1, H}},
      {{PND_WAIT, 1, S}, kX, {PND_WAIT, 1, S}},
      // C and the page keys post the backlog's wheel message.
      {{PND_PPROMPT, 1, S}, kC, {PND_PPROMPT, 1, S, false, 0, {}, 0x10000}},
      {{PND_WAIT, 1, S}, kC, {PND_WAIT, 1, S}},
      {{PND_WAIT, 1, S}, kPageUp, {PND_WAIT, 1, S, false, 0, {}, 0x10000}},
      {{PND_WAIT, 1, S}, kPageDown, {PND_WAIT, 1, S, false, 0, {}, 0xFFFF0000u}},
      // Home and End with an empty backlog: nothing.
      {{PND_PPROMPT, 1, S}, kHome, {PND_PPROMPT, 1, S}},
      {{PND_FPROMPT, 1, S}, kEnd, {PND_FPROMPT, 1, S}},
      // Up and Down without a window report it only while a choice list waits.
      {{PND_SLCT, 1, kNoWindow}, kUp, {PND_SLCT, 1, 0, false, 1}},
      {{PND_PPROMPT, 1, kNoWindow}, kDown, {PND_PPROMPT, 1, 0, false, 0}},
      {{PND_WAIT, 1, kNoWindow}, kUp, {PND_WAIT, 1, 0, false, 0}},
  };
  for (const Row& r : rows) Check(r);
}

TEST_F(MessageInputTest, InScriptModesZeroAndThreeDecideDoesNothingAtAll) {
  for (int mode : {0, 3}) {
    OneWindow()->m_nState = kWndHidden;
    g_nPendState = PND_PPROMPT;
    g_nScriptMode = mode;
    Press(kClick);
    EXPECT_EQ(g_nPendState, PND_PPROMPT) << mode;
    EXPECT_EQ(WindowAt(0)->m_nState, kWndHidden) << mode << ": not even the windows come back";
  }
}

TEST_F(MessageInputTest, AnAutoAdvanceContinuesThePageButLeavesTheChoiceAndTheHiddenWindows) {
  MessageWindow* w = OneWindow();
  g_nPendState = PND_PPROMPT;
  OnMessageAdvance(kAdvanceAuto);
  EXPECT_EQ(g_nPendState, PND_NONE);
  g_nPendState = PND_SLCT;
  OnMessageAdvance(kAdvanceAuto);
  EXPECT_EQ(g_nPendState, PND_SLCT);
  g_nPendState = PND_BTN;
  OnMessageAdvance(kAdvanceAuto);
  EXPECT_EQ(g_nPendState, PND_BTN);
  w->m_nState = kWndHidden;
  g_nPendState = PND_FPROMPT;
  OnMessageAdvance(kAdvanceAuto);
  EXPECT_EQ(g_nPendState, PND_FPROMPT);
  EXPECT_EQ(w->m_nState, kWndHidden);
}

TEST_F(MessageInputTest, SkipModeIsRefusedAtTheChoiceListAndInTheBacklog) {
  OneWindow();
  for (uint32_t pend : {PND_SLCT, PND_BACKLOG}) {
    g_nSkipState = SKIP_NORMAL;
    g_nPendState = pend;
    ToggleSkipMode();
    EXPECT_EQ(g_nSkipState, SKIP_NORMAL) << pend;
  }
  g_nPendState = PND_WAIT;
  ToggleSkipMode();
  EXPECT_EQ(g_nSkipState, SKIP_MODE);
  ToggleSkipMode();
  EXPECT_EQ(g_nSkipState, SKIP_NORMAL);
}

}  // namespace

namespace {

class FadesEnding : public SceneSound {
 public:
  int ending = 0;
  int StepFades() override { return ending; }
};

TEST_F(MessageInputTest, AFadesEndReleasesOnlyAWaitForThatFade) {
  FadesEnding sound;
  SetSceneSound(&sound);
  sound.ending = 1;
  for (uint32_t pend : {PND_WAIT, PND_CLICK, PND_PPROMPT, PND_EFFECT}) {
    g_nPendState = pend;
    UpdateSoundFades();
    EXPECT_EQ(g_nPendState, pend) << "a fade ending while the script waits for something else";
  }
  g_nPendState = PND_FADE;
  sound.ending = 0;
  UpdateSoundFades();
  EXPECT_EQ(g_nPendState, PND_FADE) << "the fade still runs";
  sound.ending = 1;
  UpdateSoundFades();
  EXPECT_EQ(g_nPendState, PND_NONE);
}

TEST_F(MessageInputTest, AHeldEnterStopsWaitingWhenTheProgramQuits) {
  OneWindow();
  g_nScriptMode = 1;
  g_nPendState = PND_PPROMPT;
  plat::input::SetKey(plat::DIK_RETURN, true);  // never released
  plat::headless::QueueAnswers({1});
  ASSERT_TRUE(plat::headless::LoadTimeline("30 close\n"));
  zor->ProcessInput();
  EXPECT_EQ(zor->m_nRunState, 1) << "the window went; the input step returned";
  plat::input::SetKey(plat::DIK_RETURN, false);
}

TEST_F(MessageInputTest, AClickDuringAMovieStopsIt) {
  OneWindow();
  g_nScriptMode = 1;
  g_nPendState = PND_MOVIE;
  Press(kClick);
  EXPECT_EQ(g_nPendState, PND_NONE);
  EXPECT_NE(std::find(rec.log.begin(), rec.log.end(), "StopAvi"), rec.log.end());
}

TEST(PendStates, ARestoredStateOutsideTheKnownValuesBecomesNone) {
  for (uint32_t known : {PND_NONE, PND_EFFECT, PND_WAIT, PND_CLICK, PND_PPROMPT, PND_FPROMPT, PND_SLCT, PND_BTN,
                         PND_TEXT, PND_MOVIE, PND_FADE, PND_BACKLOG})
    EXPECT_EQ(KnownPendState(known), known);
  for (uint32_t odd : {3u, 24u, 0x100u, 0x3000u, 0x40000000u, 0xFFFFFFFFu}) EXPECT_EQ(KnownPendState(odd), PND_NONE);
}

}  // namespace

namespace {

TEST_F(MessageInputTest, InFullScreenTheMenuBarShowsNearTheTopEdgeOnly) {
  SetScreenMode(g_hWnd, 2, 0);
  ASSERT_EQ(g_nScreenMode, 2);
  const int reveal = plat::GetSystemMetrics(plat::SM_CYMENU) / 2;
  int x = 0, y = 0;
  struct Step {
    int y;
    int shown;
  };
  for (const Step& s : {Step{reveal + 40, 0}, Step{reveal, 1}, Step{0, 1}, Step{reveal + 1, 0}}) {
    plat::headless::MoveCursor(640, s.y);
    km->RefreshCursor();
    ASSERT_EQ(GetCursorGamePosAndMenuBar(g_hWnd, &x, &y), 1);
    EXPECT_EQ(y, s.y);
    EXPECT_EQ(g_bMenuBarShown, s.shown) << s.y;
  }
  SetScreenMode(g_hWnd, 0, 0);
}

TEST_F(MessageInputTest, TheResultVariableTakesAnIntegerWhateverItHeld) {
  ScrSetRegString("text");
  SetResultInt(42);
  ASSERT_NE(ScrReg(), nullptr);
  EXPECT_EQ(ScrReg()->m_cType, '%');
  EXPECT_EQ(NodeInt(ScrReg()), 42);
  SetResultInt(-7);
  EXPECT_EQ(NodeInt(ScrReg()), -7);
}

}  // namespace
