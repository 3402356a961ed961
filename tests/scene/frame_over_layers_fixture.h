#pragma once
// A message window whose frame is drawn over patterned layers, on the kernels' plain path or on
// their lanes (the test's parameter, 0 or 1), with the frame restore linked as the game links it
// and the window opacity at 70 %; all put back afterwards.
#include <gtest/gtest.h>

#include <cstring>

#include "scene/scene_frame.h"
#include "scene/scene_links.h"
#include "tests/scene/message_fixture.h"

namespace zor_test {

class FrameOverLayers : public MessageScene, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    MessageScene::SetUp();
    savedMmx_ = g_cApp.m_bUseMMX;
    g_cApp.m_bUseMMX = GetParam();
    savedOpacity_ = g_nWindowOpacity;
    savedRestore_ = g_SceneLinks.RestoreWindowRect;
    g_SceneLinks.RestoreWindowRect = RestoreWindowRect;
    g_nWindowOpacity = 70;
    // The layers: a pattern no blend can leave unchanged, on both screens.
    for (int y = 0; y < kVsHeight; ++y)
      for (int x = 0; x < kVsWidth; ++x) {
        uint8_t* p = g_pVs2->m_pBits + (static_cast<size_t>(y) * kVsWidth + x) * 4;
        p[0] = static_cast<uint8_t>(x * 7), p[1] = static_cast<uint8_t>(y * 3), p[2] = static_cast<uint8_t>(x + y), p[3] = 0;
      }
    std::memcpy(g_pVs4->m_pBits, g_pVs2->m_pBits, kVsPitch * kVsHeight);
  }
  void TearDown() override {
    g_nWindowOpacity = savedOpacity_;
    g_SceneLinks.RestoreWindowRect = savedRestore_;
    g_cApp.m_bUseMMX = savedMmx_;
    MessageScene::TearDown();
  }

 private:
  int savedMmx_ = 0;
  int32_t savedOpacity_ = 70;
  decltype(g_SceneLinks.RestoreWindowRect) savedRestore_ = nullptr;
};

// The parameter's names in the tests' names.
inline const char* KernelPathName(const ::testing::TestParamInfo<int>& info) { return info.param ? "Lanes" : "Plain"; }

}  // namespace zor_test
