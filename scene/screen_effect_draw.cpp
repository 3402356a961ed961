#include "scene/screen_effect_draw.h"

#include <algorithm>
#include <cstring>

#include "gfx/pix_circle.h"
#include "gfx/pix_copy.h"
#include "gfx/pix_tint.h"
#include "gfx/pix_trans.h"
#include "scene/effect_progress.h"

namespace {

constexpr int kW = 1280, kH = 720;

// Copies the rectangle, cut to the screen, from the same place of the picture.
void RestoreRect(CBuffer* target, const CBuffer* pic, int x, int y, int w, int h) {
  const int x1 = std::max(x, 0), y1 = std::max(y, 0);
  const int x2 = std::min(x + w, kW), y2 = std::min(y + h, kH);
  if (x2 > x1 && y2 > y1) PixBltCopy(target, pic, x1, y1, x2 - x1, y2 - y1, x1, y1);
}

// The zoom-out's new picture around the shrinking old one: what the last step drew, or the whole
// screen before the first step (the target still holds the old picture then).
void RestoreAroundZoom(CBuffer* target, const CBuffer* newPic, const TransitionMemory* memory) {
  const PixZoomRect& r = memory->zoomRect;
  if (r.w <= 0 || r.h <= 0) RestoreRect(target, newPic, 0, 0, kW, kH);
  else RestoreRect(target, newPic, r.x, r.y, r.w, r.h);
}

// The two-phase codes: the kernel over the old picture while it breaks up, then over the new one
// while it forms.
void DrawTwoPhase(int code, int32_t q, CBuffer* target, const CBuffer* oldPic, const CBuffer* newPic) {
  const TwoPhase p = SplitTwoPhase(q);
  if (p.phase > 1) return;
  const CBuffer* pic = p.phase == 0 ? oldPic : newPic;
  switch (code) {
    case 29: PixTransMosaic(target, pic, p.t); break;
    case 30: PixTransBlur(target, pic, p.t); break;
    case 32: PixTransWave(target, pic, p.t); break;
    case 33: PixTransSqueezeV(target, pic, p.t); break;
    case 34: PixTransSqueezeH(target, pic, p.t); break;
    case 35: PixTransSmearV(target, pic, p.t); break;
    case 36: PixTransSmearH(target, pic, p.t); break;
    default: break;
  }
}

}  // namespace

bool MaskUsable(const GrpImage* mask) {
  return mask && mask->m_pPixels && (mask->m_nKind == 8 || mask->m_nKind == -8) && mask->m_nWidth == kW &&
         mask->m_nHeight == kH;
}

void DrawTimedTransition(int code, int32_t q, CBuffer* target, const CBuffer* oldPic, const CBuffer* newPic,
                         const GrpImage* mask, TransitionMemory* memory) {
  const float t256 = q / 256.0f, t255 = q / 255.0f;
  switch (code) {
    case 6:
    case 80: PixTransCrossDissolve(target, oldPic, newPic, t256); break;
    case 7:
      // A mask of another size or depth would be read outside its plane: dissolve instead, at
      // the same pace (the mask's t runs over 512).
      if (MaskUsable(mask)) {
        PixTransMask(target, oldPic, newPic, mask->m_pPixels, q / 512.0f);
      } else {
        PixTransCrossDissolve(target, oldPic, newPic, q / 512.0f);
      }
      break;
    case 17: PixZoomScreen(target, oldPic, 255.0 / (256 - q), nullptr, 1); break;
    case 18: PixZoomScreen(target, newPic, 255.0 / q, nullptr, 1); break;
    case 19:
      RestoreAroundZoom(target, newPic, memory);
      PixZoomScreen(target, oldPic, (255 - q) / 255.0, &memory->zoomRect, 1);
      break;
    case 20: PixZoomScreen(target, newPic, q / 255.0, nullptr, 1); break;
    case 21: PixRotateZoomScreen(target, oldPic, 255.0 / (256 - q), q * 1.4117647); break;
    case 22: PixRotateZoomScreen(target, newPic, 255.0 / q, q * 1.4117647); break;
    case 23: {
      // The old picture closes into a shrinking circle; the square the last circle covered is
      // given back to the new picture first, so nothing of the old is left outside.
      const int prev = memory->boxSize;
      RestoreRect(target, newPic, 640 - prev, 360 - prev, 2 * prev + 1, 2 * prev + 1);
      const int r = kIrisFullRadius * (256 - q) / 256;
      PixTransBoxOpen(target, oldPic, nullptr, r);
      memory->boxSize = r;
      break;
    }
    case 24:
      // The second form opens: the new picture inside a growing circle, the old one around it.
      PixTransBoxOpen(target, newPic, oldPic, kIrisFullRadius * q / 256);
      break;
    case 25: PixTransClock90(target, newPic, oldPic, t256); break;
    case 26: PixTransClock360(target, newPic, oldPic, t255); break;
    case 27: PixTransBandsV(target, oldPic, newPic, t255); break;
    case 28: PixTransBandsH(target, oldPic, newPic, t255); break;
    // The dither goes from the old picture (level 0) to the new one.
    case 31: PixTransDither(target, oldPic, newPic, t256); break;
    case 37:
      PixBltCopy(target, newPic, 0, 0, kW, kH, 0, 0);
      PixTransScatter(target, oldPic, t256);
      break;
    default:
      if (IsTwoPhaseCode(code)) DrawTwoPhase(code, q, target, oldPic, newPic);
      break;
  }
}

void DrawZoomLastStep(int code, CBuffer* target, const CBuffer* oldPic, const CBuffer* newPic, TransitionMemory* memory) {
  if (code == 17) PixZoomScreen(target, oldPic, 255.0, nullptr, 1);
  if (code == 21) PixRotateZoomScreen(target, oldPic, 255.0 / (257 - 256), 256 * 1.40625);
  // The old picture has shrunk to nothing: the zoom-out ends on the new picture whole.
  if (code == 19) RestoreAroundZoom(target, newPic, memory);
}

void DrawWipeStep(int code, int s, int period, CBuffer* target, const CBuffer* newPic) {
  if (!target || !target->m_pBits || !newPic || !newPic->m_pBits) return;
  const bool columns = code == 9 || code == 10 || code == 13 || code == 14;
  if (columns) {
    ForEachWipeLine(code, s, period, [&](int x) {
      for (int y = 0; y < kH; ++y) std::memcpy(target->Pixel(x, y), newPic->Pixel(x, y), 4);
    });
  } else {
    ForEachWipeLine(code, s, period, [&](int y) { std::memcpy(target->Pixel(0, y), newPic->Pixel(0, y), kW * 4); });
  }
}

void DrawFadeStep(int code, int32_t f, uint8_t* target, const uint8_t* composed) {
  const plat::RECT whole{0, 0, kW - 1, kH - 1};
  const int off = (code == 71 || code == 72) ? -f : f;
  PixToneRect(&whole, target, composed, off, off, off);
}
