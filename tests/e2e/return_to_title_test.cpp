// Menu command 112 in the real binary: the question, NO leaving the story where it was, YES
// starting the title script with the game's title in the window's title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/script_writer.h"
#include "tests/support/text.h"

namespace {

using zor_test::Utf8;

struct GameRun {
  zor_test::ProcessResult result;
  std::string transcript;
};

GameRun RunGame(const std::string& timeline, const std::string& answers, const char* maxMs) {
  const std::string dir = zor_test::MakeTempFolder("totitle");
  const std::string start = zor_test::ScriptText(
      {u8"::START", u8"skipped", u8"mode(1)", u8"%dbg=1", u8"memo(\"Chapter\")", u8"wnd(1)", u8"テキスト",
       u8"debug(\"story\")", u8"pause", u8"::END"});
  const std::string title = zor_test::ScriptText(
      {u8"::START", u8"skipped", u8"%dbg=1", u8"debug(\"title\")", u8"pause", u8"pause", u8"::END"});
  EXPECT_TRUE(zor_test::WriteScriptTxt(dir, "START", start));
  EXPECT_TRUE(zor_test::WriteScriptTxt(dir, "TITLE", title));
  std::ofstream(dir + "/setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
  std::ofstream(dir + "/timeline.txt") << timeline;
  std::filesystem::create_symlink(ZOR_BINARY, dir + "/zor");
  const char* asan = std::getenv("ASAN_OPTIONS");
  GameRun r;
  r.result = zor_test::RunProcess({"timeout", "-k", "5", "60", dir + "/zor"},
                                  {{"ZOR_PLATFORM", "headless"},
                                   {"ZOR_TIMELINE", dir + "/timeline.txt"},
                                   {"ZOR_TRANSCRIPT", dir + "/transcript.txt"},
                                   {"ZOR_ANSWERS", answers},
                                   {"ZOR_MAX_MS", maxMs},
                                   {"XDG_RUNTIME_DIR", dir},
                                   {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=1"}});
  r.transcript = zor_test::ReadStoryTranscript(dir + "/transcript.txt");
  return r;
}

std::string DebugBox(const std::string& text) { return Utf8(u8"box debugコマンド実行 | ") + text + "\n"; }

// The story is at its text prompt (start-up takes about two seconds); the menu command comes at
// 4000, and a click at 5000 would take the story on.
TEST(ReturnToTitle, NoLeavesTheStoryAndYesStartsTheTitleScript) {
  const std::string kQuestion = Utf8(u8"box 確認 | タイトルに戻ります。よろしいですか？\n");
  const std::string kHead = Utf8(u8"title Halvenmoor\ntitle Halvenmoor － Chapter\ntext  | テキスト\n");
  const std::string timeline = "4000 menu 112\n5000 click 640 300\n";
  GameRun no = RunGame(timeline, "cancel", "6000");
  EXPECT_EQ(no.result.status, 0) << no.result.output;
  EXPECT_EQ(no.transcript, kHead + kQuestion + DebugBox("story") + "exit 0\n");
  GameRun yes = RunGame(timeline, "ok", "6000");
  EXPECT_EQ(yes.result.status, 0) << yes.result.output;
  EXPECT_EQ(yes.transcript, kHead + kQuestion + "title Halvenmoor\n" + DebugBox("title") + "exit 0\n");
}

}  // namespace
