// The sprite runner under the virtual clock: slides, shakes and stepped shakes step by step, the
// sprites the effects hide and the positions they store, the squeezes and the column wipe, the
// turn, the parallel moves and the idle refresh of a still or an animated scene.
#include "scene/sprite_effect.h"

#include <vector>

#include "app/CDrawRect.h"
#include "base/heap.h"
#include "scene/scene_frame.h"
#include "tests/scene/effect_runner_fixture.h"

using namespace effect_test;

namespace {

constexpr Px kGrey{0x20, 0x20, 0x20, 0};
constexpr Px kRed{0, 0, 0xE0, 0};
constexpr Px kGreen{0, 0xC0, 0, 0};

// A still picture of one colour, shown at (x, y).
void MakeSolid(GrpImage* s, const char* name, int kind, int x, int y, int w, int h, Px c) {
  GrpImageRelease(s);
  std::snprintf(s->m_szName, sizeof s->m_szName, "%s", name);
  s->m_nKind = static_cast<int8_t>(kind);
  s->m_nX = static_cast<int16_t>(x);
  s->m_nY = static_cast<int16_t>(y);
  s->m_nWidth = static_cast<int16_t>(w);
  s->m_nHeight = static_cast<int16_t>(h);
  s->m_nCellsM1 = 0;
  s->m_nCurCell = 0;
  s->m_nClass = 0;
  s->m_pPixels = static_cast<uint8_t*>(ZorAlloc(static_cast<size_t>(w) * h * 4));
  for (int i = 0; i < w * h; ++i) {
    std::memcpy(s->m_pPixels + i * 4, c.data(), 3);
    s->m_pPixels[i * 4 + 3] = 255;
  }
}

// A blend by the picture's alpha of 255 lands within a step of the colour.
bool Near(Px a, Px b) {
  for (int c = 0; c < 3; ++c)
    if (a[c] - b[c] > 2 || b[c] - a[c] > 2) return false;
  return true;
}

class SpriteEffect : public EffectTest {
 public:
  void SetUp() override {
    EffectTest::SetUp();
    MakeSpriteTable(4);
    MakeSolid(g_ppSprites[0], "bg", 24, 0, 0, 1280, 720, kGrey);
    MakeSolid(g_ppSprites[1], "red", 32, 100, 50, 100, 100, kRed);
    MakeSolid(g_ppSprites[2], "green", 32, 600, 300, 80, 60, kGreen);
    MakeWindowTable(1);
    CurrentWindow()->m_nState = kWndShown;
    g_nTextRedraws = 0;
    g_SceneLinks.RedrawMessageText = [](MessageWindow*) { ++g_nTextRedraws; };
    RecomposeScene();
    vsCopyRect(0, 0, 1279, 719, 0, 0, g_pVs2, g_pVs4);
  }
  static inline int g_nTextRedraws = 0;

  // The first column of row y showing the colour in vs4, or -1.
  static int LeftEdge(int y, Px c, VirtualScreen* vs = g_pVs4) {
    for (int x = 0; x < kVsWidth; ++x)
      if (Near(Bgr(vs, x, y), c)) return x;
    return -1;
  }
  static int TopEdge(int x, Px c, VirtualScreen* vs = g_pVs4) {
    for (int y = 0; y < kVsHeight; ++y)
      if (Near(Bgr(vs, x, y), c)) return y;
    return -1;
  }
  static bool Shown(int n) { return g_ppSprites[n]->m_szName[0] != '\0'; }
};

}  // namespace

