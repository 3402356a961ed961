// Composition of the layers: a whole scene in vs1, vs2 and vs4 (probes and one reviewed picture
// per layer), the order rules and their warning, the hidden windows and the fill colour.
#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/pix_blend.h"
#include "platform/font_test_source.h"
#include "script/commands.h"
#include "tests/scene/scene_test_util.h"
#include "gfx/vs_text.h"
#include "tests/support/png_file.h"

namespace zor_test {
namespace {

class SceneCompose : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    plat::UseTestGlyphSource();
    vsSetFont(g_pVs4, "TestGothic", 24);
  }
  void TearDown() override {
    vsReleaseFont(g_pVs4);
    plat::UseInstalledGlyphSource();
    SceneTest::TearDown();
  }
  static GrpImage* S(int i) { return g_ppSprites[i]; }
};

// A background with a gradient, so that every region of the picture is told apart.
Pixels Gradient(int w, int h) {
  Pixels p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[y * w + x] = Rgba{uint8_t(x * 255 / w), uint8_t(y * 255 / h), 90, 0};
  return p;
}

// Opaque colour with alpha graded from 0 at the left to 255 at the right.
Pixels GradedAlpha(int w, int h, Rgba c) {
  Pixels p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[y * w + x] = Rgba{c.b, c.g, c.r, uint8_t(x * 255 / (w - 1))};
  return p;
}

std::vector<uint8_t> FaceCells() {
  auto solid = [](int w, int h, Rgba c) { return Pixels(w * h, c); };
  CellAnimSpec spec;
  spec.cells = {{0, 0, 120, 160, 0, solid(120, 160, Rgba{40, 140, 220, 255})},
                {30, 40, 60, 20, 1, solid(60, 20, Rgba{20, 20, 20, 255})}};
  spec.steps = {{0, {0}}, {0, {1}}};
  return WriteAbmCells(spec);
}

// Compares the screen with the picture checked in beside the test, or writes that picture the
// first time (to be looked at and checked in).
void CheckGolden(const VirtualScreen* vs, const std::string& name) {
  const std::string dir = std::string(ZOR_SOURCE_DIR) + "/tests/scene/golden";
  const std::string path = dir + "/" + name + ".png";
  if (!std::filesystem::exists(path)) {
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(WritePng(path, vs->m_pBits, kVsWidth, kVsHeight, kVsPitch));
    GTEST_SKIP() << "wrote " << path << " for review";
  }
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPng(path, &rgb, &w, &h));
  ASSERT_EQ(w, kVsWidth);
  ASSERT_EQ(h, kVsHeight);
  int differing = 0;
  for (int y = 0; y < kVsHeight; ++y)
    for (int x = 0; x < kVsWidth; ++x) {
      const uint8_t* p = vs->m_pBits + y * kVsPitch + x * 4;
      const uint8_t* q = &rgb[(static_cast<size_t>(y) * kVsWidth + x) * 3];
      if (p[2] != q[0] || p[1] != q[1] || p[0] != q[2]) ++differing;
    }
  EXPECT_EQ(differing, 0) << name;
}

