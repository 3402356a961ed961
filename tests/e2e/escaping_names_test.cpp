// Names that would lead out of the game folder through bytes that do not convert: ".<0xFF>."
// would become ".." once the byte is dropped. Every opener of a game file is tried in the real
// binary, in a game folder whose parent holds SECRET files watched for opens (inotify), so that
// what is checked is what the program opened, not only what it said.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/arc_writer.h"
#include "tests/support/open_watch.h"
#include "tests/support/run_process.h"
#include "tests/support/save_writer.h"
#include "tests/support/script_writer.h"
#include "tests/support/sound_writer.h"
#include "tests/support/text.h"

namespace {

using zor_test::OpenWatch;
using zor_test::Utf8;

// Two folders up from a folder of the game (se\, bgm\, cv\, movie\, grp\, txt\), and one up from
// the game folder itself: the parent, where the SECRET files lie. Written for a string of the
// script, where a backslash takes the byte after it literally.
const std::string kUp2 = ".\xFF.\\\\.\xFF.\\\\";
const std::string kUp1 = ".\xFF.\\\\";

std::vector<uint8_t> Ogg() { return zor_test::WriteOgg(zor_test::Tone(11025, 22050, 2, 440), 22050, 2); }

// The script's lines (UTF-8 with "@UP1@" and "@UP2@" standing for the escapes), as the game reads
// them.
std::string Script(const std::vector<std::u8string>& lines) {
  std::vector<std::u8string> all = {u8"::START", u8"%dbg=1"};
  all.insert(all.end(), lines.begin(), lines.end());
  all.emplace_back(u8"pause");
  all.emplace_back(u8"::END");
  std::string text = zor_test::ScriptText(all);
  for (auto [mark, bytes] : {std::pair<std::string, std::string>{"@UP1@", kUp1}, {"@UP2@", kUp2}})
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), bytes);
  return text;
}

// A sound line of the transcript naming a SECRET file.
bool PlaysSecret(const std::string& transcript) {
  std::istringstream in(transcript);
  for (std::string l; std::getline(in, l);)
    if (l.rfind("sound ", 0) == 0 && l.find("SECRET") != std::string::npos) return true;
  return false;
}

class EscapingNames : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = zor_test::MakeTempFolder("escape");
    ASSERT_FALSE(root_.empty());
    game_ = root_ + "/game";
    for (const char* d : {"bgm", "se", "cv", "movie", "grp", "txt", "save"})
      std::filesystem::create_directories(game_ + "/" + d);
    // Every kind the openers add an extension of, beside the game folder.
    for (const char* ext : {"ogg", "wav", "cog", "wmv", "avi", "TXT", "scr", "bmp", "abm", "cmp", "dat"})
      ASSERT_TRUE(zor_test::WriteHostFile(root_ + "/SECRET." + ext, Ogg()));
    ASSERT_TRUE(zor_test::WriteHostFile(root_ + "/SECRET", Ogg()));
    // The archives: a sound found neither loose nor in its archive is reported.
    ASSERT_TRUE(zor_test::WriteArchiveFile(game_ + "/SE.QVA", {{"door.ogg", Ogg()}}));
    ASSERT_TRUE(zor_test::WriteArchiveFile(game_ + "/BGM.QVA", {{"bgm01.ogg", Ogg()}}));
  }
  void TearDown() override {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }

  // Runs the script in the game folder; the transcript without the screens' lines.
  std::string Run(const std::vector<std::u8string>& lines, const std::string& timeline,
                  const zor_test::SystemDatValues& settings = {}) {
    EXPECT_TRUE(zor_test::WriteScriptTxt(game_, "START", Script(lines)));
    EXPECT_TRUE(zor_test::WriteHostFile(game_ + "/save/system.dat", zor_test::SystemDatBytes(settings)));
    zor_test::ProcessResult r = zor_test::RunHeadlessGame(ZOR_BINARY, game_, timeline, {{"ZOR_MAX_MS", "3000"}});
    EXPECT_EQ(r.status, 0) << r.output;
    return zor_test::ReadStoryTranscript(game_ + "/transcript.txt");
  }

  std::string root_, game_;
};

