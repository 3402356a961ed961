// One sprite drawn by its picture kind and blend mode.
#include <algorithm>

#include "base/mmx_switch.h"
#include "app/app_base.h"
#include "app/blend_tables.h"
#include "app/system_init.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_clip.h"
#include "gfx/pix_copy.h"
#include "gfx/pix_tint.h"
#include "scene/sprite_draw_internal.h"
#include "scene/scene_tables.h"

VirtualScreen* ScreenOfPair(int pair) {
  switch (pair) {
    case 0: return g_pVs3;
    case 1: return g_pVs2;
    case 2: return g_pVs1;
    default: return g_pVs4;
  }
}

CBuffer* ScreenPixels(const VirtualScreen* vs) {
  static CBuffer views[4];
  VirtualScreen* const screens[4] = {g_pVs1, g_pVs2, g_pVs3, g_pVs4};
  for (int i = 0; i < 4; ++i) {
    if (vs && screens[i] == vs && vs->m_pBits) {
      views[i].AttachBits(32, kVsWidth, kVsHeight, vs->m_pBits);
      views[i].m_pMMXFlag = g_pUseMMX;
      return &views[i];
    }
  }
  return nullptr;
}

namespace scene_draw {

CBuffer PictureView(const uint8_t* pixels, int w, int h) {
  CBuffer b;
  b.AttachBits(32, w, h, const_cast<uint8_t*>(pixels));
  b.m_pMMXFlag = g_pUseMMX;
  return b;
}

int WindowOpacity255() {
  int o = std::clamp(g_nWindowOpacity, 0, 100);
  return o * 255 / 100;
}

// The blend modes shared by kind 32, the kind-3 frames and the kind-2 parts: 1 add, 2 and 3 the
// silhouettes, 4 subtract, 5 at opacity 127, anything else alpha at the opacity given.
void BlendByMode(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY, int mode,
                 int opacity) {
  switch (mode) {
    case 1: PixBltAdd(dst, src, dstX, dstY, w, h, srcX, srcY); break;
    case 2: PixBltSilhouetteRgb(dst, src, dstX, dstY, w, h, srcX, srcY, 0x000000); break;
    case 3: PixBltSilhouetteRgb(dst, src, dstX, dstY, w, h, srcX, srcY, 0xFFFFFF); break;
    case 4: PixBltSub(dst, src, dstX, dstY, w, h, srcX, srcY); break;
    case 5: PixBltAlphaOpacity(dst, src, dstX, dstY, w, h, srcX, srcY, 127); break;
    default: PixBltAlphaOpacity(dst, src, dstX, dstY, w, h, srcX, srcY, opacity); break;
  }
}

}  // namespace scene_draw

using namespace scene_draw;

void DrawSpritePaletted(const GrpImage* image, int srcX, int srcY, int w, int h, CBuffer* dst, int dstX, int dstY,
                        int opacity) {
  if (!image || !dst || !image->m_pPixels || !image->m_pAlpha || !image->m_pPalette || !g_ppAlphaTable) return;
  const int pw = image->m_nWidth, ph = image->m_nHeight;
  // The source rectangle stays inside the picture; the destination clips to the target.
  if (srcX < 0) { w += srcX; dstX -= srcX; srcX = 0; }
  if (srcY < 0) { h += srcY; dstY -= srcY; srcY = 0; }
  w = std::min(w, pw - srcX);
  h = std::min(h, ph - srcY);
  PixBlitRect r{dstX, dstY, w, h, srcX, srcY};
  if (w <= 0 || h <= 0 || !PixClipToDest(dst, r)) return;
  opacity = std::clamp(opacity, 0, 255);
  const uint8_t* pal = image->m_pPalette;
  for (int y = 0; y < r.h; ++y) {
    const size_t row = static_cast<size_t>(r.srcY + y) * pw + r.srcX;
    const uint8_t* idx = image->m_pPixels + row;
    const uint8_t* al = image->m_pAlpha + row;
    uint8_t* d = PixAt(dst, r.dstX, r.dstY + y);
    for (int x = 0; x < r.w; ++x, d += 4) {
      int a = al[x];
      if (opacity != 255) a = g_ppAlphaTable[a][opacity];
      if (a == 0) continue;
      const uint8_t* s = pal + idx[x] * 4;
      if (a == 255) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      } else {
        const uint8_t* keep = g_ppAlphaTable[255 - a];
        const uint8_t* put = g_ppAlphaTable[a];
        d[0] = static_cast<uint8_t>(std::min(255, keep[d[0]] + put[s[0]]));
        d[1] = static_cast<uint8_t>(std::min(255, keep[d[1]] + put[s[1]]));
        d[2] = static_cast<uint8_t>(std::min(255, keep[d[2]] + put[s[2]]));
      }
      d[3] = 0;
    }
  }
}

