// The real binary plays its story: START from whichever source the loader finds, its title,
// debug boxes, waits and exit in the headless transcript.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/script_writer.h"
#include "tests/support/text.h"

namespace {

using zor_test::Utf8;

enum class Source { kTxt, kScr, kArchive };

struct StoryResult {
  zor_test::ProcessResult result;
  std::string transcript;
};

StoryResult RunStory(const std::vector<std::u8string>& lines, const std::string& timeline,
             std::vector<std::pair<std::string, std::string>> env = {}, Source source = Source::kTxt) {
  const std::string dir = zor_test::MakeTempFolder("story");
  std::vector<std::u8string> all = {u8"::START", u8"skipped"};
  for (const std::u8string& l : lines) all.push_back(l);
  all.emplace_back(u8"::END");
  const std::string text = zor_test::ScriptText(all);
  if (source == Source::kTxt) { EXPECT_TRUE(zor_test::WriteScriptTxt(dir, "START", text)); }
  if (source == Source::kScr) { EXPECT_TRUE(zor_test::WriteScriptScr(dir, "START", text)); }
  if (source == Source::kArchive) { EXPECT_TRUE(zor_test::WriteScriptArchive(dir + "/SCR.QVA", {{"START", text}})); }
  StoryResult r;
  r.result = zor_test::RunHeadlessGame(ZOR_BINARY, dir, timeline, env);
  r.transcript = zor_test::ReadStoryTranscript(dir + "/transcript.txt");
  return r;
}

const std::string kQuestion = Utf8(u8"box 確認 | 終了してもよろしいですか？\n");
std::string DebugBox(const std::string& text) { return Utf8(u8"box debugコマンド実行 | ") + text + "\n"; }

TEST(StoryRun, StartRunsFromEachSourceWithItsTitleDebugBoxesAndExit) {
  for (Source source : {Source::kTxt, Source::kScr, Source::kArchive}) {
    StoryResult r = RunStory({u8"title(\"Moor\")", u8"%dbg=1", u8"debug(\"one\")", u8"debug(\"two\")", u8"exit", u8"pause"}, "",
                     {}, source);
    EXPECT_EQ(r.result.status, 0) << r.result.output;
    EXPECT_EQ(r.transcript, "title Halvenmoor\ntitle Moor\n" + DebugBox("one") + DebugBox("two") + kQuestion + "exit 0\n")
        << static_cast<int>(source);
  }
}

// The start-up takes its time (the sound channels start one after another), so the timed parts
// count from a click the story waits for, well after it.
TEST(StoryRun, AWaitTakesItsVirtualMilliseconds) {
  for (auto [maxMs, shown] : std::vector<std::pair<const char*, bool>>{{"4900", false}, {"5200", true}}) {
    StoryResult r = RunStory({u8"mode(1)", u8"%dbg=1", u8"pause", u8"wait(1000)", u8"debug(\"after\")", u8"pause"},
                             "4000 click 640 300\n", {{"ZOR_MAX_MS", maxMs}});
    EXPECT_EQ(r.result.status, 0) << r.result.output;
    EXPECT_EQ(r.transcript, "title Halvenmoor\n" + std::string(shown ? DebugBox("after") : "") + "exit 0\n") << maxMs;
  }
}

TEST(StoryRun, CtrlHeldEndsTheWaitsAndTheCloseBoxStillEndsALoopingScript) {
  std::vector<std::u8string> waits = {u8"%dbg=1", u8"wait(60000)", u8"wait(60000)", u8"debug(\"skipped\")"};
  for (int i = 0; i < 300; ++i) waits.push_back(u8"wait(60000)");  // more than Ctrl is held for
  StoryResult held = RunStory(waits, "4000 key down 0x1D\n4200 key up 0x1D\n", {{"ZOR_MAX_MS", "6000"}});
  EXPECT_EQ(held.transcript, "title Halvenmoor\n" + DebugBox("skipped") + "exit 0\n");
  // A script that never waits keeps answering the window.
  StoryResult loop = RunStory({u8"mode(1)", u8"var%a", u8"pause", u8"^wh(%a>=0)", u8"%a=1", u8"^endw"},
                              "4000 click 640 300\n4100 close\n");
  EXPECT_EQ(loop.result.status, 0) << loop.result.output;
  EXPECT_EQ(loop.transcript, "title Halvenmoor\n" + kQuestion + "exit 0\n");
}

// A text line in a window, a click, then a wait: the wait takes its time after the click and the
// script goes on by itself; a choice after a clicked text waits for the choice.
TEST(StoryRun, TextClickWaitAndTextClickChoiceBehaveAsThePlayerExpects) {
  // The transcript's story lines: the text when it starts typing, the list when it is shown.
  const std::string kText = zor_test::Utf8(u8"text  | テキスト\n");
  const std::string kChoices = zor_test::Utf8(u8"choices はい | いいえ\n");
  const std::vector<std::u8string> wait = {u8"mode(1)", u8"%dbg=1", u8"wnd(1)", u8"テキスト",
                                           u8"wait(1000)", u8"debug(\"after\")", u8"pause"};
  for (auto [maxMs, shown] : std::vector<std::pair<const char*, bool>>{{"4900", false}, {"5200", true}}) {
    StoryResult r = RunStory(wait, "4000 click 640 300\n", {{"ZOR_MAX_MS", maxMs}});
    EXPECT_EQ(r.result.status, 0) << r.result.output;
    EXPECT_EQ(r.transcript, "title Halvenmoor\n" + kText + std::string(shown ? DebugBox("after") : "") + "exit 0\n") << maxMs;
  }
  StoryResult unclicked = RunStory(wait, "", {{"ZOR_MAX_MS", "6000"}});
  EXPECT_EQ(unclicked.transcript, "title Halvenmoor\n" + kText + "exit 0\n") << "the text waits for the player";

  const std::vector<std::u8string> choice = {u8"mode(1)", u8"%dbg=1", u8"wnd(1)", u8"テキスト",
                                             u8"/はい/いいえ//", u8"debug(\"chosen\")", u8"pause"};
  StoryResult waiting = RunStory(choice, "4000 click 640 300\n", {{"ZOR_MAX_MS", "6000"}});
  EXPECT_EQ(waiting.transcript, "title Halvenmoor\n" + kText + kChoices + "exit 0\n") << "the choice list waits";
  const std::string kChoose = "4000 click 640 300\n4500 key down 0xD0\n4550 key up 0xD0\n4700 key down 0x1C\n4750 key up 0x1C\n";
  StoryResult chosen = RunStory(choice, kChoose, {{"ZOR_MAX_MS", "6000"}});
  EXPECT_EQ(chosen.transcript, "title Halvenmoor\n" + kText + kChoices + "chosen 0\n" + DebugBox("chosen") + "exit 0\n");

  // What follows the choice waits as it would anywhere: the end of the choice's page, run by the
  // next effect step, leaves the script's own wait alone.
  struct AfterChoice {
    std::u8string wait;
    std::string extra, maxMs;
    bool shown;
  };
  for (const AfterChoice& c : std::vector<AfterChoice>{{u8"wait(1000)", "", "5500", false},
                                                       {u8"wait(1000)", "", "6000", true},
                                                       {u8"pause", "", "6500", false},
                                                       {u8"pause", "5500 click 640 300\n", "6500", true}}) {
    StoryResult r = RunStory({u8"mode(1)", u8"%dbg=1", u8"wnd(1)", u8"テキスト", u8"/はい/いいえ//", c.wait,
                              u8"debug(\"after\")", u8"pause"},
                             kChoose + c.extra, {{"ZOR_MAX_MS", c.maxMs}});
    EXPECT_EQ(r.result.status, 0) << r.result.output;
    EXPECT_EQ(r.transcript, "title Halvenmoor\n" + kText + kChoices + "chosen 0\n" +
                                std::string(c.shown ? DebugBox("after") : "") + "exit 0\n")
        << Utf8(c.wait.c_str()) << " " << c.maxMs;
  }
}

}  // namespace
