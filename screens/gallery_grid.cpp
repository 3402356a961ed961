/*
 * Runs a picture gallery's grid: list tabs, page buttons, a return button and nine thumbnail
 * slots, kept in one button table. RunGallery prepares views and surfaces, runs the modal loop and
 * tears everything down again. ScanButtons records which buttons exist, HitTest and UpdateHover
 * follow the cursor, and the drawing methods rebuild each button from the clean background in
 * m_BackSurface. The button number links it all: 0 to 9 are tabs, 10 to 19 pages, then the return
 * button and the slots.
 */
#include "screens/gallery_grid.h"

#include <cstring>

#include "app/CKeyManager.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/cursor_game_pos.h"
#include "base/program_clock.h"
#include "base/setting_globals.h"
#include "gfx/GrpFile.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_copy.h"
#include "gfx/pix_tint.h"
#include "screens/gallery_support.h"
#include "screens/screen_fades.h"

namespace {

// The position in the table is the button number, so rows cannot be reordered without changing the
// range tests in the methods below.
const ModeButton kRows[kGalleryButtons] = {
    {0, 104, 232, 128, 0, 0, 0, 128, 0, 256, 0, 0, 0, 0},
    {0, 264, 232, 128, 232, 0, 232, 128, 232, 256, 0, 0, 0, 0},
    {0, 424, 232, 128, 464, 0, 464, 128, 464, 256, 0, 0, 0, 0},
    {0, 364, 208, 120, 624, 0, 624, 120, 624, 240, 0, 0, 0, 0},
    {0, 484, 208, 120, 832, 0, 832, 120, 832, 240, 0, 0, 0, 0},
    {130, 463, 184, 80, 768, 0, 768, 128, 768, 256, 0, 0, 0, 0},
    {1, 533, 184, 80, 512, 0, 512, 128, 512, 256, 0, 0, 0, 0},
    {577, 465, 184, 80, 504, 0, 504, 104, 504, 208, 0, 0, 0, 0},
    {655, 465, 184, 80, 576, 0, 576, 104, 576, 208, 0, 0, 0, 0},
    {733, 465, 184, 80, 648, 0, 648, 104, 648, 208, 0, 0, 0, 0},
    {790, 41, 48, 48, 0, 384, 0, 432, 0, 480, 0, 0, 0, 0},
    {838, 41, 48, 48, 48, 384, 48, 432, 48, 480, 0, 0, 0, 0},
    {886, 41, 48, 48, 96, 384, 96, 432, 96, 480, 0, 0, 0, 0},
    {934, 41, 48, 48, 144, 384, 144, 432, 144, 480, 0, 0, 0, 0},
    {982, 41, 48, 48, 192, 384, 192, 432, 192, 480, 0, 0, 0, 0},
    {1030, 41, 48, 48, 240, 384, 240, 432, 240, 480, 0, 0, 0, 0},
    {673, 85, 48, 48, 288, 384, 288, 432, 288, 480, 0, 0, 0, 0},
    {729, 85, 48, 48, 336, 384, 336, 432, 336, 480, 0, 0, 0, 0},
    {784, 85, 48, 48, 384, 384, 384, 432, 384, 480, 0, 0, 0, 0},
    {840, 85, 48, 48, 432, 384, 432, 432, 432, 480, 0, 0, 0, 0},
    {31, 614, 128, 48, 480, 384, 480, 432, 480, 480, 0, 0, 0, 0},
};

// A blit whose source rectangle is cut to what the source holds.
bool CutToSource(const CBuffer* src, int& srcX, int& srcY, int& w, int& h) {
  if (!src->m_pBits || srcX < 0 || srcY < 0) return false;
  if (w > src->Width() - srcX) w = src->Width() - srcX;
  if (h > src->Height() - srcY) h = src->Height() - srcY;
  return w > 0 && h > 0;
}

}  // namespace

void ResetGalleryButtons(ModeButton* table) {
  for (int i = 0; i < kGalleryButtons; ++i) {
    if (i < kGalleryFirstSlot) {
      table[i] = kRows[i];
      continue;
    }
    // Slot 4 has column 1 and row 1, so it stands at (530, 329) and takes its picture from (256,
    // 144) of the 768 x 432 thumbnail sheet. All image states share that source because slots
    // differ by tint only.
    int s = i - kGalleryFirstSlot, col = s % 3, row = s / 3;
    static const int xs[3] = {240, 530, 820}, ys[3] = {132, 329, 528};
    table[i] = {xs[col], ys[row], 256, 144, 256 * col, 144 * row, 256 * col, 144 * row, 256 * col, 144 * row, 0, 0, 0, 0};
  }
}

