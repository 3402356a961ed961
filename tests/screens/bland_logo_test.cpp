// The brand logo run by the game's start: its fades, jingle and holds, its ends by cancel and
// Ctrl, missing pictures, the menu while it runs and a close request during it.
#include "app/CWindow.h"
#include "platform/fault.h"
#include "screens/CBlandLogo.h"
#include "screens/screen_runner.h"
#include "tests/screens/screens_fixture.h"

namespace {

using namespace zor_test;

const Rgba kLogo1{200, 150, 250, 0};
const Rgba kLogo2{180, 220, 130, 0};

class BlandLogoTest : public ScreensTest {
 protected:
  void WriteLogos(bool first = true, bool second = true) {
    if (first) WriteGrp("kx_logo.bmp", WriteLogoBmp(kLogo1));
    if (second) WriteGrp("kx_logo2.bmp", WriteLogoBmp(kLogo2));
  }
  // The distinct pictures of one point over the logo's pumps, with the time each first showed.
  void Track() {
    screensRec.onPump = [this] {
      uint32_t v = Vs4At(640, 360);
      if (seen.empty() || seen.back() != v) {
        seen.push_back(v);
        when.push_back(plat::GetTickCount());
      }
    };
  }
  // A logo of its own, run as the game's start runs it; its result.
  int RunLogo() {
    Track();
    CBlandLogo logo;
    logo.HookIn(g_hWnd, DescOf(g_pVs4), g_cApp.m_pKeyManager, &g_cApp.m_pWindow->Hooks());
    logo.m_pFadeTable = &zor->m_byFadeTable[0][0];
    plat::DWORD start = plat::GetTickCount();
    int result = logo.Run(DescOf(g_pVs4), g_hWnd, DescOf(zor->m_pSecondaryDIB));
    took = plat::GetTickCount() - start;
    g_cApp.m_pWindow->Hooks().Remove(&logo);
    screensRec.onPump = nullptr;
    return result;
  }
  static uint32_t Faded(int level, const Rgba& c) {
    return PerByte(Packed(c), 0, [level](int x, int) { return Fade(level, x); });
  }
  static std::vector<uint32_t> FadeIn(const Rgba& c, int steps = 31) {
    std::vector<uint32_t> v;
    for (int i = 1; i <= steps; ++i) v.push_back(Faded(8 * i, c));
    v.push_back(Packed(c));
    return v;
  }
  // The black after a fade-out shows only when no fade-in follows at once.
  static std::vector<uint32_t> FadeOut(const Rgba& c, int steps = 15, bool black = false) {
    std::vector<uint32_t> v;
    for (int i = 0; i < steps; ++i) v.push_back(Faded(240 - 16 * i, c));
    if (black) v.push_back(0);
    return v;
  }
  static std::vector<uint32_t> Join(std::initializer_list<std::vector<uint32_t>> parts) {
    std::vector<uint32_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
  std::vector<uint32_t> seen;
  std::vector<plat::DWORD> when;
  plat::DWORD took = 0;
};

TEST_F(BlandLogoTest, BothLogosFadeInFromBlackAndOutWithTheJingleBetween) {
  Start();
  WriteLogos();
  screensRec.seLength = 400;
  EXPECT_EQ(RunLogo(), 0);
  EXPECT_EQ(seen, Join({FadeIn(kLogo1), FadeOut(kLogo1), FadeIn(kLogo2), FadeOut(kLogo2, 15, true)}));
  ASSERT_EQ(screensRec.plays.size(), 1u);
  EXPECT_EQ(screensRec.plays[0].name, "aa_sys00");
  EXPECT_EQ(screensRec.plays[0].kind, "se");
  EXPECT_EQ(screensRec.plays[0].slot, 0);
  // The jingle starts once the first logo is whole; that logo stays for the jingle and a second.
  const size_t whole1 = 31, out1 = 32;
  EXPECT_EQ(screensRec.plays[0].at, when[whole1]);
  EXPECT_GE(when[out1] - when[whole1], 1395u);
  EXPECT_LE(when[out1] - when[whole1], 1420u);
  // The second logo stays a second, then fades out: the screen is left black.
  const size_t whole2 = 32 + 15 + 31, out2 = whole2 + 1;
  ASSERT_GT(when.size(), out2);
  EXPECT_GE(when[out2] - when[whole2], 1000u);
  EXPECT_LE(when[out2] - when[whole2], 1020u);
  EXPECT_EQ(Vs4At(10, 10), 0u);
  EXPECT_EQ(plat::headless::Presented().pixels[10 * 1280 + 10] & 0xFFFFFF, 0u);
  EXPECT_GE(screensRec.Count("StopChannel 3"), 1);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

TEST_F(BlandLogoTest, CancelAndCtrlCutItShort) {
  Start();
  WriteLogos();
  screensRec.seLength = 400;
  struct Case {
    const char* how;
    const char* timeline;
    bool holdCtrl;
    std::vector<uint32_t> pictures;  // empty: checked below
  } cases[] = {
      {"cancel in the first fade-in", "100 key down 0x39\n", false, {}},
      // Every fade ends after its first step.
      {"Ctrl held", "", true, Join({FadeIn(kLogo1, 1), FadeOut(kLogo1, 1), FadeIn(kLogo2, 1), FadeOut(kLogo2, 1, true)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    seen.clear();
    when.clear();
    screensRec.plays.clear();
    for (int i = 0; i < 20; ++i) zor->PumpFrame();
    if (c.holdCtrl) plat::headless::KeyDown(0x1D);
    Timeline(c.timeline);
    EXPECT_EQ(RunLogo(), 0);
    plat::headless::KeyUp(0x1D);
    plat::headless::KeyUp(0x39);
    if (c.pictures.empty()) {
      // Some steps of the first fade-in, its whole picture, then nothing else.
      ASSERT_GE(seen.size(), 2u);
      ASSERT_LT(seen.size(), 32u);
      std::vector<uint32_t> steps = FadeIn(kLogo1);
      EXPECT_TRUE(std::equal(seen.begin(), seen.end() - 1, steps.begin()));
      EXPECT_EQ(seen.back(), Packed(kLogo1));
    } else {
      EXPECT_EQ(seen, c.pictures);
    }
    EXPECT_TRUE(screensRec.plays.empty()) << "no jingle";
    EXPECT_LT(took, 300u);
  }
}

TEST_F(BlandLogoTest, AMissingPictureEndsItWithMinusOneAndNoMessage) {
  Start();
  // Without the first picture nothing is drawn.
  seen.clear();
  EXPECT_EQ(RunLogo(), -1);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
  EXPECT_TRUE(screensRec.plays.empty());
  EXPECT_EQ(Vs4At(640, 360), ScenePixel(640, 360));
  // Without the second the first is shown with its jingle.
  WriteLogos(true, false);
  seen.clear();
  EXPECT_EQ(RunLogo(), -1);
  EXPECT_EQ(seen, Join({FadeIn(kLogo1), FadeOut(kLogo1, 15, true)}));
  EXPECT_EQ(screensRec.plays.size(), 1u);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

TEST_F(BlandLogoTest, ABackSurfaceThatCannotBeMadeIsNamed) {
  Start();
  WriteLogos();
  plat::SetFault(plat::Fault::kAllocation, true);
  EXPECT_EQ(RunLogo(), -1);
  plat::SetFault(plat::Fault::kAllocation, false);
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "メッセージ");
  EXPECT_EQ(boxes[0].text, "Back Surface の作成に失敗しました。");
  EXPECT_TRUE(screensRec.plays.empty());
}

TEST_F(BlandLogoTest, TheStartGreysReturnToTitleWhileItRuns) {
  Start();
  WriteLogos();
  int greyedInside = -1;
  screensRec.onPump = [&] {
    if (greyedInside == -1) greyedInside = Greyed(112) && zor->m_bModalRunning == 1;
  };
  Timeline("100 key down 0x39\n");
  zor->StartGame();
  plat::headless::KeyUp(0x39);
  EXPECT_EQ(greyedInside, 1);
  EXPECT_FALSE(Greyed(112));
  EXPECT_EQ(zor->m_bModalRunning, 0);
}

TEST_F(BlandLogoTest, ACloseRequestAsksOverTheLogoAndAConfirmedOneEndsIt) {
  Start();
  WriteLogos();
  WriteGrp("end_yn.abm", WriteYesNoPicture());
  // The quit box opens over the logo twice; NO leaves the logo running, YES ends it.
  int boxes = 0, busy = 0;
  screensRec.onPump = [&] {
    if (zor->m_bMsgModeBusy && !busy) ++boxes;
    busy = zor->m_bMsgModeBusy;
  };
  plat::DWORD start = plat::GetTickCount();
  Timeline("100 close\n300 move 748 410\n350 click 748 410\n700 close\n900 move 576 410\n950 click 576 410\n");
  zor->StartGame();
  EXPECT_EQ(boxes, 2) << "asked again";
  EXPECT_FALSE(plat::IsWindow(g_hWnd));
  EXPECT_EQ(zor->m_nRunState, 1);
  EXPECT_EQ(g_cApp.m_nState, 4);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty()) << "the yes/no box asked, not the plain one";
  EXPECT_LT(plat::GetTickCount() - start, 1300u) << "the logo ended with the confirmed close";
}

}  // namespace
