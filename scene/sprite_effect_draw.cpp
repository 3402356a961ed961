// The drawing steps the sprite effects share: the placing of sprites into the back screens, the
// shakes, the stepped moves and zoom, the squeezes and the column wipe.
#include <algorithm>
#include <cstring>

#include "gfx/pix_copy.h"
#include "gfx/pix_scale.h"
#include "scene/effect_queue.h"
#include "scene/sprite_effect.h"

namespace {

constexpr int kW = kVsWidth, kH = kVsHeight;

int SpriteCount() { return SceneTableCount(reinterpret_cast<const void* const*>(g_ppSprites)); }

// Does nothing when either screen is missing. The source rectangle is given by its corner pixels,
// hence the - 1.
void CopyWhole(VirtualScreen* src, VirtualScreen* dst) {
  if (src && dst) vsCopyRect(0, 0, kW - 1, kH - 1, 0, 0, src, dst);
}

void ClearBackScreens() {
  if (g_pVs2) vsClear(g_pVs2, 0);
  if (g_pVs1) vsClear(g_pVs1, 0);
}

// The height of one cell band of a still picture, and where the shown cell starts.
int CellHeight(const GrpImage* s) {
  // A negative m_nCellsM1 counts as one cell, so the divisor is at least 1. A picture 400 rows
  // high with m_nCellsM1 = 3 has bands of 100 rows.
  const int cells = (s->m_nCellsM1 < 0 ? 0 : s->m_nCellsM1) + 1;
  return s->m_nHeight / cells;
}
int CellTop(const GrpImage* s) {
  const int cell = std::clamp<int>(s->m_nCurCell, 0, s->m_nCellsM1 < 0 ? 0 : s->m_nCellsM1);
  return cell * CellHeight(s);
}

// The sprite form of the squeeze: the visible part of the sprite stretched onto where the squeeze
// puts it. Only still 24- and 32-bit pictures have pixels to stretch; any other kind keeps its
// place unsqueezed.
void DrawSqueezedSprite(GrpImage* s, int code, int t, CBuffer* target) {
  if (s->m_nKind != 24 && s->m_nKind != 32) {
    DrawSpriteAt(s, s->m_nX, s->m_nY, g_pVs4, 255);
    return;
  }
  const int bandH = CellHeight(s);
  // Only the part on the screen is squeezed. A sprite 200 wide at x = -30 gives x1 = 0 and x2 =
  // 170, so c is 170 wide and src starts 30 columns into the picture.
  const int x1 = std::max<int>(s->m_nX, 0), y1 = std::max<int>(s->m_nY, 0);
  const int x2 = std::min<int>(s->m_nX + s->m_nWidth, kW), y2 = std::min<int>(s->m_nY + bandH, kH);
  const EffectRect c{x1, y1, x2 - x1, y2 - y1};
  // A sprite wholly off the screen, or without pixels, has nothing to squeeze.
  if (c.w <= 0 || c.h <= 0 || !s->m_pPixels) return;
  EffectRect src{s->m_nX < 0 ? -s->m_nX : 0, (s->m_nY < 0 ? -s->m_nY : 0) + CellTop(s), c.w, c.h};
  EffectRect dst = SpriteSqueezeRect(code, c, t);
  if (!ClipSqueeze(&dst, &src)) return;
  CBuffer pic;
  // The whole sheet is attached, not just the shown cell, which is why src.y already includes
  // CellTop.
  pic.AttachBits(32, s->m_nWidth, -s->m_nHeight, s->m_pPixels);
  // Both kinds are attached with 32 bits per pixel; the last argument is 1 for the 32-bit kind
  // alone.
  PixBltStretch(target, dst.x, dst.y, dst.w, dst.h, &pic, src.x, src.y, src.w, src.h, s->m_nKind == 32 ? 1 : 0);
}

}  // namespace

void DrawSpriteAt(GrpImage* s, int x, int y, VirtualScreen* target, int alpha) {
  DrawSprite(s, x, y, target, s->m_nCurCell, s->m_nCellsM1, alpha, 1, 1);
}