// Creation stops at the first failure and leaves the earlier surfaces in place; the caller must
// then call ReleaseSurfaces.
bool GalleryGrid::MakeSurfaces(const char* albumMessage) {
  return MakeScreenSurface(&m_BackSurface, 1280, 720, m_hWndOwner, "Back Surface の作成に失敗しました。") &&
         MakeScreenSurface(&m_ChipSurface, 696, 528, m_hWndOwner, "Chip Surface の作成に失敗しました。") &&
         MakeScreenSurface(&m_ThumbSurface, 768, 432, m_hWndOwner, "CGボタン Surface の作成に失敗しました。") &&
         MakeScreenSurface(&m_LockedSurface, 256, 144, m_hWndOwner, "CGボタン（非選択）Surface の作成に失敗しました。") &&
         MakeScreenSurface(&m_BackupSurface, 1280, 720, m_hWndOwner, "Backup Surface の作成に失敗しました。") &&
         MakeScreenSurface(&m_AlbumSurface, 1280, 720, m_hWndOwner, albumMessage);
}

void GalleryGrid::ReleaseSurfaces() {
  for (CBuffer* b : {&m_BackSurface, &m_ChipSurface, &m_ThumbSurface, &m_LockedSurface, &m_BackupSurface, &m_AlbumSurface}) {
    b->Release();
    *b = CBuffer();
  }
}

void GalleryGrid::ScanButtons() {
  for (int i = 0; i < 10; ++i) m_Buttons[i].nState = i < m_nListCount ? 1 : 0;
  for (int k = 0; k < 10; ++k) m_Buttons[10 + k].nState = k < m_nPageCount ? 1 : 0;
  m_Buttons[kGalleryReturn].nState = 1;
  for (int s = 0; s < kGallerySlots; ++s) {
    m_Buttons[kGalleryFirstSlot + s].nState = SlotHolds(s) ? 1 : 0;
    // Every slot is drawn as locked until its flag is set again after this scan.
    m_bSlotUnlocked[s] = 0;
  }
}

// The lowest button number wins where rectangles meet. Both edges count as inside, so x = 838
// belongs to buttons 10 and 11, and 10 is taken. The result only says whether the hover differs
// from m_nPrevHover.
int GalleryGrid::HitTest() {
  m_nHover = kGalleryNoButton;
  for (int i = 0; i < kGalleryButtons; ++i) {
    if (i < 10 && !TabShown(i)) continue;
    if (i >= 10 && i < 20 && !PageShown(i - 10)) continue;
    if (i >= kGalleryFirstSlot && !SlotHolds(i - kGalleryFirstSlot)) continue;
    if (ModeButtonHit(m_Buttons[i], m_ptCursor)) {
      m_nHover = i;
      break;
    }
  }
  return m_nHover != m_nPrevHover;
}

void GalleryGrid::UpdateHover() {
  if (!HitTest()) return;
  // HitTest has already moved m_nHover, so the old button is drawn at rest here. m_nPrevHover may
  // change only after this; numbers outside the table are ignored by DrawButton.
  DrawButton(m_nPrevHover, false);
  DrawButton(m_nHover, false);
  m_nPrevHover = m_nHover;
  PaintAll();
}

void GalleryGrid::DrawTabButton(int i, int image, CBuffer* target) {
  const ModeButton& b = m_Buttons[i];
  // The background is put back first because the image is alpha-blended and would otherwise mix
  // with the previous state.
  PixBltCopy(target, &m_BackSurface, b.x, b.y, b.w, b.h, b.x, b.y);
  int sx = image == 0 ? b.normalX : image == 1 ? b.hoverX : b.pressedX;
  int sy = image == 0 ? b.normalY : image == 1 ? b.hoverY : b.pressedY;
  int w = b.w, h = b.h;
  if (CutToSource(&m_ChipSurface, sx, sy, w, h)) PixBltAlpha(target, &m_ChipSurface, b.x, b.y, w, h, sx, sy);
}

