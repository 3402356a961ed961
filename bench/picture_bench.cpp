// Decoding run-packed pictures: a 1280x720 kind-32 sprite picture into a reused record, and a
// 16-frame kind-3 animation of 640x360 frames (GrpLoad's decoding and AnimImageDecode). Bytes
// processed are the decoded pixels written.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "gfx/AnimImage.h"
#include "gfx/GrpImageDecode.h"
#include "tests/support/picture_writer.h"

namespace {

using zor_test::Pixels;
using zor_test::Rgba;

// A sprite-like picture: an opaque figure with gradients, transparent around it, a soft edge.
Pixels SpritePicture(int w, int h, int shift) {
  // For 1280 x 720 and shift 0 the ellipse is centred on (640, 360) with radii 384 and 324; shift
  // moves it sideways in pixels. d is 1 on its edge.
  Pixels px(static_cast<size_t>(w) * h);
  const double cx = w / 2.0 + shift, cy = h / 2.0, rx = w * 0.3, ry = h * 0.45;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double dx = (x - cx) / rx, dy = (y - cy) / ry, d = dx * dx + dy * dy;
      // At 1280 x 720 the colours peak at 255, 239 and 249, so the casts never wrap and the
      // gradients have no jumps.
      Rgba p{static_cast<uint8_t>(x / 5), static_cast<uint8_t>(y / 3), static_cast<uint8_t>((x + y) / 8), 255};
      // Alpha falls from 255 to 0 between d = 1 and 1.04: d = 1.02 gives about 127.
      if (d > 1.04) p = Rgba{};
      else if (d > 1.0) p.a = static_cast<uint8_t>(255 * (1.04 - d) / 0.04);
      // At the outer end of the soft edge alpha is cut down to 0 while the colour is still set;
      // this makes those pixels the same as the ones outside.
      if (p.a == 0) p = Rgba{};
      px[static_cast<size_t>(y) * w + x] = p;
    }
  }
  return px;
}

void BM_DecodeKind32Screen(benchmark::State& state) {
  // Packed once, ahead of the loop, so only decoding is timed. The one record is decoded into
  // again on each iteration and released after the last.
  const auto file = zor_test::WriteAbm32(1280, 720, SpritePicture(1280, 720, 0));
  GrpImage image;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GrpImageDecode(&image, file.data(), file.size(), "bench", 0, 1));
    benchmark::ClobberMemory();
  }
  GrpImageRelease(&image);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1280 * 720 * 4);
  state.counters["file_ratio"] = static_cast<double>(file.size()) / (1280.0 * 720 * 4);
}
BENCHMARK(BM_DecodeKind32Screen)->Unit(benchmark::kMillisecond);

// Each frame's figure stands 4 pixels right of the one before, 0 to 60, so no two frames are the
// same. The single step entry lists the frames 0 to 15 in order.
zor_test::AnimSpec SixteenFrames() {
  zor_test::AnimSpec spec{.kind = 3, .width = 640, .height = 360};
  zor_test::StepEntrySpec seq;
  for (int k = 0; k < 16; ++k) {
    spec.frames.push_back(SpritePicture(640, 360, k * 4));
    seq.numbers.push_back(static_cast<uint16_t>(k));
  }
  spec.steps = {seq};
  return spec;
}

void BM_DecodeKind3Animation(benchmark::State& state) {
  const auto file = zor_test::WriteAbmAnim(SixteenFrames());
  GrpImage image;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GrpImageDecode(&image, file.data(), file.size(), "bench", 0, 1));
    benchmark::ClobberMemory();
  }
  GrpImageRelease(&image);
  // 16 frames of 921,600 bytes, 14,745,600 per iteration.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 16 * 640 * 360 * 4);
}
BENCHMARK(BM_DecodeKind3Animation)->Unit(benchmark::kMillisecond);

// Decodes the same file as BM_DecodeKind3Animation through AnimImageDecode, so the two results can
// be compared. The record is initialised once before the first decode and released once after the
// last.
void BM_AnimImageKind3Animation(benchmark::State& state) {
  const auto file = zor_test::WriteAbmAnim(SixteenFrames());
  AnimImage image;
  AnimImageInit(&image);
  for (auto _ : state) {
    // Each decode gets a fresh malloc'd copy, which is not used or freed here once passed on. The
    // allocation and the memcpy are inside the measured time, so the figure is a little more than
    // the decoding alone.
    auto* copy = static_cast<uint8_t*>(std::malloc(file.size()));
    std::memcpy(copy, file.data(), file.size());
    benchmark::DoNotOptimize(AnimImageDecode(&image, copy, file.size()));
    benchmark::ClobberMemory();
  }
  AnimImageRelease(&image);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 16 * 640 * 360 * 4);
}
BENCHMARK(BM_AnimImageKind3Animation)->Unit(benchmark::kMillisecond);

}  // namespace
