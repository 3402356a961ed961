// The yes/no box over a started program: its pictures over the darkened game, its answers by
// mouse and keys, its refusals, voices, waits and fades.
#include "screens/CMsgMode.h"
#include "screens/screen_runner.h"
#include "screens/screen_sound.h"
#include "gfx/CAntiFont.h"
#include "platform/fault.h"
#include "tests/screens/screens_fixture.h"

namespace {

using namespace zor_test;

// Probe points: outside the box, inside it, on YES, on NO.
constexpr int kOutX = 50, kOutY = 50;
constexpr int kBoxX = 300, kBoxY = 200;
// Well inside the button, whose area reaches at least to 524, 386, the corner the mouse test
// clicks.
constexpr int kYesX = 576, kYesY = 410;
constexpr int kNoX = 748, kNoY = 410;

// Both helpers sample the screen from the one onPump hook, so setting one replaces the other.
// RunMsgMode does not return until the box ends, which makes the hook the way to look at the
// screen while the box is up.
class MsgModeTest : public ScreensTest {
 protected:
  // The distinct pictures of a probe point over the pumps of the box, in order.
  void TrackPoint(int x, int y) {
    // Equal neighbours are folded but a picture that comes back later is added again: pumps
    // showing A A B B A give A B A. A fade out can thus be checked back to its starting picture.
    screensRec.onPump = [this, x, y] {
      uint32_t v = Vs4At(x, y);
      if (seen.empty() || seen.back() != v) seen.push_back(v);
    };
  }
  // Snapshots of the probe points once the clock passes t (ms from now).
  void SnapshotAt(plat::DWORD t) {
    plat::DWORD at = plat::GetTickCount() + t;
    screensRec.onPump = [this, at] {
      // The signed difference keeps working when the tick counter wraps: with at = 0xFFFFFFF0 and
      // a clock of 5 it is 21. The empty check makes this a single shot, so snap must be cleared
      // before it is used again.
      if (snap.empty() && static_cast<int32_t>(plat::GetTickCount() - at) >= 0)
        snap = {Vs4At(kOutX, kOutY), Vs4At(kBoxX, kBoxY), Vs4At(kYesX, kYesY), Vs4At(kNoX, kNoY)};
    };
  }
  std::vector<uint32_t> seen;
  // In the order outside, box, YES, NO. It stays empty if the box ends before the time is reached,
  // hence the size checks before it is indexed.
  std::vector<uint32_t> snap;
};

TEST_F(MsgModeTest, EachKindOpensItsPictureOverTheGameDarkenedToHalf) {
  struct Case {
    // Kinds outside 0 to 3 take the nearest one: -5 opens the picture and voice of 0, and 9 the
    // picture of 3.
    int kind;
    const char* picture;
    const char* voice;  // played when it opens
  } cases[] = {{0, "qload_yn.abm", "aa_sys07"}, {1, "end_yn.abm", nullptr}, {2, "title_yn.abm", "aa_sys04"},
               {3, "cfini_yn.abm", nullptr},    {-5, "qload_yn.abm", "aa_sys07"}, {9, "cfini_yn.abm", nullptr}};
  Start();
  YesNoColours colours;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // With all four pictures gone and just the expected one written back, a box that asks for
    // another file finds none and returns -1 instead of 2.
    for (const char* name : {"qload_yn.abm", "end_yn.abm", "title_yn.abm", "cfini_yn.abm"})
      std::filesystem::remove(dir / ("grp/" + std::string(name)));
    // The first channel runs 40, 70, 100 up to 190 over the six cases, so a picture kept from an
    // earlier case would show by its colour.
    colours.box = {static_cast<uint8_t>(40 + 30 * n++), 90, 160, 255};
    WriteGrp(c.picture, WriteYesNoPicture(colours));
    screensRec.plays.clear();
    snap.clear();
    // At 80 ms the fade in is over and the right click at 100 has not yet come, so the probes see
    // the finished box.
    SnapshotAt(80);
    Timeline("100 rclick 640 600\n");
    EXPECT_EQ(zor->RunMsgMode(c.kind), 2);
    ASSERT_EQ(snap.size(), 4u);
    uint32_t dark = Darkened(ScenePixel(kOutX, kOutY));
    EXPECT_EQ(snap[0], dark);
    uint32_t boxOver = Over(Darkened(ScenePixel(kBoxX, kBoxY)), colours.box);
    EXPECT_EQ(snap[1], boxOver);
    // The layers go on in this order: the darkened game, the box, then the button's image. Index 0
    // is the button at rest and 1 the hovered one.
    EXPECT_EQ(snap[2], Over(Over(Darkened(ScenePixel(kYesX, kYesY)), colours.box), colours.yes[0]));
    EXPECT_EQ(snap[3], Over(Over(Darkened(ScenePixel(kNoX, kNoY)), colours.box), colours.no[0]));
    if (c.voice) {
      ASSERT_EQ(screensRec.plays.size(), 1u);
      EXPECT_EQ(screensRec.plays[0].name, c.voice);
      EXPECT_EQ(screensRec.plays[0].kind, "se");
      EXPECT_EQ(screensRec.plays[0].slot, 0);
      EXPECT_EQ(screensRec.plays[0].mode, 0);
    } else {
      EXPECT_TRUE(screensRec.plays.empty());
    }
    // The game comes back as it was, on the window too.
    EXPECT_EQ(Vs4At(kBoxX, kBoxY), ScenePixel(kBoxX, kBoxY));
    EXPECT_EQ(plat::headless::Presented().pixels[kBoxY * 1280 + kBoxX] & 0xFFFFFF, ScenePixel(kBoxX, kBoxY));
    EXPECT_TRUE(plat::headless::TakeBoxes().empty());
  }
}

