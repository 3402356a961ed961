// The screen runner under the virtual clock: when every code ends and after how many steps, what
// it leaves on the screens, the midpoint frames of four transitions, the fades, skipping, the end
// of a page and the cross-fade after a game load.
#include "scene/screen_effect.h"

#include <filesystem>
#include <vector>

#include "gfx/pix_trans.h"
#include "scene/scene_seams.h"
#include "tests/scene/effect_runner_fixture.h"
#include "tests/support/png_file.h"

using namespace effect_test;

namespace {

class ScreenEffect : public EffectTest {};

bool SameAs(VirtualScreen* vs, Px (*pixel)(int, int)) {
  for (int y = 0; y < kVsHeight; y += 7)
    for (int x = 0; x < kVsWidth; x += 5) {
      Px want = pixel(x, y);
      Px got = EffectTest::Bgr(vs, x, y);
      if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) return false;
    }
  return true;
}

// The whole screen of one colour in B, G, R.
bool AllColour(VirtualScreen* vs, uint8_t v) {
  for (int i = 0; i < kVsWidth * kVsHeight; i += 97) {
    const uint8_t* p = vs->m_pBits + i * 4;
    if (p[0] != v || p[1] != v || p[2] != v) return false;
  }
  return true;
}

void QueueTimed(int code, int32_t duration, uint32_t start, uint32_t pend = PND_NONE) {
  SetEffect(code, 0, 0, 1280, 720, duration, static_cast<int32_t>(start), static_cast<int32_t>(pend), 0);
  if (code != EFC_AFTER_LOAD) g_nPendState = PND_EFFECT;
}

}  // namespace

TEST_F(ScreenEffect, ClockDrivenCodesEndInTheFirstStepAtOrAfterTheirTime) {
  // 33-ms steps from the start: the first at or after 1000 ms is the 31st, after 500 ms the 16th.
  std::vector<int> codes{6, 7, 80};
  for (int c = 17; c <= 37; ++c) codes.push_back(c);
  for (int code : codes) {
    PrepareTransition();
    zor_->m_bScreenChanging = 0;
    QueueTimed(code, 1000, Now());
    const bool half = code == 7 || IsTwoPhaseCode(code);
    const int steps = StepsUntilGone(code);
    EXPECT_EQ(steps, half ? 16 : 31) << "code " << code;
    EXPECT_EQ(g_nPendState, PND_NONE) << "code " << code;
    EXPECT_EQ(g_nTransProgress, 256) << "code " << code;
    EXPECT_EQ(g_bFrameStepReady, 0) << "code " << code;
    // The cross-fade after a load hands over to the typewriter; the others leave the queue empty.
    EXPECT_EQ(g_EffectQueue[0].code, code == EFC_AFTER_LOAD ? EFC_TEXT : 0) << "code " << code;
    const bool standing = code == 17 || code == 19 || code == 21;
    EXPECT_EQ(zor_->m_bScreenChanging, standing ? 1 : 0) << "code " << code;
    if (!standing) { EXPECT_TRUE(SameAs(g_pVs4, NewPixel)) << "code " << code; }
    if (!standing) { EXPECT_TRUE(SameAs(g_pVs3, NewPixel)) << "code " << code; }
  }
  EXPECT_EQ(g_TransitionMemory.boxSize, 0);
  EXPECT_EQ(g_TransitionMemory.zoomRect.w, 0);
}

TEST_F(ScreenEffect, ADurationOfZeroRunsAsASecondAndTheEndAllowsSavingInModeZero) {
  PrepareTransition();
  QueueTimed(6, 0, Now());
  EXPECT_EQ(StepsUntilGone(6), 31);
  EXPECT_EQ(zor_->m_bSaveEnabled, 1);
  EXPECT_EQ(zor_->m_bLoadEnabled, 1);
  // Outside script mode 0 the flags are the script's own.
  g_nScriptMode = 1;
  zor_->m_bSaveEnabled = 0;
  QueueTimed(6, 100, Now());
  StepsUntilGone(6);
  EXPECT_EQ(zor_->m_bSaveEnabled, 0);
}

