// Transitions that move rows or squeeze the picture: wave and squeezes.
#include <cmath>

#include "gfx/pix_scale.h"
#include "gfx/pix_trans.h"
#include "gfx/pix_trans_util.h"

using namespace pixtrans;

float g_fWavePhase = 0.0f;

namespace {
constexpr float kTwoPi = 6.2831855f;  // 2 pi in single precision

}  // namespace

void PixTransWave(CBuffer* dst, const CBuffer* src, float t) {
  if (!Usable(dst, src)) return;
  t = ClampUnit(t);
  // t = 0 copies the picture and leaves the phase where it is.
  if (t == 0.0f) {
    if (dst != src) CopyBgrAll(dst, src);
    return;
  }
  const float A = t * 1280;
  float phi = g_fWavePhase;
  // Row y takes its offset from sin(phase + 0.05 y), cut toward zero. With t = 0.5 and phase 0, A
  // is 640 and row 10 has phi near 0.5, giving 0.479 * 640 = 306.
  for (int y = 0; y < dst->Height(); ++y) {
    const int shift = TruncInt(std::sin(static_cast<double>(phi)) * A);
    PixShiftRowBgr(PixAt(dst, 0, y), PixAt(src, 0, y), dst->Width(), shift);
    phi += 0.05f;
  }
  // The stored phase moves by 0.1 a call, two rows' worth of phi, so repeated calls make the wave
  // travel. At the wrap it restarts from exactly 0 and the excess is dropped.
  g_fWavePhase += 0.1f;
  if (g_fWavePhase >= kTwoPi)
    g_fWavePhase = 0.0f;
  else if (g_fWavePhase < 0.0f)
    g_fWavePhase = kTwoPi;
}

void PixTransSqueezeV(CBuffer* dst, const CBuffer* src, float t) {
  if (!Usable(dst, src)) return;
  const int W = dst->Width(), H = dst->Height();
  t = ClampUnit(t);
  if (t == 0.0f) return CopyBgrAll(dst, src);
  if (t == 1.0f) return PixFillRect(dst, 0, 0, W, H, 0);
  // b rows go black at top and bottom while c columns are cropped from each side of the source.
  // For 640 x 480 at t = 0.5, b = 120 and c = 160: the middle 320 columns fill a 640 x 240 band.
  // As t is below 1 here, neither size reaches 0.
  const int b = TruncInt(H * t * 0.5), c = TruncInt(W * t * 0.5);
  PixFillRect(dst, 0, 0, W, b, 0);
  PixFillRect(dst, 0, H - b, W, b, 0);
  PixBltStretch(dst, 0, b, W, H - 2 * b, src, c, 0, W - 2 * c, H, 0);
}

void PixTransSqueezeH(CBuffer* dst, const CBuffer* src, float t) {
  if (!Usable(dst, src)) return;
  const int W = dst->Width(), H = dst->Height();
  t = ClampUnit(t);
  if (t == 0.0f) return CopyBgrAll(dst, src);
  if (t == 1.0f) return PixFillRect(dst, 0, 0, W, H, 0);
  const int b = TruncInt(W * t * 0.5), c = TruncInt(H * t * 0.5);
  PixFillRect(dst, 0, 0, b, H, 0);
  PixFillRect(dst, W - b, 0, b, H, 0);
  PixBltStretch(dst, b, 0, W - 2 * b, H, src, 0, c, W, H - 2 * c, 0);
}
