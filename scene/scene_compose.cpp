// Composition of the layers: vs1 the background and the normal sprites, vs2 that after the
// raster distortion with the weather, the overlay, the system sprites and the buttons.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/mmx_switch.h"
#include "app/app_base.h"
#include "app/CZorBase.h"
#include "base/error_box.h"
#include "gfx/pix_tint.h"
#include "gfx/vs_raster.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "scene/scene_links.h"
#include "scene/scene_state.h"
#include "scene/scene_tables.h"
#include "scene/sprite_draw_internal.h"
#include "script/scene_calls.h"

namespace {

int SpriteCount() { return SceneTableCount(reinterpret_cast<void* const*>(g_ppSprites)); }
int ButtonCount() { return SceneTableCount(reinterpret_cast<void* const*>(g_ppButtons)); }
int WindowCount() { return SceneTableCount(reinterpret_cast<void* const*>(g_ppWindows)); }

// The name alone decides: a slot with an empty name is skipped by the drawing passes, whatever its
// other fields hold.
bool Shown(const GrpImage* s) { return s->m_szName[0] != 0; }

void DrawInPlace(GrpImage* s, VirtualScreen* target, int normalLayer, int update) {
  DrawSprite(s, s->m_nX, s->m_nY, target, s->m_nCurCell, s->m_nCellsM1, 255, normalLayer, update);
}

void FillWithFillColour(VirtualScreen* vs) { vsClear(vs, FillColorRef()); }

}  // namespace

// Swaps the red and blue bytes for vsClear and drops the top byte: 0x102030 becomes 0x302010.
uint32_t FillColorRef() {
  const uint32_t c = g_nFillColor;
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The state pointer is set before the effect runs. Any kind other than 1 or 2 ripples.
void DrawRaster(int update) {
  g_pnRasterState = &RasterState();
  switch (RasterKind()) {
    case 1: vsRasterWobble(g_pVs1, update); break;
    case 2: vsRasterShake(g_pVs1, update); break;
    default: vsRasterRipple(g_pVs1, update); break;
  }
}

// The view is attached to the target's own pixels, so both effects land there without a copy back.
// The overlay comes second and so lies over the weather. With update 0 the overlay's fade stands
// still, but its scroll offset still moves on.
void DrawWeatherAndOverlay(VirtualScreen* target, int update) {
  if (!target || !target->m_pBits) return;
  if (g_SceneLinks.WeatherState() == 0 && g_cOverlay.m_nState == 0) return;
  CBuffer view;
  view.AttachBits(32, kVsWidth, kVsHeight, target->m_pBits);
  view.m_pMMXFlag = g_pUseMMX;
  g_SceneLinks.UpdateWeather(&view, update);
  g_cOverlay.Update(&view, update);
}

// Either path fills the whole of vs2 from vs1 first, so the weather and overlay of the previous
// frame do not pile up.
void RebuildLayersFromVs1(int update) {
  if (!g_pVs1 || !g_pVs2) return;
  if (RasterState() != 0) DrawRaster(update);
  else vsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVs1, g_pVs2);
  DrawWeatherAndOverlay(g_pVs2, update);
}