TEST_F(EscapingNames, EveryOpenerRefusesTheNameAndOpensNothingBesideTheGame) {
  const std::string soundMissing = Utf8(u8"サウンドファイルオープンに失敗しました。");
  const std::string movieError = Utf8(u8"ムービーの読み込みエラーです。");
  const std::string pictureRefused = Utf8(u8"画像フォルダの外を指す名前");
  const std::string jumpRefused = Utf8(u8"^go のジャンプ先指定が間違っています。");
  const std::vector<std::u8string> window = {u8"mode(1)", u8"wnd(1)", u8"wnd(0,POS,100,440)",
                                             u8"wnd(0,SIZE,1080,260)", u8"wnd(0,TXT,40,30,8,0,6,24)",
                                             u8"fnt(24,0xFFFFFF,2,0)"};
  auto withWindow = [&](std::vector<std::u8string> lines) {
    lines.insert(lines.begin(), window.begin(), window.end());
    return lines;
  };
  struct Case {
    const char* opener;
    std::vector<std::u8string> lines;
    std::string said;  // a part of the message the player gets; empty: none is asked for
  } cases[] = {
      {"seon", {u8"seon(\"@UP2@SECRET.ogg\",0,0)"}, soundMissing},
      {"seon, a name with no extension of its own", {u8"seon(\"@UP2@SECRET\",0,1)"}, soundMissing},
      {"bgmon", {u8"bgmon(\"@UP2@SECRET.ogg\",0)"}, soundMissing},
      {"envon", {u8"envon(\"@UP2@SECRET.ogg\",0)"}, soundMissing},
      {"cvon", {u8"cvon(\"@UP2@SECRET.ogg\")"}, ""},
      {"the voice escape after a cv prefix", withWindow({u8"cv(\"@UP2@SECR\")", u8"「あ\\cET.ogg」"}), ""},
      {"movie", {u8"movie(\"@UP2@SECRET\",0,0)"}, movieError},
      {"movie with an extension", {u8"movie(\"@UP2@SECRET.avi\",0,0)"}, movieError},
      {"avi", {u8"avi(\"@UP1@SECRET\")"}, ""},
      {"a picture", {u8"bgon(\"@UP2@SECRET.bmp\",0,0)"}, pictureRefused},
      {"a script", {u8"^go(@UP2@SECRET)"}, jumpRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener);
    OpenWatch watch(root_);
    ASSERT_TRUE(watch.Ready());
    const std::string transcript = Run(c.lines, "500 click 640 360\n1000 click 640 360\n");
    EXPECT_EQ(watch.Opened(), std::set<std::string>{}) << transcript;
    EXPECT_FALSE(PlaysSecret(transcript)) << transcript;
    if (!c.said.empty()) {
      EXPECT_NE(transcript.find(c.said), std::string::npos) << transcript;
    }
    EXPECT_NE(transcript.find("exit 0"), std::string::npos) << "the game goes on to its end\n" << transcript;
  }
}

// Music named while it is switched off is only remembered, and so a quick save keeps the name;
// loading that save with music on asks for it again.
TEST_F(EscapingNames, AMusicNameStoredInASaveOpensNothingOnLoad) {
  zor_test::SystemDatValues off;
  off.head[zor_test::SystemDatValues::kBgmOn] = 0;
  Run({u8"saveenable", u8"bgmon(\"@UP2@SECRET.ogg\",0)", u8"float(7)", u8"title(\"saved\")"}, "", off);
  bool saved = false;
  for (const auto& e : std::filesystem::directory_iterator(game_ + "/save"))
    saved = saved || e.path().filename().string().rfind("file", 0) == 0;
  ASSERT_TRUE(saved) << "the quick save was written";

  OpenWatch watch(root_);
  ASSERT_TRUE(watch.Ready());
  const std::string transcript = Run({u8"loadenable", u8"float(8)", u8"title(\"loaded\")"}, "");
  EXPECT_EQ(watch.Opened(), std::set<std::string>{}) << transcript;
  EXPECT_FALSE(PlaysSecret(transcript)) << transcript;
  EXPECT_NE(transcript.find(Utf8(u8"サウンドファイルオープンに失敗しました。")), std::string::npos) << transcript;
}

}  // namespace
