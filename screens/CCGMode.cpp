/*
 * Drives the picture gallery's grid: a list is loaded, ScanPage counts what is unlocked on the
 * current page, LoadPagePictures reads that page's pictures, and drawing uses both results. Init
 * does all of this once and fades in, while OnDecide repeats just the part that a new list or page
 * makes stale. ScanPage has to follow the list load, since it walks m_List.records. A failed list
 * or picture load sets m_nResult to -1 and clears m_bLoop, and Run passes that result on.
 */
#include "screens/CCGMode.h"

#include <cstdio>
#include <cstring>

#include "app/CKeyManager.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/game_calls.h"
#include "base/program_clock.h"
#include "gfx/CAntiFont.h"
#include "gfx/pix_copy.h"
#include "platform/msgbox.h"
#include "screens/gallery_support.h"
#include "screens/screen_fades.h"

CCGMode::CCGMode() {
  ResetGalleryButtons(m_Buttons);
  AnimImageInit(&m_ViewImage);
}

CCGMode::~CCGMode() { AnimImageRelease(&m_ViewImage); }

int CCGMode::Run(plat::HWND hWnd, CKeyManager* keyManager, IWinHookList* hooks, const ScreenDesc& screen,
                 const ScreenDesc& secondary, const ScreenDesc& scene, const std::string& exeDir) {
  return RunGallery(hWnd, keyManager, hooks, screen, secondary, scene, exeDir,
                    "Album Backup Surface の作成に失敗しました。")
             ? m_nResult
             : -1;
}

void CCGMode::Leave() {
  // The image is initialised again after its release because the destructor releases it once more.
  AnimImageRelease(&m_ViewImage);
  AnimImageInit(&m_ViewImage);
  FreeList();
  if (m_bHaveScene) PixBltCopy(&m_ScreenView, &m_SceneView, 0, 0, 1280, 720, 0, 0);
  PaintAll();
}

void CCGMode::CountLists() {
  m_nList = 0;
  m_nListCount = CountGalleryLists(m_strExeDir, "cglist");
}

bool CCGMode::LoadList() {
  // The old list goes first, so a failed load leaves m_nItems at 0.
  FreeList();
  if (!LoadGalleryList(m_hWndOwner, m_strExeDir, "cglist", m_nList, ParseCGList, &m_List, &m_nReportedLists)) return false;
  m_nItems = static_cast<int>(m_List.nGroups);
  return true;
}

bool CCGMode::ReloadList() {
  if (!LoadList()) return false;
  m_nPageCount = PageCountFor(m_nItems);
  m_nPage = 0;
  return true;
}

void CCGMode::FreeList() {
  m_List = GalleryList();
  m_nItems = 0;
}

int CCGMode::GroupFirstRecord(int g) const {
  // A group out of range gives the record count, one past the last record, which ScanPage
  // recognises as nothing to scan.
  if (g < 0 || g >= static_cast<int>(m_List.groupFirst.size())) return static_cast<int>(m_List.records.size());
  return static_cast<int>(m_List.groupFirst[g]);
}

void CCGMode::ScanPage() {
  ScanButtons();
  for (int s = 0; s < kGallerySlots; ++s) m_nUnlocked[s] = m_nTotal[s] = 0;
  int first = m_nPage * kGallerySlots;
  // The last page may be short: with nine slots and 20 groups, page 2 covers groups 18 and 19 and
  // fills slots 0 and 1.
  int end = std::min(first + kGallerySlots, m_nItems);
  auto& recs = m_List.records;
  for (int g = first; g < end; ++g) {
    int s = g - first;
    int r = GroupFirstRecord(g);
    if (r >= static_cast<int>(recs.size())) continue;
    uint32_t id = recs[r].nGroup;
    // The records of a group must be adjacent, as the walk stops at the first different nGroup.
    // Unusable records count towards the total but cannot be unlocked.
    for (; r < static_cast<int>(recs.size()) && recs[r].nGroup == id; ++r) {
      ++m_nTotal[s];
      if (recs[r].bUsable && GlobalVarExists(recs[r].szName)) {
        recs[r].nFlag = 1;
        ++m_nUnlocked[s];
        m_bSlotUnlocked[s] = 1;
      }
    }
  }
}

