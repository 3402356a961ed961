// The comment field: a child edit control over the game picture with its IME object, typed
// through the headless driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CChildEditWnd.h"
#include "platform/cp932.h"
#include "platform/edit.h"
#include "platform/headless/driver.h"
#include "platform/ime.h"
#include "platform/menu_draw.h"
#include "platform/window.h"
#include "tests/support/text.h"

namespace {

using zor_test::Utf8;

// A key message as the main window received it; msg tells WM_KEYDOWN from WM_SYSKEYDOWN.
struct Key {
  plat::UINT msg;
  plat::WPARAM wp;
};
// These are globals because a window procedure is a plain function without access to the fixture.
// SetUp resets them for each test.
std::vector<Key> g_parentKeys;
int g_changes = 0;
std::vector<plat::WORD> g_notes;  // the field's notifications, in order
int g_focusThefts = -1;             // >= 0: the main window takes the focus back, counted

// Records what the main window receives and still passes every message on to DefWindowProc, so
// watching does not change the handling.
plat::LRESULT Parent(plat::HWND h, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp) {
  if (msg == plat::WM_KEYDOWN || msg == plat::WM_SYSKEYDOWN) g_parentKeys.push_back({msg, wp});
  // Runs while the field is being given the focus, so taking it back here undoes the field's
  // request at once.
  if (msg == plat::WM_KILLFOCUS && g_focusThefts >= 0) {
    ++g_focusThefts;
    plat::SetFocus(h);
  }
  // WM_COMMAND carries the control's id in the low word, 1200 for the field, and the notification
  // code in the high word.
  if (msg == plat::WM_COMMAND && plat::LOWORD(wp) == 1200) g_notes.push_back(plat::HIWORD(wp));
  if (msg == plat::WM_COMMAND && plat::HIWORD(wp) == plat::EN_CHANGE && plat::LOWORD(wp) == 1200) ++g_changes;
  return plat::DefWindowProc(h, msg, wp, lp);
}

class ChildEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_parentKeys.clear();
    g_changes = 0;
    g_notes.clear();
    g_focusThefts = -1;
    plat::WNDCLASSEX wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Parent;
    wc.lpszClassName = "ZOR";
    ASSERT_NE(plat::RegisterClassEx(&wc), 0);
    main_ = plat::CreateWindowEx(0, "ZOR", "Halvenmoor", plat::WS_POPUP, 0, 0, 1280, 720, nullptr, nullptr, nullptr,
                                 nullptr);
    plat::ShowWindow(main_, plat::SW_SHOW);
    plat::headless::Focus(true);
    // Switched off before the field exists, so that a later change of the IME state comes from the
    // field taking or losing the focus.
    plat::WINNLSEnableIME(main_, 0);
    ASSERT_EQ(edit_.Create(main_, 100, 600, 400, 24, 1200), 1);
  }
  void TearDown() override { edit_.Destroy(); }
  // The bound of 1000 keeps a test from hanging if handling a message keeps queueing another.
  // Paints are counted as they are taken from the queue, before the field handles them.
  void Drain() {
    plat::MSG m;
    for (int i = 0; i < 1000 && plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE); ++i) {
      if (m.message == plat::WM_PAINT && m.hwnd == edit_.m_hWnd) ++fieldPaints_;
      plat::DispatchMessage(&m);
    }
  }
  // SendMessage is handled at once, so this reads the current text without a Drain; keys still in
  // the queue are not in it yet.
  std::string Text() {
    char buf[512];
    plat::SendMessage(edit_.m_hWnd, plat::WM_GETTEXT, sizeof buf, reinterpret_cast<plat::LPARAM>(buf));
    return buf;
  }
  void Press(int dik) {
    plat::headless::KeyDown(dik);
    plat::headless::KeyUp(dik);
    Drain();
  }

  plat::HWND main_ = nullptr;
  CChildEditWnd edit_;
  int fieldPaints_ = 0;
};

