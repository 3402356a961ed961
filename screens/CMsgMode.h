#pragma once
// The yes/no box: a question picture with YES and NO over the game screen darkened to half, with
// a system voice for some questions. Four kinds: 0 load a game, 1 quit, 2 return to the title,
// 3 reset the settings. The result is 1 YES, 2 NO or cancel, -1 when the box cannot run.
#include "app/key_masks.h"
#include "gfx/CBuffer.h"
#include "screens/IProgMode.h"
#include "screens/ModeButton.h"
#include "screens/screen_pictures.h"

class GameSound;

class CMsgMode : public IProgMode {
 public:
  static constexpr int kNone = 0xFF;

  const char* Name() const override { return "CMsgMode"; }
  // movie: the movie player the box must not open over (null for the settings screen's box).
  int Run(int kind, const ScreenDesc& screen, plat::HWND hWnd, CKeyManager* keyManager, GameSound* movie,
          IWinHookList* hooks);

  void Paint(int srcX, int srcY, int w, int h, int, int, plat::HDC dc) override { PaintAtSource(srcX, srcY, w, h, dc); }
  void Init() override;
  void OnFrame() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override { JumpFromNowhere(KM_UP); }
  void OnDown() override { JumpFromNowhere(KM_DOWN); }
  void OnRight() override { JumpFromNowhere(KM_RIGHT); }
  void OnLeft() override;

  void DrawDialog();
  void FadeIn();
  void FadeOut(const CBuffer* to);
  int HitTest();
  void DrawButton(int row, int pressed);
  void PlayVoice(const char* name);

  CBuffer m_ScreenView;
  CBuffer m_SecondaryDIB;
  CBuffer m_SecondaryDIB_tmp;
  CBuffer m_BackDIB;
  CBuffer m_BackSurface;
  CBuffer m_YesNoSurface;
  GameSound* m_pMovieMode = nullptr;
  plat::HWND m_hWndOwner = nullptr;
  int m_nHover = kNone;
  int m_nPrevHover = kNone;
  ScreenFont m_Font;
  int m_nKind = 0;
  int m_nVoiceRow = 0;

 private:
  void JumpFromNowhere(int mask);
  // The three cross-fade steps from one picture to another, 15 ms apart; Ctrl ends them.
  // 0 when a pump ended the box.
  int CrossFadeSteps(const CBuffer* from, const CBuffer* to);
  void ReleasePictures();
};

// The box's button rows: 0 the box, 1 YES, 2 NO.
extern const ModeButton g_MsgModeButtons[3];
