/*
 * A linear congruential generator; from state 1 the first draw is 41.
 */
#include "gfx/zor_rand.h"

namespace {
uint32_t g_uRandState = 1;
}

void ZorSrand(uint32_t seed) { g_uRandState = seed; }

int ZorRand() {
  g_uRandState = g_uRandState * 214013u + 2531011u;
  return static_cast<int>((g_uRandState >> 16) & 0x7FFF);
}
