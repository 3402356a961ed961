// The return to the title in a started program: the question and its answers, the reset in its
// order, what it leaves for the title (the replay gallery's page, the weather's mode word, the
// scene words), and the title script loaded by the next tick.
#include "scene/return_to_title.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/window.h"
#include "scene/CWeather.h"
#include "scene/backlog.h"
#include "scene/message_text.h"
#include "scene/scene_frame.h"
#include "scene/scene_records.h"
#include "script/named_node.h"
#include "script/script_lists.h"
#include "tests/scene/frame_fixture.h"

namespace zor_test {
namespace {

// The sound's part, seen from the scene: when it is asked, and what the reset had done by then.
class TitleSound : public SceneSound {
 public:
  GameCallsRecorder* rec = nullptr;
  CZorBase* zor = nullptr;
  int calls = 0, breakWait = -1, windowsHidden = -1;
  int32_t skip = -1;
  uint32_t pend = 0;
  void StopForReturnToTitle() override {
    rec->Log("StopForReturnToTitle");
    ++calls;
    breakWait = zor->m_bBreakWait;
    windowsHidden = zor->m_bWindowsHidden;
    skip = g_nSkipState;
    pend = g_nPendState;
  }
};

class ReturnToTitleTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ASSERT_TRUE(WriteScriptTxt(dir.path(), "TITLE",
                               ScriptText({u8"::START", u8"skipped", u8"%dbg=1", u8"debug(\"title\")", u8"pause",
                                           u8"::END"})));
  }
  void TearDown() override {
    g_cWeather.m_nState = g_cWeather.m_nAlpha = g_cWeather.m_nMode = 0;
    g_cOverlay.m_nState = 0;
    FrameTest::TearDown();
  }
  // The story at its page prompt, with a scene title, a page in the backlog and a sprite table.
  void StartStory() {
    Start({u8"%dbg=1", u8"memo(\"Chapter\")", u8"wnd(1)", u8"spr(3)", u8"テキスト", u8"debug(\"story\")", u8"pause"});
    sound.rec = &rec;
    sound.zor = zor;
    SetSceneSound(&sound);
    for (int i = 0; i < 2000 && (g_nPendState & (PND_FPROMPT | PND_PPROMPT)) == 0; ++i) Pass();
    ASSERT_NE(g_nPendState & (PND_FPROMPT | PND_PPROMPT), 0u);
    ASSERT_GT(g_nBacklogCount, 0);
  }
  // What the script and the player changed, for the reset to put back.
  void DirtyTheScene() {
    for (int i = 0; i < 3; ++i) {
      SpriteAt(i)->m_nClass = 2;
      SpriteAt(i)->m_nBlend = 3;
      SpriteAt(i)->m_nAlign = 1;
    }
    zor->m_nRasterState = 2;
    zor->m_bReadAlreadyMark = 0;
    zor->m_nButtonCancel = 7;
    zor->m_bWindowsHidden = 1;
    g_cWeather.m_nState = 1;
    g_cWeather.m_nAlpha = 255;
    g_cWeather.m_nMode = 0;
    g_cOverlay.m_nState = 1;
    g_nColorFilter = 2;
    g_nSkipState = 8;
    g_bTextContinues = 1;
    std::snprintf(g_szSpeakerName, sizeof g_szSpeakerName, "Akira");
  }
  std::vector<std::string> Seen(const std::vector<std::string>& wanted) const {
    std::vector<std::string> out;
    for (const auto& l : rec.log)
      if (std::find(wanted.begin(), wanted.end(), l) != wanted.end()) out.push_back(l);
    return out;
  }

  TitleSound sound;
};

