// Clock wipes: the swept wedge of each quadrant about the centre shows the first picture.
#include "gfx/pix_trans.h"
#include "gfx/pix_trans_util.h"

using namespace pixtrans;

namespace {

// The tangent substitutes, in single precision: at 45 degrees both give x = d exactly
// (45 * 14.2222223 rounds to 640 in a float).
constexpr float kDegScale = 14.222222328186035f;

int Limit(float v, int hw) {
  if (!(v == v) || v >= static_cast<float>(hw)) return hw;  // a division by zero gives hw
  const int x = static_cast<int>(v);
  return x < 0 ? 0 : x;
}
// Column offset from the centre of the boundary in row d for a hand at phi, measured from the
// quadrant's starting axis (T) or from the axis it sweeps towards (C).
int T(int d, float phi, int hw, int hh) {
  if (phi <= 45) return Limit(static_cast<float>(d * 8) * phi / static_cast<float>(hh), hw);
  const float den = (90 - phi) * kDegScale;
  return den == 0 ? hw : Limit(static_cast<float>(d * hw) / den, hw);
}
int C(int d, float phi, int hw, int hh) {
  if (phi <= 45) {
    const float den = phi * kDegScale;
    return den == 0 ? hw : Limit(static_cast<float>(d * hw) / den, hw);
  }
  return Limit(static_cast<float>(d * 8) * (90 - phi) / static_cast<float>(hh), hw);
}

struct Clock {
  CBuffer* dst;
  const CBuffer* first;
  const CBuffer* second;
  int W, H, hw, hh, cx, cy;

  // Row y: [x0, x1) from a, [x1, x2) from b.
  void Split(int y, int x0, int x1, int x2, const CBuffer* a, const CBuffer* b) const {
    if (x1 > x0) PixCopyRowBgr(PixAt(dst, x0, y), PixAt(a, x0, y), x1 - x0);
    if (x2 > x1) PixCopyRowBgr(PixAt(dst, x1, y), PixAt(b, x1, y), x2 - x1);
  }
  // Rows of the upper half count d = cy - 1 - y (upwards), of the lower half d = y - (cy - 1).
  void UpperRight(float phi) const {
    for (int y = 0; y < cy; ++y) Split(y, cx, cx + T(cy - 1 - y, phi, hw, hh), W, first, second);
  }
  void LowerRight(float phi) const {
    for (int y = cy; y < H; ++y) Split(y, cx, cx + C(y - cy + 1, phi, hw, hh), W, second, first);
  }
  void LowerLeft(float phi) const {
    for (int y = cy; y < H; ++y) Split(y, 0, cx - T(y - cy + 1, phi, hw, hh), cx, second, first);
  }
  void UpperLeft(float phi) const {
    for (int y = 0; y < cy; ++y) Split(y, 0, cx - C(cy - 1 - y, phi, hw, hh), cx, first, second);
  }
};

bool MakeClock(Clock& c, CBuffer* dst, const CBuffer* first, const CBuffer* second) {
  if (!Usable(dst, first) || !Usable(dst, second)) return false;
  const int W = dst->Width(), H = dst->Height();
  c = {dst, first, second, W, H, W / 2, H / 2, W / 2, H / 2};
  return true;
}

}  // namespace

void PixTransClock90(CBuffer* dst, const CBuffer* first, const CBuffer* second, float t) {
  Clock c;
  if (!MakeClock(c, dst, first, second)) return;
  const float phi = ClampUnit(t) * 90;
  c.UpperRight(phi);
  c.LowerRight(phi);
  c.LowerLeft(phi);
  c.UpperLeft(phi);
}

void PixTransClock360(CBuffer* dst, const CBuffer* first, const CBuffer* second, float t) {
  Clock c;
  if (!MakeClock(c, dst, first, second)) return;
  const float theta = ClampUnit(t) * 360;
  // A quadrant the hand has passed shows the first picture whole (phi = 90 does that); one it has
  // not reached keeps what the destination held.
  auto sweep = [&](float phi, void (Clock::*quadrant)(float) const) {
    if (phi <= 0) return;
    (c.*quadrant)(phi >= 90 ? 90.0f : phi);
  };
  sweep(theta, &Clock::UpperRight);
  sweep(theta - 90, &Clock::LowerRight);
  sweep(theta - 180, &Clock::LowerLeft);
  sweep(theta - 270, &Clock::UpperLeft);
}
