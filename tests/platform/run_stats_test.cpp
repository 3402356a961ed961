// The presentations counted for the run's figures (ZOR_STATS): on the headless back end each pump
// after copies that changed the picture counts once, and copies of pixels already there count
// nothing, into the client area as into the scaled picture of display mode 1.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/run_stats.h"
#include "platform/window.h"

namespace {

using namespace plat;

class RunStats : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEX wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZORSTATS";
    ASSERT_NE(RegisterClassEx(&wc), 0);
    h = CreateWindowEx(0, "ZORSTATS", "Halvenmoor", WS_POPUP, 0, 0, 1280, 720, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    ShowWindow(h, SW_SHOW);
    BITMAPINFOHEADER bh = {sizeof bh, 1280, -720, 1, 32, 0, 0, 0, 0, 0, 0};
    mem = CreateCompatibleDC(nullptr);
    bmp = CreateDIBSection(mem, &bh, 0, reinterpret_cast<void**>(&px));
    ASSERT_NE(bmp, nullptr);
    SelectObject(mem, bmp);
  }
  void TearDown() override {
    DestroyWindow(h);
    DeleteDC(mem);
    DeleteObject(bmp);
  }
  // The whole picture into the window, or into its scaled picture.
  void Copy(bool scaled) {
    if (scaled) {
      UploadScaledPicture(h, 0, 0, 1280, 720, reinterpret_cast<const uint8_t*>(px), 1280 * 4);
      return;
    }
    HDC dc = GetDC(h);
    BitBlt(dc, 0, 0, 1280, 720, mem, 0, 0, SRCCOPY);
    ReleaseDC(h, dc);
  }
  // A few pixels of the picture take a colour they have not had yet.
  void Change() {
    ++colour;
    for (int x = 0; x < 16; ++x) px[300 * 1280 + 600 + x] = colour;
  }
  void Pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }

  HWND h = nullptr;
  HDC mem = nullptr;
  HBITMAP bmp = nullptr;
  uint32_t* px = nullptr;
  uint32_t colour = 0x00203040;
};

TEST_F(RunStats, EachPumpAfterAChangeCountsOnceAndUnchangedCopiesNothing) {
  enum Step { kChange, kSame, kPump };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int64_t presents;
  } cases[] = {
      {"three changes, each presented", {kChange, kPump, kChange, kPump, kChange, kPump}, 3},
      {"the same pixels copied again and again", {kSame, kPump, kSame, kSame, kPump, kPump, kSame, kPump}, 0},
      {"changes between two pumps are one presentation", {kChange, kChange, kChange, kPump}, 1},
      {"a pump without copies", {kPump, kPump}, 0},
      {"changes among unchanged copies", {kSame, kPump, kChange, kSame, kPump, kSame, kPump, kChange, kPump}, 2},
  };
  for (bool scaled : {false, true}) {
    if (scaled) {
      ASSERT_TRUE(CreateScaledPicture(h, {0, 0, 1280, 720}));
      SetScaledActive(h, true);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (scaled ? " (scaled picture)" : " (client area)"));
      Copy(scaled);  // what the window shows is the picture as it is now
      Pump();
      const int64_t before = PresentsCounted();
      for (Step s : c.steps) {
        if (s == kChange) Change();
        if (s == kPump) Pump();
        else Copy(scaled);
      }
      EXPECT_EQ(PresentsCounted() - before, c.presents);
    }
  }
}

}  // namespace
