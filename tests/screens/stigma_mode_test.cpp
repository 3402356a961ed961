// The status screen over a started program: the gauges from the script's variables, the stages
// of their animation (glow, wipe, cross-fade), the OK button that reacts only at the end, the
// commit of the values, the three arguments, and the mended faults (a short mask, glow step
// tables that would never end).
#include <cstdlib>

#include "app/CWindow.h"
#include "base/setting_globals.h"
#include "screens/CStigmaMode.h"
#include "screens/screen_runner.h"
#include "screens/stigma_gauges.h"
#include "script/script_context.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/png_file.h"

namespace {

using namespace zor_test;

const Rgba kBack0{70, 50, 40, 0};
const Rgba kBack1{30, 80, 120, 0};

// Where each gauge is looked at: inside its rectangle, outside the glows' discs.
// (Gauge 3's state 5 image begins inside the one its states 3 and 4 share: the left part is
// looked at.)
const plat::POINT kGaugePoints[5] = {{160, 450}, {330, 420}, {450, 445}, {700, 300}, {800, 440}};
const plat::POINT kOkPoint{480, 550};

class StigmaModeTest : public ScreensTest {
 protected:
  void TearDown() override {
    screensRec.onPump = nullptr;
    g_bSkipEffects = 0;
    NamedListFree(&g_RootContext.m_Vars);
    ScreensTest::TearDown();
  }
  void WritePictures(std::vector<uint8_t> glow = WriteStigmaGlow()) {
    WriteGrp("sti_bk00.bmp", WriteLogoBmp(kBack0));
    WriteGrp("sti_bk01.bmp", WriteLogoBmp(kBack1));
    WriteGrp("sti_cp.abm", WriteStigmaChips());
    WriteGrp("k_dwn00.msk", WriteStigmaMask());
    WriteGrp("eff101a.abm", glow);
  }
  static void SetInt(const std::string& name, int32_t v) {
    if (NamedNode* n = NamedListFind(&g_RootContext.m_Vars, name.c_str()))
      NodeSetInt(n, v);
    else
      NamedListAppend(name.c_str(), &g_RootContext.m_Vars, '%', &v);
  }
  static int32_t Int(const std::string& name) { return ReadStigmaVar(name); }
  // The "_prm" and "_prm_o" pairs of the five gauges.
  static void SetPairs(const int (&now)[5], const int (&shown)[5]) {
    for (int g = 0; g < 5; ++g) {
      SetInt(std::string(g_StigmaGauges[g].pszName) + "_prm", now[g]);
      SetInt(std::string(g_StigmaGauges[g].pszName) + "_prm_o", shown[g]);
    }
  }
  // At rest the scene picture is the game's picture.
  static void SceneInVs3() { std::memcpy(g_pVs3Bits, g_pVs4Bits, 1280 * 720 * 4); }
  int RunStatus(int argument) {
    return RunScreen(zor, &status, [&] {
      return status.Run(argument, Vs4Desc(), SecondaryDesc(zor), Vs3Desc(), zor->m_hWnd, zor->m_pKeyManager,
                        &g_cApp.m_pWindow->Hooks());
    });
  }
  static uint32_t Gauge(const Rgba& back, int g, int v) { return Over(Packed(back), StigmaStateColour(g, v)); }
  static uint32_t At(const plat::POINT& p) { return Vs4At(p.x, p.y); }
  static uint32_t BaseAt(const CStigmaMode& s, const plat::POINT& p) { return PixelAt(s.m_BaseSurface.m_pBits, p.x, p.y); }

  // One record per stage tick, taken at the next pump.
  struct Tick {
    int stage, step;
    uint32_t screen[5], base[5], ok;
  };
  void RecordTicks() {
    ticks.clear();
    screensRec.onPump = [this, last = plat::DWORD(0)]() mutable {
      if (status.m_nPhase != CStigmaMode::kPhaseAnimate || status.m_dwLastTick == last) return;
      last = status.m_dwLastTick;
      Tick t{status.m_nStage, status.m_nGlowStep, {}, {}, At(kOkPoint)};
      for (int g = 0; g < 5; ++g) {
        t.screen[g] = At(kGaugePoints[g]);
        t.base[g] = status.m_BaseSurface.m_pBits ? BaseAt(status, kGaugePoints[g]) : 0;
      }
      ticks.push_back(t);
    };
  }
  int TicksAt(int stage) const {
    int n = 0;
    for (const Tick& t : ticks) n += t.stage == stage;
    return n;
  }
  // The first tick record whose stage is at least s.
  const Tick* From(int s) const {
    for (const Tick& t : ticks)
      if (t.stage >= s) return &t;
    return nullptr;
  }

