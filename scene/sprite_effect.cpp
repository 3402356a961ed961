/*
 * Draws one step of the sprite effect at the head of the queue on each call, and settles the
 * screens once that effect is over. RunSpriteEffect picks a runner by code. The slides, fades,
 * turn and parallel moves work out their progress afresh from the clock and the start time in the
 * record, while the shakes and step transitions count calls in g_nEffectStep. Slides and fades
 * draw their steps on vs4 and touch vs2 only at the end, when it is copied to vs3 and vs4. Each
 * ending passes through CloseEffect, which clears the step and releases the queue entry.
 */
#include "scene/sprite_effect.h"

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "gfx/pix_rotate.h"
#include "scene/effect_queue.h"
#include "scene/scene_frame.h"
#include "scene/scene_links.h"
#include "scene/scene_state.h"
#include "scene/screen_effect.h"

// For clock-driven effects this is just the latest distance or opacity, rewritten on each call.
// For counted ones it is the only record of how far they are, so it must be 0 when one starts;
// CloseEffect sees to that.
int32_t g_nEffectStep = 0;

namespace {

void CopyWhole(VirtualScreen* src, VirtualScreen* dst) {
  if (src && dst) vsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, src, dst);
}

void RedrawText() {
  if (MessageWindow* w = CurrentWindow()) g_SceneLinks.RedrawMessageText(w);
}

// The closing steps of every sprite effect.
int CloseEffect(bool resetQueue) {
  g_nEffectStep = 0;
  // Only the parallel moves clear the whole queue; the other effects take off their own record and
  // leave those behind it to run.
  if (resetQueue) {
    ResetEffectQueue();
  } else {
    PopEffect();
  }
  FinishEffectWait();
  return 1;
}

// The placing end: vs2 holds the final picture.
int PlacingEnd() {
  CopyWhole(g_pVs2, g_pVs3);
  CopyWhole(g_pVs2, g_pVs4);
  return CloseEffect(false);
}

int ShakeEnd() {
  ResetShake();
  CloseEffect(false);
  RedrawText();
  return 1;
}

int StepEnd(bool resetQueue) {
  // This comes before the copies, so that vs3 and vs4 receive vs2 as it stands afterwards.
  HideSlotEffectSprites();
  CopyWhole(g_pVs2, g_pVs3);
  CopyWhole(g_pVs2, g_pVs4);
  return CloseEffect(resetQueue);
}

// The effect's own sprite when it is shown and normal (else it is neither drawn nor placed).
GrpImage* EffectSprite(int n) {
  GrpImage* s = SpriteAt(n);
  return NormalSprite(s) ? s : nullptr;
}

int RunSlide(const EffectRecord& r) {
  const int code = r.code, n = r.p[0], x = r.p[1], y = r.p[2], dist = r.p[3];
  int32_t d = EffectSkipped() ? dist : SlideDistance(ZorClock(), r.p[5], dist, r.p[4]);
  g_nEffectStep = d;
  const bool done = SlideOver(d, dist);
  // A late frame can overshoot, so the resting place is computed from the exact distance.
  if (done) d = dist;
  // With x = 100 and d = 30, code 39 gives 130 and code 40 gives 70; 41 and 42 do the same for y.
  const int px = code == 39 ? x + d : code == 40 ? x - d : x;
  const int py = code == 41 ? y + d : code == 42 ? y - d : y;
  if (!done) {
    DrawNormalSprites(g_pVs4, n, [&](GrpImage* s) { DrawSpriteAt(s, px, py, g_pVs4, 255); });
    DrawWeatherStep();
    return 1;
  }
  // Only the coordinate that moved is kept; the other stays the sprite's own.
  DrawNormalSprites(g_pVs2, n, [&](GrpImage* s) {
    if (code == 39 || code == 40) {
      s->m_nX = static_cast<int16_t>(px);
    } else {
      s->m_nY = static_cast<int16_t>(py);
    }
    DrawSpriteAt(s, px, py, g_pVs2, 255);
  });
  return PlacingEnd();
}

// 43..47 share the opacity rule: rising for 43, 44, 46; falling for 45, 47.
bool Falling(int code) { return code == 45 || code == 47; }

