/*
 * Connects the script interpreter to the game object through one static adapter.
 * InstallZorScriptCalls points the adapter at the object and enters it in the interpreter's call
 * table; script requests then arrive as virtual calls, which set the object's flags, act on its
 * window or start a screen through g_GameCalls. RemoveZorScriptCalls undoes this, and must run
 * before the object dies because both the adapter and the flag targets point into it.
 */
#include "app/zor_script_calls.h"

#include "app/CZorBase.h"
#include "app/game_calls.h"
#include "base/globals.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "script/command_table.h"
#include "script/scene_calls.h"

namespace {

constexpr uint32_t kPendSlct = 32;

class ZorScriptCalls : public ScrGameCalls {
 public:
  CZorBase* zor = nullptr;

  int SaveEnabled() override { return zor->m_bSaveEnabled; }
  void SetSaveEnabled(int on) override { zor->m_bSaveEnabled = on; }
  void SetLoadEnabled(int on) override { zor->m_bLoadEnabled = on; }
  void SetReadAlreadyMark(int on) override { zor->m_bReadAlreadyMark = on; }
  void GetCaption(char* out, int cap) override {
    // Emptied first, so that a caption that cannot be read gives an empty string.
    if (cap > 0) out[0] = 0;
    plat::GetWindowText(zor->m_hWnd, out, cap);
  }
  void SetCaption(const char* text) override { plat::SetWindowText(zor->m_hWnd, text); }
  // Posted, not sent: the script command returns first, and the close question comes up when the
  // message is handled.
  void PostClose() override { plat::PostMessage(zor->m_hWnd, plat::WM_CLOSE, 0, 0); }
  void ShellOpen(const char* target) override { plat::OpenExternal(target); }
  void OpenSaveMenu() override {
    if (g_GameCalls.screens->RunSaveMenu(zor) && g_GameCalls.scene->PendState() == kPendSlct)
      g_GameCalls.scene->MoveCursorToChoice();
  }
  void OpenLoadMenu() override {
    g_GameCalls.screens->RunLoadMenu(zor);
    if (g_GameCalls.scene->PendState() == kPendSlct) g_GameCalls.scene->MoveCursorToChoice();
  }
  void RunCGMode() override { g_GameCalls.screens->RunCGMode(zor); }
  void RunHMode() override { g_GameCalls.screens->RunHMode(zor); }
  void RunBGMMode() override { g_GameCalls.screens->RunBGMMode(zor); }
  void RunEndMode() override { g_GameCalls.screens->RunEndMode(zor); }
  void QuickSave() override { g_GameCalls.screens->QuickSave(zor); }
  void QuickLoad() override { g_GameCalls.screens->QuickLoad(zor); }
  void RunConfigMode() override { g_GameCalls.screens->RunConfigMode(zor); }
  void RunStigmaMode(int page) override { g_GameCalls.screens->RunStigmaMode(zor, page); }
  void SyncNudePatch() override { zor->SyncNudePatch(); }
};

ZorScriptCalls g_calls;

}  // namespace

void InstallZorScriptCalls(CZorBase* zor) {
  g_calls.zor = zor;
  // The table is read, changed in one entry and written back, which keeps the other subsystems'
  // entries.
  ScrCalls calls = ScrGetCalls();
  calls.game = &g_calls;
  ScrSetCalls(calls);
  // The command reader clears the idle-refresh holds of a zoom or a fade as soon as it reads the
  // next display command, and sets the hold for the commands that change the picture.
  ScrSetScreenFlagTargets(&zor->m_bScreenChanging, &zor->m_nFadeOut);
}

void RemoveZorScriptCalls(CZorBase* zor) {
  // An object that has been replaced by a later install must not take down its successor's calls.
  if (g_calls.zor != zor) return;
  ScrSetScreenFlagTargets(nullptr, nullptr);
  ScrCalls calls = ScrGetCalls();
  if (calls.game != &g_calls) return;
  calls.game = nullptr;  // no game object, no game calls
  ScrSetCalls(calls);
  g_calls.zor = nullptr;
}
