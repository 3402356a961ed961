// The idle refresh: between effects (and while a page ends, a fade runs or text is typed) the
// scene is redrawn only when something on it moves by itself, so that a still scene costs one scan
// of the sprite table per animation step and presents nothing.
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "gfx/present_hooks.h"
#include "gfx/vs_raster.h"
#include "scene/effect_links.h"
#include "scene/frame_state.h"
#include "scene/scene_frame.h"
#include "scene/scene_links.h"
#include "scene/scene_seams.h"
#include "scene/scene_state.h"
#include "scene/screen_effect.h"
#include "scene/sprite_effect.h"
#include "script/script_context.h"

namespace {

int SpriteCount() { return SceneTableCount(reinterpret_cast<const void* const*>(g_ppSprites)); }

bool WindowShown(const MessageWindow* w) { return w && w->m_nState == kWndShown; }

// A system sprite beside the windows (classes 1 to 3) is drawn only while its window is.
bool SystemClass(const GrpImage* s) { return s->m_nClass >= 1 && s->m_nClass <= 3; }

// Text speed 3 shows a page at once: a page whose text is waiting and of which nothing has been
// put out yet is typed in one step.
bool PageWaitsWhole() {
  if (g_EffectLinks.TextSpeed() != 3) return false;
  const char* pos = g_RootContext.m_pTextPos;
  if (!pos || *pos == '\0') return false;
  const uint8_t c = static_cast<uint8_t>(*pos);
  const bool starts = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF) || c == 0x5C || c == 0x40;
  return starts && g_EffectLinks.LogLineEmpty() && g_RootContext.m_pTextMark == pos;
}

}  // namespace

int RefreshIdleScene() {
  if (!g_ppSprites) return 0;
  CZorBase* zor = SceneZor();
  const bool animated = IsAnimatedSpriteShown(-1) != 0;
  const int raster = RasterState();
  if (!animated && raster == 0 && g_SceneLinks.WeatherState() == 0 && g_cOverlay.m_nState == 0) return 0;
  if (zor && zor->m_bScreenChanging == 1) return 0;

  MessageWindow* w = CurrentWindow();
  const int count = SpriteCount();
  if (animated) {
    // The animated kinds advance one frame with every draw.
    bool drawn = false;
    for (int i = 0; i < count; ++i) {
      GrpImage* s = g_ppSprites[i];
      if (!SpriteShown(s)) continue;
      if (i == 0 || s->m_nClass == 0 || (SystemClass(s) && WindowShown(w))) {
        DrawSpriteAt(s, s->m_nX, s->m_nY, g_pVs2, 255);
        drawn = true;
      }
    }
    if (!drawn && g_pVs2) {
      vsClear(g_pVs2, FillColorRef());
      DrawWeatherAndOverlay(g_pVs2, 1);
    }
  } else {
    if (raster != 0) {
      DrawRaster(1);
    } else if (g_pVs1 && g_pVs2) {
      vsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVs1, g_pVs2);
    }
    DrawWeatherAndOverlay(g_pVs2, 1);
    if (WindowShown(w))
      for (int i = 0; i < count; ++i) {
        GrpImage* s = g_ppSprites[i];
        if (SpriteShown(s) && SystemClass(s)) DrawSpriteAt(s, s->m_nX, s->m_nY, g_pVs2, 255);
      }
  }
  if (g_pVs2 && g_pVs4) vsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVs2, g_pVs4);

  if (g_nPendState == PND_BACKLOG) {
    DrawBacklogPage();
    return 1;
  }
  if (WindowShown(w)) {
    if (PageWaitsWhole()) {
      w->m_nCurX = w->m_nOriginX;
      w->m_nCurY = w->m_nOriginY;
      w->m_nColumn = 0;
      w->m_nLine = 0;
      ShowMessageWindow(g_nCurWindow);
      UpdateScreenRect(w->m_nX, w->m_nY, w->m_nW, nullptr, w->m_nX, w->m_nY, w->m_nH);
      if (!IsSkipping()) ContinueTextOutput();
    } else {
      g_SceneLinks.RedrawMessageText(w);
    }
  }
  return 1;
}