TEST_F(ScreenEffect, WipesCountTheirSteps) {
  struct Row {
    int code, drawn;
  } rows[] = {{9, 12}, {10, 12}, {11, 12}, {12, 12}, {13, 119}, {14, 119}, {15, 72}, {16, 72}};
  for (const Row& r : rows) {
    PrepareTransition();
    SetEffect(r.code, 0, 0, 1280, 720, 12, 0);
    g_nPendState = PND_EFFECT;
    if (r.code == 13) {
      // The first two steps of a sweep copy nothing.
      Step();
      Step();
      EXPECT_TRUE(SameAs(g_pVs4, OldPixel));
      EXPECT_EQ(StepsUntilGone(r.code) + 2, r.drawn + 1);
    } else {
      EXPECT_EQ(StepsUntilGone(r.code), r.drawn + 1) << "code " << r.code;
    }
    EXPECT_EQ(g_nPendState, PND_NONE);
    EXPECT_TRUE(SameAs(g_pVs4, NewPixel)) << "code " << r.code;
    EXPECT_EQ(g_nWipeStep, 0);
    EXPECT_EQ(g_nBlindStep, -12);
  }
}

TEST_F(ScreenEffect, ALineWipeHalfWayHasCopiedItsFirstColumns) {
  PrepareTransition();
  SetEffect(9, 0, 0, 1280, 720, 12, 0);
  for (int i = 0; i < 6; ++i) Step();
  // Columns 0..5 of every period are new, 6..11 still old.
  EXPECT_EQ(Bgr(g_pVs4, 12 * 10 + 5, 300), NewPixel(125, 300));
  EXPECT_EQ(Bgr(g_pVs4, 12 * 10 + 6, 300), OldPixel(126, 300));
}

TEST_F(ScreenEffect, FadesThroughBlackAndWhite) {
  struct Row {
    int code, fadeOut;
    uint8_t colour;  // of vs4 at the end; 0 for the fades in (the composed picture)
  } rows[] = {{71, 1, 0}, {72, 0, 0}, {73, 2, 255}, {74, 0, 0}};
  for (const Row& r : rows) {
    Paint(g_pVs2, NewPixel);
    zor_->m_nFadeOut = 0;
    SetEffect(r.code, 1000, static_cast<int32_t>(Now()));
    g_nPendState = PND_EFFECT;
    EXPECT_EQ(StepsUntilGone(r.code), 31) << "code " << r.code;
    EXPECT_EQ(zor_->m_nFadeOut, r.fadeOut);
    EXPECT_EQ(g_nPendState, PND_NONE);
    if (r.fadeOut) {
      EXPECT_TRUE(AllColour(g_pVs4, r.colour)) << "code " << r.code;
      EXPECT_TRUE(AllColour(g_pVs3, r.colour));
      EXPECT_TRUE(AllColour(g_pVs2, r.colour));
      EXPECT_EQ(g_nFadeProgress, 0);
    } else {
      EXPECT_TRUE(SameAs(g_pVs4, NewPixel)) << "code " << r.code;
      EXPECT_EQ(g_nTransProgress, 256);
    }
  }
}

TEST_F(ScreenEffect, AFadeHalfWayTonesTheComposedPicture) {
  Paint(g_pVs2, NewPixel);
  SetEffect(EFC_BLACK_OUT, 1000, static_cast<int32_t>(Now() - 500));
  RunEffectFrame();
  EXPECT_EQ(g_nFadeProgress, 128);
  const Px n = NewPixel(10, 20);
  auto down = [](int v) { return uint8_t(v > 128 ? v - 128 : 0); };
  EXPECT_EQ(Bgr(g_pVs4, 10, 20), (Px{down(n[0]), down(n[1]), down(n[2]), 0}));
  SetEffect(EFC_WHITE_IN, 1000, static_cast<int32_t>(Now() - 750));
  RunEffectFrame();
  EXPECT_EQ(g_nTransProgress, 64);
  auto up = [](int v) { return uint8_t(v + 64 > 255 ? 255 : v + 64); };
  EXPECT_EQ(Bgr(g_pVs4, 10, 20), (Px{up(n[0]), up(n[1]), up(n[2]), 0}));
}

