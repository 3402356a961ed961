/*
 * Shows two full-screen logos one after the other and returns 0, or -1 when a surface or picture
 * is missing. Run prepares the surfaces, then Init plays the whole first logo and brings in the
 * second. Loop's handlers only have to see the second one off. Both fades draw from the back
 * surface, which holds either a loaded logo or a copy of the screen.
 */
#include "screens/CBlandLogo.h"

#include "app/CKeyManager.h"
#include "app/app_base.h"
#include "gfx/GrpFile.h"
#include "gfx/pix_copy.h"
#include "screens/screen_fades.h"
#include "screens/screen_sound.h"

int CBlandLogo::Run(const ScreenDesc& screen, plat::HWND hWnd, const ScreenDesc& secondary) {
  m_hWndOwner = hWnd;
  m_Screen = screen;
  m_nResult = -1;  // nothing is painted for a screen that cannot run
  if (!AttachView(&m_ScreenView, screen)) return -1;
  if (AttachView(&m_SecondaryView, secondary))
    PixBltCopy(&m_SecondaryView, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  if (!MakeScreenSurface(&m_BackSurface, 1280, 720, hWnd, "Back Surface の作成に失敗しました。")) return -1;
  m_Font.Create(m_Screen.hdc, 24, true);
  Init();
  Loop();
  // Cancel during the first logo's hold leaves Init with the jingle still playing, so it is
  // stopped here.
  StopJingle();
  m_Font.Delete();
  m_BackSurface.Release();
  m_BackSurface = CBuffer();
  return m_nResult;
}

void CBlandLogo::StopJingle() { StopSeSlot0(); }

bool CBlandLogo::LoadLogo(const char* name) {
  if (GrpLoadBmp(name, &m_BackSurface)) return true;
  m_nResult = -1;
  m_bLoop = 0;
  return false;
}

int CBlandLogo::FadeSteps(int from, int to, int step) {
  // The sign of step picks the end test: 8 to 248 by 8 gives 31 steps, 240 to 16 by -16 gives 15.
  for (int level = from; step > 0 ? level <= to : level >= to; level += step) {
    plat::DWORD start = ZorClock();
    FadeTableStep(&m_ScreenView, &m_BackSurface, FadeRow(m_pFadeTable, level));
    PaintAll();
    if (!WaitSince(start, kScreenFadeStepMs)) return 0;
    KeyPressed(KM_DECIDE);  // asked, and the answer not used
    if (KeyPressed(KM_CTRL)) break;
    if (KeyPressed(KM_CANCEL)) {
      m_bLoop = 0;
      break;
    }
  }
  return 1;
}

int CBlandLogo::FadeIn() {
  if (!FadeSteps(8, 248, 8)) return 0;
  PixBltCopy(&m_ScreenView, &m_BackSurface, 0, 0, 1280, 720, 0, 0);
  PaintAll();
  return 1;
}

int CBlandLogo::FadeOut() {
  // Fades whatever is on screen now. This overwrites the loaded logo, so the next one must be
  // loaded afterwards.
  PixBltCopy(&m_BackSurface, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  if (!FadeSteps(240, 16, -16)) return 0;
  PixFillRect(&m_ScreenView, 0, 0, 1280, 720, 0);
  PaintAll();
  return 1;
}

void CBlandLogo::Init() {
  m_bLoop = 1;
  m_nResult = 0;
  if (!LoadLogo("kx_logo.bmp")) return;
  if (!FadeIn()) return;
  if (!KeyPressed(KM_CTRL) && m_bLoop) PlaySystemVoice("aa_sys00");
  // Held until the jingle has been silent for a second.
  plat::DWORD t0 = ZorClock();
  while (ZorClock() - t0 < 1000) {
    if (!PumpFrame()) return;
    if (KeyPressed(KM_CTRL)) break;
    if (KeyPressed(KM_CANCEL)) {
      m_bLoop = 0;
      return;
    }
    // Sound restarts the count, so the second runs from the last pass that heard any.
    if (IsSePlaying()) t0 = ZorClock();
  }
  if (!FadeOut()) return;
  if (!LoadLogo("kx_logo2.bmp")) return;
  if (!FadeIn()) return;
  plat::DWORD start = ZorClock();
  while (ZorClock() - start < 1000) {
    if (!PumpFrame()) return;
    if (KeyPressed(KM_CTRL)) return;
    if (KeyPressed(KM_CANCEL)) {
      m_bLoop = 0;
      return;
    }
  }
}

void CBlandLogo::OnFrame() {
  // With no sound left, the second logo leaves by itself as if decide had been pressed.
  if (!IsSePlaying()) OnDecide();
  if (KeyPressed(KM_CANCEL)) {
    StopJingle();
    m_bLoop = 0;
  }
}

void CBlandLogo::OnDecide() {
  WaitRelease(KM_DECIDE);
  StopJingle();
  FadeOut();
  m_bLoop = 0;
  WaitRelease(KM_DECIDE);
}

void CBlandLogo::OnCtrl() {
  StopJingle();
  FadeOut();
  m_bLoop = 0;
}
