#pragma once
// The effect runners' test scene: the four virtual screens over a recording window surface, one
// game object, the scene tables and the virtual clock, with helpers that run animation steps
// 33 virtual milliseconds apart.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/system_init.h"
#include "gfx/VirtualScreen.h"
#include "platform/clock.h"
#include "platform/gdi.h"
#include "scene/effect_links.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/scene_links.h"
#include "scene/scene_tables.h"
#include "scene/screen_effect.h"
#include "scene/sprite_effect.h"
#include "script/script_context.h"
#include "tests/support/game_calls_double.h"
#include "tests/support/scr_recorder.h"

namespace effect_test {

using Px = std::array<uint8_t, 4>;  // B, G, R, A

inline int g_nBlits = 0;

// One game object for the whole run: its blend tables take a while to build.
inline CZorBase* SharedZor() {
  static std::unique_ptr<CZorBase> zor = std::make_unique<CZorBase>();
  return zor.get();
}

class EffectTest : public ::testing::Test {
 public:
  void SetUp() override {
    g_GameCalls = SilentGameCalls();
    InstallScrRecorder();
    g_nBlits = 0;
    plat::WindowSurfaceOps ops = {};
    ops.blit = [](plat::HWND, int, int, int, int, const uint8_t*, int) { ++g_nBlits; };
    plat::SetWindowSurfaceOps(ops);
    windowDC_ = plat::CreateWindowDC(Window());
    vsInitScreens(windowDC_, Window());
    ASSERT_NE(g_pVs4, nullptr);
    zor_ = SharedZor();
    zor_->m_nFadeOut = 0;
    zor_->m_bScreenChanging = 0;
    zor_->m_bWindowsHidden = 0;
    zor_->m_nRasterState = 0;
    zor_->m_bSaveEnabled = 0;
    zor_->m_bLoadEnabled = 0;
    g_cApp.m_pZor = zor_;
    g_cApp.m_bCoarseTimer = 0;
    MakeSceneTables();
    ClearEffectQueue();
    g_nPendState = PND_NONE;
    g_nSkipState = SKIP_NORMAL;
    g_bSkipEffects = 0;
    g_nScriptMode = 0;
    g_bFrameStepReady = 1;
    g_nTransProgress = 256;
    g_nWipeStep = 0;
    g_nBlindStep = kBlindStart;
    g_nFadeProgress = 0;
    g_nEffectStep = 0;
    g_TransitionMemory = {};
    g_cOverlay.m_nState = 0;
    ResetSceneLinks();
    ResetEffectLinks();
  }
  void TearDown() override {
    FreeSceneTables();
    ClearEffectQueue();
    g_nPendState = PND_NONE;
    g_nSkipState = SKIP_NORMAL;
    g_bSkipEffects = 0;
    ResetSceneLinks();
    ResetEffectLinks();
    g_cApp.m_pZor = nullptr;
    vsTermScreens();
    plat::DeleteDC(windowDC_);
    plat::SetWindowSurfaceOps({});
  }

  static plat::HWND Window() { return reinterpret_cast<plat::HWND>(uintptr_t{0x1000}); }
  static uint32_t Now() { return ZorClock(); }
  // One animation step, 33 virtual milliseconds after the last.
  static int Step() {
    plat::Sleep(33);
    return RunEffectFrame();
  }
  // Steps until the head code is no longer `code`; the number of steps taken (at most limit).
  static int StepsUntilGone(int code, int limit = 400) {
    int n = 0;
    while (g_EffectQueue[0].code == code && n < limit) {
      Step();
      ++n;
    }
    return n;
  }

  static Px At(VirtualScreen* vs, int x, int y) {
    Px p;
    std::memcpy(p.data(), vs->m_pBits + y * kVsPitch + x * 4, 4);
    return p;
  }
  static Px Bgr(VirtualScreen* vs, int x, int y) {
    Px p = At(vs, x, y);
    p[3] = 0;
    return p;
  }
  static void Fill(VirtualScreen* vs, Px c) {
    for (int i = 0; i < kVsWidth * kVsHeight; ++i) std::memcpy(vs->m_pBits + i * 4, c.data(), 4);
  }
  // Pictures a probe and an eye can tell apart: the old one red to yellow from left to right, the
  // new one blue to cyan from top to bottom.
  static Px OldPixel(int x, int) { return {30, uint8_t(x * 255 / 1279), 230, 0}; }
  static Px NewPixel(int, int y) { return {230, uint8_t(y * 255 / 719), 30, 0}; }
  static void Paint(VirtualScreen* vs, Px (*pixel)(int, int)) {
    for (int y = 0; y < kVsHeight; ++y)
      for (int x = 0; x < kVsWidth; ++x) {
        Px p = pixel(x, y);
        std::memcpy(vs->m_pBits + y * kVsPitch + x * 4, p.data(), 4);
      }
  }
  // The screens as `ud` leaves them: the old picture in vs3 and vs4, the new one in vs1 and vs2.
  static void PrepareTransition() {
    Paint(g_pVs3, OldPixel);
    Paint(g_pVs4, OldPixel);
    Paint(g_pVs1, NewPixel);
    Paint(g_pVs2, NewPixel);
  }

  plat::HDC windowDC_ = nullptr;
  CZorBase* zor_ = nullptr;
};

}  // namespace effect_test
