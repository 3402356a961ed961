// The SDL window's presentation, on SDL's dummy video driver and counted through the back end:
// copies that change nothing upload and draw nothing, a small change uploads only its rectangle,
// presents keep their pace, and the menu strip's texture is uploaded only when the menu changes.
// Every frame drawn is counted for the run's figures (ZOR_STATS) as well.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/layer.h"
#include "platform/menu.h"
#include "platform/run_stats.h"
#include "platform/sdl/sdl_present.h"
#include "platform/window.h"

namespace {

using namespace plat;

// Runs each test on the SDL back end with a source picture of its own: px points into the section
// bmp, which is selected into mem, so a test writes pixels straight into memory and CopyAll blits
// them to the window. SetUp makes no window; each test calls Open itself, since it decides about
// the menu.
class SdlPresent : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when its video starts, so it has to be set before the back end makes
    // a window.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SelectBackend(BackendKind::kSdl);
    WNDCLASSEX wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZORPRESENT";
    ASSERT_NE(RegisterClassEx(&wc), 0);
    // The negative height makes the section top-down: pixel (x, y) is px[y * 1280 + x].
    BITMAPINFOHEADER bh = {sizeof bh, 1280, -720, 1, 32, 0, 0, 0, 0, 0, 0};
    mem = CreateCompatibleDC(nullptr);
    bmp = CreateDIBSection(mem, &bh, 0, reinterpret_cast<void**>(&px));
    ASSERT_NE(bmp, nullptr);
    SelectObject(mem, bmp);
    // The pattern repeats every 977 pixels, not every row: row 1 begins at 1280 % 977 = 303, so
    // neighbouring rows differ.
    for (int i = 0; i < 1280 * 720; ++i) px[i] = 0x00102030u + static_cast<uint32_t>(i % 977);
  }
  void TearDown() override {
    if (h) DestroyWindow(h);
    if (menu) DestroyMenu(menu);
    DeleteDC(mem);
    DeleteObject(bmp);
    // The layer shuts down while SDL is still the selected back end; headless comes back only
    // afterwards, for later tests in the same process.
    ShutdownLayer();
    SelectBackend(BackendKind::kHeadless);
    unsetenv("SDL_VIDEODRIVER");
  }
  // A 1280 x 720 client area, with the menu strip when asked; shown and presented once.
  void Open(bool withMenu) {
    LONG style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    if (withMenu) menu = LoadMenu(nullptr, 101);
    RECT r{0, 0, 1280, 720};
    // Grows the outer rectangle by frame, caption and strip, so that the client area stays 1280 x
    // 720 with or without a menu.
    AdjustWindowRect(&r, style, withMenu ? 1 : 0);
    h = CreateWindowEx(0, "ZORPRESENT", "Halvenmoor", style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr, menu,
                       nullptr, nullptr);
    if (!h) GTEST_SKIP() << "SDL's dummy video driver makes no window here";
    ShowWindow(h, SW_SHOW);
    CopyAll();
    Present();
    // Taking the counts also resets them, so the first frame is not charged to the test.
    sdl::TakePresentCounts();
  }
  void CopyAll() {
    HDC dc = GetDC(h);
    BitBlt(dc, 0, 0, 1280, 720, mem, 0, 0, SRCCOPY);
    ReleaseDC(h, dc);
  }
  void Present() {
    // A change pumped within the period of the last frame is held back; 2 ms more make sure that
    // this pump may draw.
    Sleep(sdl::kPresentPeriodMs + 2);
    PumpAndPresent();
  }
  // Touches only the source picture; the window learns of it at the next CopyAll.
  void Paint(int x, int y, int w, int hh, uint32_t color) {
    for (int j = y; j < y + hh; ++j)
      for (int i = x; i < x + w; ++i) px[j * 1280 + i] = color;
  }

  HDC mem = nullptr;
  HBITMAP bmp = nullptr;
  uint32_t* px = nullptr;
  HWND h = nullptr;
  HMENU menu = nullptr;
};

TEST_F(SdlPresent, CopiesThatChangeNothingUploadAndDrawNothing) {
  Open(false);
  const int64_t before = PresentsCounted();
  for (int i = 0; i < 20; ++i) CopyAll();
  Present();
  // A second period passes, so a frame that was merely put off would show up in the counts.
  Present();
  sdl::PresentCounts c = sdl::TakePresentCounts();
  EXPECT_EQ(c.frames, 0);
  EXPECT_EQ(PresentsCounted(), before);
  EXPECT_EQ(c.uploads, 0);
  EXPECT_EQ(c.overlayUploads, 0);
}

