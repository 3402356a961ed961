/*
 * Stacks copies of one character on vs4: DrawCharOutlined finds its length and code once, takes
 * the offsets of each ring from OutlineRing and passes every copy to DrawOnce, which chooses
 * between system text and the glyph cache. The text colour comes last so that it covers the middle
 * of the outline copies.
 */
#include "scene/glyph_output.h"

#include "gfx/VirtualScreen.h"
#include "gfx/vs_text.h"
#include "platform/font.h"
#include "scene/text_breaks.h"
#include "scene/text_settings.h"

namespace {

constexpr uint16_t kBar = 0x815C;  // ―

// One drawing in the colour through the chosen glyph source.
void DrawOnce(const char* ch, int len, int x, int y, uint32_t color) {
  VirtualScreen* vs = g_pVs4;
  if (g_nGlyphSource == 0) {
    plat::SetTextColor(vs->m_hDC, color);
    plat::TextOutA(vs->m_hDC, x, y, ch, len);
    return;
  }
  // The glyph cache reads two bytes: a single-byte character goes with a terminator.
  const char buf[2] = {ch[0], len == 2 ? ch[1] : '\0'};
  vs->m_crText = color;
  vsDrawChar(buf, vs, x, y);
}

}  // namespace

int OutlineRing(uint16_t code, int r, OutlineOffset out[8]) {
  const OutlineOffset all[8] = {{r, r}, {-r, r}, {r, -r}, {-r, -r}, {0, r}, {-r, 0}, {r, 0}, {0, -r}};
  int n = 0;
  for (const OutlineOffset& o : all) {
    // For r = 2 the bar loses (-2, 2), (-2, -2) and (-2, 0), which leaves five offsets, still in
    // table order.
    if (code == kBar && o.dx < 0) continue;
    out[n++] = o;
  }
  return n;
}

void DrawCharOutlined(const char* ch, int x, int y) {
  if (!g_pVs4 || !ch) return;
  const int len = MsgCharLen(ch);
  if (len == 0) return;
  const uint16_t code = MsgCharCode(ch);
  const int w = OutlineWidth();
  const uint32_t outline = g_nOutlineColor & 0xFFFFFF;
  for (int r = 1; r <= w; ++r) {
    OutlineOffset ring[8];
    const int n = OutlineRing(code, r, ring);
    for (int i = 0; i < n; ++i) DrawOnce(ch, len, x + ring[i].dx, y + ring[i].dy, outline);
  }
  DrawOnce(ch, len, x, y, g_nTextColor);
}
