// STAND-INS for the subsystems built on top of the game object, until each installs its own
// calls in g_GameCalls: they do nothing visible. The yes/no runner reports that the box cannot
// run (-1), so the callers ask their question with a plain box captioned "確認".
#include "app/CZorBase.h"
#include "app/game_calls.h"
#include "base/globals.h"
#include "app/system_init.h"

class VoiceSpeakers {};

namespace {

class StandInSavedData : public GameSavedData {
 public:
  // The settings, global variables and read-already marks are installed from save/; what is
  // left here answers where nothing installed them (tests of the game object).
  void LoadSystemData() override {}
  void SaveSystemData() override {}
  void LoadGlobalVars() override {}
  void LoadReadAlready() override {}
  void SaveReadAlready() override {}
  void MarkReadAlready() override {}
};

class StandInSound : public GameSound {
 public:
  VoiceSpeakers* NewVoiceSpeakers() override { return new VoiceSpeakers; }
  void DeleteVoiceSpeakers(VoiceSpeakers* table) override { delete table; }
  void InitChannelLocks() override {}
  void DeleteChannelLocks() override {}
  int InitSound(plat::HWND) override { return 0; }
  void ShutdownSound() override {}
  void StopAvi() override {}
  void OnSoundEnd(plat::WPARAM) override {}
};

class StandInScene : public GameScene {
 public:
  void MoveCursorToChoice() override {}
  void ReturnToTitle(plat::HWND) override {}
  void InitWeather(int*) override {}
};

class StandInScreens : public GameScreens {
 public:
  void RunCGMode(CZorBase*) override {}
  void RunHMode(CZorBase*) override {}
  void RunBGMMode(CZorBase*) override {}
  void RunEndMode(CZorBase*) override {}
  void RunConfigMode(CZorBase*) override {}
  void RunStigmaMode(CZorBase*, int) override {}
  void QuickSave(CZorBase*) override {}
  void QuickLoad(CZorBase* zor) override {
    if (zor->m_bLoadEnabled) g_GameCalls.save->LoadGame(100, 1);
  }
  int RunBlandLogo(CZorBase*) override { return 0; }
  int RunMsgMode(CZorBase*, int) override { return -1; }
  int RunSaveMenu(CZorBase*) override { return 0; }
  int RunLoadMenu(CZorBase*) override { return 0; }
  int ConfigModeActive() override { return 0; }
  void CreateEditWindows(plat::HWND) override {}  // the comment fields arrive with the save screen
  void StartMoviePlayer(plat::HWND) override {}
};

StandInSavedData g_saveStandIn;
StandInSound g_soundStandIn;
StandInScene g_sceneStandIn;
StandInScreens g_screensStandIn;

}  // namespace

GameCalls StandInGameCalls() {
  return {&g_saveStandIn, &g_soundStandIn, &g_sceneStandIn, &g_screensStandIn};
}

GameCalls g_GameCalls = StandInGameCalls();
