// The shell's small services: the version box, the maker's page, the content flag with
// %Mode01, and the script variables the status screen reads and writes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/WriteBmpFile.h"
#include "app/content_flag.h"
#include "base/globals.h"
#include "app/official_page.h"
#include "app/script_vars.h"
#include "app/version_box.h"
#include "platform/cp932.h"
#include "platform/dialog.h"
#include "platform/fault.h"
#include "platform/headless/driver.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "script/builtin_vars.h"
#include "script/cmd_system.h"
#include "script/named_node.h"
#include "script/script_context.h"
#include "script/script_lists.h"
#include "tests/support/scr_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

int g_noAutoMinimizeSeen = 0;
// Points at the flag the running test passes to ShowVersionDialog, since the window procedure has
// no other way to reach that local variable.
int* g_flag = nullptr;

// The posted WM_USER + 1 is handled while ShowVersionDialog is still waiting for an answer. That
// is the one moment when the flag can be seen raised, so it is copied first and OK is clicked
// afterwards.
plat::LRESULT Proc(plat::HWND h, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp) {
  if (msg == plat::WM_USER + 1) {
    g_noAutoMinimizeSeen = *g_flag;
    plat::POINT p;
    EXPECT_TRUE(plat::DialogButtonPoint(h, 1001, &p));
    plat::headless::ClickClient(p.x, p.y);
  }
  return plat::DefWindowProc(h, msg, wp, lp);
}

class ShellServicesTest : public ::testing::Test {
 protected:
  // The code under test works on globals, so each test gets a fresh window, empty script lists and
  // a base folder inside its own temporary directory. Exports therefore land under dir_ and not in
  // a real game folder.
  void SetUp() override {
    plat::WNDCLASSEX wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "ZOR";
    ASSERT_NE(plat::RegisterClassEx(&wc), 0);
    menu_ = plat::LoadMenu(nullptr, 101);
    hwnd_ = plat::CreateWindowEx(0, "ZOR", "Halvenmoor", plat::WS_POPUP | plat::WS_CAPTION, 0, 0, 1286, 761, nullptr,
                                 menu_, nullptr, nullptr);
    g_hWnd = hwnd_;
    plat::ShowWindow(hwnd_, plat::SW_SHOW);
    plat::CopyCut(g_szBaseDir, sizeof g_szBaseDir, dir_.path());
    fs::create_directories(dir_ / "save");
    ScrFreeLists();
    ScrEmptyLists();
    std::strcpy(g_szTitle, "Halvenmoor");
    InstallScrRecorder();
  }
  // The globals are cleared as well as the window destroyed, so that no later test finds a stale
  // handle or a path to a removed folder.
  void TearDown() override {
    ScrFreeLists();
    plat::DestroyWindow(hwnd_);
    plat::DestroyMenu(menu_);
    g_hWnd = nullptr;
    g_szBaseDir[0] = 0;
  }
  zor_test::TempDir dir_;
  plat::HMENU menu_ = nullptr;
  plat::HWND hwnd_ = nullptr;
};

TEST_F(ShellServicesTest, VersionBoxShowsTheCurrentTitleAndClosesByReturnEscOrOk) {
  std::strcpy(g_szTitle, "Halvenmoor － 第一章");  // a title the script changed
  int noAutoMinimize = 0;
  g_flag = &noAutoMinimize;
  struct {
    int how;  // 0 Return, 1 Esc, 2 a click on OK
    plat::INT_PTR result;
  } cases[] = {{0, 1001}, {1, plat::IDCANCEL}, {2, 1001}};
  for (auto& c : cases) {
    // Only the click case posts the message that sets this again, so it has to stay last in the
    // table: the check after the loop reads what that round left.
    g_noAutoMinimizeSeen = 0;
    // The input is queued before the call because ShowVersionDialog returns only once the box is
    // closed.
    if (c.how == 0) plat::headless::KeyDown(plat::DIK_RETURN);
    if (c.how == 1) plat::headless::KeyDown(plat::DIK_ESCAPE);
    if (c.how == 2) plat::PostMessage(hwnd_, plat::WM_USER + 1, 0, 0);
    ShowVersionDialog(hwnd_, &noAutoMinimize);
    EXPECT_EQ(noAutoMinimize, 0);
    EXPECT_FALSE(plat::DialogActive());
    auto boxes = plat::headless::TakeDialogs();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].id, 151);
    EXPECT_EQ(boxes[0].caption, "バージョン情報");
    EXPECT_EQ(boxes[0].result, c.result) << c.how;
    ASSERT_EQ(boxes[0].items.size(), 4u);
    EXPECT_EQ(boxes[0].items[0], std::make_pair(1011, std::string("Halvenmoor － 第一章")));
    EXPECT_EQ(boxes[0].items[1], std::make_pair(1012, std::string("Ver.1.00")));
    EXPECT_EQ(boxes[0].items[3], std::make_pair(1001, std::string("OK")));
  }
  EXPECT_EQ(g_noAutoMinimizeSeen, 1);  // set while the box was open
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

