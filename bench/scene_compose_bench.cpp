// One full composition of the scene layers per frame (a full-screen background, eight sprites
// including a kind-2 character, the scrolling overlay and two captioned buttons), reported beside
// a memcpy of the frame's bytes in the same run. Counters: x_memcpy = composition time / memcpy
// time of 1280 * 720 * 4 bytes; ms = milliseconds per composition.
//
// Beside it the same layers composed by pixman (the compositor a peer runtime would use, a
// benchmark-only dependency), as the bar our MMX path is held to.
#include <benchmark/benchmark.h>
#if ZOR_BENCH_PIXMAN
#include <pixman.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/app_base.h"
#include "app/blend_tables.h"
#include "bench/backend_scope.h"
#include "bench/frame_timing.h"
#include "base/globals.h"
#include "gfx/VirtualScreen.h"
#include "gfx/pix_lanes.h"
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

// Arg 0: the plain paths; 1: the MMX paths with the lanes the processor offers (AVX2 where
// present); 2: the MMX paths with SSE2 lanes only.
void BM_ComposeScene(benchmark::State& state) {
  zor_bench::BackendScope headless(plat::BackendKind::kHeadless);
  MakeScene();
  const int path = static_cast<int>(state.range(0));
  g_cApp.m_bUseMMX = path == 0 ? 0 : 1;
  const bool wide = PixSetWideLanes(path == 1);
  zor_bench::MeasureBesideMemcpy(state, [] {
    g_cOverlay.m_nState = 1;  // drawing the buttons switches it off each time
    RecomposeScene();
  });
  PixSetWideLanes(true);
  g_cApp.m_bUseMMX = 1;
  state.SetLabel(path == 0 ? "plain" : wide ? "mmx, avx2" : "mmx, sse2");
}
BENCHMARK(BM_ComposeScene)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

#if ZOR_BENCH_PIXMAN
// The scene's layers as pixman images: every picture read from the scene tables MakeScene built,
// turned into premultiplied a8r8g8b8 once (pixman's form), composed OVER in the order of
// RecomposeScene: the background (SRC) and the normal sprites into vs1, vs1 copied to vs2, then
// the scrolling overlay with its opacity as a solid mask, the system sprite and the buttons' first cells. pixman draws no text, so the two captions are left
// out: its figure is a little lower than the same work would cost.
struct PixmanLayer {
  pixman_image_t* image = nullptr;
  int x = 0, y = 0, w = 0, h = 0;  // at (x, y) on the screen; the picture read from (0, 0)
  bool system = false;             // drawn into vs2 after the overlay
};

