/*
 * Checks which desktop modes CDirectDraw lists and that a movie frame written to its surface
 * reaches the window in every screen mode. The fixture's Open creates the window and the display
 * objects, and the tests reach CDirectDraw through g_cApp. A blit only becomes visible in the
 * presented picture after Pump has dispatched the queue.
 */
#include <gtest/gtest.h>

#include "platform/compose.h"
#include "tests/app/display_fixture.h"

namespace {

using namespace plat;
using zor_test::DisplayFixture;

class DirectDraw : public DisplayFixture {};

// 1024 x 768 and 1080 x 1920 are narrower than 1280 and the 16-bit modes differ from the desktop's
// depth. The other refresh rates of a listed size add nothing, which leaves five modes, sorted by
// width and then height.
TEST_F(DirectDraw, ModeListKeepsLargeLandscapeModesOfTheDesktopDepthOnceInOrder) {
  headless::SetDisplayModes({{1920, 1080, 32, 60}, {1280, 1024, 32, 60}, {1920, 1080, 32, 75}, {1280, 720, 32, 60},
                             {1360, 768, 32, 60},  {1280, 768, 32, 60},  {1280, 768, 32, 75},  {1024, 768, 32, 60},
                             {1280, 720, 16, 60},  {2560, 1440, 16, 60}, {1080, 1920, 32, 60}, {1280, 720, 32, 50}});
  Open(1920, 1080);
  CDirectDraw* dd = g_cApp.m_pDirectDraw;
  ASSERT_EQ(dd->ModeCount(), 5);
  const int want[][2] = {{1280, 720}, {1280, 768}, {1280, 1024}, {1360, 768}, {1920, 1080}};
  for (int i = 0; i < 5; ++i) {
    int w = 0, h = 0;
    dd->GetMode(i, &w, &h);
    EXPECT_EQ(w, want[i][0]);
    EXPECT_EQ(h, want[i][1]);
    EXPECT_EQ(dd->FindMode(want[i][0], want[i][1]), i);
  }
  EXPECT_EQ(dd->FindMode(1024, 768), -1);
  // 7 is a marker that shows whether GetMode wrote to it.
  int w = 7, h = 7;
  dd->GetMode(5, &w, &h);  // outside the list: untouched
  EXPECT_EQ(w, 7);
}

TEST_F(DirectDraw, ADesktopSmallerThanThePictureListsNothing) {
  Open(1024, 768);
  EXPECT_EQ(g_cApp.m_pDirectDraw->ModeCount(), 0);
  EXPECT_EQ(ResyncDesktopMode(0), 1);  // nothing to find: the layout is applied again
}

// A 640 x 360 movie frame at (320, 180) of the picture, in each mode.
TEST_F(DirectDraw, MovieFrameReachesTheWindowInEveryMode) {
  Open(1920, 1080);
  CDirectDraw* dd = g_cApp.m_pDirectDraw;
  dd->m_b32BitSurface = 1;
  ASSERT_EQ(dd->CreateMovieSurface(640, 360), 1);
  MovieSurface& s = dd->Surface();
  // 640 pixels of 4 bytes each.
  EXPECT_EQ(s.pitch, 2560);
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 640; ++x)
      reinterpret_cast<uint32_t*>(s.pixels + y * s.pitch)[x] = static_cast<uint32_t>((x * 7) ^ (y * 13) ^ (x << 12));
  auto frame = [&](int x, int y) { return reinterpret_cast<uint32_t*>(s.pixels + y * s.pitch)[x] & 0xFFFFFF; };
  for (int mode : {0, 2, 1}) {
    SCOPED_TRACE(mode);
    SetScreenMode(hwnd, mode, 0);
    Pump();
    dd->BlitToWindow(nullptr, 320, 180, 640, 360);
    Pump();
    Picture pic = headless::Presented();
    auto at = [&](int x, int y) { return pic.pixels[static_cast<size_t>(y) * pic.width + x] & 0xFFFFFF; };
    if (mode != 1) {
      // Mode 2 centres the picture: (1920 - 1280) / 2 = 320 and (1080 - 720) / 2 = 180.
      int ox = mode == 2 ? 320 : 0, oy = mode == 2 ? 180 : 0;
      for (int y = 0; y < 360; y += 17)
        for (int x = 0; x < 640; x += 13) ASSERT_EQ(at(ox + 320 + x, oy + 180 + y), frame(x, y)) << x << "," << y;
      continue;
    }
    // Mode 1 on 1920 x 1080 scales by 1.5: the frame is read with its own pitch at its place.
    std::vector<uint32_t> picture(1280 * 720, 0);
    for (int y = 0; y < 360; ++y)
      for (int x = 0; x < 640; ++x) picture[(180 + y) * 1280 + 320 + x] = frame(x, y);
    // The rest of the picture is vs4, which is black here.
    std::vector<uint32_t> scaled(1920 * 1080);
    ScaleLinear(picture.data(), 1280, 720, 1280, scaled.data(), 1920, 1080, 1920);
    // Scaled by 1.5 the frame covers 480 to 1440 across and 270 to 810 down, so these samples stay
    // inside its edges.
    for (int y = 300; y < 780; y += 7)
      for (int x = 500; x < 1420; x += 11) ASSERT_EQ(at(x, y), scaled[y * 1920 + x] & 0xFFFFFF) << x << "," << y;
  }
}

}  // namespace