TEST_F(ScreenEffect, AfterAFadeToBlackTheScreenStaysBlackUntilTheNextEffectCommand) {
  // The weather is on, so an idle scene would redraw every step.
  g_SceneLinks.WeatherState = [] { return 1; };
  MakeSpriteTable(2);
  Paint(g_pVs1, NewPixel);
  Paint(g_pVs2, NewPixel);
  SetEffect(EFC_BLACK_OUT, 100, static_cast<int32_t>(Now()));
  StepsUntilGone(EFC_BLACK_OUT);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Step(), 0);
  EXPECT_TRUE(AllColour(g_pVs4, 0));
  // The executor clears the flag at the next effect command: the refresh runs again.
  zor_->m_nFadeOut = 0;
  EXPECT_EQ(Step(), 1);
  EXPECT_TRUE(SameAs(g_pVs4, NewPixel));
}

TEST_F(ScreenEffect, SkippingEndsEveryScreenCodeInTheStepItIsMet) {
  std::vector<int> codes{6, 7, 80, 71, 72, 73, 74};
  for (int c = 9; c <= 37; ++c) codes.push_back(c);
  PrepareTransition();
  for (int how = 0; how < 3; ++how) {
    for (int code : codes) {
      g_nSkipState = how == 0 ? SKIP_CTRL : how == 1 ? SKIP_MODE : SKIP_NORMAL;
      g_bSkipEffects = how == 2 ? 1 : 0;
      if (code >= 71) {
        SetEffect(code, 1000, static_cast<int32_t>(Now()));
      } else {
        SetEffect(code, 0, 0, 1280, 720, code >= 9 && code <= 16 ? 12 : 1000, static_cast<int32_t>(Now()));
      }
      g_nPendState = PND_EFFECT;
      EXPECT_EQ(RunEffectFrame(), 1) << "code " << code;
      EXPECT_NE(g_EffectQueue[0].code, code) << "code " << code << " way " << how;
      EXPECT_EQ(g_nPendState, PND_NONE);
      zor_->m_nFadeOut = 0;
      zor_->m_bScreenChanging = 0;
    }
  }
}

TEST_F(ScreenEffect, TheBacklogStaysOpenThroughTheEndOfAnEffect) {
  PrepareTransition();
  QueueTimed(6, 100, Now());
  g_nPendState = PND_BACKLOG;
  StepsUntilGone(6);
  EXPECT_EQ(g_nPendState, PND_BACKLOG);
}

// --- Midpoint frames ---

Px CrossDissolve(Px d, Px s) {
  Px o{};
  for (int c = 0; c < 3; ++c) o[c] = uint8_t(d[c] + (((s[c] - d[c]) * 128) >> 8));
  return o;
}

class MidpointFrame : public ScreenEffect {
 protected:
  // The frame is written for review beside the build, and compared with the reviewed one.
  void CheckGolden(const std::string& name) {
    const std::string dir = std::string(ZOR_BUILD_DIR) + "/scene_golden";
    std::filesystem::create_directories(dir);
    const std::string out = dir + "/" + name + ".png";
    ASSERT_TRUE(zor_test::WritePng(out, g_pVs4->m_pBits, kVsWidth, kVsHeight, kVsPitch));
    const std::string golden = std::string(ZOR_SOURCE_DIR) + "/tests/scene/golden/" + name + ".png";
    std::vector<uint8_t> want, got;
    int w = 0, h = 0, w2 = 0, h2 = 0;
    ASSERT_TRUE(zor_test::ReadPng(golden, &want, &w, &h)) << "no reviewed frame at " << golden << "; look at " << out;
    ASSERT_TRUE(zor_test::ReadPng(out, &got, &w2, &h2));
    ASSERT_EQ(w, w2);
    ASSERT_EQ(h, h2);
    EXPECT_TRUE(want == got) << name << " differs from its reviewed frame: " << out;
  }
};

