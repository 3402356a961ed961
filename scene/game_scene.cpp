// The game object's scene calls. The tables, the name window, the message cells and the overlay
// are the scene tables' own; the other calls belong to the frame, text and effect parts of the
// scene runtime and do nothing visible until those parts take them over.
#include "scene/game_scene.h"

#include "scene/CWeather.h"
#include "scene/frame_state.h"
#include "scene/message_input.h"
#include "scene/return_to_title.h"
#include "scene/scene_frame.h"
#include "scene/scene_pictures.h"
#include "scene/scene_seams.h"
#include "scene/scene_tables.h"

ZorGameScene g_cGameScene;

void ZorGameScene::MakeSceneRecords() { MakeSceneTables(); }
void ZorGameScene::FreeSceneTables() { ::FreeSceneTables(); }
void ZorGameScene::InstallResetScene() { ::InstallResetScene(); }
void ZorGameScene::Tick(CZorBase* zor) { SceneTick(zor); }
uint32_t ZorGameScene::PendState() { return g_nPendState; }
int32_t ZorGameScene::SkipState() { return g_nSkipState; }
void ZorGameScene::SetSkipState(int32_t state) { g_nSkipState = state; }
int ZorGameScene::AnyWindowShown() {
  for (int i = 0, n = SceneTableCount(reinterpret_cast<const void* const*>(g_ppWindows)); i < n; ++i)
    if (g_ppWindows[i]->m_nState == kWndShown) return 1;
  return 0;
}
void ZorGameScene::OnMessagePress() { ::OnMessagePress(); }
void ZorGameScene::OnMessageAdvance(int source) { ::OnMessageAdvance(source); }
void ZorGameScene::ToggleMessageWindows() { ::ToggleMessageWindows(); }
void ZorGameScene::OnKeyCommand(int bit) { ::OnKeyCommand(bit); }
void ZorGameScene::ToggleSkipMode() { ::ToggleSkipMode(); }
void ZorGameScene::MoveCursorToChoice() { ::MoveCursorToChoice(); }
void ZorGameScene::ReturnToTitle(plat::HWND hWnd) { ::ReturnToTitle(hWnd); }
void ZorGameScene::LoadNameWindow(CZorBase* zor) { LoadGameNameWindow(zor); }
void ZorGameScene::LoadMessageCells(CZorBase* zor) { LoadGameMessageCells(zor); }
void ZorGameScene::ReleaseNameWindowAndCells(CZorBase* zor) { ReleaseGamePictures(zor); }
void ZorGameScene::InitWeather(int* skipEffects) {
  g_cWeather.Init(skipEffects);
  g_cOverlay.m_pbSkipEffects = skipEffects;
}
void ZorGameScene::ReleaseWeatherAndOverlay() {
  g_cWeather.ReleaseSprites();
  g_cOverlay.Release();
}

void ZorGameScene::UpdateSoundFades() { ::UpdateSoundFades(); }

int ZorGameScene::GetCursorGamePosAndMenuBar(plat::HWND hWnd, int* x, int* y) {
  return ::GetCursorGamePosAndMenuBar(hWnd, x, y);
}
