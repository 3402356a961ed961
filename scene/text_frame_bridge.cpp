/*
 * Holds the pending and skip states and a small effect queue, where setting an effect discards
 * whatever was queued.
 */
#include "scene/text_frame_bridge.h"

#include <cstring>

uint32_t g_nPendState = PND_NONE;
int32_t g_nSkipState = 1;
int32_t g_bFrameStepReady = 0;
uint32_t g_dwPromptAnimStart = 0;
int32_t g_bAutoMode = 0;

namespace {
// Each record is a code followed by its eight parameters.
int32_t s_queue[8][9];
}

int HeadEffectCode() { return s_queue[0][0]; }
void PopEffect() {
  // The seven later records overlap their new places, hence memmove.
  std::memmove(s_queue[0], s_queue[1], sizeof s_queue - sizeof s_queue[0]);
  std::memset(s_queue[7], 0, sizeof s_queue[7]);
}
void SetEffect(int code, const int32_t params[8]) {
  std::memset(s_queue, 0, sizeof s_queue);
  s_queue[0][0] = code;
  for (int i = 0; i < 8; ++i) s_queue[0][i + 1] = params ? params[i] : 0;
}
void ToggleSkipMode() { g_nSkipState = g_nSkipState == 8 ? 1 : 8; }
void WaitFrames(int) {}