bool CCGMode::LoadPagePictures(bool background, bool fixed) {
  char name[32];
  bool ok = true;
  if (background) {
    std::snprintf(name, sizeof name, "cgm_bk%01d.bmp", m_nList);
    ok = ok && LoadScreenPicture(name, &m_BackSurface);
  }
  if (fixed) ok = ok && LoadScreenPicture("cgm_cp.abm", &m_ChipSurface);
  // List 1, page 2 gives "cgm102.bmp".
  std::snprintf(name, sizeof name, "cgm%01d%02d.bmp", m_nList, m_nPage);
  ok = ok && LoadScreenPicture(name, &m_ThumbSurface);
  if (fixed) ok = ok && LoadScreenPicture("cgm_no.abm", &m_LockedSurface);
  if (!ok) {
    m_nResult = -1;
    m_bLoop = 0;
  }
  return ok;
}

void CCGMode::Init() {
  m_bLoop = 1;
  m_nResult = 0;
  m_nHover = m_nPrevHover = kGalleryNoButton;
  bool listed = ReloadList();
  // Runs even after a failed load; m_nItems is 0 then, so the counts are just zeroed.
  ScanPage();
  if (!listed) {
    m_nResult = -1;
    m_bLoop = 0;
    return;
  }
  if (!LoadPagePictures(true, true)) return;
  FadeToBlack();
  if (!m_bLoop) return;
  FadeIn();
}

void CCGMode::DrawSlotContent(int s, int tint, CBuffer* target) {
  DrawSlotTile(s, tint, target);
  DrawCount(s, target);
}

void CCGMode::DrawCount(int s, CBuffer* target) {
  if (!m_bSlotUnlocked[s] || !target->m_pBits || target->Width() != 1280 || target->Height() != 720) return;
  const ModeButton& b = m_Buttons[kGalleryFirstSlot + s];
  char text[32];
  int n = std::snprintf(text, sizeof text, "%d/%d", m_nUnlocked[s], m_nTotal[s]);
  // Right-aligned at 9 pixels a character: "3/12" has n = 4 and starts 40 pixels left of the
  // slot's right edge.
  g_AntiFont.DrawText(b.x + b.w - 4 - 9 * n, text, target->m_pBits, 0xFFFFFF, b.y + 2, n);
}

void CCGMode::FadeToBlack() {
  // The fade reads from a copy because it draws over the screen itself.
  PixBltCopy(&m_AlbumSurface, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  if (!TableFade(&m_AlbumSurface, 224, 32, -32, m_nStepDelay)) return;
  PixFillRect(&m_ScreenView, 0, 0, 1280, 720, 0);
  PaintAll();
}

void CCGMode::FadeOut() {
  PixBltCopy(&m_BackupSurface, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  if (!TableFade(&m_BackupSurface, 224, 32, -32, kScreenFadeStepMs)) return;
  PixFillRect(&m_ScreenView, 0, 0, 1280, 720, 0);
  PaintAll();
}

void CCGMode::FadeInSaved() {
  if (m_SceneView.m_pBits) TableFade(&m_SceneView, 32, 224, 32, kScreenFadeStepMs);
}

void CCGMode::OnDecide() {
  int i = m_nHover;
  // Numbers below 10 are lists and 10 to 19 are pages; choosing the list already shown does
  // nothing.
  if (i < 10 && i == m_nList) return;
  if (i != kGalleryNoButton) {
    DrawButton(i, true);
    PaintAll();
    WaitRelease(KM_DECIDE);
  }
  if (i < 10) {
    m_nList = i;
    if (!ReloadList()) {
      m_nResult = -1;
      m_bLoop = 0;
      return;
    }
    ScanPage();
    // The chip and locked pictures are the same for every list, so only background and thumbnails
    // are read.
    if (!LoadPagePictures(true, false)) return;
    Redraw();
  } else if (i < 20) {
    m_nPage = i - 10;
    ScanPage();
    if (!LoadPagePictures(false, false)) return;
    DrawAllButtons();
  } else if (i == kGalleryReturn) {
    FadeOut();
    FadeInSaved();
    m_bLoop = 0;
  } else if (i < kGalleryButtons) {
    DrawButton(i, false);
    PaintAll();
    OpenViewer();
  }
  PaintAll();
  while (KeyPressed(KM_DECIDE) && PumpFrame()) {
  }
}

void CCGMode::OnCancel() {
  WaitRelease(KM_CANCEL);
  FadeOut();
  FadeInSaved();
  m_bLoop = 0;
  // Catches a cancel key pressed again during the fades.
  WaitRelease(KM_CANCEL);
}