void DrawButtonCaption(const ButtonSlot* b, VirtualScreen* target) {
  if (!b->m_szCaption[0] || !target || !target->m_hDC) return;
  // The length is bounded by the array, so a caption that fills it without a terminator is not
  // read past its end.
  const int n = static_cast<int>(strnlen(b->m_szCaption, sizeof b->m_szCaption));
  const int x = b->m_Image.m_nX + b->m_nCaptionX, y = b->m_Image.m_nY + b->m_nCaptionY;
  const uint32_t outline = SceneOutlineColor();
  // The top byte of the outline colour is its width in pixels: 0x02102030 gives width 2 and colour
  // 0x102030. The caption is written eight times, shifted by that width in each direction, and the
  // text colour then goes over the middle.
  const int w = static_cast<int>(outline >> 24);
  plat::HDC dc = target->m_hDC;
  // The captions are written in the message font (vs4's) unless the screen has a font of its own.
  plat::HGDIOBJ before = nullptr;
  const bool borrow = !target->m_hFont && g_pVs4 && g_pVs4->m_hFont;
  if (borrow) before = plat::SelectObject(dc, g_pVs4->m_hFont);
  plat::SetBkMode(dc, plat::TRANSPARENT);
  plat::SetTextColor(dc, outline & 0xFFFFFF);
  static const int kDir[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (const auto& d : kDir) plat::TextOutA(dc, x + d[0] * w, y + d[1] * w, b->m_szCaption, n);
  plat::SetTextColor(dc, SceneTextColor());
  plat::TextOutA(dc, x, y, b->m_szCaption, n);
  // The borrowed font belongs to vs4, so the screen's previous one is selected back.
  if (borrow) plat::SelectObject(dc, before);
}

// Rebuilds the picture in vs2 from the bottom up: background or fill colour, normal sprites,
// system sprites, buttons. The passes go by class and not by table order, so a misplaced normal
// sprite is reported but still drawn below the system sprites.
void RecomposeScene() {
  const int count = SpriteCount();
  if (!g_pVs1 || !g_pVs2) return;
  // Normal sprites must come before every system sprite; the order is the script's to fix.
  bool systemSeen = false;
  for (int i = 1; i < count; ++i) {
    if (g_ppSprites[i]->m_nClass != 0) {
      systemSeen = true;
    } else if (systemSeen) {
      char text[256];
      std::snprintf(text, sizeof text,
                    "スプライトナンバー %d より後のスプライトで通常スプライトを使用しています。\n"
                    "システムスプライトを指定してください。",
                    i);
      ShowErrorBox(text);
    }
  }
  GrpImage* s0 = count > 0 ? g_ppSprites[0] : nullptr;
  const bool background = s0 && Shown(s0);
  if (background) {
    DrawInPlace(s0, g_pVs2, 1, 1);
  } else {
    FillWithFillColour(g_pVs2);
    FillWithFillColour(g_pVs1);
  }
  bool normalDrawn = false;
  for (int i = 1; i < count; ++i) {
    GrpImage* s = g_ppSprites[i];
    if (Shown(s) && s->m_nClass == 0) {
      DrawInPlace(s, g_pVs2, 1, 1);
      normalDrawn = true;
    }
  }
  for (int i = 0; i < count; ++i) {
    GrpImage* s = g_ppSprites[i];
    // Classes from 128 up carry the 0x80 mark that RedrawLayers sets while the windows are hidden,
    // so those sprites stay out.
    if (Shown(s) && s->m_nClass >= 1 && s->m_nClass <= 127) DrawInPlace(s, g_pVs2, 1, 1);
  }
  bool buttonDrawn = false;
  for (int i = 0, n = ButtonCount(); i < n; ++i) {
    ButtonSlot* b = g_ppButtons[i];
    if (!Shown(&b->m_Image) || b->m_Image.m_nCurCell == kBtnOff) continue;
    // A button that is not off falls back to its normal look here, losing any hover or pressed
    // cell.
    b->m_Image.m_nCurCell = kBtnActive;
    DrawSprite(&b->m_Image, b->m_Image.m_nX, b->m_Image.m_nY, g_pVs2, 0, 2, 255, 0, 1);
    DrawButtonCaption(b, g_pVs2);
    buttonDrawn = true;
  }
  // This must precede the weather call below, which would otherwise still blend the overlay over
  // the buttons.
  if (buttonDrawn) g_cOverlay.m_nState = 0;
  if (!background && !normalDrawn) DrawWeatherAndOverlay(g_pVs2, 0);
}

// With hide 1 the scene is composed without system sprites and windows; any other value brings
// both back. Sprites are drawn with update 0, and vs4 ends as a copy of vs2 before any window is
// put on it.
void RedrawLayers(int hide) {
  const int count = SpriteCount();
  if (!g_pVs1 || !g_pVs2 || !g_pVs3 || !g_pVs4) return;
  GrpImage* s0 = count > 0 ? g_ppSprites[0] : nullptr;
  if (hide == 1) {
    if (s0 && Shown(s0)) {
      DrawInPlace(s0, g_pVs2, 1, 0);
    } else {
      FillWithFillColour(g_pVs2);
      DrawWeatherAndOverlay(g_pVs2, 0);
    }
    for (int i = 1; i < count; ++i) {
      GrpImage* s = g_ppSprites[i];
      if (Shown(s) && s->m_nClass == 0) DrawInPlace(s, g_pVs2, 1, 0);
    }
    for (int i = 0; i < count; ++i) {
      GrpImage* s = g_ppSprites[i];
      // The mark keeps the class in the low seven bits: 1 becomes 0x81, and the mask 0x7F in the
      // other branch turns it back into 1.
      if (Shown(s) && s->m_nClass != 0) s->m_nClass |= 0x80;
    }
    vsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVs2, g_pVs3);
    vsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVs2, g_pVs4);
    return;
  }
  VirtualScreen* const passes[2] = {g_pVs2, g_pVs3};
  for (int p = 0; p < 2; ++p) {
    VirtualScreen* target = passes[p];
    if (s0 && Shown(s0)) {
      DrawInPlace(s0, target, 1, 0);
    } else {
      FillWithFillColour(target);
      // Only vs2 gets the weather and overlay in this branch; vs3 is left with the plain fill.
      if (p == 0) DrawWeatherAndOverlay(target, 0);
    }
    for (int i = 1; i < count; ++i) {
      GrpImage* s = g_ppSprites[i];
      if (!Shown(s)) continue;
      s->m_nClass &= 0x7F;
      DrawInPlace(s, target, 1, 0);
    }
  }
  vsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVs2, g_pVs4);
  // Windows come last because the copy to vs4 would wipe them. Only those marked hidden are shown
  // again, each with its page of text.
  for (int i = 0, n = WindowCount(); i < n; ++i) {
    MessageWindow* w = g_ppWindows[i];
    if (w->m_nState != kWndHidden) continue;
    w->m_nState = kWndShown;
    g_SceneLinks.RedrawMessageText(w);
  }
}

