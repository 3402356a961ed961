#pragma once
// The scene runtime's side of the game object's calls (app/game_calls.h).
#include "app/game_calls.h"

class ZorGameScene : public GameScene {
 public:
  void MakeSceneRecords() override;
  void FreeSceneTables() override;
  void InstallResetScene() override;
  void Tick(CZorBase* zor) override;
  uint32_t PendState() override;
  int32_t SkipState() override;
  void SetSkipState(int32_t state) override;
  int AnyWindowShown() override;
  void OnMessagePress() override;
  void OnMessageAdvance(int source) override;
  void ToggleMessageWindows() override;
  void OnKeyCommand(int bit) override;
  void ToggleSkipMode() override;
  void MoveCursorToChoice() override;
  void ReturnToTitle(plat::HWND hWnd) override;
  void LoadNameWindow(CZorBase* zor) override;
  void LoadMessageCells(CZorBase* zor) override;
  void ReleaseNameWindowAndCells(CZorBase* zor) override;
  void InitWeather(int* skipEffects) override;
  void ReleaseWeatherAndOverlay() override;
  // The game screens' frame pump: the sound fades and the menu bar's reveal go on under a screen.
  void UpdateSoundFades() override;
  int GetCursorGamePosAndMenuBar(plat::HWND hWnd, int* x, int* y) override;
};

extern ZorGameScene g_cGameScene;
