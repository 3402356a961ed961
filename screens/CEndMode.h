#pragma once
// The ending list: a picture naming the five endings of the story, each by its name once the
// scripts have marked it reached in a global variable, else "　Unknown". The game screen fades
// out, the list fades in; decide or cancel fades back to the game.
#include "app/key_masks.h"
#include "gfx/CBuffer.h"
#include "screens/IProgMode.h"
#include "screens/ModeButton.h"
#include "screens/screen_pictures.h"

class CEndMode : public IProgMode {
 public:
  static constexpr int kEndings = 5;

  const char* Name() const override { return "CEndMode"; }
  int Run(const ScreenDesc& screen, const ScreenDesc& secondary, plat::HWND hWnd, CKeyManager* keyManager,
          IWinHookList* hooks);

  void Paint(int srcX, int srcY, int w, int h, int, int, plat::HDC dc) override { PaintAtSource(srcX, srcY, w, h, dc); }
  void Init() override;
  void OnDecide() override { Leave(KM_DECIDE); }
  void OnCancel() override { Leave(KM_CANCEL); }

  // 1 when the global variable of the ending (0..4) is an integer of value exactly 1.
  static int IsReached(int ending);
  void DrawTable(CBuffer* target);
  int FadeOutGameScreen(const CBuffer* picture);
  int FadeIn();
  int FadeOut();
  int FadeInSaved();

  CBuffer m_ScreenView;
  CBuffer m_SecondaryView;
  CBuffer m_TableDIB;
  CBuffer m_BackSurface;
  plat::HWND m_hWndOwner = nullptr;
  ScreenFont m_Font;

 private:
  void Leave(int mask);
  // The seven fade-table steps of the picture from level `from` by `step`, 15 ms apart; Ctrl ends
  // them; none while effects are skipped. 0 when a pump ended the screen.
  int FadeSteps(const CBuffer* picture, int from, int step);
  void ReleasePictures();
};

// Rows 0..4 the endings, row 5 the title (only the rectangles are used).
extern const ModeButton g_EndModeRows[6];
