// Every test runs on the headless back end with a fresh layer state.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/gl_probe.h"
#include "platform/headless/driver.h"

namespace {
class HeadlessEnvironment : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { plat::headless::Reset(); }
};
}  // namespace

int main(int argc, char** argv) {
  // The SDL tests under Xvfb ask the display's GL renderer of this binary, as the game does.
  plat::AnswerGlProbe(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  plat::SelectBackend(plat::BackendKind::kHeadless);
  ::testing::UnitTest::GetInstance()->listeners().Append(new HeadlessEnvironment);
  return RUN_ALL_TESTS();
}

// Leak reports of the system's font configuration library, whose caches live to the end of the
// process, are not the program's; everything else is still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