void DrawWeatherStep() { DrawWeatherAndOverlay(g_pVs4, 1); }

// The first matching slot wins. The result points into g_EffectQueue itself, so use it before the
// queue changes.
const EffectRecord* SlotMoveOf(int n) {
  for (int k = 1; k < kEffectQueueSize; ++k) {
    const EffectRecord& r = g_EffectQueue[k];
    if (r.code >= EFC_MOVE_FIRST && r.code <= EFC_MOVE_LAST && r.p[0] == n) return &r;
  }
  return nullptr;
}

// The screen is not cleared first, so what the sprites leave uncovered stays in vs2. Sprite n is
// drawn at its turn in the table and so keeps its depth.
void MoveSpriteInBackScreen(int n, int x, int y) {
  DrawNormalSprites(g_pVs2, n, [&](GrpImage* s) {
    s->m_nX = static_cast<int16_t>(x);
    s->m_nY = static_cast<int16_t>(y);
    DrawSpriteAt(s, x, y, g_pVs2, 255);
  });
}

void HideSlotEffectSprites() {
  const int count = SpriteCount();
  // Hiding needs a pass of its own before the drawing: HideSprite copies vs2 to vs3 for a sprite
  // of an animated kind, and the loop below overwrites vs2. A sprite hidden here then fails
  // NormalSprite and is neither moved nor drawn.
  for (int i = 0; i < count; ++i) {
    const EffectRecord* move = SlotMoveOf(i);
    if (move && move->code == EFC_MOVE_LAST && NormalSprite(g_ppSprites[i])) HideSprite(i);
  }
  for (int i = 0; i < count; ++i) {
    GrpImage* s = g_ppSprites[i];
    if (!NormalSprite(s)) continue;
    if (const EffectRecord* move = SlotMoveOf(i)) {
      s->m_nX = static_cast<int16_t>(move->p[3]);
      s->m_nY = static_cast<int16_t>(move->p[4]);
    }
    DrawSpriteAt(s, s->m_nX, s->m_nY, g_pVs2, 255);
  }
}

// The offset goes only into the draw call, not into m_nX and m_nY, so a later call with (0, 0)
// puts everything back. The contents of vs1 are lost as well, because both back screens are
// cleared.
void ShakeScreen(int n, int dx, int dy) {
  ClearBackScreens();
  const int count = SpriteCount();
  for (int i = 0; i < count; ++i) {
    GrpImage* s = g_ppSprites[i];
    if (!SpriteShown(s)) continue;
    // With -1 sprite 0 moves whatever its class is, while the other sprites that are not of class
    // 0 stay in place.
    const bool moved = n == -1 ? (i == 0 || s->m_nClass == 0) : i == n;
    DrawSpriteAt(s, s->m_nX + (moved ? dx : 0), s->m_nY + (moved ? dy : 0), g_pVs2, 255);
  }
  CopyWhole(g_pVs2, g_pVs4);
}

void DrawSpriteStepMove(int n, int dx, int dy, int mode) {
  ClearBackScreens();
  const int count = SpriteCount();
  int shown = 0;
  for (int i = 0; i < count; ++i) {
    GrpImage* s = g_ppSprites[i];
    if (!SpriteShown(s)) continue;
    EffectOffset o{0, 0};
    if (n >= 0) {
      if (i == n) o = {dx, dy};
    } else if (s->m_nClass == 0) {
      // The alternation goes by the count of shown sprites, not by the table index, so a hidden
      // sprite between two shown ones does not disturb it. Shown sprites of other classes are
      // counted too, though they do not move.
      o = mode == 1 ? AlternateOffset({dx, dy}, shown) : EffectOffset{dx, dy};
    }
    ++shown;
    DrawSpriteAt(s, s->m_nX + o.dx, s->m_nY + o.dy, g_pVs2, 255);
  }
  CopyWhole(g_pVs2, g_pVs4);
}