TEST_F(MidpointFrame, CrossFade) {
  PrepareTransition();
  QueueTimed(6, 1000, Now() - 500);
  ASSERT_EQ(RunEffectFrame(), 1);
  EXPECT_EQ(g_nTransProgress, 128);
  for (auto [x, y] : {std::pair{0, 0}, {640, 360}, {1279, 719}, {77, 600}})
    EXPECT_EQ(Bgr(g_pVs4, x, y), CrossDissolve(OldPixel(x, y), NewPixel(x, y))) << x << "," << y;
  CheckGolden("crossfade_mid");
}

// A rule mask rising from left to right: low values turn first.
void PaintMask(GrpImage* mask) {
  mask->m_nKind = 8;
  mask->m_nWidth = 1280;
  mask->m_nHeight = 720;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) mask->m_pPixels[y * 1280 + x] = static_cast<uint8_t>(x * 255 / 1279);
}

TEST_F(MidpointFrame, RuleMask) {
  PrepareTransition();
  GrpImage* mask = g_pMaskPicture[0];
  PaintMask(mask);
  // Half of the mask's run is a quarter of the duration: it completes at half.
  QueueTimed(7, 1000, Now() - 250);
  ASSERT_EQ(RunEffectFrame(), 1);
  EXPECT_EQ(g_nTransProgress, 256);
  for (int x : {0, 200, 640, 1000, 1279}) {
    const int y = 333;
    const int a = std::min(mask->m_pPixels[y * 1280 + x] >> 1, 128);
    const Px o = OldPixel(x, y), n = NewPixel(x, y);
    Px want{};
    for (int c = 0; c < 3; ++c) want[c] = uint8_t(n[c] + (((o[c] - n[c]) * a) >> 7));
    EXPECT_EQ(Bgr(g_pVs4, x, y), want) << x;
  }
  CheckGolden("mask_mid");
}

TEST_F(MidpointFrame, AMaskOfAnotherSizeDissolvesInstead) {
  struct Row {
    int kind, w, h;
  } rows[] = {{8, 640, 360}, {24, 1280, 720}, {0, 0, 0}};
  for (const Row& r : rows) {
    PrepareTransition();
    GrpImage* mask = g_pMaskPicture[0];
    PaintMask(mask);
    mask->m_nKind = static_cast<int8_t>(r.kind);
    mask->m_nWidth = static_cast<int16_t>(r.w);
    mask->m_nHeight = static_cast<int16_t>(r.h);
    QueueTimed(7, 1000, Now() - 250);
    ASSERT_EQ(RunEffectFrame(), 1);
    EXPECT_EQ(Bgr(g_pVs4, 100, 100), CrossDissolve(OldPixel(100, 100), NewPixel(100, 100))) << r.kind;
    EXPECT_EQ(StepsUntilGone(7), 8);  // and it ends on the mask's time
  }
  // Without any mask record at all.
  FreeSceneTables();
  PrepareTransition();
  QueueTimed(7, 1000, Now() - 250);
  ASSERT_EQ(RunEffectFrame(), 1);
  EXPECT_EQ(Bgr(g_pVs4, 9, 9), CrossDissolve(OldPixel(9, 9), NewPixel(9, 9)));
}

