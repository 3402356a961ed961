/*
 * Shows five gauges moving from their last shown states to their current ones over a full-screen
 * picture, with an OK button that reacts once the last stage is reached. Run prepares the surfaces
 * and executes the screen; Init reads the script variables and may decline to open. OnFrame then
 * goes through three phases: a first draw with the old states, the animation, and the leaving
 * draw. The decide and cancel handlers only set the phase, and the next frame acts on it. Argument
 * 0 skips both fades and reads the values directly instead of summing them. On the way out the
 * current values are stored as the shown ones, so the next run compares against them.
 */
#include "screens/CStigmaMode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/script_vars.h"
#include "base/program_clock.h"
#include "base/setting_globals.h"
#include "gfx/GrpFile.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_copy.h"
#include "screens/screen_fades.h"
#include "screens/stigma_gauges.h"

// The gauge rows hold the same image in all four places: only the normal one is drawn.
const ModeButton g_StigmaButtons[kStigmaButtons] = {
    // gauge 1, states 0..5
    {102, 398, 64, 56, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {102, 398, 64, 56, 64, 0, 64, 0, 64, 0, 64, 0, 0, 0},
    {102, 398, 64, 56, 128, 0, 128, 0, 128, 0, 128, 0, 0, 0},
    {102, 398, 64, 56, 192, 0, 192, 0, 192, 0, 192, 0, 0, 0},
    {102, 398, 64, 56, 256, 0, 256, 0, 256, 0, 256, 0, 0, 0},
    {102, 398, 64, 56, 320, 0, 320, 0, 320, 0, 320, 0, 0, 0},
    // gauge 2, states 0..5
    {270, 370, 64, 56, 0, 56, 0, 56, 0, 56, 0, 56, 0, 0},
    {270, 370, 64, 56, 64, 56, 64, 56, 64, 56, 64, 56, 0, 0},
    {270, 370, 64, 56, 128, 56, 128, 56, 128, 56, 128, 56, 0, 0},
    {270, 370, 64, 56, 192, 56, 192, 56, 192, 56, 192, 56, 0, 0},
    {270, 370, 64, 56, 256, 56, 256, 56, 256, 56, 256, 56, 0, 0},
    {270, 370, 64, 56, 320, 56, 320, 56, 320, 56, 320, 56, 0, 0},
    // gauge 3, states 0..5
    {417, 392, 64, 56, 0, 112, 0, 112, 0, 112, 0, 112, 0, 0},
    {417, 392, 64, 56, 64, 112, 64, 112, 64, 112, 64, 112, 0, 0},
    {417, 392, 64, 56, 128, 112, 128, 112, 128, 112, 128, 112, 0, 0},
    {417, 392, 64, 56, 192, 112, 192, 112, 192, 112, 192, 112, 0, 0},
    {417, 392, 64, 56, 192, 112, 192, 112, 192, 112, 192, 112, 0, 0},
    {417, 392, 64, 56, 240, 112, 240, 112, 240, 112, 240, 112, 0, 0},
    // gauge 4, states 0..13
    {687, 263, 80, 176, 0, 280, 0, 280, 0, 280, 0, 280, 0, 0},
    {687, 263, 80, 176, 80, 280, 80, 280, 80, 280, 80, 280, 0, 0},
    {687, 263, 80, 176, 160, 280, 160, 280, 160, 280, 160, 280, 0, 0},
    {687, 263, 80, 176, 240, 280, 240, 280, 240, 280, 240, 280, 0, 0},
    {687, 263, 80, 176, 320, 280, 320, 280, 320, 280, 320, 280, 0, 0},
    {687, 263, 80, 176, 400, 280, 400, 280, 400, 280, 400, 280, 0, 0},
    {687, 263, 80, 176, 480, 280, 480, 280, 480, 280, 480, 280, 0, 0},
    {687, 263, 80, 176, 560, 280, 560, 280, 560, 280, 560, 280, 0, 0},
    {687, 263, 80, 176, 640, 280, 640, 280, 640, 280, 640, 280, 0, 0},
    {687, 263, 80, 176, 720, 280, 720, 280, 720, 280, 720, 280, 0, 0},
    {687, 263, 80, 176, 800, 280, 800, 280, 800, 280, 800, 280, 0, 0},
    {687, 263, 80, 176, 880, 280, 880, 280, 880, 280, 880, 280, 0, 0},
    {687, 263, 80, 176, 960, 280, 960, 280, 960, 280, 960, 280, 0, 0},
    {687, 263, 80, 176, 1040, 280, 1040, 280, 1040, 280, 1040, 280, 0, 0},
    // gauge 5, states 0..7
    {785, 429, 208, 112, 0, 168, 0, 168, 0, 168, 0, 168, 0, 0},
    {785, 429, 208, 112, 208, 168, 208, 168, 208, 168, 208, 168, 0, 0},
    {785, 429, 208, 112, 416, 168, 416, 168, 416, 168, 416, 168, 0, 0},
    {785, 429, 208, 112, 624, 168, 624, 168, 624, 168, 624, 168, 0, 0},
    {785, 429, 208, 112, 832, 168, 832, 168, 832, 168, 832, 168, 0, 0},
    {785, 429, 208, 112, 1040, 168, 1040, 168, 1040, 168, 1040, 168, 0, 0},
    {785, 429, 208, 112, 1248, 168, 1248, 168, 1248, 168, 1248, 168, 0, 0},
    {785, 429, 208, 112, 1456, 168, 1456, 168, 1456, 168, 1456, 168, 0, 0},
    // the OK button
    {469, 543, 96, 32, 384, 0, 384, 32, 384, 64, 384, 64, 0, 0},
};

// The glow image is put into a valid empty state at once, because the destructor releases it even
// if no run ever loaded it.
CStigmaMode::CStigmaMode() { AnimImageInit(&m_GlowImage); }

CStigmaMode::~CStigmaMode() { AnimImageRelease(&m_GlowImage); }

void CStigmaMode::ReleasePictures() {
  for (CBuffer* b : {&m_BaseSurface, &m_BackSurface, &m_ChipSurface, &m_MaskSurface, &m_BackupSurface}) {
    b->Release();
    *b = CBuffer();
  }
  // Initialised again after the release, since the object can be run again and the destructor will
  // release the image once more.
  AnimImageRelease(&m_GlowImage);
  AnimImageInit(&m_GlowImage);
}

// The screen view is required, while the secondary and scene pictures are optional: without the
// first nothing is put back at the end, without the second the current picture stays up until the
// first draw.
int CStigmaMode::Run(int argument, const ScreenDesc& screen, const ScreenDesc& secondary, const ScreenDesc& scene,
                     plat::HWND hWnd, CKeyManager* keyManager, IWinHookList* hooks) {
  if (m_bClosed) return -1;
  HookIn(hWnd, screen, keyManager, hooks);
  m_hWndOwner = hWnd;
  m_nArgument = argument;
  m_nResult = -1;  // nothing is painted for a screen that cannot run
  if (!AttachView(&m_ScreenView, m_Screen)) return -1;
  // The game's picture as it stands, put back at the end.
  if (AttachView(&m_SecondaryView, secondary)) PixBltCopy(&m_SecondaryView, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  m_bHaveScene = AttachView(&m_SceneView, scene);
  if (!MakeScreenSurface(&m_BaseSurface, 1280, 720, hWnd, "Base Surface の作成に失敗しました。") ||
      !MakeScreenSurface(&m_BackSurface, 1280, 720, hWnd, "Back Surface の作成に失敗しました。") ||
      !MakeScreenSurface(&m_ChipSurface, 1664, 456, hWnd, "Chip Surface の作成に失敗しました。") ||
      !MakeScreenSurface(&m_MaskSurface, 1280, 720, hWnd, "Mask Surface の作成に失敗しました。") ||
      !MakeScreenSurface(&m_BackupSurface, 1280, 720, hWnd, "Backup Surface の作成に失敗しました。")) {
    ReleasePictures();
    return -1;
  }
  // Held at 0 during the run and given back its former value at the end; the pointer is null when
  // there is no m_pZor.
  int* inTick = g_cApp.m_pZor ? &g_cApp.m_pZor->m_bInTick : nullptr;
  const int keptInTick = inTick ? *inTick : 0;
  if (inTick) *inTick = 0;
  m_Font.Create(m_Screen.hdc, 24);
  m_nResult = 0;
  if (m_bHaveScene) PixBltCopy(&m_ScreenView, &m_SceneView, 0, 0, 1280, 720, 0, 0);
  PaintAll();
  Execute();

  // Also when the screen was not shown, could not load a picture or was closed.
  CommitValues();
  m_Font.Delete();
  ReleasePictures();
  if (m_SecondaryView.m_pBits) PixBltCopy(&m_ScreenView, &m_SecondaryView, 0, 0, 1280, 720, 0, 0);
  // The game's picture goes back to the window whatever the result: the scene picture was shown
  // before the screen decided whether to open.
  const int result = m_nResult;
  // Set to 0 for this one paint, because with -1 nothing would be painted, and then put back for
  // the caller.
  m_nResult = 0;
  PaintAll();
  m_nResult = result;
  if (inTick) *inTick = keptInTick;
  return m_nResult;
}

// With a nonzero argument the first three gauges each sum five variables, the fourth takes the
// total of those three, and the fifth has one variable of its own. Sums of 2, 1 and 3 give gauge
// four the value 6. The loop must go upwards, since the total is complete only when g reaches 3.
void CStigmaMode::ReadVariables() {
  int32_t sum123 = 0;
  for (int g = 0; g < kStigmaGauges; ++g) {
    const StigmaGauge& s = g_StigmaGauges[g];
    m_anShown[g] = ReadStigmaVar(std::string(s.pszName) + "_prm_o");
    int32_t v = 0;
    if (m_nArgument == 0) {
      v = ReadStigmaVar(std::string(s.pszName) + "_prm");
    } else if (g < 3) {
      char name[32];
      for (int k = 1; k <= 5; ++k) {
        std::snprintf(name, sizeof name, "%s_%02d", s.pszName, k);
        v += ReadStigmaVar(name);
      }
      sum123 += v;
    } else if (g == 3) {
      v = sum123;
    } else {
      v = ReadStigmaVar(std::string(s.pszName) + "_00");
    }
    m_anValue[g] = v;
  }
}

// Writing the same value to both names makes old and new equal, so a later run with argument 1 and
// no further change finds nothing to show and declines to open.
void CStigmaMode::CommitValues() {
  for (int g = 0; g < kStigmaGauges; ++g) {
    const std::string name = g_StigmaGauges[g].pszName;
    SetScriptIntVariable((name + "_prm").c_str(), m_anValue[g]);
    SetScriptIntVariable((name + "_prm_o").c_str(), m_anValue[g]);
  }
}

bool CStigmaMode::LoadMask() {
  // The rule mask is the file's bytes from offset 54 as they lie, one per pixel. A file too short
  // to hold them all counts as missing.
  constexpr size_t kOffset = 54, kBytes = 1280 * 720;
  size_t size = 0;
  uint8_t* file = ReadGrpFileCmp("k_dwn00.msk", &size);
  if (!file) return false;
  const bool whole = size >= kOffset + kBytes;
  if (whole) std::memcpy(m_MaskSurface.m_pBits, file + kOffset, kBytes);
  std::free(file);
  return whole;
}

// A decode that succeeds but yields no pixels also counts as a failure, so the glow picture is
// there once Init has passed.
bool CStigmaMode::LoadGlow() {
  size_t size = 0;
  uint8_t* file = ReadGrpFileCmp("eff101a.abm", &size);
  if (!file) return false;
  return AnimImageDecode(&m_GlowImage, file, size) && m_GlowImage.m_Picture.m_pBits;
}

// The background depends on m_bGameEnd, which has to be set before this call: sti_bk01.bmp when it
// is set, sti_bk00.bmp when not. The first picture that fails ends the chain.
bool CStigmaMode::LoadPictures() {
  char name[32];
  std::snprintf(name, sizeof name, "sti_bk%02d.bmp", m_bGameEnd ? 1 : 0);
  return LoadScreenPicture(name, &m_BackSurface) && LoadScreenPicture("sti_cp.abm", &m_ChipSurface) && LoadMask() &&
         LoadGlow();
}

void CStigmaMode::Init() {
  m_bLoop = 1;
  m_nResult = 0;
  m_nHover = m_nPrevHover = kNone;
  m_nPhase = kPhaseFirstDraw;
  m_nStage = 0;
  m_bGlowDrewNew = false;
  ReadVariables();
  // Argument 1 opens the screen only if gauge four or five differs from what was last shown; the
  // first three count through their sum in gauge four. Otherwise the result is -1 and no picture
  // is loaded.
  if (m_nArgument == 1 && m_anValue[3] == m_anShown[3] && m_anValue[4] == m_anShown[4]) {
    m_nResult = -1;
    m_bLoop = 0;
    return;
  }
  m_bGameEnd = ReadStigmaVar("iGameEnd") != 0 ? 1 : 0;
  if (!LoadPictures()) {
    m_nResult = -1;
    m_bLoop = 0;
    return;
  }
  m_nGlowFrame = 0;
  m_nGlowSequence = 0;
  m_nGlowStep = 0;
}

void CStigmaMode::OnFrame() {
  switch (m_nPhase) {
    case kPhaseFirstDraw:
      if (m_nArgument == 0)
        DrawAll();
      else
        FadeIn();
      // The phase changes only after the draw, because DrawGauge takes the old states for as long
      // as the first phase lasts.
      m_nPhase = kPhaseAnimate;
      m_nStage = 0;
      // Restarted here so that time spent on the fade does not count towards the first animation
      // step.
      m_dwLastTick = ZorClock();
      break;
    case kPhaseAnimate:
      Animate();
      break;
    default:
      // By now the phase is no longer the first, so DrawAll shows the current values even if the
      // animation was cut short.
      if (m_nArgument == 0)
        DrawAll();
      else
        FadeOut();
      m_bLoop = 0;
      break;
  }
}

// The state picks the table row: gauge two starts at row 6, so its state 3 is row 9, with its
// image at 192, 56. A state outside the gauge's range draws nothing and leaves the target as it
// was.
void CStigmaMode::DrawGauge(int g, CBuffer* target) {
  if (g < 0 || g >= kStigmaGauges) return;
  const StigmaGauge& s = g_StigmaGauges[g];
  const int v = m_nPhase == kPhaseFirstDraw ? m_anShown[g] : m_anValue[g];
  if (v < 0 || v >= s.nStates) return;
  const ModeButton& b = g_StigmaButtons[s.nFirstRow + v];
  // The chip is blended, so the background goes first to remove the state drawn before.
  PixBltCopy(target, &m_BackSurface, b.x, b.y, b.w, b.h, b.x, b.y);
  PixBltAlpha(target, &m_ChipSurface, b.x, b.y, b.w, b.h, b.normalX, b.normalY);
}

// Any row but OK is ignored, which lets UpdateHover pass kNone without a test. Pressed counts only
// while the button is hovered.
void CStigmaMode::DrawButton(int row, bool pressed, CBuffer* target) {
  if (row != kStigmaOk) return;
  const ModeButton& b = g_StigmaButtons[row];
  PixBltCopy(target, &m_BackSurface, b.x, b.y, b.w, b.h, b.x, b.y);
  const bool hovered = m_nHover == row;
  const int sx = !hovered ? b.normalX : !pressed ? b.hoverX : b.pressedX;
  const int sy = !hovered ? b.normalY : !pressed ? b.hoverY : b.pressedY;
  PixBltAlpha(target, &m_ChipSurface, b.x, b.y, b.w, b.h, sx, sy);
}

// Builds the whole page in any surface, so FadeIn can prepare it unseen while DrawAll draws
// straight to the screen. The fifth gauge appears only when m_bGameEnd is set.
void CStigmaMode::Compose(CBuffer* target) {
  PixBltCopy(target, &m_BackSurface, 0, 0, 1280, 720, 0, 0);
  for (int g = 0; g < 4; ++g) DrawGauge(g, target);
  if (m_bGameEnd) DrawGauge(4, target);
  DrawButton(kStigmaOk, false, target);
}

void CStigmaMode::DrawAll() {
  Compose(&m_ScreenView);
  PaintAll();
  PixBltCopy(&m_BaseSurface, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
}

// Seven steps, 32 to 224 going in and 224 to 32 going out; the callers draw the final picture or
// the black themselves. Ctrl and the skip setting therefore return 1, so that the end state is
// still drawn, and only a failed wait returns 0.
int CStigmaMode::FadeSteps(const CBuffer* picture, int from, int step) {
  if (g_bSkipEffects) return 1;
  for (int i = 0, a = from; i < 7; ++i, a += step) {
    // Taken before the step is drawn, so drawing and painting use up part of the 33 and do not
    // lengthen the step.
    plat::DWORD start = ZorClock();
    FadeTableStep(&m_ScreenView, picture, FadeRow(m_pFadeTable, a));
    PaintAll();
    if (!WaitSince(start, 33)) return 0;
    KeyPressed(KM_DECIDE);  // asked, and the answer not used
    if (KeyPressed(KM_CTRL)) break;
  }
  return 1;
}

void CStigmaMode::FadeIn() {
  // Composed off screen and during the first phase, so the page that fades in still shows the old
  // gauge states.
  Compose(&m_BackupSurface);
  if (!FadeSteps(&m_BackupSurface, 32, 32)) return;
  PixBltCopy(&m_ScreenView, &m_BackupSurface, 0, 0, 1280, 720, 0, 0);
  PaintAll();
  PixBltCopy(&m_BaseSurface, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
}

void CStigmaMode::FadeOut() {
  // The steps write to the screen view, so they need an untouched copy of the page to start from
  // each time.
  PixBltCopy(&m_BackupSurface, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  if (!FadeSteps(&m_BackupSurface, 224, -32)) return;
  PixFillRect(&m_ScreenView, 0, 0, 1280, 720, 0);
  PaintAll();
}

int CStigmaMode::HitTest() {
  m_nHover = ModeButtonHit(g_StigmaButtons[kStigmaOk], m_ptCursor) ? kStigmaOk : kNone;
  return m_nHover != m_nPrevHover;
}

void CStigmaMode::UpdateHover() {
  // Before the last stage a change waits, and is taken up once the button reacts.
  if (!HitTest() || m_nStage < kLastStage) return;
  DrawButton(m_nPrevHover, false, &m_ScreenView);
  DrawButton(m_nHover, false, &m_ScreenView);
  m_nPrevHover = m_nHover;
  PaintAll();
}

void CStigmaMode::Animate() {
  const plat::DWORD now = ZorClock();
  // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x20 it gives 48.
  // Hover is handled on each call, but a stage advances only after more than 33.
  if (now - m_dwLastTick > 33) {
    m_dwLastTick = now;
    UpdateHover();
    AdvanceStage();
  } else {
    UpdateHover();
  }
}

void CStigmaMode::OnDecide() {
  // A press before the last stage is dropped, so the animation cannot be confirmed away; OnCancel
  // has no such test and leaves at any stage.
  if (m_nStage < kLastStage) return;
  if (m_nHover == kStigmaOk) {
    DrawButton(kStigmaOk, true, &m_ScreenView);
    PaintAll();
    WaitRelease(KM_DECIDE);
    m_nPhase = kPhaseLeave;
  }
  PaintAll();
  // Holds until the key is up, so that one press is not taken twice, and gives up when PumpFrame
  // returns 0.
  while (KeyPressed(KM_DECIDE) && PumpFrame()) {
  }
}

// Cancel is not an undo: it takes the same leaving phase as OK, and Run stores the values either
// way.
void CStigmaMode::OnCancel() {
  WaitRelease(KM_CANCEL);
  m_nPhase = kPhaseLeave;
  WaitRelease(KM_CANCEL);
}
