/*
 * Checks the effect queue by itself, calling its functions directly on the global array of eight
 * records. Slot 0 holds the head effect and slots 1 to 7 the moves waiting behind it, and the code
 * passed to AddEffect decides which part it writes to.
 */
#include <gtest/gtest.h>

#include "scene/effect_queue.h"
#include "tests/scene/effect_fixture.h"

namespace {

using zor_test::EffectTest;

TEST_F(EffectTest, SetEffectReplacesTheWholeQueueAndAddEffectFillsTheMovesInOrder) {
  AddEffect(68, 1, 2, 3, 4, 5);
  AddEffect(69, 2);
  SetEffect(39, 1, 2, 3, 4, 5, 6, 7, 8);
  EXPECT_EQ(g_EffectQueue[0].code, 39);
  EXPECT_EQ(g_EffectQueue[0].p[7], 8);
  for (int i = 1; i < kEffectQueueSize; ++i) EXPECT_EQ(g_EffectQueue[i].code, 0) << i;

  // A code below the moves replaces the head and leaves the moves alone.
  AddEffect(68, 1, 10, 20, 30, 40);
  AddEffect(65, 500, 7);
  EXPECT_EQ(g_EffectQueue[0].code, 65);
  EXPECT_EQ(g_EffectQueue[0].p[0], 500);
  // Parameters left out of the call are stored as zero.
  EXPECT_EQ(g_EffectQueue[0].p[5], 0);
  EXPECT_EQ(g_EffectQueue[1].code, 68);
  EXPECT_EQ(g_EffectQueue[1].p[4], 40);
}

TEST_F(EffectTest, SevenMovesFitAndTheEighthIsDropped) {
  // AddEffect returns 1 when the record was stored and 0 when the seven move slots are full.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(AddEffect(68, i), 1) << i;
  EXPECT_EQ(AddEffect(70, 99), 0);
  for (int i = 1; i < kEffectQueueSize; ++i) {
    EXPECT_EQ(g_EffectQueue[i].code, 68);
    EXPECT_EQ(g_EffectQueue[i].p[0], i - 1);
  }
}

TEST_F(EffectTest, PopMovesTheLineDownAndEmptiesTheLastRecord) {
  SetEffect(65, 100);
  for (int i = 0; i < 7; ++i) AddEffect(68, i);
  PopEffect();
  EXPECT_EQ(g_EffectQueue[0].code, 68);
  // The first move is now the head, so each remaining record sits one slot lower.
  EXPECT_EQ(g_EffectQueue[0].p[0], 0);
  EXPECT_EQ(g_EffectQueue[6].p[0], 6);
  EXPECT_EQ(g_EffectQueue[7].code, 0);
  // Seven records are left, so the eighth pop meets an empty queue and must leave it empty.
  for (int i = 0; i < 8; ++i) PopEffect();
  for (const EffectRecord& r : g_EffectQueue) EXPECT_EQ(r.code, 0);
}

TEST_F(EffectTest, ClearEmptiesCodesAndParameters) {
  SetEffect(80, 0, 0, 1280, 720, 500, 1, 16, 1);
  AddEffect(68, 3, 4);
  ClearEffectQueue();
  for (const EffectRecord& r : g_EffectQueue) {
    EXPECT_EQ(r.code, 0);
    for (int32_t p : r.p) EXPECT_EQ(p, 0);
  }
}

}  // namespace
