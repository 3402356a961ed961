// The save and load screen's run and its page view: the slot rows, page tabs, back button, the
// quick row of the load direction, the newest mark and the thumbnail of the slot under the cursor.
#include "screens/CSaveMode.h"

#include <cstdlib>
#include <cstring>

#include "app/CKeyManager.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/cursor_game_pos.h"
#include "app/game_calls.h"
#include "gfx/CAntiFont.h"
#include "gfx/GrpFile.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_copy.h"
#include "gfx/pix_scale.h"
#include "save/game_save.h"
#include "screens/screen_runner.h"
#include "screens/screen_sound.h"

// Rows lie 60 apart but are 56 high, so a 4-pixel strip between two slots belongs to neither: row
// 3 covers y 276 to 331 and row 4 starts at 336.
#define SLOT(r) {664, 96 + 60 * (r), 560, 56, 0, 0, 0, 56, 0, 112, 0, 0, 0, 0}
#define TAB(k) {710 + 48 * (k), 41, 48, 48, 48 * (k), 168, 48 * (k), 216, 48 * (k), 264, 48 * (k), 168, 0, 0}
// The order is fixed by kBackRow to kQuickRow and by the tests for rows 0 to 9 and 10 to 19. The
// mark's 505, 3 is an offset inside a slot row, not a screen position: on row 0 it lands at 1169,
// 99 and ends at 1241, 17 pixels past the row's edge at 1224.
const ModeButton g_SaveModeButtons[24] = {
    SLOT(0), SLOT(1), SLOT(2), SLOT(3), SLOT(4), SLOT(5), SLOT(6), SLOT(7), SLOT(8), SLOT(9),
    TAB(0),  TAB(1),  TAB(2),  TAB(3),  TAB(4),  TAB(5),  TAB(6),  TAB(7),  TAB(8),  TAB(9),
    {256, 632, 128, 48, 480, 168, 480, 216, 480, 264, 480, 168, 0, 0},
    {505, 3, 72, 32, 608, 168, 608, 168, 608, 168, 608, 168, 0, 0},
    {43, 157, 560, 315, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {40, 536, 560, 56, 0, 0, 0, 56, 0, 112, 0, 0, 0, 0},
};
#undef SLOT
#undef TAB

const ModeButton g_SaveDialogRows[4] = {
    {172, 126, 1016, 408, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {524, 386, 104, 48, 0, 408, 0, 456, 0, 504, 0, 408, 0, 0},
    {708, 386, 80, 48, 104, 408, 104, 456, 104, 504, 104, 408, 0, 0},
    {384, 336, 512, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

namespace {
// One row of voices: a slot chosen for saving, the save written, a slot chosen for loading.
const char* const kVoices[1][3] = {{"aa_sys05", "aa_sys06", "aa_sys07"}};
// Indexed by m_nDirection, so the save names must stay first. Init loads each set in this order:
// background, button parts, dialog parts.
const char* const kPictures[2][3] = {{"save_bk.bmp", "save_cp.abm", "save_yn.abm"},
                                     {"load_bk.bmp", "load_cp.abm", "load_yn.abm"}};

// Null when there is no m_pZor, so each use has to test the pointer first.
int* InTickFlag() { return g_cApp.m_pZor ? &g_cApp.m_pZor->m_bInTick : nullptr; }

// The point lies well inside the row, so HitTest finds that same row once the cursor has been put
// there. Row 0 gives 664 + 280 = 944 and 96 + 28 = 124.
plat::POINT CentreOf(int row) {
  const ModeButton& b = g_SaveModeButtons[row];
  return {b.x + b.w / 2, b.y + b.h / 2};
}

// The whole file of a run-packed picture decoded into the picture; 0 when it is absent or cannot
// be decoded.
int LoadAbmImage(const char* name, CBuffer* picture) {
  size_t size = 0;
  uint8_t* file = ReadGrpFileCmp(name, &size);
  if (!file) return 0;
  int decoded = GrpDecodeAbm(file, size, picture);
  std::free(file);
  return decoded;
}
}  // namespace

// Sets up the views and surfaces, runs the screen, then undoes it all. The early returns come
// before the tick flag is changed, so they have only pictures to give back.
int CSaveMode::Run(int direction, const ScreenDesc& vs4, const ScreenDesc& secondary, const ScreenDesc& vs3,
                   plat::HWND hWnd, CKeyManager* keyManager, IWinHookList* hooks) {
  if (!m_hArrow) m_hArrow = plat::LoadCursor(nullptr, plat::IDC_ARROW);
  if (m_bClosed) return -1;
  HookIn(hWnd, vs4, keyManager, hooks);
  m_hWndOwner = hWnd;
  m_nDirection = direction == kLoad ? kLoad : kSave;
  m_nResult = -1;  // nothing is painted for a screen that cannot run
  AttachView(&m_ScreenView, vs4);
  AttachView(&m_SecondaryView, secondary);
  if (m_nDirection == kLoad) AttachView(&m_Vs3View, vs3);
  // The screen as it was found: what the save's thumbnail shows and what comes back on leaving.
  if (!m_ScreenView.m_pBits || !m_SecondaryView.m_pBits) {
    ReleasePictures();
    return -1;
  }
  PixBltCopy(&m_SecondaryView, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  // The chain stops at the first surface that cannot be made. ReleasePictures then clears all
  // five, whether or not each was reached.
  bool made = MakeScreenSurface(&m_BackSurface, 1280, 720, hWnd, "Back Surface の作成に失敗しました。") &&
              MakeScreenSurface(&m_ChipSurface, 680, 312, hWnd, "Chip Surface の作成に失敗しました。") &&
              MakeScreenSurface(&m_YesNoSurface, 1016, 552, hWnd, "YesNo Surface の作成に失敗しました。") &&
              MakeScreenSurface(&m_CaptureSurface, kThumbWidth, kThumbHeight, hWnd,
                                "Capture Surface の作成に失敗しました。") &&
              MakeScreenSurface(&m_BackupSurface, 1280, 720, hWnd, "Backup Surface の作成に失敗しました。");
  if (!made) {
    ReleasePictures();
    return -1;
  }

  // The flag is held at 0 while the screen runs and gets its old value back at the end, not simply
  // 1, because it may have been 0 already.
  int* inTick = InTickFlag();
  const int keptInTick = inTick ? *inTick : 0;
  if (inTick) *inTick = 0;
  m_Font.Create(m_Screen.hdc, 16);
  Execute();

  m_Font.Delete();
  m_EditWnd.Show(plat::SW_HIDE);
  m_EditWndFull.Show(plat::SW_HIDE);
  m_bEditActive = 0;
  const int result = m_nResult;
  // After a successful load the picture found on entry belongs to the game that was left, so it
  // must not be copied back. A save, a cancel or a failure does restore it.
  const bool loaded = m_nDirection == kLoad && result > 0;
  if (!loaded) {
    m_nResult = 0;  // the found picture is painted whatever the outcome
    PixBltCopy(&m_ScreenView, &m_SecondaryView, 0, 0, 1280, 720, 0, 0);
    PaintAll();
  } else {
    StopSeSlot0();
    if (CZorBase* zor = g_cApp.m_pZor) zor->m_bSaveEnabled = zor->m_bLoadEnabled = 1;
  }
  // The true result returns only after PaintAll has run with 0 in its place. The surfaces and
  // views go after that, since the restoring copy still reads m_SecondaryView.
  m_nResult = result;
  ReleasePictures();
  if (inTick) *inTick = keptInTick;
  return m_nResult;
}

// Only the five surfaces made by Run are released. The views lie over the caller's pictures and
// are just blanked, which also keeps a later run from using stale ones.
void CSaveMode::ReleasePictures() {
  for (CBuffer* b : {&m_BackSurface, &m_ChipSurface, &m_YesNoSurface, &m_BackupSurface, &m_CaptureSurface}) {
    b->Release();
    *b = CBuffer();
  }
  m_ScreenView = m_SecondaryView = m_Vs3View = CBuffer();
}

// Works without hooks, page or dialog: attach the screen, scale it, write slot 100. It borrows
// m_CaptureSurface and empties it again, and gives 0 when the view or the surface cannot be had.
int CSaveMode::QuickSave(const ScreenDesc& vs4, plat::HWND hWnd) {
  m_hWndOwner = hWnd;
  CBuffer screen;
  if (!AttachView(&screen, vs4)) return 0;
  if (!MakeScreenSurface(&m_CaptureSurface, kThumbWidth, kThumbHeight, hWnd, "Capture Surface の作成に失敗しました。"))
    return 0;
  // Cleared so that a comment left from an earlier save does not go along with the quick save.
  g_szSaveComment[0] = '\0';
  CaptureThumbnail(&screen);
  const int saved =
      g_GameCalls.save->SaveGame(kQuickSlotIndex, m_CaptureSurface.m_pBits, kThumbWidth, kThumbHeight);
  m_CaptureSurface.Release();
  m_CaptureSurface = CBuffer();
  // Set only on success; a failed quick save leaves the earlier m_nResult standing.
  if (saved) m_nResult = SlotFileNumber(kQuickSlotIndex);
  return saved;
}

// Exact halves and quarters have their own scalers; both quotient and remainder are tested so that
// no near miss gets in. A 1120 x 630 source is an exact 2 and 2240 x 1260 an exact 4, but 1280 /
// 560 is 2 with 160 left over and takes the stretch.
void CSaveMode::CaptureThumbnail(const CBuffer* from) {
  const int w = from->Width(), h = from->Height();
  const bool exact2 = w / kThumbWidth == 2 && w % kThumbWidth == 0 && h / kThumbHeight == 2 && h % kThumbHeight == 0;
  const bool exact4 = w / kThumbWidth == 4 && w % kThumbWidth == 0 && h / kThumbHeight == 4 && h % kThumbHeight == 0;
  if (exact2)
    PixDownscale2x(&m_CaptureSurface, 0, 0, kThumbWidth, kThumbHeight, from, 0, 0);
  else if (exact4)
    PixDownscale4x(&m_CaptureSurface, 0, 0, kThumbWidth, kThumbHeight, from, 0, 0);
  else  // the 1280 x 720 screen: nearest neighbour
    PixBltStretch(&m_CaptureSurface, 0, 0, kThumbWidth, kThumbHeight, from, 0, 0, w, h, 0);
}

// The page starts at 0 and FindNewestSave may move it, so that call must come before
// BuildPageLabels reads m_nPage. If a picture is missing, the result is -1, the loop ends and no
// page is drawn.
void CSaveMode::Init() {
  m_bLoop = 1;
  m_nResult = 0;
  m_nPage = 0;
  m_nHover = m_nPrevHover = m_nNewest = m_nDlgHover = m_nDlgPrevHover = kNone;
  m_nDlgResult = 0;
  FindNewestSave();
  BuildPageLabels();
  const char* const* names = kPictures[m_nDirection];
  if (!GrpLoadBmp(names[0], &m_BackSurface) || !LoadAbmImage(names[1], &m_ChipSurface) ||
      !LoadAbmImage(names[2], &m_YesNoSurface)) {
    m_nResult = -1;
    m_bLoop = 0;
    return;
  }
  DrawPage();
}

void CSaveMode::FindNewestSave() {
  // A slot file that is not a save goes aside before the list is read, so that it shows empty
  // and never carries the newest mark.
  for (int i = 0; i < 100; ++i) CheckSlotFile(i);
  // With the newest save at index 37 the screen opens on page 3, where row 7 carries the mark.
  // Without saves the page stays at 0.
  m_nNewest = ::FindNewestSave();
  // The screen opens on the page of the newest save, in both directions.
  if (m_nNewest != kNone) m_nPage = m_nNewest / 10;
}

// Refills m_aSlots for the current m_nPage, so it must run after each page change and before any
// row text is drawn. Row 7 of page 3 reads index 37. The quick slot is read again each time too.
void CSaveMode::BuildPageLabels() {
  for (int r = 0; r < 10; ++r) {
    const int index = 10 * m_nPage + r;
    CheckSlotFile(index);
    ReadSlotInfo(SlotLabel(index).c_str(), SlotFilePath(index, false).c_str(), &m_aSlots[r]);
  }
  CheckSlotFile(kQuickSlotIndex);
  ReadSlotInfo(SlotLabel(kQuickSlotIndex).c_str(), SlotFilePath(kQuickSlotIndex, false).c_str(), &m_Quick);
}

// Blends over what is already there and erases nothing. A caller that changes a button's image
// must first copy the background back, or the old image shows through.
void CSaveMode::DrawChip(int row, int sx, int sy) {
  const ModeButton& b = g_SaveModeButtons[row];
  PixBltAlpha(&m_ScreenView, &m_ChipSurface, b.x, b.y, b.w, b.h, sx, sy);
}

void CSaveMode::DrawPage() {
  PixBltCopy(&m_ScreenView, &m_BackSurface, 0, 0, 1280, 720, 0, 0);
  for (int r = 0; r < 10; ++r) DrawChip(r, g_SaveModeButtons[r].normalX, g_SaveModeButtons[r].normalY);
  for (int r = 0; r < 10; ++r) DrawSlotText(r);
  for (int row = 10; row < 20; ++row) DrawChip(row, g_SaveModeButtons[row].normalX, g_SaveModeButtons[row].normalY);
  // The loop above has already drawn this tab in its normal image, so its place is wiped before
  // the current-page image goes on.
  const ModeButton& tab = g_SaveModeButtons[10 + m_nPage];
  PixBltCopy(&m_ScreenView, &m_BackSurface, tab.x, tab.y, tab.w, tab.h, tab.x, tab.y);
  DrawChip(10 + m_nPage, tab.fourthX, tab.fourthY);
  DrawChip(kBackRow, g_SaveModeButtons[kBackRow].normalX, g_SaveModeButtons[kBackRow].normalY);
  if (m_nDirection == kLoad) {
    DrawChip(kQuickRow, g_SaveModeButtons[kQuickRow].normalX, g_SaveModeButtons[kQuickRow].normalY);
    DrawSlotText(kQuickRow);
  }
  ShowThumbnail(m_nHover >= 0 && m_nHover < 10 ? IndexOfRow(m_nHover)
                : m_nHover == kQuickRow && m_nDirection == kLoad ? kQuickSlotIndex
                                                                 : kNone,
                1);
  PaintAll();
}

// No full background copy is needed here, because DrawButton restores the background under each
// row. The loop ends at the back button, which leaves out the mark and thumbnail rows.
void CSaveMode::RedrawPage() {
  for (int row = 0; row <= kBackRow; ++row) DrawButton(row, 0);
  if (m_nDirection == kLoad) DrawButton(kQuickRow, 0);
}

void CSaveMode::DrawSlotText(int row) {
  const ModeButton& b = g_SaveModeButtons[row];
  const SlotInfo& slot = SlotOfRow(row);
  uint8_t* frame = m_ScreenView.m_pBits;
  g_AntiFont.DrawText(b.x + 56, slot.szLine, frame, 0xFFFFFF, b.y + 10, static_cast<int>(std::strlen(slot.szLine)));
  if (!SlotLineEmpty(slot))
    g_AntiFont.DrawText(b.x + 110, slot.szComment, frame, 0xFFFFFF, b.y + 28,
                        static_cast<int>(std::strlen(slot.szComment)));
  // The comparison uses the index over all pages, so the mark appears only while the page holding
  // that save is shown.
  if (row != kQuickRow && IndexOfRow(row) == m_nNewest) {
    const ModeButton& mark = g_SaveModeButtons[kMarkRow];
    PixBltAlpha(&m_ScreenView, &m_ChipSurface, b.x + mark.x, b.y + mark.y, mark.w, mark.h, mark.normalX, mark.normalY);
  }
}

// The thumbnail is built in m_CaptureSurface, the same surface CaptureThumbnail fills for a save,
// so whichever ran last decides what it holds. With show 0 only the surface changes, not the
// screen.
void CSaveMode::ShowThumbnail(int index, int show) {
  const ModeButton& t = g_SaveModeButtons[kThumbRow];
  // The background's thumbnail place first: a missing, empty or short file shows it.
  PixBltCopy(&m_CaptureSurface, &m_BackSurface, 0, 0, t.w, t.h, t.x, t.y);
  if (index != kNone) ReadThumbnail(index, m_CaptureSurface.m_pBits, kThumbBytes);
  if (show) PixBltCopy(&m_ScreenView, &m_CaptureSurface, t.x, t.y, t.w, t.h, 0, 0);
}

// With kNone it clears the thumbnail, but only if a row was hovered before. OnFrame relies on this
// when the cursor leaves all rows: the old row is redrawn first, then this call empties the
// thumbnail place.
void CSaveMode::DrawButton(int row, int pressed) {
  if (row == kNone) {
    if (m_nPrevHover != kNone) ShowThumbnail(kNone, 1);
    return;
  }
  if (row < 0 || row > kQuickRow || row == kMarkRow || row == kThumbRow) return;
  if (row == kQuickRow && m_nDirection != kLoad) return;
  const ModeButton& b = g_SaveModeButtons[row];
  PixBltCopy(&m_ScreenView, &m_BackSurface, b.x, b.y, b.w, b.h, b.x, b.y);
  if (row < 10) {
    // The newest mark reaches past the row's right edge: a mark drawn before goes with the row.
    const ModeButton& mark = g_SaveModeButtons[kMarkRow];
    PixBltCopy(&m_ScreenView, &m_BackSurface, b.x + mark.x, b.y + mark.y, mark.w, mark.h, b.x + mark.x, b.y + mark.y);
  }
  int sx = b.normalX, sy = b.normalY;
  // The pressed image needs the row to be hovered as well; any other row gets its normal image
  // whatever the argument.
  if (row == m_nHover) {
    sx = pressed ? b.pressedX : b.hoverX;
    sy = pressed ? b.pressedY : b.hoverY;
  }
  DrawChip(row, sx, sy);
  if (row == m_nHover && (row < 10 || row == kQuickRow)) ShowThumbnail(IndexOfRow(row), 1);
  if (row < 10 || row == kQuickRow) DrawSlotText(row);
  // The current page's tab keeps its fourth image even under the cursor, so the image just drawn
  // is wiped and replaced.
  if (row == 10 + m_nPage) {
    PixBltCopy(&m_ScreenView, &m_BackSurface, b.x, b.y, b.w, b.h, b.x, b.y);
    DrawChip(row, b.fourthX, b.fourthY);
  }
}

// Answers whether the hovered row changed, not whether one was hit. It leaves m_nPrevHover alone;
// the caller updates that after redrawing.
int CSaveMode::HitTest() {
  m_nHover = kNone;
  for (int row = 0; row <= kBackRow; ++row)
    if (ModeButtonHit(g_SaveModeButtons[row], m_ptCursor)) {
      m_nHover = row;
      return m_nHover != m_nPrevHover;
    }
  if (m_nDirection == kLoad && ModeButtonHit(g_SaveModeButtons[kQuickRow], m_ptCursor)) m_nHover = kQuickRow;
  return m_nHover != m_nPrevHover;
}

void CSaveMode::OnFrame() {
  if (!HitTest()) return;
  // m_nHover is already the new row here, so the old one falls back to its normal image.
  // m_nPrevHover may change only after both calls, since DrawButton reads it for kNone.
  DrawButton(m_nPrevHover, 0);
  DrawButton(m_nHover, 0);
  m_nPrevHover = m_nHover;
  PaintAll();
}

void CSaveMode::OnDecide() {
  const int row = m_nHover;
  auto press = [&] {
    DrawButton(row, 1);
    PaintAll();
    WaitRelease(KM_DECIDE);
  };
  if (row >= 0 && row < 10 && m_nDirection == kSave) {
    // Saving keeps the screen open whatever the dialog answered, so several slots can be written
    // in one visit. The redraw afterwards puts the row back into its unpressed image.
    press();
    PlayVoice(kVoices[m_nVoiceRow][0]);
    ConfirmAndRun();
    DrawButton(row, 0);
  } else if (((row >= 0 && row < 10) || row == kQuickRow) && m_nDirection == kLoad) {
    // An empty slot is not offered for loading.
    if (SlotOfRow(row).bExists) {
      press();
      PlayVoice(kVoices[m_nVoiceRow][2]);
      // Only the answer 1 closes the screen; otherwise the player stays on the page and can choose
      // again.
      if (ConfirmAndRun() == 1)
        m_bLoop = 0;
      else
        DrawButton(row, 0);
    }
  } else if (row >= 10 && row < 20) {
    press();
    // Page, labels and redraw must follow in this order: row 13 makes page 3, the labels are read
    // for it, and only then do the rows show the new text.
    m_nPage = row - 10;
    BuildPageLabels();
    RedrawPage();
  } else if (row == kBackRow) {
    press();
    m_bLoop = 0;
  }
  PaintAll();
  WaitRelease(KM_DECIDE);
}

// m_nResult is left as it is, so a save made earlier in the visit is still reported after a
// cancel.
void CSaveMode::OnCancel() {
  WaitRelease(KM_CANCEL);
  m_bLoop = 0;
  WaitRelease(KM_CANCEL);
}

// With nothing hovered, any arrow goes to slot row 0. Otherwise up from the top slot leads to the
// current page's tab, row 13 on page 3, and down from the last slot leads to the back button.
int CSaveMode::ArrowTarget(int mask) const {
  const int h = m_nHover;
  const int tab = 10 + m_nPage;
  if (h == kNone) return 0;
  if (h >= 0 && h < 10) {
    switch (mask) {
      case KM_UP: return h == 0 ? tab : h - 1;
      case KM_DOWN: return h == 9 ? kBackRow : h + 1;
      case KM_LEFT: return m_nDirection == kLoad ? kQuickRow : kNone;
      default: return kNone;
    }
  }
  if (h >= 10 && h < 20) {
    switch (mask) {
      case KM_DOWN: return 0;
      case KM_LEFT: return h > 10 ? h - 1 : kNone;
      case KM_RIGHT: return h < 19 ? h + 1 : kNone;
      default: return kNone;
    }
  }
  if (h == kBackRow) return mask == KM_UP ? 9 : kNone;
  if (h == kQuickRow) return mask == KM_UP ? tab : mask == KM_RIGHT ? 0 : kNone;
  return kNone;
}

// Moves the cursor and nothing else; the highlight follows when OnFrame next runs HitTest. Waiting
// for the release makes one press one step.
void CSaveMode::MoveByArrow(int mask) {
  WaitRelease(mask);
  const int target = ArrowTarget(mask);
  if (target != kNone) {
    plat::POINT p = CentreOf(target);
    SetCursorGamePos(&g_cApp, &p);
  }
  WaitRelease(mask);
}

void CSaveMode::PlayVoice(const char* name) {
  // Silent while Ctrl is held, and once the loop has been ended.
  if (KeyPressed(KM_CTRL) || !m_bLoop) return;
  PlaySystemVoice(name);
}
