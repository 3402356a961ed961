// The sample game the build writes, played by the real binary on the headless back end: its title
// of buttons, the story with its choice and both branches, checked in the transcript and in
// captured frames.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "save/global_dat.h"
#include "script/named_node.h"
#include "tests/support/png_file.h"
#include "tests/support/script_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

struct Frame {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  bool ok = false;
  std::array<int, 3> At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * w + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

struct Playthrough {
  std::string dir;
  zor_test::ProcessResult result;
  std::string transcript;
  std::string sounds;  // the transcript's "sound <channel> ..." lines
  Frame Shot(const std::string& name) const {
    Frame f;
    f.ok = zor_test::ReadPng(dir + "/" + name + ".png", &f.rgb, &f.w, &f.h) && f.w == 1280 && f.h == 720;
    return f;
  }
};

// The brand logos fade in and out before the opening runs, the first held until its jingle has
// been silent for a second; the timelines count from the end of the start-up without them, and
// are moved behind the logos here.
constexpr int kLogosMs = 5250;

std::string BehindTheLogos(const std::string& timeline) {
  std::string out;
  size_t pos = 0;
  while (pos < timeline.size()) {
    size_t end = timeline.find('\n', pos);
    if (end == std::string::npos) end = timeline.size();
    const std::string line = timeline.substr(pos, end - pos);
    const size_t space = line.find(' ');
    out += std::to_string(std::stoi(line.substr(0, space)) + kLogosMs) + line.substr(space) + "\n";
    pos = end + 1;
  }
  return out;
}

// The sample folder of the build, linked into a folder of its own so that each run starts without
// saved data. `@NAME` in the timeline stands for a capture path in that folder.
Playthrough Play(std::string timeline, const std::string& maxMs, bool intoTheStory = false) {
  Playthrough p;
  p.dir = zor_test::MakeTempFolder("sample");
  const fs::path sample = fs::path(ZOR_BUILD_DIR) / "sample";
  // Into the story: the sample's scripts with an opening that sets the scene up and goes
  // straight to the story, as the title's first button does once the button choice waits.
  if (intoTheStory) {
    std::vector<std::pair<std::string, std::string>> scripts = {
        {"START", zor_test::ScriptText({u8"::START", u8"mode(1)", u8"^gsb(SETUP)", u8"^go(STORY)", u8"::END"})}};
    for (const char* name : {"SETUP", "STORY"}) {
      std::ifstream in(std::string(ZOR_SOURCE_DIR) + "/tools/sample/" + name + ".txt", std::ios::binary);
      std::vector<std::u8string> lines;
      for (std::string line; std::getline(in, line);) lines.emplace_back(line.begin(), line.end());
      scripts.push_back({name, zor_test::ScriptText(lines)});
    }
    EXPECT_TRUE(zor_test::WriteScriptArchive(p.dir + "/SCR.QVA", scripts));
  }
  for (const char* name : {"GRP.QVA", "SCR.QVA", "BGM.QVA", "SE.QVA", "CV.QVA", "setup.ini", "movie"})
    if (!fs::exists(fs::path(p.dir) / name)) fs::create_symlink(sample / name, fs::path(p.dir) / name);
  fs::create_symlink(ZOR_BINARY, p.dir + "/zor");
  for (size_t at; (at = timeline.find('@')) != std::string::npos;) {
    size_t end = timeline.find('\n', at);
    timeline.replace(at, end - at, p.dir + "/" + timeline.substr(at + 1, end - at - 1) + ".png");
  }
  std::ofstream(p.dir + "/timeline.txt") << BehindTheLogos(timeline);
  const char* asan = std::getenv("ASAN_OPTIONS");
  p.result = zor_test::RunProcess({"timeout", "-k", "5", "90", p.dir + "/zor"},
                                  {{"ZOR_PLATFORM", "headless"},
                                   {"ZOR_TIMELINE", p.dir + "/timeline.txt"},
                                   {"ZOR_TRANSCRIPT", p.dir + "/transcript.txt"},
                                   {"ZOR_MAX_MS", std::to_string(std::stoi(maxMs) + kLogosMs)},
                                   {"XDG_RUNTIME_DIR", p.dir},
                                   {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=1"}});
  // The sound lines are kept apart: the story's comparisons follow its text, choices and screens.
  const std::string written = zor_test::ReadTextFile(p.dir + "/transcript.txt");
  for (size_t at = 0; at < written.size();) {
    size_t end = written.find('\n', at);
    end = end == std::string::npos ? written.size() : end + 1;
    (written.compare(at, 6, "sound ") == 0 ? p.sounds : p.transcript) += written.substr(at, end - at);
    at = end;
  }
  return p;
}

// Colours drawn by the sample generator, each channel within a tolerance for the blends.
bool Near(std::array<int, 3> got, std::array<int, 3> want, int tol = 12) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(got[c] - want[c]) > tol) return false;
  return true;
}
std::string Str(std::array<int, 3> c) {
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

}  // namespace

namespace {

const std::string kTitle = "title Halvenmoor\nscreen CBlandLogo open\nscreen CBlandLogo 0\n";
const std::array<int, 3> kStartFace = {120, 60, 60}, kHovered = {250, 230, 160}, kQuitFace = {90, 90, 90};
const std::array<int, 3> kMoon = {250, 240, 200};

// A reviewed frame of the sample, compared within a tolerance (blends may round differently);
// the frame of this run is left beside the build to look at.
void ExpectLikeGolden(const Playthrough& p, const std::string& shot, const std::string& golden) {
  const Frame got = p.Shot(shot);
  ASSERT_TRUE(got.ok) << shot;
  const std::string out = std::string(ZOR_BUILD_DIR) + "/sample_golden";
  fs::create_directories(out);
  fs::copy_file(p.dir + "/" + shot + ".png", out + "/" + golden + ".png", fs::copy_options::overwrite_existing);
  Frame want;
  ASSERT_TRUE(zor_test::ReadPng(std::string(ZOR_SOURCE_DIR) + "/tests/e2e/golden/" + golden + ".png", &want.rgb, &want.w,
                                &want.h))
      << "no reviewed frame; look at " << out << "/" << golden << ".png";
  ASSERT_EQ(want.rgb.size(), got.rgb.size());
  size_t off = 0;
  for (size_t i = 0; i < got.rgb.size(); ++i)
    if (std::abs(got.rgb[i] - want.rgb[i]) > 8) ++off;
  EXPECT_LT(off, got.rgb.size() / 200) << golden << " differs from its reviewed frame: " << out;
}

TEST(SamplePlaythrough, TheTitleShowsItsPictureAndButtonsAndFollowsTheMouse) {
  Playthrough p = Play("3500 capture @title\n3600 move 640 455\n3800 capture @hover\n3900 move 100 100\n4100 capture @left\n",
                       "4500");
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + "exit 0\n");
  const Frame title = p.Shot("title"), hover = p.Shot("hover"), left = p.Shot("left");
  ASSERT_TRUE(title.ok && hover.ok && left.ok);
  EXPECT_TRUE(Near(title.At(980, 170), kMoon)) << Str(title.At(980, 170));
  EXPECT_TRUE(Near(title.At(640, 455), kStartFace)) << Str(title.At(640, 455));
  EXPECT_TRUE(Near(title.At(640, 635), kQuitFace)) << Str(title.At(640, 635));
  EXPECT_TRUE(Near(hover.At(640, 455), kHovered)) << "the hovered button shows its second cell: " << Str(hover.At(640, 455));
  EXPECT_TRUE(Near(hover.At(640, 515), title.At(640, 515), 0)) << "the other buttons stay";
  EXPECT_TRUE(Near(left.At(640, 455), kStartFace)) << "leaving the button returns it to its first cell";
  ExpectLikeGolden(p, "title", "sample_title");
}

}  // namespace

namespace {

// The global integer `name` the runs left in save/global.dat, or -1.
int GlobalInt(const Playthrough& p, const char* name) {
  const std::string bytes = zor_test::ReadTextFile(p.dir + "/save/global.dat");
  NamedList list;
  if (!ParseGlobalVarsImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &list)) return -1;
  NamedNode* node = NamedListFind(&list, name);
  const int v = node && node->m_cType == '%' ? *static_cast<const int32_t*>(node->m_pValue) : -1;
  NamedListFree(&list);
  return v;
}

// The lines of the story as the transcript records them.
const std::string kOpening = zor_test::Utf8(u8"text アンナ | 霧の向こうに、古い屋敷が見える。\n");
const std::string kToTheChoice = kOpening + zor_test::Utf8(u8"text トマス | 行ってみようか、それとも引き返そうか。\n"
                                                               u8"choices 屋敷へ行く | 村へ戻る\n");
const std::string kManor = zor_test::Utf8(u8"chosen 0\ntext アンナ | 扉の奥は、ひどく冷えている。\n"
                                          u8"text トマス | ここが物語の終わりだ。\n");
const std::string kVillage = zor_test::Utf8(u8"chosen 1\ntext アンナ | 村の灯りが、雨の中でにじんでいる。\n"
                                            u8"text トマス | 今夜は宿で休もう。\n");

// Two lines on the moor, then the choice, taken with the keys.
std::string ToTheChoice(const std::string& keys) {
  std::string t = "3950 capture @moor\n4000 click 640 300\n5000 click 640 300\n";
  int at = 5600;
  for (char k : keys) {
    const char* code = k == 'd' ? "0xD0" : "0x1C";
    t += std::to_string(at) + " key down " + code + "\n" + std::to_string(at + 50) + " key up " + code + "\n";
    at += 200;
  }
  return t;
}

TEST(SamplePlaythrough, TheMoorThenTheManorToItsEndAndTheOpeningAgain) {
  Playthrough p = Play(ToTheChoice("dr") +
                           "10000 capture @room\n10500 click 640 300\n12500 capture @cg\n13000 click 640 300\n"
                           "17500 capture @back\n",
                       "18000", true);
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  // The ending leads back to the opening, which here goes into the story again.
  EXPECT_EQ(p.transcript, kTitle + kToTheChoice + kManor + kOpening + "exit 0\n");
  EXPECT_NE(p.sounds.find("sound 0 BGM01.ogg\n"), std::string::npos) << p.sounds;
  EXPECT_NE(p.sounds.find("sound 3 aa_sys00.ogg\n"), std::string::npos) << "the logo's jingle: " << p.sounds;
  const Frame moor = p.Shot("moor"), room = p.Shot("room"), cg = p.Shot("cg"), back = p.Shot("back");
  ASSERT_TRUE(moor.ok && room.ok && cg.ok && back.ok);
  EXPECT_TRUE(Near(moor.At(760, 400), {150, 40, 50})) << "the speaker, her left edge at the centre: " << Str(moor.At(760, 400));
  EXPECT_TRUE(Near(moor.At(20, 650), {70, 110, 60})) << "on the moor, beside the window: " << Str(moor.At(20, 650));
  // The fog lies over the room: every probe is lighter than the bare wall and floor.
  for (auto [x, y] : {std::pair{100, 100}, {1200, 300}, {700, 80}}) {
    const auto c = room.At(x, y);
    EXPECT_GT(c[1], 60 + 15) << x << "," << y << ": " << Str(c);
  }
  EXPECT_TRUE(Near(cg.At(640 + 165, 330), {240, 200, 120})) << "the ending's picture: " << Str(cg.At(805, 330));
  EXPECT_EQ(GlobalInt(p, "CG_END1"), 1) << "the ending's picture is recorded as seen";
  // The ending goes back to the opening, which here leads into the story again: the moor's sky.
  EXPECT_TRUE(Near(back.At(980, 170), {139, 164, 197})) << "the opening again: " << Str(back.At(980, 170));
  ExpectLikeGolden(p, "cg", "sample_manor_end");
}

TEST(SamplePlaythrough, TheVillageBranchEndsInItsOwnColourAndLeavesTheEndingUnseen) {
  Playthrough p = Play(ToTheChoice("ddr") + "9000 click 640 300\n11000 capture @dusk\n11500 click 640 300\n16500 capture @back\n", "17000", true);
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + kToTheChoice + kVillage + kOpening + "exit 0\n");
  const Frame dusk = p.Shot("dusk"), back = p.Shot("back");
  ASSERT_TRUE(dusk.ok && back.ok);
  EXPECT_TRUE(Near(dusk.At(100, 100), {40, 40, 60})) << "the fill colour of the village: " << Str(dusk.At(100, 100));
  EXPECT_NE(GlobalInt(p, "CG_END1"), 1);
}

// The title's buttons: the first starts the story, the last asks whether to quit.
TEST(SamplePlaythrough, TheTitlesButtonsStartTheStoryOrAskToQuit) {
  const struct {
    int y;
    std::string after;
  } cases[] = {{455, kOpening}, {635, "screen CMsgMode open\n"}};
  for (const auto& c : cases) {
    const std::string at = " 640 " + std::to_string(c.y) + "\n";
    Playthrough p = Play("3500 move" + at + "3800 click" + at, "6500");
    EXPECT_EQ(p.result.status, 0) << p.result.output;
    EXPECT_EQ(p.transcript, kTitle + c.after + "exit 0\n") << c.y;
  }
}

}  // namespace
