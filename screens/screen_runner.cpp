/*
 * Brackets the blocking run of a screen. RunScreen marks the game object as modal, greys its menu
 * items and hands over the fade table, then calls the callback; afterwards it unhooks the screen
 * and undoes the flag and the greying. The callback's result goes to the transcript and back to
 * the caller unchanged.
 */
#include "screens/screen_runner.h"

#include <string>

#include "app/CKeyManager.h"
#include "app/CWindow.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/display_mode.h"
#include "gfx/VirtualScreen.h"
#include "platform/headless/driver.h"
#include "platform/menu.h"
#include "platform/window.h"

int g_nScreenBoxesOpen = 0;

namespace {
void GreyItem(plat::UINT id, bool grey) {
  // The id is a command id, not a position in the menu.
  plat::EnableMenuItem(g_hMenu, id, plat::MF_BYCOMMAND | (grey ? plat::MF_GRAYED : plat::MF_ENABLED));
}
}  // namespace

ScreenDesc Vs4Desc() { return DescOf(g_pVs4); }
ScreenDesc SecondaryDesc(CZorBase* zor) { return DescOf(zor->m_pSecondaryDIB); }
ScreenDesc Vs3Desc() { return DescOf(g_pVs3); }
ScreenDesc Vs1Desc() { return DescOf(g_pVs1); }

void TranscriptScreen(const IProgMode* screen, const std::string& what) {
  plat::headless::Transcript(std::string("screen ") + screen->Name() + " " + what);
}

void UnhookScreen(IProgMode* screen) {
  if (screen->m_pHookList) screen->m_pHookList->Remove(screen);
  // Posted, not sent: the message waits in the queue while RunScreen goes on to clear the modal
  // flag and restore the menu.
  if (screen->m_bClosed) plat::PostMessage(screen->m_hWnd, plat::WM_CLOSE, 0, 0);
}

int RunScreen(CZorBase* zor, IProgMode* screen, const std::function<int()>& run, bool greyQuit) {
  zor->m_bModalRunning = 1;
  GreyItem(112, true);
  if (greyQuit) GreyItem(113, true);
  plat::DrawMenuBar(zor->m_hWnd);
  screen->m_pFadeTable = &zor->m_byFadeTable[0][0];
  TranscriptScreen(screen, "open");
  int result = run();
  TranscriptScreen(screen, std::to_string(result));
  UnhookScreen(screen);
  zor->m_bModalRunning = 0;
  GreyItem(112, false);
  if (greyQuit) GreyItem(113, false);
  plat::DrawMenuBar(zor->m_hWnd);
  return result;
}
