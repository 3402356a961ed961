/*
 * Drives the running scene: SceneTick handles input, calls the routine in g_pfnFrameRoutine, then
 * animates, types text and presents. ResetScene empties the tables and hands over to
 * RunSceneFrame, which ends waits and executes a statement once nothing is pending. g_nPendState
 * says what the script waits for, and g_bFrameStepReady is the gate that decides whether a tick
 * does its full work. The effect queue's head links the two halves: AnimateScene may put a
 * page-end effect there, and RunSceneFrame finishes it.
 */
#include "scene/scene_frame.h"

#include <cstring>

#include "app/CKeyManager.h"
#include "app/CDrawRect.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/system_init.h"
#include "gfx/VirtualScreen.h"
#include "gfx/present_hooks.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/message_input.h"
#include "scene/scene_seams.h"
#include "scene/scene_sound.h"
#include "scene/scene_state.h"
#include "scene/scene_tables.h"
#include "scene/sprite_draw_internal.h"
#include "script/command_table.h"
#include "script/scr_exec.h"
#include "script/script_context.h"

namespace {

// Position and counts go back together; the counts describe the characters and lines already
// placed, so moving only the position would leave them wrong.
void CursorToOrigin(MessageWindow* w) {
  w->m_nCurX = w->m_nOriginX;
  w->m_nCurY = w->m_nOriginY;
  w->m_nColumn = 0;
  w->m_nLine = 0;
}

bool Closing() { return g_cApp.m_nState == 3 || g_cApp.m_nState == 4; }


// Mark and position both point at the start of the buffer, which leaves no text between them.
void EmptyPageText() {
  ClearLogLine();
  g_RootContext.m_pTextMark = g_pTextBuffer;
  g_RootContext.m_pTextPos = g_pTextBuffer;
}
}  // namespace

// The text-output record stays at the head after its text ended; typing it again at a later
// wait, pause or choice would put the old page out once more and replace that wait with a line
// prompt. So the typewriter runs only while the text is pending.
bool TypewriterRuns() { return HeadEffectCode() == EFC_TEXT && g_nPendState == PND_TEXT; }

void SceneTick(CZorBase* zor) {
  zor->m_bInTick = 1;
  if (CKeyManager* km = zor->m_pKeyManager) {
    km->RefreshCursor();
    zor->m_ptCursor = km->m_ptCursor;
    if (km->m_nWheel != 0) {
      // The wheel distance is the signed high word: 0xFF880000 gives 0xFF88, which the int16_t
      // cast turns into -120. Without the cast it would read as 65416.
      const int delta = static_cast<int16_t>((km->m_nWheel >> 16) & 0xFFFF);
      // Cleared before the handler runs, so that one turn of the wheel is handled once.
      km->m_nWheel = 0;
      OnBacklogWheel(delta);
    }
  }
  UpdateHover(zor->m_hWnd);
  zor->m_bInTick = 0;
  // A pass that finds the gate closed only opens it for the next one. While nothing reopens it,
  // the routine, the animation and the presenting therefore run on every second pass.
  if (g_bFrameStepReady != 1) {
    g_bFrameStepReady = 1;
    return;
  }
  g_bFrameStepReady = 0;
  const uint32_t runStart = ZorClock();
  int run = 0;
  do {
    // The routine must ask for another round each time; the flag is cleared first so that an old
    // request cannot keep the loop going.
    zor->m_bNextStatement = 0;
    zor->m_bInTick = 1;
    if (g_pfnFrameRoutine) g_pfnFrameRoutine();
    zor->m_bInTick = 0;
    // A broken wait or a closing program ends the run here, even when the statement just executed
    // asked for the next one.
    if (zor->m_bBreakWait == 1 || Closing()) {
      zor->m_bBreakWait = 0;
      zor->m_bNextStatement = 0;
    }
    // A long run goes on in the next pass (the gate is open: a statement was executed).
    if (zor->m_bNextStatement == 1 && (++run >= kStatementRunYieldCount || ZorClock() - runStart >= kStatementRunYieldMs)) {
      g_bFrameStepReady = 1;
      break;
    }
  } while (zor->m_bNextStatement == 1);
  // The tick is set to the current time, not advanced by 33 ms, so lost steps are not made up:
  // after a gap of 100 ms the scene moves one step, not three.
  if (ZorClock() - zor->m_dwLastAnimTick >= kAnimStepMs) {
    zor->m_dwLastAnimTick = ZorClock();
    AnimateScene();
  }
  if (TypewriterRuns()) {
    g_bFrameStepReady = 1;
    TypeMessageText();
  }
  PresentDirtyRect(nullptr, nullptr);
}

