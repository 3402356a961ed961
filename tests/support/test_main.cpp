// Every test runs on the headless back end with a fresh layer state.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless/driver.h"

namespace {
class HeadlessEnvironment : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { plat::headless::Reset(); }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  plat::SelectBackend(plat::BackendKind::kHeadless);
  ::testing::UnitTest::GetInstance()->listeners().Append(new HeadlessEnvironment);
  return RUN_ALL_TESTS();
}
