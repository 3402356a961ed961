// The frame fuzz target's seeds, made by the operation writer.
#include <gtest/gtest.h>

#include "tests/support/frame_ops.h"
#include "tests/support/seed_files.h"

namespace {

using namespace zor_test;

// Builds four named byte streams, one buffer each, which the test below hands to the comparison
// with the corpus directory. A buffer is copied into the set when it is assigned, so an operation
// added after that line would not reach its seed.
SeedSet FrameSeeds() {
  SeedSet seeds;
  std::vector<uint8_t> slide, moves, transitions, input;
  AddFrameOp(&slide, kOpEf, {1, 1, 100, 50, 200, 0, 0, 0});
  AddFrameOp(&slide, kOpEf, {-1, 18, 8, 4, 100, 0, 0, 0});
  AddFrameOp(&slide, kOpEf, {2, 6, 0, 0, -1, 300, 10, 20});
  AddFrameOp(&slide, kOpWait, {500});
  seeds["slide"] = slide;
  // Eight operations that differ only in the third operand, 100 to 107. The cast is needed because
  // a braced list refuses to narrow a computed int.
  for (int i = 0; i < 8; ++i) AddFrameOp(&moves, kOpEfex, {1, 11, static_cast<int16_t>(100 + i), 0, 0, 0, 0});
  AddFrameOp(&moves, kOpEfex, {0, 1, 400, 0, 0, 0, 0});
  seeds["moves"] = moves;
  AddFrameOp(&transitions, kOpUd, {1, 0, 0});
  AddFrameOp(&transitions, kOpUd, {2, -2, 700});
  AddFrameOp(&transitions, kOpUd, {11, 5000, 0});
  AddFrameOp(&transitions, kOpFade, {});
  // These three bytes go in raw, outside the operand list, so they must directly follow their
  // operation.
  transitions.push_back(3);
  transitions.push_back(0);
  transitions.push_back(0);
  seeds["transitions"] = transitions;
  AddFrameOp(&input, kOpPrompt, {});
  input.push_back(1);
  AddFrameOp(&input, kOpClick, {});
  AddFrameOp(&input, kOpCancel, {});
  AddFrameOp(&input, kOpKey, {});
  input.push_back(2);
  AddFrameOp(&input, kOpWait, {-5});
  AddFrameOp(&input, kOpWait, {30000});
  seeds["input"] = input;
  return seeds;
}

// An empty list is the pass.
TEST(FrameSeeds, TheCommittedSeedsAreWhatTheWriterMakes) {
  EXPECT_EQ(CheckOrWriteSeeds(std::string(ZOR_SOURCE_DIR) + "/fuzz/corpus/frame", FrameSeeds()),
            std::vector<std::string>{});
}

}  // namespace