TEST_F(MsgModeTest, YesAndNoByMouseAndByKeys) {
  // Key codes: Return 0x1C, Space 0x39, Left 0xCB, Right 0xCD, Up 0xC8.
  struct Case {
    const char* how;
    // Times are in ms from the Timeline call. Arrow keys move the choice and Return takes it, so
    // Left then Return answers NO, while a second Left before the Return brings the choice back to
    // YES.
    const char* timeline;
    // 1 is YES; 2 is both NO and cancel, so a caller cannot tell those two apart.
    int result;
  } cases[] = {
      {"click on YES", "100 move 576 410\n150 click 576 410\n", 1},
      {"click on NO", "100 move 748 410\n150 click 748 410\n", 2},
      {"the button edges count", "100 move 524 386\n150 click 524 386\n", 1},
      {"Left jumps to NO", "100 key down 0xCB\n130 key up 0xCB\n200 key down 0x1C\n230 key up 0x1C\n", 2},
      {"Up jumps to NO", "100 key down 0xC8\n130 key up 0xC8\n200 key down 0x1C\n230 key up 0x1C\n", 2},
      {"Left again moves to YES",
       "100 key down 0xCB\n130 key up 0xCB\n200 key down 0xCB\n230 key up 0xCB\n300 key down 0x1C\n330 key up 0x1C\n", 1},
      {"Right leaves YES", "100 move 576 410\n150 key down 0xCD\n180 key up 0xCD\n250 key down 0x1C\n280 key up 0x1C\n", 1},
      {"Space cancels", "100 key down 0x39\n130 key up 0x39\n", 2},
      {"the right button cancels", "100 move 576 410\n150 rclick 576 410\n", 2},
      {"a click beside the buttons does nothing", "100 move 50 50\n150 click 50 50\n400 move 576 410\n450 click 576 410\n", 1},
  };
  Start();
  WriteGrp("title_yn.abm", WriteYesNoPicture());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Timeline(std::string("0 move 640 650\n") + c.timeline);  // on neither button when it opens
    EXPECT_EQ(zor->RunMsgMode(2), c.result);
    // A box can end before its timeline does: Space cancels at 100 but its key up is due at 130.
    // The extra pumps keep such leftovers from running into the next case.
    for (int i = 0; i < 60; ++i) zor->PumpFrame();
  }
}

