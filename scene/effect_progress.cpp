/*
 * Turns clock values and step counters into progress numbers, offsets and rectangles for the
 * effects. The timed functions share one pattern: elapsed milliseconds are multiplied in 64 bits,
 * divided by a duration that is never zero, and clamped to 32 bits. The stepped ones work from a
 * counter the caller keeps, so nothing here holds state between calls. Results may run past the
 * end value, and callers have to test for the end by comparison, not equality.
 */
#include "scene/effect_progress.h"

#include <algorithm>
#include <cmath>

namespace {

// A plain narrowing could wrap the progress of a long-finished effect to a negative number, which
// would read as not yet over.
int32_t ClampToInt(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// With 500 ms, 250 elapsed gives 128 and 500 gives 256. A start tick later than now counts as a
// huge elapsed time, so the effect reads as over.
int32_t TransProgress(uint32_t now, uint32_t start, int32_t duration) {
  return ClampToInt(EffectElapsed(now, start) * 256 / EffectDuration(duration));
}

// Doubling after the division keeps the result even. With 1000 ms, 250 elapsed gives 256, where
// the second phase begins, and 500 gives 512.
int32_t TwoPhaseProgress(uint32_t now, uint32_t start, int32_t duration) {
  return ClampToInt(2 * (EffectElapsed(now, start) * 512 / EffectDuration(duration)));
}

int32_t FadeInProgress(uint32_t now, uint32_t start, int32_t duration) {
  return ClampToInt(256 - EffectElapsed(now, start) * 256 / EffectDuration(duration));
}

// t climbs from 0 towards 1 in phase 0 and falls from 1 in phase 1: q = 128 and q = 384 both give
// 0.5.
TwoPhase SplitTwoPhase(int32_t q) {
  if (q < 256) return {0, q / 256.0f};
  if (q < 512) return {1, (512 - q) / 256.0f};
  return {2, 0.0f};
}

bool IsSinglePhaseCode(int code) {
  return code == 6 || (code >= 17 && code <= 28) || code == 31 || code == 37 || code == 80;
}

bool IsTwoPhaseCode(int code) { return code == 29 || code == 30 || (code >= 32 && code <= 36); }

bool WipeStepOver(int code, int s, int period) {
  if (code >= 9 && code <= 12) return s >= period;
  // A sweep with period 16 ends at s = 80 (13, 14) or s = 45 (15, 16).
  const int64_t limit = (code == 13 || code == 14) ? 1280 : 720;
  // A period of 0 or less would never end; the command never queues one.
  return period <= 0 || int64_t{period} * s >= limit;
}

int32_t SlideDistance(uint32_t now, uint32_t start, int32_t distance, int32_t duration) {
  return ClampToInt(EffectElapsed(now, start) * distance / EffectDuration(duration));
}

// The sign of the distance picks the comparison; a distance of 0 is over at once.
bool SlideOver(int32_t d, int32_t distance) { return distance >= 0 ? d >= distance : d <= distance; }

int32_t RisingOpacity(uint32_t now, uint32_t start, int32_t duration) {
  return ClampToInt(EffectElapsed(now, start) * 255 / EffectDuration(duration));
}

int32_t FallingOpacity(uint32_t now, uint32_t start, int32_t duration) {
  return ClampToInt(255 - EffectElapsed(now, start) * 255 / EffectDuration(duration));
}

int32_t ScaleByElapsed(int32_t v, uint32_t now, uint32_t start, int32_t duration) {
  return ClampToInt(int64_t{v} * EffectElapsed(now, start) / EffectDuration(duration));
}

int ShakeStepCount(int code) { return code == 48 || code == 49 ? 6 : code == 50 || code == 51 ? 4 : 0; }

EffectOffset ShakeOffset(int code, int s) {
  const bool odd = (s & 1) != 0;
  switch (code) {
    case 48: return {odd ? 8 : -8, 0};
    case 49: return {0, odd ? 8 : -8};
    case 50: {
      static constexpr EffectOffset k[4] = {{0, 8}, {8, 0}, {0, -8}, {-8, 0}};
      // The four offsets go round in a ring, and code 51 takes the same ring the other way.
      return k[s & 3];
    }
    case 51: {
      static constexpr EffectOffset k[4] = {{0, 8}, {-8, 0}, {0, -8}, {8, 0}};
      return k[s & 3];
    }
    default: return {0, 0};
  }
}

EffectOffset SteppedShakeOffset(int s, int steps, int ampX, int ampY) {
  if (steps <= 0) return {0, 0};
  // Single precision, as the game computes it: 330 ms gives 10 steps of a falling amplitude.
  const float S = static_cast<float>(steps);
  // The amplitude shrinks to nothing at s = steps: 20 over 10 steps is 20 at s = 0, 10 at s = 5
  // and 2 at s = 9.
  const int X = static_cast<int>(static_cast<float>(ampX) - static_cast<float>(s) * static_cast<float>(ampX) / S);
  const int Y = static_cast<int>(static_cast<float>(ampY) - static_cast<float>(s) * static_cast<float>(ampY) / S);
  switch (s & 3) {
    case 0: return {-X, -Y};
    // The axis with the larger amplitude flips its sign at each step, the other one at every
    // second step; equal amplitudes count as x larger.
    case 1: return ampY <= ampX ? EffectOffset{X, -Y} : EffectOffset{-X, Y};
    case 2: return ampY <= ampX ? EffectOffset{-X, Y} : EffectOffset{X, -Y};
    default: return {X, Y};
  }
}

// Four sprites in a row get the four sign combinations: {8, 0} becomes 8, 8, -8, -8 in x.
EffectOffset AlternateOffset(EffectOffset o, int n) {
  switch (n & 3) {
    case 0: return o;
    case 1: return {o.dx, -o.dy};
    case 2: return {-o.dx, o.dy};
    default: return {-o.dx, -o.dy};
  }
}

// At t = 8, code 54 blackens the top 360 rows and squeezes the middle 640 columns into the rows
// below. Codes 58 to 61 fill nothing: they take a smaller source and stretch it over the whole
// screen.
ScreenSqueeze ScreenSqueezeRects(int code, int t) {
  const int h = 720 * t / 16, w = 1280 * t / 16, hw = w / 2, hh = h / 2;
  const EffectRect whole{0, 0, 1280, 720}, none{0, 0, 0, 0};
  switch (code) {
    case 54: return {{0, 0, 1280, h}, {0, h, 1280, 720 - h}, {hw, 0, 1280 - w, 720}};
    case 55: return {{0, 720 - h, 1280, h}, {0, 0, 1280, 720 - h}, {hw, 0, 1280 - w, 720}};
    case 56: return {{1280 - w, 0, w, 720}, {0, 0, 1280 - w, 720}, {0, hh, 1280, 720 - h}};
    case 57: return {{0, 0, w, 720}, {w, 0, 1280 - w, 720}, {0, hh, 1280, 720 - h}};
    case 58: return {none, whole, {0, hh, 1280, 720 - hh}};
    case 59: return {none, whole, {0, 0, 1280, 720 - hh}};
    case 60: return {none, whole, {0, 0, 1280 - w, 720}};
    case 61: return {none, whole, {hw, 0, 1280 - hw, 720}};
    default: return {none, whole, whole};
  }
}

// Codes 54 to 57 shrink one side while the other grows about its centre. For code 54, a 200 x 100
// sprite at t = 8 becomes 400 x 50 with its bottom edge unmoved.
EffectRect SpriteSqueezeRect(int code, const EffectRect& c, int t) {
  const int w = c.w, h = c.h;
  const int hx = (w / 2) * t / 8, hy = (h / 2) * t / 8, fx = w * t / 8, fy = h * t / 8;
  switch (code) {
    case 54: return {c.x - hx, c.y + hy, w + fx, h - hy};
    case 55: return {c.x - hx, c.y, w + fx, h - hy};
    case 56: return {c.x, c.y - hy, w - hx, h + fy};
    case 57: return {c.x + hx, c.y - hy, w - hx, h + fy};
    case 58: return {c.x, c.y - hy, w, h + hy};
    case 59: return {c.x, c.y, w, h + hy};
    case 60: return {c.x, c.y, w + hx, h};
    case 61: return {c.x - hx, c.y, w + hx, h};
    default: return c;
  }
}

bool ClipSqueeze(EffectRect* d, EffectRect* s) {
  if (d->w <= 0 || d->h <= 0 || s->w <= 0 || s->h <= 0) return false;
  // The scale is taken before any cut, so that all four edges use the same one. A target at x =
  // -100, 400 wide, from a source 200 wide has scale 0.5: the source loses 50 columns and the
  // target 100.
  const double sx = static_cast<double>(s->w) / d->w, sy = static_cast<double>(s->h) / d->h;
  if (d->x < 0) {
    const int cut = static_cast<int>(-d->x * sx);
    s->x += cut;
    s->w -= cut;
    d->w += d->x;
    d->x = 0;
  }
  if (d->y < 0) {
    const int cut = static_cast<int>(-d->y * sy);
    s->y += cut;
    s->h -= cut;
    d->h += d->y;
    d->y = 0;
  }
  if (d->x + d->w > 1280) {
    s->w -= static_cast<int>((d->x + d->w - 1280) * sx);
    d->w = 1280 - d->x;
  }
  if (d->y + d->h > 720) {
    s->h -= static_cast<int>((d->y + d->h - 720) * sy);
    d->h = 720 - d->y;
  }
  return d->w > 0 && d->h > 0 && s->w > 0 && s->h > 0;
}

int RotationDegrees(int32_t a, int32_t direction) {
  const int32_t limited = std::clamp(a, 1, 255);
  // Whole-number division: 255 gives 180 degrees, 128 gives 90 and 1 gives 0.
  const int deg = limited * 180 / 255;
  // Direction 1 turns clockwise; 0 and any other value counter-clockwise.
  return direction == 1 ? deg : -deg;
}
