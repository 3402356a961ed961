// The menu bar: the program's menu resource, greyed and checked items, and the modal menu loop
// driven by the mouse and the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/driver.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/menu_draw.h"
#include "platform/window.h"

namespace {

using namespace plat;

// One message as the window procedure saw it. For WM_COMMAND, wp holds the id of the chosen item,
// which the tests compare.
struct Seen {
  UINT msg;
  WPARAM wp;
};
std::vector<Seen> g_seen;
// A test's hook into the window procedure. It may capture the fixture or a test's locals by
// reference, so it must not outlive the test.
std::function<void(HWND, UINT)> g_on;

// Records only the listed messages, so that tests can compare whole sequences, then runs the hook
// for every message before the default handling. Input queued from the hook at WM_ENTERMENULOOP is
// therefore waiting for the open menu.
LRESULT Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERMENULOOP || msg == WM_EXITMENULOOP || msg == WM_COMMAND || msg == WM_LBUTTONDOWN ||
      msg == WM_LBUTTONUP || msg == WM_USER + 1 || msg == WM_KEYDOWN)
    g_seen.push_back({msg, wp});
  if (g_on) g_on(h, msg);
  return DefWindowProc(h, msg, wp, lp);
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    // Cleared before the window exists, since creating and showing it already sends messages
    // through Proc.
    g_on = nullptr;
    WNDCLASSEX wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "ZOR";
    ASSERT_NE(RegisterClassEx(&wc), 0);
    menu_ = LoadMenu(nullptr, 101);
    LONG style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT r{0, 0, 1280, 720};
    // The last argument counts the menu bar in, so the window grows and the client area stays 1280
    // x 720.
    AdjustWindowRect(&r, style, 1);
    hwnd_ = CreateWindowEx(0, "ZOR", "Halvenmoor", style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr, menu_,
                           nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    ShowWindow(hwnd_, SW_SHOW);
  }
  void TearDown() override {
    // Cleared first because destroying the window sends messages, and by now the locals a hook
    // captured by reference are gone.
    g_on = nullptr;
    DestroyWindow(hwnd_);
    DestroyMenu(menu_);
  }
  // Stops at an empty queue, or after 200 messages so that a window which keeps posting to itself
  // cannot hang the test.
  void Drain() {
    MSG m;
    for (int i = 0; i < 200 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessage(&m);
  }
  std::vector<UINT> Messages() {
    std::vector<UINT> out;
    for (const Seen& s : g_seen) out.push_back(s.msg);
    return out;
  }
  // The tests call this from the hook, once the menu loop has begun. A failed ASSERT leaves only
  // this helper, not the test that called it.
  void ClickItem(UINT id) {
    POINT p;
    ASSERT_TRUE(MenuItemPoint(hwnd_, id, nullptr, &p));
    headless::ClickClient(p.x, p.y);
  }
  void ClickTitle(int popup) {
    POINT p;
    ASSERT_TRUE(MenuTitlePoint(hwnd_, popup, &p));
    headless::ClickClient(p.x, p.y);
  }

  HMENU menu_ = nullptr;
  HWND hwnd_ = nullptr;
};