TEST_F(SdlPresent, ASmallChangeUploadsOnlyItsRectangleAndDrawsTheFrameOnce) {
  Open(false);
  // Right and bottom are exclusive. In the second case one rectangle ends at y = 20 where the
  // other begins, and the two come out as a single upload from 10 to 30.
  struct Case {
    const char* what;
    std::vector<RECT> painted;
    std::vector<RECT> uploaded;
  } cases[] = {
      {"one small change", {{300, 200, 324, 216}}, {{300, 200, 324, 216}}},
      {"two touching changes, one upload", {{10, 10, 50, 20}, {10, 20, 50, 30}}, {{10, 10, 50, 30}}},
      {"two far apart, two uploads", {{0, 0, 8, 8}, {1200, 700, 1280, 720}}, {{0, 0, 8, 8}, {1200, 700, 1280, 720}}},
  };
  uint32_t color = 0x00FF0000;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The colour goes up before each rectangle, so no painted pixel keeps the value the window
    // already shows.
    for (const RECT& r : k.painted) Paint(r.left, r.top, r.right - r.left, r.bottom - r.top, ++color);
    const int64_t before = PresentsCounted();
    CopyAll();  // the whole picture is copied; only the painted pixels differ
    Present();
    sdl::PresentCounts c = sdl::TakePresentCounts();
    EXPECT_EQ(c.frames, 1);
    EXPECT_EQ(PresentsCounted() - before, 1);
    // Stops here on a mismatch, because the loop below indexes uploadRects by the expected count.
    ASSERT_EQ(c.uploadRects.size(), k.uploaded.size());
    for (size_t i = 0; i < k.uploaded.size(); ++i) {
      const RECT& got = c.uploadRects[i];
      const RECT& want = k.uploaded[i];
      EXPECT_TRUE(got.left == want.left && got.top == want.top && got.right == want.right && got.bottom == want.bottom)
          << i << ": " << got.left << "," << got.top << "-" << got.right << "," << got.bottom;
    }
  }
}

TEST_F(SdlPresent, TheFrameShownIsThePictureAfterEveryRunOfChanges) {
  Open(true);
  uint32_t x = 12345;
  // The fixed seed makes a failing round repeatable. Rectangles stay inside the picture: x + w is
  // at most 1199 + 80 = 1279, y + h at most 679 + 40 = 719.
  auto next = [&x](int n) { return static_cast<int>((x = x * 1103515245u + 12345u) >> 16) % n; };
  for (int round = 0; round < 12; ++round) {
    for (int k = 0; k < 1 + round % 4; ++k)
      Paint(next(1200), next(680), 1 + next(80), 1 + next(40), static_cast<uint32_t>(next(0x1000000)));
    CopyAll();
    // One round asks for the menu bar in the middle of picture changes, so both kinds of update
    // meet in one frame.
    if (round == 5) DrawMenuBar(h);
    Present();
    int w = 0, hh = 0;
    std::vector<uint32_t> shown = sdl::ReadBackLastFrame(&w, &hh);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(hh, 720 + kMenuHeight);
    int wrong = 0;
    // The frame read back includes the strip, so picture row j lies at row j + kMenuHeight. The
    // top byte carries no colour and is masked off.
    for (int j = 0; j < 720; ++j)
      for (int i = 0; i < 1280; ++i)
        wrong += (shown[static_cast<size_t>(j + kMenuHeight) * 1280 + i] & 0xFFFFFF) != (px[j * 1280 + i] & 0xFFFFFF);
    ASSERT_EQ(wrong, 0) << "round " << round;
    EXPECT_NE(shown[5 * 1280 + 1279] & 0xFFFFFF, 0u) << "the strip is drawn";
  }
}

TEST_F(SdlPresent, AChangeSoonerThanThePeriodWaitsForALaterPump) {
  Open(false);
  Paint(0, 0, 4, 4, 0x00FFFFFF);
  CopyAll();
  Present();
  Paint(0, 0, 4, 4, 0x00000000);
  CopyAll();
  PumpAndPresent();  // at once: the change waits
  // Counts the first change only; the black one was copied but is still waiting.
  EXPECT_EQ(sdl::TakePresentCounts().frames, 1);
  // No new copy is made: the waiting change must have been remembered to be drawn now.
  Present();
  sdl::PresentCounts c = sdl::TakePresentCounts();
  EXPECT_EQ(c.frames, 1);
  EXPECT_EQ(c.uploads, 1);
}

TEST_F(SdlPresent, TheMenuStripIsUploadedOnlyWhenTheMenuChanges) {
  Open(true);
  for (int i = 0; i < 3; ++i) {
    // Each pass paints another colour (0x100, 0x200, 0x300), so there is a frame to draw each time
    // while the strip stays the same.
    Paint(100, 100, 10, 10, 0x00000100u * static_cast<uint32_t>(i + 1));
    CopyAll();
    DrawMenuBar(h);  // asks for the bar again; it looks the same
    Present();
  }
  sdl::PresentCounts c = sdl::TakePresentCounts();
  EXPECT_EQ(c.frames, 3);
  EXPECT_EQ(c.overlayUploads, 0);
  // Now the bar looks different: the frame is drawn for the strip alone, with no upload of the
  // picture.
  AppendMenu(menu, MF_STRING, 900, "追加");
  DrawMenuBar(h);
  Present();
  c = sdl::TakePresentCounts();
  EXPECT_EQ(c.frames, 1);
  EXPECT_EQ(c.uploads, 0);
  EXPECT_EQ(c.overlayUploads, 1);
}

}  // namespace
