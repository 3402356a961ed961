/*
 * Takes the head record of the effect queue and hands it by code to a page end, an instant update,
 * a clock-timed transition, a counted wipe or a fade. A call makes at most one step; the progress
 * words and the transition memory carry the state to the next call. The usual end installs the
 * final picture, resets that state, pops the record and calls FinishEffectWait, while a page end
 * releases its own pending state. RunEffectFrame runs the sprite effects before this, so the head
 * is read as they left it.
 */
#include "scene/screen_effect.h"

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/system_init.h"
#include "gfx/VirtualScreen.h"
#include "gfx/present_hooks.h"
#include "scene/effect_links.h"
#include "scene/effect_progress.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/scene_frame.h"
#include "scene/scene_links.h"
#include "scene/scene_seams.h"
#include "scene/scene_state.h"
#include "scene/scene_tables.h"
#include "scene/sprite_effect.h"
#include "script/script_context.h"

int32_t g_nTransProgress = 256;
int32_t g_nWipeStep = 0;
int32_t g_nBlindStep = kBlindStart;
int32_t g_nFadeProgress = 0;
TransitionMemory g_TransitionMemory;

namespace {

// The right and bottom ends are inclusive, hence the minus one.
void CopyWhole(VirtualScreen* src, VirtualScreen* dst) {
  if (src && dst) vsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, src, dst);
}

void Present(int x, int y, int w, int h) { UpdateScreenRect(x, y, w, nullptr, x, y, h); }

// The common end of a transition. Without fromNew the picture the last step left in vs4 stays
// (the zooms that end enlarged or shrunk).
int EndTransition(bool fromNew) {
  if (fromNew) {
    if (IsWeatherOrOverlayOn() == 0) CopyWhole(g_pVs1, g_pVs2);
    CopyWhole(g_pVs1, g_pVs3);
    CopyWhole(g_pVs1, g_pVs4);
  }
  // Drawn after the copies, which would otherwise cover the weather and the overlay in vs4.
  DrawWeatherAndOverlay(g_pVs4, 1);
  g_nTransProgress = 256;
  PopEffect();
  FinishEffectWait();
  return 1;
}

// The zooms 17, 19 and 21 leave their last picture standing until the next display command.
int EndZoomLeftStanding() {
  // vs3 takes the zoom's picture before the weather and the overlay are drawn into vs4.
  CopyWhole(g_pVs4, g_pVs3);
  DrawWeatherAndOverlay(g_pVs4, 1);
  if (CZorBase* zor = SceneZor()) zor->m_bScreenChanging = 1;
  // An empty rectangle makes the next zoom-out restore the whole screen on its first step.
  g_TransitionMemory.zoomRect = PixZoomRect{0, 0, 0, 0};
  g_nTransProgress = 256;
  PopEffect();
  FinishEffectWait();
  return 1;
}

void ResetTextCursor(MessageWindow* w) {
  w->m_nCurX = w->m_nOriginX;
  w->m_nCurY = w->m_nOriginY;
  w->m_nColumn = 0;
  w->m_nLine = 0;
}

// Codes 1 and 2: the page is over; the window is drawn empty and the next page begins.
int EndPage(int code) {
  if (MessageWindow* w = CurrentWindow()) {
    ResetTextCursor(w);
    // This code draws and presents the window itself; the other page end only redraws the frame
    // and leaves presenting to others.
    if (code == EFC_PAGE_END) {
      bool reshown = false;
      CZorBase* zor = SceneZor();
      if (zor && zor->m_bWindowsHidden) {
        RedrawLayers(0);
        zor->m_bWindowsHidden = 0;
        // Hidden windows were brought back by redrawing the layers, so the window's own rectangle
        // is not enough and the whole screen is presented.
        reshown = true;
      }
      g_SceneLinks.DrawMessageWindow(1, w, 3);
      if (reshown) {
        Present(0, 0, kVsWidth, kVsHeight);
      } else {
        Present(w->m_nX, w->m_nY, w->m_nW, w->m_nH);
      }
    } else {
      ShowMessageWindow(g_nCurWindow);
    }
  }
  PopEffect();
  ClearLogLine();
  g_RootContext.m_pTextMark = g_pTextBuffer;
  g_RootContext.m_pTextPos = g_pTextBuffer;
  g_bFrameStepReady = 0;
  ReleasePageEndPending();
  // 0 keeps RunEffectFrame from reporting a changed picture on account of the page end.
  return 0;
}

