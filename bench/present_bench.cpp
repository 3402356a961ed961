// Passes per second of present-if-dirty on the headless back end: a whole-picture dirty union,
// or 50 small rectangles per pass, in each display mode.
#include <benchmark/benchmark.h>

#include "bench/backend_scope.h"
#include "app/CDirect3D.h"
#include "app/CDirectDraw.h"
#include "app/CDrawRect.h"
#include "app/CWindow.h"
#include "app/display_mode.h"
#include "gfx/VirtualScreen.h"
#include "gfx/present_hooks.h"
#include "platform/backend.h"
#include "platform/headless/driver.h"
#include "tests/support/display_objects.h"

namespace {

void BM_PresentIfDirty(benchmark::State& state) {
  // Declared first so that it is destroyed last, after the display objects are closed and the
  // driver is reset.
  zor_bench::BackendScope headless(plat::BackendKind::kHeadless);
  plat::headless::Reset();
  plat::headless::SetDesktop(1920, 1080);
  int mode = static_cast<int>(state.range(0));
  bool small = state.range(1) != 0;
  plat::HDC dc = nullptr;
  plat::HWND h = zor_test::OpenDisplayObjects(1920, 1080, nullptr, &dc);
  SetScreenMode(h, mode, 0);
  plat::MSG m;
  int n = 0;
  for (auto _ : state) {
    if (small) {
      // Squares of 24 by 24 whose x stays below 1200 and y below 680, so none crosses the edge of
      // the 1280 by 720 picture. With n = 0 the last one (i = 49) lies at 4753 % 1200 = 1153 and
      // 2597 % 680 = 557. Adding n moves them one pixel right per pass until they wrap.
      for (int i = 0; i < 50; ++i) UpdateScreenRect((i * 97 + n) % 1200, (i * 53) % 680, 24, nullptr, (i * 97 + n) % 1200, (i * 53) % 680, 24);
    } else {
      UpdateScreenRect(0, 0, 1280, nullptr, 0, 0, 720);
    }
    PresentDirtyRect(nullptr, nullptr);
    while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessage(&m);
    ++n;
  }
  // One item is one pass, whether it held 50 rectangles or one.
  state.SetItemsProcessed(state.iterations());
  zor_test::CloseDisplayObjects(h, dc);
  plat::headless::Reset();
}
BENCHMARK(BM_PresentIfDirty)->ArgsProduct({{0, 1, 2}, {0, 1}})->ArgNames({"mode", "small"});

}  // namespace