int RunFadeMove(const EffectRecord& r) {
  const int code = r.code, n = r.p[0];
  const uint32_t now = ZorClock(), start = r.p[6];
  int32_t a = Falling(code) ? FallingOpacity(now, start, r.p[5]) : RisingOpacity(now, start, r.p[5]);
  // A skip sets the value that the running test below takes as finished, so the same call goes on
  // to the placing end.
  if (EffectSkipped()) a = Falling(code) ? 0 : 255;
  g_nEffectStep = a;
  const bool running = Falling(code) ? a > 0 : a < 255;
  if (running) {
    if (code <= 45) {
      const int x = r.p[1] + ScaleByElapsed(r.p[3], now, start, r.p[5]);
      const int y = r.p[2] + ScaleByElapsed(r.p[4], now, start, r.p[5]);
      // Code 43 moves at full opacity; its rising value serves only as the timer.
      const int alpha = code == 43 ? 255 : a;
      DrawNormalSprites(g_pVs4, n, [&](GrpImage* s) { DrawSpriteAt(s, x, y, g_pVs4, alpha); });
    } else {
      const int share = ScaleByElapsed(r.p[3], now, start, r.p[5]);
      // Two copies are drawn either side of p[1]. With p[3] = 100 and a share of 25, code 46 has
      // them 75 away and closing in, code 47 has them 25 away and parting.
      const int d = code == 46 ? r.p[3] - share : share;
      DrawNormalSprites(g_pVs4, n, [&](GrpImage* s) {
        DrawSpriteAt(s, r.p[1] + d, r.p[2], g_pVs4, a);
        DrawSpriteAt(s, r.p[1] - d, r.p[2], g_pVs4, a);
      });
    }
    DrawWeatherStep();
    return 1;
  }
  if (Falling(code) && EffectSprite(n)) HideSprite(n);
  if (code <= 45) {
    // For 43..45, p[3] and p[4] are offsets from the start, so the sprite rests at the sum; 46 and
    // 47 rest at p[1], p[2] itself.
    MoveSpriteInBackScreen(n, r.p[1] + r.p[3], r.p[2] + r.p[4]);
  } else {
    MoveSpriteInBackScreen(n, r.p[1], r.p[2]);
  }
  return PlacingEnd();
}

int RunShake(const EffectRecord& r) {
  const int code = r.code;
  int32_t& s = g_nEffectStep;
  // The closing takes a call of its own: a count of 8 draws steps 0..7 and ends on the ninth call.
  if (EffectSkipped() || s >= ShakeStepCount(code) || s < 0) return ShakeEnd();
  const EffectOffset o = ShakeOffset(code, s);
  ShakeScreen(r.p[0], o.dx, o.dy);
  ++s;
  RedrawText();
  return 1;
}

int RunSteppedShake(const EffectRecord& r) {
  const int code = r.code, steps = r.p[3];
  int32_t& s = g_nEffectStep;
  // Unsigned subtraction keeps the elapsed time right when the clock wraps: start 0xFFFFFFF0 and
  // now 0x10 give 32.
  const int32_t elapsed = static_cast<int32_t>(ZorClock() - static_cast<uint32_t>(r.p[5]));
  // Running past the time limit p[4] drops the steps not yet drawn, so slow frames cannot stretch
  // the shake.
  if (elapsed > r.p[4] || EffectSkipped()) s = steps;
  if (s >= steps || s < 0) return ShakeEnd();
  const EffectOffset o = SteppedShakeOffset(s, steps, r.p[1], r.p[2]);
  if (code == 63) {
    DrawSpriteStepZoom(r.p[0], o.dx, o.dy);
  } else {
    DrawSpriteStepMove(r.p[0], o.dx, o.dy, code == 53 ? 1 : 0);
  }
  ++s;
  RedrawText();
  return 1;
}

int RunSixteenSteps(const EffectRecord& r, CBuffer* target, CBuffer* source) {
  int32_t& s = g_nEffectStep;
  if (EffectSkipped() || s >= kSqueezeSteps || s < 0) return StepEnd(false);
  if (r.code == 62) {
    DrawColumnWipe(s, target, source);
  } else {
    DrawStepTransition(s, r.p[0], r.code, target, source);
  }
  ++s;
  return 1;
}