TEST_F(SceneCompose, AWholeSceneInItsLayers) {
  g_cApp.m_bUseMMX = 0;
  WritePicture("bg.bmp", WriteBmp24(1280, 720, Gradient(1280, 720)));
  WritePicture("glow.abm", WriteAbm32(256, 128, GradedAlpha(256, 128, Rgba{255, 255, 255, 255})));
  WritePicture("face.abm", FaceCells());
  WritePicture("badge.abm", WriteAbm32(64, 64, Pixels(64 * 64, Rgba{0, 200, 0, 255})));
  WritePicture("button.abm", WriteAbm32(200, 150, PatternPixels(200, 150, 3)));
  Pixels stripes(1280 * 720);
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) stripes[y * 1280 + x] = (x / 40) % 2 ? Rgba{0, 0, 255, 255} : Rgba{0, 0, 0, 0};
  WritePicture("rain.abm", WriteAbm32(1280, 720, stripes));

  Cmd(Cmd_spr, "(4)");
  Cmd(Cmd_bgon, "(\"bg\",0,0)");
  Cmd(Cmd_chon, "(1,\"glow\",100,100,0,0)");
  Cmd(Cmd_chon, "(2,\"face\",600,300,0,0)");
  Cmd(Cmd_ch, "(3,SYS,1)");
  Cmd(Cmd_chon, "(3,\"badge\",1100,40,0,0)");
  Cmd(Cmd_btn, "(1)");
  ScrGetRecorder().textColor = 0xFFFFFF;
  ScrGetRecorder().outlineColor = 0x02000080;  // width 2, dark red
  Cmd(Cmd_btnset, "(0,\"button\",900,500,\"はい\",20,10)");
  Cmd(Cmd_filter, "(1,\"rain\",-40,0)");
  ASSERT_EQ(Boxes(), std::vector<Box2>{});

  RecomposeScene();
  EXPECT_EQ(Boxes(), std::vector<Box2>{});
  // The overlay faded in one quarter step and moved; drawing the button switched it off.
  EXPECT_EQ(g_cOverlay.m_nAlpha, 64);
  EXPECT_EQ(g_cOverlay.m_nOffsetX, 1240);
  EXPECT_EQ(g_cOverlay.m_nState, 0);

  // vs1: the background and the normal sprites only.
  EXPECT_EQ(At(g_pVs1, 10, 700)[0], 10 * 255 / 1280);
  EXPECT_EQ(At(g_pVs1, 10, 700)[1], 700 * 255 / 720);
  const Px bgUnderGlow = {uint8_t(300 * 255 / 1280), uint8_t(150 * 255 / 720), 90, 0};
  const int a = 200 * 255 / 255;  // the glow's alpha at its column 200
  const Px glow = At(g_pVs1, 300, 150);
  EXPECT_EQ(glow[0], bgUnderGlow[0] + ((255 - bgUnderGlow[0]) * a >> 8));
  EXPECT_EQ(At(g_pVs1, 100, 150)[0], uint8_t(100 * 255 / 1280));  // the glow's alpha is 0 at its column 0
  EXPECT_NEAR(At(g_pVs1, 610, 310)[2], 220, 1);                     // face base
  EXPECT_NEAR(At(g_pVs1, 640, 345)[2], 20, 1);                      // its part
  EXPECT_EQ(At(g_pVs1, 1120, 60)[1], uint8_t(60 * 255 / 720));     // no system sprite
  // vs2: vs1 with the overlay at 64 over the stripes (offset 1280: screen column x shows
  // picture column x), then the system sprite and the button.
  for (int x : {0, 39, 80}) EXPECT_EQ(At(g_pVs2, x, 600)[2], At(g_pVs1, x, 600)[2]) << x;  // clear stripes
  const int under = At(g_pVs1, 60, 600)[2];
  EXPECT_EQ(At(g_pVs2, 60, 600)[2], under + ((255 - under) * (255 * 64 >> 8) >> 8));
  EXPECT_NEAR(At(g_pVs2, 1120, 60)[1], 200, 1);
  EXPECT_EQ(g_ppButtons[0]->m_Image.m_nCurCell, kBtnActive);

  CheckGolden(g_pVs1, "scene_vs1");
  CheckGolden(g_pVs2, "scene_vs2");

  // vs4: the layers, then the button's hover cell drawn over its restored rectangle.
  vsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVs2, g_pVs4);
  DrawSpriteOnScreen(&g_ppButtons[0]->m_Image, 900, 500, 1, 2, 3, 1);
  EXPECT_EQ(At(g_pVs4, 10, 10), At(g_pVs2, 10, 10));
  CheckGolden(g_pVs4, "scene_vs4");
}

TEST_F(SceneCompose, AHiddenBackgroundFillsBothLayers) {
  Cmd(Cmd_spr, "(2)");
  Cmd(Cmd_fill, "(0x12,0x34,0x56)");
  Fill(g_pVs1, {9, 9, 9, 9});
  RecomposeScene();
  EXPECT_EQ(At(g_pVs1, 640, 360), (Px{0x56, 0x34, 0x12, 0}));
  EXPECT_EQ(At(g_pVs2, 0, 719), (Px{0x56, 0x34, 0x12, 0}));
}

