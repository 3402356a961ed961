// One full composition of the scene layers per frame (a full-screen background, eight sprites
// including a kind-2 character, the scrolling overlay and two captioned buttons), reported beside
// a memcpy of the frame's bytes in the same run. Counters: x_memcpy = composition time / memcpy
// time of 1280 * 720 * 4 bytes; ms = milliseconds per composition.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/app_base.h"
#include "app/blend_tables.h"
#include "bench/frame_timing.h"
#include "base/globals.h"
#include "gfx/VirtualScreen.h"
#include "platform/backend.h"
#include "scene/scene_tables.h"
#include "tests/support/picture_writer.h"
#include "tests/support/scr_recorder.h"

namespace {

using namespace zor_test;

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The scene, made once: pictures as loose files of a scratch game folder, loaded as scripts load them.
void MakeScene() {
  static bool made = false;
  if (made) return;
  made = true;
  plat::SelectBackend(plat::BackendKind::kHeadless);
  InstallScrRecorder();  // the buttons' captions take the text colours from the interpreter's scene calls
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("zor_bench_scene_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir + "/grp");
  std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", dir.c_str());
  Write(dir + "/grp/bg.bmp", WriteBmp24(1280, 720, PatternPixels(1280, 720, 1), BmpOptions{false, true}));
  Write(dir + "/grp/chara.abm", WriteAbm32(400, 600, PatternPixels(400, 600, 2)));
  Write(dir + "/grp/small.abm", WriteAbm32(160, 120, PatternPixels(160, 120, 3)));
  Write(dir + "/grp/over.abm", WriteAbm32(1280, 720, PatternPixels(1280, 720, 4)));
  Write(dir + "/grp/button.abm", WriteAbm32(200, 150, PatternPixels(200, 150, 5)));
  CellAnimSpec face;
  face.cells = {{0, 0, 360, 560, 0, PatternPixels(360, 560, 6)}, {120, 100, 80, 30, 1, PatternPixels(80, 30, 7)},
                {140, 180, 60, 30, 2, PatternPixels(60, 30, 8)}};
  face.steps = {{0, {0}}, {1, {0, 1}}, {2, {2, 0}}};
  Write(dir + "/grp/face.abm", WriteAbmCells(face));

  g_pVs1 = vsCreateScreen();
  g_pVs2 = vsCreateScreen();
  g_pVs3 = vsCreateScreen();
  g_pVs4 = vsCreateScreen();
  vsInitDrawTargets(g_pVs4, g_pVs2, nullptr);
  g_pVsCurrent = g_pVs4;
  g_cApp.m_bUseMMX = 1;
  MakeAlphaTable();
  MakeSceneTables();
  MakeSpriteTable(9);
  ShowSprite(0, "bg", 0, 0, 0, 0);
  const char* const pictures[] = {"chara", "face", "chara", "small", "small", "small", "chara", "small"};
  for (int i = 1; i <= 8; ++i) ShowSprite(i, pictures[i - 1], 100 * i, 40 + 10 * i, 0, 0);
  g_ppSprites[8]->m_nClass = 1;  // the last one a system sprite
  MakeButtonTable(2);
  for (int b = 0; b < 2; ++b) {
    ButtonSlot* s = g_ppButtons[b];
    ShowSprite(1, "button", 0, 0, 0, 0);  // loaded through a sprite record's loader path
    GrpImageRelease(&s->m_Image);
    s->m_Image = GrpImage{};
    std::swap(s->m_Image, *g_ppSprites[1]);
    s->m_Image.m_nX = static_cast<int16_t>(800 + 220 * b);
    s->m_Image.m_nY = 600;
    s->m_Image.m_nCellsM1 = 2;
    std::snprintf(s->m_szCaption, sizeof s->m_szCaption, "%s", b ? "load" : "save");
  }
  ShowSprite(1, "chara", 100, 50, 0, 0);
  g_cOverlay.Open("over");
  g_cOverlay.m_nStepX = -2;
}

void BM_ComposeScene(benchmark::State& state) {
  MakeScene();
  g_cApp.m_bUseMMX = static_cast<int>(state.range(0));
  zor_bench::MeasureBesideMemcpy(state, [] {
    g_cOverlay.m_nState = 1;  // drawing the buttons switches it off each time
    RecomposeScene();
  });
  state.SetLabel(state.range(0) ? "mmx" : "plain");
}
BENCHMARK(BM_ComposeScene)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
