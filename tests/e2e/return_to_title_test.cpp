// Menu command 112 in the real binary: the question, NO leaving the story where it was, YES
// starting the title script with the game's title in the window's title, music held by a game
// save playing on into the title, the ambient sound stopped and forgotten, no backlog and none
// of the story's text left on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "save/game_save_stage.h"
#include "tests/save/game_save_stage_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/sound_writer.h"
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

// A quick save of the story "STORY" at its second statement, with music (looping, held when
// hold is not 0) and looping ambient sound; START sets up a window with white text and loads it
// at once. The question comes at 4000; the window is captured at 4800 and, after the wheel,
// the backlog at 5400.
struct HeldRun {
  GameRun run;
  plat::Picture window, backlog;
  GameSaveStage titleSave;  // the quick save the title script makes
  bool titleSaved = false;
};

HeldRun RunHeldMusic(uint32_t hold, const std::string& answers) {
  const std::string dir = zor_test::MakeTempFolder("totitle_held");
  EXPECT_TRUE(zor_test::WriteScriptTxt(
      dir, "START", zor_test::ScriptText({u8"::START", u8"skipped", u8"mode(1)", u8"wnd(1)", u8"wnd(0,POS,100,440)",
                                         u8"wnd(0,SIZE,1080,260)", u8"wnd(0,TXT,40,30,8,0,6,24)",
                                         u8"fnt(24,0xFFFFFF,2,0)", u8"float(8)", u8"::END"})));
  EXPECT_TRUE(zor_test::WriteScriptTxt(
      dir, "STORY",
      zor_test::ScriptText({u8"::START", u8"skipped", u8"[アキラ]「テキスト」", u8"debug(\"story\")", u8"pause", u8"::END"})));
  // The title saves at once, so that the test sees what the return left in the records, then
  // types one line of its own.
  EXPECT_TRUE(zor_test::WriteScriptTxt(
      dir, "TITLE",
      zor_test::ScriptText({u8"::START", u8"skipped", u8"float(7)", u8"debug(\"title\")", u8"タイトル", u8"pause",
                            u8"::END"})));
  zor_test::SectionBytes save = zor_test::EmptySections();
  zor_test::GameSaveHeader h;
  h.memo = "Chapter", h.file = "STORY", h.label = "START", h.line = 2;
  h.bgmMode = 2, h.bgmHold = hold, h.bgm = "bgm01.ogg";
  h.envMode = 2, h.env = "amb.ogg";
  save.part[zor_test::kHead] = zor_test::GameSaveHeaderBytes(h);
  zor_test::AppendPadded(&save.part[zor_test::kStk], "top");
  // The saved variables replace the running game's: reg, and dbg on for the debug boxes.
  for (const char* name : {"reg", "dbg"}) {
    zor_test::AppendPadded(&save.part[zor_test::kVar], name);
    zor_test::Words(&save.part[zor_test::kVar], {'%', name[0] == 'd' ? 1 : 0});
  }
  std::filesystem::create_directories(dir + "/save");
  EXPECT_TRUE(zor_test::WriteHostFile(dir + "/save/file101.dat", save.File()));
  for (const char* d : {"bgm", "se"}) std::filesystem::create_directories(dir + "/" + d);
  // Long enough that neither comes to its end (and starts again) within the run.
  EXPECT_TRUE(zor_test::WriteHostFile(dir + "/bgm/bgm01.ogg",
                                      zor_test::WriteOgg(zor_test::Tone(8 * 44100, 44100, 2, 440), 44100, 2)));
  EXPECT_TRUE(zor_test::WriteHostFile(dir + "/se/amb.ogg",
                                      zor_test::WriteOgg(zor_test::Tone(8 * 22050, 22050, 2, 220), 22050, 2)));
  std::ofstream(dir + "/setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
  std::ofstream(dir + "/timeline.txt") << "4000 menu 112\n4800 capture " << dir << "/window.png\n5000 wheel 1\n5400 capture "
                                       << dir << "/backlog.png\n";
  std::filesystem::create_symlink(ZOR_BINARY, dir + "/zor");
  const char* asan = std::getenv("ASAN_OPTIONS");
  HeldRun r;
  r.run.result = zor_test::RunProcess({"timeout", "-k", "5", "60", dir + "/zor"},
                                      {{"ZOR_PLATFORM", "headless"},
                                       {"ZOR_TIMELINE", dir + "/timeline.txt"},
                                       {"ZOR_TRANSCRIPT", dir + "/transcript.txt"},
                                       {"ZOR_ANSWERS", answers},
                                       {"ZOR_MAX_MS", "5600"},
                                       {"XDG_RUNTIME_DIR", dir},
                                       {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=1"}});
  r.run.transcript = zor_test::ReadStoryTranscript(dir + "/transcript.txt");
  EXPECT_TRUE(plat::ReadPng(dir + "/window.png", &r.window));
  EXPECT_TRUE(plat::ReadPng(dir + "/backlog.png", &r.backlog));
  std::ifstream in(dir + "/save/file101.dat", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  GameSaveLimits roomy;
  roomy.windows = roomy.sprites = roomy.buttons = roomy.gauges = roomy.choices = 64;
  roomy.logLine = roomy.markText = roomy.textBuffer = 1 << 16;
  r.titleSaved = ParseGameSave(bytes.data(), bytes.size(), roomy, &r.titleSave, nullptr) ==
                     GameSaveError::kNone &&
                 r.titleSave.scriptFile == "TITLE";
  return r;
}

// Lit pixels of a band of the picture (0 when the picture is missing).
int LitIn(const plat::Picture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1 && y < p.height; ++y)
    for (int x = x0; x < x1 && x < p.width; ++x) n += (p.pixels[static_cast<size_t>(y) * p.width + x] & 0xFFFFFF) != 0;
  return n;
}
// The window's two text lines (the speaker's, then the words). The backlog page: the title's
// line stands at its top, the story's speaker and words start one line lower.
int WindowLine(const plat::Picture& p, int line) { return LitIn(p, 140, 468 + 31 * line, 400, 497 + 31 * line); }
int BacklogTop(const plat::Picture& p) { return LitIn(p, 30, 20, 300, 50); }
int BacklogStory(const plat::Picture& p) { return LitIn(p, 30, 50, 300, 105); }

TEST(ReturnToTitle, HeldMusicPlaysIntoTheTitleWhichStartsWithoutTheStory) {
  const std::string kLoad = Utf8(u8"box 確認 | ロードします。よろしいですか？\n");
  const std::string kQuestion = Utf8(u8"box 確認 | タイトルに戻ります。よろしいですか？\n");
  // The music and the ambient sound at the first start's attenuations.
  const std::string kStory = "title Halvenmoor \xEF\xBC\x8D Chapter\nsound 0 bgm01.ogg\nsound 0 atten 60\nsound 1 amb.ogg\n"
                             "sound 1 atten 50\n" +
                             Utf8(u8"text アキラ | 「テキスト」\n");
  const std::string kHead = "title Halvenmoor\n" + kLoad + kStory + kQuestion;
  const std::string kTitle = "title Halvenmoor\n" + DebugBox("title") + Utf8(u8"text  | タイトル\n") + "exit 0\n";

  // NO: the story, its sounds and its page stay; the wheel opens the backlog on the story's page.
  HeldRun no = RunHeldMusic(1, "ok,cancel");
  EXPECT_EQ(no.run.result.status, 0) << no.run.result.output;
  EXPECT_EQ(no.run.transcript, kHead + "exit 0\n");
  EXPECT_GT(WindowLine(no.window, 0), 0);
  EXPECT_GT(WindowLine(no.window, 1), 0);
  EXPECT_GT(BacklogStory(no.backlog), 0);

  // YES with the music held: only the ambient sound stops. The title's line has no speaker and
  // starts a page of its own: one line in the window, one in the backlog.
  HeldRun held = RunHeldMusic(1, "ok,ok");
  EXPECT_EQ(held.run.result.status, 0) << held.run.result.output;
  EXPECT_EQ(held.run.transcript, kHead + "sound 1 stop\n" + kTitle);
  EXPECT_GT(WindowLine(held.window, 0), 0);
  EXPECT_EQ(WindowLine(held.window, 1), 0);
  EXPECT_GT(BacklogTop(held.backlog), 0);
  EXPECT_EQ(BacklogStory(held.backlog), 0);
  // What the title's save keeps: the held music, no ambient sound, no page of the story.
  ASSERT_TRUE(held.titleSaved);
  EXPECT_EQ(held.titleSave.bgm.mode, 2u);
  EXPECT_EQ(held.titleSave.bgm.hold, 1u);
  EXPECT_EQ(held.titleSave.bgm.name, "bgm01.ogg");
  EXPECT_EQ(held.titleSave.env.mode, 0u);
  EXPECT_EQ(held.titleSave.env.name, "");
  EXPECT_EQ(held.titleSave.logLine, "");

  // YES with music that is not held: it stops too, and the title's save has none playing.
  HeldRun plain = RunHeldMusic(0, "ok,ok");
  EXPECT_EQ(plain.run.result.status, 0) << plain.run.result.output;
  EXPECT_EQ(plain.run.transcript, kHead + "sound 0 stop\nsound 1 stop\n" + kTitle);
  ASSERT_TRUE(plain.titleSaved);
  EXPECT_EQ(plain.titleSave.bgm.mode, 0u);
}

}  // namespace
