// The system and value commands through scripts: the caption, the waits, the permissions, the
// screens, the font, backtitle and the values left in "reg".
#include "gfx/zor_rand.h"
#include "platform/window.h"
#include "script/cmd_system.h"
#include "tests/script/exec_test_util.h"

namespace zor_test {
namespace {

using SystemCommands = ExecTest;

// Runs one statement after ::START (the requests of earlier runs are forgotten).
#define RUN1(stmt)                                              \
  do {                                                          \
    Calls().TakeLog();                                          \
    Write("START", {u8"::START", stmt, u8"exit", u8"::END"}); \
    StartAfterLabel();                                          \
    Run();                                                      \
  } while (0)

// The caption is the title, or the title, a full-width dash and the memo when the memo is not
// empty.
TEST_F(SystemCommands, TitleAndMemoChangeTheCaption) {
  RUN1(u8"title(\"新しい題\")");
  EXPECT_EQ(Calls().caption, "新しい題");
  RUN1(u8"memo(\"第一章\")");
  EXPECT_EQ(Calls().caption, "新しい題 － 第一章");
  Calls().TakeLog();
  RUN1(u8"memo(\"第一章\")");  // the same caption is not set again
  EXPECT_FALSE(Calls().Logged("SetCaption:新しい題 － 第一章"));
  RUN1(u8"memo(\"\")");
  EXPECT_EQ(Calls().caption, "新しい題");
  RUN1(u8"memo(\"0123456789012345678901234567890123456789012345678901234567890123456789\")");
  // The digits run past the limit, so the memo is cut to 63 bytes.
  EXPECT_EQ(std::strlen(g_szMemo), 63u);
  RUN1(u8"title(\"T\")");
  // A new title clears the memo, so the old chapter name does not follow it.
  EXPECT_STREQ(g_szMemo, "");
}

// max and min leave the zero-based position, not the value: in (3,7,7,2) the first 7 is at 1 and
// the 2 at 3. num reads full-width digits and the full-width minus, but a half-width minus before
// a full-width digit gives 0. An argument of the wrong type gives 0 from num and a full-width zero
// from str.
TEST_F(SystemCommands, ValueCommands) {
  struct Case {
    const char8_t* stmt;
    char type;
    std::string value;
  } cases[] = {
      {u8"max(3,7,7,2)", '%', "1"},
      {u8"min(3,7,7,2)", '%', "3"},
      {u8"max(5)", '%', "0"},
      {u8"num(\"１２\")", '%', "12"},
      {u8"num(\"１２３\")", '%', "123"},
      {u8"num(\"0x1F\")", '%', "31"},
      {u8"num(\"-５\")", '%', "0"},
      {u8"num(\"－５\")", '%', "-5"},
      {u8"num(5)", '%', "0"},
      {u8"str(12)", '$', "１２"},
      {u8"str(-3)", '$', "－３"},
      {u8"str(1.5)", '$', "１．５０００００"},
      {u8"str(\"x\")", '$', "０"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.stmt));
    RUN1(c.stmt);
    EXPECT_EQ(RegType(), c.type);
    // Both result types are compared as text, so one table can hold them; the type itself is
    // checked on the line before.
    EXPECT_EQ(c.type == '$' ? RegStr() : std::to_string(RegInt()), c.value);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SystemCommands, RandSeedsWithTheClock) {
  // A fixed clock makes the draw repeatable. Seeding again with the same number and drawing once
  // must give the value the command left in reg.
  plat::headless::SetClock(123456);
  RUN1(u8"rand(100)");
  ZorSrand(123456);
  EXPECT_EQ(RegInt(), ZorRand() % 100);
  RUN1(u8"rand(\"x\")");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"デバッグ", "randコマンドの引数が不正です。"}}));
}

