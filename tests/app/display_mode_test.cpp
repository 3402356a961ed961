#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "app/object_faults.h"
#include "platform/clock.h"
#include "platform/compose.h"
#include "platform/fault.h"
#include "tests/app/display_fixture.h"

namespace {

using namespace plat;
using zor_test::DisplayFixture;

class DisplayModes : public DisplayFixture {};

TEST_F(DisplayModes, MappingsPerDesktopAndModeAndTheRoundTrip) {
  struct Case {
    int dw, dh, mode;
    RECT picture;  // where the picture is in the client area
  } cases[] = {
      {1920, 1080, 1, {0, 0, 1920, 1080}},   {1600, 1200, 1, {0, 150, 1600, 1050}},
      {1280, 1024, 1, {0, 152, 1280, 872}},  {1440, 900, 1, {0, 45, 1440, 855}},
      {1920, 1080, 2, {320, 180, 1600, 900}}, {1600, 1200, 2, {160, 240, 1440, 960}},
      {1280, 1024, 2, {0, 152, 1280, 872}},  {1440, 900, 2, {80, 90, 1360, 810}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dw) + "x" + std::to_string(c.dh) + " mode " + std::to_string(c.mode));
    TearDown();
    headless::Reset();
    Open(c.dw, c.dh);
    SetScreenMode(hwnd, c.mode, 0);
    RECT p = PictureRect();
    EXPECT_EQ(p.left, c.picture.left);
    EXPECT_EQ(p.top, c.picture.top);
    EXPECT_EQ(p.right, c.picture.right);
    EXPECT_EQ(p.bottom, c.picture.bottom);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, c.dw);
    EXPECT_EQ(client.bottom, c.dh);
    // The picture's corners map to the game's corners, and game -> client -> game returns.
    POINT tl{p.left, p.top};
    ClientToGamePoint(&tl);
    EXPECT_EQ(tl.x, 0);
    EXPECT_EQ(tl.y, 0);
    for (POINT g : {POINT{0, 0}, POINT{640, 360}, POINT{1279, 719}, POINT{17, 701}}) {
      POINT q = g;
      GameToClientPoint(&q);
      ClientToGamePoint(&q);
      EXPECT_NEAR(q.x, g.x, c.mode == 1 ? 1 : 0);
      EXPECT_NEAR(q.y, g.y, c.mode == 1 ? 1 : 0);
    }
  }
}

