// The kernels whose vector path computes exactly what their plain path does: both paths run on
// the same random pictures (sizes odd and even, rectangles cut at the edges, in place and not),
// at both lane widths, and must give the same bytes.
#include <functional>
#include <string>
#include <vector>

#include "gfx/color_filter.h"
#include "gfx/pix_copy.h"
#include "gfx/pix_rotate.h"
#include "gfx/pix_scale.h"
#include "gfx/pix_trans.h"
#include "gfx/pix_trans_lanes.h"
#include "gfx/zor_rand.h"
#include "tests/gfx/pix_fixture.h"

using namespace pixtest;

namespace {

struct Size {
  int w, h;
};
const Size kSizes[] = {{1, 1}, {2, 1}, {3, 5}, {4, 4}, {7, 3}, {8, 2}, {9, 9}, {16, 5}, {17, 8}, {33, 4}, {64, 3}, {67, 41}};
const float kProgress[] = {0.0f, 0.01f, 0.25f, 0.5f, 0.77f, 1.0f};

// A kernel run: the destination, the two pictures (the destination itself for in-place cases)
// and the progress.
using KernelRun = std::function<void(CBuffer* dst, CBuffer* first, CBuffer* second, float t)>;
struct KernelCase {
  const char* name;
  KernelRun run;
  bool inPlace;  // first is the destination
};

void ExpectPathsAgree(const KernelCase& k) {
  for (const Size& sz : kSizes)
    for (float t : kProgress) {
      const uint32_t seed = static_cast<uint32_t>(sz.w * 131 + sz.h * 7 + static_cast<int>(t * 100));
      std::vector<uint8_t> outs[2];
      for (int vector = 0; vector < 2; ++vector) {
        Buf dst(sz.w, sz.h, vector == 1), first(sz.w, sz.h), second(sz.w, sz.h);
        dst.noise(seed);
        first.noise(seed + 1);
        second.noise(seed + 2);
        ZorSrand(seed);  // the smears draw their runs from the shared generator
        k.run(dst.get(), k.inPlace ? dst.get() : first.get(), second.get(), t);
        outs[vector] = dst.bytes();
      }
      ASSERT_EQ(outs[0], outs[1]) << k.name << " at " << sz.w << " x " << sz.h << ", t = " << t;
    }
}

}  // namespace

TEST(PixVectorPaths, EveryKernelEqualsItsPlainPath) {
  // The colour filters take a rectangle: cut to the buffer (wider and taller than it) or a column
  // and a row short of it.
  auto filter = [](PixFilterFn f) {
    return [f](CBuffer* d, CBuffer*, CBuffer*, float t) {
      if (t < 0.5f)
        f(d, d->Width() + 5, d->Height() + 1);
      else
        f(d, d->Width() - 1, d->Height() > 1 ? d->Height() - 1 : 1);
    };
  };
  const KernelCase cases[] = {
      {"mono", filter(PixFilterMono), false},
      {"sepia", filter(PixFilterSepia), false},
      {"warm", filter(PixFilterWarm), false},
      {"cold", filter(PixFilterCold), false},
      {"negative", filter(PixFilterNegative), false},
      {"magenta", filter(PixFilterMagenta), false},
      {"green", filter(PixFilterGreen), false},
      {"red", filter(PixFilterRed), false},
      {"mosaic", [](CBuffer* d, CBuffer* a, CBuffer*, float t) { PixTransMosaic(d, a, t); }, false},
      {"mosaic in place", [](CBuffer* d, CBuffer* a, CBuffer*, float t) { PixTransMosaic(d, a, t); }, true},
      {"blur", [](CBuffer* d, CBuffer* a, CBuffer*, float t) { PixTransBlur(d, a, t); }, false},
      {"blur in place", [](CBuffer* d, CBuffer* a, CBuffer*, float t) { PixTransBlur(d, a, t); }, true},
      // Small pictures need small radii to have windows cut at both ends and whole ones.
      {"blur, small radii", [](CBuffer* d, CBuffer* a, CBuffer*, float t) { PixTransBlur(d, a, t / 32); }, false},
      {"smear across", [](CBuffer* d, CBuffer* a, CBuffer*, float t) { PixTransSmearH(d, a, t); }, false},
      {"smear across in place", [](CBuffer* d, CBuffer* a, CBuffer*, float t) { PixTransSmearH(d, a, t); }, true},
      {"smear down", [](CBuffer* d, CBuffer* a, CBuffer*, float t) { PixTransSmearV(d, a, t); }, false},
      // Zooms in and out, turns of every quarter and past a whole turn.
      {"rotate and zoom",
       [](CBuffer* d, CBuffer* a, CBuffer*, float t) { PixRotateZoomScreen(d, a, 0.4 + 2 * t, 400.0 * t - 50); },
       false},
      {"rotate and zoom, cut at the edges",
       [](CBuffer* d, CBuffer* a, CBuffer*, float t) {
         const int w = d->Width(), h = d->Height();
         PixRotateZoomScreenDraw(d, a, {0, 0, w, h}, {-3, 1, w + 2, h + 4}, 720.0 * t);
       },
       false},
      // Stretches up and down, cut at every edge; the squeezes stretch between black bars.
      {"stretch",
       [](CBuffer* d, CBuffer* a, CBuffer*, float t) {
         const int w = d->Width(), h = d->Height();
         PixBltStretch(d, -2, 1, static_cast<int>(w * (0.3f + 2 * t)) + 3, h + 2, a, w / 3, 0, w - w / 3,
                       h > 1 ? h - 1 : 1, 0);
       },
       false},
      {"squeeze", [](CBuffer* d, CBuffer* a, CBuffer*, float t) { PixTransSqueezeV(d, a, t); }, false},
      {"smear down in place", [](CBuffer* d, CBuffer* a, CBuffer*, float t) { PixTransSmearV(d, a, t); }, true},
  };
  ForEachLaneWidth([&] {
    for (const KernelCase& k : cases) ExpectPathsAgree(k);
  });
}

