// The game loop's input step: the first pressed input group is acted on, once per press.
#include "app/CKeyManager.h"
#include "app/CZorBase.h"
#include "app/game_calls.h"
#include "platform/window.h"
#include "script/script_context.h"

namespace {
// Pending states the key handlers test.
constexpr uint32_t kPendPPrompt = 8;
constexpr uint32_t kPendFPrompt = 16;
constexpr uint32_t kPendSlct = 32;

// True in the pending states 8, 16 and 32; in any other state OnKeyC and OnKeyV do nothing.
bool AtPromptOrChoice() {
  uint32_t p = g_GameCalls.scene->PendState();
  return p == kPendPPrompt || p == kPendFPrompt || p == kPendSlct;
}
}  // namespace

// Holds the caller until the input group is up, so that one press gives one action. PumpFrame and
// Tick keep the game going meanwhile. A zero from PumpFrame ends the wait early, and the result is
// 1 in that case too.
int CZorBase::WaitKeyRelease(int mask, int skipping) {
  while (m_pKeyManager->IsPressed(mask)) {
    if (!PumpFrame()) break;
    // OnKeyCtrl passes 1, so that other keys still work while Ctrl is down. This step leaves out
    // the Ctrl test; with it, the held key would enter OnKeyCtrl again from inside its own wait,
    // over and over.
    if (skipping == 1) ProcessInputWhileSkipping();
    Tick();
  }
  return 1;
}

namespace {
// The dispatcher of both input steps; while skipping (Ctrl held) Shift and Ctrl are not tested.
void DispatchInput(CZorBase* zor, bool withShiftAndCtrl) {
  CKeyManager* km = zor->m_pKeyManager;
  GameScene* scene = g_GameCalls.scene;
  plat::POINT* cursor = &zor->m_ptCursor;
  if (km->IsPressed(KM_DECIDE, cursor)) {
    int32_t mode = g_nScriptMode;
    // In script modes 0 and 3 the press is dropped without a wait, and the groups below are not
    // tested while it is held.
    if (mode == 0 || mode == 3) return;
    // The scene hears of the press at once but advances only after the release; frames run between
    // the two calls.
    scene->OnMessagePress();
    zor->WaitKeyRelease(KM_DECIDE, 0);
    scene->OnMessageAdvance(1);
    return;
  }
  if (km->IsPressed(KM_CANCEL, cursor)) {
    zor->WaitKeyRelease(KM_CANCEL, 0);
    scene->ToggleMessageWindows();
    return;
  }
  for (int bit : {KM_UP, KM_DOWN}) {
    if (km->IsPressed(bit, cursor)) {
      zor->WaitKeyRelease(bit, 0);
      scene->OnKeyCommand(bit);
      return;
    }
  }
  // Left, Right and Shift end the search and do nothing.
  if (km->IsPressed(KM_LEFT, cursor) || km->IsPressed(KM_RIGHT, cursor)) return;
  if (withShiftAndCtrl) {
    // Left out while skipping: a held Shift would end the search here and hide the keys below.
    if (km->IsPressed(KM_SHIFT, cursor)) return;
    if (km->IsPressed(KM_CTRL, cursor)) return zor->OnKeyCtrl();
  }
  if (km->IsPressed(KM_PAGEUP, cursor)) return zor->OnKeyPageUp();
  if (km->IsPressed(KM_PAGEDOWN, cursor)) return zor->OnKeyPageDown();
  if (km->IsPressed(KM_HOME, cursor)) return zor->OnKeyHome();
  if (km->IsPressed(KM_END, cursor)) return zor->OnKeyEnd();
  if (km->IsPressed(KM_Z, cursor)) return zor->OnKeyZ();
  if (km->IsPressed(KM_X, cursor)) return zor->OnKeyX();
  if (km->IsPressed(KM_C, cursor)) return zor->OnKeyC();
  if (km->IsPressed(KM_V, cursor)) return zor->OnKeyV();
}
}  // namespace

void CZorBase::ProcessInput() { DispatchInput(this, true); }

void CZorBase::ProcessInputWhileSkipping() { DispatchInput(this, false); }

void CZorBase::OnKeyCtrl() {
  g_GameCalls.scene->OnKeyCommand(KM_CTRL);
  // Comes back once Ctrl is up or the frame pump stops. Skip state 4 then becomes 1; a state
  // changed to something else meanwhile is kept.
  WaitKeyRelease(KM_CTRL, 1);
  if (g_GameCalls.scene->SkipState() == 4) g_GameCalls.scene->SetSkipState(1);
}

void CZorBase::OnKeyPageUp() {
  WaitKeyRelease(KM_PAGEUP, 0);
  g_GameCalls.scene->OnKeyCommand(KM_PAGEUP);
}

void CZorBase::OnKeyPageDown() {
  WaitKeyRelease(KM_PAGEDOWN, 0);
  g_GameCalls.scene->OnKeyCommand(KM_PAGEDOWN);
}

void CZorBase::OnKeyHome() {
  WaitKeyRelease(KM_HOME, 0);
  g_GameCalls.scene->OnKeyCommand(KM_HOME);
}

void CZorBase::OnKeyEnd() {
  WaitKeyRelease(KM_END, 0);
  g_GameCalls.scene->OnKeyCommand(KM_END);
}

void CZorBase::OnKeyZ() {
  uint32_t p = g_GameCalls.scene->PendState();
  if ((p != kPendFPrompt && p != kPendPPrompt && p != kPendSlct) || !g_GameCalls.scene->AnyWindowShown()) return;
  WaitKeyRelease(KM_Z, 0);
  // The pending state is read afresh, since p dates from before the wait and the menu. A zero
  // result from the menu leaves the cursor where it is.
  if (g_GameCalls.screens->RunSaveMenu(this) && g_GameCalls.scene->PendState() == kPendSlct)
    g_GameCalls.scene->MoveCursorToChoice();
}

void CZorBase::OnKeyX() {
  uint32_t p = g_GameCalls.scene->PendState();
  if ((p != kPendFPrompt && p != kPendPPrompt && p != kPendSlct) || !g_GameCalls.scene->AnyWindowShown()) return;
  WaitKeyRelease(KM_X, 0);
  // Unlike the save menu, the result is not looked at: the cursor follows whatever state is
  // pending once the menu has closed.
  g_GameCalls.screens->RunLoadMenu(this);
  if (g_GameCalls.scene->PendState() == kPendSlct) g_GameCalls.scene->MoveCursorToChoice();
}

void CZorBase::OnKeyC() {
  if (!AtPromptOrChoice()) return;
  WaitKeyRelease(KM_C, 0);
  // Wheel delta +1 in the high word opens the backlog.
  plat::PostMessage(m_hWnd, plat::WM_MOUSEWHEEL, 0x10000, 0);
}

void CZorBase::OnKeyV() {
  if (!AtPromptOrChoice()) return;
  WaitKeyRelease(KM_V, 0);
  // In skip state 0 the key is used up without effect.
  if (g_GameCalls.scene->SkipState() != 0) g_GameCalls.scene->ToggleSkipMode();
}