void DrawSpriteRect(const GrpImage* image, int srcX, int srcY, int w, int h, CBuffer* dst, int dstX, int dstY,
                    int opacity) {
  if (!image || !dst || !image->m_pPixels || image->m_nWidth <= 0 || image->m_nHeight <= 0) return;
  if (image->m_nKind == -8) {
    DrawSpritePaletted(image, srcX, srcY, w, h, dst, dstX, dstY, opacity);
    return;
  }
  if (image->m_nKind != 24 && image->m_nKind != 32) return;
  const int pw = image->m_nWidth, ph = image->m_nHeight;
  // The columns the whole picture covered on the target when it was drawn: the part is redrawn on
  // the path that draw took, so that it comes back pixel for pixel.
  const int left = dstX - srcX;
  const int wholeW = std::max(0, std::min(left + pw, dst->Width()) - std::max(left, 0));
  if (srcX < 0) { w += srcX; dstX -= srcX; srcX = 0; }
  if (srcY < 0) { h += srcY; dstY -= srcY; srcY = 0; }
  w = std::min(w, pw - srcX);
  h = std::min(h, ph - srcY);
  if (w <= 0 || h <= 0) return;
  CBuffer src = PictureView(image->m_pPixels, pw, ph);
  opacity = std::clamp(opacity, 0, 255);
  if (image->m_nKind == 24) {
    if (opacity == 255) PixBltCopy(dst, &src, dstX, dstY, w, h, srcX, srcY);
    else PixBltConstAlphaPart(dst, &src, dstX, dstY, w, h, srcX, srcY, opacity, wholeW);
  } else {
    PixBltAlphaOpacityPart(dst, &src, dstX, dstY, w, h, srcX, srcY, opacity, wholeW);
  }
}

