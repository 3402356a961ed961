// The save and load screen's dialog: its own yes/no box over the page, with the comment field in
// the save direction; and what YES does: the save with the typed comment and the thumbnail of the
// screen as the player left it, or the load.
#include <cstring>
#include <string>

#include "app/CKeyManager.h"
#include "app/app_base.h"
#include "app/cursor_game_pos.h"
#include "app/display_mode.h"
#include "app/game_calls.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_copy.h"
#include "platform/cp932.h"
#include "platform/edit.h"
#include "save/game_save.h"
#include "screens/CSaveMode.h"
#include "screens/screen_runner.h"
#include "screens/screen_sound.h"
#include "script/cmd_system.h"

namespace {
constexpr plat::POINT kYesCentre{576, 410};
constexpr plat::POINT kNoCentre{748, 410};
constexpr int kYes = 1, kNo = 2;

void PutCursor(plat::POINT p) { SetCursorGamePos(&g_cApp, &p); }
}  // namespace

int CSaveMode::ConfirmAndRun() {
  ScreenBoxScope open;  // no yes/no box of the game object over this one
  PixBltCopy(&m_BackupSurface, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  ShowDialog();
  DialogLoop();
  // A load leaves the loaded game's picture on the screen.
  if (m_nDirection == kLoad && m_nDlgResult == 1) return 1;
  m_EditWnd.Show(plat::SW_HIDE);
  m_EditWndFull.Show(plat::SW_HIDE);
  m_bEditActive = 0;
  PixBltCopy(&m_ScreenView, &m_BackupSurface, 0, 0, 1280, 720, 0, 0);
  if (m_nDirection == kSave && m_nDlgResult == 1) {
    BuildPageLabels();
    RedrawPage();
  }
  // After a save the capture holds the new thumbnail, after a refusal the slot's old one.
  const ModeButton& t = g_SaveModeButtons[kThumbRow];
  PixBltCopy(&m_ScreenView, &m_CaptureSurface, t.x, t.y, t.w, t.h, 0, 0);
  PaintAll();
  return m_nDlgResult;
}

void CSaveMode::ShowDialog() {
  m_bReturnPressed = 0;
  m_nDlgHover = m_nDlgPrevHover = kNone;
  m_nDlgResult = 0;
  const int rows = m_nDirection == kSave ? 4 : 3;
  for (int i = 0; i < rows; ++i) {
    const ModeButton& b = g_SaveDialogRows[i];
    PixBltAlpha(&m_ScreenView, &m_YesNoSurface, b.x, b.y, b.w, b.h, b.normalX, b.normalY);
  }
  PaintAll();
  plat::POINT yes = kYesCentre;
  GlideCursorToGamePos(&g_cApp, &yes);
  if (m_nDirection != kSave) return;
  PumpFrame();
  const std::string text = CutText(DefaultComment(m_aSlots[m_nHover], g_szMemo).c_str(), kTypedCommentBytes);
  PlaceEditWindow();
  CChildEditWnd* field = ActiveEdit();
  field->Show(plat::SW_SHOW);
  m_bEditActive = 1;
  plat::SendMessage(field->m_hWnd, plat::WM_SETTEXT, 0, reinterpret_cast<plat::LPARAM>(text.c_str()));
  plat::SendMessage(field->m_hWnd, plat::EM_SETSEL, 0, static_cast<plat::LPARAM>(text.size()));
}

int CSaveMode::DialogLoop() {
  static const int kGroups[] = {KM_DECIDE, KM_CANCEL, KM_UP, KM_DOWN, KM_LEFT, KM_RIGHT, KM_CTRL};
  while (PumpFrame() && m_nDlgResult == 0) {
    DialogOnFrame();
    if (ActiveEdit()->IsComposing()) {
      // Keys typed into the input method do nothing on the screen.
      for (int mask : kGroups)
        if (KeyPressed(mask)) {
          WaitRelease(mask);
          break;
        }
    } else {
      for (int mask : kGroups) {
        if (!(m_pKeyManager && m_pKeyManager->IsPressed(mask, &m_ptCursor))) continue;
        ClientToGamePoint(&m_ptCursor);
        if (mask == KM_DECIDE)
          DialogOnDecide();
        else if (mask == KM_CANCEL)
          DialogOnCancel();
        else if (mask != KM_CTRL)
          DialogOnArrow(mask);
        break;
      }
    }
    PresentPass();
    if (m_pKeyManager) {
      m_pKeyManager->IsPressed(0, &m_ptCursor);
      ClientToGamePoint(&m_ptCursor);
    }
  }
  return m_nDlgResult;
}

int CSaveMode::FieldHasFocus() { return m_bEditActive && ActiveEdit()->HasFocus(); }

void CSaveMode::DialogOnFrame() {
  // The layer keeps the arrow cursor over the dialog: nothing else sets one.
  if (m_bReturnPressed) {
    if (FieldHasFocus()) plat::SetFocus(m_hWnd);
    plat::POINT yes = kYesCentre;
    GlideCursorToGamePos(&g_cApp, &yes);
    m_bReturnPressed = 0;
    WaitRelease(KM_DECIDE);
  }
  m_nDlgHover = kNone;
  for (int row = kYes; row <= kNo; ++row)
    if (ModeButtonHit(g_SaveDialogRows[row], m_ptCursor)) {
      m_nDlgHover = row;
      break;
    }
  if (m_nDlgHover == m_nDlgPrevHover) return;
  DialogDrawButton(m_nDlgPrevHover, 0);
  DialogDrawButton(m_nDlgHover, 0);
  m_nDlgPrevHover = m_nDlgHover;
  PaintAll();
}

void CSaveMode::DialogDrawButton(int row, int pressed) {
  if (row != kYes && row != kNo) return;
  const ModeButton& b = g_SaveDialogRows[row];
  const ModeButton& box = g_SaveDialogRows[0];
  PixBltCopy(&m_ScreenView, &m_BackupSurface, b.x, b.y, b.w, b.h, b.x, b.y);
  PixBltAlpha(&m_ScreenView, &m_YesNoSurface, b.x, b.y, b.w, b.h, b.x - box.x, b.y - box.y);
  int sx = b.normalX, sy = b.normalY;
  if (row == m_nDlgHover) {
    sx = pressed ? b.pressedX : b.hoverX;
    sy = pressed ? b.pressedY : b.hoverY;
  }
  PixBltAlpha(&m_ScreenView, &m_YesNoSurface, b.x, b.y, b.w, b.h, sx, sy);
}

void CSaveMode::DialogOnDecide() {
  if (FieldHasFocus()) {
    WaitRelease(KM_DECIDE);
    // Return only ends the typing; the next frame moves the focus and the cursor to YES.
    if (m_bReturnPressed && m_nDlgHover != kYes) return;
    if (m_nDlgHover == kYes) m_bReturnPressed = 0;
  }
  DialogDrawButton(m_nDlgHover, 1);
  PaintAll();
  WaitRelease(KM_DECIDE);
  if (m_nDlgHover == kYes) {
    if (DoSaveOrLoad()) {
      if (m_nHover >= 0 && m_nHover < 10) m_nNewest = 10 * m_nPage + m_nHover;
      m_nDlgResult = 1;
    } else {
      // The dialog stays open; the capture goes back to the slot's own thumbnail, unshown.
      ShowThumbnail(IndexOfRow(m_nHover), 0);
      DialogDrawButton(m_nDlgHover, 0);
      PaintAll();
    }
  } else if (m_nDlgHover == kNo) {
    m_nDlgResult = 2;
  }
  WaitRelease(KM_DECIDE);
}

void CSaveMode::DialogOnCancel() {
  if (FieldHasFocus()) return;  // the cancel key (Space) types into the field then
  WaitRelease(KM_CANCEL);
  m_nDlgResult = 2;
  WaitRelease(KM_CANCEL);
}

void CSaveMode::DialogOnArrow(int mask) {
  if (FieldHasFocus()) return;  // the field moves its caret
  WaitRelease(mask);
  const int h = m_nDlgHover;
  if ((mask == KM_UP || mask == KM_DOWN) && h == kNone) PutCursor(kNoCentre);
  if (mask == KM_LEFT) {
    if (h == kNo) PutCursor(kYesCentre);
    else if (h == kNone) PutCursor(kNoCentre);
  }
  if (mask == KM_RIGHT && (h == kYes || h == kNone)) PutCursor(kNoCentre);
  WaitRelease(mask);
}

void CSaveMode::ReadFieldLine(CChildEditWnd* field, char* out, size_t cap) {
  out[0] = '\0';
  if (!field || !field->m_hWnd || cap < 2) return;
  char line[1024 + 2] = {};
  const plat::WORD size = 1024;
  std::memcpy(line, &size, sizeof size);
  plat::LRESULT n = plat::SendMessage(field->m_hWnd, plat::EM_GETLINE, 0, reinterpret_cast<plat::LPARAM>(line));
  if (n < 0) n = 0;
  if (n > 1024) n = 1024;
  line[n] = '\0';
  plat::CopyCut(out, cap, line);
}

int CSaveMode::DoSaveOrLoad() {
  const int index = IndexOfRow(m_nHover);
  if (m_nDirection == kLoad) {
    // The old picture for the load's cross-fade.
    if (m_Vs3View.m_pBits) PixBltCopy(&m_Vs3View, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
    if (!g_GameCalls.save->LoadGame(index, 0)) return 0;
    m_nResult = index == kQuickSlotIndex ? SlotFileNumber(kQuickSlotIndex) : index + 1;
    return 1;
  }
  PlayVoice("aa_sys06");
  // At most 31 bytes and never half a double-byte character.
  ReadFieldLine(ActiveEdit(), g_szSaveComment, kSavedCommentBytes + 1);
  CaptureThumbnail(&m_SecondaryView);
  const int saved = g_GameCalls.save->SaveGame(index, m_CaptureSurface.m_pBits, kThumbWidth, kThumbHeight);
  g_szSaveComment[0] = '\0';
  if (!saved) return 0;
  m_nResult = index + 1;
  return 1;
}

CChildEditWnd* CSaveMode::ActiveEdit() { return g_nScreenMode == 1 ? &m_EditWndFull : &m_EditWnd; }

plat::RECT SaveEditFullRect(int desktopWidth, int desktopHeight) {
  // The field over the comment row of the picture as the scaled full screen shows it: the
  // largest 16:9 rectangle of the desktop, centred.
  int pw = desktopWidth, ph = desktopWidth * 9 / 16;
  if (ph > desktopHeight) {
    ph = desktopHeight;
    pw = desktopHeight * 16 / 9;
  }
  const int left = (desktopWidth - pw) / 2, top = (desktopHeight - ph) / 2;
  const ModeButton& f = g_SaveDialogRows[3];
  return {left + f.x * pw / 1280, top + f.y * ph / 720, left + (f.x + f.w) * pw / 1280, top + (f.y + f.h) * ph / 720};
}

int CSaveMode::CreateEditWindows(plat::HWND parent) {
  const ModeButton& f = g_SaveDialogRows[3];
  m_EditWnd.Create(parent, f.x, f.y, f.w, f.h, kEditId);
  m_rcEditFull =
      SaveEditFullRect(plat::GetSystemMetrics(plat::SM_CXSCREEN), plat::GetSystemMetrics(plat::SM_CYSCREEN));
  const plat::RECT& r = m_rcEditFull;
  m_EditWndFull.Create(parent, r.left, r.top, r.right - r.left, r.bottom - r.top, kEditFullId);
  m_bEditActive = 0;
  return 1;
}

void CSaveMode::DestroyEditWindows() {
  m_bEditActive = 0;
  m_EditWnd.Destroy();
  m_EditWndFull.Destroy();
}

void CSaveMode::PlaceEditWindow() {
  if (!m_EditWnd.m_hWnd) return;
  const ModeButton& f = g_SaveDialogRows[3];
  int x = f.x, y = f.y;
  if (g_nScreenMode == 2) {
    const plat::RECT pic = PictureRect();
    x += pic.left;
    y += pic.top;
  }
  m_EditWnd.Move(x, y, f.w, f.h, 1);
}

void CSaveMode::SwapEditText(int windowed) {
  if (!m_bEditActive) return;
  // Between modes 0 and 2 both use the same field: it stays as it is, moved to the new offsets.
  CChildEditWnd* from = windowed ? &m_EditWndFull : &m_EditWnd;
  CChildEditWnd* to = windowed ? &m_EditWnd : &m_EditWndFull;
  PlaceEditWindow();
  if (!from->IsVisible()) return;
  char line[1024 + 1];
  ReadFieldLine(from, line, sizeof line);
  from->Show(plat::SW_HIDE);
  to->Show(plat::SW_SHOW);
  plat::SendMessage(to->m_hWnd, plat::WM_SETTEXT, 0, reinterpret_cast<plat::LPARAM>(line));
  plat::SendMessage(to->m_hWnd, plat::EM_SETSEL, 0, static_cast<plat::LPARAM>(std::strlen(line)));
}

plat::LRESULT CSaveMode::OnMessage(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  if (msg == plat::WM_KEYDOWN && wParam == plat::VK_TAB) {
    // Only a shown field takes the focus: a hidden one would swallow the keys unseen.
    if (m_nDirection == kSave && m_bEditActive && !ActiveEdit()->HasFocus())
      ActiveEdit()->SetFocus();
    else
      plat::SetFocus(m_hWnd);
  } else if (msg == plat::WM_KEYDOWN && wParam == plat::VK_RETURN && FieldHasFocus()) {
    m_bReturnPressed = 1;
  } else if (msg == plat::WM_COMMAND && plat::HIWORD(wParam) == plat::EN_UPDATE &&
             (plat::LOWORD(wParam) == kEditId || plat::LOWORD(wParam) == kEditFullId)) {
    CChildEditWnd* field = plat::LOWORD(wParam) == kEditId ? &m_EditWnd : &m_EditWndFull;
    char line[1024 + 1];
    ReadFieldLine(field, line, sizeof line);
    if (std::strlen(line) > kTypedCommentBytes) {
      // Cut at a character boundary: a double-byte character never loses its second byte.
      const std::string cut = CutText(line, kTypedCommentBytes);
      plat::SendMessage(field->m_hWnd, plat::WM_SETTEXT, 0, reinterpret_cast<plat::LPARAM>(cut.c_str()));
      field->SetFocus();
    }
  }
  return IProgMode::OnMessage(hWnd, msg, wParam, lParam);
}
