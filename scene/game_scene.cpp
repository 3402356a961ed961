// The game object's scene calls. The tables, the name window, the message cells and the overlay
// are the scene tables' own; the other calls belong to the frame, text and effect parts of the
// scene runtime and do nothing visible until those parts take them over.
#include "scene/game_scene.h"

#include "scene/scene_pictures.h"
#include "scene/scene_tables.h"

ZorGameScene g_cGameScene;

void ZorGameScene::MakeSceneRecords() { MakeSceneTables(); }
void ZorGameScene::FreeSceneTables() { ::FreeSceneTables(); }
void ZorGameScene::InstallResetScene() {}
void ZorGameScene::Tick(CZorBase*) {}
uint32_t ZorGameScene::PendState() { return 0; }
int32_t ZorGameScene::SkipState() { return 1; }
void ZorGameScene::SetSkipState(int32_t) {}
int ZorGameScene::AnyWindowShown() { return 0; }
void ZorGameScene::OnMessagePress() {}
void ZorGameScene::OnMessageAdvance(int) {}
void ZorGameScene::ToggleMessageWindows() {}
void ZorGameScene::OnKeyCommand(int) {}
void ZorGameScene::ToggleSkipMode() {}
void ZorGameScene::MoveCursorToChoice() {}
void ZorGameScene::ReturnToTitle(plat::HWND) {}
void ZorGameScene::LoadNameWindow(CZorBase* zor) { LoadGameNameWindow(zor); }
void ZorGameScene::LoadMessageCells(CZorBase* zor) { LoadGameMessageCells(zor); }
void ZorGameScene::ReleaseNameWindowAndCells(CZorBase* zor) { ReleaseGamePictures(zor); }
void ZorGameScene::InitWeather(int* skipEffects) { g_cOverlay.m_pbSkipEffects = skipEffects; }
// The overlay's half; the weather's follows with the weather particles.
void ZorGameScene::ReleaseWeatherAndOverlay() { g_cOverlay.Release(); }
