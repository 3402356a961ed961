// Showing and hiding sprites (`chon`, `choff`) and the test for sprites that animate by themselves.
#include <algorithm>

#include "base/error_box.h"
#include "base/globals.h"
#include "gfx/GrpLoad.h"
#include "scene/scene_tables.h"

namespace {

// The four kinds listed are the still ones; whatever else turns up counts as animated.
bool IsAnimatedKind(int kind) { return kind != -8 && kind != 8 && kind != 24 && kind != 32; }

void KeepLayersForTransition() {
  if (g_pVs2 && g_pVs3) vsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVs2, g_pVs3);
}

// Saturates instead of wrapping: 40000 becomes 32767, not a negative position.
int16_t ToI16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

// From 0 up, n asks about one sprite. -1 looks for a sprite of any animated kind, -2 for kind 2,
// -3 for kind 1 and -4 for kind 3; lower values give 0. Sprites without a name are passed over.
int IsAnimatedSpriteShown(int n) {
  const int count = SceneTableCount(reinterpret_cast<void* const*>(g_ppSprites));
  if (count == 0) return 0;
  if (n >= 0) {
    const GrpImage* s = SpriteAt(n);
    return s && s->m_szName[0] && IsAnimatedKind(s->m_nKind) ? 1 : 0;
  }
  const int want = n == -2 ? 2 : n == -3 ? 1 : n == -4 ? 3 : 0;
  if (n < -4) return 0;
  for (int i = 0; i < count; ++i) {
    const GrpImage* s = g_ppSprites[i];
    if (!s->m_szName[0]) continue;
    if (n == -1 ? IsAnimatedKind(s->m_nKind) : s->m_nKind == want) return 1;
  }
  return 0;
}

// A sprite of class 3 is hidden by this call instead of being loaded.
void ShowSprite(int s, const char* picture, int x, int y, int cell, int cellsM1) {
  GrpImage* sprite = SpriteAt(s);
  if (!sprite) return;
  if (sprite->m_nClass == 3) {
    HideSprite(s);
    return;
  }
  if (x == SC_NON && !sprite->m_szName[0]) {
    ShowErrorBox("表示されていないスプライトに【NON】コマンドを指定しています。");
  }
  // Has to come before GrpLoad, while the sprite still describes the picture that is being
  // replaced.
  if (IsAnimatedSpriteShown(s)) KeepLayersForTransition();
  GrpLoad(sprite, picture, 0, g_pGrpArc, 1, 1);
  if (x != SC_NON) {
    if (x == SC_LEFT) x = 320;
    else if (x == SC_CENTER) x = 640;
    else if (x == SC_RIGHT) x = 959;
    // Uses the width of the new picture, so it must follow the load: x = 640 with alignment 1 and
    // width 300 gives 490.
    if (sprite->m_nAlign == 1) x -= sprite->m_nWidth / 2;
    else if (sprite->m_nAlign == 2) x -= sprite->m_nWidth;
    sprite->m_nX = ToI16(x);
  }
  sprite->m_nY = ToI16(y);
  // The cell count keeps at least one row per cell; the cell lies among them.
  const int maxCellsM1 = std::clamp(sprite->m_nHeight - 1, 0, 127);
  sprite->m_nCellsM1 = static_cast<int8_t>(std::clamp(cellsM1, 0, maxCellsM1));
  sprite->m_nCurCell = static_cast<int8_t>(std::clamp(cell, 0, static_cast<int>(sprite->m_nCellsM1)));
}

// Hiding only empties the name; position, cells and pixels stay as they are.
void HideSprite(int s) {
  if (IsAnimatedSpriteShown(s < 0 ? -1 : s)) KeepLayersForTransition();
  if (s == SC_ALL) {
    const int count = SceneTableCount(reinterpret_cast<void* const*>(g_ppSprites));
    // Starts at 1, so the background in sprite 0 survives, as do sprites of other classes.
    for (int i = 1; i < count; ++i) {
      if (g_ppSprites[i]->m_nClass == 0) g_ppSprites[i]->m_szName[0] = 0;
    }
    return;
  }
  if (GrpImage* sprite = SpriteAt(s)) sprite->m_szName[0] = 0;
}

// Null is refused, while an empty name passes. Two dots in a row are refused anywhere in the name;
// single dots are allowed.
bool IsSafePictureName(const char* name) {
  if (!name) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(name);
  if (p[0] && p[1] == ':') return false;  // a drive
  for (size_t i = 0; p[i]; ++i) {
    const unsigned char c = p[i];
    // A Shift-JIS lead byte carries its trail byte, which may be 0x5C without being a separator.
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      // Steps over the trail byte only when there is one, so the loop cannot jump past the
      // terminator.
      if (p[i + 1]) ++i;
      continue;
    }
    if (c == '/' || c == '\\' || c == ':') return false;
    if (c == '.' && p[i + 1] == '.') return false;
  }
  return true;
}
