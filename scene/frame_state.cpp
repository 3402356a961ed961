/*
 * Defines the pending, skip and timing words that the scene's parts share, with the few rules for
 * changing them. The pending state is one value at a time, so releasing a wait means deciding
 * which values may be overwritten.
 */
#include "scene/frame_state.h"

#include "base/setting_globals.h"  // the auto-mode settings live with the settings

#include <algorithm>

uint32_t g_nPendState = PND_NONE;
int32_t g_nSkipState = SKIP_NORMAL;
uint32_t g_nWaitStart = 0;
uint32_t g_nWaitMs = 0;
FrameRoutine g_pfnFrameRoutine = nullptr;
int g_bSceneReady = 0;
uint32_t g_dwPromptAnimStart = 0;
uint32_t g_nBacklogSavedPend = PND_NONE;


int32_t g_nQuoteDepth = 0;
char g_szVoiceName[32] = {};

void ClearPendKeepBacklog() {
  if (g_nPendState != PND_BACKLOG) g_nPendState = PND_NONE;
}

void ReleasePageEndPending() {
  switch (g_nPendState) {
    case PND_WAIT: case PND_CLICK: case PND_EFFECT: case PND_FADE: case PND_MOVIE: case PND_SLCT: case PND_BTN:
    case PND_BACKLOG:
      // These waits outlive the page; the prompts, the text state and unknown values are released.
      return;
    default:
      g_nPendState = PND_NONE;
  }
}

uint32_t KnownPendState(uint32_t state) {
  switch (state) {
    case PND_NONE: case PND_EFFECT: case PND_WAIT: case PND_CLICK: case PND_PPROMPT: case PND_FPROMPT:
    case PND_SLCT: case PND_BTN: case PND_TEXT: case PND_MOVIE: case PND_FADE: case PND_BACKLOG:
      return state;
    default:
      return PND_NONE;
  }
}

void SetAutoDeadline(uint32_t now, int32_t charCount) {
  // At 50 ms per character, 40 characters and a base of 1 s give 3000 ms, which beats a minimum of
  // 2 s.
  const uint32_t byChars = static_cast<uint32_t>(g_nAutoMsPerChar) * static_cast<uint32_t>(charCount) +
                           static_cast<uint32_t>(g_nAutoBaseSec) * 1000u;
  const uint32_t least = static_cast<uint32_t>(g_nAutoMinSec) * 1000u;
  g_nAutoDeadline = now + std::max(least, byChars);
}

bool AutoDeadlineDue(uint32_t now) {
  // A deadline of 0xFFFFFFF0 is due at tick 0x10, the difference being 0x20.
  return g_nAutoDeadline == 0 || static_cast<int32_t>(now - g_nAutoDeadline) >= 0;
}