TEST_F(SpriteEffect, ASlideToTheRightStepByStepThenKeepsItsNewXAndItsOwnY) {
  // ef(1, EF_L2R, 100, 60, 200, 0): drawn at the given y 60 while the sprite's own is 50.
  SetEffect(39, 1, 100, 60, 200, 1000, static_cast<int32_t>(Now()));
  g_nPendState = PND_EFFECT;
  for (int k = 1; k <= 30; ++k) {
    ASSERT_EQ(Step(), 1);
    const int d = 33 * k * 200 / 1000;
    EXPECT_EQ(g_nEffectStep, d) << "step " << k;
    EXPECT_EQ(LeftEdge(100, kRed), 100 + d) << "step " << k;
    EXPECT_EQ(TopEdge(100 + d + 1, kRed), 60) << "step " << k;
  }
  EXPECT_EQ(g_EffectQueue[0].code, 39);
  EXPECT_EQ(Step(), 1);  // 1023 ms: the end
  EXPECT_EQ(g_EffectQueue[0].code, 0);
  EXPECT_EQ(g_nPendState, PND_NONE);
  EXPECT_EQ(g_nEffectStep, 0);
  EXPECT_EQ(g_ppSprites[1]->m_nX, 300);
  EXPECT_EQ(g_ppSprites[1]->m_nY, 50);
  EXPECT_EQ(LeftEdge(100, kRed), 300);
  EXPECT_EQ(LeftEdge(100, kRed, g_pVs3), 300);
  EXPECT_EQ(g_ppSprites[2]->m_nX, 600);  // the others stay
  EXPECT_EQ(LeftEdge(320, kGreen), 600);
}

TEST_F(SpriteEffect, TheOtherSlidesMoveAndKeepTheirOwnCoordinate) {
  struct Row {
    int code, x, y;  // stored at the end
  } rows[] = {{40, 50, 50}, {41, 100, 200}, {42, 100, -50}};
  for (const Row& r : rows) {
    g_ppSprites[1]->m_nX = 100;
    g_ppSprites[1]->m_nY = 50;
    SetEffect(r.code, 1, 100, 50, r.code == 40 ? 50 : r.code == 41 ? 150 : 100, 300, static_cast<int32_t>(Now()));
    EXPECT_EQ(StepsUntilGone(r.code), 10) << r.code;
    EXPECT_EQ(g_ppSprites[1]->m_nX, r.x) << r.code;
    EXPECT_EQ(g_ppSprites[1]->m_nY, r.y) << r.code;
  }
}

TEST_F(SpriteEffect, TheSideShakeOfTheWholeScreenRedrawsTheTextAfterEachStep) {
  SetEffect(48, -1);
  g_nPendState = PND_EFFECT;
  for (int k = 0; k < 6; ++k) {
    ASSERT_EQ(Step(), 1);
    const int dx = k % 2 == 0 ? -8 : 8;
    EXPECT_EQ(LeftEdge(100, kRed), 100 + dx) << "step " << k;
    // The background moved too: the uncovered columns are black.
    EXPECT_EQ(Bgr(g_pVs4, dx < 0 ? 1279 : 0, 10), (Px{0, 0, 0, 0})) << "step " << k;
    EXPECT_EQ(g_nTextRedraws, k + 1);
  }
  EXPECT_EQ(g_EffectQueue[0].code, 48);
  ASSERT_EQ(Step(), 1);
  EXPECT_EQ(g_EffectQueue[0].code, 0);
  EXPECT_EQ(g_nPendState, PND_NONE);
  EXPECT_EQ(LeftEdge(100, kRed), 100);
  EXPECT_TRUE(Near(Bgr(g_pVs4, 1279, 10), kGrey));
  EXPECT_EQ(g_nTextRedraws, 7);
}

TEST_F(SpriteEffect, TheRollingShakesMoveOneSpriteRound) {
  struct Row {
    int code;
    EffectOffset at[4];
  } rows[] = {{50, {{0, 8}, {8, 0}, {0, -8}, {-8, 0}}}, {51, {{0, 8}, {-8, 0}, {0, -8}, {8, 0}}}};
  for (const Row& r : rows) {
    SetEffect(r.code, 1);
    for (int k = 0; k < 4; ++k) {
      Step();
      EXPECT_EQ(LeftEdge(100, kRed), 100 + r.at[k].dx) << r.code << " " << k;
      EXPECT_EQ(TopEdge(150, kRed), 50 + r.at[k].dy) << r.code << " " << k;
      EXPECT_EQ(LeftEdge(320, kGreen), 600);  // only sprite 1 moves
    }
    Step();
    EXPECT_EQ(g_EffectQueue[0].code, 0);
  }
}

