#pragma once
// The brand logo, the first screen of a start: two full-screen logo pictures, each faded in from
// black and out again, the first with the jingle "aa_sys00". Decide ends it with a fade-out, Ctrl
// ends a fade at once and the screen with a fade-out, cancel skips the rest at once.
#include "gfx/CBuffer.h"
#include "screens/IProgMode.h"
#include "screens/screen_pictures.h"

class CBlandLogo : public IProgMode {
 public:
  const char* Name() const override { return "CBlandLogo"; }
  // The game object has hooked the screen in (HookIn) before; -1 when it cannot run.
  int Run(const ScreenDesc& screen, plat::HWND hWnd, const ScreenDesc& secondary);

  void Paint(int srcX, int srcY, int w, int h, int, int, plat::HDC dc) override { PaintAtSource(srcX, srcY, w, h, dc); }
  void Init() override;
  void OnFrame() override;
  void OnDecide() override;
  void OnCtrl() override;

  // 0 when a pump ended the screen.
  int FadeIn();
  int FadeOut();

  CBuffer m_ScreenView;
  CBuffer m_SecondaryView;
  CBuffer m_BackSurface;
  plat::HWND m_hWndOwner = nullptr;
  ScreenFont m_Font;

 private:
  // The end of a script wait on effect slot 0 and the slot stopped.
  void StopJingle();
  // The fade steps through the fade table at the levels from..to by step; Ctrl ends them, cancel
  // ends them and the screen. 0 when a pump ended the screen.
  int FadeSteps(int from, int to, int step);
  // Loads a logo picture into the back surface; false (the screen ended with -1) when it is missing.
  bool LoadLogo(const char* name);
};
