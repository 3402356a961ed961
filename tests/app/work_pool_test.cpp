// The shared work pool: every part of a piece of work runs exactly once, whatever the number of
// parts and however many callers share the pool, and Run returns only when all have finished.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/work_pool.h"

namespace {

TEST(WorkPool, RunsEveryPartOnceBeforeReturning) {
  WorkPool& pool = WorkPool::Shared();
  EXPECT_GE(pool.Helpers(), 0);
  EXPECT_LE(pool.Helpers(), 7);
  for (int count : {0, 1, 2, 8, 40}) {
    std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
    pool.Run(count, [&](int j) {
      for (int k = 0; k < 100 * (j % 3); ++k) std::this_thread::yield();  // parts of unequal length
      ++runs[static_cast<size_t>(j)];
    });
    for (int j = 0; j < count; ++j) EXPECT_EQ(runs[static_cast<size_t>(j)].load(), 1) << count << " parts, part " << j;
  }
}

TEST(WorkPool, SeveralCallersAtOnce) {
  std::atomic<int> wrong{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < 6; ++c)
    callers.emplace_back([&] {
      for (int round = 0; round < 50; ++round) {
        std::atomic<int> sum{0};
        WorkPool::Shared().Run(5, [&](int j) { sum += j + 1; });
        if (sum.load() != 15) ++wrong;
      }
    });
  for (auto& t : callers) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