TEST_F(MsgModeTest, TheHoveredButtonShowsItsImage) {
  Start();
  YesNoColours colours;
  WriteGrp("qload_yn.abm", WriteYesNoPicture(colours));
  snap.clear();
  // Taken while the pointer rests on YES, between its arrival at 100 and its leaving at 300.
  SnapshotAt(200);
  Timeline("100 move 576 410\n300 move 700 600\n350 rclick 700 600\n");
  EXPECT_EQ(zor->RunMsgMode(0), 2);
  ASSERT_EQ(snap.size(), 4u);
  uint32_t under = Over(Darkened(ScenePixel(kYesX, kYesY)), colours.box);
  // The hovered image is blended over the bare box, not over the resting image. Redrawing a button
  // therefore has to start from the box beneath it, or the two images would add up.
  EXPECT_EQ(snap[2], Over(under, colours.yes[1]));
  EXPECT_EQ(snap[3], Over(Over(Darkened(ScenePixel(kNoX, kNoY)), colours.box), colours.no[0]));
}

TEST_F(MsgModeTest, AMissingOrUndecodablePictureGivesMinusOneAndTheCallerAsksWithAPlainBox) {
  std::vector<uint8_t> zeros(62, 0);  // "BM" and 60 zero bytes: a header of no kind it decodes
  zeros[0] = 'B';
  zeros[1] = 'M';
  struct Case {
    const char* what;
    std::vector<uint8_t> file;  // empty: no file
  } cases[] = {{"missing", {}}, {"BM and zeros", zeros}, {"a plain 24-bit bitmap", WriteBmp24(8, 4, PatternPixels(8, 4, 1))}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir / "grp/end_yn.abm");
    if (!c.file.empty()) WriteGrp("end_yn.abm", c.file);
    // If a box opened after all, one of these clicks would end it with 1 or 2, and the check for
    // -1 would fail.
    Timeline("100 click 576 410\n200 click 748 410\n");  // where YES and NO would sit
    EXPECT_EQ(zor->RunMsgMode(1), -1);
    EXPECT_TRUE(plat::headless::TakeBoxes().empty()) << "no message of its own";
    EXPECT_EQ(Vs4At(kBoxX, kBoxY), ScenePixel(kBoxX, kBoxY));
    EXPECT_FALSE(Greyed(112));
    EXPECT_FALSE(Greyed(113));
    // The failed opening has to undo its own state. With the busy flag left at 1 the next call
    // would be refused with 2, and the caller would take that for a NO.
    EXPECT_EQ(zor->m_bMsgModeBusy, 0);
    // The quit question then asks with the plain box.
    plat::headless::QueueAnswers({plat::IDCANCEL});
    // The queued Cancel answers the plain box, so the close request is used up and the window
    // stays.
    EXPECT_EQ(zor->ConfirmClose(g_hWnd), 1);
    auto boxes = plat::headless::TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "確認");
    EXPECT_EQ(boxes[0].text, "終了してもよろしいですか？");
    EXPECT_TRUE(plat::IsWindow(g_hWnd));
  }
}

TEST_F(MsgModeTest, ASurfaceThatCannotBeMadeIsNamed) {
  Start();
  WriteGrp("end_yn.abm", WriteYesNoPicture());
  // The fault covers this one call and is lifted before anything else needs memory. Unlike a
  // missing picture, a failed surface is reported by a message box of its own as well as by -1.
  plat::SetFault(plat::Fault::kAllocation, true);
  EXPECT_EQ(zor->RunMsgMode(1), -1);
  plat::SetFault(plat::Fault::kAllocation, false);
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "メッセージ");
  EXPECT_EQ(boxes[0].text, "m_SecondaryDIB の作成に失敗しました。");
  EXPECT_EQ(Vs4At(kBoxX, kBoxY), ScenePixel(kBoxX, kBoxY));
  EXPECT_FALSE(Greyed(112));
  // The box runs again afterwards.
  Timeline("100 rclick 640 600\n");
  EXPECT_EQ(zor->RunMsgMode(1), 2);
}