// The checks run in order and each may change the pending state, so a wait that ends at the top
// lets the next statement run in the same call.
void RunSceneFrame() {
  const uint32_t now = ZorClock();
  if (g_nPendState == PND_WAIT) {
    // Unsigned subtraction keeps the elapsed time right when the clock wraps: a start of
    // 0xFFFFFFF0 and a now of 0x10 give 32 ms.
    if (now - g_nWaitStart >= g_nWaitMs || IsSkipping()) {
      g_nWaitMs = 0;
      g_nWaitStart = 0;
      g_nPendState = PND_NONE;
    } else {
      g_bFrameStepReady = 0;
    }
  }
  // Auto mode leaves a prompt only when no voice is loaded; then either g_bAutoAtOnce or the
  // deadline suffices.
  if (g_bAutoMode == 1 && (g_nPendState == PND_FPROMPT || g_nPendState == PND_PPROMPT) &&
      !GetSceneSound()->VoiceLoaded() && (g_bAutoAtOnce == 1 || AutoDeadlineDue(now))) {
    g_nAutoDeadline = 0;
    if (!IsSkipping()) OnMessageAdvance(0);
  }
  // Takes up the page end that AnimateScene sets when skipping meets a page prompt: the window is
  // shown with its cursor at the origin and the page text is emptied.
  if (IsSkipping() && (HeadEffectCode() == EFC_PAGE_END || HeadEffectCode() == EFC_PAGE_END_QUIET)) {
    if (MessageWindow* w = CurrentWindow()) {
      CursorToOrigin(w);
      ShowMessageWindow(g_nCurWindow);
    }
    UpdateScreenRect(0, 0, 1280, nullptr, 0, 0, 720);
    PopEffect();
    EmptyPageText();
    g_bFrameStepReady = 0;
    ReleasePageEndPending();
  }
  if (g_nPendState == PND_NONE) {
    g_bFrameStepReady = 1;
    ScrExecStatement(ScrInnermostContext());
  }
}

// Runs as a frame routine, so no statement is being executed by RunSceneFrame while the tables are
// emptied.
void ResetScene() {
  ClearEffectQueue();
  for (int i = 0, n = SceneTableCount(reinterpret_cast<const void* const*>(g_ppWindows)); i < n; ++i) {
    CursorToOrigin(g_ppWindows[i]);
    g_ppWindows[i]->m_nState = kWndErased;
  }
  g_nSkipState = SKIP_NORMAL;
  g_bSceneReady = 1;
  g_nPendState = PND_NONE;
  g_nCommandId = -1;
  g_nQuoteDepth = 0;
  std::memset(g_szVoiceName, 0, sizeof g_szVoiceName);
  for (int i = 0, n = SceneTableCount(reinterpret_cast<const void* const*>(g_ppSprites)); i < n; ++i) {
    GrpImage* s = g_ppSprites[i];
    s->m_szName[0] = '\0';
    s->m_nCellsM1 = 0;
    s->m_nX = 0;
    s->m_nY = 0;
  }
  for (int i = 0, n = SceneTableCount(reinterpret_cast<const void* const*>(g_ppButtons)); i < n; ++i) {
    ButtonSlot* b = g_ppButtons[i];
    b->m_Image.m_szName[0] = '\0';
    b->m_Image.m_nCurCell = kBtnOff;
    b->m_szCaption[0] = '\0';
  }
  for (int i = 0, n = SceneTableCount(reinterpret_cast<const void* const*>(g_ppGauges)); i < n; ++i)
    g_ppGauges[i]->m_bShown = 0;
  for (VirtualScreen* vs : {g_pVs1, g_pVs2, g_pVs3, g_pVs4})
    if (vs) vsClear(vs, 0);
  g_pVsCurrent = g_pVs4;
  // Replaces itself as the routine, so one installation gives one reset.
  g_pfnFrameRoutine = RunSceneFrame;
  if (g_nScriptMode == 0) {
    if (CZorBase* zor = SceneZor()) {
      zor->m_bSaveEnabled = 1;
      zor->m_bLoadEnabled = 1;
    }
  }
}