TEST_F(MidpointFrame, QuarterClock) {
  PrepareTransition();
  QueueTimed(25, 1000, Now() - 500);
  ASSERT_EQ(RunEffectFrame(), 1);
  // At 45 degrees each quadrant's hand lies on its diagonal: the wedge it swept shows the new
  // picture. Upper right: new where x - 640 < 359 - y.
  struct Probe {
    int x, y;
    bool isNew;
  } probes[] = {{700, 100, true},  {1200, 300, false}, {700, 700, false}, {1200, 400, true},
                {600, 700, true},  {100, 400, false},  {100, 300, true},  {600, 100, false}};
  for (const Probe& p : probes)
    EXPECT_EQ(Bgr(g_pVs4, p.x, p.y), p.isNew ? NewPixel(p.x, p.y) : OldPixel(p.x, p.y)) << p.x << "," << p.y;
  CheckGolden("clock90_mid");
}

TEST_F(MidpointFrame, Dither) {
  PrepareTransition();
  QueueTimed(31, 1000, Now() - 500);
  ASSERT_EQ(RunEffectFrame(), 1);
  // Level 8 of the sixteen; a 1 in the pattern still shows the old picture.
  int newCells = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; x += 4) {
      const int px = 400 + x, py = 200 + y;
      const bool isNew = g_abDitherPattern[8][((px >> 2) & 3) * 4 + ((py >> 2) & 3)] == 0;
      newCells += isNew;
      EXPECT_EQ(Bgr(g_pVs4, px, py), isNew ? NewPixel(px, py) : OldPixel(px, py)) << px << "," << py;
    }
  EXPECT_GT(newCells, 0);
  EXPECT_LT(newCells, 64);
  CheckGolden("dither_mid");
}

// The first and the last drawn steps of two transitions, and what they end on: the dither goes
// from the old picture to the new; the zoom-out gives the new picture everything outside the
// shrinking old one from its first step on and ends on the new picture whole.
TEST_F(ScreenEffect, TheDitherAndTheZoomOutRunFromTheOldPictureToTheNewWhole) {
  // One 33-ms step after the start, and one 33-ms step before the end of a second.
  for (int code : {31, 19}) {
    PrepareTransition();
    QueueTimed(code, 1000, Now());
    ASSERT_EQ(Step(), 1);
    if (code == 31) {
      EXPECT_TRUE(SameAs(g_pVs4, OldPixel)) << "the dither's first step shows the old picture";
    } else {
      const PixZoomRect r = g_TransitionMemory.zoomRect;
      ASSERT_GT(r.w, 1000) << "the old picture barely shrunk";
      EXPECT_EQ(Bgr(g_pVs4, 640, 360), OldPixel(640, 360));
      for (auto [x, y] : {std::pair{0, 0}, {1279, 0}, {0, 719}, {1279, 719}, {r.x - 1, 360}, {640, r.y + r.h}})
        EXPECT_EQ(Bgr(g_pVs4, x, y), NewPixel(x, y)) << "outside the shrunk old picture: " << x << "," << y;
    }
    PrepareTransition();
    g_TransitionMemory = {};
    QueueTimed(code, 1000, Now() - 1000 + 33 + 3);
    ASSERT_EQ(Step(), 1);
    ASSERT_EQ(g_EffectQueue[0].code, code) << "still running";
    if (code == 31) {
      EXPECT_TRUE(SameAs(g_pVs4, NewPixel)) << "the dither's last step shows the new picture";
    }
    EXPECT_EQ(StepsUntilGone(code), 1);
    EXPECT_TRUE(SameAs(g_pVs4, NewPixel)) << "code " << code << " ends on the new picture";
  }
  // A zoom-out whose every step was skipped ends on the new picture too.
  PrepareTransition();
  g_TransitionMemory = {};
  QueueTimed(19, 1000, Now());
  g_bSkipEffects = 1;
  EXPECT_EQ(StepsUntilGone(19), 1);
  g_bSkipEffects = 0;
  EXPECT_TRUE(SameAs(g_pVs4, NewPixel));
}

// --- Pages, the instant update and the load ---

