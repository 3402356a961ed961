#include "save/save_install.h"

#include "app/game_calls.h"
#include "save/global_dat.h"
#include "save/read_already_dat.h"
#include "save/system_dat.h"
#include "script/read_already.h"
#include "script/scene_calls.h"

namespace {

class SavedDataCalls final : public GameSavedData, public ScrSaveCalls {
 public:
  void LoadSystemData() override { ::LoadSystemData(); }
  void SaveSystemData() override { ::SaveSystemData(); }
  void LoadGlobalVars() override { ::LoadGlobalVars(); }
  void LoadReadAlready() override { ::LoadReadAlready(); }
  void SaveReadAlready() override { ::SaveReadAlready(); }
  void MarkReadAlready() override { ::MarkReadAlready(); }
  // The save-slot scan arrives with the game saves; until then the stand-in answers.
  void ScanSaveSlots() override { StandInGameCalls().save->ScanSaveSlots(); }
  void SaveGlobalVars() override { ::SaveGlobalVars(); }
};

SavedDataCalls s_calls;

}  // namespace

void InstallSavedDataCalls() {
  g_GameCalls.save = &s_calls;
  ScrCalls calls = ScrGetCalls();
  calls.save = &s_calls;
  ScrSetCalls(calls);
}