namespace {

bool IsTopmostNormalSprite(const GrpImage* sprite) {
  const int n = SceneTableCount(reinterpret_cast<void* const*>(g_ppSprites));
  for (int i = n - 1; i >= 0; --i) {
    const GrpImage* s = g_ppSprites[i];
    if (s->m_szName[0] && s->m_nClass == 0) return s == sprite;
  }
  return false;
}

// The band of a still picture: cellsM1 + 1 equal bands of the height; false when the count
// leaves no whole band (nothing is drawn).
bool BandOf(const GrpImage* s, int cell, int cellsM1, int* bandH, int* top) {
  if (cellsM1 < 0 || s->m_nHeight <= 0 || s->m_nWidth <= 0) return false;
  const int bands = cellsM1 + 1;
  *bandH = s->m_nHeight / bands;
  if (*bandH <= 0) return false;
  *top = std::clamp(cell, 0, cellsM1) * *bandH;
  return true;
}

void Draw32(GrpImage* s, int x, int y, CBuffer* dst, int cell, int cellsM1, int alpha) {
  int bandH, top;
  if (!BandOf(s, cell, cellsM1, &bandH, &top)) return;
  CBuffer src = PictureView(s->m_pPixels, s->m_nWidth, s->m_nHeight);
  // The class-2 window opacity is already in alpha (DrawSprite), so mode 0 and the values above
  // 5 both blend by the picture's alpha at that opacity.
  BlendByMode(dst, &src, x, y, s->m_nWidth, bandH, 0, top, s->m_nBlend, alpha);
}

void Draw24(GrpImage* s, int x, int y, VirtualScreen* target, int cell, int cellsM1, int alpha) {
  int bandH, top;
  if (!BandOf(s, cell, cellsM1, &bandH, &top)) return;
  const uint8_t* band = s->m_pPixels + static_cast<size_t>(top) * s->m_nWidth * 4;
  vsBltImage(s->m_nWidth, target, x, band, y, bandH, s->m_nBlend == 1, alpha);
}

void Draw8(GrpImage* s, int x, int y, VirtualScreen* target, int cell, int cellsM1) {
  int bandH, top;
  if (!BandOf(s, cell, cellsM1, &bandH, &top) || !s->m_pPalette) return;
  const uint8_t* band = s->m_pPixels + static_cast<size_t>(top) * s->m_nWidth;
  vsBltPal8(reinterpret_cast<const plat::RGBQUAD*>(s->m_pPalette), x, band, target, y, s->m_nWidth, bandH);
}

void DrawPal8Alpha(GrpImage* s, int x, int y, CBuffer* dst, int cell, int cellsM1, int alpha) {
  int bandH, top;
  if (!BandOf(s, cell, cellsM1, &bandH, &top)) return;
  DrawSpritePaletted(s, 0, top, s->m_nWidth, bandH, dst, x, y, alpha);
}

// The background's clear to black: kinds 1 and 24 of entry 0 clear the target unless the
// picture covers the whole screen (and is neither added nor blended).
void ClearUnderBackground(GrpImage* s, int x, int y, VirtualScreen* target, int cellsM1, int alpha) {
  if (!g_ppSprites || g_ppSprites[0] == SceneTableEnd<GrpImage>() || s != g_ppSprites[0]) return;
  if (s->m_nKind != 1 && s->m_nKind != 24) return;
  const int bands = cellsM1 + 1;
  const int bandH = bands > 0 ? s->m_nHeight / bands : 0;
  const bool covers = x <= 0 && y <= 0 && x + s->m_nWidth >= kVsWidth && y + bandH >= kVsHeight;
  if (!covers || s->m_nBlend == 1 || (s->m_nKind == 24 && alpha != 255)) vsClear(target, 0);
}

}  // namespace

void DrawSprite(GrpImage* sprite, int x, int y, VirtualScreen* target, int cell, int cellsM1, int alpha,
                int normalLayer, int update) {
  if (!sprite || !target || !target->m_pBits) return;
  alpha = std::clamp(alpha, 0, 255);
  // A class-2 sprite takes the window opacity, whatever its kind.
  if (sprite->m_nClass == 2) alpha = WindowOpacity255();
  const bool intoLayers = target == g_pVs2;
  VirtualScreen* into = target;
  if (intoLayers && normalLayer == 1 && sprite->m_nClass == 0 && g_pVs1) into = g_pVs1;
  CBuffer* dst = ScreenPixels(into);
  VirtualScreen* const saved = g_pVsCurrent;
  g_pVsCurrent = into;
  if (dst && sprite->m_pPixels) {
    ClearUnderBackground(sprite, x, y, into, cellsM1, alpha);
    switch (sprite->m_nKind) {
      case -8: DrawPal8Alpha(sprite, x, y, dst, cell, cellsM1, alpha); break;
      case 8: Draw8(sprite, x, y, into, cell, cellsM1); break;
      case 24: Draw24(sprite, x, y, into, cell, cellsM1, alpha); break;
      case 32: Draw32(sprite, x, y, dst, cell, cellsM1, alpha); break;
      case 1:
      case 3: DrawAnimFrames(sprite, x, y, dst, alpha); break;
      case 2: DrawAnimCells(sprite, x, y, dst, alpha); break;
      default: break;
    }
  }
  g_pVsCurrent = saved;
  if (intoLayers && IsTopmostNormalSprite(sprite)) {
    RebuildLayersFromVs1(update);
  }
}