int RunRotation(const EffectRecord& r, CBuffer* target) {
  const int n = r.p[0];
  int32_t a = EffectSkipped() ? 255 : RisingOpacity(ZorClock(), r.p[4], r.p[3]);
  g_nEffectStep = a;
  if (a < 255) {
    // The 0..255 value is used here as progress through the turn, not as an opacity.
    const int degrees = RotationDegrees(a, r.p[5]);
    DrawNormalSprites(g_pVs4, n, [&](GrpImage* s) {
      // Only still pictures with pixels of their own can be turned; others sit the turn out.
      if ((s->m_nKind != 24 && s->m_nKind != 32) || !s->m_pPixels) return;
      CBuffer pic;
      pic.AttachBits(32, s->m_nWidth, -s->m_nHeight, s->m_pPixels);
      PixBltRotate(target, s->m_nX, s->m_nY, &pic, s->m_nWidth, s->m_nHeight, r.p[1], r.p[2], degrees,
                   s->m_nKind == 32 ? 1 : 0);
    });
    DrawWeatherStep();
    return 1;
  }
  if (EffectSprite(n)) HideSprite(n);
  MoveSpriteInBackScreen(n, r.p[1], r.p[2]);
  return PlacingEnd();
}

int RunParallelMoves(const EffectRecord& r) {
  const int code = r.code;
  const uint32_t now = ZorClock(), start = r.p[1];
  const bool falling = code == 67;
  int32_t a = falling ? FallingOpacity(now, start, r.p[0]) : RisingOpacity(now, start, r.p[0]);
  if (EffectSkipped()) a = falling ? 0 : 255;
  g_nEffectStep = a;
  if (falling ? a <= 0 : a >= 255) return StepEnd(true);
  const int opacity = code == 65 ? 255 : a;
  const int count = SceneTableCount(reinterpret_cast<const void* const*>(g_ppSprites));
  for (int i = 0; i < count; ++i) {
    GrpImage* s = g_ppSprites[i];
    if (!NormalSprite(s)) continue;
    if (const EffectRecord* m = SlotMoveOf(i)) {
      // Here p[3] and p[4] are the destination, unlike the offsets of 43..45: from 200 to 100, a
      // half share adds -50 and gives 150.
      const int x = m->p[1] + ScaleByElapsed(m->p[3] - m->p[1], now, start, r.p[0]);
      const int y = m->p[2] + ScaleByElapsed(m->p[4] - m->p[2], now, start, r.p[0]);
      DrawSpriteAt(s, x, y, g_pVs4, opacity);
    } else {
      // Sprites without a move are drawn too, in table order, so overlaps stay as they were.
      DrawSpriteAt(s, s->m_nX, s->m_nY, g_pVs4, 255);
    }
  }
  DrawWeatherStep();
  return 1;
}

}  // namespace

int RunSpriteEffect(CBuffer* target, CBuffer* source) {
  // Taken by value: the endings pop or reset the queue while the runners still hold a reference to
  // this record.
  const EffectRecord rec = g_EffectQueue[0];
  const int code = rec.code;
  if (code == EFC_NONE || code == EFC_PAGE_END || code == EFC_PAGE_END_QUIET ||
      (code >= EFC_BLACK_OUT && code <= EFC_TEXT)) {
    CZorBase* zor = SceneZor();
    if (zor && zor->m_nFadeOut != 0) return 0;
    return RefreshIdleScene();
  }
  if (code >= 39 && code <= 42) return RunSlide(rec);
  if (code >= 43 && code <= 47) return RunFadeMove(rec);
  if (code >= 48 && code <= 51) return RunShake(rec);
  if (code == 52 || code == 53 || code == 63) return RunSteppedShake(rec);
  if (code >= 54 && code <= 62) return RunSixteenSteps(rec, target, source);
  if (code == 64) return RunRotation(rec, target);
  if (code >= EFC_PARALLEL_FIRST && code <= EFC_PARALLEL_LAST) return RunParallelMoves(rec);
  return 0;
}
