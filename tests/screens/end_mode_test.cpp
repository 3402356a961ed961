// The ending list over a started program: which endings count as reached, the list's picture,
// its fades in and out of the game, a missing background and a picture captured for review.
#include <cstdlib>

#include "base/setting_globals.h"
#include "screens/CEndMode.h"
#include "script/script_lists.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/png_file.h"

namespace {

using namespace zor_test;

const Rgba kBack{90, 160, 210, 0};

class EndModeTest : public ScreensTest {
 protected:
  void TearDown() override {
    NamedListFree(g_pGlobalVars);
    g_bSkipEffects = 0;
    ScreensTest::TearDown();
  }
  static void SetInt(const char* name, int32_t v) { NamedListAppend(name, g_pGlobalVars, '%', &v); }
  // The list's picture as the screen shows it, the screen left by a right click after 400 ms.
  std::vector<uint32_t> ListPicture() {
    std::vector<uint32_t> shown;
    screensRec.onPump = [&] {
      if (shown.empty() && plat::GetTickCount() - opened >= 350) {
        shown.resize(1280 * 720);
        std::memcpy(shown.data(), g_pVs4Bits, shown.size() * 4);
      }
    };
    opened = plat::GetTickCount();
    Timeline("400 rclick 640 600\n");
    ScreenCalls()->RunEndMode(zor);
    screensRec.onPump = nullptr;
    return shown;
  }
  plat::DWORD opened = 0;
};

TEST_F(EndModeTest, AnEndingIsReachedByAnIntegerOneUnderItsNameInAnyCase) {
  struct Case {
    const char* name;
    char type;
    int32_t value;
    int ending;
    int reached;
  } cases[] = {
      {"end01", '%', 1, 0, 1}, {"END03", '%', 1, 2, 1}, {"End05", '%', 1, 4, 1},
      {"end03", '%', 2, 2, 0}, {"end02", '%', 0, 1, 0}, {"end04", '$', 1, 3, 0},
      {"end1", '%', 1, 0, 0},  {"end010", '%', 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NamedListFree(g_pGlobalVars);
    if (c.type == '%')
      SetInt(c.name, c.value);
    else
      NamedListAppend(c.name, g_pGlobalVars, '$', "1");
    for (int e = 0; e < CEndMode::kEndings; ++e) EXPECT_EQ(CEndMode::IsReached(e), e == c.ending ? c.reached : 0) << e;
  }
  // The first variable of the name decides.
  NamedListFree(g_pGlobalVars);
  SetInt("END02", 2);
  SetInt("end02", 1);
  EXPECT_EQ(CEndMode::IsReached(1), 0);
  EXPECT_EQ(CEndMode::IsReached(-1), 0);
  EXPECT_EQ(CEndMode::IsReached(5), 0);
}

TEST_F(EndModeTest, ReachedEndingsShowTheirNamesAndTheOthersUnknown) {
  Start();
  WriteGrp("endm_bk.bmp", WriteLogoBmp(kBack));
  std::vector<uint32_t> none = ListPicture();
  ASSERT_FALSE(none.empty());
  // The background outside the rows, the rows' black left and bottom edges.
  EXPECT_EQ(none[600 * 1280 + 900], Packed(kBack));
  for (const ModeButton& r : g_EndModeRows) {
    EXPECT_EQ(none[(r.y + 10) * 1280 + r.x] & 0xFFFFFF, 0u);
    EXPECT_EQ(none[(r.y + r.h) * 1280 + r.x + r.w / 2] & 0xFFFFFF, 0u);
  }
  auto RowArea = [](const std::vector<uint32_t>& p, int row) {
    const ModeButton& r = g_EndModeRows[row];
    std::vector<uint32_t> a;
    for (int y = r.y + 1; y < r.y + r.h; ++y)
      for (int x = r.x + 1; x < r.x + r.w; ++x) a.push_back(p[y * 1280 + x]);
    return a;
  };
  // Every unknown row holds the same text, and some of it is drawn.
  for (int row = 1; row < 5; ++row) EXPECT_EQ(RowArea(none, row), RowArea(none, 0)) << row;
  std::vector<uint32_t> unknown = RowArea(none, 0);
  EXPECT_NE(std::count(unknown.begin(), unknown.end(), Packed(kBack)), static_cast<long>(unknown.size()));

  SetInt("end02", 1);
  SetInt("END04", 1);
  SetInt("end05", 3);
  std::vector<uint32_t> some = ListPicture();
  ASSERT_FALSE(some.empty());
  for (int row = 0; row < 5; ++row) {
    bool reached = row == 1 || row == 3;
    EXPECT_EQ(RowArea(some, row) != unknown, reached) << row;
  }
  EXPECT_NE(RowArea(some, 1), RowArea(some, 3));
  EXPECT_EQ(RowArea(some, 5), RowArea(none, 5));  // the title is always there
  // The game comes back as it was.
  EXPECT_EQ(Vs4At(700, 500), ScenePixel(700, 500));
  const char* out = std::getenv("ZOR_SCREEN_PNG_DIR");
  if (out) {
    std::vector<uint8_t> bytes(some.size() * 4);
    std::memcpy(bytes.data(), some.data(), bytes.size());
    WritePng(std::string(out) + "/end_mode.png", bytes.data(), 1280, 720, 5120);
  }
}

TEST_F(EndModeTest, TheGameFadesOutAndTheListInAndBackInSevenStepsEachUnlessEffectsAreSkipped) {
  Start();
  WriteGrp("endm_bk.bmp", WriteLogoBmp(kBack));
  for (int skip : {0, 1}) {
    SCOPED_TRACE(skip);
    g_bSkipEffects = skip;
    std::vector<uint32_t> seen;
    screensRec.onPump = [&] {
      uint32_t v = Vs4At(900, 600);
      if (seen.empty() || seen.back() != v) seen.push_back(v);
    };
    Timeline("400 rclick 640 600\n");
    ScreenCalls()->RunEndMode(zor);
    screensRec.onPump = nullptr;
    uint32_t game = ScenePixel(900, 600), back = Packed(kBack);
    std::vector<uint32_t> want;
    auto Steps = [&](uint32_t pixel, int from, int step) {
      if (skip) return;
      for (int i = 0, a = from; i < 7; ++i, a += step)
        want.push_back(PerByte(pixel, 0, [a](int x, int) { return Fade(a, x); }));
    };
    // The pumps see the steps; the black between two fades is overwritten before the next pump.
    Steps(game, 224, -32);
    if (skip) want.push_back(0);
    Steps(back, 32, 32);
    want.push_back(back);
    Steps(back, 224, -32);
    if (skip) want.push_back(0);
    Steps(game, 32, 32);
    // With effects skipped the first pump already sees the list.
    if (skip) want.erase(want.begin());
    EXPECT_EQ(seen, want);
    EXPECT_EQ(Vs4At(900, 600), game);
  }
}

TEST_F(EndModeTest, AMissingBackgroundEndsItAtOnceWithTheGameUntouched) {
  Start();
  std::vector<uint32_t> seen;
  screensRec.onPump = [&] { seen.push_back(Vs4At(900, 600)); };
  ScreenCalls()->RunEndMode(zor);
  for (uint32_t v : seen) EXPECT_EQ(v, ScenePixel(900, 600));
  EXPECT_EQ(Vs4At(900, 600), ScenePixel(900, 600));
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

}  // namespace
