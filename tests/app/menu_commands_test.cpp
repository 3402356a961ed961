// The menu bar of the running program, clicked as a player does: the commands reach the game
// object through the layer's menu loop, greyed items stay inert, the click that closes the menu
// never reaches the game, the version box opens and closes, and the maker's page is handed to
// the shell only as a web address.
#include <functional>

#include "app/CWindow.h"
#include "app/official_page.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "script/script_context.h"
#include "tests/app/app_fixture.h"

namespace {

using namespace plat;
using zor_test::AppTest;

// The last hook of the main window: runs the test's step when the menu loop begins and, when
// asked, clicks OK of the version box once the menu has closed and the box is open.
class MenuDriver : public IWinHook {
 public:
  std::function<void()> onMenuOpen;
  bool closeDialog = false;
  static constexpr UINT kPokeDialog = WM_USER + 7;
  int noAutoMinimizeSeen = -1;

  LRESULT OnMessage(HWND h, UINT msg, WPARAM, LPARAM) override {
    if (msg == WM_ENTERMENULOOP && onMenuOpen) {
      auto step = std::move(onMenuOpen);
      onMenuOpen = nullptr;
      step();
    }
    if (msg == WM_EXITMENULOOP && closeDialog) {
      closeDialog = false;
      PostMessage(h, kPokeDialog, 0, 0);
    }
    if (msg == kPokeDialog) {
      POINT p;
      if (!DialogActive() || !DialogButtonPoint(h, 1001, &p)) {
        PostMessage(h, kPokeDialog, 0, 0);  // not open yet
      } else {
        noAutoMinimizeSeen = g_cApp.m_bNoAutoMinimize;
        headless::ClickClient(p.x, p.y);
      }
    }
    return 0;
  }
};

class MenuCommandsTest : public AppTest {
 protected:
  void Start() {
    static int instance;
    ASSERT_EQ(AppStartup(&instance, 0, nullptr), 1);
    zor = g_cApp.m_pZor;
    g_cApp.m_pWindow->Hooks().Add(&driver);
    g_nScriptMode = 1;  // a mode in which a decide input reaches the scene
    headless::TakeBoxes();
    rec.log.clear();
  }
  void TearDown() override {
    if (g_cApp.m_pWindow) g_cApp.m_pWindow->Hooks().Remove(&driver);
    g_nScriptMode = 0;
    AppTest::TearDown();
  }
  // Opens a popup by a click on its title; the step runs inside the menu loop.
  void OpenMenu(int popup, std::function<void()> step) {
    driver.onMenuOpen = std::move(step);
    POINT p;
    ASSERT_TRUE(MenuTitlePoint(g_hWnd, popup, &p));
    headless::ClickClient(p.x, p.y);
  }
  static void ClickItem(UINT id) {
    POINT p;
    ASSERT_TRUE(MenuItemPoint(g_hWnd, id, nullptr, &p));
    headless::ClickClient(p.x, p.y);
  }
  // Passes of the main loop; false once the game quits.
  bool Passes(int n) {
    for (int i = 0; i < n; ++i) {
      if (!zor->PumpFrame()) return false;
      zor->ProcessInput();
      zor->Tick();
    }
    return true;
  }

  CZorBase* zor = nullptr;
  MenuDriver driver;
};

TEST_F(MenuCommandsTest, TheQuitItemAsksTheCloseQuestionAndTheClickNeverReachesTheGame) {
  Start();
  headless::QueueAnswers({IDCANCEL});
  OpenMenu(0, [] { ClickItem(113); });
  EXPECT_TRUE(Passes(300));
  auto boxes = headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "確認");
  EXPECT_EQ(boxes[0].text, "終了してもよろしいですか？");
  EXPECT_EQ(rec.Count("RunMsgMode 1"), 1);
  EXPECT_EQ(g_bInConfirmClose, 0);
  EXPECT_TRUE(IsWindow(g_hWnd));
  EXPECT_EQ(rec.Count("OnMessagePress"), 0) << "the click on the item reached the game";

  // Yes: the window goes and the main loop ends.
  headless::QueueAnswers({IDOK});
  OpenMenu(0, [] { ClickItem(113); });
  EXPECT_FALSE(Passes(300));
  EXPECT_EQ(headless::TakeBoxes().size(), 1u);
  EXPECT_FALSE(IsWindow(g_hWnd));
  EXPECT_EQ(zor->m_nRunState, 1);
}

