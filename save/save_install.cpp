/*
 * One static object answers both the game object and the interpreter, and passes each call on to
 * the free function of the same name. It holds no data, so both sides can share it.
 */
#include "save/save_install.h"

#include "app/game_calls.h"
#include "save/game_save.h"
#include "save/global_dat.h"
#include "save/read_already_dat.h"
#include "save/system_dat.h"
#include "script/read_already.h"
#include "script/scene_calls.h"

namespace {

class SavedDataCalls final : public GameSavedData, public ScrSaveCalls {
 public:
  // The leading :: picks the free function; without it each method would call itself without end.
  void LoadSystemData() override { ::LoadSystemData(); }
  void SaveSystemData() override { ::SaveSystemData(); }
  void LoadGlobalVars() override { ::LoadGlobalVars(); }
  void LoadReadAlready() override { ::LoadReadAlready(); }
  void SaveReadAlready() override { ::SaveReadAlready(); }
  void MarkReadAlready() override { ::MarkReadAlready(); }
  void ScanSaveSlots() override { ::ScanSaveSlots(); }
  int SaveGame(int slot, const uint8_t* pixels, int width, int height) override {
    return ::SaveGame(slot, pixels, width, height);
  }
  int LoadGame(int slot, int confirm) override { return ::LoadGame(slot, confirm); }
  void SaveGlobalVars() override { ::SaveGlobalVars(); }
};

SavedDataCalls s_calls;

}  // namespace

void InstallSavedDataCalls() {
  g_GameCalls.save = &s_calls;
  // The table is fetched, changed in one place and set again, so the interpreter's other calls
  // stay installed.
  ScrCalls calls = ScrGetCalls();
  calls.save = &s_calls;
  ScrSetCalls(calls);
}
