#pragma once
// The arithmetic of the effect runners: how far a timed effect has come at a clock value, when a
// counted effect is over, and the offsets and rectangles of the stepped effects. Pure functions,
// shared by the screen runner and the sprite runner.
#include <cstdint>

// A duration of 0 or less is taken as 1000 ms, as the effect commands put it (a record written
// by other code could still carry one; no division by zero).
inline int64_t EffectDuration(int32_t ms) { return ms > 0 ? ms : 1000; }

// Milliseconds since the start tick, the clock's wrap included (unsigned difference).
inline int64_t EffectElapsed(uint32_t now, uint32_t start) { return static_cast<uint32_t>(now - start); }

// Single-phase transitions and the fades to black and white: elapsed x 256 / duration. Computed
// wide so that an effect left standing under a long modal screen still reads as over.
int32_t TransProgress(uint32_t now, uint32_t start, int32_t duration);
// Two-phase transitions and the rule mask: 2 x floor(elapsed x 512 / duration); they are over at
// 512, after half of the duration.
int32_t TwoPhaseProgress(uint32_t now, uint32_t start, int32_t duration);
// The fades in from black and white: 256 - elapsed x 256 / duration; over at 0 or below.
int32_t FadeInProgress(uint32_t now, uint32_t start, int32_t duration);

// Where a two-phase transition stands at q: phase 0 over the old picture with t, phase 1 over the
// new picture with t, phase 2 over.
struct TwoPhase {
  int phase;
  float t;
};
TwoPhase SplitTwoPhase(int32_t q);

// Codes of the screen runner that run on the clock with one phase, with two phases, or by steps.
bool IsSinglePhaseCode(int code);  // 6, 17..28, 31, 37, 80
bool IsTwoPhaseCode(int code);     // 29, 30, 32..36

// Line wipes (codes 9..12): counter from 0, over at s >= period. Sweeping wipes (13..16): counter
// from -12, over at period x s >= 1280 (13, 14) or 720 (15, 16).
constexpr int kBlindStart = -12;
bool WipeStepOver(int code, int s, int period);
// The columns (9, 10, 13, 14) or rows (11, 12, 15, 16) a wipe step copies, in increasing order
// of i, each call of emit(pos) with 0 <= pos < the screen's side.
template <class Emit>
void ForEachWipeLine(int code, int s, int period, Emit emit) {
  if (period <= 0) return;
  const int side = (code == 9 || code == 10 || code == 13 || code == 14) ? 1280 : 720;
  switch (code) {
    case 9:
    case 11:
      for (int p = s; p < side; p += period)
        if (p >= 0) emit(p);
      break;
    case 10:
    case 12:
      for (int p = period - s; p < side; p += period)
        if (p >= 0) emit(p);
      break;
    case 13:
    case 15:
      for (int i = 0; i <= period + s - 1; ++i) {
        const int p = period * i + s;
        if (p >= side) break;
        if (p >= 0) emit(p);
      }
      break;
    case 14:
    case 16:
      for (int i = 0; i <= period + s - 1; ++i) {
        const int p = side - s - period * i;
        if (p < 0) break;
        if (p < side) emit(p);
      }
      break;
    default:
      break;
  }
}

// --- Sprite effects ---

// Slides (39..42): elapsed x distance / duration. A negative distance counts down to it.
int32_t SlideDistance(uint32_t now, uint32_t start, int32_t distance, int32_t duration);
bool SlideOver(int32_t d, int32_t distance);
// Opacity rising from 0 (elapsed x 255 / duration) and falling from 255.
int32_t RisingOpacity(uint32_t now, uint32_t start, int32_t duration);
int32_t FallingOpacity(uint32_t now, uint32_t start, int32_t duration);
// v x elapsed / duration, the share of a move or spread that has been covered.
int32_t ScaleByElapsed(int32_t v, uint32_t now, uint32_t start, int32_t duration);

struct EffectOffset {
  int dx, dy;
};
// The shakes 48..51: their step counts (6, 6, 4, 4) and the offset of step s.
int ShakeStepCount(int code);
EffectOffset ShakeOffset(int code, int s);
// The stepped shakes 52, 53, 63: the amplitudes A and B fall linearly over S steps in single
// precision, the signs following s mod 4 (their order depends on which amplitude is larger).
EffectOffset SteppedShakeOffset(int s, int steps, int ampX, int ampY);
// In the mode-1 move of the whole screen, the n-th shown sprite's offset.
EffectOffset AlternateOffset(EffectOffset o, int n);

// The sixteen-step effects (54..62): t grows 0..8 and returns 7..1.
constexpr int kSqueezeSteps = 16;
inline int SqueezeT(int s) { return s <= 7 ? s : 16 - s; }

struct EffectRect {
  int x, y, w, h;
};
// The whole-screen squeezes: the black fill (w = 0 when there is none), where the stretch lands
// and what it takes.
struct ScreenSqueeze {
  EffectRect fill, dst, src;
};
ScreenSqueeze ScreenSqueezeRects(int code, int t);
// The sprite form: where the sprite's visible rectangle C lands at t.
EffectRect SpriteSqueezeRect(int code, const EffectRect& c, int t);
// The sprite form's clipping: D cut to the 1280 x 720 screen, the source rectangle losing the
// matching share. False when nothing is left to draw (an empty rectangle never divides).
bool ClipSqueeze(EffectRect* dst, EffectRect* src);

// The rotation (64): the whole degrees of the turn at progress a (limited to 1..255), negative
// (counter-clockwise) for direction 0.
int RotationDegrees(int32_t a, int32_t direction);