TEST_F(ChildEditTest, StartsHiddenAndTakesTheFocusAndTheImeWhenShown) {
  EXPECT_EQ(edit_.IsVisible(), 0);
  EXPECT_EQ(Text(), "");
  EXPECT_FALSE(plat::headless::TextInputActive());
  edit_.Show(plat::SW_SHOW);
  EXPECT_EQ(edit_.HasFocus(), 1);
  EXPECT_TRUE(plat::IsImeEnabled(edit_.m_hWnd));
  EXPECT_TRUE(plat::headless::TextInputActive());
  plat::POINT pos;
  plat::SIZE size;
  edit_.GetCreatePos(&pos);
  edit_.GetCreateSize(&size);
  EXPECT_EQ(pos.x, 100);
  EXPECT_EQ(size.cy, 24);
  // Leaving the field switches the game window's IME off again.
  plat::SetFocus(main_);
  EXPECT_FALSE(plat::IsImeEnabled(main_));
  EXPECT_FALSE(plat::headless::TextInputActive());
}

TEST_F(ChildEditTest, AFieldThatCannotKeepTheFocusIsAskedABoundedNumberOfTimes) {
  // Zero switches the thefts on; -1 switches them off again below, after the count has been
  // copied, so later focus changes go undisturbed.
  g_focusThefts = 0;
  edit_.Show(plat::SW_SHOW);
  int thefts = g_focusThefts;
  g_focusThefts = -1;
  EXPECT_EQ(edit_.HasFocus(), 0);
  EXPECT_EQ(edit_.IsVisible(), 1);
  // Each attempt of Show is answered by one theft, so the count equals the number of attempts. The
  // field stays visible without the focus.
  EXPECT_EQ(thefts, kFocusRetries);
}

TEST_F(ChildEditTest, TypedTextArrivesAsCp932WithAChangeAfterEach) {
  edit_.Show(plat::SW_SHOW);
  Drain();
  g_changes = 0;  // setting the text (at creation) notifies too
  g_notes.clear();
  // The driver takes UTF-8, while the field's text is compared as CP932 bytes.
  plat::headless::TypeText(Utf8(u8"コメントab😀"));  // the emoji has no CP932 form
  Drain();
  EXPECT_EQ(Text(), "コメントab");
  // Four katakana and two letters make six changes; the dropped emoji causes none.
  EXPECT_EQ(g_changes, 6);
  // Each change is announced as the desktop's control does: EN_UPDATE, then EN_CHANGE (the save
  // screen cuts the comment on EN_UPDATE).
  std::vector<plat::WORD> want;
  for (int i = 0; i < 6; ++i) want.insert(want.end(), {plat::EN_UPDATE, plat::EN_CHANGE});
  EXPECT_EQ(g_notes, want);
  // The three presses remove b, a and then both bytes of ト.
  Press(plat::DIK_BACK);
  Press(plat::DIK_BACK);
  Press(plat::DIK_BACK);
  EXPECT_EQ(Text(), "コメン");  // a double-byte character goes whole
  Press(plat::DIK_HOME);
  // Shift is held across the whole press of Right, so the caret moves from the start over コ and
  // selects it.
  plat::headless::KeyDown(plat::DIK_LSHIFT);
  Press(plat::DIK_RIGHT);
  plat::headless::KeyUp(plat::DIK_LSHIFT);
  Drain();
  plat::headless::TypeText(Utf8(u8"カ"));
  Drain();
  EXPECT_EQ(Text(), "カメン");  // the selection is replaced
  // Left puts the caret before ン, which Delete then removes forwards.
  Press(plat::DIK_END);
  Press(plat::DIK_LEFT);
  Press(plat::DIK_DELETE);
  EXPECT_EQ(Text(), "カメ");
  EXPECT_TRUE(g_parentKeys.empty() || g_parentKeys[0].wp != plat::VK_BACK);
}

