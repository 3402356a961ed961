// Unpacking a full-screen 32-bit picture (against a plain copy of the same output) and searching
// an archive of 5,000 members.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gfx/CArc.h"
#include "gfx/HuffDecode.h"
#include "tests/support/arc_writer.h"
#include "tests/support/huff_packer.h"
#include "tests/support/temp_dir.h"

namespace {

// A picture-like 1280x720 BGRA frame: smooth gradients with a little noise, opaque alpha.
std::vector<uint8_t> ScreenPicture() {
  std::vector<uint8_t> px(1280 * 720 * 4);
  std::mt19937 rng(3);
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * 1280 + x) * 4];
      p[0] = static_cast<uint8_t>(x / 5 + rng() % 4);
      p[1] = static_cast<uint8_t>(y / 3 + rng() % 4);
      p[2] = static_cast<uint8_t>((x + y) / 8);
      p[3] = 255;
    }
  return px;
}

void BM_HuffDecodeScreen(benchmark::State& state) {
  std::vector<uint8_t> picture = ScreenPicture();
  std::vector<uint8_t> packed = zor_test::HuffPack(picture);
  std::vector<uint8_t> out(picture.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(HuffDecode(packed.data(), packed.size(), out.data(), out.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
  state.counters["packed_ratio"] = static_cast<double>(packed.size()) / static_cast<double>(picture.size());
}
// Wall time: the unpacking of a large picture is shared with the work pool's threads.
BENCHMARK(BM_HuffDecodeScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyScreen(benchmark::State& state) {
  std::vector<uint8_t> picture = ScreenPicture();
  std::vector<uint8_t> out(picture.size());
  for (auto _ : state) {
    std::memcpy(out.data(), picture.data(), picture.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_MemcpyScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

struct BigArchive {
  zor_test::TempDir dir;
  CArc arc;
  std::vector<std::string> names;
  BigArchive() {
    std::vector<zor_test::ArcMember> members;
    for (int i = 0; i < 5000; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "ev%04d%c.cmp", i, 'a' + i % 26);
      names.push_back(name);
      members.push_back({name, {static_cast<uint8_t>(i)}});
    }
    zor_test::WriteArchiveFile(dir / "GRP.QVA", members);
    arc.Open((dir / "GRP.QVA").c_str(), 0);
  }
};

// Range 0: names in random order; 1: names in index order (the cursor's best case); 2: upper-cased
// names (found only by the full-comparison passes); 3: misses.
void BM_ArcFind(benchmark::State& state) {
  static BigArchive big;
  std::vector<std::string> queries = big.names;
  if (state.range(0) == 0) std::shuffle(queries.begin(), queries.end(), std::mt19937(5));
  if (state.range(0) == 2)
    for (auto& q : queries) q[0] = 'E', q[1] = 'v';
  if (state.range(0) == 3)
    for (auto& q : queries) q += "x";
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(big.arc.Find(queries[i].c_str()));
    if (++i == queries.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ArcFind)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

}  // namespace