void GalleryGrid::DrawSlotTile(int s, int tint, CBuffer* target) {
  const ModeButton& b = m_Buttons[kGalleryFirstSlot + s];
  // An unlocked slot copies its own tile from the sheet, while locked ones share the single tile
  // in m_LockedSurface, hence the source (0, 0).
  if (m_bSlotUnlocked[s])
    PixBltTintCopy(target, &m_ThumbSurface, b.x, b.y, b.w, b.h, b.normalX, b.normalY, 0, tint);
  else
    PixBltTintAlpha(target, &m_LockedSurface, b.x, b.y, b.w, b.h, 0, 0, 0, tint);
}

// The pressed flag counts only for the hovered button. The current page and the current list show
// their pressed image whether hovered or not. Slots use tint 128 at rest, 64 when hovered and 0
// when pressed.
void GalleryGrid::DrawButton(int i, bool pressed, CBuffer* t) {
  if (i < 0 || i >= kGalleryButtons) return;
  CBuffer* target = Target(t);
  const ModeButton& b = m_Buttons[i];
  bool hovered = i == m_nHover;
  int image = !hovered ? 0 : pressed ? 2 : 1;
  if (i == kGalleryReturn) {
    DrawTabButton(i, image, target);
  } else if (i >= 10 && i < 20) {
    if (!PageShown(i - 10)) return;
    DrawTabButton(i, i - 10 == m_nPage ? 2 : image, target);
  } else if (i < 10) {
    if (!TabShown(i)) return;
    DrawTabButton(i, i == m_nList ? 2 : image, target);
  } else {
    int s = i - kGalleryFirstSlot;
    // The background is restored even for a slot that holds nothing, which clears a thumbnail left
    // from another page.
    PixBltCopy(target, &m_BackSurface, b.x, b.y, b.w, b.h, b.x, b.y);
    if (SlotHolds(s)) DrawSlotContent(s, !hovered ? 128 : pressed ? 0 : 64, target);
  }
}

void GalleryGrid::DrawAllButtons() {
  for (int i = 0; i < kGalleryButtons; ++i) DrawButton(i, false);
}

void GalleryGrid::Compose(CBuffer* target) {
  PixBltCopy(target, &m_BackSurface, 0, 0, 1280, 720, 0, 0);
  int hover = m_nHover;
  m_nHover = kGalleryNoButton;  // the composed grid shows every button at rest
  for (int s = 0; s < kGallerySlots; ++s) DrawButton(kGalleryFirstSlot + s, false, target);
  for (int k = 0; k < 10; ++k) DrawButton(10 + k, false, target);
  for (int i = 0; i < 10; ++i) DrawButton(i, false, target);
  DrawButton(kGalleryReturn, false, target);
  m_nHover = hover;
}

// The sign of step gives the direction, and step must not be 0. Going from 32 to 224 by 32 makes
// seven passes. Ctrl and skipped effects still return 1, so the caller goes on to draw the final
// picture; 0 means that a pump ended the screen.
int GalleryGrid::TableFade(const CBuffer* src, int from, int to, int step, unsigned ms) {
  if (g_bSkipEffects) return 1;
  for (int a = from; step > 0 ? a <= to : a >= to; a += step) {
    plat::DWORD start = ZorClock();
    FadeTableStep(&m_ScreenView, src, FadeRow(m_pFadeTable, a));
    PaintAll();
    if (!WaitSince(start, ms)) return 0;
    KeyPressed(KM_DECIDE);  // asked, and the answer not used
    if (KeyPressed(KM_CTRL)) break;
  }
  return 1;
}

void GalleryGrid::FadeIn() {
  // The grid is composed off the screen first because each fade step needs the finished picture as
  // its source.
  Compose(&m_BackupSurface);
  if (!TableFade(&m_BackupSurface, 32, 224, 32, kScreenFadeStepMs)) return;
  PixBltCopy(&m_ScreenView, &m_BackupSurface, 0, 0, 1280, 720, 0, 0);
  PaintAll();
}

void GalleryGrid::Redraw() {
  Compose(&m_ScreenView);
  PaintAll();
}

