// The commands of the moving layers and the picture export: raster, fall, filter, bmp.
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "base/globals.h"
#include "gfx/GrpExportBmp.h"
#include "gfx/pix_raster.h"
#include "scene/cmd_util.h"
#include "scene/scene_links.h"
#include "scene/scene_state.h"
#include "scene/scene_tables.h"
#include "script/commands.h"

using namespace scene_cmd;

void Cmd_raster() {
  const int k = Int(0);
  if (k >= 1 && k <= 3) {
    // Kinds 1 to 3 are stored zero-based, so raster 3 stores kind 2.
    RasterKind() = k - 1;
    RasterState() = 1;
    return;
  }
  // Any value outside 0 to 3 sets the state but keeps the kind stored before.
  if (k != 0) {
    RasterState() = 1;
    return;
  }
  RasterState() = 3;
  if (SceneSkipping()) {
    g_nRasterAmp = 0;
    g_nRasterPhase = 0;
  }
  GrpImage* s0 = SpriteAt(0);
  if (!s0 || !s0->m_szName[0]) {
    g_nRasterAmp = 0;
    g_nRasterPhase = 0;
    return;
  }
  // The distortion runs down in the animation steps; the command waits for it, at most 151 steps.
  CZorBase* zor = SceneZor();
  // At 33 ms or more a step, the cap of 151 steps comes to about 5 seconds; the loop ends sooner
  // once the state is no longer 3.
  for (int steps = 0; RasterState() == 3 && steps <= 150;) {
    if (!g_cApp.PumpFrame() || (zor && zor->m_nRunState == 1)) return;
    const plat::DWORD now = ZorClock();
    // A pass that comes too early pumps again without counting as a step; without a scene object
    // there is no pacing.
    if (zor && now - zor->m_dwLastAnimTick < 33) continue;
    if (zor) zor->m_dwLastAnimTick = now;
    g_SceneLinks.AnimateScene();
    PresentFrame();
    ++steps;
  }
}

void Cmd_fall() {
  const int k = Int(0);
  if (k >= 1 && k <= 3) {
    g_SceneLinks.SetWeather(1, 255, k - 1);
    g_SceneLinks.SetParticleSizes();
    g_SceneLinks.ResetParticles();
  } else if (k == 0 && g_SceneLinks.WeatherState() == 1) {
    g_SceneLinks.SetWeatherState(2);
  }
}

void Cmd_filter() {
  const int on = Int(0);
  // Any value but 0 stores the steps, and only 1 goes on to open a picture, so filter 2 changes
  // the steps alone.
  if (on != 0) {
    g_cOverlay.m_nStepX = Int(2);
    g_cOverlay.m_nStepY = Int(3);
  }
  if (on == 1) {
    if (const char* name = PictureArg("filter", 1)) g_cOverlay.Open(name);
  } else if (on == 0 && g_cOverlay.m_nState == 1) {
    g_cOverlay.m_nState = 2;
  }
}

void Cmd_bmp() {
  if (!IsStr(0)) {
    Debug("bmpコマンドに不正な引数が渡されました。");
    return;
  }
  if (!SafeName("bmp", Str(0))) return;
  GrpExportBmp(Str(0), g_pGrpArc);
}
