/*
 * Times a benchmark's body against plain copies of a frame, and makes the screens and the plane
 * such benchmarks work on. MeasureBesideMemcpy clocks its whole loop with Now, then has
 * FrameMemcpySeconds copy as many frames as there were iterations, so the ratio compares equal
 * counts.
 */
#include "bench/frame_timing.h"

#include <time.h>

#include <cstring>

#include "app/app_base.h"
#include "gfx/CBuffer.h"

namespace zor_bench {

double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double FrameMemcpySeconds(int64_t n) {
  // Static, so the buffers are allocated before t0 and only once.
  static std::vector<uint8_t> from(kFrameBytes, 1), to(kFrameBytes);
  const double t0 = Now();
  for (int64_t i = 0; i < n; ++i) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  return Now() - t0;
}

void MeasureBesideMemcpy(benchmark::State& state, const std::function<void()>& body) {
  const double t0 = Now();
  for (auto _ : state) {
    body();
    benchmark::ClobberMemory();
  }
  // Taken before the copies are run, which would otherwise count as the body's time.
  const double secs = Now() - t0;
  const int64_t n = state.iterations();
  state.counters["x_memcpy"] = secs / FrameMemcpySeconds(n);
  state.counters["ms"] = secs * 1000 / static_cast<double>(n);
}

void MakeNoiseScreens(std::initializer_list<CBuffer*> screens) {
  // Set before the screens are made, since each is given the address of this flag.
  g_cApp.m_bUseMMX = 1;
  for (CBuffer* s : screens) s->Create(1, kFrameW, kFrameH, &g_cApp.m_bUseMMX);
  uint32_t x = 1;
  // x runs on from one screen to the next, so their contents differ, yet are the same in every
  // run. The top byte is taken because the low bits of such a generator repeat after short
  // periods.
  for (CBuffer* s : screens)
    for (size_t i = 0; i < kFrameBytes; ++i) s->m_pBits[i] = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
}

std::vector<uint8_t> RampPlane() {
  std::vector<uint8_t> plane(size_t{kFrameW} * kFrameH);
  // Starts 0, 2, 4, 7, 9 and wraps at 256.
  for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<uint8_t>(i * 7 / 3);
  return plane;
}

}  // namespace zor_bench
