/*
 * Passes the scene's shared words on to their owners: the raster words to the game object, the
 * pending, skip and text values to the installed scene calls. Those values are not cached here, so
 * each read asks the owner again.
 */
#include "scene/scene_state.h"

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "gfx/present_hooks.h"
#include "script/scene_calls.h"

namespace {
// Values written here before the game object exists are not carried into it later, so a reference
// from RasterState must not be kept across its creation.
int g_nSpareRasterState = 0;
int g_nSpareRasterKind = 0;
}  // namespace

CZorBase* SceneZor() { return g_cApp.m_pZor; }
int& RasterState() { return SceneZor() ? SceneZor()->m_nRasterState : g_nSpareRasterState; }
int& RasterKind() { return SceneZor() ? SceneZor()->m_nRasterKind : g_nSpareRasterKind; }

uint32_t ScenePendState() { return ScrGetCalls().scene->PendState(); }
void SetScenePendState(uint32_t state) { ScrGetCalls().scene->SetPendState(state); }
void ClearScenePendKeepBacklog() {
  if (ScenePendState() != kPendBacklog) SetScenePendState(kPendNone);
}
int32_t SceneSkipState() { return ScrGetCalls().scene->SkipState(); }
void SetSceneSkipState(int32_t state) { ScrGetCalls().scene->SetSkipState(state); }
bool SceneSkipping() {
  const int32_t s = SceneSkipState();
  return s == 4 || s == 8;
}
uint32_t SceneTextColor() { return ScrGetCalls().scene->TextColor(); }
uint32_t SceneOutlineColor() { return ScrGetCalls().scene->OutlineColor(); }
int32_t SceneFontHeight() { return ScrGetCalls().scene->FontHeight(); }

void MarkWholeScreen() { UpdateScreenRect(0, 0, 1280, nullptr, 0, 0, 720); }