TEST_F(DisplayModes, TheWorkedExamplesOfTheMappings) {
  Open(1920, 1080);
  SetScreenMode(hwnd, 1, 0);
  POINT p{960, 540};
  ClientToGamePoint(&p);
  EXPECT_EQ(p.x, 640);
  EXPECT_EQ(p.y, 360);
  SetScreenMode(hwnd, 2, 0);
  p = {320, 180};
  ClientToGamePoint(&p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  SetScreenMode(hwnd, 0, 0);
  p = {320, 180};
  ClientToGamePoint(&p);
  EXPECT_EQ(p.x, 320);
  TearDown();
  headless::Reset();
  Open(1600, 1200);
  SetScreenMode(hwnd, 1, 0);
  p = {800, 150};
  ClientToGamePoint(&p);
  EXPECT_EQ(p.x, 640);
  EXPECT_EQ(p.y, 0);
  p = {800, 1049};
  ClientToGamePoint(&p);
  EXPECT_EQ(p.y, 719);
}

std::vector<int> g_swaps;
void RecordSwap(int windowed) { g_swaps.push_back(windowed); }

TEST_F(DisplayModes, SwitchingRulesTheSameModeEscInWindowAndTwoToOneThroughZero) {
  Open(1920, 1080);
  g_swaps.clear();
  g_pfnSwapEditText = RecordSwap;
  DWORD t0 = GetTickCount();
  RECT before;
  GetWindowRect(hwnd, &before);
  SetScreenMode(hwnd, 0, 0);  // Esc in window mode
  EXPECT_EQ(GetTickCount(), t0);
  EXPECT_TRUE(g_swaps.empty());
  SetScreenMode(hwnd, 2, 0);
  EXPECT_EQ(g_swaps, std::vector<int>{1});
  EXPECT_GE(GetTickCount() - t0, 500u);  // a style change sleeps 500 ms
  EXPECT_TRUE(GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(GetWindowLong(hwnd, GWL_STYLE) & WS_CAPTION);
  DWORD t1 = GetTickCount();
  SetScreenMode(hwnd, 2, 0);  // the current mode again: nothing
  EXPECT_EQ(GetTickCount(), t1);
  EXPECT_EQ(g_swaps.size(), 1u);
  g_swaps.clear();
  SetScreenMode(hwnd, 1, 0);  // 2 -> 1 passes through the window
  EXPECT_EQ(g_swaps, (std::vector<int>{1, 0}));
  EXPECT_GE(GetTickCount() - t1, 1100u);
  EXPECT_EQ(g_nScreenMode, 1);
  g_swaps.clear();
  SwitchScreenMode(hwnd, 2);  // activation's switch goes straight
  EXPECT_EQ(g_swaps, std::vector<int>{1});
  SetScreenMode(hwnd, 0, 0);
  EXPECT_FALSE(GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE((GetWindowLong(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION);
  RECT after;
  GetWindowRect(hwnd, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(g_dmDesktop.dmPelsWidth, 1920u);
  EXPECT_EQ(g_dmDesktop.dmSize, 156);
}

TEST_F(DisplayModes, TheMouseAreaFollowsTheLayout) {
  static int areaW, areaH;
  Open(1600, 1200);
  g_pfnSetMouseArea = [](int w, int h) {
    areaW = w;
    areaH = h;
  };
  SetScreenMode(hwnd, 1, 0);
  EXPECT_EQ(areaW, 1600);
  EXPECT_EQ(areaH, 1200);
  SetScreenMode(hwnd, 2, 0);
  EXPECT_EQ(areaW, 1280 + 2 * 160);
  EXPECT_EQ(areaH, 720 + 2 * 240);
  SetScreenMode(hwnd, 0, 0);
  EXPECT_EQ(areaW, 1280);
  EXPECT_EQ(areaH, 720);
}

TEST_F(DisplayModes, MinimisedWindowIsShownWhenFullScreenIsEntered) {
  Open(1920, 1080);
  CloseWindow(hwnd);
  SetScreenMode(hwnd, 2, 0);
  EXPECT_FALSE(IsIconic(hwnd));
}

TEST(CDirect3DInit, DestinationRectangleAndTexture) {
  struct Case {
    int W, H, x, y, w, h;
  } cases[] = {{1920, 1080, 0, 0, 1920, 1080}, {1280, 1024, 0, 152, 1280, 720}, {1440, 900, 0, 45, 1440, 810},
               {1600, 1200, 0, 150, 1600, 900}, {2560, 1080, 320, 0, 1920, 1080}, {1024, 768, 0, 96, 1024, 576}};
  for (const Case& c : cases) {
    CDirect3D d;
    ASSERT_EQ(d.Init(nullptr, c.W, c.H), 0);  // no window: not ready, but the rectangle is set
    EXPECT_EQ(d.m_nDstX, c.x);
    EXPECT_EQ(d.m_nDstY, c.y);
    EXPECT_EQ(d.m_nDstW, c.w);
    EXPECT_EQ(d.m_nDstH, c.h);
    EXPECT_EQ(d.m_nTexW, 2048);
    EXPECT_EQ(d.m_nTexH, 2048);
    EXPECT_FLOAT_EQ(d.m_fU1, 1279.0f / 2047.0f);
    EXPECT_FLOAT_EQ(d.m_fV1, 719.0f / 2047.0f);
  }
  EXPECT_EQ(NextPowerOfTwo(1280), 2048);
  EXPECT_EQ(NextPowerOfTwo(720), 1024);
  EXPECT_EQ(NextPowerOfTwo(1), 2);
  EXPECT_EQ(NextPowerOfTwo(2), 2);
}

TEST_F(DisplayModes, PresentOfAnEmptyRectangleDrawsNothing) {
  Open(1920, 1080);
  SetScreenMode(hwnd, 1, 0);
  Pump();
  headless::TakePresentLog();
  EXPECT_EQ(g_cApp.m_pDirect3D->Present(g_pVs4Bits, 0, 0, 720, 0, 0, 0), 0);
  EXPECT_EQ(g_cApp.m_pDirect3D->Present(nullptr, 0, 0, 720, 0, 0, 1280), 0);
  PresentDirtyRect(nullptr, nullptr);  // nothing collected
  Pump();
  EXPECT_TRUE(headless::TakePresentLog().empty());
}

TEST_F(DisplayModes, APresenterThatCannotBeMadeKeepsThePictureCentred) {
  Open(1920, 1080);
  for (size_t i = 0; i < 1280 * 720; ++i) reinterpret_cast<uint32_t*>(g_pVs4Bits)[i] = 0x00336699;
  SetFault(Fault::kDisplay, true);
  SetScreenMode(hwnd, 1, 0);
  SetFault(Fault::kDisplay, false);
  auto boxes = headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Direct3D インターフェースの作成に失敗しました。");
  EXPECT_EQ(boxes[0].caption, "ZOR");
  EXPECT_FALSE(ScaledPresenting());
  InvalidateRect(hwnd, nullptr, 1);
  Pump();
  Picture pic = headless::Presented();
  EXPECT_EQ(pic.pixels[static_cast<size_t>(180) * 1920 + 320] & 0xFFFFFF, 0x336699u);
  EXPECT_EQ(pic.pixels[static_cast<size_t>(179) * 1920 + 320] & 0xFFFFFF, 0u);
  POINT p{320, 180};
  ClientToGamePoint(&p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  // The presenter is not tried again.
  SetScreenMode(hwnd, 0, 0);
  SetScreenMode(hwnd, 1, 0);
  EXPECT_TRUE(headless::TakeBoxes().empty());
}

TEST_F(DisplayModes, APresenterObjectThatCannotBeMadeIsReportedAndTriedAgain) {
  Open(1920, 1080);
  for (size_t i = 0; i < 1280 * 720; ++i) reinterpret_cast<uint32_t*>(g_pVs4Bits)[i] = 0x00336699;
  SetObjectFault(AppObject::kDirect3D, true);
  SetScreenMode(hwnd, 1, 0);
  SetObjectFault(AppObject::kDirect3D, false);
  auto boxes = headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Direct3D インターフェースクラスの作成に失敗しました。");
  EXPECT_EQ(boxes[0].caption, "ZOR");
  EXPECT_EQ(g_cApp.m_pDirect3D, nullptr);
  // Laid out for full screen all the same, the picture centred.
  RECT wr;
  GetWindowRect(hwnd, &wr);
  EXPECT_EQ(wr.right - wr.left, 1920);
  EXPECT_EQ(wr.bottom - wr.top, 1080);
  InvalidateRect(hwnd, nullptr, 1);
  Pump();
  Picture pic = headless::Presented();
  EXPECT_EQ(pic.pixels[static_cast<size_t>(180) * 1920 + 320] & 0xFFFFFF, 0x336699u);
  EXPECT_EQ(pic.pixels[static_cast<size_t>(180) * 1920 + 319] & 0xFFFFFF, 0u);
  // The next entry makes it.
  SetScreenMode(hwnd, 0, 0);
  SetScreenMode(hwnd, 1, 0);
  EXPECT_TRUE(headless::TakeBoxes().empty());
  ASSERT_NE(g_cApp.m_pDirect3D, nullptr);
  EXPECT_TRUE(ScaledPresenting());
}

// A random pattern (alpha too) in vs4 reaches the window unchanged in modes 0 and 2, scaled in
// mode 1, with every other pixel of the window black.
TEST_F(DisplayModes, PatternReachesTheWindowAndTheRestIsBlack) {
  std::mt19937 rng(7);
  for (int desk : {0, 1, 2, 3}) {
    const int sizes[][2] = {{1920, 1080}, {1920, 1200}, {2560, 1440}, {1024, 768}};
    // Where the picture must be, per desktop: centred 1:1 (mode 2) and the largest 16:9
    // rectangle, centred (mode 1).
    const RECT centred[] = {{320, 180, 1600, 900}, {320, 240, 1600, 960}, {640, 360, 1920, 1080}, {-128, 24, 1152, 744}};
    const RECT scaledTo[] = {{0, 0, 1920, 1080}, {0, 60, 1920, 1140}, {0, 0, 2560, 1440}, {0, 96, 1024, 672}};
    int dw = sizes[desk][0], dh = sizes[desk][1];
    for (int mode : {0, 2, 1}) {
      SCOPED_TRACE(std::to_string(dw) + "x" + std::to_string(dh) + " mode " + std::to_string(mode));
      TearDown();
      headless::Reset();
      Open(dw, dh);
      auto* vs4 = reinterpret_cast<uint32_t*>(g_pVs4Bits);
      // Leave a bright picture in the framebuffer first: the bars must paint over it.
      for (size_t i = 0; i < 1280 * 720; ++i) vs4[i] = 0xFFFFFFFF;
      InvalidateRect(hwnd, nullptr, 1);
      Pump();
      for (size_t i = 0; i < 1280 * 720; ++i) vs4[i] = rng();
      SetScreenMode(hwnd, mode, 0);  // a switch repaints by itself
      if (mode == 0) InvalidateRect(hwnd, nullptr, 1);
      Pump();
      Picture pic = headless::Presented();
      RECT pr = mode == 0 ? RECT{0, 0, 1280, 720} : mode == 2 ? centred[desk] : scaledTo[desk];
      RECT shown = PictureRect();
      EXPECT_TRUE(shown.left == pr.left && shown.top == pr.top && shown.right == pr.right && shown.bottom == pr.bottom)
          << shown.left << "," << shown.top << " - " << shown.right << "," << shown.bottom;
      std::vector<uint32_t> scaled;
      int pw = pr.right - pr.left, ph = pr.bottom - pr.top;
      if (mode == 1) {
        scaled.resize(static_cast<size_t>(pw) * ph);
        ScaleLinear(vs4, 1280, 720, 1280, scaled.data(), pw, ph, pw);
      }
      size_t bad = 0;
      for (int y = 0; y < pic.height && bad < 5; ++y)
        for (int x = 0; x < pic.width && bad < 5; ++x) {
          uint32_t got = pic.pixels[static_cast<size_t>(y) * pic.width + x] & 0xFFFFFF;
          uint32_t want = 0;
          if (x >= pr.left && x < pr.right && y >= pr.top && y < pr.bottom) {
            want = mode == 1 ? scaled[static_cast<size_t>(y - pr.top) * pw + (x - pr.left)]
                             : vs4[static_cast<size_t>(y - pr.top) * 1280 + (x - pr.left)];
            want &= 0xFFFFFF;
          }
          if (got != want) {
            ++bad;
            ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got << " not " << want;
          }
        }
      if (mode != 1) {
        // The cursor mapping agrees with the picture, also where a small desktop clips it.
        int l = std::max<int>(pr.left, 0), t = std::max<int>(pr.top, 0);
        int r = std::min<int>(pr.right, pic.width) - 1, b = std::min<int>(pr.bottom, pic.height) - 1;
        for (POINT c : {POINT{l, t}, POINT{r, b}, POINT{(l + r) / 2, (t + b) / 2}}) {
          POINT g = c;
          ClientToGamePoint(&g);
          ASSERT_TRUE(g.x >= 0 && g.x < 1280 && g.y >= 0 && g.y < 720) << g.x << "," << g.y;
          EXPECT_EQ(pic.pixels[static_cast<size_t>(c.y) * pic.width + c.x] & 0xFFFFFF,
                    vs4[static_cast<size_t>(g.y) * 1280 + g.x] & 0xFFFFFF)
              << "client " << c.x << "," << c.y << " game " << g.x << "," << g.y;
        }
      }
      EXPECT_EQ(pic.width, mode == 0 ? 1280 : dw);
      if (mode != 0) {
        EXPECT_EQ(pic.height, dh);  // (mode 0 has no menu here: its client is taller)
      }
      RECT d = headless::ScaledDestination();
      if (mode == 1) {
        EXPECT_EQ(d.left, pr.left);
        EXPECT_EQ(d.top, pr.top);
        EXPECT_EQ(d.right, pr.right);
        EXPECT_EQ(d.bottom, pr.bottom);
      }
    }
  }
}

TEST_F(DisplayModes, DirtyRectanglesOfAFrameAreUnitedInModeOne) {
  Open(1920, 1080);
  SetScreenMode(hwnd, 1, 0);
  Pump();
  headless::TakePresentLog();
  UpdateScreenRect(10, 20, 30, nullptr, 10, 20, 40);
  UpdateScreenRect(100, 200, 5, nullptr, 100, 200, 5);
  {
    CUBitBlt scope;
    scope.Add(600, 300, 600, 300, 10, 10);
    scope.Add(700, 310, 700, 310, 10, 10);
  }  // its union joins the frame's collector
  PresentDirtyRect(nullptr, nullptr);
  Pump();
  auto log = headless::TakePresentLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].scaled);
  ASSERT_EQ(log[0].rects.size(), 1u);
  EXPECT_EQ(log[0].rects[0].left, 10);
  EXPECT_EQ(log[0].rects[0].top, 20);
  EXPECT_EQ(log[0].rects[0].right, 710);
  EXPECT_EQ(log[0].rects[0].bottom, 320);
}

TEST_F(DisplayModes, CopiesToTheWindowLandAtTheOffsetsAnywhereOnAWideDesktop) {
  Open(2560, 1440);
  SetScreenMode(hwnd, 2, 0);
  Pump();
  auto* vs4 = reinterpret_cast<uint32_t*>(g_pVs4Bits);
  const uint64_t before = headless::PresentedHash();
  vs4[700 * 1280 + 1200] = 0x00ABCDEF;
  EXPECT_EQ(headless::PresentedHash(), before);  // not presented yet
  UpdateScreenRect(1200, 700, 1, nullptr, 1200, 700, 1);
  Pump();
  Picture pic = headless::Presented();
  EXPECT_EQ(pic.pixels[static_cast<size_t>(700 + 360) * 2560 + 1200 + 640] & 0xFFFFFF, 0xABCDEFu);
  EXPECT_NE(headless::PresentedHash(), before);  // the hash sees a single pixel
}

}  // namespace

namespace {

// The test driver's cursor moves are in game coordinates: the game must read back the very
// point wherever the picture is at least as large as the game's (every desktop of at least
// 1280 x 720), also where the scale is not a whole number.
TEST_F(DisplayModes, TheDriversGamePointsReachTheGameExactly) {
  struct Case {
    int dw, dh, mode;
  } cases[] = {{1920, 1080, 1}, {1600, 1200, 1}, {1440, 900, 1}, {1366, 768, 1}, {1920, 1080, 2}, {1280, 720, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dw) + "x" + std::to_string(c.dh) + " mode " + std::to_string(c.mode));
    TearDown();
    headless::Reset();
    Open(c.dw, c.dh);
    SetScreenMode(hwnd, c.mode, 0);
    int bad = 0;
    for (int g = 0; g < 1280 && bad < 3; ++g) {
      int gy = g * 719 / 1279;
      headless::MoveCursor(g, gy);
      POINT p;
      GetCursorGamePosNow(&g_cApp, &p);
      if (p.x != g || p.y != gy) {
        ++bad;
        ADD_FAILURE() << "game " << g << "," << gy << " read back as " << p.x << "," << p.y;
      }
    }
  }
}

}  // namespace

namespace {

TEST_F(DisplayModes, AnUnchangedStyleDoesNothingAndAChangedOneSleepsFirst) {
  Open(1920, 1080);
  RECT before, after;
  GetWindowRect(hwnd, &before);
  MoveWindow(hwnd, 5, 6, 700, 500, 0);  // placement would move it back
  DWORD t0 = GetTickCount();
  EXPECT_EQ(ApplyWindowStyle(&g_cApp, 0, 0), 0);
  EXPECT_EQ(ApplyWindowStyle(&g_cApp, 0, WS_CAPTION), 0);  // already set
  EXPECT_EQ(GetTickCount(), t0);
  GetWindowRect(hwnd, &after);
  EXPECT_EQ(after.left, 5);
  EXPECT_EQ(after.right - after.left, 700);
  EXPECT_EQ(ApplyWindowStyle(&g_cApp, WS_MAXIMIZEBOX, 0), 1);
  EXPECT_EQ(GetTickCount() - t0, 500u);
  EXPECT_FALSE(GetWindowLong(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX);
  GetWindowRect(hwnd, &after);  // placed again as the captioned window, centred
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
}

// The desktop check on leaving full screen: the saved desktop's mode is the desktop now (nothing
// happens), or it is not (the captioned layout is applied to the window as it is).
TEST_F(DisplayModes, ResyncLeavesTheWindowWhenTheDesktopIsTheSameAndLaysItOutOtherwise) {
  static int areaW, areaH;
  Open(1920, 1080);
  g_pfnSetMouseArea = [](int w, int h) {
    areaW = w;
    areaH = h;
  };
  SetScreenMode(hwnd, 2, 0);
  CDirectDraw* dd = g_cApp.m_pDirectDraw;
  int same = dd->FindMode(1920, 1080), other = dd->FindMode(1280, 1024);
  ASSERT_GE(same, 0);
  ASSERT_GE(other, 0);
  areaW = areaH = 0;
  EXPECT_EQ(ResyncDesktopMode(same), 1);
  RECT r;
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 1920);
  EXPECT_EQ(areaW, 0);
  EXPECT_EQ(ResyncDesktopMode(other), 1);
  GetWindowRect(hwnd, &r);
  // The popup style has no frame: 1280 wide, centred on the 1920 desktop, out of the topmost band.
  EXPECT_EQ(r.left, 320);
  EXPECT_EQ(r.right - r.left, 1280);
  EXPECT_FALSE(GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(areaW, 1280);
  EXPECT_EQ(areaH, 720);
  EXPECT_EQ(g_nScreenMode, 2);  // the mode itself is not changed here
}

}  // namespace

namespace {

// The desktop's mode is captured once, when asked with a non-zero flag or on the first entry into
// full screen, and kept when the desktop changes later.
TEST_F(DisplayModes, TheDesktopModeIsCapturedOnce) {
  Open(1600, 1200);
  headless::SetDesktop(1600, 1200, 16, 75);
  EXPECT_EQ(CaptureDesktopMode(0, 0), 0);
  EXPECT_EQ(g_dmDesktop.dmPelsWidth, 0u);
  EXPECT_EQ(CaptureDesktopMode(1, 0), 0);
  EXPECT_EQ(g_dmDesktop.dmSize, 156);
  EXPECT_EQ(g_dmDesktop.dmPelsWidth, 1600u);
  EXPECT_EQ(g_dmDesktop.dmPelsHeight, 1200u);
  EXPECT_EQ(g_dmDesktop.dmBitsPerPel, 16u);
  EXPECT_EQ(g_dmDesktop.dmDisplayFrequency, 75u);
  EXPECT_EQ(g_dmDesktop.dmFields & (DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT),
            DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT);
  headless::SetDesktop(1920, 1080);
  EXPECT_EQ(CaptureDesktopMode(1, 0), 0);
  SetScreenMode(hwnd, 2, 0);
  EXPECT_EQ(g_dmDesktop.dmPelsWidth, 1600u);
  EXPECT_EQ(g_dmDesktop.dmBitsPerPel, 16u);
}

}  // namespace
