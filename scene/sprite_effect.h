#pragma once
// The sprite runner: the first half of every 33-ms animation step. A sprite effect at the head of
// the effect queue (slides, moves with a fade, splits, shakes, stepped shakes, squeezes, the column
// wipe, the rotation, the parallel moves) draws one step into vs4 and, when its time or its steps
// are over, installs the final picture and the sprites' final positions. While the queue is idle,
// ends a page, fades or types text, the idle refresh redraws whatever moves by itself.
#include <cstdint>

#include "gfx/CBuffer.h"
#include "gfx/GrpImage.h"
#include "gfx/VirtualScreen.h"
#include "scene/effect_progress.h"
#include "scene/scene_tables.h"

// Progress of the running sprite effect: a distance, an opacity or a step counter; 0 between.
extern int32_t g_nEffectStep;

// One step of the head record, or the idle refresh: target a view over vs4, source over vs1.
// 1 when the picture changed.
int RunSpriteEffect(CBuffer* target, CBuffer* source);

// The idle refresh (heads 0, 1, 2, 71..75): 1 when it redrew the scene.
int RefreshIdleScene();

// --- The drawing steps the effects share (sprite_effect_draw.cpp) ---

// Shown: the sprite has a name. A normal sprite is of class 0.
inline bool SpriteShown(const GrpImage* s) { return s && s->m_szName[0] != '\0'; }
inline bool NormalSprite(const GrpImage* s) { return SpriteShown(s) && s->m_nClass == 0; }

// DrawSprite with the sprite's own cell, both flags 1.
void DrawSpriteAt(GrpImage* s, int x, int y, VirtualScreen* target, int alpha);

// Every shown normal sprite into the target in table order; sprite n is drawn by `self` instead.
template <class Self>
void DrawNormalSprites(VirtualScreen* target, int n, Self self) {
  const int count = SceneTableCount(reinterpret_cast<const void* const*>(g_ppSprites));
  for (int i = 0; i < count; ++i) {
    GrpImage* s = g_ppSprites[i];
    if (!NormalSprite(s)) continue;
    if (i == n) {
      self(s);
    } else {
      DrawSpriteAt(s, s->m_nX, s->m_nY, target, 255);
    }
  }
}
// The normal sprites into vs2 with sprite n (when still shown) at (x, y), which it keeps.
void MoveSpriteInBackScreen(int n, int x, int y);
// The end of the parallel moves and the sixteen-step effects: the sprites of code-70 moves
// hidden, every moved sprite placed at its end.
void HideSlotEffectSprites();
// The shakes: every shown sprite into vs2 (over black), sprite n, or with -1 the background and
// every normal sprite, moved by (dx, dy); then vs2 to vs4.
void ShakeScreen(int n, int dx, int dy);
inline void ResetShake() { ShakeScreen(-1, 0, 0); }
// The stepped shakes: mode 1 alternates the offset's signs from one shown sprite to the next.
void DrawSpriteStepMove(int n, int dx, int dy, int mode);
void DrawSpriteStepZoom(int n, int dx, int dy);
// The sixteen-step squeezes at step s, from vs1 (whole screen) or the sprite's own picture.
void DrawStepTransition(int s, int n, int code, CBuffer* target, const CBuffer* source);
// The column wipe at step s.
void DrawColumnWipe(int s, CBuffer* target, const CBuffer* source);
// The weather and overlay over vs4, advancing.
void DrawWeatherStep();

// The move record (68..70) of sprite n in records 1..7, or null.
struct EffectRecord;
const EffectRecord* SlotMoveOf(int n);