TEST_F(ChildEditTest, TabReturnAndSystemKeysReachTheMainWindow) {
  edit_.Show(plat::SW_SHOW);
  plat::headless::TypeText("ab");
  Drain();
  g_parentKeys.clear();
  Press(plat::DIK_TAB);
  Press(plat::DIK_RETURN);
  // Alt arrives as a system key, hence WM_SYSKEYDOWN for the third entry.
  plat::headless::KeyDown(plat::DIK_LMENU);
  Drain();
  ASSERT_EQ(g_parentKeys.size(), 3u);
  EXPECT_EQ(g_parentKeys[0].wp, plat::VK_TAB);
  EXPECT_EQ(g_parentKeys[1].wp, plat::VK_RETURN);
  EXPECT_EQ(g_parentKeys[2].msg, plat::WM_SYSKEYDOWN);
  EXPECT_EQ(Text(), "ab");  // no line break, no tab
}

// While a composition is open, Backspace and Return belong to the IME. They must neither edit the
// "ab" already in the field nor reach the main window, where Return would count as a command key
// of the game.
TEST_F(ChildEditTest, CompositionHoldsTheKeysUntilItEnds) {
  edit_.Show(plat::SW_SHOW);
  plat::headless::TypeText("ab");
  Drain();
  plat::headless::Compose(Utf8(u8"かな").c_str());
  Drain();
  EXPECT_EQ(edit_.m_pIME->IsComposing(), 1);
  g_parentKeys.clear();
  Press(plat::DIK_BACK);
  Press(plat::DIK_RETURN);  // commits the composition: neither the field nor the game sees it
  EXPECT_EQ(Text(), "ab");
  EXPECT_TRUE(g_parentKeys.empty());
  // Reset after the queue is drained, so only the repaint caused by the end of the composition is
  // counted.
  fieldPaints_ = 0;
  plat::headless::EndComposition();
  Drain();
  EXPECT_EQ(fieldPaints_, 1);  // the field repaints its whole text once the composition ends
  // The committed text arrives as ordinary typed text after the composition has ended.
  plat::headless::TypeText(Utf8(u8"仮名"));
  Drain();
  EXPECT_EQ(edit_.m_pIME->IsComposing(), 0);
  EXPECT_EQ(Text(), "ab仮名");
  Press(plat::DIK_BACK);
  EXPECT_EQ(Text(), "ab仮");
}

TEST_F(ChildEditTest, TextIsCutToTheLimitAtACharacterBoundary) {
  edit_.Show(plat::SW_SHOW);
  plat::SendMessage(edit_.m_hWnd, plat::EM_LIMITTEXT, 5, 0);
  // The input has 1 + 2 + 2 + 2 = 7 bytes, so the limit of 5 leaves no room for う.
  plat::headless::TypeText(Utf8(u8"aあいう"));
  Drain();
  EXPECT_EQ(Text(), "aあい");  // 5 bytes
  Press(plat::DIK_BACK);
  // Backspace left 3 bytes; う fills the field to 5 and the x is refused.
  plat::headless::TypeText(Utf8(u8"うx"));
  Drain();
  EXPECT_EQ(Text(), "aあう");
  // Setting the text obeys the limit too. "abcd" takes 4 bytes and あ needs 2, so a cut at byte 5
  // would split it and the whole character is dropped.
  plat::SendMessage(edit_.m_hWnd, plat::WM_SETTEXT, 0, reinterpret_cast<plat::LPARAM>("abcdあ"));
  EXPECT_EQ(Text(), "abcd");
}

TEST_F(ChildEditTest, HidingClearsTheTextAndTheFieldIsDrawnOnlyWhileShown) {
  EXPECT_TRUE(plat::RenderEditFields(main_).empty());
  edit_.Show(plat::SW_SHOW);
  plat::headless::TypeText("abc");
  Drain();
  auto fields = plat::RenderEditFields(main_);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].where.left, 100);
  EXPECT_EQ(fields[0].where.top, 600);
  EXPECT_EQ(fields[0].width, 400);
  // Row 12, column 390 of the 400 x 24 field lies well to the right of "abc", so it shows the
  // background. The mask drops the top byte.
  EXPECT_EQ(fields[0].px[static_cast<size_t>(12) * 400 + 390] & 0xFFFFFF, 0xFFFFFFu);  // the white field
  edit_.Show(plat::SW_HIDE);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(edit_.IsVisible(), 0);
  EXPECT_TRUE(plat::RenderEditFields(main_).empty());
}

}  // namespace