// Only swaps the pointer: a statement that calls this finishes first, and the reset comes with the
// next call of the routine.
void InstallResetScene() { g_pfnFrameRoutine = ResetScene; }

// Narrower than ResetScene: it resets the current window only and leaves sprites, buttons, gauges,
// screen contents, skip state and the frame routine alone.
void ResetMessageAfterLoad() {
  ClearEffectQueue();
  if (MessageWindow* w = CurrentWindow()) {
    CursorToOrigin(w);
    w->m_nState = kWndErased;
  }
  g_bSceneReady = 1;
  g_nPendState = PND_NONE;
  g_nCommandId = -1;
  g_nQuoteDepth = 0;
  g_pVsCurrent = g_pVs4;
  if (g_nScriptMode == 0) {
    if (CZorBase* zor = SceneZor()) {
      zor->m_bSaveEnabled = 1;
      zor->m_bLoadEnabled = 1;
    }
  }
}

namespace {
// The icon of the pending prompt plays its strip from the last cell to the first, 66 ms a cell.
void AnimatePromptIcon(MessageWindow* w, CUBitBlt* collector) {
  const bool page = g_nPendState == PND_FPROMPT;
  GrpImage* icon = page ? &w->m_PagePrompt.m_Image : &w->m_LinePrompt.m_Image;
  if (icon->m_szName[0] == '\0' || icon->m_nWidth <= 0 || icon->m_nHeight <= 0) return;
  // m_nCellsM1 is the cell count less one; a negative value counts as a single cell, which also
  // keeps the divisor below from reaching zero.
  const int n = icon->m_nCellsM1 < 0 ? 0 : icon->m_nCellsM1;
  const int cellH = icon->m_nHeight / (n + 1);
  if (cellH <= 0) return;
  const int x = w->m_nX + icon->m_nX, y = w->m_nY + icon->m_nY;
  const uint32_t now = ZorClock();
  // With n = 3 the strip has four cells: steps 0 to 3 draw cells 3, 2, 1, 0, and from 264 ms on
  // the start time is moved to now and the strip begins again.
  if ((now - g_dwPromptAnimStart) / kPromptCellMs > static_cast<uint32_t>(n)) g_dwPromptAnimStart = now;
  const int step = static_cast<int>((now - g_dwPromptAnimStart) / kPromptCellMs);
  // Puts the background back before the icon is drawn, or the previous cell would show through.
  // The corners are inclusive, hence the - 1.
  if (g_pVs2 && g_pVs4) vsCopyRect(x, y, x + icon->m_nWidth - 1, y + cellH - 1, x, y, g_pVs2, g_pVs4);
  const GrpImage& frame = w->m_Frame;
  // The line prompt can stand outside the frame picture, so the frame is redrawn under it only
  // when it reaches past the icon both ways.
  const bool frameCovers = frame.m_nWidth > icon->m_nX + icon->m_nWidth && frame.m_nHeight > icon->m_nY + cellH;
  if (frame.m_szName[0] != '\0' && (page || frameCovers))
    DrawSpriteRect(&frame, icon->m_nX, icon->m_nY, icon->m_nWidth, cellH, ScreenPixels(g_pVs4), x, y,
                   g_nWindowOpacity * 255 / 100);
  DrawSprite(icon, x, y, g_pVs4, n - step, n, 255, 0, 0);
  collector->Add(x, y, x, y, icon->m_nWidth, cellH);
}
}  // namespace