TEST_F(SpriteEffect, ASteppedShakeOf330MsRunsTenFallingStepsOrStopsAtItsTime) {
  // ef(-1, 18, 20, 10, 330): ten steps (330 / 33) with a limit of 330 ms.
  SetEffect(52, -1, 20, 10, 330 / 33, 330, static_cast<int32_t>(Now()));
  for (int s = 0; s < 10; ++s) {
    ASSERT_EQ(Step(), 1);
    const EffectOffset o = SteppedShakeOffset(s, 10, 20, 10);
    EXPECT_EQ(LeftEdge(100, kRed), 100 + o.dx) << "step " << s;
    EXPECT_EQ(TopEdge(150, kRed), 50 + o.dy) << "step " << s;
    EXPECT_EQ(g_nTextRedraws, s + 1);
  }
  EXPECT_EQ(g_EffectQueue[0].code, 52);
  Step();
  EXPECT_EQ(g_EffectQueue[0].code, 0);
  EXPECT_EQ(LeftEdge(100, kRed), 100);
  // With steps 66 ms apart the time runs out first: five steps, the sixth ends it.
  SetEffect(52, -1, 20, 10, 10, 330, static_cast<int32_t>(Now()));
  int drawn = 0;
  while (g_EffectQueue[0].code == 52 && drawn < 20) {
    plat::Sleep(33);
    Step();
    ++drawn;
  }
  EXPECT_EQ(drawn, 6);
}

TEST_F(SpriteEffect, TheSteppedMoveOfModeOneAlternatesTheSigns) {
  // Sprites 0, 1, 2 shown: the second shown sprite gets (dx, -dy).
  SetEffect(53, -1, 20, 10, 10, 330, static_cast<int32_t>(Now()));
  Step();
  const EffectOffset o = SteppedShakeOffset(0, 10, 20, 10);  // (-20, -10)
  EXPECT_EQ(LeftEdge(100, kRed), 100 + o.dx);
  EXPECT_EQ(TopEdge(150, kRed), 50 - o.dy);
  EXPECT_EQ(LeftEdge(320, kGreen), 600 - o.dx);
  EXPECT_EQ(TopEdge(640, kGreen), 300 + o.dy);
}

TEST_F(SpriteEffect, WhileSkippingEveryEffectEndsInItsFirstStepWithItsFinalState) {
  struct Row {
    int code;
    bool hidden;
    int x, y;  // stored position of sprite 1 when it stays shown
  } rows[] = {{39, false, 300, 50}, {43, false, 140, 80}, {44, false, 140, 80}, {45, true, 0, 0},
              {46, false, 100, 50}, {47, true, 0, 0},   {48, false, 100, 50}, {52, false, 100, 50},
              {54, false, 100, 50}, {62, false, 100, 50}, {64, true, 0, 0},   {65, false, 400, 300},
              {67, true, 0, 0}};
  for (bool byCtrl : {true, false}) {
    for (const Row& r : rows) {
      MakeSolid(g_ppSprites[1], "red", 32, 100, 50, 100, 100, kRed);
      const int32_t now = static_cast<int32_t>(Now());
      switch (r.code) {
        case 39: SetEffect(39, 1, 100, 50, 200, 1000, now); break;
        case 43:
        case 44:
        case 45: SetEffect(r.code, 1, 100, 50, 40, 30, 1000, now); break;
        case 46:
        case 47: SetEffect(r.code, 1, 100, 50, 30, 0, 1000, now); break;
        case 48: SetEffect(48, -1); break;
        case 52: SetEffect(52, -1, 20, 10, 10, 330, now); break;
        case 54:
        case 62: SetEffect(r.code, 1); break;
        case 64: SetEffect(64, 1, 50, 50, 1000, now, 0); break;
        default:
          ClearEffectQueue();
          AddEffect(r.code == 67 ? 70 : 68, 1, 100, 50, 400, 300);
          g_EffectQueue[0] = EffectRecord{r.code, {1000, now}};
          break;
      }
      g_nPendState = PND_EFFECT;
      g_nSkipState = byCtrl ? SKIP_CTRL : SKIP_NORMAL;
      g_bSkipEffects = byCtrl ? 0 : 1;
      EXPECT_EQ(RunEffectFrame(), 1) << r.code;
      EXPECT_EQ(g_EffectQueue[0].code, 0) << r.code;
      EXPECT_EQ(g_EffectQueue[1].code, 0) << r.code;
      EXPECT_EQ(g_nPendState, PND_NONE) << r.code;
      EXPECT_EQ(g_nEffectStep, 0) << r.code;
      EXPECT_EQ(Shown(1), !r.hidden) << r.code;
      if (!r.hidden) {
        EXPECT_EQ(g_ppSprites[1]->m_nX, r.x) << r.code;
        EXPECT_EQ(g_ppSprites[1]->m_nY, r.y) << r.code;
        EXPECT_EQ(LeftEdge(r.y + 50, kRed), r.x) << r.code;
      } else {
        EXPECT_EQ(LeftEdge(100, kRed), -1) << r.code;
      }
    }
  }
}

