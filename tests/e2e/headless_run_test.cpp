// The real binary on the headless back end, driven through the ZOR_* variables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/png_writer.h"
#include "save/global_dat.h"
#include "tests/support/save_writer.h"
#include "script/named_node.h"
#include "platform/process.h"
#include "tests/support/run_process.h"
#include "tests/support/text.h"

namespace {

using zor_test::ReadTextFile;

// Without its picture the quit question's yes/no box cannot run and the question falls back to
// the plain box.
#define kNoQuitBox "screen CMsgMode open\nscreen CMsgMode -1\n"
using zor_test::RunProcess;

struct ZorRun {
  std::string dir;
  zor_test::ProcessResult result;
  std::string transcript;
};

ZorRun RunZor(const std::string& timeline, std::vector<std::pair<std::string, std::string>> env = {},
              bool withSetupIni = true, const std::function<void(const std::string&)>& prepare = nullptr) {
  ZorRun r;
  r.dir = zor_test::MakeTempFolder("e2e");
  if (prepare) prepare(r.dir);
  std::ofstream(r.dir + "/timeline.txt") << timeline;
  env.push_back({"ZOR_PLATFORM", "headless"});
  env.push_back({"ZOR_TIMELINE", r.dir + "/timeline.txt"});
  env.push_back({"ZOR_TRANSCRIPT", r.dir + "/transcript.txt"});
  env.push_back({"XDG_RUNTIME_DIR", r.dir});  // a lock of its own
  // In the sanitizer build a leak at exit makes the status non-zero, whatever the caller's options.
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back({"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=1"});
  // A game folder of its own: a link to the binary, the first script and the installation file.
  std::filesystem::create_directories(r.dir + "/txt");
  // The story waits at a pause for ever: decide is ignored in script mode 0.
  std::ofstream(r.dir + "/txt/START.TXT", std::ios::binary) << "::START\r\nskipped\r\npause\r\n::END\r\n";
  if (withSetupIni) std::ofstream(r.dir + "/setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
  std::filesystem::create_symlink(ZOR_BINARY, r.dir + "/zor");
  r.result = RunProcess({"timeout", "-k", "5", "60", r.dir + "/zor"}, env);
  r.transcript = ReadTextFile(r.dir + "/transcript.txt");
  // The brand logo (without its pictures it ends at once) runs once the sound channels have
  // started, which takes a varying part of the first seconds: its lines are checked here and left
  // out of the comparisons.
  // (A close request can arrive during its one pass, so its two lines need not be neighbours.)
  for (const std::string line : {"screen CBlandLogo open\n", "screen CBlandLogo -1\n"}) {
    size_t at = r.transcript.find(line);
    if (at != std::string::npos) r.transcript.erase(at, line.size());
  }
  EXPECT_EQ(r.transcript.find("CBlandLogo"), std::string::npos) << "the logo runs once and ends at once";
  return r;
}

TEST(HeadlessRun, OpensABlackWindowAndEndsOnTheCloseBox) {
  std::string dir = zor_test::MakeTempFolder("shot");
  ZorRun s = RunZor("100 capture " + dir + "/shot.png\n200 close\n");
  EXPECT_EQ(s.result.status, 0) << s.result.output;  // under the sanitizers: and nothing leaked
  // The close box asks the quit question; without its picture the yes/no box cannot run and the
  // question is a plain box.
  EXPECT_EQ(s.transcript, zor_test::Utf8(u8"title Halvenmoor\n" kNoQuitBox u8"box 確認 | 終了してもよろしいですか？\nexit 0\n"));
  plat::Picture pic;
  ASSERT_TRUE(plat::ReadPng(dir + "/shot.png", &pic));
  EXPECT_EQ(pic.width, 1280);
  EXPECT_EQ(pic.height, 720);
  for (uint32_t p : pic.pixels) ASSERT_EQ(p & 0xFFFFFF, 0u);
}

TEST(HeadlessRun, QuitAndTheTimeLimitEndTheRun) {
  ZorRun q = RunZor("50 quit\n");
  EXPECT_EQ(q.result.status, 0);
  EXPECT_EQ(q.transcript, "title Halvenmoor\nexit 0\n");
  ZorRun m = RunZor("", {{"ZOR_MAX_MS", "3000"}});
  EXPECT_EQ(m.result.status, 0);
  EXPECT_EQ(m.transcript, "title Halvenmoor\nexit 0\n");
}

TEST(HeadlessRun, TheStatsFileTellsThePresentationsAndTheTimePlayed) {
  // The window's first black frame is its one presentation: the story then waits at a pause. A
  // quit line is taken at the first pump at or after its millisecond.
  struct Case {
    const char* what;
    std::string timeline, maxMs;
    int atLeastMs, atMostMs;
  } cases[] = {
      {"the time limit", "", "3000", 3000, 3000},
      {"a quit line", "4000 quit\n", "", 4000, 4100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = zor_test::MakeTempFolder("stats");
    std::vector<std::pair<std::string, std::string>> env = {{"ZOR_STATS", dir + "/stats.txt"}};
    if (!c.maxMs.empty()) env.push_back({"ZOR_MAX_MS", c.maxMs});
    ZorRun r = RunZor(c.timeline, env);
    EXPECT_EQ(r.result.status, 0) << r.result.output;
    const std::string stats = ReadTextFile(dir + "/stats.txt");
    int presents = -1, ms = -1;
    ASSERT_EQ(std::sscanf(stats.c_str(), "presents %d\nms %d\n", &presents, &ms), 2) << stats;
    EXPECT_EQ(presents, 1) << stats;
    EXPECT_GE(ms, c.atLeastMs) << stats;
    EXPECT_LE(ms, c.atMostMs) << stats;
  }
}

TEST(HeadlessRun, TheStatsFileIsWrittenOnSigusr1WhileTheRunGoesOn) {
  const std::string dir = zor_test::MakeTempFolder("sigusr1");
  std::filesystem::create_directories(dir + "/txt");
  std::ofstream(dir + "/txt/START.TXT", std::ios::binary) << "::START\r\nskipped\r\npause\r\n::END\r\n";
  std::ofstream(dir + "/setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
  std::filesystem::create_symlink(ZOR_BINARY, dir + "/zor");
  const std::string stats = dir + "/stats.txt";
  // The run would go on for a virtual hour: the shell signals it until the file has its lines
  // (it exists, empty, from the start), keeps them and ends the run.
  const std::string script =
      "\"$0\" & p=$!\n"
      "for _ in $(seq 200); do [ -e \"$1\" ] && break; sleep 0.05; done\n"
      "for _ in $(seq 200); do kill -USR1 $p; sleep 0.05; [ -s \"$1\" ] && break; done\n"
      "cp \"$1\" \"$1.mid\"; kill $p; wait $p\n";
  zor_test::ProcessResult r =
      RunProcess({"timeout", "-k", "5", "60", "sh", "-c", script, dir + "/zor", stats},
                 {{"ZOR_PLATFORM", "headless"}, {"ZOR_STATS", stats}, {"ZOR_MAX_MS", "3600000"}, {"XDG_RUNTIME_DIR", dir}});
  EXPECT_EQ(r.status, 128 + 15) << "the signal left the run going until it was ended: " << r.output;
  const std::string mid = ReadTextFile(stats + ".mid");
  int presents = -1, ms = -1;
  ASSERT_EQ(std::sscanf(mid.c_str(), "presents %d\nms %d\n", &presents, &ms), 2) << mid << r.output;
  EXPECT_GE(presents, 0);
  EXPECT_GT(ms, 0);
  EXPECT_LT(ms, 3600000);
}

TEST(HeadlessRun, AnswersAreTakenInOrderThenOk) {
  // Cancel keeps the game running; the next close box gets OK once the answers ran out. The
  // requests come after the start, one at a time: one that arrives while the question is open is
  // swallowed.
  ZorRun r = RunZor("6000 close\n6500 close\n7000 close\n", {{"ZOR_ANSWERS", "cancel,CANCEL"}});
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  const std::string box = zor_test::Utf8(kNoQuitBox u8"box 確認 | 終了してもよろしいですか？\n");
  EXPECT_EQ(r.transcript, "title Halvenmoor\n" + box + box + box + "exit 0\n");
  ZorRun one = RunZor("6000 close\n6500 close\n", {{"ZOR_ANSWERS", "ok"}});
  EXPECT_EQ(one.transcript, "title Halvenmoor\n" + box + "exit 0\n");
}

TEST(HeadlessRun, TheMenuCommandsOfTheRunningProgram) {
  // The version box (Return closes it), the maker's page, then the quit item and its question.
  ZorRun r = RunZor("100 menu 111\n200 key down 0x1C\n250 key up 0x1C\n400 menu 33001\n600 menu 113\n");
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  EXPECT_EQ(r.transcript, zor_test::Utf8(u8"title Halvenmoor\n" u8"dialog バージョン情報\n"
                                         u8"shell https://www.example.com/halvenmoor/\n"
                                         kNoQuitBox u8"box 確認 | 終了してもよろしいですか？\nexit 0\n"));
}

TEST(HeadlessRun, AGameFolderWithoutItsInstallationFileStartsAfterTheMessage) {
  ZorRun r = RunZor("200 close\n", {}, false);
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  EXPECT_EQ(r.transcript, zor_test::Utf8(u8"title Halvenmoor\nbox ZOR | 初期化ファイルが開けませんでした。\n"
                                         kNoQuitBox u8"box 確認 | 終了してもよろしいですか？\nexit 0\n"));
  EXPECT_TRUE(std::filesystem::is_directory(r.dir + "/save"));
}

// A sparse 100 GiB file where a small one belongs is refused by its reader with that reader's
// message, and the game goes on to the close question.
TEST(HeadlessRun, FilesTooLargeForTheirReaderGiveItsMessage) {
  struct Case {
    const char* file;
    const char8_t* box;
  } cases[] = {
      {"save/global.dat", u8"box エラー | グローバル変数のロードに失敗しました。\n"},
      {"setup.ini", u8"box ZOR | 初期化ファイルのレジストリ指定で失敗しました。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const bool ini = std::string(c.file) == "setup.ini";
    ZorRun r = RunZor("200 close\n", {}, !ini, [&c](const std::string& dir) {
      const std::filesystem::path p = std::filesystem::path(dir) / c.file;
      std::filesystem::create_directories(p.parent_path());
      std::ofstream(p, std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
      std::filesystem::resize_file(p, uintmax_t{100} << 30);
    });
    EXPECT_EQ(r.result.status, 0) << r.result.output;
    // The quit question: the yes/no box has no picture here and the plain box asks instead.
    EXPECT_EQ(r.transcript, zor_test::Utf8(u8"title Halvenmoor\n") + zor_test::Utf8(c.box) +
                                "screen CMsgMode open\nscreen CMsgMode -1\n" +
                                zor_test::Utf8(u8"box 確認 | 終了してもよろしいですか？\nexit 0\n"));
  }
}

TEST(HeadlessRun, UnreadableVariablesAreReported) {
  ZorRun r = RunZor("10 fly away\n");
  EXPECT_EQ(r.result.status, 2);
  EXPECT_NE(r.result.output.find("ZOR_TIMELINE: line 1"), std::string::npos) << r.result.output;
  ZorRun d = RunZor("10 quit\n", {{"ZOR_DESKTOP", "big"}});
  EXPECT_EQ(d.result.status, 2);
  EXPECT_NE(d.result.output.find("ZOR_DESKTOP"), std::string::npos);
  ZorRun t = RunZor("10 quit\n", {{"ZOR_DESKTOP", "1920x1080x32bits"}});
  EXPECT_EQ(t.result.status, 2);
  ZorRun a = RunZor("10 quit\n", {{"ZOR_ANSWERS", "ok,yes"}});
  EXPECT_EQ(a.result.status, 2);
  EXPECT_NE(a.result.output.find("ZOR_ANSWERS"), std::string::npos);
  ZorRun m = RunZor("10 quit\n", {{"ZOR_MAX_MS", "3s"}});
  EXPECT_EQ(m.result.status, 2);
  EXPECT_NE(m.result.output.find("ZOR_MAX_MS"), std::string::npos);
  ZorRun s = RunZor("10 quit\n", {{"ZOR_STATS", "/nonexistent-folder/stats.txt"}});
  EXPECT_EQ(s.result.status, 2);
  EXPECT_NE(s.result.output.find("ZOR_STATS"), std::string::npos);
}

TEST(HeadlessRun, ASecondInstanceEndsSilently) {
  std::string dir = zor_test::MakeTempFolder("lock");
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  std::string saved = old ? old : "";
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  ASSERT_TRUE(plat::AcquireInstanceLock("_Z_O_R_1_7_"));
  if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
  std::ofstream(dir + "/timeline.txt") << "100 close\n";
  auto res = RunProcess({"timeout", "-k", "5", "60", ZOR_BINARY},
                        {{"ZOR_PLATFORM", "headless"},
                         {"ZOR_TIMELINE", dir + "/timeline.txt"},
                         {"ZOR_TRANSCRIPT", dir + "/transcript.txt"},
                         {"XDG_RUNTIME_DIR", dir}});
  plat::ReleaseInstanceLock();
  EXPECT_EQ(res.status, 0);
  EXPECT_EQ(res.output, "");
  EXPECT_EQ(ReadTextFile(dir + "/transcript.txt"), "exit 0\n");  // no window, no box
}

// The global variables of earlier runs survive a start: every start declares %Mode01 and so
// rewrites global.dat, which must still hold what was there.
// A start rewrites global.dat through the safe writer: links planted where a temporary file was
// once made, or could be, are neither followed nor removed, and global.dat stays a plain file.
TEST(HeadlessRun, PlantedLinksAtTemporaryNamesLeaveTheirTargetsAlone) {
  namespace fs = std::filesystem;
  ZorRun r = RunZor("", {{"ZOR_MAX_MS", "1000"}}, true, [](const std::string& dir) {
    fs::create_directories(dir + "/save");
    std::ofstream(dir + "/victim.txt") << "mine";
    fs::create_symlink(dir + "/victim.txt", dir + "/save/global.dat.tmp");
    fs::create_symlink(dir + "/victim.txt", dir + "/save/global.dat.tmp-abcd1234");
  });
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  EXPECT_EQ(r.transcript, "title Halvenmoor\nexit 0\n");
  EXPECT_EQ(ReadTextFile(r.dir + "/victim.txt"), "mine");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(r.dir + "/save/global.dat")));
  EXPECT_TRUE(fs::is_symlink(r.dir + "/save/global.dat.tmp"));
  EXPECT_TRUE(fs::is_symlink(r.dir + "/save/global.dat.tmp-abcd1234"));
}

TEST(HeadlessRun, GlobalVariablesOfEarlierRunsSurviveAStart) {
  // One record written by hand: "Seen" (each byte and the terminator shifted by 0x81, zero-filled
  // to (4 + 5) / 4 = 2 words), the type word '%', the value 7, then the end word "RF".
  const uint8_t image[] = {'S' + 0x81, 'e' + 0x81, 'e' + 0x81, 'n' + 0x81, 0x81, 0, 0, 0,
                           '%', 0, 0, 0, 7, 0, 0, 0, 'R', 'F', 0, 0};
  ZorRun r = RunZor("", {{"ZOR_MAX_MS", "1000"}}, true, [&](const std::string& dir) {
    std::filesystem::create_directories(dir + "/save");
    std::ofstream(dir + "/save/global.dat", std::ios::binary).write(reinterpret_cast<const char*>(image), sizeof image);
  });
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  EXPECT_EQ(r.transcript, "title Halvenmoor\nexit 0\n");
  std::string after = ReadTextFile(r.dir + "/save/global.dat");
  NamedList list;
  ASSERT_TRUE(ParseGlobalVarsImage(reinterpret_cast<const uint8_t*>(after.data()), after.size(), &list));
  NamedNode* seen = NamedListFind(&list, "Seen");
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->m_cType, '%');
  EXPECT_EQ(*static_cast<const int32_t*>(seen->m_pValue), 7);
  EXPECT_NE(NamedListFind(&list, "Mode01"), nullptr);
  NamedListFree(&list);
}

// A first run makes the three files of saved data: the default settings, %Mode01 from the
// content switch, and the one mark of the script START, as far as the story went.
TEST(HeadlessRun, AFirstRunWritesTheSavedData) {
  // Closed once the story waits (the start-up takes its time), the question answered yes.
  ZorRun r = RunZor("4000 close\n");
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  auto bytes = [&](const char* name) {
    std::string s = ReadTextFile(r.dir + "/save/" + name);
    return std::vector<uint8_t>(s.begin(), s.end());
  };
  EXPECT_EQ(bytes("system.dat"), zor_test::SystemDatBytes(zor_test::SystemDatValues()));
  EXPECT_EQ(bytes("global.dat"), zor_test::GlobalDatBytes({zor_test::GlobalInt("Mode01", 1)}, kGlobalNameShift));
  // The story runs to its `pause`, the third statement of START.
  EXPECT_EQ(bytes("readal.dat"), zor_test::ReadalDatBytes({{"START,START,", 3}}));
}

}  // namespace