// Returns the button an arrow leads to, or -1 for no move. The number may name a button that is
// not there, for instance an empty slot to the right, so Arrow checks nState before using it.
int GalleryGrid::ArrowTarget(int dir) const {
  enum { kUp, kDown, kLeft, kRight };
  const int none = -1, slot1 = kGalleryFirstSlot;
  int i = m_nHover;
  if (i == kGalleryNoButton || i < 0) return slot1;
  if (i < 10) {
    if (dir == kUp) return i > 0 ? i - 1 : none;
    // Down from the last list's tab goes to the return button; tabs beyond m_nListCount are not
    // shown.
    if (dir == kDown) return i == m_nListCount - 1 ? kGalleryReturn : i + 1;
    return dir == kRight ? slot1 : none;
  }
  if (i < 20) {
    int k = i - 10;
    if (dir == kDown) return slot1;
    if (dir == kLeft) return k > 0 ? i - 1 : none;
    if (dir == kRight) return k < m_nPageCount - 1 ? i + 1 : none;
    return none;
  }
  if (i == kGalleryReturn) {
    if (dir == kUp) {
      for (int r : {29, 26, 23})
        if (m_Buttons[r].nState == 1) return r;
      return none;
    }
    return dir == kRight ? slot1 : none;
  }
  int s = i - kGalleryFirstSlot;
  switch (dir) {
    // Slot 4 leads up to slot 1. From the top row the way goes to the current page's button, but
    // only when there are at least two pages.
    case kUp: return s >= 3 ? i - 3 : (m_nPageCount >= 2 ? 10 + m_nPage : none);
    case kDown: return s < 6 && m_Buttons[i + 3].nState == 1 ? i + 3 : kGalleryReturn;
    case kLeft: return s % 3 ? i - 1 : none;
    default: return s % 3 != 2 ? i + 1 : none;
  }
}

// Moves only the mouse cursor to the target's centre and leaves the hover to the usual hit test.
// The slot at (240, 132) puts it at (368, 204). The order of kMasks must match the direction
// numbers in ArrowTarget.
void GalleryGrid::Arrow(int dir) {
  static const int kMasks[4] = {KM_UP, KM_DOWN, KM_LEFT, KM_RIGHT};
  WaitRelease(kMasks[dir]);
  int t = ArrowTarget(dir);
  if (t >= 0 && t < kGalleryButtons && m_Buttons[t].nState == 1) {
    const ModeButton& b = m_Buttons[t];
    SetCursorGamePosXY(&g_cApp, b.x + b.w / 2, b.y + b.h / 2);
  }
  WaitRelease(kMasks[dir]);
}

// True means that the screen ran, with its outcome in m_nResult; false means that it was closed
// before or that its list, view or surfaces could not be set up.
bool GalleryGrid::RunGallery(plat::HWND hWnd, CKeyManager* keyManager, IWinHookList* hooks, const ScreenDesc& screen,
                             const ScreenDesc& secondary, const ScreenDesc& scene, const std::string& exeDir,
                             const char* albumMessage) {
  m_nResult = -1;
  if (m_bClosed) return false;
  HookIn(hWnd, screen, keyManager, hooks);
  m_hWndOwner = hWnd;
  m_strExeDir = exeDir;
  m_nReportedLists = 0;
  CountLists();
  if (!LoadList()) return false;
  if (!AttachView(&m_ScreenView, screen)) {
    FreeList();
    return false;
  }
  // This copy keeps the picture that was on the screen, so it has to come before the scene is
  // drawn over it below.
  if (AttachView(&m_SecondaryView, secondary)) PixBltCopy(&m_SecondaryView, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  m_bHaveScene = AttachView(&m_SceneView, scene);
  if (!MakeSurfaces(albumMessage)) {
    ReleaseSurfaces();
    FreeList();
    return false;
  }
  // The flag is cleared while the modal loop runs and then gets its old value back. The failure
  // returns all lie above this point, so they have nothing to restore.
  int* inTick = g_cApp.m_pZor ? &g_cApp.m_pZor->m_bInTick : nullptr;
  const int keptInTick = inTick ? *inTick : 0;
  if (inTick) *inTick = 0;
  m_Font.Create(m_Screen.hdc, 18);
  if (m_bHaveScene) PixBltCopy(&m_ScreenView, &m_SceneView, 0, 0, 1280, 720, 0, 0);
  PaintAll();
  Execute();
  StopScreenVoice();
  m_Font.Delete();
  ReleaseSurfaces();
  Leave();
  if (inTick) *inTick = keptInTick;
  return true;
}
