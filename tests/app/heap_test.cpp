#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "app/heap.h"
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

#if defined(__SANITIZE_ADDRESS__)
#define ZOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOR_ASAN 1
#endif
#endif

TEST(PrivateHeapDeathTest, AFailedAllocationEndsTheProgramAfterTheErrorBox) {
#ifdef ZOR_ASAN
  GTEST_SKIP() << "the sanitizer's allocator reports an impossible size itself";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child writes its boxes to stderr, where the death test reads them.
  EXPECT_EXIT(
      {
        setenv("ZOR_TRANSCRIPT", "/dev/stderr", 1);
        plat::headless::ConfigureFromEnvironment();
        ZorAlloc(size_t(1) << 62);
      },
      ::testing::ExitedWithCode(1), "box ZOR \\| " + zor_test::Utf8(u8"メモリが不足しています。"));
#endif
}

}  // namespace