void AnimateScene() {
  UpdateSoundFades();
  CUBitBlt collector;
  if (RunEffectFrame()) collector.Add(0, 0, 0, 0, 1280, 720);
  MessageWindow* w = CurrentWindow();
  // Tested after the fades and effects have run, since UpdateSoundFades can change the pending
  // state.
  if (w && w->m_nState == kWndShown && (g_nPendState == PND_PPROMPT || g_nPendState == PND_FPROMPT)) {
    if (IsSkipping()) {
      if (g_nPendState == PND_FPROMPT) SetEffect(EFC_PAGE_END);
    } else {
      AnimatePromptIcon(w, &collector);
    }
  }
}

void UpdateSoundFades() {
  // A fade's end releases only the wait for that fade; a fade that ends while the script waits
  // for something else leaves that wait alone.
  if (GetSceneSound()->StepFades() > 0 && g_nPendState == PND_FADE) g_nPendState = PND_NONE;
}

void ContinueTextOutput() {
  if (!TypewriterRuns()) return;
  g_bFrameStepReady = 1;
  TypeMessageText();
}

// Switching off works in every state. Switching on is refused during a choice or the backlog, and
// at a prompt while one of the windows is hidden by the player.
void ToggleSkipMode() {
  if (g_nSkipState == SKIP_MODE) {
    g_nSkipState = SKIP_NORMAL;
    return;
  }
  if (g_nPendState == PND_SLCT || g_nPendState == PND_BACKLOG) return;
  if (g_nPendState == PND_PPROMPT || g_nPendState == PND_FPROMPT) {
    for (int i = 0, n = SceneTableCount(reinterpret_cast<const void* const*>(g_ppWindows)); i < n; ++i)
      if (g_ppWindows[i]->m_nState == kWndHidden) return;
  }
  g_nSkipState = SKIP_MODE;
  SkipCurrentWait();
}

// Each step lasts at least 15 ms and pumps throughout; a false PumpFrame stops the whole wait, not
// just the step. Zero or a negative n returns at once.
void WaitFrames(int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (!g_cApp.PumpFrame()) return;
    const uint32_t start = ZorClock();
    while (ZorClock() - start < 15) {
      if (!g_cApp.PumpFrame()) return;
    }
  }
}

void RestoreWindowRect(int x1, int y1, int x2, int y2, uint8_t* target, int dstX, int dstY) {
  MessageWindow* w = CurrentWindow();
  if (!w || !target) return;
  const GrpImage& frame = w->m_Frame;
  if (frame.m_szName[0] == '\0' || frame.m_pPixels == nullptr) return;
  // Cutting the left or top edge moves the target point equally: x1 = -5 with dstX = 100 becomes
  // x1 = 0 with dstX = 105. The right and bottom cuts need no such shift.
  if (x1 < 0) {
    dstX -= x1;
    x1 = 0;
  }
  if (y1 < 0) {
    dstY -= y1;
    y1 = 0;
  }
  if (x2 > frame.m_nWidth - 1) x2 = frame.m_nWidth - 1;
  if (y2 > frame.m_nHeight - 1) y2 = frame.m_nHeight - 1;
  // Nothing is left when the rectangle lies wholly outside the frame; equal corners still mean one
  // pixel.
  if (x2 < x1 || y2 < y1) return;
  // A view with the MMX switch, as the screens' own: the rectangle takes the path the frame's
  // first draw took.
  CBuffer view = scene_draw::PictureView(target, kVsWidth, kVsHeight);
  // Both kinds of frame picture: paletted with an alpha plane, or 32-bit with its own alpha.
  DrawSpriteRect(&frame, x1, y1, x2 - x1 + 1, y2 - y1 + 1, &view, dstX, dstY, g_nWindowOpacity * 255 / 100);
}
