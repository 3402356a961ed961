#pragma once
// A started program with the real screens and doubles for the rest: the sound double keeps an
// effect loaded on slot 0 for a time the test gives, the scene double calls the test's probe on
// every pump of a screen. Pictures are written into the game folder's grp\ by the writers.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/CKeyManager.h"
#include "app/app_base.h"
#include "app/display_mode.h"
#include "gfx/VirtualScreen.h"
#include "platform/clock.h"
#include "platform/headless/driver.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "screens/screens_install.h"
#include "tests/app/app_fixture.h"
#include "tests/support/scr_recorder.h"
#include "tests/support/screen_picture_writer.h"

namespace zor_test {

class ScreensRecorder : public GameCallsRecorder {
 public:
  struct Play {
    int mode;
    std::string name, kind;
    int slot;
    plat::DWORD at;
  };
  std::vector<Play> plays;
  plat::DWORD seLength = 0;  // how long a played effect stays loaded
  plat::DWORD seUntil = 0;
  bool seLoaded = false;
  int seMode = 0;
  int movieRunning = 0;
  std::function<void()> onPump;

  int PlaySoundByKind(int mode, char* name, const char* kind, int slot) override {
    plays.push_back({mode, name, kind, slot, plat::GetTickCount()});
    if (seLength) {
      seLoaded = true;
      seUntil = plat::GetTickCount() + seLength;
    }
    return 1;
  }
  int IsChannelLoaded(int channel) override {
    return channel == 3 && seLoaded && static_cast<int32_t>(plat::GetTickCount() - seUntil) < 0;
  }
  void StopChannel(int channel) override {
    Log("StopChannel " + std::to_string(channel));
    if (channel == 3) seLoaded = false;
  }
  int SeStateMode() override { return seMode; }
  int IsMovieRunning() override { return movieRunning; }
  void ResumeMovie() override { Log("ResumeMovie"); }
  void MarkVoiceFinished() override { Log("MarkVoiceFinished"); }
  void SetBgmFadeLevel(int level) override { Log("SetBgmFadeLevel " + std::to_string(level)); }
  void ForgetBgm() override { Log("ForgetBgm"); }
  int GetCursorGamePosAndMenuBar(plat::HWND, int*, int*) override {
    if (onPump) onPump();
    return 1;
  }
};

inline uint32_t PixelAt(const uint8_t* bits, int x, int y) {
  uint32_t v;
  std::memcpy(&v, bits + (static_cast<size_t>(y) * 1280 + x) * 4, 4);
  return v;
}
inline uint32_t Vs4At(int x, int y) { return PixelAt(g_pVs4Bits, x, y); }

// Per byte of a pixel (B, G, R, A in the low to high bytes).
inline uint32_t PerByte(uint32_t a, uint32_t b, const std::function<int(int, int)>& f) {
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) out |= static_cast<uint32_t>(f((a >> (8 * i)) & 255, (b >> (8 * i)) & 255) & 255) << (8 * i);
  return out;
}
inline int Fade(int a, int x) { return x * (a + 1) / 256; }
// The cross-fade step a from old to new, byte by byte.
inline uint32_t CrossFade(int a, uint32_t newPixel, uint32_t oldPixel) {
  return PerByte(newPixel, oldPixel, [a](int n, int o) { return n == o ? n : std::min(255, Fade(a, n) + Fade(255 - a, o)); });
}
// Half-way to black, alpha kept.
inline uint32_t Darkened(uint32_t s) {
  uint32_t out = s & 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    int c = (s >> (8 * i)) & 255;
    out |= static_cast<uint32_t>(c + ((0 - c) * 128 >> 8)) << (8 * i);
  }
  return out;
}
// An opaque picture pixel blended over d by its alpha (the plain path): alpha becomes 255.
inline uint32_t Over(uint32_t d, const Rgba& s) {
  int src[3] = {s.b, s.g, s.r};
  uint32_t out = static_cast<uint32_t>(s.a) << 24;
  for (int i = 0; i < 3; ++i) {
    int dc = (d >> (8 * i)) & 255;
    out |= static_cast<uint32_t>(dc + ((src[i] - dc) * s.a >> 8)) << (8 * i);
  }
  return out;
}
inline uint32_t Packed(const Rgba& p) {
  return p.b | (p.g << 8) | (p.r << 16) | (static_cast<uint32_t>(p.a) << 24);
}

class ScreensTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    InstallScreenCalls();
    GameCalls calls = screensRec.Calls();
    calls.screens = ScreenCalls();
    g_GameCalls = calls;
    ScrGetRecorder().Reset();
  }
  void TearDown() override {
    screensRec.onPump = nullptr;
    AppTest::TearDown();
  }
  // A started program (the main loop not entered), with the scene picture in vs4.
  void Start() {
    static int instance;
    ASSERT_EQ(AppStartup(&instance, 0, nullptr), 1);
    zor = g_cApp.m_pZor;
    g_cApp.m_bUseMMX = 0;  // the expected pixels follow the plain kernels
    plat::headless::TakeBoxes();
    screensRec.log.clear();
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) {
        uint32_t v = ((x * 7) & 255) | (((y * 3) & 255) << 8) | ((((x + y) * 5) & 255) << 16);
        std::memcpy(g_pVs4Bits + (static_cast<size_t>(y) * 1280 + x) * 4, &v, 4);
      }
  }
  static uint32_t ScenePixel(int x, int y) {
    return ((x * 7) & 255) | (((y * 3) & 255) << 8) | ((((x + y) * 5) & 255) << 16);
  }
  void WriteGrp(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(WriteFileBytes(dir / ("grp/" + name), bytes));
  }
  void Timeline(const std::string& text) {
    std::string error;
    ASSERT_TRUE(plat::headless::LoadTimeline(text, &error)) << error;
  }
  static bool Greyed(int id) { return (plat::GetMenuState(g_hMenu, id, plat::MF_BYCOMMAND) & plat::MF_GRAYED) != 0; }
  std::vector<std::string> Voices() const {
    std::vector<std::string> v;
    for (const auto& p : screensRec.plays) v.push_back(p.name);
    return v;
  }

  ScreensRecorder screensRec;
  CZorBase* zor = nullptr;
};

}  // namespace zor_test
