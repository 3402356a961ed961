// PLACEHOLDERS: do-nothing stand-ins for the scene parts that are not written yet (the effect
// runners, the typewriter, the window buttons, choices and the backlog). Weak, so that each
// part's own definition takes over; delete a placeholder when its part lands.
#include "app/system_init.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/scene_seams.h"

#define ZOR_PLACEHOLDER __attribute__((weak))

// Without runners an effect ends in the step in which it is met, so the script never waits
// for an effect that nothing would finish.
ZOR_PLACEHOLDER int RunSpriteEffect() { return 0; }
ZOR_PLACEHOLDER int RunScreenEffect() {
  const int32_t code = HeadEffectCode();
  if (code == EFC_NONE || code == EFC_TEXT || code == EFC_GAUGE) return 0;
  ClearEffectQueue();
  if (g_nPendState == PND_EFFECT) g_nPendState = PND_NONE;
  g_bFrameStepReady = 0;  // the new picture is shown for one pass before the script goes on
  return 1;
}