int InstantUpdate() {
  // vs2 holds the layers without the windows, so after these copies the text of a shown window has
  // to be drawn again.
  CopyWhole(g_pVs2, g_pVs3);
  CopyWhole(g_pVs2, g_pVs4);
  MessageWindow* w = CurrentWindow();
  if (w && w->m_nState == kWndShown) g_SceneLinks.RedrawMessageText(w);
  PopEffect();
  FinishEffectWait();
  return 1;
}

// The clock-driven codes: progress, one step, or the end.
int RunTimed(const EffectRecord& rec, CBuffer* target, const CBuffer* oldPic, const CBuffer* newPic) {
  const int code = rec.code;
  const uint32_t now = ZorClock();
  const uint32_t start = static_cast<uint32_t>(rec.p[5]);
  // The mask also counts to 512: at q = 256 it is half way (256 / 512 = 0.5), where a single-phase
  // code is already over.
  const bool twoPhase = code == EFC_MASK || IsTwoPhaseCode(code);
  const int32_t endValue = twoPhase ? 512 : 256;
  int32_t q = twoPhase ? TwoPhaseProgress(now, start, rec.p[4]) : TransProgress(now, start, rec.p[4]);
  // A skip jumps to the end value, so the final picture is installed in this same call.
  if (EffectSkipped()) q = endValue;
  g_nTransProgress = q;
  if (q < endValue) {
    if (code == EFC_MASK) {
      if (q < 1) q = 1;
    } else if (!twoPhase) {
      // Zooms divide by q or by 256 - q, so q must stay within 1..255: code 18 at q = 1 scales by
      // 255 / 1, while q = 0 would divide by zero.
      q = q < 1 ? 1 : q > 255 ? 255 : q;
    }
    const GrpImage* mask = g_pMaskPicture ? g_pMaskPicture[0] : nullptr;
    DrawTimedTransition(code, q, target, oldPic, newPic, mask, &g_TransitionMemory);
    // Only the cross-fades carry the weather and the overlay through their steps; the other
    // transitions show them again at their end.
    if (code == EFC_CROSSFADE || code == EFC_AFTER_LOAD) DrawWeatherAndOverlay(g_pVs4, 1);
    return 1;
  }
  switch (code) {
    case 17:
    case 19:
    case 21:
      // After a skip no earlier step need have been drawn, so the closing picture is drawn here
      // before it is left standing.
      DrawZoomLastStep(code, target, oldPic, newPic, &g_TransitionMemory);
      return EndZoomLeftStanding();
    case 23:
      // Forgets the last circle, so the next transition of this code does not restore a square
      // left from this one.
      g_TransitionMemory.boxSize = 0;
      return EndTransition(true);
    case EFC_AFTER_LOAD: return EndAfterLoad(rec);
    default: return EndTransition(true);
  }
}

int RunWipe(const EffectRecord& rec, CBuffer* target, const CBuffer* newPic) {
  const int code = rec.code, period = rec.p[4];
  const bool blind = code >= 13;
  // A reference, so the advance and the reset below reach the global counter that the next call
  // reads.
  int32_t& s = blind ? g_nBlindStep : g_nWipeStep;
  // Tested before drawing; the end copies the new picture whole, which also fills in lines that a
  // skip left out.
  if (EffectSkipped() || WipeStepOver(code, s, period)) {
    s = blind ? kBlindStart : 0;
    return EndTransition(true);
  }
  // Only this step's lines are copied; the rest of vs4 keeps what it already shows.
  DrawWipeStep(code, s, period, target, newPic);
  ++s;
  return 1;
}