TEST_F(SpriteEffect, AFadingMoveRunsOnTheClockAndHidesItsSpriteAtTheEnd) {
  // ef type 7: from (100, 50) by (40, 30), fading out over 1000 ms.
  SetEffect(45, 1, 100, 50, 40, 30, 1000, static_cast<int32_t>(Now()));
  for (int k = 1; k <= 30; ++k) {
    ASSERT_EQ(Step(), 1);
    const int e = 33 * k;
    EXPECT_EQ(g_nEffectStep, 255 - e * 255 / 1000);
    if (k > 25) continue;  // nearly gone: close to the background
    // The sprite is drawn part-transparent at its moving place: neither red nor grey.
    const int x = 100 + 40 * e / 1000 + 50, y = 50 + 30 * e / 1000 + 50;
    EXPECT_FALSE(Near(Bgr(g_pVs4, x, y), kRed));
    EXPECT_FALSE(Near(Bgr(g_pVs4, x, y), kGrey));
  }
  Step();
  EXPECT_EQ(g_EffectQueue[0].code, 0);
  EXPECT_FALSE(Shown(1));
  EXPECT_EQ(g_ppSprites[1]->m_nX, 100);  // a hidden sprite is neither drawn nor moved
  EXPECT_TRUE(Near(Bgr(g_pVs4, 160, 110), kGrey));
}

TEST_F(SpriteEffect, ASplitPullsTwoFadingCopiesApart) {
  SetEffect(47, 1, 100, 50, 200, 0, 1000, static_cast<int32_t>(Now() - 500));
  ASSERT_EQ(RunEffectFrame(), 1);
  // d = 100: copies at x = 200 and x = 0, both at opacity 128.
  EXPECT_FALSE(Near(Bgr(g_pVs4, 10, 100), kGrey));
  EXPECT_FALSE(Near(Bgr(g_pVs4, 290, 100), kGrey));
  EXPECT_EQ(Bgr(g_pVs4, 290, 100), Bgr(g_pVs4, 10, 100));
  EXPECT_TRUE(Near(Bgr(g_pVs4, 150, 100), kGrey));  // apart: the middle shows through
  EXPECT_TRUE(Near(Bgr(g_pVs4, 350, 100), kGrey));
}

TEST_F(SpriteEffect, ParallelMovesRunTogetherAndStoreTheirEnds) {
  // efex 11 twice, then efex 2: both sprites move while they fade in.
  ASSERT_EQ(AddEffect(68, 1, 100, 50, 500, 50), 1);
  ASSERT_EQ(AddEffect(68, 2, 600, 300, 600, 500), 1);
  g_EffectQueue[0] = EffectRecord{66, {1000, static_cast<int32_t>(Now())}};
  g_nPendState = PND_EFFECT;
  Step();
  Step();  // 66 ms
  EXPECT_EQ(g_nEffectStep, 66 * 255 / 1000);
  const int x1 = 100 + 400 * 66 / 1000, y2 = 300 + 200 * 66 / 1000;
  EXPECT_FALSE(Near(Bgr(g_pVs4, x1 + 1, 100), kGrey));
  EXPECT_TRUE(Near(Bgr(g_pVs4, x1 - 1, 100), kGrey));
  EXPECT_FALSE(Near(Bgr(g_pVs4, 640, y2 + 1), kGrey));
  EXPECT_TRUE(Near(Bgr(g_pVs4, 640, y2 - 1), kGrey));
  EXPECT_EQ(StepsUntilGone(66) + 2, 31);
  for (int k = 0; k < kEffectQueueSize; ++k) EXPECT_EQ(g_EffectQueue[k].code, 0);
  EXPECT_EQ(g_nPendState, PND_NONE);
  EXPECT_EQ(g_ppSprites[1]->m_nX, 500);
  EXPECT_EQ(g_ppSprites[2]->m_nY, 500);
  EXPECT_EQ(LeftEdge(100, kRed), 500);
  EXPECT_EQ(TopEdge(640, kGreen), 500);
}

