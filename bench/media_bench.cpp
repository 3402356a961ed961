// Movie pictures: decoding, converting to B, G, R, X and taking one 1280 x 720 picture of a movie
// made by ffmpeg, per picture, against the 30 ms frame period of the movie player.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/backend_scope.h"
#include "bench/frame_timing.h"
#include "platform/media_stream.h"
#include "tests/support/movie_writer.h"
#include "tests/support/run_process.h"

namespace {

void BM_MoviePicture1280x720(benchmark::State& state) {
  // The movie's clock is the real one, whichever back end an earlier benchmark chose.
  zor_bench::BackendScope real(plat::BackendKind::kSdl);
  static std::string path;
  if (path.empty()) {
    std::string dir = zor_test::MakeTempFolder("media_bench");
    zor_test::MovieSpec spec;
    spec.width = 1280;
    spec.height = 720;
    spec.seconds = 4;
    spec.audio = true;
    if (!zor_test::WriteTestMovie(dir + "/bench.wmv", spec)) {
      state.SkipWithError("ffmpeg is not installed");
      return;
    }
    path = dir + "/bench.wmv";
  }
  plat::MediaStream s;
  if (s.Open(path.c_str()) != plat::MediaStream::kOpened) {
    state.SkipWithError("the movie does not open");
    return;
  }
  std::vector<uint8_t> px(1280 * 720 * 4);
  s.Run();
  int64_t next = 0;
  for (auto _ : state) {
    // Waiting for the picture's time is not counted: only its decoding, conversion and hand-over.
    state.PauseTiming();
    next += s.TimePerFrame();
    const double giveUp = zor_bench::Now() + 2;
    while (s.CurrentTime() < next && zor_bench::Now() < giveUp) {
    }
    state.ResumeTiming();
    if (s.CurrentTime() < next) {
      state.SkipWithError("the movie's clock stands still");
      break;
    }
    benchmark::DoNotOptimize(s.Update(px.data(), 1280 * 4));
  }
  state.counters["period_ms"] = 30;
}
BENCHMARK(BM_MoviePicture1280x720)->Unit(benchmark::kMillisecond)->Iterations(90);

}  // namespace