TEST_F(SystemCommands, WaitsAndPermissions) {
  plat::headless::SetClock(5000);
  Write("START", {u8"::START", u8"wait(500)", u8"::END"});
  StartAfterLabel();
  Pass();
  // wait does not block: it records the length and the clock at its start, and leaves the pending
  // state for later passes.
  EXPECT_EQ(Calls().pendState, PND_WAIT);
  EXPECT_EQ(Calls().waitMs, 500u);
  EXPECT_EQ(Calls().waitStart, 5000u);

  // Drops the wait left by the first script, so the next check sees only what pause does.
  Calls().pendState = PND_NONE;
  Calls().skipState = 8;
  Write("START", {u8"::START", u8"pause", u8"::END"});
  StartAfterLabel();
  Pass();
  EXPECT_EQ(Calls().pendState, PND_NONE);  // skipping: no wait
  // The same script runs again with only the skip state changed, so the different outcome comes
  // from skipping alone.
  Calls().skipState = 1;
  StartAfterLabel();
  Pass();
  EXPECT_EQ(Calls().pendState, PND_CLICK);

  RUN1(u8"saveenable");
  EXPECT_EQ(Calls().saveEnabled, 1);
  RUN1(u8"loadenable");
  EXPECT_EQ(Calls().loadEnabled, 1);
  // Both permissions are 1 by now, so a disable command that took effect would show as 0.
  g_nScriptMode = 1;  // outside mode 0 they do nothing
  RUN1(u8"savedisable");
  RUN1(u8"loaddisable");
  EXPECT_EQ(Calls().saveEnabled, 1);
  EXPECT_EQ(Calls().loadEnabled, 1);
  // mode itself must work outside mode 0, or a script could not get back to it.
  RUN1(u8"mode(0)");
  EXPECT_EQ(g_nScriptMode, 0);
  RUN1(u8"skipdisable");
  EXPECT_EQ(Calls().skipState, 0);
  RUN1(u8"skipenable");
  EXPECT_EQ(Calls().skipState, 1);
  // The argument ends up as a flag: 2 is stored as 1, and 0 as 0.
  RUN1(u8"readal(2)");
  EXPECT_EQ(Calls().readAlreadyMark, 1);
  RUN1(u8"readal(0)");
  EXPECT_EQ(Calls().readAlreadyMark, 0);
}

TEST_F(SystemCommands, FloatOpensTheScreens) {
  // float(i) belongs to entry i - 1, so float(1) opens the save menu and float(9) the
  // configuration.
  const char* expect[] = {"OpenSaveMenu", "OpenLoadMenu", "RunCGMode", "RunHMode", "RunBGMMode", "RunEndMode",
                          "QuickSave", "QuickLoad", "RunConfigMode"};
  // Without this float(7) would log no quick save and the loop would fail there.
  Calls().saveEnabled = 1;
  for (int i = 1; i <= 9; ++i) {
    Calls().TakeLog();
    std::u8string stmt = u8"float(" + std::u8string(reinterpret_cast<const char8_t*>(std::to_string(i).c_str())) + u8")";
    RUN1(stmt);
    EXPECT_TRUE(Calls().Logged(expect[i - 1])) << i;
  }
  Calls().saveEnabled = 0;
  Calls().TakeLog();
  RUN1(u8"float(7)");  // quick save only when saving is allowed
  EXPECT_FALSE(Calls().Logged("QuickSave"));
  // The second argument picks the page but is not passed through as it stands: 5 arrives as page
  // 2.
  for (auto [arg, page] : {std::pair{u8"0", 0}, {u8"1", 1}, {u8"5", 2}}) {
    Calls().TakeLog();
    RUN1(u8"float(10," + std::u8string(arg) + u8")");
    EXPECT_TRUE(Calls().Logged("RunStigmaMode:" + std::to_string(page)));
  }
}

TEST_F(SystemCommands, FontChangesOnlyWhenSomethingDiffers) {
  // Matches the height in the first fnt call, so that call has nothing to change and the log holds
  // only the close request from RUN1's exit.
  Calls().fontHeight = 24;
  RUN1(u8"fnt(24,0,0,0)");
  EXPECT_TRUE(Calls().TakeLog() == (std::vector<std::string>{"PostClose"}));
  RUN1(u8"fnt(28,0xFF,2,0x123)");
  // The last number packs the outline width into the top byte and its colour below: width 2 and
  // 0x123 give 0x02000123.
  EXPECT_TRUE(Calls().Logged("RemakeFont:28,255," + std::to_string((2u << 24) | 0x123u)));
  Calls().TakeLog();
  RUN1(u8"fnt(28,0xFF,0,0x456)");  // a zero outline width leaves the outline: nothing differs
  for (const std::string& l : Calls().log) EXPECT_NE(l.rfind("RemakeFont", 0), 0u) << l;
  RUN1(u8"fnt(30,0xFF,0,0x456)");
  // The height goes from 28 to 30, which forces a remake, yet the zero width still keeps the old
  // outline, so 0x123 appears and 0x456 does not.
  EXPECT_TRUE(Calls().Logged("RemakeFont:30,255," + std::to_string((2u << 24) | 0x123u)));
}

