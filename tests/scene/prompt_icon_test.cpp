// The prompt icon's redraw in the animation step: its background comes from the window's frame
// picture, read only where the frame has pixels, and an icon of fewer than one cell counts as one.
#include "base/heap.h"
#include "scene/scene_frame.h"
#include "tests/scene/effect_runner_fixture.h"

using namespace effect_test;

namespace {

void MakeSolid(GrpImage* s, int w, int h, uint8_t v) {
  GrpImageRelease(s);
  std::snprintf(s->m_szName, sizeof s->m_szName, "%s", "pic");
  s->m_nKind = 32;
  s->m_nWidth = static_cast<int16_t>(w);
  s->m_nHeight = static_cast<int16_t>(h);
  s->m_pPixels = static_cast<uint8_t*>(ZorAlloc(static_cast<size_t>(w) * h * 4));
  std::memset(s->m_pPixels, v, static_cast<size_t>(w) * h * 4);
}

class PromptIconRedraw : public EffectTest {};

}  // namespace

TEST_F(PromptIconRedraw, ItsRedrawStaysInsideTheFramePictureAndTreatsNoCellsAsOne) {
  struct Row {
    int frameW, frameH, iconX, iconY, cellsM1;
  } rows[] = {
      {50, 20, 40, 10, -1},   // the icon reaches past the frame's right and bottom edges
      {50, 20, 60, 30, 0},    // the icon lies wholly outside the frame
      {300, 200, 10, 10, -5}, // inside, with a cell count below one
      {300, 200, 10, 10, 3},
  };
  for (const Row& r : rows) {
    MakeWindowTable(1);
    MessageWindow* w = CurrentWindow();
    w->m_nX = 100;
    w->m_nY = 400;
    w->m_nW = 300;
    w->m_nH = 200;
    w->m_nState = kWndShown;
    MakeSolid(&w->m_Frame, r.frameW, r.frameH, 0x40);
    MakeSolid(&w->m_PagePrompt.m_Image, 32, 32, 0xF0);
    w->m_PagePrompt.m_Image.m_nX = static_cast<int16_t>(r.iconX);
    w->m_PagePrompt.m_Image.m_nY = static_cast<int16_t>(r.iconY);
    w->m_PagePrompt.m_Image.m_nCellsM1 = static_cast<int8_t>(r.cellsM1);
    Fill(g_pVs2, {0, 0, 0, 0});
    Fill(g_pVs4, {0, 0, 0, 0});
    g_nPendState = PND_FPROMPT;
    plat::Sleep(33);
    AnimateScene();
    // Some cell of the icon is on the screen where it belongs.
    const int x = w->m_nX + r.iconX + 1, y = w->m_nY + r.iconY + 1;
    EXPECT_GT(Bgr(g_pVs4, x, y)[0], 0x80) << r.frameW << " " << r.cellsM1;
    FreeSceneTables();
    MakeSceneTables();
  }
}
