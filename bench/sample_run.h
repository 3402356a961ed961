#pragma once
// One run of the sample game the build writes, with the real binary on the headless back end: its
// own START script, a timeline and a time limit in; the process's CPU time and memory high-water
// mark (with the children it waited for), its stats file (ZOR_STATS) and its transcript out.
#include <cstdint>
#include <string>
#include <vector>

namespace zor_bench {

struct SampleRun {
  std::string error;       // empty when the run ended by its time limit and left its files
  double cpuSeconds = 0;   // user + system
  int64_t maxRssKiB = 0;
  int64_t presents = 0;    // "presents" of the stats file
  int64_t ms = 0;          // "ms": the virtual milliseconds played
  std::string transcript;  // UTF-8, without the sound lines
};

// start: the lines of the START script (UTF-8); timeline: ZOR_TIMELINE lines, virtual
// milliseconds from the start; the run ends after maxMs virtual milliseconds.
SampleRun RunSample(const std::vector<std::u8string>& start, const std::string& timeline, int maxMs);

}  // namespace zor_bench
