/*
 * Pins down the rules of the hook list and how CWindow puts that list in front of the default
 * window procedure. The list tests use hooks that append their name to a shared trace string, so
 * the order of calls becomes a plain string comparison. The window tests send messages to a
 * created window and watch whether a hook or the default procedure deals with them. A successful
 * Create sets g_hWnd, so the tests that create a window set it back to null at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/CWinHookList.h"
#include "app/CWindow.h"
#include "base/globals.h"
#include "platform/fault.h"
#include "platform/window.h"

namespace {

using namespace plat;

struct Hook : IWinHook {
  std::string name;
  LRESULT answer;
  std::string* trace;
  std::function<void()> action;
  Hook(std::string n, LRESULT a, std::string* t) : name(std::move(n)), answer(a), trace(t) {}
  LRESULT OnMessage(HWND, UINT msg, WPARAM, LPARAM) override {
    if (msg != WM_USER) return 0;
    *trace += name;
    if (action) {
      // The action is copied out and cleared before it runs, because it may dispatch the list
      // again and reach this same hook. With the member still set, the nested call would start it
      // again without end.
      auto a = action;
      action = nullptr;
      a();
    }
    return answer;
  }
};

TEST(CWinHookList, OrderAndTheFirstNonZeroResult) {
  struct Case {
    LRESULT a, b, c;
    LRESULT want;
    const char* called;
  } cases[] = {
      {0, 0, 0, 0, "ABC"}, {0, 5, 7, 5, "AB"}, {3, 5, 7, 3, "A"}, {0, 0, -1, -1, "ABC"},
  };
  // In the row 0, 5, 7 the walk stops at B's 5, so C is never called and the trace is "AB". The
  // row ending in -1 shows that a negative answer counts as a result too.
  for (const Case& c : cases) {
    std::string trace;
    Hook a("A", c.a, &trace), b("B", c.b, &trace), h("C", c.c, &trace);
    CWinHookList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&h);
    EXPECT_EQ(list.Dispatch(nullptr, WM_USER, 0, 0), c.want);
    EXPECT_EQ(trace, c.called);
  }
}

TEST(CWinHookList, DuplicateAddRemoveAllAndClear) {
  std::string trace;
  Hook a("A", 0, &trace), b("B", 0, &trace);
  CWinHookList list;
  list.Add(&a);
  list.Add(&b);
  list.Add(&a);
  list.Dispatch(nullptr, WM_USER, 0, 0);
  EXPECT_EQ(trace, "ABA");
  list.Remove(&a);  // both entries
  trace.clear();
  list.Dispatch(nullptr, WM_USER, 0, 0);
  EXPECT_EQ(trace, "B");
  list.Remove(&a);  // not in the list: ignored
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Dispatch(nullptr, WM_USER, 0, 0), 0);
}

TEST(CWinHookList, HooksMayChangeTheListAndDispatchAgainInsideADispatch) {
  std::string trace;
  Hook a("A", 0, &trace), b("B", 0, &trace), c("C", 0, &trace), screen("S", 0, &trace);
  CWinHookList list;
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  // A removes B and adds a screen behind the others; then a nested dispatch (a pumped message).
  a.action = [&] {
    list.Remove(&b);
    list.Add(&screen);
    list.Dispatch(nullptr, WM_USER, 0, 0);
  };
  list.Dispatch(nullptr, WM_USER, 0, 0);
  // Outer: A, (nested: A C S), then C and S.
  EXPECT_EQ(trace, "AACSCS");
  trace.clear();
  list.Dispatch(nullptr, WM_USER, 0, 0);
  EXPECT_EQ(trace, "ACS");
  // Clearing inside a dispatch ends the walk without touching freed entries.
  c.action = [&] { list.Clear(); };
  trace.clear();
  // C empties the list while the walk stands on it, so S, still queued behind it, is not called
  // and the trace stops at "AC".
  list.Dispatch(nullptr, WM_USER, 0, 0);
  EXPECT_EQ(trace, "AC");
  EXPECT_EQ(list.Count(), 0);
}

struct Recorder : IWinHook {
  std::vector<UINT> seen;
  LRESULT OnMessage(HWND, UINT msg, WPARAM, LPARAM) override {
    seen.push_back(msg);
    return 0;
  }
};

CREATESTRUCT MainParams() {
  CREATESTRUCT cs = {};
  cs.cx = 1286;
  cs.cy = 744;
  cs.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  cs.lpszName = "Halvenmoor";
  cs.lpszClass = "ZOR";
  return cs;
}

TEST(CWindow, CreationMessagesAndMessagesAfterDeletionReachOnlyTheDefaultProcedure) {
  auto* w = new CWindow;
  Recorder rec;
  w->Hooks().Add(&rec);
  CREATESTRUCT cs = MainParams();
  ASSERT_EQ(w->Create(&cs), 0);
  HWND h = w->m_hWnd;
  EXPECT_EQ(g_hWnd, h);
  EXPECT_TRUE(rec.seen.empty());  // WM_NCCREATE and WM_CREATE went to the default procedure
  EXPECT_EQ(SendMessage(h, WM_USER + 9, 0, 0), 0);
  ASSERT_EQ(rec.seen.size(), 1u);
  EXPECT_EQ(rec.seen[0], WM_USER + 9);
  delete w;
  // Deleting the object leaves the window itself alive but zeroes its user data. The close message
  // below therefore cannot reach the recorder, whose count stays at 1.
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 0);
  SendMessage(h, WM_CLOSE, 0, 0);  // the default procedure alone: the window is destroyed
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(rec.seen.size(), 1u);
  g_hWnd = nullptr;
}

struct Swallow : IWinHook {
  LRESULT OnMessage(HWND, UINT msg, WPARAM, LPARAM) override { return msg == WM_CLOSE ? 1 : 0; }
};

TEST(CWindow, AHookResultHidesTheMessageFromTheDefaultProcedure) {
  CWindow w;
  Swallow s;
  w.Hooks().Add(&s);
  CREATESTRUCT cs = MainParams();
  ASSERT_EQ(w.Create(&cs), 0);
  EXPECT_EQ(SendMessage(w.m_hWnd, WM_CLOSE, 0, 0), 1);
  EXPECT_TRUE(IsWindow(w.m_hWnd));
  w.Hooks().Clear();
  SendMessage(w.m_hWnd, WM_CLOSE, 0, 0);  // every hook returns 0: the default procedure closes
  EXPECT_FALSE(IsWindow(w.m_hWnd));
  g_hWnd = nullptr;
}

TEST(CWindow, CreateReportsWhichStepFailedAndScreenSizeGivesSignedOffsets) {
  CREATESTRUCT cs = MainParams();
  {
    CWindow w;
    // The fault is switched on only around the one call. Create tells the steps apart by its
    // result: 1 for the window class, 2 for the window, 0 for success.
    SetFault(Fault::kWindowClass, true);
    EXPECT_EQ(w.Create(&cs), 1);
    SetFault(Fault::kWindowClass, false);
  }
  {
    CWindow w;
    SetFault(Fault::kWindowCreate, true);
    EXPECT_EQ(w.Create(&cs), 2);
    SetFault(Fault::kWindowCreate, false);
    EXPECT_EQ(w.m_hWnd, nullptr);
  }
  CWindow w;
  w.SetScreenSize(1920, 1080);
  // The offset is half of what the screen has beyond 1280 x 720: (1920 - 1280) / 2 = 320 and (1080
  // - 720) / 2 = 180.
  EXPECT_EQ(w.GetOffsetX(), 320);
  EXPECT_EQ(w.GetOffsetY(), 180);
  // A smaller screen gives negative offsets: (1024 - 1280) / 2 = -128, and (601 - 720) / 2 =
  // -59.5, which becomes -59 and not -60.
  w.SetScreenSize(1024, 601);
  EXPECT_EQ(w.GetOffsetX(), -128);
  EXPECT_EQ(w.GetOffsetY(), -59);  // truncated towards zero
}

}  // namespace