TEST_F(MenuCommandsTest, AClickOutsideThePopupClosesTheMenuWithoutReachingTheGame) {
  Start();
  OpenMenu(1, [] { headless::ClickClient(600, 400); });
  EXPECT_TRUE(Passes(300));
  EXPECT_FALSE(MenuLoopActive());
  EXPECT_EQ(rec.Count("OnMessagePress"), 0);
  EXPECT_TRUE(headless::TakeBoxes().empty());
  EXPECT_TRUE(headless::TakeDialogs().empty());
  // The same click with the menu closed is a decide input of the game.
  headless::ClickClient(600, 400);
  EXPECT_TRUE(Passes(300));
  EXPECT_EQ(rec.Count("OnMessagePress"), 1);
}

TEST_F(MenuCommandsTest, GreyedItemsDoNothingUntilTheModalQuestionEnds) {
  Start();
  // A modal question greys "タイトルに戻る" and "ゲームの終了".
  zor->SetMenuBusy(0);
  EXPECT_TRUE(GetMenuState(g_hMenu, 112, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(g_hMenu, 113, MF_BYCOMMAND) & MF_GRAYED);
  OpenMenu(0, [] {
    ClickItem(112);  // the menu stays open
    ClickItem(113);
    headless::KeyDown(DIK_ESCAPE);
  });
  EXPECT_TRUE(Passes(300));
  EXPECT_EQ(rec.Count("ReturnToTitle"), 0);
  EXPECT_TRUE(headless::TakeBoxes().empty());
  // The backlog keeps the return to title greyed after the question.
  zor->m_bKeepMenuGreyed = 1;
  zor->SetMenuBusy(1);
  EXPECT_TRUE(GetMenuState(g_hMenu, 112, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(g_hMenu, 113, MF_BYCOMMAND) & MF_GRAYED);
  zor->m_bKeepMenuGreyed = 0;
  zor->SetMenuBusy(0);
  zor->SetMenuBusy(1);
  EXPECT_FALSE(GetMenuState(g_hMenu, 112, MF_BYCOMMAND) & MF_GRAYED);
  OpenMenu(0, [] { ClickItem(112); });
  EXPECT_TRUE(Passes(300));
  EXPECT_EQ(rec.Count("ReturnToTitle"), 1);
  EXPECT_EQ(rec.Count("OnMessagePress"), 0);
}

TEST_F(MenuCommandsTest, TheVersionBoxOpensFromTheMenuAndClosesWithOk) {
  Start();
  driver.closeDialog = true;
  OpenMenu(1, [] { ClickItem(111); });
  EXPECT_TRUE(Passes(300));
  auto dialogs = headless::TakeDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].id, 151);
  EXPECT_EQ(dialogs[0].result, 1001);
  ASSERT_FALSE(dialogs[0].items.empty());
  EXPECT_EQ(dialogs[0].items[0], std::make_pair(1011, std::string("Halvenmoor")));
  EXPECT_EQ(driver.noAutoMinimizeSeen, 1);  // full screen is kept while the box is open
  EXPECT_EQ(g_cApp.m_bNoAutoMinimize, 0);
  EXPECT_FALSE(DialogActive());
  EXPECT_EQ(rec.Count("OnMessagePress"), 0) << "a click of the menu or the box reached the game";
}

TEST_F(MenuCommandsTest, TheMakersPageGoesToTheShellOnlyAsAWebAddress) {
  Start();
  OpenMenu(1, [] { ClickItem(33001); });
  EXPECT_TRUE(Passes(300));
  EXPECT_EQ(headless::ShellRequests(), std::vector<std::string>{g_szOfficialPageUrl});
  const char* saved = g_szOfficialPageUrl;
  g_szOfficialPageUrl = "file:///etc/passwd";
  OpenMenu(1, [] { ClickItem(33001); });
  EXPECT_TRUE(Passes(300));
  g_szOfficialPageUrl = saved;
  EXPECT_EQ(headless::ShellRequests().size(), 1u);
  EXPECT_TRUE(headless::TakeBoxes().empty());
}

}  // namespace