TEST_F(SpriteEffect, AMoveThatFadesOutHidesItsSpriteAtTheEnd) {
  // efex 13, then efex 3.
  ASSERT_EQ(AddEffect(70, 1, 100, 50, 300, 50), 1);
  g_EffectQueue[0] = EffectRecord{67, {500, static_cast<int32_t>(Now())}};
  EXPECT_EQ(StepsUntilGone(67), 16);
  EXPECT_FALSE(Shown(1));
  EXPECT_TRUE(Shown(2));
  EXPECT_EQ(LeftEdge(100, kRed), -1);
}

TEST_F(SpriteEffect, SqueezesTakeSixteenStepsAndAreLargestAtTheNinth) {
  for (int code = 54; code <= 62; ++code) {
    SetEffect(code, -1);
    for (int s = 0; s < 16; ++s) {
      ASSERT_EQ(Step(), 1);
      if (s == 8 && code == 54) {
        // The top half is black, the picture below is squeezed into the bottom half.
        EXPECT_EQ(Bgr(g_pVs4, 640, 100), (Px{0, 0, 0, 0}));
        EXPECT_NE(Bgr(g_pVs4, 640, 600), (Px{0, 0, 0, 0}));
      }
    }
    EXPECT_EQ(g_EffectQueue[0].code, code);
    Step();
    EXPECT_EQ(g_EffectQueue[0].code, 0) << code;
    EXPECT_EQ(g_nEffectStep, 0);
    EXPECT_EQ(LeftEdge(100, kRed), 100) << code;
  }
}

TEST_F(SpriteEffect, TheSpriteFormOfASqueezeSkipsWhatLiesOffTheScreen) {
  struct Row {
    int x, y, w, h;
  } rows[] = {{2000, 50, 100, 100}, {-300, 50, 100, 100}, {-50, -40, 100, 100}, {1250, 700, 100, 100},
              {100, 50, 1, 1}, {100, 50, 100, 0}};
  for (const Row& r : rows) {
    MakeSolid(g_ppSprites[1], "red", 32, r.x, r.y, r.w, r.h == 0 ? 1 : r.h, kRed);
    g_ppSprites[1]->m_nHeight = static_cast<int16_t>(r.h);
    for (int code = 54; code <= 61; ++code) {
      SetEffect(code, 1);
      EXPECT_EQ(StepsUntilGone(code), 17) << code << " at " << r.x << "," << r.y;
    }
  }
}

TEST_F(SpriteEffect, TheSpriteFormSqueezesTheSpriteInPlace) {
  SetEffect(59, 1);  // grows downwards by half its height at t = 8
  for (int s = 0; s <= 8; ++s) Step();
  EXPECT_EQ(TopEdge(150, kRed), 50);
  EXPECT_TRUE(Near(Bgr(g_pVs4, 150, 50 + 149), kRed));
  EXPECT_TRUE(Near(Bgr(g_pVs4, 150, 50 + 151), kGrey));
}

TEST_F(SpriteEffect, TheColumnWipeDropsThePictureLeftOfTheDiagonal) {
  SetEffect(62, -1);
  Step();  // s = 0: the normal-sprite layer as it is
  EXPECT_EQ(LeftEdge(100, kRed), 100);
  Step();  // s = 1: 45 pixels lower and further left
  EXPECT_EQ(Bgr(g_pVs4, 10, 20), (Px{0, 0, 0, 0}));
  EXPECT_EQ(LeftEdge(100 + 45, kRed), 100 - 45);
  EXPECT_EQ(StepsUntilGone(62) + 2, 17);
  EXPECT_EQ(LeftEdge(100, kRed), 100);
}

