// One animation step of every whole-screen effect code at 1280 x 720, each timed beside a memcpy
// of a frame's bytes in the same run. Counters: ms = milliseconds per step; x_memcpy = step time /
// memcpy time of 1280 * 720 * 4 bytes. The steps are drawn halfway through their effect.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "app/app_base.h"
#include "bench/frame_timing.h"
#include "gfx/CBuffer.h"
#include "gfx/GrpImage.h"
#include "scene/effect_progress.h"
#include "scene/screen_effect_draw.h"
#include "scene/sprite_effect.h"

namespace {

constexpr int kW = zor_bench::kFrameW, kH = zor_bench::kFrameH;

struct Screens {
  CBuffer target, oldPic, newPic;
  std::vector<uint8_t> maskPlane;
  GrpImage mask;
  Screens() : maskPlane(zor_bench::RampPlane()) {
    zor_bench::MakeNoiseScreens({&target, &oldPic, &newPic});
    mask.m_nKind = 8;
    mask.m_nWidth = kW;
    mask.m_nHeight = kH;
    mask.m_pPixels = maskPlane.data();
  }
};
Screens& S() {
  static Screens s;
  return s;
}

void Measure(benchmark::State& state, const std::function<void(Screens&)>& step) {
  Screens& s = S();
  zor_bench::MeasureBesideMemcpy(state, [&] { step(s); });
}

// The clock-driven codes at half their progress (the two-phase codes in their first phase).
void BM_TimedTransitionStep(benchmark::State& state) {
  const int code = static_cast<int>(state.range(0));
  const int32_t q = code == 7 ? 256 : 128;
  TransitionMemory memory;
  Measure(state, [&](Screens& s) { DrawTimedTransition(code, q, &s.target, &s.oldPic, &s.newPic, &s.mask, &memory); });
}
BENCHMARK(BM_TimedTransitionStep)->DenseRange(17, 37)->Arg(6)->Arg(7)->Arg(80)->Unit(benchmark::kMicrosecond);

// The frame-counted wipes at a step halfway through a period of 12.
void BM_WipeStep(benchmark::State& state) {
  const int code = static_cast<int>(state.range(0));
  const int s = code <= 12 ? 6 : 53;
  Measure(state, [&](Screens& sc) { DrawWipeStep(code, s, 12, &sc.target, &sc.newPic); });
}
BENCHMARK(BM_WipeStep)->DenseRange(9, 16)->Unit(benchmark::kMicrosecond);

void BM_FadeStep(benchmark::State& state) {
  const int code = static_cast<int>(state.range(0));
  Measure(state, [&](Screens& s) { DrawFadeStep(code, 128, s.target.m_pBits, s.oldPic.m_pBits); });
}
BENCHMARK(BM_FadeStep)->DenseRange(71, 74)->Unit(benchmark::kMicrosecond);

// The squeezes of the whole screen at their largest (step 8) and the column wipe.
void BM_ScreenSqueezeStep(benchmark::State& state) {
  const int code = static_cast<int>(state.range(0));
  Measure(state, [&](Screens& s) {
    if (code == 62) {
      DrawColumnWipe(8, &s.target, &s.newPic);
    } else {
      DrawStepTransition(8, -1, code, &s.target, &s.newPic);
    }
  });
}
BENCHMARK(BM_ScreenSqueezeStep)->DenseRange(54, 62)->Unit(benchmark::kMicrosecond);

}  // namespace