// Fades keep their clock values in p[0] and p[1], not in p[4] and p[5] as the timed transitions
// do. Fading out counts up to 256 in g_nFadeProgress; fading in counts down to 0 in
// g_nTransProgress.
int RunFade(const EffectRecord& rec) {
  const int code = rec.code;
  const uint32_t now = ZorClock(), start = static_cast<uint32_t>(rec.p[1]);
  const bool out = code == EFC_BLACK_OUT || code == EFC_WHITE_OUT;
  if (out) {
    g_nFadeProgress = EffectSkipped() ? 256 : TransProgress(now, start, rec.p[0]);
    if (g_nFadeProgress < 256) {
      // Each step is computed from the unchanged vs2, so rounding does not build up from step to
      // step.
      DrawFadeStep(code, g_nFadeProgress, g_pVs4Bits, g_pVs2Bits);
      return 1;
    }
    // vs2 itself takes the solid colour, so the copies leave vs2, vs3 and vs4 alike.
    if (g_pVs2) vsClear(g_pVs2, code == EFC_BLACK_OUT ? 0x000000 : 0xFFFFFF);
    CopyWhole(g_pVs2, g_pVs3);
    CopyWhole(g_pVs2, g_pVs4);
    DrawWeatherAndOverlay(g_pVs4, 1);
    if (CZorBase* zor = SceneZor()) zor->m_nFadeOut = code == EFC_BLACK_OUT ? 1 : 2;
    g_nFadeProgress = 0;
  } else {
    g_nTransProgress = EffectSkipped() ? 0 : FadeInProgress(now, start, rec.p[0]);
    if (g_nTransProgress > 0) {
      DrawFadeStep(code, g_nTransProgress, g_pVs4Bits, g_pVs2Bits);
      return 1;
    }
    CopyWhole(g_pVs2, g_pVs3);
    CopyWhole(g_pVs2, g_pVs4);
    DrawWeatherAndOverlay(g_pVs4, 1);
    // The countdown ended at 0, so the resting value 256 is put back.
    g_nTransProgress = 256;
  }
  PopEffect();
  FinishEffectWait();
  return 1;
}

}  // namespace

bool EffectSkipped() { return IsSkipping() || g_bSkipEffects == 1; }

void FinishEffectWait() {
  ClearPendKeepBacklog();
  // In any other script mode the save and load flags stay as they are.
  if (g_nScriptMode == 0) {
    if (CZorBase* zor = SceneZor()) {
      zor->m_bSaveEnabled = 1;
      zor->m_bLoadEnabled = 1;
    }
  }
  g_bFrameStepReady = 0;
}

CBuffer EffectScreenView(uint8_t* bits) {
  CBuffer view;
  view.AttachBits(32, kVsWidth, -kVsHeight, bits);
  // Points at the application's flag rather than at a copy, so a later change reaches the view.
  view.m_pMMXFlag = &g_cApp.m_bUseMMX;
  return view;
}

int IsWeatherOrOverlayOn() {
  const int weather = g_SceneLinks.WeatherState();
  return weather != 0 ? weather : g_cOverlay.m_nState;
}

int RunScreenEffect(CBuffer* target, const CBuffer* oldPic, const CBuffer* newPic) {
  // Copied because the handlers pop the queue while the record is still in use.
  const EffectRecord rec = g_EffectQueue[0];
  const int code = rec.code;
  if (code == EFC_PAGE_END || code == EFC_PAGE_END_QUIET) return EndPage(code);
  if (code == EFC_CUT) return InstantUpdate();
  if (code == EFC_CROSSFADE || code == EFC_MASK || (code >= EFC_TIMED_FIRST && code <= EFC_TIMED_LAST) ||
      code == EFC_AFTER_LOAD)
    return RunTimed(rec, target, oldPic, newPic);
  if (code >= EFC_WIPE_FIRST && code <= EFC_WIPE_LAST) return RunWipe(rec, target, newPic);
  if (code >= EFC_BLACK_OUT && code <= EFC_WHITE_IN) return RunFade(rec);
  // Other codes stay in the queue, neither drawn nor popped here.
  return 0;
}

int RunEffectFrame() {
  // If one screen is missing neither runner is called, and the queue waits unchanged.
  if (!g_pVs1Bits || !g_pVs2Bits || !g_pVs3Bits || !g_pVs4Bits) return 0;
  // Views over the screens' own pixels: nothing is copied to make them.
  CBuffer vs4 = EffectScreenView(g_pVs4Bits), vs1 = EffectScreenView(g_pVs1Bits), vs3 = EffectScreenView(g_pVs3Bits);
  // Both results are stored first; joining the calls with || would skip the screen runner whenever
  // a sprite changed.
  const int sprite = RunSpriteEffect(&vs4, &vs1);
  const int screen = RunScreenEffect(&vs4, &vs3, &vs1);
  return sprite || screen ? 1 : 0;
}