TEST_F(SystemCommands, BacktitleReturnsToTheTitleScript) {
  Write("TITLE", {u8"::START", u8"skipped", u8"%dbg=1", u8"debug(\"title\")", u8"exit", u8"::END"});
  // backtitle runs two calls deep, inside a ^gsb and a ^jsb, so the frame check below shows that
  // both were dropped.
  Write("START", {u8"::START", u8"^gsb(.S)", u8"::S", u8"^jsb(l)", u8":l", u8"backtitle", u8"::END"});
  std::snprintf(g_szTitle, sizeof g_szTitle, "T");
  StartAfterLabel();
  Calls().skipState = 8;
  Pass();
  EXPECT_EQ(Calls().pendState, PND_MOVIE);
  // The skipping state 8 set before the pass falls back to 1, the value skipenable gives.
  EXPECT_EQ(Calls().skipState, 1);
  EXPECT_EQ(FrameNames(), (std::vector<std::string>{"top"}));
  EXPECT_STREQ(g_szScriptFile, "TITLE");
  EXPECT_STREQ(g_szLabel, "START");
  EXPECT_STREQ(g_szSubLabel, "");
  auto log = Calls().TakeLog();
  // The log is filtered down to these seven requests before the comparison. Others may stand
  // between them, but a missing, repeated or misplaced one fails.
  const std::vector<std::string> order = {"StopForTitle", "StopAvi", "ClearBacklog", "SaveReadAlready", "SetCaption:T",
                                          "InstallResetScene", "SyncNudePatch"};
  std::vector<std::string> seen;
  for (const auto& l : log) {
    if (std::find(order.begin(), order.end(), l) != order.end()) seen.push_back(l);
  }
  EXPECT_EQ(seen, order);
  // The scene reset releases the script, which begins with the second statement after START.
  Run();
  EXPECT_EQ(Debug(), (std::vector<std::string>{"title"}));
}

TEST_F(SystemCommands, ExitAndClearBacklog) {
  RUN1(u8"clrbacklog");
  EXPECT_TRUE(Calls().Logged("ClearBacklog"));
  // This request comes from the exit statement that RUN1 appends.
  EXPECT_TRUE(Calls().Logged("PostClose"));
}

}  // namespace
}  // namespace zor_test

namespace zor_test {
namespace {

// Default handling is enough here: it stores the caption that GetWindowText reads back.
plat::LRESULT PlainProc(plat::HWND h, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp) {
  return plat::DefWindowProc(h, msg, wp, lp);
}

// Before the game object installs its calls, the caption and the quit request reach the window.
TEST_F(SystemCommands, CaptionAndQuitReachTheMainWindow) {
  plat::WNDCLASSEX wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "ZOR";
  ASSERT_NE(plat::RegisterClassEx(&wc), 0);
  g_hWnd = plat::CreateWindowEx(0, "ZOR", "Halvenmoor", plat::WS_POPUP | plat::WS_CAPTION, 0, 0, 1280, 720, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(g_hWnd, nullptr);
  RUN1(u8"memo(\"章\")");
  char title[256];
  plat::GetWindowText(g_hWnd, title, sizeof title);
  EXPECT_STREQ(title, "Halvenmoor － 章");
  plat::MSG m;
  // The loop drains the whole queue, and the |= keeps a WM_CLOSE that was found before other
  // messages.
  bool closeQueued = false;
  while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) closeQueued |= m.message == plat::WM_CLOSE;
  EXPECT_TRUE(closeQueued);
  // The handle is global, so it is cleared along with the window; later tests would otherwise act
  // on a destroyed one.
  plat::DestroyWindow(g_hWnd);
  g_hWnd = nullptr;
}

}  // namespace
}  // namespace zor_test