class ScreenEffectText : public ScreenEffect {
 protected:
  void SetUp() override {
    ScreenEffect::SetUp();
    MakeWindowTable(1);
    MessageWindow* w = CurrentWindow();
    w->m_nX = 100;
    w->m_nY = 500;
    w->m_nW = 1000;
    w->m_nH = 200;
    w->m_nOriginX = 20;
    w->m_nOriginY = 10;
    w->m_nCurX = 300;
    w->m_nCurY = 90;
    w->m_nColumn = 12;
    w->m_nLine = 3;
    g_nRedraws = 0;
    g_nWindowDraws = 0;
    g_SceneLinks.RedrawMessageText = [](MessageWindow*) { ++g_nRedraws; };
    g_SceneLinks.DrawMessageWindow = [](int, MessageWindow*, int) { ++g_nWindowDraws; };
  }
  static inline int g_nRedraws = 0, g_nWindowDraws = 0;
};

TEST_F(ScreenEffectText, TheEndOfAPageClearsItAndLetsTheScriptGoOn) {
  for (int code : {EFC_PAGE_END, EFC_PAGE_END_QUIET}) {
    MessageWindow* w = CurrentWindow();
    w->m_nCurX = 300;
    w->m_nColumn = 12;
    std::strcpy(g_pTextBuffer, "text");
    g_RootContext.m_pTextMark = g_pTextBuffer + 4;
    g_RootContext.m_pTextPos = g_pTextBuffer + 4;
    g_nWindowDraws = 0;
    SetEffect(code, 0);
    g_nPendState = PND_FPROMPT;
    g_nBlits = 0;
    EXPECT_EQ(RunEffectFrame(), 0);
    EXPECT_EQ(g_EffectQueue[0].code, 0);
    EXPECT_EQ(g_nPendState, PND_NONE);
    EXPECT_EQ(w->m_nCurX, 20);
    EXPECT_EQ(w->m_nCurY, 10);
    EXPECT_EQ(w->m_nColumn, 0);
    EXPECT_EQ(w->m_nLine, 0);
    EXPECT_EQ(g_RootContext.m_pTextPos, g_pTextBuffer);
    EXPECT_EQ(g_RootContext.m_pTextMark, g_pTextBuffer);
    EXPECT_EQ(g_bFrameStepReady, 0);
    // The presented form draws the window and shows its rectangle; the other presents nothing.
    EXPECT_EQ(g_nWindowDraws, code == EFC_PAGE_END ? 1 : 0);
    EXPECT_EQ(g_nBlits > 0, code == EFC_PAGE_END);
  }
}

// A choice queues the end of its page with nothing pending and the script runs on before the
// effect step: the page end releases only what the page held, never the script's next wait.
TEST_F(ScreenEffectText, TheEndOfAPageReleasesThePageButNotAWaitTheScriptBegan) {
  const std::vector<std::pair<uint32_t, uint32_t>> cases = {
      {PND_NONE, PND_NONE},     {PND_FPROMPT, PND_NONE}, {PND_PPROMPT, PND_NONE},   {PND_WAIT, PND_WAIT},
      {PND_CLICK, PND_CLICK},   {PND_EFFECT, PND_EFFECT}, {PND_FADE, PND_FADE},     {PND_SLCT, PND_SLCT},
      {PND_BTN, PND_BTN},       {PND_MOVIE, PND_MOVIE},   {PND_BACKLOG, PND_BACKLOG}};
  for (int code : {EFC_PAGE_END, EFC_PAGE_END_QUIET}) {
    for (auto [before, after] : cases) {
      SetEffect(code, 0);
      g_nPendState = before;
      RunEffectFrame();
      EXPECT_EQ(g_EffectQueue[0].code, 0) << code << " " << before;
      EXPECT_EQ(g_nPendState, after) << code << " " << before;
    }
  }
}

