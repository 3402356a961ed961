// The scene replay gallery over a started program: a chosen scene leaves its value in reg for
// the script, fades the music out and forgets it; back and cancel leave -1 and the music; the
// list and page are kept after a replay (until the return to the title); the backlog and the skip state after the screen.
#include <algorithm>

#include "screens/CHMode.h"
#include "script/scr_exec.h"
#include "script/scr_exec_internal.h"
#include "script/script_context.h"
#include "tests/screens/gallery_fixture.h"
#include "tests/support/script_writer.h"

namespace {

using namespace zor_test;

class HMModeTest : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    ScrGetRecorder().skipState = 3;
  }
  // Ten entries (two pages): entry 0 unlocked (value 7), entry 1 locked, entry 9 (page 1, slot
  // 0) unlocked with the value 0.
  void WriteScenes() {
    std::vector<HmListEntry> e;
    for (int i = 0; i < 10; ++i) e.push_back({"hm_" + std::to_string(i), i == 0 ? 7 : i == 9 ? 0 : 100 + i});
    WriteList("hmlist00.dat", WriteHmList(e));
    Unlock("HM_0");
    Unlock("hm_9");
    WriteGridPictures("hm", 1, 2);
  }
  static int32_t Reg() { return NodeInt(ScrReg()); }
  bool Logged(const std::string& s) const {
    return std::find(screensRec.log.begin(), screensRec.log.end(), s) != screensRec.log.end();
  }
  std::vector<std::string> FadeLevels() const {
    std::vector<std::string> v;
    for (const auto& l : screensRec.log)
      if (l.rfind("SetBgmFadeLevel", 0) == 0) v.push_back(l);
    return v;
  }
};

TEST_F(HMModeTest, AChosenSceneLeavesItsValueInRegAndTheScriptReacts) {
  WriteScriptTxt(dir.path(), "START",
                 ScriptText({u8"::START", u8"skipped", u8"%dbg=1", u8"float(4)", u8"^if(%reg==7)", u8"debug(\"replay_seven\")",
                             u8"^else", u8"debug(\"no replay\")", u8"^endi", u8"::END"}));
  Start();
  WriteScenes();
  // A click on the locked entry first: nothing but its redraw.
  Timeline("500 move 600 200\n600 click 600 200\n1000 move 300 200\n1100 click 300 200\n");
  for (int i = 0; i < 12; ++i) ScrExecStatement(ScrInnermostContext());
  std::vector<std::string> debug;
  for (const auto& b : plat::headless::TakeBoxes())
    if (b.caption == "debugコマンド実行") debug.push_back(b.text);
  EXPECT_EQ(debug, std::vector<std::string>{"replay_seven"});
  EXPECT_EQ(Reg(), 7);
  // The music faded along with the picture, then forgotten and stopped.
  EXPECT_EQ(FadeLevels(), (std::vector<std::string>{"SetBgmFadeLevel 31", "SetBgmFadeLevel 63", "SetBgmFadeLevel 95",
                                                    "SetBgmFadeLevel 127", "SetBgmFadeLevel 159", "SetBgmFadeLevel 191",
                                                    "SetBgmFadeLevel 223"}));
  EXPECT_TRUE(Logged("ForgetBgm"));
  EXPECT_TRUE(Logged("StopChannel 0"));
  EXPECT_TRUE(ScrGetRecorder().Logged("ClearBacklog"));
  EXPECT_EQ(ScrGetRecorder().skipState, 1);
  // The final screen is left black for the scene the script draws next.
  EXPECT_EQ(Vs4At(300, 200) & 0xFFFFFF, 0u);
}

TEST_F(HMModeTest, BackAndCancelHandMinusOneAndLeaveTheMusicPlaying) {
  struct Case {
    const char* what;
    const char* timeline;
    int skipAfter;  // Ctrl held at the end keeps the skip state
  } cases[] = {
      {"back button", "500 move 95 638\n600 click 95 638\n", 1},
      {"cancel", "600 rclick 640 20\n", 1},
      {"cancel with Ctrl held", "550 key down 29\n600 rclick 640 20\n", 3},
  };
  Start();
  WriteScenes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScrSetRegInt(55);
    ScrGetRecorder().skipState = 3;
    screensRec.log.clear();
    Timeline(c.timeline);
    ScreenCalls()->RunHMode(zor);
    plat::headless::KeyUp(29);
    EXPECT_EQ(Reg(), -1);
    EXPECT_TRUE(FadeLevels().empty());
    EXPECT_FALSE(Logged("ForgetBgm"));
    EXPECT_FALSE(Logged("StopChannel 0"));
    EXPECT_EQ(ScrGetRecorder().skipState, c.skipAfter);
    EXPECT_EQ(zor->m_bModalRunning, 0);
  }
}

TEST_F(HMModeTest, TheListAndPageAreKeptAfterAReplayAndForgottenAfterBack) {
  Start();
  WriteScenes();
  // Page 1, its first slot (entry 9, value 0: told apart from back's -1).
  Timeline("500 move 862 65\n600 click 862 65\n1000 move 300 200\n1100 click 300 200\n");
  ScreenCalls()->RunHMode(zor);
  EXPECT_EQ(Reg(), 0);
  struct Open {
    const char* what;
    int page;
  } opens[] = {{"after the replay", 1}, {"after back", 0}};
  for (const Open& o : opens) {
    SCOPED_TRACE(o.what);
    Timeline("100 move 640 20\n600 rclick 640 20\n");
    SnapshotsAt({550});
    ScreenCalls()->RunHMode(zor);
    ASSERT_FALSE(snaps[0].empty());
    // The current page's button shows pressed; slot 0 shows that page's entry.
    EXPECT_EQ(At(snaps[0], 800 + 48 * o.page, 60), ChipOver(0, 480));
    EXPECT_EQ(At(snaps[0], SlotX(0) + 20, SlotY(0) + 100), UnlockedTile(0, o.page, 0));
  }
}

// The return to the title makes the next opening start at the first list and page again, even
// after a replay.
TEST_F(HMModeTest, TheReturnToTheTitleForgetsThePageAReplayLeft) {
  Start();
  WriteScenes();
  Timeline("500 move 862 65\n600 click 862 65\n1000 move 300 200\n1100 click 300 200\n");
  ScreenCalls()->RunHMode(zor);
  ASSERT_EQ(Reg(), 0);
  ScreenCalls()->ResetReplayPage(zor);
  Timeline("100 move 640 20\n600 rclick 640 20\n");
  SnapshotsAt({550});
  ScreenCalls()->RunHMode(zor);
  ASSERT_FALSE(snaps[0].empty());
  EXPECT_EQ(At(snaps[0], 800, 60), ChipOver(0, 480));
  EXPECT_EQ(At(snaps[0], SlotX(0) + 20, SlotY(0) + 100), UnlockedTile(0, 0, 0));
}

TEST_F(HMModeTest, NoListEndsTheScreenWithItsMessageAndRegUntouched) {
  Start();
  WriteGridPictures("hm", 1, 1);
  ScrSetRegInt(55);
  ScreenCalls()->RunHMode(zor);
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "hmlist.datのファイルデータ取得に失敗しました。");
  EXPECT_EQ(Reg(), 55);
  EXPECT_EQ(zor->m_bModalRunning, 0);
}

}  // namespace