// Redraws one cell of a picture in place: the area is restored from the source, what lies between
// is put back, then the cell goes on top. Without the restore, a blended cell would build up over
// its earlier drawing.
void DrawSpriteOnScreen(GrpImage* slot, int x, int y, int cell, int cellsM1, int targetPair, int sourcePair) {
  VirtualScreen* target = ScreenOfPair(targetPair);
  VirtualScreen* source = ScreenOfPair(sourcePair);
  if (!slot || !target || !source || !target->m_pBits || !source->m_pBits) return;
  const int bands = cellsM1 + 1;
  // The cells are stacked vertically: height 120 with cellsM1 3 gives bands of 30. A cellsM1 of -1
  // gives height 0 instead of a division by zero.
  const int bandH = bands > 0 ? slot->m_nHeight / bands : 0;
  const int x2 = x + slot->m_nWidth - 1, y2 = y + bandH - 1;
  // The rectangle is cut to the screen on all four sides before anything is copied.
  const int cx1 = std::max(x, 0), cy1 = std::max(y, 0);
  const int cx2 = std::min(x2, kVsWidth - 1), cy2 = std::min(y2, kVsHeight - 1);
  if (cx1 <= cx2 && cy1 <= cy2) {
    vsCopyRect(cx1, cy1, cx2, cy2, cx1, cy1, source, target);
    MessageWindow* bl = BacklogWindow();
    MessageWindow* cur = CurrentWindow();
    const uint32_t pend = ScenePendState();
    // While the backlog is open its dimming and frame are repeated on the restored patch, so that
    // it matches its surroundings. A tone of 155 at dim 50 lowers the channel by (255 - 155) * 50
    // / 100 = 50.
    if (pend == kPendBacklog && bl) {
      const double s = bl->m_nDim;
      const plat::RECT r{cx1, cy1, cx2, cy2};
      PixToneRect(&r, target->m_pBits, target->m_pBits, -static_cast<int>((255 - bl->m_nToneR) * s / 100),
                  -static_cast<int>((255 - bl->m_nToneG) * s / 100), -static_cast<int>((255 - bl->m_nToneB) * s / 100));
      if (bl->m_Frame.m_pPixels && bl->m_Frame.m_szName[0]) {
        const int fx = bl->m_nX + bl->m_Frame.m_nX, fy = bl->m_nY + bl->m_Frame.m_nY;
        // The patch is given relative to the frame, and the opacity is cut to 0..100 before
        // scaling: 50 becomes 127.
        DrawSpriteRect(&bl->m_Frame, cx1 - fx, cy1 - fy, cx2 - cx1 + 1, cy2 - cy1 + 1, ScreenPixels(target), cx1,
                       cy1, std::clamp<int>(bl->m_nOpacity, 0, 100) * 255 / 100);
      }
    } else if (pend != kPendBtn && cur && cur->m_nState == kWndShown) {
      // The first four arguments are relative to the window, the last two are the same corner on
      // the screen.
      g_SceneLinks.RestoreWindowRect(cx1 - cur->m_nX, cy1 - cur->m_nY, cx2 - cur->m_nX, cy2 - cur->m_nY,
                                     target->m_pBits, cx1, cy1);
    }
  }
  DrawSprite(slot, x, y, target, cell, cellsM1, 255, 0, 0);
}

// Toggles the windows between shown and hidden. Mode 1 never hides: it gives up at the first shown
// window, and at a hidden one unless flag is set. Returns 1 only when the layers were redrawn.
int ShowHiddenWindows(int mode, int flag) {
  const int n = WindowCount();
  int hide = 0;
  bool counted = false;
  for (int i = 0; i < n; ++i) {
    MessageWindow* w = g_ppWindows[i];
    if (w->m_nState == kWndShown) {
      if (mode == 1) return 0;
      w->m_nState = kWndHidden;
      hide = 1;
      counted = true;
    } else if (w->m_nState == kWndHidden) {
      if (mode == 1 && flag == 0) return 0;
      // The state stays hidden here because RedrawLayers looks for it to find the windows to bring
      // back. In a mix of both states the last such window in the table decides the direction.
      hide = 0;
      counted = true;
    }
  }
  if (!counted) return 0;
  RedrawLayers(hide);
  MarkWholeScreen();
  return 1;
}
