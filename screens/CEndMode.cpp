/*
 * Shows the list of story endings as a modal screen over the game, then puts the game picture
 * back. Run keeps the screen as found in m_SecondaryView, Init fades the game to black and the
 * table in, and Leave fades the table out and the kept picture in. DrawTable asks IsReached, which
 * walks the global variables, whether a row shows its name or the placeholder. The fades all go
 * through FadeSteps, which stops short of the final picture, so a caller or Run completes them.
 */
#include "screens/CEndMode.h"

#include <cstring>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "base/program_clock.h"
#include "base/setting_globals.h"
#include "gfx/CAntiFont.h"
#include "gfx/GrpFile.h"
#include "gfx/pix_copy.h"
#include "platform/cp932.h"
#include "screens/screen_fades.h"
#include "screens/screen_sound.h"
#include "script/script_lists.h"

const ModeButton g_EndModeRows[6] = {
    {64, 98, 370, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  {64, 126, 370, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {64, 154, 370, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {64, 196, 370, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {64, 224, 370, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {40, 52, 320, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

namespace {
// The index is the ending number, shared with kEndLabels and rows 0 to 4 of g_EndModeRows, so an
// ending must keep the same place in all three.
const char* const kEndVars[CEndMode::kEndings] = {"end01", "end02", "end03", "end04", "end05"};
const char* const kEndLabels[CEndMode::kEndings] = {" ぬえかエンド", " くらせエンド", " てなこエンド", " ほるみエンド",
                                                    " ノーマルエンド"};
const char* const kUnknown = "　Unknown";
const char* const kTitle = "エンディング情報画面";

int* InTickFlag() { return g_cApp.m_pZor ? &g_cApp.m_pZor->m_bInTick : nullptr; }

bool SameNameNoCase(const char* a, const char* b) {
  // Only A to Z are folded, so "END01" matches "end01". The loop stops at the end of the shorter
  // name and the last comparison rejects a mere prefix: "end0" against "end01" compares the
  // terminator with '1'.
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return *a == *b;
}
}  // namespace

int CEndMode::IsReached(int ending) {
  if (ending < 0 || ending >= kEndings) return 0;
  // The first variable of the name decides, whatever its type.
  for (const NamedNode* n = g_pGlobalVars->m_pHead; n; n = n->m_pNext) {
    if (!SameNameNoCase(n->m_szName, kEndVars[ending])) continue;
    return n->m_cType == '%' && NodeInt(n) == 1 ? 1 : 0;
  }
  return 0;
}

void CEndMode::ReleasePictures() {
  m_TableDIB.Release();
  m_TableDIB = CBuffer();
  m_BackSurface.Release();
  m_BackSurface = CBuffer();
}

int CEndMode::Run(const ScreenDesc& screen, const ScreenDesc& secondary, plat::HWND hWnd, CKeyManager* keyManager,
                  IWinHookList* hooks) {
  if (m_bClosed) return -1;
  HookIn(hWnd, screen, keyManager, hooks);
  m_hWndOwner = hWnd;
  m_nResult = -1;  // nothing is painted for a screen that cannot run
  if (!AttachView(&m_ScreenView, m_Screen)) return -1;
  if (AttachView(&m_SecondaryView, secondary))
    PixBltCopy(&m_SecondaryView, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  if (!MakeScreenSurface(&m_TableDIB, 1280, 720, hWnd, "Back DIB の作成に失敗しました。") ||
      !MakeScreenSurface(&m_BackSurface, 1280, 720, hWnd, "Back Surface の作成に失敗しました。")) {
    ReleasePictures();
    return -1;
  }
  // Touched only after the last early return, so a failed start leaves the flag as it was; the
  // value found goes back just before Run returns.
  int* inTick = InTickFlag();
  int keptInTick = inTick ? *inTick : 0;
  if (inTick) *inTick = 0;
  m_Font.Create(m_Screen.hdc, 18);
  Init();
  Loop();

  StopVoiceChannel();
  m_Font.Delete();
  ReleasePictures();
  // The game screen as found (a missing background left it untouched).
  if (m_SecondaryView.m_pBits) PixBltCopy(&m_ScreenView, &m_SecondaryView, 0, 0, 1280, 720, 0, 0);
  PaintAll();
  if (inTick) *inTick = keptInTick;
  return m_nResult;
}

void CEndMode::Init() {
  m_bLoop = 1;
  m_nResult = 0;
  // The screen's own copy of the bitmap loader behaves as GrpLoadBmp.
  if (!GrpLoadBmp("endm_bk.bmp", &m_BackSurface)) {
    m_nResult = -1;
    m_bLoop = 0;
    return;
  }
  if (!FadeOutGameScreen(&m_ScreenView)) return;
  FadeIn();
}

void CEndMode::DrawTable(CBuffer* target) {
  PixBltCopy(target, &m_BackSurface, 0, 0, 1280, 720, 0, 0);
  for (int row = 0; row < 6; ++row) {
    const ModeButton& r = g_EndModeRows[row];
    PixFillRect(target, r.x, r.y, 1, r.h, 0);
    PixFillRect(target, r.x, r.y + r.h, r.w, 1, 0);
    // The title test must come first: row 5 has no entry in kEndLabels and is no valid ending
    // number.
    const char* text = row == 5 ? kTitle : (IsReached(row) ? kEndLabels[row] : kUnknown);
    g_AntiFont.DrawText(r.x + 4, text, target->m_pBits, 0, r.y + 4, static_cast<int>(std::strlen(text)));
  }
}

int CEndMode::FadeSteps(const CBuffer* picture, int from, int step) {
  if (g_bSkipEffects) return 1;
  // From 224 by -32 the levels run 224, 192, down to 32; from 32 by 32 they run up to 224. Neither
  // end of the fade is among them, hence the fill or copy that follows.
  for (int i = 0, level = from; i < 7; ++i, level += step) {
    plat::DWORD start = ZorClock();
    FadeTableStep(&m_ScreenView, picture, FadeRow(m_pFadeTable, level));
    PaintAll();
    if (!WaitSince(start, kScreenFadeStepMs)) return 0;
    if (KeyPressed(KM_CTRL)) break;
  }
  return 1;
}

int CEndMode::FadeOutGameScreen(const CBuffer* picture) {
  // The steps read the picture they write over: a copy keeps the source whole.
  PixBltCopy(&m_TableDIB, picture, 0, 0, 1280, 720, 0, 0);
  if (!FadeSteps(&m_TableDIB, 224, -32)) return 0;
  PixFillRect(&m_ScreenView, 0, 0, 1280, 720, 0);
  PaintAll();
  return 1;
}

int CEndMode::FadeIn() {
  // The fade-out is done with m_TableDIB by now, so the buffer that held the game picture can take
  // the table.
  DrawTable(&m_TableDIB);
  if (!FadeSteps(&m_TableDIB, 32, 32)) return 0;
  PixBltCopy(&m_ScreenView, &m_TableDIB, 0, 0, 1280, 720, 0, 0);
  PaintAll();
  return 1;
}

int CEndMode::FadeOut() {
  PixBltCopy(&m_TableDIB, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  if (!FadeSteps(&m_TableDIB, 224, -32)) return 0;
  PixFillRect(&m_ScreenView, 0, 0, 1280, 720, 0);
  PaintAll();
  return 1;
}

int CEndMode::FadeInSaved() {
  if (!m_SecondaryView.m_pBits) return 1;
  // This stops at level 224; the copy in Run after the loop brings the exact picture back.
  return FadeSteps(&m_SecondaryView, 32, 32);
}

void CEndMode::Leave(int mask) {
  WaitRelease(mask);
  if (FadeOut()) FadeInSaved();
  m_bLoop = 0;
  // Catches a press made during the fades, so that the key is not still held when the game goes
  // on.
  WaitRelease(mask);
}
