// The display modes on the SDL back end under Xvfb, at two screen sizes: a screenshot of the
// screen shows the picture where each mode puts it, black bars around it in full screen.
// The parent test starts an X server of its own and runs the child test inside it; both skip
// without Xvfb.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/sync.h"

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/png_writer.h"
#include "tests/app/display_fixture.h"
#include "tests/support/run_process.h"

namespace {

using namespace plat;

// Quadrants of four colours, so that the scaled picture can be checked away from the edges.
uint32_t QuadrantColour(int x, int y) {
  static const uint32_t c[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFF00};
  return c[(y >= 360 ? 2 : 0) + (x >= 640 ? 1 : 0)];
}

class XvfbDisplayModes : public zor_test::DisplayFixture {};

TEST_F(XvfbDisplayModes, Child) {
  const char* dir = std::getenv("ZOR_XVFB_CHILD");
  if (!dir) GTEST_SKIP() << "runs inside Xvfb, started by XvfbDisplayModes.Screenshots";
  SelectBackend(BackendKind::kSdl);
  DisplayMode desk = GetDesktopMode();
  Open(desk.width, desk.height);
  auto* vs4 = reinterpret_cast<uint32_t*>(g_pVs4Bits);
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) vs4[y * 1280 + x] = QuadrantColour(x, y);
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    SetScreenMode(hwnd, mode, 0);
    InvalidateRect(hwnd, nullptr, 1);
    for (int i = 0; i < 40; ++i) {
      Pump();
      Sleep(10);
    }
    std::string shot = std::string(dir) + "/mode" + std::to_string(mode) + ".png";
    ASSERT_EQ(std::system(("import -window root " + shot).c_str()), 0);
    Picture pic;
    ASSERT_TRUE(ReadPng(shot, &pic));
    ASSERT_EQ(pic.width, desk.width);
    auto at = [&](int x, int y) { return pic.pixels[static_cast<size_t>(y) * pic.width + x] & 0xFFFFFF; };
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT p = PictureRect();
    int px = origin.x + p.left, py = origin.y + p.top, pw = p.right - p.left, ph = p.bottom - p.top;
    // Each quadrant's middle shows its colour.
    for (int q = 0; q < 4; ++q) {
      int gx = (q & 1) ? 960 : 320, gy = (q & 2) ? 540 : 180;
      int sx = px + gx * pw / 1280, sy = py + gy * ph / 720;
      EXPECT_EQ(at(sx, sy), QuadrantColour(gx, gy)) << "quadrant " << q << " at " << sx << "," << sy;
    }
    if (mode == 0) {
      EXPECT_EQ(at(origin.x + 1279, origin.y + 719), QuadrantColour(1279, 719));
      RECT c;
      GetClientRect(hwnd, &c);  // sized for a menu bar, which the test leaves out
      if (origin.y + c.bottom < pic.height) {
        EXPECT_EQ(at(origin.x + 5, origin.y + c.bottom), 0xFFFFFFu);  // the white root
      }
    } else {
      // Bars: every sampled pixel of the screen outside the picture is black.
      for (int y = 0; y < pic.height; y += 9)
        for (int x = 0; x < pic.width; x += 9) {
          bool inside = x >= px && x < px + pw && y >= py && y < py + ph;
          if (!inside) {
            ASSERT_EQ(at(x, y), 0u) << x << "," << y;
          }
        }
    }
  }
}