  CStigmaMode status;
  std::vector<Tick> ticks;
};

TEST_F(StigmaModeTest, TheGaugesMoveFromTheShownValuesToTheScriptsAndOkLeavesAtTheEnd) {
  Start();
  WritePictures();
  SetPairs({2, 3, 5, 7, 6}, {1, 3, 4, 3, 2});
  SetInt("iGameEnd", 1);
  uint32_t first[5] = {};
  bool took = false;
  RecordTicks();
  auto record = screensRec.onPump;
  screensRec.onPump = [&] {
    if (!took && status.m_nPhase == CStigmaMode::kPhaseAnimate) {
      for (int g = 0; g < 5; ++g) first[g] = At(kGaugePoints[g]);
      took = true;
    }
    record();
  };
  // A click on OK long before the end does nothing; the one after the end leaves.
  Timeline("900 move 480 550\n1000 click 480 550\n4200 click 480 550\n");
  EXPECT_EQ(RunStatus(0), 0);
  // Argument 0 draws at once, the second background for the game's end.
  const int shown[5] = {1, 3, 4, 3, 2}, now[5] = {2, 3, 5, 7, 6};
  for (int g = 0; g < 5; ++g) EXPECT_EQ(first[g], Gauge(kBack1, g, shown[g])) << g;
  // The pause of ten ticks, gauge 1's glow of eleven (its new state drawn at the last), one tick
  // for the unchanged gauge 2, gauge 3's glow, then 30 ticks each for the wipe and the fade.
  // (Each record is taken after its tick: the pause's last tick is the first at stage 10.)
  EXPECT_EQ(TicksAt(10), 11);
  ASSERT_NE(From(40), nullptr);
  for (const Tick& t : ticks) {
    if (t.stage == 10) {
      EXPECT_EQ(t.base[0], Gauge(kBack1, 0, 1));
    }
  }
  EXPECT_EQ(From(40)->stage, 40);
  EXPECT_EQ(From(40)->base[0], Gauge(kBack1, 0, 2));
  EXPECT_EQ(From(41)->stage, 70);  // gauge 2 unchanged
  EXPECT_EQ(TicksAt(70), 11);
  EXPECT_EQ(From(100)->base[2], Gauge(kBack1, 2, 5));
  // The wipe is complete at stage 115; the picture then stands until the cross-fade starts.
  const Tick* wiped = From(116);
  ASSERT_NE(wiped, nullptr);
  EXPECT_EQ(wiped->screen[3] & 0xFFFFFF, Gauge(kBack1, 3, 7) & 0xFFFFFF);
  EXPECT_NE(From(105)->screen[3], wiped->screen[3]);
  for (const Tick& t : ticks) {
    if (t.stage < 116 || t.stage > 131) continue;
    for (int g = 0; g < 5; ++g) EXPECT_EQ(t.screen[g], wiped->screen[g]) << t.stage << " " << g;
  }
  // The cross-fade ends at stage 145 with the new state blended over the old at 255.
  const uint32_t oldG5 = Gauge(kBack1, 4, 2), newG5 = Gauge(kBack1, 4, 6);
  const uint32_t blended = PerByte(newG5, oldG5, [](int s, int d) { return d + ((s - d) * 255 >> 8); });
  EXPECT_EQ(From(146)->screen[4] & 0xFFFFFF, blended & 0xFFFFFF);
  EXPECT_EQ(From(160)->stage, 160);
  // The hover waited for the end.
  for (const Tick& t : ticks) {
    if (t.stage < 160) {
      EXPECT_EQ(t.ok, Over(Packed(kBack1), StigmaOkColour(0))) << t.stage;
    }
  }
  EXPECT_EQ(ticks.back().ok, Over(Packed(kBack1), StigmaOkColour(1)));
  for (int g = 0; g < 5; ++g) {
    SCOPED_TRACE(g);
    const std::string name = g_StigmaGauges[g].pszName;
    EXPECT_EQ(Int(name + "_prm"), now[g]);
    EXPECT_EQ(Int(name + "_prm_o"), now[g]);
  }
  EXPECT_EQ(Vs4At(640, 360), ScenePixel(640, 360));  // the game's picture as it was
}

TEST_F(StigmaModeTest, ArgumentOneWithNothingChangedShowsNothingAndStillCommitsTheComputedValues) {
  Start();
  // No pictures: the screen does not get as far as loading them.
  for (int k = 1; k <= 5; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "iTisk_%02d", k);
    SetInt(name, k <= 2 ? 1 : 0);
    std::snprintf(name, sizeof name, "iMerok_%02d", k);
    SetInt(name, k == 5 ? 1 : 0);
  }
  SetInt("iKelto_00", 4);
  SetPairs({9, 9, 9, 9, 9}, {0, 0, 0, 3, 4});
  SceneInVs3();
  std::vector<uint32_t> seen;
  screensRec.onPump = [&] { seen.push_back(Vs4At(500, 300)); };
  EXPECT_EQ(ScreenCalls()->RunStigmaMode(zor, 1), 1);  // -1 reports as 1
  for (uint32_t v : seen) EXPECT_EQ(v, ScenePixel(500, 300));
  EXPECT_EQ(Vs4At(500, 300), ScenePixel(500, 300));
  const int want[5] = {2, 1, 0, 3, 4};
  for (int g = 0; g < 5; ++g) {
    SCOPED_TRACE(g);
    const std::string name = g_StigmaGauges[g].pszName;
    EXPECT_EQ(Int(name + "_prm"), want[g]);
    EXPECT_EQ(Int(name + "_prm_o"), want[g]);
  }
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

TEST_F(StigmaModeTest, ArgumentTwoWithNothingChangedFadesInAndOkReactsAfterFifteenTicks) {
  Start();
  WritePictures();
  SetPairs({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
  std::vector<uint32_t> fade;
  RecordTicks();
  auto record = screensRec.onPump;
  screensRec.onPump = [&] {
    if (status.m_nPhase == CStigmaMode::kPhaseFirstDraw || (status.m_nPhase == CStigmaMode::kPhaseAnimate && ticks.empty())) {
      uint32_t v = Vs4At(1000, 100);
      if (fade.empty() || fade.back() != v) fade.push_back(v);
    }
    record();
  };
  Timeline("100 move 480 550\n1200 click 480 550\n");
  EXPECT_EQ(RunStatus(2), 0);
  // The scene picture, then seven steps of the table fade in, each 33 ms.
  std::vector<uint32_t> want;
  for (int a = 32; a <= 224; a += 32) want.push_back(PerByte(Packed(kBack0), 0, [a](int x, int) { return Fade(a, x); }));
  want.push_back(Packed(kBack0));
  ASSERT_FALSE(fade.empty());
  fade.erase(fade.begin());
  EXPECT_EQ(fade, want);
  int before = 0;
  for (const Tick& t : ticks) before += t.stage > 0 && t.stage < 160;
  EXPECT_EQ(before, 14);  // the fifteenth tick reaches the end
  ASSERT_NE(From(160), nullptr);
}

TEST_F(StigmaModeTest, GaugeFiveWaitsForTheGamesEndAndAValueOutsideTheStatesDrawsNothing) {
  Start();
  WritePictures();
  SetPairs({6, 2, 2, 4, 5}, {6, 1, 2, 4, 1});
  uint32_t g1 = 0, g5 = 0, g2 = 0;
  screensRec.onPump = [&] {
    if (status.m_nStage == 160) g1 = At(kGaugePoints[0]), g2 = At(kGaugePoints[1]), g5 = At(kGaugePoints[4]);
  };
  Timeline("4000 rclick 640 700\n");
  RunStatus(0);
  EXPECT_EQ(g1, Packed(kBack0));
  EXPECT_EQ(g5, Packed(kBack0));
  EXPECT_EQ(g2, Gauge(kBack0, 1, 2));
  EXPECT_EQ(Int("iKelto_prm_o"), 5);  // committed all the same
}

TEST_F(StigmaModeTest, CancelDuringTheAnimationLeavesAtOnceAndCommitsTheValues) {
  Start();
  WritePictures();
  for (int k = 1; k <= 5; ++k) SetInt("iPashel_0" + std::to_string(k), 1);
  SetPairs({0, 0, 0, 0, 0}, {0, 0, 1, 1, 0});
  int stage = -1;
  screensRec.onPump = [&] { stage = status.m_nStage; };
  Timeline("700 rclick 640 700\n");
  const plat::DWORD t0 = plat::GetTickCount();
  RunStatus(2);
  EXPECT_LT(stage, 100);
  EXPECT_LT(plat::GetTickCount() - t0, 1400u);  // the fade-out follows at once
  EXPECT_EQ(Int("iPashel_prm"), 5);
  EXPECT_EQ(Int("iPashel_prm_o"), 5);
  EXPECT_EQ(Int("iDovrai_prm_o"), 5);
  EXPECT_EQ(Vs4At(640, 360), ScenePixel(640, 360));
}

TEST_F(StigmaModeTest, AMaskTooShortCountsAsMissingAndTheValuesAreStillCommitted) {
  Start();
  WritePictures();
  std::vector<uint8_t> mask = WriteStigmaMask();
  mask.resize(54 + 1280 * 720 - 1);
  WriteGrp("k_dwn00.msk", mask);
  SetPairs({1, 0, 0, 1, 0}, {0, 0, 0, 0, 0});
  EXPECT_EQ(RunStatus(0), -1);
  EXPECT_EQ(Int("iTisk_prm_o"), 1);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
  EXPECT_EQ(Vs4At(640, 360), ScenePixel(640, 360));
  // Exactly long enough is whole.
  mask.resize(54 + 1280 * 720);
  WriteGrp("k_dwn00.msk", mask);
  Timeline("100 rclick 640 700\n");
  EXPECT_EQ(RunStatus(0), 0);
}

TEST_F(StigmaModeTest, AGlowOfAnotherLengthOrWithFramesItLacksStillEndsWithTheNewState) {
  struct Case {
    const char* what;
    std::vector<uint16_t> steps;
    int maxTicks;
  } cases[] = {
      {"frames past the picture's", std::vector<uint16_t>(23, 40), 11},
      {"an even length", std::vector<uint16_t>(24, 1), 12},
      {"too short for step 20", {0, 1, 2, 3, 4}, 3},
      {"one step", {3}, 1},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WritePictures(WriteStigmaGlow(4, c.steps));
    SetPairs({3, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
    RecordTicks();
    Timeline("2500 rclick 640 700\n");
    RunStatus(0);
    const int glowTicks = TicksAt(10);  // the pause's last, then all but the glow's last
    EXPECT_LE(glowTicks, c.maxTicks);
    ASSERT_NE(From(40), nullptr);
    EXPECT_EQ(From(40)->base[0], Gauge(kBack0, 0, 3));
    EXPECT_NE(From(160), nullptr);
  }
}

TEST_F(StigmaModeTest, TheScreenAsItStandsAtTheEnd) {
  Start();
  WritePictures();
  SetPairs({4, 2, 3, 9, 5}, {1, 2, 1, 4, 3});
  SetInt("iGameEnd", 1);
  std::vector<uint32_t> shown;
  screensRec.onPump = [&] {
    if (shown.empty() && status.m_nStage == 160) {
      shown.resize(1280 * 720);
      std::memcpy(shown.data(), g_pVs4Bits, shown.size() * 4);
    }
  };
  Timeline("3800 move 480 550\n4000 click 480 550\n");
  EXPECT_EQ(RunStatus(0), 0);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[300 * 1280 + 700] & 0xFFFFFF, Gauge(kBack1, 3, 9) & 0xFFFFFF);
  if (const char* out = std::getenv("ZOR_SCREEN_PNG_DIR")) {
    std::vector<uint8_t> bytes(shown.size() * 4);
    std::memcpy(bytes.data(), shown.data(), bytes.size());
    WritePng(std::string(out) + "/stigma_mode.png", bytes.data(), 1280, 720, 5120);
  }
}

}  // namespace
