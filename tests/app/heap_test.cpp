#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/heap.h"
#include "platform/headless/driver.h"
#include "tests/support/text.h"

namespace {

TEST(PrivateHeap, AllocationsAreZeroFilledEvenWhereABlockWasReused) {
  for (int round = 0; round < 2; ++round) {
    auto* p = static_cast<unsigned char*>(ZorAlloc(4096));
    for (size_t i = 0; i < 4096; ++i) ASSERT_EQ(p[i], 0) << i;
    std::memset(p, 0xAA, 4096);
    ZorFree(p);
  }
}

TEST(PrivateHeapDeathTest, AFailedAllocationEndsTheProgramAfterTheErrorBox) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child is this program started again: under the sanitizers its allocator must hand back
  // null for an impossible size, as the C runtime's does, instead of reporting it.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string saved = asan ? asan : "";
  setenv("ASAN_OPTIONS", (saved + (saved.empty() ? "" : ":") + "allocator_may_return_null=1").c_str(), 1);
  // The child writes its boxes to stderr, where the death test reads them.
  EXPECT_EXIT(
      {
        setenv("ZOR_TRANSCRIPT", "/dev/stderr", 1);
        plat::headless::ConfigureFromEnvironment();
        ZorAlloc(size_t(1) << 62);
      },
      ::testing::ExitedWithCode(1), "box ZOR \\| " + zor_test::Utf8(u8"メモリが不足しています。"));
  if (asan) setenv("ASAN_OPTIONS", saved.c_str(), 1); else unsetenv("ASAN_OPTIONS");
}

}  // namespace