TEST_F(MsgModeTest, RefusedWhileABoxIsOpenOrAMoviePlays) {
  Start();
  WriteGrp("qload_yn.abm", WriteYesNoPicture());
  struct Case {
    const char* what;
    // clear undoes set before the next case, so each refusal is tested with a single cause.
    std::function<void()> set, clear;
  } cases[] = {
      {"the game's box is open", [&] { zor->m_bMsgModeBusy = 1; }, [&] { zor->m_bMsgModeBusy = 0; }},
      {"a movie plays", [&] { screensRec.movieRunning = 1; }, [&] { screensRec.movieRunning = 0; }},
      {"a screen's own box or dialog is open", [&] { ++g_nScreenBoxesOpen; }, [&] { --g_nScreenBoxesOpen; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    // No input is queued, so the call has to return by itself. A refusal gives 2, the same as NO,
    // and the caller does nothing.
    EXPECT_EQ(zor->RunMsgMode(0), 2);
    c.clear();
    EXPECT_EQ(Vs4At(kBoxX, kBoxY), ScenePixel(kBoxX, kBoxY)) << "nothing drawn";
    EXPECT_TRUE(screensRec.plays.empty());
    EXPECT_FALSE(Greyed(112));
  }
  // A close request while the box is open is swallowed: no second box opens over it.
  Timeline("60 close\n100 move 748 410\n150 click 748 410\n");
  EXPECT_EQ(zor->RunMsgMode(0), 2);
  EXPECT_TRUE(plat::IsWindow(g_hWnd));
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
  // The refused calls above played nothing, so this one opening voice belongs to the box just
  // closed. A second box would have added its own.
  EXPECT_EQ(screensRec.plays.size(), 1u) << "one box opened";
}

TEST_F(MsgModeTest, TheQuitBoxWaitsForItsVoiceAnd100MsOfSilence) {
  Start();
  WriteGrp("end_yn.abm", WriteYesNoPicture());
  WriteGrp("title_yn.abm", WriteYesNoPicture());
  screensRec.seLength = 500;
  struct Case {
    const char* how;
    int kind;
    const char* answer;  // the click at 150 and what follows
    int result;
    // For the first case, 500 ms of voice and 100 ms of silence make 600, and the bounds of 640 to
    // 670 leave the rest for closing the box. A key at 300 comes 150 ms after the click and cuts
    // the wait to about that.
    plat::DWORD minMs, maxMs;  // from the click to the box's end
    // Kind 1 opens without a voice, so its one voice is the answer's. Kind 2 has its opening
    // voice, and NO adds none.
    const char* voice;         // the last voice played
  } cases[] = {
      {"the voice plays out", 1, "100 move 576 410\n150 click 576 410\n", 1, 640, 670, "aa_sys03"},
      {"Ctrl ends the wait", 1, "100 move 576 410\n150 click 576 410\n300 key down 0x1D\n330 key up 0x1D\n", 1, 145,
       170, "aa_sys03"},
      {"cancel ends the wait", 1, "100 move 576 410\n150 click 576 410\n300 key down 0x39\n330 key up 0x39\n", 1, 145,
       170, "aa_sys03"},
      {"NO stops the opening voice and waits 100 ms", 2, "100 move 748 410\n150 click 748 410\n", 2, 190, 210,
       "aa_sys04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    screensRec.plays.clear();
    // Without this the voice of the case before could still count as loaded when the next box
    // opens.
    screensRec.seLoaded = false;
    screensRec.log.clear();
    Timeline(c.answer);
    plat::DWORD start = plat::GetTickCount();
    EXPECT_EQ(zor->RunMsgMode(c.kind), c.result);
    // Takes off the 150 ms before the click. A box that ended earlier would wrap this unsigned
    // value to a huge one and fail the upper bound.
    plat::DWORD took = plat::GetTickCount() - start - 150;
    EXPECT_GE(took, c.minMs);
    EXPECT_LE(took, c.maxMs);
    std::vector<std::string> voices = Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices.back(), c.voice);
    EXPECT_GE(screensRec.Count("StopChannel 3"), 1);
    // The wait ends at about 300 while the timeline's key up is due at 330, so the key may still
    // be down here.
    plat::headless::KeyUp(0x1D);
    plat::headless::KeyUp(0x39);
    for (int i = 0; i < 60; ++i) zor->PumpFrame();
  }
}

TEST_F(MsgModeTest, CtrlAndEffectsOffCutTheFades) {
  Start();
  WriteGrp("qload_yn.abm", WriteYesNoPicture());
  const uint32_t scene = ScenePixel(kOutX, kOutY);
  const uint32_t dark = Darkened(scene);
  struct Case {
    const char* how;
    const char* timeline;
    int skipEffects;
    // The whole run of distinct pictures, opening and closing. The steps are weights out of 256:
    // 64, 128 and 192 lead to the dark picture, and the same three lead back. Ctrl leaves the step
    // at 64 each way; effects off leaves none.
    std::vector<uint32_t> pictures;
    bool voice;
  } cases[] = {
      {"three steps each way", "200 rclick 640 600\n", 0,
       {CrossFade(64, dark, scene), CrossFade(128, dark, scene), CrossFade(192, dark, scene), dark,
        CrossFade(64, scene, dark), CrossFade(128, scene, dark), CrossFade(192, scene, dark), scene},
       true},
      {"Ctrl held: one step each way", "200 rclick 640 600\n", 0,
       {CrossFade(64, dark, scene), dark, CrossFade(64, scene, dark), scene}, false},
      {"effects off: no steps", "200 rclick 640 600\n", 1, {dark, scene}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    g_bSkipEffects = c.skipEffects;
    seen.clear();
    screensRec.plays.clear();
    // This point lies outside the box, so it changes with the darkening alone and not with the box
    // or its buttons.
    TrackPoint(kOutX, kOutY);
    // In this table the case without a voice is also the one with Ctrl held. Effects off cuts the
    // fades but keeps the voice.
    if (!c.voice) plat::headless::KeyDown(0x1D);  // held before the box opens
    Timeline(c.timeline);
    EXPECT_EQ(zor->RunMsgMode(0), 2);
    // Removed before the pumps below, which would otherwise go on adding to seen.
    screensRec.onPump = nullptr;
    // The first pump already shows the first step.
    EXPECT_EQ(seen, c.pictures);
    EXPECT_EQ(screensRec.plays.size(), c.voice ? 1u : 0u) << "no voice while Ctrl is held";
    plat::headless::KeyUp(0x1D);
    for (int i = 0; i < 60; ++i) zor->PumpFrame();
  }
  g_bSkipEffects = 0;
}

TEST_F(MsgModeTest, TheMenuIsGreyedWhileTheBoxRunsAndComesBackAsItWas) {
  Start();
  WriteGrp("title_yn.abm", WriteYesNoPicture());
  struct Case {
    // Either flag leaves item 112 greyed afterwards: a modal screen was already running, or the
    // menu is to be kept greyed. With both at 0 it is enabled again.
    int modalBefore, keepGreyed;
    bool greyedAfter;
  } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modalBefore * 10 + c.keepGreyed);
    zor->m_bModalRunning = c.modalBefore;
    zor->m_bKeepMenuGreyed = c.keepGreyed;
    // Gives the menu the look it would have under the flag set by hand above, since setting the
    // flag does not touch the menu.
    plat::EnableMenuItem(g_hMenu, 112, plat::MF_BYCOMMAND | (c.modalBefore ? plat::MF_GRAYED : plat::MF_ENABLED));
    int greyedInside = -1;
    screensRec.onPump = [&] {
      // Samples the first pump alone; -1 means not sampled yet. The hook holds greyedInside by
      // reference, so it has to be removed before that variable goes out of scope.
      if (greyedInside == -1) greyedInside = Greyed(112) && Greyed(113) && zor->m_bMsgModeBusy == 1;
    };
    Timeline("100 rclick 640 600\n");
    EXPECT_EQ(zor->RunMsgMode(2), 2);
    screensRec.onPump = nullptr;
    EXPECT_EQ(greyedInside, 1);
    EXPECT_EQ(Greyed(112), c.greyedAfter);
    EXPECT_FALSE(Greyed(113));
    EXPECT_EQ(zor->m_bModalRunning, c.modalBefore);
    EXPECT_EQ(zor->m_bMsgModeBusy, 0);
  }
}

TEST_F(MsgModeTest, StopSeSlot0ReleasesAScriptWaitingOnTheSlot) {
  Start();
  constexpr uint32_t kBacklog = 0x80000000u;
  struct Case {
    // The wait is lifted only with mode 3 and a loaded sound. An unloaded slot or mode 1 leaves
    // PND_WAIT, and a pending state other than PND_WAIT stays as it is.
    int mode;
    bool loaded;
    uint32_t before, after;
  } cases[] = {{3, true, PND_WAIT, PND_NONE},
               {3, true, kBacklog, kBacklog},
               {3, false, PND_WAIT, PND_WAIT},
               {1, true, PND_WAIT, PND_WAIT}};
  for (const Case& c : cases) {
    screensRec.seMode = c.mode;
    screensRec.seLoaded = c.loaded;
    // Puts the sound's end a second ahead, so the final check shows that the stop ended it and not
    // the clock.
    screensRec.seUntil = plat::GetTickCount() + 1000;
    ScrGetRecorder().pendState = c.before;
    screensRec.log.clear();
    StopSeSlot0();
    EXPECT_EQ(ScrGetRecorder().pendState, c.after);
    // The channel is stopped once in all four cases, even when nothing is loaded or no wait is
    // lifted.
    EXPECT_EQ(screensRec.Count("StopChannel 3"), 1);
    EXPECT_EQ(IsSePlaying(), 0);
  }
}

}  // namespace