TEST_F(ReturnToTitleTest, YesResetsTheSceneInOrderAndTheNextTickLoadsTheTitle) {
  StartStory();
  DirtyTheScene();
  rec.msgModeAnswer = 1;
  rec.log.clear();
  const size_t titlesBefore = plat::headless::Titles().size();
  ReturnToTitle(g_hWnd);

  // The question, the gallery's page, the sound, the movie: in this order.
  const std::vector<std::string> order = {"RunMsgMode 2", "ResetReplayPage", "StopForReturnToTitle", "StopAvi"};
  EXPECT_EQ(Seen(order), order);
  // The sound stops after the waits were broken, the windows shown and skipping ended, and
  // before the script is held.
  EXPECT_EQ(sound.calls, 1);
  EXPECT_EQ(sound.breakWait, 1);
  EXPECT_EQ(sound.windowsHidden, 0);
  EXPECT_EQ(sound.skip, SKIP_NORMAL);
  EXPECT_NE(sound.pend, PND_MOVIE);

  EXPECT_EQ(g_nPendState, PND_MOVIE);
  EXPECT_EQ(g_nBacklogCount, 0);
  EXPECT_EQ(g_nBacklogPageLines, 0);
  EXPECT_EQ(g_pBacklogPage, nullptr);
  EXPECT_EQ(g_pBacklog->m_pHead, nullptr);
  EXPECT_STREQ(g_pLogLine, "");
  const MessageWindow* w = WindowAt(0);
  EXPECT_EQ(w->m_nCurX, w->m_nOriginX);
  EXPECT_EQ(w->m_nCurY, w->m_nOriginY);
  EXPECT_EQ(w->m_nColumn, 0);
  EXPECT_EQ(w->m_nLine, 0);
  // Sprite 0 keeps its words; every other sprite is a plain, left-aligned normal sprite again.
  EXPECT_EQ(SpriteAt(0)->m_nClass, 2);
  EXPECT_EQ(SpriteAt(0)->m_nBlend, 3);
  EXPECT_EQ(SpriteAt(0)->m_nAlign, 1);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(SpriteAt(i)->m_nClass, 0) << i;
    EXPECT_EQ(SpriteAt(i)->m_nBlend, 0) << i;
    EXPECT_EQ(SpriteAt(i)->m_nAlign, 0) << i;
  }
  EXPECT_EQ(zor->m_nRasterState, 0);
  EXPECT_EQ(zor->m_bReadAlreadyMark, 1);
  EXPECT_EQ(zor->m_nButtonCancel, -1);
  EXPECT_EQ(g_cWeather.m_nState, 0);
  EXPECT_EQ(g_cWeather.m_nMode, 3);
  EXPECT_EQ(g_cOverlay.m_nState, 0);
  EXPECT_EQ(g_nColorFilter, 0);
  EXPECT_STREQ(g_szSpeakerName, "");
  EXPECT_EQ(g_bTextContinues, 0);

  // The old script is still loaded: it may be running a handler under this call.
  EXPECT_STREQ(g_szScriptFile, "START");
  EXPECT_EQ(rec.Count("SaveReadAlready"), 0);
  EXPECT_EQ(plat::headless::Titles().size(), titlesBefore);

  // An idle pass only re-arms the tick; the one after it runs the frame routine.
  for (int i = 0; i < 2 && std::string(g_szScriptFile) != "TITLE"; ++i) Pass();
  EXPECT_STREQ(g_szScriptFile, "TITLE");
  EXPECT_STREQ(g_szLabel, "START");
  EXPECT_STREQ(g_szSubLabel, "");
  EXPECT_EQ(rec.Count("SaveReadAlready"), 1);
  ASSERT_NE(g_RootContext.m_Frames.m_pHead, nullptr);
  EXPECT_STREQ(g_RootContext.m_Frames.m_pHead->m_szName, "top");
  EXPECT_EQ(g_RootContext.m_Frames.m_pHead->m_pNext, nullptr);
  ASSERT_GT(plat::headless::Titles().size(), titlesBefore);
  EXPECT_EQ(plat::headless::Titles().back(), "Halvenmoor");
  EXPECT_EQ(g_pfnFrameRoutine, RunSceneFrame);
  for (int i = 0; i < 50 && plat::headless::Boxes().empty(); ++i) Pass();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"title"}));
}

// 2: the box said no (or was refused over another box or a movie); -1: the box could not run and
// the plain question is asked instead.
TEST_F(ReturnToTitleTest, OnlyYesOrOkGoesOn) {
  struct Case {
    int boxAnswer;
    int plainAnswer;  // 0: no plain box expected
    bool goesOn;
  } cases[] = {{2, 0, false}, {-1, plat::IDCANCEL, false}, {-1, plat::IDOK, true}};
  StartStory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxAnswer * 10 + c.plainAnswer);
    const uint32_t pend = g_nPendState;
    const int32_t backlog = g_nBacklogCount;
    g_cWeather.m_nState = 1;
    g_cWeather.m_nAlpha = 255;
    g_cWeather.m_nMode = 0;
    rec.msgModeAnswer = c.boxAnswer;
    rec.log.clear();
    plat::headless::ClearBoxes();
    if (c.plainAnswer) plat::headless::QueueAnswers({c.plainAnswer});
    ReturnToTitle(g_hWnd);
    const auto boxes = plat::headless::TakeBoxes();
    if (c.plainAnswer) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].caption, "確認");
      EXPECT_EQ(boxes[0].text, "タイトルに戻ります。よろしいですか？");
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(rec.Count("StopAvi"), c.goesOn ? 1 : 0);
    EXPECT_EQ(rec.Count("ResetReplayPage"), c.goesOn ? 1 : 0);
    EXPECT_EQ(g_nPendState, c.goesOn ? PND_MOVIE : pend);
    EXPECT_EQ(g_nBacklogCount, c.goesOn ? 0 : backlog);
    EXPECT_EQ(g_cWeather.m_nState, c.goesOn ? 0 : 1);
    EXPECT_EQ(g_cWeather.m_nMode, c.goesOn ? 3 : 0);
  }
  EXPECT_EQ(sound.calls, 1);
}

}  // namespace
}  // namespace zor_test
