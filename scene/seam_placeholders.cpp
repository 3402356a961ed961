// PLACEHOLDERS: do-nothing stand-ins for the scene parts that are not written yet (the effect
// runners, the typewriter, the window buttons, choices and the backlog). Weak, so that each
// part's own definition takes over; delete a placeholder when its part lands.
#include "app/system_init.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/scene_seams.h"

#define ZOR_PLACEHOLDER __attribute__((weak))

// Without the typewriter the page is put out at once and waits at its line prompt.
ZOR_PLACEHOLDER void TypeMessageText() {
  if (g_nPendState == PND_TEXT) g_nPendState = PND_PPROMPT;
}
ZOR_PLACEHOLDER void ShowMessageWindow(int) {}
ZOR_PLACEHOLDER void ClearLogLine() {}
ZOR_PLACEHOLDER void ClearSpeakerName() {}
ZOR_PLACEHOLDER int OnWindowButton(int, int) { return 0; }
ZOR_PLACEHOLDER void OnChoiceSelected(int) { ClearPendKeepBacklog(); }
ZOR_PLACEHOLDER void RedrawChoiceHighlight(int, int to, SceneRect* rect) {
  g_nChoiceCur = to;
  if (rect) *rect = SceneRect{0, 0, 0, 0};
}
ZOR_PLACEHOLDER void MoveCursorToChoice() {}
ZOR_PLACEHOLDER int32_t g_nChoiceCount = 0;
ZOR_PLACEHOLDER int32_t g_nChoiceCur = -1;
ZOR_PLACEHOLDER bool ChoiceItemRect(int, SceneRect*) { return false; }
ZOR_PLACEHOLDER void OnButtonChoice(int) {}
ZOR_PLACEHOLDER void CancelButtonChoice() {}
ZOR_PLACEHOLDER int OnBacklogButton(int) { return 0; }
ZOR_PLACEHOLDER void ReplayBacklogVoice() {}
ZOR_PLACEHOLDER void LeaveBacklog() { g_nPendState = KnownPendState(g_nBacklogSavedPend); }
ZOR_PLACEHOLDER void OnBacklogWheel(int) {}
ZOR_PLACEHOLDER void UpdateBacklogHover(int, int) {}
ZOR_PLACEHOLDER int SelectBacklogPage(int) { return 0; }
ZOR_PLACEHOLDER void DrawBacklogPage() {}
