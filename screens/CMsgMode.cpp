/*
 * Asks a yes/no question in a modal box over a darkened copy of the screen; Run returns 1 for yes,
 * 2 for no and -1 when the box cannot run. Run copies the screen to m_SecondaryDIB and makes the
 * work surfaces, and Init loads the picture for the kind and fades the box in. OnFrame then
 * follows the cursor, while OnDecide and OnCancel set the result and fade back to the copy.
 * m_BackSurface keeps the darkened screen without the box, so that buttons can be redrawn over it;
 * m_BackDIB is where pictures are composed for the fades.
 */
#include "screens/CMsgMode.h"

#include <cstdlib>

#include "app/CKeyManager.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/cursor_game_pos.h"
#include "app/game_calls.h"
#include "app/system_init.h"
#include "gfx/GrpFile.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_copy.h"
#include "gfx/pix_tint.h"
#include "platform/cp932.h"
#include "screens/screen_fades.h"
#include "screens/screen_runner.h"
#include "screens/screen_sound.h"

// Row 0 is the box, row 1 YES and row 2 NO; the row number is also the hover value. The button
// images lie below the box in the picture, at heights 408, 456 and 504, and the last ends at 504 +
// 48 = 552, the height Run gives m_YesNoSurface.
const ModeButton g_MsgModeButtons[3] = {
    {172, 126, 1016, 408, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {524, 386, 104, 48, 0, 408, 0, 456, 0, 504, 0, 408, 0, 0},
    {708, 386, 80, 48, 104, 408, 104, 456, 104, 504, 104, 408, 0, 0},
};

namespace {
// One row of voices by kind: the kind-1 name is played on YES, the others when the box opens.
const char* const kVoices[4] = {"aa_sys07", "aa_sys03", "aa_sys04", "nonfile"};
// Indexed by m_nKind, like kVoices.
const char* const kPictures[4] = {"qload_yn.abm", "end_yn.abm", "title_yn.abm", "cfini_yn.abm"};
// Centres of the button rectangles: 524 + 104 / 2 = 576 and 386 + 48 / 2 = 410 for YES, 708 + 80 /
// 2 = 748 for NO. They must move with the table.
constexpr plat::POINT kYesCentre{576, 410};
constexpr plat::POINT kNoCentre{748, 410};

int* InTickFlag() { return g_cApp.m_pZor ? &g_cApp.m_pZor->m_bInTick : nullptr; }
}  // namespace

int CMsgMode::Run(int kind, const ScreenDesc& screen, plat::HWND hWnd, CKeyManager* keyManager, GameSound* movie,
                  IWinHookList* hooks) {
  if (m_bClosed) return -1;
  ScreenBoxScope open;
  HookIn(hWnd, screen, keyManager, hooks);
  m_hWndOwner = hWnd;
  m_pMovieMode = movie;
  // A running movie is not covered by the box: the question counts as answered with no.
  if (m_pMovieMode && m_pMovieMode->IsMovieRunning()) {
    m_nResult = 2;
    return 2;
  }
  // Clamped because the kind indexes four-entry tables: -3 becomes 0 and 7 becomes 3.
  m_nKind = kind < 0 ? 0 : (kind > 3 ? 3 : kind);
  m_nVoiceRow = 0;

  m_nResult = -1;  // until Init: nothing is painted for a box that cannot run
  bool made = AttachView(&m_ScreenView, m_Screen) &&
              MakeScreenSurface(&m_SecondaryDIB, 1280, 720, hWnd, "m_SecondaryDIB の作成に失敗しました。");
  if (made) PixBltCopy(&m_SecondaryDIB, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  made = made && MakeScreenSurface(&m_BackDIB, 1280, 720, hWnd, "Back DIB の作成に失敗しました。") &&
         MakeScreenSurface(&m_SecondaryDIB_tmp, 1280, 720, hWnd, "m_SecondaryDIB_tmp DIB の作成に失敗しました。") &&
         MakeScreenSurface(&m_BackSurface, 1280, 720, hWnd, "Back Surface の作成に失敗しました。") &&
         MakeScreenSurface(&m_YesNoSurface, 1016, 552, hWnd, "YesNo Surface の作成に失敗しました。");
  // The chain stops at the first surface that fails, and ReleasePictures goes over all five, made
  // or not.
  if (!made) {
    ReleasePictures();
    return -1;
  }

  int* inTick = InTickFlag();
  int keptInTick = inTick ? *inTick : 0;
  if (inTick) *inTick = 0;
  m_Font.Create(m_Screen.hdc, 18);
  Execute();

  if (m_pMovieMode) m_pMovieMode->ResumeMovie();
  StopSeSlot0();
  m_Font.Delete();
  ReleasePictures();
  if (inTick) *inTick = keptInTick;
  return m_nResult;
}

void CMsgMode::ReleasePictures() {
  for (CBuffer* b : {&m_SecondaryDIB, &m_SecondaryDIB_tmp, &m_BackDIB, &m_BackSurface, &m_YesNoSurface}) {
    b->Release();
    *b = CBuffer();
  }
  // Only reset, not released: this is a view of the screen Run was given, not a surface made here.
  m_ScreenView = CBuffer();
}

void CMsgMode::Init() {
  m_nHover = m_nPrevHover = kNone;
  m_bLoop = 1;
  m_nResult = 0;
  // The darkened copy is made from the kept screen, never from the live one, and passes through
  // m_BackDIB to m_BackSurface.
  PixBltTintCopy(&m_BackDIB, &m_SecondaryDIB, 0, 0, 1280, 720, 0, 0, 0x000000, 128);
  PixBltCopy(&m_SecondaryDIB_tmp, &m_SecondaryDIB, 0, 0, 1280, 720, 0, 0);
  PixBltCopy(&m_BackSurface, &m_BackDIB, 0, 0, 1280, 720, 0, 0);

  size_t size = 0;
  uint8_t* file = ReadGrpFileCmp(kPictures[m_nKind], &size);
  // A file that is there but cannot be decoded counts as missing: the caller then asks with its
  // plain box, which is the clearest answer the player can get.
  int decoded = file ? GrpDecodeAbm(file, size, &m_YesNoSurface) : 0;
  std::free(file);
  if (!decoded) {
    m_nResult = -1;
    m_bLoop = 0;
    return;
  }
  if (m_nKind != 1) PlayVoice(kVoices[m_nKind]);
  FadeIn();
  PixBltCopy(&m_BackDIB, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  plat::POINT centre = kYesCentre;
  // Starts the player on YES.
  GlideCursorToGamePos(&g_cApp, &centre);
}

void CMsgMode::DrawDialog() {
  PixBltCopy(&m_BackDIB, &m_BackSurface, 0, 0, 1280, 720, 0, 0);
  // Table order matters: the box goes down first, or it would cover the buttons.
  for (const ModeButton& b : g_MsgModeButtons)
    PixBltAlpha(&m_BackDIB, &m_YesNoSurface, b.x, b.y, b.w, b.h, b.normalX, b.normalY);
}

int CMsgMode::CrossFadeSteps(const CBuffer* from, const CBuffer* to) {
  // The steps stop at 192, so FadeIn and FadeOut copy the end picture themselves. A 0 means the
  // wait was ended and that copy is left out; Ctrl still returns 1 and jumps to the end picture.
  for (int a : {64, 128, 192}) {
    plat::DWORD start = ZorClock();
    CrossFadeStep(&m_ScreenView, to, from, BlendSlice(m_pFadeTable, a));
    PaintAll();
    if (!WaitSince(start, kScreenFadeStepMs)) return 0;
    KeyPressed(KM_DECIDE);  // asked, and the answer not used
    if (KeyPressed(KM_CTRL)) break;
  }
  return 1;
}

void CMsgMode::FadeIn() {
  DrawDialog();
  if (!g_bSkipEffects && !CrossFadeSteps(&m_SecondaryDIB, &m_BackDIB)) return;
  PixBltCopy(&m_ScreenView, &m_BackDIB, 0, 0, 1280, 720, 0, 0);
  PaintAll();
}

void CMsgMode::FadeOut(const CBuffer* to) {
  // The picture on screen becomes the source of the fade, so the target passed in must not be
  // m_BackDIB.
  PixBltCopy(&m_BackDIB, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  if (!g_bSkipEffects && !CrossFadeSteps(&m_BackDIB, to)) return;
  PixBltCopy(&m_ScreenView, to, 0, 0, 1280, 720, 0, 0);
  PaintAll();
}

int CMsgMode::HitTest() {
  m_nHover = kNone;
  for (int row = 1; row <= 2; ++row)
    if (ModeButtonHit(g_MsgModeButtons[row], m_ptCursor)) {
      m_nHover = row;
      break;
    }
  // Reports a change but leaves m_nPrevHover alone; OnFrame still needs the old row to redraw it.
  return m_nHover != m_nPrevHover;
}

void CMsgMode::DrawButton(int row, int pressed) {
  if (row != 1 && row != 2) return;
  const ModeButton& b = g_MsgModeButtons[row];
  const ModeButton& box = g_MsgModeButtons[0];
  // The images are blended, so the old one has to be wiped first: darkened screen, then the piece
  // of the box under the button, then the button. For YES that piece starts at 524 - 172 = 352,
  // 386 - 126 = 260 in the picture.
  PixBltCopy(&m_ScreenView, &m_BackSurface, b.x, b.y, b.w, b.h, b.x, b.y);
  PixBltAlpha(&m_ScreenView, &m_YesNoSurface, b.x, b.y, b.w, b.h, b.x - box.x, b.y - box.y);
  int sx = b.normalX, sy = b.normalY;
  if (row == m_nHover) {
    sx = pressed ? b.pressedX : b.hoverX;
    sy = pressed ? b.pressedY : b.hoverY;
  }
  PixBltAlpha(&m_ScreenView, &m_YesNoSurface, b.x, b.y, b.w, b.h, sx, sy);
}

void CMsgMode::OnFrame() {
  if (!HitTest()) return;
  // m_nHover has already moved on, so the row just left is drawn with its normal image.
  DrawButton(m_nPrevHover, 0);
  DrawButton(m_nHover, 0);
  m_nPrevHover = m_nHover;
  PaintAll();
}

void CMsgMode::OnDecide() {
  DrawButton(m_nHover, 1);
  PaintAll();
  WaitRelease(KM_DECIDE);
  if (m_nHover == 1) {
    m_nResult = 1;
    // The voice has to start before m_bLoop is cleared, since PlayVoice is silent once the loop
    // has ended. The other kinds cut off the question spoken at the opening.
    if (m_nKind == 1)
      PlayVoice(kVoices[1]);
    else
      StopSeSlot0();
  } else if (m_nHover == 2) {
    m_nResult = 2;
    if (m_nKind != 1) StopSeSlot0();
  } else {
    // Decide outside both buttons gives no answer and the box stays open.
    WaitRelease(KM_DECIDE);
    return;
  }
  FadeOut(&m_SecondaryDIB);

  // Until effect slot 0 has been silent for 100 ms (the quit box's voice plays out).
  bool waitRelease = true;
  plat::DWORD t0 = ZorClock();
  for (;;) {
    if (ZorClock() - t0 >= 100) break;
    if (!PumpFrame()) return;
    if (KeyPressed(KM_CTRL)) break;
    // These keys cut the voice short, and the box then closes without waiting for their release.
    // Decide does so only for kind 1.
    if (KeyPressed(KM_CANCEL) || (m_nKind == 1 && KeyPressed(KM_DECIDE))) {
      waitRelease = false;
      break;
    }
    // Each check that finds sound restarts the 100 ms, so a voice of 2000 ms holds the box for
    // about 2100.
    if (IsSePlaying()) t0 = ZorClock();
  }
  m_bLoop = 0;
  if (waitRelease) WaitRelease(KM_DECIDE);
}

void CMsgMode::OnCancel() {
  WaitRelease(KM_CANCEL);
  // Cancel is the same answer as NO; Run stops any voice still playing after the loop.
  m_nResult = 2;
  FadeOut(&m_SecondaryDIB);
  m_bLoop = 0;
  WaitRelease(KM_CANCEL);
}

void CMsgMode::JumpFromNowhere(int mask) {
  WaitRelease(mask);
  // Moves the cursor to NO only when it is on neither button. The hover itself is left to HitTest.
  if (m_nHover == kNone) {
    plat::POINT p = kNoCentre;
    SetCursorGamePos(&g_cApp, &p);
  }
  WaitRelease(mask);
}

void CMsgMode::OnLeft() {
  WaitRelease(KM_LEFT);
  // From NO the cursor goes to YES, from outside the buttons to NO, and on YES it stays.
  if (m_nHover == 2) {
    plat::POINT p = kYesCentre;
    SetCursorGamePos(&g_cApp, &p);
  } else if (m_nHover == kNone) {
    plat::POINT p = kNoCentre;
    SetCursorGamePos(&g_cApp, &p);
  }
  WaitRelease(KM_LEFT);
}

void CMsgMode::PlayVoice(const char* name) {
  // "nonfile" stands for a kind without a voice, and held Ctrl mutes the others.
  if (KeyPressed(KM_CTRL) || !m_bLoop || plat::CompareNoCase(name, "nonfile") == 0) return;
  PlaySystemVoice(name);
}
