// The line-prompt icon that the typewriter places is played by the animation step from its last
// cell to its first, 66 ms a cell.
#include <gtest/gtest.h>

#include <vector>

#include "scene/scene_frame.h"
#include "tests/scene/message_fixture.h"

namespace {

using zor_test::MessageScene;

class LinePromptIcon : public MessageScene {};

TEST_F(LinePromptIcon, TheCellStepsEvery66Ms) {
  // Three 16 x 16 cells, red 60, 120 and 180.
  std::vector<uint8_t> pixels(16 * 48 * 4);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = &pixels[(y * 16 + x) * 4];
      p[2] = static_cast<uint8_t>(60 * (y / 16 + 1));
      p[3] = 255;
    }
  GrpImage& icon = w_->m_LinePrompt.m_Image;
  icon.m_nKind = 32;
  icon.m_nWidth = 16;
  icon.m_nHeight = 48;
  icon.m_nCellsM1 = 2;
  icon.m_pPixels = pixels.data();
  std::strcpy(icon.m_szName, "pp");
  Begin("あい");
  TypeAll();
  ASSERT_EQ(g_nPendState, PND_PPROMPT);
  ASSERT_EQ(g_dwPromptAnimStart, 0u);
  const int x = w_->m_nX + icon.m_nX + 8, y = w_->m_nY + icon.m_nY + 8;
  const uint32_t t = clock_ + 1000;
  const uint32_t expect[] = {180, 120, 60, 180};  // the last cell first, then round again
  for (int k = 0; k < 4; ++k) {
    plat::headless::SetClock(t + 66 * k);
    AnimateScene();
    EXPECT_NEAR(static_cast<int>(Vs4Rgb(x, y) >> 16), static_cast<int>(expect[k]), 1) << "at t + " << 66 * k;
  }
  EXPECT_EQ(g_dwPromptAnimStart, t + 198);
  icon.m_pPixels = nullptr;
}

}  // namespace