void DrawSpriteStepZoom(int n, int dx, int dy) {
  if (n >= 0) {
    DrawSpriteStepMove(n, dx, dy, 0);
    return;
  }
  ClearBackScreens();
  const int count = SpriteCount();
  int i = 0;
  // The layers below the first window-like system sprite zoom together; the rest stays in place.
  for (; i < count; ++i) {
    GrpImage* s = g_ppSprites[i];
    if (!SpriteShown(s)) continue;
    // Leaves i at this sprite, and the second loop goes on from there, so the table order holds
    // across both halves.
    if (s->m_nClass == 1 || s->m_nClass == 2) break;
    DrawSprite(s, s->m_nX, s->m_nY, g_pVs1, s->m_nCurCell, s->m_nCellsM1, 255, 0, 1);
  }
  if (g_pVs1Bits && g_pVs2Bits) {
    CBuffer vs1, vs2;
    vs1.AttachBits(32, kW, -kH, g_pVs1Bits);
    vs2.AttachBits(32, kW, -kH, g_pVs2Bits);
    const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    // Stretches a smaller part of vs1 over the full screen. With dx = 10 the part starts at x = 20
    // and is kW - 20 wide; with dx = -10 it has the same width but starts at 0. The sign thus
    // picks the side that is cut off, and the offsets must stay below half the screen size.
    PixBltStretch(&vs2, 0, 0, kW, kH, &vs1, dx >= 0 ? 2 * dx : 0, dy >= 0 ? 2 * dy : 0, kW - 2 * ax, kH - 2 * ay, 0);
  }
  // Drawn after the stretch, so the weather is not scaled, and before the remaining sprites, so it
  // lies beneath them.
  DrawWeatherAndOverlay(g_pVs2, 1);
  for (; i < count; ++i) {
    GrpImage* s = g_ppSprites[i];
    if (SpriteShown(s)) DrawSprite(s, s->m_nX, s->m_nY, g_pVs2, s->m_nCurCell, s->m_nCellsM1, 255, 0, 1);
  }
  CopyWhole(g_pVs2, g_pVs4);
}

void DrawStepTransition(int s, int n, int code, CBuffer* target, const CBuffer* source) {
  const int t = SqueezeT(s);
  if (n < 0) {
    const ScreenSqueeze q = ScreenSqueezeRects(code, t);
    if (q.fill.w > 0 && q.fill.h > 0) PixFillRect(target, q.fill.x, q.fill.y, q.fill.w, q.fill.h, 0);
    PixBltStretch(target, q.dst.x, q.dst.y, q.dst.w, q.dst.h, source, q.src.x, q.src.y, q.src.w, q.src.h, 0);
    return;
  }
  // The other sprites go to vs4 and the squeezed one to target, so target has to be a view over
  // vs4 for them to meet in one picture.
  DrawNormalSprites(g_pVs4, n, [&](GrpImage* sprite) { DrawSqueezedSprite(sprite, code, t, target); });
  DrawWeatherStep();
}

void DrawColumnWipe(int s, CBuffer* target, const CBuffer* source) {
  if (!target || !target->m_pBits || !source || !source->m_pBits) return;
  if (s == 0) {
    PixBltCopy(target, source, 0, 0, kW, kH, 0, 0);
    return;
  }
  // The picture left of the diagonal drops and slides by 45k pixels (45 = 720 / 16).
  const int shift = 45 * std::min(s, 7);
  for (int r = 0; r < kH; ++r) {
    // The diagonal moves one pixel left with each row: 1200 in row 0, 1100 in row 100.
    const int edge = 1200 - r;
    std::memcpy(target->Pixel(edge, r), source->Pixel(edge, r), static_cast<size_t>(kW - edge) * 4);
    if (r >= shift) {
      // At step 2 the shift is 90: row 200 has its edge at 1000 and takes columns 90 to 1089 of
      // source row 110, whose own edge is 1090. The copy therefore ends exactly at the diagonal.
      // Target and source must be separate pictures, since memcpy allows no overlap.
      std::memcpy(target->Pixel(0, r), source->Pixel(shift, r - shift), static_cast<size_t>(edge) * 4);
    } else {
      std::memset(target->Pixel(0, r), 0, static_cast<size_t>(edge) * 4);
    }
  }
}