TEST_F(MenuTest, TheMenuResourceHoldsTheBarOfTheProgram) {
  auto text = [](HMENU m, UINT pos) {
    char buf[64];
    GetMenuString(m, pos, buf, sizeof buf, MF_BYPOSITION);
    return std::string(buf);
  };
  ASSERT_EQ(GetMenuItemCount(menu_), 2);
  EXPECT_EQ(text(menu_, 0), "システム");
  EXPECT_EQ(text(menu_, 1), "ヘルプ");
  struct {
    int popup;
    size_t pos;
    UINT id;
    const char* text;
  } items[] = {{0, 0, 112, "タイトルに戻る"},
               {0, 1, 113, "ゲームの終了"},
               {1, 0, 111, "バージョン情報 ..."},
               {1, 1, 33001, "オフィシャルＨＰへ"}};
  for (auto& i : items) {
    HMENU sub = GetSubMenu(menu_, i.popup);
    EXPECT_EQ(GetMenuItemID(sub, static_cast<int>(i.pos)), i.id);
    EXPECT_EQ(text(sub, static_cast<UINT>(i.pos)), i.text);
  }
  EXPECT_EQ(GetMenuState(menu_, 33003, MF_BYCOMMAND), kMenuNotFound);  // no item has 33003
  EXPECT_EQ(CheckMenuItem(menu_, 33003, MF_CHECKED), kMenuNotFound);
  // Each call returns the state from before it: MF_GRAYED from the second proves that the first
  // took effect, and the item ends enabled again.
  EXPECT_EQ(EnableMenuItem(menu_, 112, MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(menu_, 112, MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(CheckMenuItem(menu_, 111, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(GetMenuState(menu_, 111, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  // The strip lies above the 1280 x 720 client area.
  RECT c;
  GetClientRect(hwnd_, &c);
  EXPECT_EQ(c.right, 1280);
  EXPECT_EQ(c.bottom, 720);
}

TEST_F(MenuTest, AClickOnAnItemEndsTheLoopWithExitThenTheCommand) {
  g_on = [this](HWND h, UINT msg) {
    if (msg == WM_ENTERMENULOOP) {
      ClickItem(113);
      PostMessage(h, WM_USER + 1, 0, 0);  // posted messages go on during the loop
    }
  };
  ClickTitle(0);
  Drain();
  std::vector<UINT> want = {WM_ENTERMENULOOP, WM_USER + 1, WM_EXITMENULOOP, WM_COMMAND};
  EXPECT_EQ(Messages(), want);  // neither the press nor the release reached the window
  EXPECT_EQ(g_seen.back().wp, 113u);
  EXPECT_FALSE(MenuLoopActive());
}

TEST_F(MenuTest, TheClickThatClosesTheMenuDoesNotReachTheWindow) {
  g_on = [](HWND h, UINT msg) {
    if (msg == WM_ENTERMENULOOP) headless::ClickClient(600, 400);  // outside the popup
    if (msg == WM_EXITMENULOOP) {
      // The program waits here for the button's release, pumping (as its application object does).
      BYTE b[4];
      ReadMouseButtons(b);
      // The high bit marks a held button: the press that closed the menu still reads as down when
      // the loop exits.
      EXPECT_TRUE(b[0] & 0x80);
      g_on = nullptr;
      (void)h;
    }
  };
  input::SetFocused(true);
  ClickTitle(1);
  Drain();
  std::vector<UINT> msgs = Messages();
  EXPECT_EQ(std::count(msgs.begin(), msgs.end(), WM_LBUTTONDOWN), 0);
  EXPECT_EQ(std::count(msgs.begin(), msgs.end(), WM_COMMAND), 0);
  EXPECT_EQ(std::count(msgs.begin(), msgs.end(), WM_EXITMENULOOP), 1);
}

TEST_F(MenuTest, GreyedItemsStayInert) {
  EnableMenuItem(menu_, 112, MF_GRAYED);
  g_on = [this](HWND, UINT msg) {
    if (msg == WM_ENTERMENULOOP) {
      ClickItem(112);  // the menu stays open
      // The click on the greyed item does not end the loop, so Escape has to; want then holds no
      // WM_COMMAND.
      headless::KeyDown(DIK_ESCAPE);
    }
  };
  ClickTitle(0);
  Drain();
  std::vector<UINT> want = {WM_ENTERMENULOOP, WM_EXITMENULOOP};
  EXPECT_EQ(Messages(), want);
  g_on = nullptr;
  g_seen.clear();
  // Commands sent without opening the menu: 112 is dropped because it is greyed, while 33003 goes
  // through though no menu item has it.
  headless::MenuCommand(112);
  headless::MenuCommand(113);
  headless::MenuCommand(33003);
  Drain();
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].wp, 113u);
  EXPECT_EQ(g_seen[1].wp, 33003u);
}

TEST_F(MenuTest, TheKeyboardOpensAndWalksTheMenu) {
  g_on = [](HWND, UINT msg) {
    if (msg == WM_ENTERMENULOOP) {
      headless::KeyDown(DIK_RIGHT);   // to "ヘルプ", its first item
      headless::KeyDown(DIK_DOWN);    // "オフィシャルＨＰへ"
      headless::KeyDown(DIK_RETURN);
    }
  };
  headless::KeyDown(DIK_LMENU);
  headless::KeyUp(DIK_LMENU);  // releasing Alt opens the menu
  Drain();
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.back().msg, WM_COMMAND);
  EXPECT_EQ(g_seen.back().wp, 33001u);
  std::vector<UINT> msgs = Messages();
  EXPECT_EQ(std::count(msgs.begin(), msgs.end(), WM_KEYDOWN), 0);  // the keys went to the menu
}

TEST_F(MenuTest, AltClosesTheMenuAndItsReleaseDoesNotOpenItAgain) {
  int opened = 0;
  g_on = [&opened](HWND, UINT msg) {
    if (msg != WM_ENTERMENULOOP) return;
    // Counting the entries tells the two cases apart: a second one before Drain returns would mean
    // the release of Alt had reopened the menu.
    if (++opened == 1) {
      headless::KeyDown(DIK_LMENU);  // closes the menu
      headless::KeyUp(DIK_LMENU);
    } else {
      headless::KeyDown(DIK_ESCAPE);  // opened again by the release: close it for the check below
    }
  };
  ClickTitle(0);
  Drain();
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(MenuLoopActive());
  // The next tap of Alt opens it as ever.
  g_on = [&opened](HWND, UINT msg) {
    if (msg == WM_ENTERMENULOOP) {
      ++opened;
      headless::KeyDown(DIK_ESCAPE);
    }
  };
  headless::KeyDown(DIK_LMENU);
  headless::KeyUp(DIK_LMENU);
  Drain();
  EXPECT_EQ(opened, 2);
}

TEST_F(MenuTest, TheOpenPopupIsDrawnWithGreyedAndCheckedItems) {
  Picture closed = ComposeWindowWithMenu(hwnd_);
  EXPECT_EQ(closed.height, 720 + kMenuHeight);
  EXPECT_EQ(closed.pixels[5] & 0xFFFFFF, 0xD4D0C8u);            // the strip
  EXPECT_EQ(closed.pixels[static_cast<size_t>(kMenuHeight + 5) * 1280 + 5] & 0xFFFFFF, 0u);  // the picture
  Picture normal, greyed;
  // Runs in two passes, both with the popup open. Entering the loop posts WM_USER + 1; the first
  // pass copies the item's pixels into normal, changes the item and posts again; the second fills
  // greyed and presses Escape.
  g_on = [&](HWND, UINT msg) {
    if (msg == WM_ENTERMENULOOP) PostMessage(hwnd_, WM_USER + 1, 0, 0);
    if (msg == WM_USER + 1) {
      MenuLayout l = LayoutMenu(hwnd_);
      EXPECT_EQ(l.popup, 0);
      Picture p = ComposeWindowWithMenu(hwnd_);
      RECT r = l.items[0];
      Picture& into = normal.pixels.empty() ? normal : greyed;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
          // Drops the top byte, so only the colour is compared.
          uint32_t px = p.pixels[static_cast<size_t>(y) * p.width + x] & 0xFFFFFF;
          into.pixels.push_back(px);
        }
      // normal.width is only a mark that the first pass is done. If the item's rectangle were
      // empty, normal would stay empty and the else branch would still close the menu.
      if (greyed.pixels.empty() && normal.pixels.size() > 0 && normal.width == 0) {
        normal.width = 1;
        EnableMenuItem(menu_, 112, MF_GRAYED);
        CheckMenuItem(menu_, 112, MF_CHECKED);
        PostMessage(hwnd_, WM_USER + 1, 0, 0);
      } else {
        headless::KeyDown(DIK_ESCAPE);
      }
    }
  };
  ClickTitle(0);
  Drain();
  ASSERT_FALSE(normal.pixels.empty());
  ASSERT_EQ(greyed.pixels.size(), normal.pixels.size());
  // Item 112 is greyed and checked at once, so this shows that its look changed, not which of the
  // two changed it.
  EXPECT_NE(greyed.pixels, normal.pixels);
  // The popup covers the picture only while it is open.
  Picture after = ComposeWindowWithMenu(hwnd_);
  EXPECT_EQ(after.pixels, closed.pixels);
}

}  // namespace
