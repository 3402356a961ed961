// The kernels whose vector path computes the plain path's pixels, at 1280 x 720 on each path in
// one run, beside a memcpy of the frame's bytes: arg 0 the plain path, 1 the vector path with
// SSE2 lanes only, 2 the vector path as the processor chooses it (AVX2 where present).
// Counters: x_memcpy = kernel time / memcpy time of 1280 * 720 * 4 bytes; ms = milliseconds per call.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "app/app_base.h"
#include "bench/frame_timing.h"
#include "gfx/CBuffer.h"
#include "gfx/color_filter.h"
#include "gfx/pix_copy.h"
#include "gfx/pix_lanes.h"
#include "gfx/pix_rotate.h"
#include "gfx/pix_trans.h"

namespace {

constexpr int kW = zor_bench::kFrameW, kH = zor_bench::kFrameH;

struct Screens {
  CBuffer a, b, c;
  Screens() { zor_bench::MakeNoiseScreens({&a, &b, &c}); }
};
Screens& S() {
  static Screens s;
  return s;
}

void Measure(benchmark::State& state, const std::function<void(Screens&, float)>& body) {
  Screens& s = S();
  const int path = static_cast<int>(state.range(0));
  // The buffers point at the application's switch; the table blend reads the switch itself.
  g_cApp.m_bUseMMX = path == 0 ? 0 : 1;
  const bool wide = PixSetWideLanes(path == 2);
  float t = 0.0f;
  zor_bench::MeasureBesideMemcpy(state, [&] {
    body(s, t);
    t += 1.0f / 64;
    if (t > 1.0f) t = 0.0f;
  });
  g_cApp.m_bUseMMX = 1;
  PixSetWideLanes(true);
  state.SetLabel(path == 0 ? "plain" : wide ? "vector, avx2" : "vector, sse2");
}

#define ZOR_BENCH_VECTOR(name, call)                                                   \
  void BM_Vector_##name(benchmark::State& st) { Measure(st, [](Screens& s, float t) { call; }); } \
  BENCHMARK(BM_Vector_##name)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)

ZOR_BENCH_VECTOR(FilterMono, PixFilterMono(&s.c, kW, kH));
ZOR_BENCH_VECTOR(FilterSepia, PixFilterSepia(&s.c, kW, kH));
ZOR_BENCH_VECTOR(FilterCold, PixFilterCold(&s.c, kW, kH));
ZOR_BENCH_VECTOR(FilterNegative, PixFilterNegative(&s.c, kW, kH));
ZOR_BENCH_VECTOR(BlendLut8, {
  static const std::vector<uint8_t> table(65536, 7);
  PixBlendLut8(s.a.m_pBits, s.b.m_pBits, s.c.m_pBits, kW * 4, kH, 0, 0, 0, table.data());
});
ZOR_BENCH_VECTOR(Mosaic, PixTransMosaic(&s.c, &s.a, t));
ZOR_BENCH_VECTOR(Blur, PixTransBlur(&s.c, &s.a, t));
ZOR_BENCH_VECTOR(SmearH, PixTransSmearH(&s.c, &s.a, t));
ZOR_BENCH_VECTOR(SmearV, PixTransSmearV(&s.c, &s.a, t));
ZOR_BENCH_VECTOR(RotateZoom, PixRotateZoomScreen(&s.c, &s.a, 1.0 + t, 360.0 * t));
ZOR_BENCH_VECTOR(ZoomIn, PixZoomScreen(&s.c, &s.a, 1.0 + t, nullptr, 1));

}  // namespace