// Blocks and runs long enough to fill the 16-bit lanes: a 1280-wide picture with the longest
// smear runs and the largest mosaic blocks and blur radius, all bytes 255 and random.
TEST(PixVectorPaths, LongestRunsAndLargestBlocks) {
  const KernelRun runs[] = {
      [](CBuffer* d, CBuffer* a, CBuffer*, float) { PixTransSmearH(d, a, 1.0f); },
      [](CBuffer* d, CBuffer* a, CBuffer*, float) { PixTransSmearV(d, a, 1.0f); },
      [](CBuffer* d, CBuffer* a, CBuffer*, float) { PixTransMosaic(d, a, 1.0f); },
      [](CBuffer* d, CBuffer* a, CBuffer*, float) { PixTransBlur(d, a, 1.0f); },
  };
  ForEachLaneWidth([&] {
    for (int white = 0; white < 2; ++white)
      for (size_t i = 0; i < std::size(runs); ++i) {
        std::vector<uint8_t> outs[2];
        for (int vector = 0; vector < 2; ++vector) {
          Buf dst(1280, 300, vector == 1), src(1280, 300);
          if (white)
            src.fill({255, 255, 255, 255});
          else
            src.noise(9);
          ZorSrand(3);
          runs[i](dst.get(), src.get(), nullptr, 0);
          outs[vector] = dst.bytes();
        }
        ASSERT_EQ(outs[0], outs[1]) << "kernel " << i << (white ? " on white" : " on noise");
      }
  });
}

// The vector averages divide in single precision; that is exact for every count and sum they
// meet. The quotient grows with the sum (each step rounds monotonically), so checking the first
// and the last sum of every quotient checks every sum.
TEST(PixVectorPaths, LaneQuotientIsTruncatingDivision) {
  for (int n = 1; n <= pixtrans::kMaxLaneCount; ++n)
    for (int q = 0; q <= 255; ++q)
      for (int sum : {q * n, q * n + n - 1})
        if (sum <= 255 * n && pixtrans::LaneQuotient(sum, n) != q) FAIL() << sum << " / " << n;
}

// The table blend's planes have no buffer: the processor switch picks the path. Rows of odd and
// even lengths around the 16- and 32-byte steps, with and without skips, over planes where a
// third of the bytes agree, and a random table.
TEST(PixVectorPaths, TableBlendEqualsItsPlainPath) {
  std::vector<uint8_t> table(65536);
  uint32_t x = 7;
  auto next = [&x] { return static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 23); };
  for (uint8_t& v : table) v = next();
  struct Case {
    int bytes, rows, skipA, skipB, skipDst;
  } cases[] = {{1, 1, 0, 0, 0},   {15, 3, 0, 0, 0},  {16, 2, 1, 0, 3},  {31, 4, 0, 5, 0},
               {32, 1, 0, 0, 0},  {33, 5, 2, 2, 2},  {64, 3, 0, 0, 1},  {97, 7, 3, 1, 4}};
  ForEachLaneWidth([&] {
    for (const Case& c : cases) {
      const size_t size = static_cast<size_t>(c.bytes + 8) * c.rows;
      std::vector<uint8_t> a(size), b(size);
      for (size_t i = 0; i < size; ++i) {
        a[i] = next();
        b[i] = next() % 3 == 0 ? a[i] : next();
      }
      // Whole rows of equal bytes take the copy step.
      if (c.rows > 2) std::copy(a.begin() + c.bytes + c.skipA, a.begin() + 2 * c.bytes + c.skipA, b.begin() + c.bytes + c.skipB);
      std::vector<uint8_t> outs[2];
      for (int vector = 0; vector < 2; ++vector) {
        std::vector<uint8_t> d(size, 0xEE);
        g_cApp.m_bUseMMX = vector;
        PixBlendLut8(a.data(), b.data(), d.data(), c.bytes, c.rows, c.skipA, c.skipB, c.skipDst, table.data());
        outs[vector] = d;
      }
      g_cApp.m_bUseMMX = 1;
      ASSERT_EQ(outs[0], outs[1]) << c.bytes << " bytes x " << c.rows << " rows";
    }
  });
}
