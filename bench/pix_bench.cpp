// Pixel kernels at 1280 x 720, each timed beside a memcpy of the frame's bytes in the same run.
// Counters: x_memcpy = kernel time / memcpy time of 1280 * 720 * 4 bytes; ms = milliseconds per
// call (for transitions: per frame, the kernel plus the two screen copies around it).
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "app/app_base.h"
#include "bench/frame_timing.h"
#include "gfx/CBuffer.h"
#include "gfx/color_filter.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_circle.h"
#include "gfx/pix_copy.h"
#include "gfx/pix_raster.h"
#include "gfx/pix_rotate.h"
#include "gfx/pix_tint.h"
#include "gfx/pix_trans.h"

namespace {

constexpr int kW = zor_bench::kFrameW, kH = zor_bench::kFrameH;

// The screens all the kernels share: the calls below mostly write c, reading a and b, and Frame
// uses d as the final screen.
struct Screens {
  CBuffer a, b, c, d;
  std::vector<uint8_t> mask;
  Screens() : mask(zor_bench::RampPlane()) { zor_bench::MakeNoiseScreens({&a, &b, &c, &d}); }
  void SetMMX(bool on) {
    // The path is chosen by each screen's pointer to the flag, null for the plain one. The flag
    // itself stays 1, as MakeNoiseScreens set it.
    for (CBuffer* s : {&a, &b, &c, &d}) s->m_pMMXFlag = on ? &g_cApp.m_bUseMMX : nullptr;
  }
};
// Made on the first call and kept for the whole run, so the noise is filled in once and outside
// the timing. A benchmark therefore starts from the pixels the one before it left.
Screens& S() {
  static Screens s;
  return s;
}

// Runs body per iteration; state.range(0) selects the MMX path (1) or the plain path (0).
void Measure(benchmark::State& state, const std::function<void(Screens&)>& body) {
  // The path is set before timing starts, and anew for each benchmark, because the screens keep
  // the setting of the last one.
  Screens& s = S();
  s.SetMMX(state.range(0) == 1);
  zor_bench::MeasureBesideMemcpy(state, [&] { body(s); });
  state.SetLabel(state.range(0) ? "mmx" : "plain");
}

// A transition frame: the kernel, then the copies of the runner (result to the final screen,
// new picture kept for the next step).
void Frame(benchmark::State& state, const std::function<void(Screens&, float)>& kernel) {
  // Progress of the transition, kept across iterations. 1/64 is exact in binary, so t reaches
  // exactly 1.0 after 64 steps; the next step passes it and starts again at 0. A cycle is thus 65
  // frames, both ends included.
  float t = 0.0f;
  Measure(state, [&](Screens& s) {
    kernel(s, t);
    PixBltCopy(&s.d, &s.c, 0, 0, kW, kH, 0, 0);
    // From the second frame on, a kernel that reads b gets its own last result there, not the
    // noise b began with.
    PixBltCopy(&s.c, &s.b, 0, 0, kW, kH, 0, 0);
    t += 1.0f / 64;
    if (t > 1.0f) t = 0.0f;
  });
}

// Registers the benchmark twice, Arg(0) for the plain path and Arg(1) for MMX, which Measure reads
// as range(0).
#define ZOR_BENCH_PATHS(name) BENCHMARK(name)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)

void BM_PixBltCopy(benchmark::State& st) { Measure(st, [](Screens& s) { PixBltCopy(&s.c, &s.a, 0, 0, kW, kH, 0, 0); }); }
void BM_PixFillRect(benchmark::State& st) { Measure(st, [](Screens& s) { PixFillRect(&s.c, 0, 0, kW, kH, 0x123456); }); }
void BM_PixBltAlpha(benchmark::State& st) { Measure(st, [](Screens& s) { PixBltAlpha(&s.c, &s.a, 0, 0, kW, kH, 0, 0); }); }
void BM_PixBltConstAlpha(benchmark::State& st) {
  Measure(st, [](Screens& s) { PixBltConstAlpha(&s.c, &s.a, 0, 0, kW, kH, 0, 0, 77); });
}
void BM_PixBltAlphaOpacity(benchmark::State& st) {
  Measure(st, [](Screens& s) { PixBltAlphaOpacity(&s.c, &s.a, 0, 0, kW, kH, 0, 0, 100); });
}
void BM_PixBltAdd(benchmark::State& st) { Measure(st, [](Screens& s) { PixBltAdd(&s.c, &s.a, 0, 0, kW, kH, 0, 0); }); }
void BM_PixBltSub(benchmark::State& st) { Measure(st, [](Screens& s) { PixBltSub(&s.c, &s.a, 0, 0, kW, kH, 0, 0); }); }
void BM_PixBltOver(benchmark::State& st) {
  Measure(st, [](Screens& s) { PixBltOver(&s.c, &s.a, 0, 0, kW, kH, 0, 0, &s.b, 0, 0); });
}
void BM_PixBltOverAdd(benchmark::State& st) {
  Measure(st, [](Screens& s) { PixBltOverAdd(&s.c, &s.a, 0, 0, kW, kH, 0, 0, &s.b); });
}
void BM_PixBltOverSub(benchmark::State& st) {
  Measure(st, [](Screens& s) { PixBltOverSub(&s.c, &s.a, 0, 0, kW, kH, 0, 0, &s.b); });
}
void BM_PixBltSilhouette(benchmark::State& st) {
  Measure(st, [](Screens& s) { PixBltSilhouette(&s.c, &s.a, 0, 0, kW, kH, 0, 0, 255, 255, 255); });
}
void BM_PixBltTintCopy(benchmark::State& st) {
  Measure(st, [](Screens& s) { PixBltTint(&s.c, &s.a, 0, 0, kW, kH, 0, 0, 0, 0x80, 0); });
}
void BM_PixBltTintAlpha(benchmark::State& st) {
  Measure(st, [](Screens& s) { PixBltTint(&s.c, &s.a, 0, 0, kW, kH, 0, 0, 0, 0x80, 1); });
}
void BM_PixToneRect(benchmark::State& st) {
  Measure(st, [&st](Screens& s) {
    // PixToneRect is given bare pixel pointers, so the choice made through the screens' flag
    // pointers cannot reach it; the application's flag is switched instead. It must go back to 1
    // afterwards, as the screens of the other benchmarks point to this same flag.
    g_cApp.m_bUseMMX = static_cast<int>(st.range(0));
    // The rectangle ends at 1279 and 719, where the other kernels are given the full width and
    // height.
    plat::RECT rc{0, 0, kW - 1, kH - 1};
    PixToneRect(&rc, s.c.m_pBits, s.a.m_pBits, -40, -40, -40);
    g_cApp.m_bUseMMX = 1;
  });
}
void BM_PixBlendLut8(benchmark::State& st) {
  // Being static, the table is built once, ahead of the timed calls, and the lambda can use it
  // without a capture.
  static std::vector<uint8_t> table(65536, 7);
  // Takes pixel pointers too, so the row length goes in as bytes: 1280 * 4 = 5120.
  Measure(st, [](Screens& s) { PixBlendLut8(s.a.m_pBits, s.b.m_pBits, s.c.m_pBits, kW * 4, kH, 0, 0, 0, table.data()); });
}
// Only c is passed, so each call filters what the last one left.
void BM_PixFilterSepia(benchmark::State& st) { Measure(st, [](Screens& s) { PixFilterSepia(&s.c, kW, kH); }); }

ZOR_BENCH_PATHS(BM_PixBltCopy);
ZOR_BENCH_PATHS(BM_PixFillRect);
ZOR_BENCH_PATHS(BM_PixBltAlpha);
ZOR_BENCH_PATHS(BM_PixBltConstAlpha);
ZOR_BENCH_PATHS(BM_PixBltAlphaOpacity);
ZOR_BENCH_PATHS(BM_PixBltAdd);
ZOR_BENCH_PATHS(BM_PixBltSub);
ZOR_BENCH_PATHS(BM_PixBltOver);
ZOR_BENCH_PATHS(BM_PixBltOverAdd);
ZOR_BENCH_PATHS(BM_PixBltOverSub);
ZOR_BENCH_PATHS(BM_PixBltSilhouette);
ZOR_BENCH_PATHS(BM_PixBltTintCopy);
ZOR_BENCH_PATHS(BM_PixBltTintAlpha);
ZOR_BENCH_PATHS(BM_PixToneRect);
ZOR_BENCH_PATHS(BM_PixBlendLut8);
ZOR_BENCH_PATHS(BM_PixFilterSepia);

// Defines BM_Frame_name and registers it for both paths. The call is pasted into a lambda whose
// parameters are named s and t, so the calls below must use just these names. Their commas are
// inside parentheses and do not split the macro's argument.
#define ZOR_BENCH_FRAME(name, call)                                        \
  void BM_Frame_##name(benchmark::State& st) { Frame(st, [](Screens& s, float t) { call; }); } \
  ZOR_BENCH_PATHS(BM_Frame_##name)

ZOR_BENCH_FRAME(CrossDissolve, PixTransCrossDissolve(&s.c, &s.a, &s.b, t));
ZOR_BENCH_FRAME(BandsV, PixTransBandsV(&s.c, &s.a, &s.b, t));
ZOR_BENCH_FRAME(BandsH, PixTransBandsH(&s.c, &s.a, &s.b, t));
ZOR_BENCH_FRAME(Mask, PixTransMask(&s.c, &s.a, &s.b, s.mask.data(), t));
ZOR_BENCH_FRAME(Dither, PixTransDither(&s.c, &s.a, &s.b, t));
ZOR_BENCH_FRAME(Mosaic, PixTransMosaic(&s.c, &s.a, t));
ZOR_BENCH_FRAME(Blur, PixTransBlur(&s.c, &s.a, t));
ZOR_BENCH_FRAME(Wave, PixTransWave(&s.c, &s.a, t));
ZOR_BENCH_FRAME(SqueezeV, PixTransSqueezeV(&s.c, &s.a, t));
ZOR_BENCH_FRAME(SqueezeH, PixTransSqueezeH(&s.c, &s.a, t));
ZOR_BENCH_FRAME(SmearH, PixTransSmearH(&s.c, &s.a, t));
ZOR_BENCH_FRAME(SmearV, PixTransSmearV(&s.c, &s.a, t));
ZOR_BENCH_FRAME(Clock90, PixTransClock90(&s.c, &s.a, &s.b, t));
ZOR_BENCH_FRAME(Clock360, PixTransClock360(&s.c, &s.a, &s.b, t));
ZOR_BENCH_FRAME(ZoomIn, PixZoomScreen(&s.c, &s.a, 1.0 + t, nullptr, 1));
// Over a cycle the factor goes from 1 to 2 and the angle through a full 360 degrees.
ZOR_BENCH_FRAME(RotateZoom, PixRotateZoomScreen(&s.c, &s.a, 1.0 + t, 360.0 * t));
// The kernel takes a whole number, so t is scaled and cut: t = 1/64 gives 11, t = 0.5 gives 370
// and t = 1 gives 740.
ZOR_BENCH_FRAME(BoxOpen, PixTransBoxOpen(&s.c, &s.a, &s.b, static_cast<int>(t * 740)));
ZOR_BENCH_FRAME(Scatter, PixTransScatter(&s.c, &s.a, t));
// The three raster effects get fixed arguments instead of t, so every frame asks for the same
// step.
ZOR_BENCH_FRAME(RasterRipple, PixRasterRipple(&s.c, &s.a, 1, 1));
ZOR_BENCH_FRAME(RasterWobble, PixRasterWobble(&s.c, &s.a, 1, 1));
ZOR_BENCH_FRAME(RasterShake, PixRasterShake(&s.c, &s.a, 1, 1));

}  // namespace
