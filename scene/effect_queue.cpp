/*
 * Keeps the effect records in a fixed array where code 0 marks a free place. Setting, adding and
 * popping all rely on that mark, and record 0 is the head.
 */
#include "scene/effect_queue.h"

#include <cstring>

EffectRecord g_EffectQueue[kEffectQueueSize];

void ClearEffectQueue() { std::memset(g_EffectQueue, 0, sizeof g_EffectQueue); }

void ResetEffectQueue() { ClearEffectQueue(); }

void SetEffect(int32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6, int32_t p7,
               int32_t p8) {
  g_EffectQueue[0] = EffectRecord{code, {p1, p2, p3, p4, p5, p6, p7, p8}};
  // Clearing the code is enough to free a record; its old parameters stay until it is overwritten.
  for (int i = 1; i < kEffectQueueSize; ++i) g_EffectQueue[i].code = 0;
}

int AddEffect(int32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5) {
  const EffectRecord rec{code, {p1, p2, p3, p4, p5, 0, 0, 0}};
  if (code < EFC_MOVE_FIRST) {
    g_EffectQueue[0] = rec;
    return 1;
  }
  for (int i = 1; i < kEffectQueueSize; ++i) {
    if (g_EffectQueue[i].code == 0) {
      g_EffectQueue[i] = rec;
      return 1;
    }
  }
  return 0;
}

void PopEffect() {
  // The ranges overlap, hence memmove; without the clearing below, the last record would stand
  // twice.
  std::memmove(&g_EffectQueue[0], &g_EffectQueue[1], sizeof(EffectRecord) * (kEffectQueueSize - 1));
  g_EffectQueue[kEffectQueueSize - 1] = EffectRecord{};
}
