/*
 * Checks windows, messages, focus and input by driving them from the headless driver. The fixture
 * registers a class whose procedure, Recorder, notes each message it receives in g_seen before it
 * passes most of them on to DefWindowProc. Tests make a window, cause something through the
 * driver, a fault switch or a posted message, then pump with Drain or PumpTo and look at what
 * arrived. g_seen also holds messages sent directly to the procedure, while the pumps return only
 * what went through the queue. PumpTo runs on the virtual clock, so timeline events fall at exact
 * milliseconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/fault.h"
#include "platform/headless/driver.h"
#include "platform/input.h"
#include "platform/sync.h"
#include "platform/window.h"

namespace {

using namespace plat;

// Shared by all tests and cleared in SetUp; a test clears it again to forget the messages of
// creation and showing.
std::vector<UINT> g_seen;
LRESULT g_answer = 0;

// Posts quit code 7 on destruction, which is what ends Drain after a close. WM_USER + 5 is
// answered with g_answer, so a test can see a result travel back through SendMessage.
LRESULT Recorder(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  g_seen.push_back(msg);
  if (msg == WM_DESTROY) PostQuitMessage(7);
  if (msg == WM_USER + 5) return g_answer;
  return DefWindowProc(h, msg, wp, lp);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    WNDCLASSEX wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Recorder;
    wc.cbWndExtra = 4;
    wc.lpszClassName = "ZOR";
    ASSERT_NE(RegisterClassEx(&wc), 0);
  }
  // The class was registered as "ZOR" and is asked for as "zor". The outer size is computed from
  // the style, so the client area is 1280 x 720 for a window without a menu.
  HWND Make(LONG style = WS_POPUP | WS_CAPTION | WS_SYSMENU) {
    RECT r{0, 0, 1280, 720};
    AdjustWindowRect(&r, style, 0);
    return CreateWindowEx(WS_EX_TOPMOST, "zor", "Halvenmoor", style, 10, 20, r.right - r.left, r.bottom - r.top,
                          nullptr, nullptr, nullptr, nullptr);
  }
  // Pumps until the queue is empty; returns the messages dispatched.
  std::vector<UINT> Drain() {
    std::vector<UINT> out;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      out.push_back(m.message);
      // WM_QUIT is kept in the result but not dispatched, so after a close it is the last entry.
      if (m.message == WM_QUIT) break;
      DispatchMessage(&m);
    }
    return out;
  }
  // Sleeps 1 ms per pass (the timeline applies at every pump) until virtual time ms, keeping
  // every message dispatched.
  void PumpTo(DWORD ms) {
    // Sleep(1) moves the virtual clock on by one step and the peek applies what is due, so no
    // timeline event is skipped over.
    while (GetTickCount() < ms) {
      Sleep(1);
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        // pumped_ grows over successive calls in a test, so later checks can still find earlier
        // messages.
        pumped_.push_back(m);
        DispatchMessage(&m);
      }
    }
  }
  // Returns the first match, or null. The pointer leads into pumped_ and is good only until the
  // next PumpTo adds to it.
  const MSG* Pumped(UINT msg) const {
    for (const MSG& m : pumped_)
      if (m.message == msg) return &m;
    return nullptr;
  }
  std::vector<MSG> pumped_;
};

TEST_F(WindowTest, CreationSendsNcCreateAndCreateAndTheClassNameMatchesAnyCase) {
  HWND h = Make();
  ASSERT_NE(h, nullptr);
  ASSERT_GE(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0], WM_NCCREATE);
  EXPECT_EQ(g_seen[1], WM_CREATE);
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 0);
  SetWindowLongPtr(h, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 1234);
  EXPECT_TRUE(GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(WindowTest, FailuresOfClassAndWindowAreReported) {
  WNDCLASSEX wc = {};
  wc.lpfnWndProc = Recorder;
  wc.lpszClassName = "OTHER";
  // Each fault is switched off right after its call, or it would also fail the calls that follow.
  SetFault(Fault::kWindowClass, true);
  EXPECT_EQ(RegisterClassEx(&wc), 0);
  SetFault(Fault::kWindowClass, false);
  SetFault(Fault::kWindowCreate, true);
  EXPECT_EQ(Make(), nullptr);
  SetFault(Fault::kWindowCreate, false);
  EXPECT_EQ(CreateWindowEx(0, "NOSUCH", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, LayoutOfTheCaptionedWindowAndTheMenuStrip) {
  HWND h = Make();
  RECT c, w;
  GetClientRect(h, &c);
  EXPECT_EQ(c.right, 1280);
  EXPECT_EQ(c.bottom, 720);
  GetWindowRect(h, &w);
  EXPECT_EQ(w.right - w.left, 1280 + 2 * GetSystemMetrics(SM_CXFIXEDFRAME));
  EXPECT_EQ(w.bottom - w.top, 720 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFIXEDFRAME));
  POINT p{0, 0};
  ClientToScreen(h, &p);
  // The client origin is the window's corner (10, 20) moved in by the frame and, downwards, by the
  // caption as well.
  EXPECT_EQ(p.x, 10 + kFixedFrame);
  EXPECT_EQ(p.y, 20 + kFixedFrame + kCaptionHeight);
  ScreenToClient(h, &p);
  EXPECT_EQ(p.x, 0);
  // A menu takes its strip from the client area of the same outer rectangle.
  HMENU menu = LoadMenu(nullptr, 101);
  // The outer rectangle stays as it is, so the client area loses the height of the strip.
  SetMenu(h, menu);
  GetClientRect(h, &c);
  EXPECT_EQ(c.bottom, 720 - GetSystemMetrics(SM_CYMENU));
  SetMenu(h, nullptr);
  DestroyMenu(menu);
  // The popup style over the desktop: client = window.
  SetWindowLongPtr(h, GWL_STYLE, WS_POPUP | WS_VISIBLE);
  SetWindowPos(h, HWND_TOPMOST, 0, 0, 1920, 1080, 0);
  GetClientRect(h, &c);
  EXPECT_EQ(c.right, 1920);
  EXPECT_EQ(c.bottom, 1080);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  headless::SetDesktop(1600, 1200);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1200);
}

TEST_F(WindowTest, PostedMessagesFromAnyThreadArriveInOrderThenPaintThenQuit) {
  HWND h = Make();
  ShowWindow(h, SW_SHOW);
  g_seen.clear();
  struct Arg {
    HWND h;
  } arg{h};
  HANDLE t = BeginThread(0, [](void* p) -> unsigned {
    auto* a = static_cast<Arg*>(p);
    for (int i = 0; i < 3; ++i) PostMessage(a->h, WM_USER + 1, static_cast<WPARAM>(i), 0);
    return 0;
  }, &arg, nullptr);
  // The worker is finished before the main thread posts, which fixes the order: three of WM_USER +
  // 1, then WM_USER + 2.
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  PostMessage(h, WM_USER + 2, 0, 0);
  std::vector<UINT> got = Drain();
  ASSERT_GE(got.size(), 5u);
  EXPECT_EQ(got[0], WM_USER + 1);
  EXPECT_EQ(got[2], WM_USER + 1);
  EXPECT_EQ(got[3], WM_USER + 2);
  EXPECT_EQ(got[4], WM_PAINT);  // the window was shown: one paint, after the posted messages
  // The default procedure has validated the window, or the paint would be produced again at each
  // pump.
  EXPECT_EQ(Drain().size(), 0u);
}

TEST_F(WindowTest, CloseBoxClosesThroughTheDefaultProcedureOnce) {
  HWND h = Make();
  ShowWindow(h, SW_SHOW);
  // The whole chain runs in one Drain: the close reaches DefWindowProc, which destroys the window;
  // Recorder sees WM_DESTROY and posts the quit.
  headless::CloseBox();
  std::vector<UINT> got = Drain();
  EXPECT_FALSE(IsWindow(h));
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), WM_QUIT);
  int destroys = 0;
  for (UINT m : g_seen) destroys += m == WM_DESTROY;
  EXPECT_EQ(destroys, 1);
  EXPECT_EQ(DestroyWindow(h), 0);  // a second destroy does nothing
  EXPECT_EQ(SendMessage(h, WM_USER + 5, 0, 0), 0);
}

TEST_F(WindowTest, SendMessageCallsAtOnceAndEraseIsBlack) {
  HWND h = Make();
  g_answer = 42;
  EXPECT_EQ(SendMessage(h, WM_USER + 5, 0, 0), 42);
  HDC dc = GetDC(h);
  RECT r{0, 0, 1280, 720};
  // The brush is built by hand, with only the kind and colour that FillRect needs here.
  struct White {
    GdiObject brush;
  } white;
  white.brush.kind = GdiObject::kBrush;
  white.brush.color = 0x00FFFFFF;
  FillRect(dc, &r, &white.brush);
  ReleaseDC(h, dc);
  EXPECT_EQ(headless::Presented().pixels.size(), 1280u * 720u);
  EXPECT_EQ(headless::Presented().pixels[0] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(DefWindowProc(h, WM_ERASEBKGND, 0, 0), 1);
  // The bottom right pixel: the erase has to cover the whole client area, not just its start.
  EXPECT_EQ(headless::Presented().pixels[1280 * 719 + 1279] & 0xFFFFFF, 0u);
}

TEST_F(WindowTest, TitleBytesAreKeptAndReadBackCut) {
  HWND h = Make();
  std::string longTitle(300, 'a');
  // A cut after 255 bytes would keep the lead byte at index 254 without its trail byte, so the
  // title ends one byte earlier, at 254.
  longTitle[254] = '\x82';  // a lead byte where the cut falls
  longTitle[255] = '\xA0';
  SetWindowText(h, longTitle.c_str());
  char buf[512];
  EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 254);
  SetWindowText(h, "表示");
  EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "表示");
  std::vector<std::string> titles = headless::Titles();
  // The title given at creation is logged first, then each SetWindowText. The log is in UTF-8, the
  // window's own text in CP932.
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[0], "Halvenmoor");
  EXPECT_EQ(titles[2], "\xE8\xA1\xA8\xE7\xA4\xBA");  // UTF-8
}

TEST_F(WindowTest, ActivationFocusAndMinimising) {
  HWND h = Make();
  EXPECT_EQ(GetActiveWindow(), nullptr);
  ShowWindow(h, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), h);
  EXPECT_EQ(GetFocus(), h);
  headless::KeyDown(DIK_RETURN);
  BYTE keys[256];
  EXPECT_TRUE(ReadKeyboardState(keys));
  EXPECT_EQ(keys[DIK_RETURN], 0x80);
  g_seen.clear();
  headless::Focus(false);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_FALSE(ReadKeyboardState(keys));  // state reads empty in the background
  EXPECT_EQ(keys[DIK_RETURN], 0);
  // CloseWindow minimises; it does not destroy the window.
  CloseWindow(h);
  EXPECT_TRUE(IsIconic(h));
  headless::Focus(true);  // like a taskbar click: restore, then activate
  EXPECT_FALSE(IsIconic(h));
  EXPECT_EQ(GetActiveWindow(), h);
  ASSERT_TRUE(ReadKeyboardState(keys));
  EXPECT_EQ(keys[DIK_RETURN], 0);  // what was held when the focus left is released
  bool sawInactive = false, sawRestore = false;
  // g_seen holds message numbers without parameters, so any WM_ACTIVATE sets sawInactive,
  // whichever way the focus went.
  for (UINT m : g_seen) {
    sawInactive |= m == WM_ACTIVATE;
    sawRestore |= m == WM_SYSCOMMAND;
  }
  EXPECT_TRUE(sawInactive);
  EXPECT_TRUE(sawRestore);
}

TEST_F(WindowTest, TimelineDrivesInputAtEveryPump) {
  HWND h = Make();
  ShowWindow(h, SW_SHOW);
  // Takes the first paint out of the queue before the timeline starts.
  Drain();
  std::string err;
  // Keys may be given in hex or decimal: 0x1C and 28 are the same key, DIK_RETURN.
  ASSERT_TRUE(headless::LoadTimeline("# comment\n10 key down 0x1C\n20 key up 28\n30 click 640 360\n"
                                     "40 wheel -2\n50 text \xE3\x81\x82" "a\n60 menu 113\n",
                                     &err))
      << err;
  BYTE keys[256], buttons[4];
  // Stops between the press at 10 ms and the release at 20 ms; the later stops lie between events
  // in the same way.
  PumpTo(15);
  ReadKeyboardState(keys);
  EXPECT_EQ(keys[DIK_RETURN], 0x80);
  PumpTo(25);
  ReadKeyboardState(keys);
  EXPECT_EQ(keys[DIK_RETURN], 0);
  PumpTo(35);
  ReadMouseButtons(buttons);
  EXPECT_EQ(buttons[0], 0x80);
  POINT p;
  GetCursorPos(&p);
  // GetCursorPos gives screen coordinates, while the timeline names points of the client area.
  ScreenToClient(h, &p);
  EXPECT_EQ(p.x, 640);
  EXPECT_EQ(p.y, 360);
  PumpTo(100);
  ReadMouseButtons(buttons);
  EXPECT_EQ(buttons[0], 0);  // released 50 ms after the click
  int chars = 0;
  for (const MSG& m : pumped_) chars += m.message == WM_CHAR;
  EXPECT_EQ(chars, 3);  // "あ" is two CP932 bytes, "a" one
  EXPECT_NE(Pumped(WM_KEYDOWN), nullptr);
  ASSERT_NE(Pumped(WM_COMMAND), nullptr);
  EXPECT_EQ(LOWORD(Pumped(WM_COMMAND)->wParam), 113);
  ASSERT_NE(Pumped(WM_MOUSEWHEEL), nullptr);
  // Two notches back at 120 each; the high word is signed, hence the cast.
  EXPECT_EQ(static_cast<int16_t>(HIWORD(Pumped(WM_MOUSEWHEEL)->wParam)), -240);
}

TEST_F(WindowTest, TimelineMovesRightClicksAndFocus) {
  HWND h = Make();
  ShowWindow(h, SW_SHOW);
  Drain();
  ASSERT_TRUE(headless::LoadTimeline("10 move 100 200\n20 rclick 300 50\n30 focus out\n40 focus in\n"));
  auto cursor = [&] {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(h, &p);
    return p;
  };
  PumpTo(15);
  EXPECT_EQ(cursor().x, 100);
  // Right button state sits at index 1, the left one at index 0.
  EXPECT_EQ(cursor().y, 200);  // the program polls the cursor: a move posts nothing
  PumpTo(25);
  BYTE buttons[4];
  ReadMouseButtons(buttons);
  EXPECT_EQ(buttons[0], 0);
  EXPECT_EQ(buttons[1], 0x80);
  EXPECT_EQ(cursor().x, 300);
  EXPECT_NE(Pumped(WM_RBUTTONDOWN), nullptr);
  PumpTo(35);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  PumpTo(45);
  EXPECT_EQ(GetActiveWindow(), h);
  PumpTo(100);
  ReadMouseButtons(buttons);
  EXPECT_EQ(buttons[1], 0);
  EXPECT_NE(Pumped(WM_RBUTTONUP), nullptr);
}

TEST_F(WindowTest, TimelineErrorsNameTheLine) {
  std::string err;
  EXPECT_FALSE(headless::LoadTimeline("10 close\n20 jump 3\n", &err));
  EXPECT_NE(err.find("line 2"), std::string::npos);
  EXPECT_FALSE(headless::LoadTimeline("x close\n", &err));
  EXPECT_FALSE(headless::LoadTimeline("5 key sideways 3\n", &err));
}

TEST_F(WindowTest, GameCoordinatesMapThroughThePictureRectangle) {
  HWND h = Make();
  SetWindowLongPtr(h, GWL_STYLE, WS_POPUP | WS_VISIBLE);
  SetWindowPos(h, HWND_TOPMOST, 0, 0, 1920, 1080, 0);
  // A picture of 1280 x 720 at its own size: game point (0, 0) lands on the rectangle's corner.
  SetGamePictureRect(h, RECT{320, 180, 1600, 900});
  headless::MoveCursor(0, 0);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 320);
  EXPECT_EQ(p.y, 180);
  // Now the picture is stretched by 1920 / 1280 = 1.5, so 640 becomes 960 and 360 becomes 540.
  SetGamePictureRect(h, RECT{0, 0, 1920, 1080});
  headless::MoveCursor(640, 360);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 960);
  EXPECT_EQ(p.y, 540);
}

TEST_F(WindowTest, CursorWarpFromAWorkerHappensAtThePump) {
  HWND h = Make();
  (void)h;
  HANDLE t = BeginThread(0, [](void*) -> unsigned {
    SetCursorPos(77, 88);
    return 0;
  }, nullptr, nullptr);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  POINT p;
  GetCursorPos(&p);
  // The worker's call has only left a request; the cursor has not moved yet.
  EXPECT_NE(p.x, 77);
  MSG m;
  // Even a peek that removes nothing is a pump, and it carries out the waiting move.
  PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 77);
  EXPECT_EQ(p.y, 88);
}

}  // namespace
