/*
 * Checks that seeding restarts ZorRand's sequence and that its values match the Windows C
 * runtime's.
 */
#include "gfx/zor_rand.h"

#include <gtest/gtest.h>

TEST(ZorRand, WindowsRuntimeSequence) {
  ZorSrand(1);
  const int want[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int w : want) EXPECT_EQ(ZorRand(), w);
  ZorSrand(1);
  EXPECT_EQ(ZorRand(), 41);
  ZorSrand(0xFFFFFFFFu);  // the 32-bit state wraps
  // The product wraps to -214013, so the state becomes 2316998 and the result is 35.
  uint32_t x = 0xFFFFFFFFu * 214013u + 2531011u;
  EXPECT_EQ(ZorRand(), static_cast<int>((x >> 16) & 0x7FFF));
}