TEST_F(SpriteEffect, TheTurnGoesTowardHalfARoundAndThenHidesTheSprite) {
  SetEffect(64, 2, 40, 30, 1000, static_cast<int32_t>(Now() - 500), 0);
  ASSERT_EQ(RunEffectFrame(), 1);
  EXPECT_EQ(g_nEffectStep, 127);
  // About (40, 30) of the 80 x 60 sprite at (600, 300), by -89 degrees, within the sprite's own
  // rectangle: the turned picture stands 60 wide, so its sides show the background.
  EXPECT_TRUE(Near(Bgr(g_pVs4, 640, 330), kGreen));
  EXPECT_TRUE(Near(Bgr(g_pVs4, 640, 302), kGreen));
  EXPECT_TRUE(Near(Bgr(g_pVs4, 605, 330), kGrey));
  EXPECT_TRUE(Near(Bgr(g_pVs4, 675, 330), kGrey));
  EXPECT_EQ(StepsUntilGone(64), 16);
  EXPECT_FALSE(Shown(2));
  EXPECT_TRUE(Near(Bgr(g_pVs4, 640, 330), kGrey));
}

TEST_F(SpriteEffect, AHiddenEffectSpriteEndsOnTimeAndKeepsItsPosition) {
  g_ppSprites[1]->m_szName[0] = '\0';
  SetEffect(43, 1, 100, 50, 40, 30, 300, static_cast<int32_t>(Now()));
  EXPECT_EQ(StepsUntilGone(43), 10);
  EXPECT_EQ(g_ppSprites[1]->m_nX, 100);
  EXPECT_EQ(LeftEdge(320, kGreen), 600);
}

TEST_F(SpriteEffect, AStillSceneRedrawsNothingWhileAnAnimatedSpriteRedrawsEveryStep) {
  g_nBlits = 0;
  for (int i = 0; i < 5; ++i) {
    plat::Sleep(33);
    AnimateScene();
    EXPECT_EQ(RunEffectFrame(), 0);
  }
  EXPECT_EQ(g_nBlits, 0);
  EXPECT_EQ(g_nTextRedraws, 0);
  // A kind-1 sprite animates by itself: every 33-ms step draws the scene and puts the text back.
  MakeSolid(g_ppSprites[3], "anim", 1, 0, 0, 8, 8, kGreen);
  for (int i = 1; i <= 5; ++i) {
    const int before = g_nBlits;
    plat::Sleep(33);
    AnimateScene();
    EXPECT_GT(g_nBlits, before) << "step " << i;
    EXPECT_EQ(g_nTextRedraws, i);
  }
  // Not while a fade to black stands or a zoom left its picture.
  zor_->m_nFadeOut = 1;
  EXPECT_EQ(Step(), 0);
  zor_->m_nFadeOut = 0;
  zor_->m_bScreenChanging = 1;
  EXPECT_EQ(Step(), 0);
}

TEST_F(SpriteEffect, TheIdleRefreshShowsTheMovingLayersUnderTheWindows) {
  // Only the weather moves: vs1 goes to vs2 and vs4, the window's text on top.
  g_SceneLinks.WeatherState = [] { return 1; };
  Paint(g_pVs1, NewPixel);
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(Bgr(g_pVs4, 5, 700), NewPixel(5, 700));
  EXPECT_EQ(g_nTextRedraws, 1);
  // With the backlog open the page is drawn instead of the text.
  g_nPendState = PND_BACKLOG;
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(g_nTextRedraws, 1);
  // Without a sprite table nothing is drawn.
  g_nPendState = PND_NONE;
  FreeSceneTables();
  EXPECT_EQ(Step(), 0);
}

TEST_F(SpriteEffect, AtTextSpeedThreeAPageNotBegunIsPutOutInOneStep) {
  g_SceneLinks.WeatherState = [] { return 1; };
  g_EffectLinks.TextSpeed = [] { return 3; };
  std::strcpy(g_pTextBuffer, "\x82\xa0");  // a double-byte character waits
  g_RootContext.m_pTextPos = g_pTextBuffer;
  g_RootContext.m_pTextMark = g_pTextBuffer;
  MessageWindow* w = CurrentWindow();
  w->m_nCurX = 200;
  w->m_nOriginX = 16;
  w->m_nColumn = 5;
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(w->m_nCurX, 16);
  EXPECT_EQ(w->m_nColumn, 0);
  EXPECT_EQ(g_nTextRedraws, 0);  // the window is shown empty and the page typed, not redrawn
  // Once a page is under way the text is redrawn as usual.
  g_RootContext.m_pTextMark = g_pTextBuffer + 2;
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(g_nTextRedraws, 1);
}
