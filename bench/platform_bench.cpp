// The clock read and the path resolver with a warm cache.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "bench/backend_scope.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/file.h"

namespace {

void BM_ClockRead(benchmark::State& state) {
  // Chosen before the loop and put back when the scope ends, so the later benchmarks find the back
  // end as it was.
  zor_bench::BackendScope scope(state.range(0) ? plat::BackendKind::kHeadless : plat::BackendKind::kSdl);
  for (auto _ : state) benchmark::DoNotOptimize(plat::timeGetTime());
}
BENCHMARK(BM_ClockRead)->Arg(0)->Arg(1)->ArgName("virtual");

void BM_ResolvePathWarm(benchmark::State& state) {
  // An array, not a pointer to a literal, because mkdtemp writes the real name over the X's.
  char tmpl[] = "/tmp/zor-bench-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  mkdir((dir + "/grp").c_str(), 0755);
  for (int i = 0; i < 200; ++i) std::ofstream(dir + "/grp/Pic" + std::to_string(i) + ".bmp") << "x";
  // Differs from the file on disk, grp/Pic150.bmp, in its separators and its case, so opening it
  // as it stands would not work and the resolver has to match it among 200 names.
  std::string want = dir + "\\GRP\\pic150.BMP";
  plat::InvalidatePathCache();
  // Fills the cache just emptied, so the first timed call is already a warm one.
  plat::ResolvePath(want.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(plat::ResolvePath(want.c_str()));
  state.SetItemsProcessed(state.iterations());
  // The files go first, since rmdir removes only empty folders.
  for (int i = 0; i < 200; ++i) unlink((dir + "/grp/Pic" + std::to_string(i) + ".bmp").c_str());
  rmdir((dir + "/grp").c_str());
  rmdir(dir.c_str());
}
BENCHMARK(BM_ResolvePathWarm);

}  // namespace