namespace {

using namespace zor_test;

TEST_F(MsgModeTest, InScaledFullScreenTheBoxIsHitInGameCoordinatesAndShownThroughThePresenter) {
  Start();
  WriteGrp("title_yn.abm", WriteYesNoPicture());
  SetScreenMode(g_hWnd, 1, 0);
  ASSERT_TRUE(ScaledPresenting());
  for (int i = 0; i < 5; ++i) zor->PumpFrame();
  // Throws away the presents of the mode switch and the frames after it, so the log read later
  // holds those of the box.
  plat::headless::TakePresentLog();
  // A click that misses YES leaves the box to the cancel at 600.
  Timeline("0 move 640 650\n100 move 576 410\n150 click 576 410\n600 key down 0x39\n630 key up 0x39\n");
  EXPECT_EQ(zor->RunMsgMode(2), 1);
  auto log = plat::headless::TakePresentLog();
  // An empty log would let the loop below pass without checking anything.
  ASSERT_FALSE(log.empty());
  for (const auto& p : log) EXPECT_TRUE(p.scaled) << "nothing copied to the window past the presenter";
  SetScreenMode(g_hWnd, 0, 0);
}

}  // namespace

namespace {

using namespace zor_test;

TEST_F(MsgModeTest, TheBoxHasItsOwnFontAndTickStateWhileItRuns) {
  Start();
  WriteGrp("cfini_yn.abm", WriteYesNoPicture());
  // Stands for a box opened from within a tick. The box has to run with the flag at 0 and put the
  // 1 back when it ends.
  zor->m_bInTick = 1;
  // A copy, not a reference, because the box changes the kept font while it runs and this is what
  // it must restore.
  const plat::LOGFONTA before = g_AntiFont.m_KeptFont;
  plat::HGDIOBJ fontBefore = g_pVs4->m_hDC->font;
  int height = 0, inTick = -1;
  std::string face;
  screensRec.onPump = [&] {
    if (inTick != -1) return;
    height = g_AntiFont.m_KeptFont.lfHeight;
    face = g_AntiFont.m_KeptFont.lfFaceName;
    inTick = zor->m_bInTick;
  };
  Timeline("100 rclick 640 600\n");
  EXPECT_EQ(zor->RunMsgMode(3), 2);
  // The box asks for a font 18 high, and a negative lfHeight means character height, so the kept
  // value is -72.
  EXPECT_EQ(height, -4 * 18) << "the renderer keeps four times the height";
  EXPECT_EQ(face, "ＭＳ ゴシック");
  EXPECT_EQ(inTick, 0);
  EXPECT_EQ(zor->m_bInTick, 1);
  EXPECT_EQ(g_AntiFont.m_KeptFont.lfHeight, before.lfHeight);
  EXPECT_STREQ(g_AntiFont.m_KeptFont.lfFaceName, before.lfFaceName);
  // Compares the handle itself: the device context must end with the same font object selected,
  // not just one that looks alike.
  EXPECT_EQ(g_pVs4->m_hDC->font, fontBefore);
}

}  // namespace