TEST_F(ShellServicesTest, TheMakersPageOpensOnlyAsAWebAddress) {
  EXPECT_EQ(OpenOfficialPage(), 1);
  struct {
    const char* address;
    int opened;
  } cases[] = {
      {"http://example.org/a?b=c", 1},
      {"HTTPS://example.org/", 1},
      {"file:///etc/passwd", 0},
      {"javascript:alert(1)", 0},
      {"\\home\\u\\game\\run.exe", 0},
      {"https://", 0},
      {"https:///etc/passwd", 0},
      {"https://a.example/ --help", 0},
      {"https://a.example/\n", 0},
      {"", 0},
  };
  for (auto& c : cases) EXPECT_EQ(OpenOfficialPage(c.address), c.opened) << c.address;
  // Refused addresses leave no request at all. The first entry comes from the call without an
  // argument, which opens g_szOfficialPageUrl.
  std::vector<std::string> want = {g_szOfficialPageUrl, "http://example.org/a?b=c", "HTTPS://example.org/"};
  EXPECT_EQ(plat::headless::ShellRequests(), want);
}

TEST_F(ShellServicesTest, ContentFlagIsMirroredIntoMode01AndTheCheckMark) {
  ScrCreateBuiltins();  // the result register "reg" that `global` answers in
  int flag = 0, setting = 0;
  // Empties the log of what ScrCreateBuiltins recorded, so that the SaveGlobalVars entry looked
  // for below can only come from SyncContentFlag.
  ScrGetRecorder().TakeLog();
  SyncContentFlag(menu_, flag);
  // Starts at -1 so that the 0 read back is known to have been written.
  int32_t v = -1;
  EXPECT_EQ(GetScriptVariable("Mode01", 1, &v), nullptr);
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(ScrGetRecorder().Logged("SaveGlobalVars"));  // global.dat is asked for
  // The menu of the program has no item 33003: the mark goes nowhere and nothing else changes.
  EXPECT_EQ(plat::GetMenuState(menu_, 33003, plat::MF_BYCOMMAND), plat::kMenuNotFound);

  // A menu that does have item 33003, to see the check mark follow the flag in both directions.
  plat::HMENU withItem = plat::CreateMenu();
  plat::AppendMenu(withItem, plat::MF_STRING, 33003, "x");
  ToggleContentFlag(withItem, &flag, &setting);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(setting, 1);
  GetScriptVariable("Mode01", 1, &v);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(plat::GetMenuState(withItem, 33003, plat::MF_BYCOMMAND) & plat::MF_CHECKED, plat::MF_CHECKED);
  ToggleContentFlag(withItem, &flag, &setting);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(setting, 0);
  GetScriptVariable("Mode01", 1, &v);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(plat::GetMenuState(withItem, 33003, plat::MF_BYCOMMAND) & plat::MF_CHECKED, 0u);
  int count = 0;
  // Walks the whole list because a lookup by name would not reveal a second node called Mode01.
  for (NamedNode* n = g_pGlobalVars->m_pHead; n; n = n->m_pNext) count += std::strcmp(n->m_szName, "Mode01") == 0;
  EXPECT_EQ(count, 1);  // declared once, then set
  plat::DestroyMenu(withItem);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

// The second argument picks the list: 0 for the root context, 1 for the globals. A '%' variable
// answers through v and returns null, a '$' variable returns its text and sets v to 0, and a '!'
// variable returns null with v at 0.
TEST_F(ShellServicesTest, ScriptVariablesByExactName) {
  int32_t seven = 7, three = 3;
  float f = 1.5f;
  NamedListAppend("reg", &g_RootContext.m_Vars, '%', &three);
  NamedListAppend("hp", &g_RootContext.m_Vars, '%', &seven);
  NamedListAppend("name", &g_RootContext.m_Vars, '$', "アリス");
  NamedListAppend("rate", &g_RootContext.m_Vars, '!', &f);
  NamedListAppend("hp", g_pGlobalVars, '%', &three);
  int32_t v = -1;
  EXPECT_EQ(GetScriptVariable("hp", 0, &v), nullptr);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(GetScriptVariable("hp", 1, &v), nullptr);
  EXPECT_EQ(v, 3);
  EXPECT_STREQ(GetScriptVariable("name", 0, &v), "アリス");
  EXPECT_EQ(v, 0);
  // v is already 0 from the string lookup, so it is reset to show that the float lookup writes 0
  // too.
  v = -1;
  EXPECT_EQ(GetScriptVariable("rate", 0, &v), nullptr);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(GetScriptVariable("HP", 0, &v), nullptr);  // case matters
  // "name" exists only in the root context: a global lookup does not fall back to it.
  EXPECT_EQ(GetScriptVariable("name", 1, &v), nullptr);

  EXPECT_EQ(SetScriptIntVariable("hp", 42), 1);
  GetScriptVariable("hp", 0, &v);
  EXPECT_EQ(v, 42);
  // Setting an integer neither converts a string variable nor, just below, creates a missing one.
  // Both return 0 and leave the list as it was.
  EXPECT_EQ(SetScriptIntVariable("name", 1), 0);
  EXPECT_STREQ(GetScriptVariable("name", 0, &v), "アリス");
  EXPECT_EQ(SetScriptIntVariable("missing", 1), 0);
  EXPECT_EQ(NamedListFind(&g_RootContext.m_Vars, "missing"), nullptr);
}

TEST_F(ShellServicesTest, AFailedExportLeavesNothingSoTheNextExportOfTheNameWrites) {
  const char bytes[] = "BMpicture";
  EXPECT_EQ(WriteBmpFile(nullptr, "a.bmp", bytes, 0), 0);  // nothing written
  EXPECT_FALSE(fs::exists(dir_ / "save/bmp/a.bmp"));
  // The fault stays on until it is switched off, so it covers just this one export and the later
  // ones can succeed.
  plat::SetFault(plat::Fault::kFileWrite, true);
  EXPECT_EQ(WriteBmpFile(nullptr, "a.bmp", bytes, 9), 0);
  plat::SetFault(plat::Fault::kFileWrite, false);
  EXPECT_FALSE(fs::exists(dir_ / "save/bmp/a.bmp"));
  auto boxes = plat::headless::TakeBoxes();
  // The two failed exports account for both boxes; the successful ones further down come after the
  // boxes are taken.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "出力ＢＭＰファイルの書き込みに失敗しました。");
  EXPECT_EQ(boxes[1].text, "出力ＢＭＰファイルの生成に失敗しました。");
  // The same name now succeeds, which shows that neither failure left a file in the way. The 9
  // bytes are "BMpicture" without its terminator.
  EXPECT_EQ(WriteBmpFile(nullptr, "a.bmp", bytes, 9), 1);
  EXPECT_EQ(fs::file_size(dir_ / "save/bmp/a.bmp"), 9u);
  // A script name with folders keeps only its last component, inside save\bmp.
  EXPECT_EQ(WriteBmpFile(nullptr, "..\\..\\x.bmp", bytes, 9), 1);
  EXPECT_TRUE(fs::exists(dir_ / "save/bmp/x.bmp"));
  EXPECT_FALSE(fs::exists(dir_ / "x.bmp"));
}

// A link planted in save\bmp under the exported name, pointing nowhere yet, is not followed: the
// export fails with its message and the link's target is never made.
TEST_F(ShellServicesTest, AnExportIsNeverWrittenThroughALink) {
  const char bytes[] = "BMpicture";
  ASSERT_EQ(WriteBmpFile(nullptr, "first.bmp", bytes, 9), 1);  // makes save\bmp
  // The folder must exist by now or creating the link would throw. The link dangles, so the victim
  // file can only appear if the export writes through it.
  fs::create_symlink(dir_ / "victim.bmp", dir_ / "save/bmp/b.bmp");
  EXPECT_EQ(WriteBmpFile(nullptr, "b.bmp", bytes, 9), 0);
  EXPECT_FALSE(fs::exists(dir_ / "victim.bmp"));
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "出力ＢＭＰファイルの生成に失敗しました。");
}

}  // namespace