// A box asked while the window is shown is drawn inside it and answered from the keyboard.
TEST_F(XvfbDisplayModes, BoxChild) {
  const char* dir = std::getenv("ZOR_XVFB_CHILD");
  if (!dir) GTEST_SKIP() << "runs inside Xvfb, started by XvfbDisplayModes.Screenshots";
  SelectBackend(BackendKind::kSdl);
  DisplayMode desk = GetDesktopMode();
  Open(desk.width, desk.height);
  SetScreenMode(hwnd, 2, 0);
  for (int i = 0; i < 20; ++i) {
    Pump();
    Sleep(10);
  }
  struct Arg {
    HWND h;
    std::string shot;
  } arg{hwnd, std::string(dir) + "/box.png"};
  HANDLE t = BeginThread(0, [](void* p) -> unsigned {
    auto* a = static_cast<Arg*>(p);
    Sleep(400);
    std::system(("import -window root " + a->shot).c_str());
    PostMessage(a->h, WM_KEYDOWN, VK_RIGHT, 0);   // to Cancel
    PostMessage(a->h, WM_KEYDOWN, VK_RETURN, 0);
    return 0;
  }, &arg, nullptr);
  EXPECT_EQ(MessageBox(hwnd, "終了してもよろしいですか？", "確認", MB_OKCANCEL), IDCANCEL);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  Picture pic;
  ASSERT_TRUE(ReadPng(arg.shot, &pic));
  // The box's body is light, with dark text on it, in the middle of the screen.
  int cx = pic.width / 2, cy = pic.height / 2, light = 0, dark = 0;
  for (int y = cy - 20; y < cy + 20; ++y)
    for (int x = cx - 100; x < cx + 100; ++x) {
      uint32_t p = pic.pixels[static_cast<size_t>(y) * pic.width + x] & 0xFFFFFF;
      light += p == 0xF0F0F0;
      dark += (p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60;
    }
  EXPECT_GT(light, 2000);
  EXPECT_GT(dark, 20);
}

// Real X input reaches the input state: keys by scan code, buttons, the cursor in client terms.
TEST_F(XvfbDisplayModes, InputChild) {
  const char* dir = std::getenv("ZOR_XVFB_CHILD");
  if (!dir) GTEST_SKIP() << "runs inside Xvfb, started by XvfbDisplayModes.Screenshots";
  if (!zor_test::ProgramOnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  SelectBackend(BackendKind::kSdl);
  DisplayMode desk = GetDesktopMode();
  Open(desk.width, desk.height);
  auto settle = [&] {
    for (int i = 0; i < 20; ++i) {
      Pump();
      Sleep(10);
    }
  };
  settle();
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(o.x + 100) + " " + std::to_string(o.y + 50)).c_str()), 0);
  settle();
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(hwnd, &p);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 50);
  BYTE keys[256], buttons[4];
  ASSERT_EQ(std::system("xdotool keydown Return"), 0);
  settle();
  ASSERT_TRUE(ReadKeyboardState(keys));
  EXPECT_EQ(keys[DIK_RETURN], 0x80);
  std::system("xdotool keyup Return keydown Left");
  settle();
  ReadKeyboardState(keys);
  EXPECT_EQ(keys[DIK_RETURN], 0);
  EXPECT_EQ(keys[DIK_LEFT], 0x80);
  std::system("xdotool keyup Left mousedown 1");
  settle();
  ReadMouseButtons(buttons);
  EXPECT_EQ(buttons[0], 0x80);
  std::system("xdotool mouseup 1");
  settle();
  ReadMouseButtons(buttons);
  EXPECT_EQ(buttons[0], 0);
  // Outside the window the client coordinates go out of range.
  std::system("xdotool mousemove 0 0");
  settle();
  GetCursorPos(&p);
  ScreenToClient(hwnd, &p);
  EXPECT_LT(p.y, 0);
}

TEST(XvfbDisplayModesRun, Screenshots) {
  for (const char* tool : {"Xvfb", "import"})
    if (!zor_test::ProgramOnPath(tool)) GTEST_SKIP() << tool << " is not installed";
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  // The box and input children need one screen size; the display modes are shown at two.
  struct Run {
    const char* size;
    const char* filter;
    const char* passed;
  } runs[] = {{"1920x1080", "XvfbDisplayModes.*", "[  PASSED  ] 3 tests"},
              {"1600x1200", "XvfbDisplayModes.Child", "[  PASSED  ] 1 test"}};
  for (const Run& r : runs) {
    const char* size = r.size;
    SCOPED_TRACE(size);
    std::string dir = zor_test::MakeTempFolder("modes");
    auto res = zor_test::RunProcess(
        {"timeout", "-k", "5", "120", "bash", std::string(ZOR_SOURCE_DIR) + "/tools/with_xvfb.sh",
         std::string(size) + "x24", "-wr", "--", self, std::string("--gtest_filter=") + r.filter},
        {{"ZOR_XVFB_CHILD", dir}, {"SDL_NO_SIGNAL_HANDLERS", "1"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
    if (res.output.find("with_xvfb: error") != std::string::npos) GTEST_SKIP() << res.output;
    EXPECT_EQ(res.status, 0) << res.output;
    EXPECT_NE(res.output.find(r.passed), std::string::npos) << res.output;
  }
}

}  // namespace