class PixmanScene {
 public:
  PixmanScene() {
    for (pixman_image_t*& s : screens_) s = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1280, 720, nullptr, 1280 * 4);
    GrpImage* bg = g_ppSprites[0];
    background_ = Picture(bg->m_pPixels, bg->m_nWidth, bg->m_nHeight, false);
    for (int i = 1; i < 9; ++i) AddSprite(g_ppSprites[i]);
    for (int b = 0; b < 2; ++b) {
      GrpImage& im = g_ppButtons[b]->m_Image;
      layers_.push_back({Picture(im.m_pPixels, im.m_nWidth, im.m_nHeight, true), im.m_nX, im.m_nY, im.m_nWidth,
                         im.m_nHeight / (im.m_nCellsM1 + 1), true});
    }
    const CBuffer* over = g_cOverlay.m_pcPixFr;
    overlay_ = Picture(over->m_pBits, over->Width(), over->Height(), true);
    const uint16_t a = static_cast<uint16_t>(252 * 257);  // where the overlay's fade-in settles
    const pixman_color_t opacity{a, a, a, a};
    opacity_ = pixman_image_create_solid_fill(&opacity);
  }
  ~PixmanScene() {
    for (pixman_image_t* s : screens_) pixman_image_unref(s);
    for (PixmanLayer& l : layers_) pixman_image_unref(l.image);
    pixman_image_unref(background_);
    pixman_image_unref(overlay_);
    pixman_image_unref(opacity_);
    for (uint32_t* p : pixels_) delete[] p;
  }

  // keptLayers: compose vs1 and copy it to vs2 as the scene does; else everything into one screen.
  void Compose(bool keptLayers) {
    pixman_image_t* vs1 = screens_[0];
    pixman_image_t* vs2 = keptLayers ? screens_[1] : vs1;
    pixman_image_composite32(PIXMAN_OP_SRC, background_, nullptr, vs1, 0, 0, 0, 0, 0, 0, 1280, 720);
    for (const PixmanLayer& l : layers_)
      if (!l.system) Over(l, vs1);
    if (keptLayers) pixman_image_composite32(PIXMAN_OP_SRC, vs1, nullptr, vs2, 0, 0, 0, 0, 0, 0, 1280, 720);
    // The overlay scrolls two pixels left per frame; the wrap is drawn in two pieces, as ours,
    // so that both stay on pixman's fast paths.
    offsetX_ = (offsetX_ + 1278) % 1280;
    const int w1 = 1280 - offsetX_;
    pixman_image_composite32(PIXMAN_OP_OVER, overlay_, opacity_, vs2, offsetX_, 0, 0, 0, 0, 0, w1, 720);
    if (offsetX_) pixman_image_composite32(PIXMAN_OP_OVER, overlay_, opacity_, vs2, 0, 0, 0, 0, w1, 0, offsetX_, 720);
    for (const PixmanLayer& l : layers_)
      if (l.system) Over(l, vs2);
  }

 private:
  // A copy of 32-bit B, G, R, A pixels, premultiplied when they carry alpha.
  pixman_image_t* Picture(const uint8_t* px, int w, int h, bool alpha) {
    auto* bits = new uint32_t[static_cast<size_t>(w) * h];
    pixels_.push_back(bits);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
      const uint8_t* p = px + 4 * i;
      const uint32_t a = alpha ? p[3] : 255;
      auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
      bits[i] = a << 24 | pm(p[2]) << 16 | pm(p[1]) << 8 | pm(p[0]);
    }
    return pixman_image_create_bits(alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, w, h, bits, w * 4);
  }
  void AddSprite(const GrpImage* s) {
    const bool system = s->m_nClass != 0;
    if (s->m_nKind != 2) {
      layers_.push_back({Picture(s->m_pPixels, s->m_nWidth, s->m_nHeight, true), s->m_nX, s->m_nY, s->m_nWidth,
                         s->m_nHeight / (s->m_nCellsM1 + 1), system});
      return;
    }
    // A character: the base cell, then each further group's part (its rest look) at its place.
    const GrpCellRect& base = s->m_pCellRects[0];
    const int bw = static_cast<int>(base.width), bh = static_cast<int>(base.height);
    layers_.push_back({Picture(s->m_ppBlocks[0], bw, bh, true), s->m_nX, s->m_nY, bw, bh, system});
    for (int g = 1; s->m_ppGroups[g] != kGrpListEnd; ++g) {
      const GrpCellRect& c = s->m_ppGroups[g]->cell;
      const int w = static_cast<int>(c.width), h = static_cast<int>(c.height);
      layers_.push_back({Picture(s->m_ppBlocks[s->m_nFrames + g - 1], w, h, true), s->m_nX + static_cast<int>(c.x),
                         s->m_nY + static_cast<int>(c.y), w, h, system});
    }
  }
  static void Over(const PixmanLayer& l, pixman_image_t* dst) {
    pixman_image_composite32(PIXMAN_OP_OVER, l.image, nullptr, dst, 0, 0, 0, 0, l.x, l.y, l.w, l.h);
  }

  pixman_image_t* screens_[2] = {};
  pixman_image_t* background_ = nullptr;
  pixman_image_t* overlay_ = nullptr;
  pixman_image_t* opacity_ = nullptr;
  std::vector<PixmanLayer> layers_;
  std::vector<uint32_t*> pixels_;
  int offsetX_ = 0;
};

// Arg 1: the scene's two kept screens (vs1 copied to vs2, as ours); arg 0: one screen.
void BM_ComposeScenePixman(benchmark::State& state) {
  zor_bench::BackendScope headless(plat::BackendKind::kHeadless);
  MakeScene();
  static PixmanScene scene;
  const bool kept = state.range(0) == 1;
  zor_bench::MeasureBesideMemcpy(state, [kept] { scene.Compose(kept); });
  state.SetLabel(kept ? "pixman, vs1 and vs2" : "pixman, one screen");
}
BENCHMARK(BM_ComposeScenePixman)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
