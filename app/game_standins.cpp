// STAND-INS for the subsystems built on top of the game object, until each installs its own
// calls in g_GameCalls: they do nothing visible. The screens have none (InstallScreenCalls).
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
};

StandInSavedData g_saveStandIn;
StandInSound g_soundStandIn;
StandInScene g_sceneStandIn;

}  // namespace

GameCalls StandInGameCalls() {
  return {&g_saveStandIn, &g_soundStandIn, &g_sceneStandIn, nullptr};
}

GameCalls g_GameCalls = StandInGameCalls();
