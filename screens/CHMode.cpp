/*
 * Lets the player pick a scene to replay from lists of thumbnail pages and leaves the choice in
 * the script register. Run passes control to RunGallery; Init then loads the list, its page and
 * the pictures, and OnDecide acts on the number of the hovered button. m_nList and m_nPage say
 * what is shown, and after either changes ScanPage must run before an entry can be chosen, since
 * it marks the unlocked records that DecideEntry checks. An m_nPage of -1 between runs means a
 * fresh start.
 */
#include "screens/CHMode.h"

#include <cstdio>

#include "app/CKeyManager.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/game_calls.h"
#include "base/program_clock.h"
#include "base/setting_globals.h"
#include "gfx/pix_copy.h"
#include "platform/msgbox.h"
#include "screens/gallery_support.h"
#include "screens/screen_fades.h"
#include "script/scene_calls.h"
#include "script/script_context.h"

namespace {
constexpr int kMusicChannel = 0;
}

// Sets the level and nothing more; forgetting and stopping the music is done at the end of
// FadeOut. Without a sound object the call does nothing.
void SetBgmFadeLevelAndForget(int level) {
  if (g_GameCalls.sound) g_GameCalls.sound->SetBgmFadeLevel(level);
}

CHMode::CHMode() {
  ResetGalleryButtons(m_Buttons);
  m_nPage = -1;  // the first opening starts at list 0, page 0
}

int CHMode::Run(plat::HWND hWnd, CKeyManager* keyManager, IWinHookList* hooks, const ScreenDesc& screen,
                const ScreenDesc& secondary, const ScreenDesc& scene, const std::string& exeDir) {
  if (!RunGallery(hWnd, keyManager, hooks, screen, secondary, scene, exeDir, "Album Surface の作成に失敗しました。"))
    return -1;
  // The place is kept only after a replay was chosen; leaving by return or cancel makes the next
  // opening start at the first list.
  if (!m_bReplayChosen) m_nPage = -1;
  return m_nResult;
}

void CHMode::Leave() {
  FreeList();
  // What the replay leaves behind: no backlog of the story before it, no skipping into it.
  ScrGetCalls().scene->ClearBacklog();
  if (!KeyPressed(KM_CTRL)) ScrGetCalls().scene->SetSkipState(1);
}

void CHMode::CountLists() {
  // Has to see the -1 before Init turns it into page 0, or the old list number would survive a
  // fresh start.
  if (m_nPage == -1) m_nList = 0;
  m_nListCount = CountGalleryLists(m_strExeDir, "hmlist");
}

bool CHMode::LoadList() {
  // Emptied first, so a failed load leaves no records and m_nItems at 0 rather than the previous
  // list.
  FreeList();
  if (!LoadGalleryList(m_hWndOwner, m_strExeDir, "hmlist", m_nList, ParseHmList, &m_List, &m_nReportedLists)) return false;
  m_nItems = static_cast<int>(m_List.records.size());
  return true;
}

void CHMode::FreeList() {
  m_List = GalleryList();
  m_nItems = 0;
}

void CHMode::ScanPage() {
  ScanButtons();
  // With nine slots, page 2 of a 25-entry list covers records 18 to 24 and fills slots 0 to 6.
  int first = m_nPage * kGallerySlots;
  int end = std::min(first + kGallerySlots, m_nItems);
  for (int e = std::max(first, 0); e < end; ++e) {
    GalleryRecord& r = m_List.records[e];
    if (GlobalVarExists(r.szName)) {
      r.nFlag = 1;
      m_bSlotUnlocked[e - first] = 1;
    }
  }
}

bool CHMode::LoadPagePictures(bool background, bool fixed) {
  char name[32];
  bool ok = true;
  if (background) {
    std::snprintf(name, sizeof name, "hm_bk%01d.bmp", m_nList);
    ok = ok && LoadScreenPicture(name, &m_BackSurface);
  }
  if (fixed) ok = ok && LoadScreenPicture("hm_cp.abm", &m_ChipSurface);
  // List 3, page 4 gives "hm304.bmp". The background depends on the list alone, and the two fixed
  // pictures on neither, so Init is the one caller that loads them.
  std::snprintf(name, sizeof name, "hm%01d%02d.bmp", m_nList, m_nPage);
  ok = ok && LoadScreenPicture(name, &m_ThumbSurface);
  if (fixed) ok = ok && LoadScreenPicture("hm_no.abm", &m_LockedSurface);
  if (!ok) {
    m_nResult = -1;
    m_bLoop = 0;
  }
  return ok;
}