TEST_F(SceneCompose, NormalSpritesAfterASystemSpriteAreWarnedOnEveryComposition) {
  Cmd(Cmd_spr, "(4)");
  Cmd(Cmd_ch, "(1,SYS,1)");
  const Box2 warning = Zor(
      "スプライトナンバー 2 より後のスプライトで通常スプライトを使用しています。\n"
      "システムスプライトを指定してください。");
  RecomposeScene();
  // Sprite 3 is also normal and after the system sprite: it is named too.
  const Box2 third = Zor(
      "スプライトナンバー 3 より後のスプライトで通常スプライトを使用しています。\n"
      "システムスプライトを指定してください。");
  EXPECT_EQ(Boxes(), (std::vector<Box2>{warning, third}));
  RecomposeScene();
  EXPECT_EQ(Boxes(), (std::vector<Box2>{warning, third}));
}

TEST_F(SceneCompose, ButtonsByState) {
  WritePicture("b.abm", WriteAbm32(4, 6, Pixels(24, Rgba{0, 0, 250, 255})));
  Cmd(Cmd_spr, "(1)");
  Cmd(Cmd_btn, "(3)");
  for (int i = 0; i < 3; ++i) Cmd(Cmd_btnset, "(" + std::to_string(i) + ",\"b\"," + std::to_string(10 * i) + ",0)");
  g_ppButtons[0]->m_Image.m_nCurCell = kBtnHover;
  g_ppButtons[1]->m_Image.m_nCurCell = kBtnPressed;
  g_ppButtons[2]->m_Image.m_nCurCell = kBtnOff;
  g_cOverlay.m_nState = 1;
  RecomposeScene();
  EXPECT_EQ(g_ppButtons[0]->m_Image.m_nCurCell, kBtnActive);
  EXPECT_EQ(g_ppButtons[1]->m_Image.m_nCurCell, kBtnActive);
  EXPECT_EQ(g_ppButtons[2]->m_Image.m_nCurCell, kBtnOff);
  EXPECT_NEAR(At(g_pVs2, 1, 1)[2], 250, 1);   // cell 0 (rows 0 and 1)
  EXPECT_EQ(At(g_pVs2, 1, 2)[2], 0);          // cell 1 is not drawn
  EXPECT_EQ(At(g_pVs2, 21, 1)[2], 0);         // the button in state 3 is not drawn
  EXPECT_EQ(g_cOverlay.m_nState, 0);
}

TEST_F(SceneCompose, HiddenWindowsHoldBackTheSystemSprites) {
  WritePicture("dot.abm", WriteAbm32(4, 4, Pixels(16, Rgba{0, 250, 0, 255})));
  Cmd(Cmd_spr, "(3)");
  Cmd(Cmd_ch, "(2,SYS,1)");
  Cmd(Cmd_chon, "(2,\"dot\",8,8,0,0)");
  Cmd(Cmd_wnd, "(2)");
  g_ppWindows[0]->m_nState = kWndShown;
  EXPECT_EQ(ShowHiddenWindows(1, 0), 0);  // mode 1 while a window is shown: nothing
  EXPECT_EQ(g_ppWindows[0]->m_nState, kWndShown);

  static std::vector<MessageWindow*> redrawn;
  redrawn.clear();
  g_SceneLinks.RedrawMessageText = [](MessageWindow* w) { redrawn.push_back(w); };
  EXPECT_EQ(ShowHiddenWindows(0, 0), 1);  // hides them
  EXPECT_EQ(g_ppWindows[0]->m_nState, kWndHidden);
  EXPECT_EQ(g_ppWindows[1]->m_nState, kWndErased);
  EXPECT_GE(g_ppSprites[2]->m_nClass, 128);
  EXPECT_EQ(At(g_pVs4, 9, 9)[1], 0);
  RecomposeScene();  // a held-back sprite is not drawn
  EXPECT_EQ(At(g_pVs2, 9, 9)[1], 0);

  EXPECT_EQ(ShowHiddenWindows(1, 1), 1);  // shows them again
  EXPECT_EQ(g_ppWindows[0]->m_nState, kWndShown);
  EXPECT_EQ(g_ppSprites[2]->m_nClass, 1);
  EXPECT_NEAR(At(g_pVs4, 9, 9)[1], 250, 1);
  EXPECT_NEAR(At(g_pVs3, 9, 9)[1], 250, 1);
  EXPECT_EQ(redrawn, std::vector<MessageWindow*>{g_ppWindows[0]});
}

}  // namespace
}  // namespace zor_test
