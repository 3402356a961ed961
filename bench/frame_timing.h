#pragma once
// What the whole-frame benchmarks share: their time reported beside a memcpy of one 1280 x 720
// frame's bytes in the same run, and the noise their screens start from.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class CBuffer;

namespace zor_bench {

constexpr int kFrameW = 1280, kFrameH = 720;
constexpr size_t kFrameBytes = size_t{kFrameW} * kFrameH * 4;

// Seconds on the monotonic clock (<chrono> cannot be compiled with the CP932 execution character set).
double Now();
// How long n copies of a frame's bytes take.
double FrameMemcpySeconds(int64_t n);
// Runs body per iteration; counters: x_memcpy = the time over the memcpy time of as many frames,
// ms = milliseconds per iteration.
void MeasureBesideMemcpy(benchmark::State& state, const std::function<void()>& body);

// Frame-sized buffers made (1 means with the MMX flag of the application object) and filled with
// one run of pseudo-random bytes, in order.
void MakeNoiseScreens(std::initializer_list<CBuffer*> screens);
// A frame-sized 8-bit plane of a repeating ramp.
std::vector<uint8_t> RampPlane();

}  // namespace zor_bench