void CHMode::Init() {
  m_bLoop = 1;
  m_nResult = 0;
  if (m_nPage == -1) m_nPage = 0;
  m_bReplayChosen = 0;
  m_nHover = m_nPrevHover = kGalleryNoButton;
  bool listed = LoadList();
  if (listed) m_nPageCount = PageCountFor(m_nItems);
  // A page kept from before that the list no longer has: its first page.
  if (m_nPage >= m_nPageCount) m_nPage = 0;
  ScanPage();
  if (!listed) {
    m_nResult = -1;
    m_bLoop = 0;
    return;
  }
  if (!LoadPagePictures(true, true)) return;
  FadeIn();
}

void CHMode::OnDecide() {
  int i = m_nHover;
  // The tab of the list already shown is ignored, without even a pressed image.
  if (i < 10 && i == m_nList) return;
  if (i != kGalleryNoButton) {
    DrawButton(i, true);
    PaintAll();
    WaitRelease(KM_DECIDE);
  }
  if (i < 10) {
    m_nList = i;
    if (!LoadList()) {
      m_nResult = -1;
      m_bLoop = 0;
      return;
    }
    m_nPageCount = PageCountFor(m_nItems);
    m_nPage = 0;
    ScanPage();
    if (!LoadPagePictures(true, false)) return;
    Redraw();
  } else if (i < 20) {
    m_nPage = i - 10;
    ScanPage();
    if (!LoadPagePictures(false, false)) return;
    DrawAllButtons();
  } else if (i == kGalleryReturn) {
    // Set before the fade, so the script gets its answer even when the fade is cut short.
    ScrSetRegInt(-1);
    FadeOut(false);
    m_bLoop = 0;
  } else if (i < kGalleryButtons) {
    DecideEntry();
  }
  PaintAll();
  while (KeyPressed(KM_DECIDE) && PumpFrame()) {
  }
}

void CHMode::DecideEntry() {
  // On page 1 the third slot gives 9 + 2 = 11. The last page may have empty slots, so the index is
  // checked against m_nItems.
  int e = m_nPage * kGallerySlots + m_nHover - kGalleryFirstSlot;
  if (e >= 0 && e < m_nItems && m_List.records[e].nFlag == 1) {
    ScrSetRegInt(m_List.records[e].nValue);
    FadeOut(true);
    m_bLoop = 0;
    m_bReplayChosen = 1;
    return;
  }
  // A locked or empty slot changes nothing; the redraw clears the pressed image that OnDecide
  // drew.
  DrawAllButtons();
}

void CHMode::OnCancel() {
  WaitRelease(KM_CANCEL);
  ScrSetRegInt(-1);
  FadeOut(false);
  m_bLoop = 0;
  WaitRelease(KM_CANCEL);
}

void CHMode::FadeOut(bool music) {
  PixBltCopy(&m_BackupSurface, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  if (!g_bSkipEffects) {
    for (int n = 0; n < 7; ++n) {
      // The picture level falls 224, 192 to 32 while the music level rises 31, 63 to 223; the two
      // always add up to 255.
      int a = 224 - 32 * n, k = 31 + 32 * n;
      plat::DWORD start = ZorClock();
      FadeTableStep(&m_ScreenView, &m_BackupSurface, FadeRow(m_pFadeTable, a));
      PaintAll();
      if (music) SetBgmFadeLevelAndForget(k);
      // When the wait is ended from outside, the fade stops here and the music is neither
      // forgotten nor stopped. Ctrl only skips the remaining steps.
      if (!WaitSince(start, kScreenFadeStepMs)) return;
      KeyPressed(KM_DECIDE);
      if (KeyPressed(KM_CTRL)) break;
    }
  }
  PixFillRect(&m_ScreenView, 0, 0, 1280, 720, 0);
  PaintAll();
  if (music && g_GameCalls.sound) {
    g_GameCalls.sound->ForgetBgm();
    g_GameCalls.sound->StopChannel(kMusicChannel);
  }
}