TEST_F(ScreenEffectText, TheInstantUpdateShowsTheComposedLayersAndTheText) {
  Paint(g_pVs2, NewPixel);
  Paint(g_pVs4, OldPixel);
  CurrentWindow()->m_nState = kWndShown;
  SetEffect(EFC_CUT, 0, 0, 1280, 720);
  g_nPendState = PND_EFFECT;
  EXPECT_EQ(RunEffectFrame(), 1);
  EXPECT_TRUE(SameAs(g_pVs4, NewPixel));
  EXPECT_TRUE(SameAs(g_pVs3, NewPixel));
  EXPECT_EQ(g_nRedraws, 1);
  EXPECT_EQ(g_nPendState, PND_NONE);
  EXPECT_EQ(g_EffectQueue[0].code, 0);
}

// The state a game load leaves: the old picture in vs3 and vs4, the restored one in vs1, the
// record of code 80 with the saved pending state and text flag. (Game saves are not written yet;
// the test sets that state as the loader leaves it.)
class AfterLoad : public ScreenEffectText {
 protected:
  void SetUp() override {
    ScreenEffectText::SetUp();
    g_items.clear();
    g_nTextFlag = -1;
    g_EffectLinks.LogLineEmpty = [] { return 0; };
    g_EffectLinks.DrawChoiceItem = [](int i, uint32_t colour) { g_items.push_back({i, colour}); };
    g_EffectLinks.SetTextContinues = [](int f) { g_nTextFlag = f; };
    CurrentWindow()->m_nState = kWndErased;
    PrepareTransition();
  }
  void TearDown() override {
    g_nChoiceCount = 0;
    ScreenEffectText::TearDown();
  }
  static inline std::vector<std::pair<int, uint32_t>> g_items;
  static inline int g_nTextFlag = -1;
};

TEST_F(AfterLoad, AChoiceListComesBackWithoutRetypingTheText) {
  g_nChoiceCount = 3;
  SetEffect(EFC_AFTER_LOAD, 0, 0, 1280, 720, 500, static_cast<int32_t>(Now()), PND_SLCT, 1);
  // Over 500 ms the old picture fades into the restored one.
  Step();
  EXPECT_EQ(g_EffectQueue[0].code, EFC_AFTER_LOAD);
  EXPECT_NE(Bgr(g_pVs4, 50, 50), OldPixel(50, 50));
  EXPECT_EQ(StepsUntilGone(EFC_AFTER_LOAD) + 1, 16);
  EXPECT_EQ(g_nPendState, PND_SLCT);
  EXPECT_EQ(g_nTextFlag, 1);
  EXPECT_EQ(g_EffectQueue[0].code, 0);  // no text output queued: nothing is typed again
  EXPECT_EQ(CurrentWindow()->m_nState, kWndShown);
  EXPECT_EQ(g_nRedraws, 1);  // the page as it was
  ASSERT_EQ(g_items.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g_items[i], (std::pair<int, uint32_t>{i, 0xC0C0C0}));
  EXPECT_EQ(g_nChoiceCur, -1);
  EXPECT_TRUE(SameAs(g_pVs4, NewPixel) || g_nWindowDraws > 0);
}

TEST_F(AfterLoad, OtherwiseTheTypewriterGoesOnWithTheRestoredText) {
  SetEffect(EFC_AFTER_LOAD, 0, 0, 1280, 720, 500, static_cast<int32_t>(Now()), PND_TEXT, 0);
  EXPECT_EQ(StepsUntilGone(EFC_AFTER_LOAD), 16);
  EXPECT_EQ(g_nPendState, PND_TEXT);
  EXPECT_EQ(g_EffectQueue[0].code, EFC_TEXT);
  EXPECT_EQ(g_EffectQueue[0].p[0], g_nCurWindow);
  EXPECT_TRUE(g_items.empty());
  // A saved state the scene never waits in becomes none.
  SetEffect(EFC_AFTER_LOAD, 0, 0, 1280, 720, 500, static_cast<int32_t>(Now()), 0x777, 0);
  StepsUntilGone(EFC_AFTER_LOAD);
  EXPECT_EQ(g_nPendState, PND_NONE);
}
