#pragma once
// The save and load screen: ten pages of ten slots, each row with its number, the date of its
// file and the comment typed when saving; the slot under the cursor shows its thumbnail. A chosen
// slot opens the screen's own yes/no dialog, which in the save direction holds the comment field
// (a real edit control, one for the window and centred modes and one for scaled full screen).
// The same object writes the quick save without showing the screen.
#include "app/CChildEditWnd.h"
#include "app/key_masks.h"
#include "gfx/CBuffer.h"
#include "screens/IProgMode.h"
#include "screens/ModeButton.h"
#include "screens/save_slots.h"
#include "screens/screen_pictures.h"

class CSaveMode : public IProgMode {
 public:
  static constexpr int kNone = kSlotNone;
  static constexpr int kSave = 0, kLoad = 1;
  static constexpr int kBackRow = 20, kMarkRow = 21, kThumbRow = 22, kQuickRow = 23;
  static constexpr int kEditId = 100, kEditFullId = 101;
  // The comment field takes 32 bytes while typing; 31 reach the save.
  static constexpr size_t kTypedCommentBytes = 32, kSavedCommentBytes = 31;

  const char* Name() const override { return "CSaveMode"; }
  // direction 0 save, 1 load. The result: 0 nothing saved or loaded, i + 1 for the index saved or
  // loaded last, 101 the quick slot, -1 when the screen cannot run or was closed.
  int Run(int direction, const ScreenDesc& vs4, const ScreenDesc& secondary, const ScreenDesc& vs3, plat::HWND hWnd,
          CKeyManager* keyManager, IWinHookList* hooks);
  // The quick save of the current screen into slot 100; SaveGame's result.
  int QuickSave(const ScreenDesc& vs4, plat::HWND hWnd);

  // At start-up: both comment fields, hidden. 1.
  int CreateEditWindows(plat::HWND parent);
  void DestroyEditWindows();
  // After a display-mode switch: 0 when the new mode is 1, else 1.
  void SwapEditText(int windowed);
  void PlaceEditWindow();
  CChildEditWnd* ActiveEdit();

  plat::LRESULT OnMessage(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  void Paint(int srcX, int srcY, int w, int h, int, int, plat::HDC dc) override { PaintAtSource(srcX, srcY, w, h, dc); }
  void Init() override;
  void OnFrame() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override { MoveByArrow(KM_UP); }
  void OnDown() override { MoveByArrow(KM_DOWN); }
  void OnLeft() override { MoveByArrow(KM_LEFT); }
  void OnRight() override { MoveByArrow(KM_RIGHT); }

  // The page view.
  void FindNewestSave();
  void BuildPageLabels();
  void DrawPage();
  void RedrawPage();
  void DrawSlotText(int row);
  void ShowThumbnail(int index, int show);
  void DrawButton(int row, int pressed);
  int HitTest();
  void MoveByArrow(int mask);
  // Where an arrow goes from the hovered row: a row, or kNone for nowhere.
  int ArrowTarget(int mask) const;
  void PlayVoice(const char* name);

  // The dialog.
  int ConfirmAndRun();
  void ShowDialog();
  int DialogLoop();
  void DialogOnFrame();
  void DialogOnDecide();
  void DialogOnCancel();
  void DialogOnArrow(int mask);
  void DialogDrawButton(int row, int pressed);
  int DoSaveOrLoad();
  // The screen (vs4 as the screen found it) scaled into the 560 x 315 capture surface.
  void CaptureThumbnail(const CBuffer* from);
  int FieldHasFocus();
  // The field's first line, at most cap - 1 bytes, terminated.
  static void ReadFieldLine(CChildEditWnd* field, char* out, size_t cap);

  CChildEditWnd m_EditWnd;
  CChildEditWnd m_EditWndFull;
  CBuffer m_ScreenView;
  CBuffer m_SecondaryView;
  CBuffer m_Vs3View;
  CBuffer m_BackSurface;
  CBuffer m_ChipSurface;
  CBuffer m_YesNoSurface;
  CBuffer m_BackupSurface;
  CBuffer m_CaptureSurface;
  plat::HWND m_hWndOwner = nullptr;
  int m_nPage = 0;
  int m_nHover = kNone;
  int m_nPrevHover = kNone;
  int m_nNewest = kNone;
  int m_nDirection = kSave;
  int m_nDlgHover = kNone;
  int m_nDlgPrevHover = kNone;
  int m_nDlgResult = 0;
  ScreenFont m_Font;
  plat::HCURSOR m_hArrow = nullptr;
  SlotInfo m_aSlots[10] = {};
  SlotInfo m_Quick = {};
  int m_bReturnPressed = 0;
  int m_bEditActive = 0;
  int m_nVoiceRow = 0;
  // Where the scaled full-screen field lies on the desktop (fixed at start-up).
  plat::RECT m_rcEditFull = {};

 private:
  void ReleasePictures();
  const SlotInfo& SlotOfRow(int row) const { return row == kQuickRow ? m_Quick : m_aSlots[row]; }
  int IndexOfRow(int row) const { return row == kQuickRow ? kQuickSlotIndex : 10 * m_nPage + row; }
  void DrawChip(int row, int sx, int sy);
};

// The page's button rows over the parts picture (680 x 312): 0..9 the slots, 10..19 the page
// tabs, 20 back, 21 the newest mark (placed inside a slot row), 22 the thumbnail, 23 the quick row.
extern const ModeButton g_SaveModeButtons[24];
// The dialog's rows over its picture: the box, YES, NO, and the comment field (save only).
extern const ModeButton g_SaveDialogRows[4];

// The mode-1 field's rectangle on a desktop of the given size.
plat::RECT SaveEditFullRect(int desktopWidth, int desktopHeight);
