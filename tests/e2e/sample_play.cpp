/*
 * Runs the game binary in a temporary folder and reads back what it leaves there. Play fills the
 * folder first, then writes the timeline, waits for the process and splits its transcript. The
 * Playthrough it returns carries the folder's path, and Shot, GlobalInt and ExpectLikeGolden open
 * the captures and the saved globals through it, so the folder has to outlive those calls. Near,
 * Str and BrightIn judge the pixels that were read.
 */
#include "tests/e2e/sample_play.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "save/global_dat.h"
#include "script/named_node.h"
#include "tests/support/png_file.h"
#include "tests/support/save_writer.h"
#include "tests/support/screen_picture_writer.h"
#include "tests/support/script_writer.h"

namespace zor_sample {

namespace fs = std::filesystem;

namespace {

// Adds kLogosMs to the time that starts each line, so "3800 click 640 575" becomes "9050 click 640
// 575". Blank lines are dropped and a last line without a newline is accepted; a line without a
// space after its time makes substr throw.
std::string BehindTheLogos(const std::string& timeline) {
  std::string out;
  size_t pos = 0;
  while (pos < timeline.size()) {
    size_t end = timeline.find('\n', pos);
    if (end == std::string::npos) end = timeline.size();
    const std::string line = timeline.substr(pos, end - pos);
    const size_t space = line.find(' ');
    if (!line.empty()) out += std::to_string(std::stoi(line.substr(0, space)) + kLogosMs) + line.substr(space) + "\n";
    pos = end + 1;
  }
  return out;
}

}  // namespace

// The rectangle must lie inside a frame that was read: At indexes the pixels without a bounds
// check.
int Frame::BrightIn(int x, int y, int width, int height, int min) const {
  int n = 0;
  for (int j = y; j < y + height; ++j)
    for (int i = x; i < x + width; ++i) {
      const auto c = At(i, j);
      n += c[0] >= min && c[1] >= min && c[2] >= min;
    }
  return n;
}

// A missing capture or one of another size comes back with ok false, so callers test ok before
// they probe a pixel.
Frame Playthrough::Shot(const std::string& name) const {
  Frame f;
  f.ok = zor_test::ReadPng(dir + "/" + name + ".png", &f.rgb, &f.w, &f.h) && f.w == 1280 && f.h == 720;
  return f;
}

std::vector<std::u8string> IntoTheStory() { return {u8"::START", u8"mode(1)", u8"^gsb(SETUP)", u8"^go(STORY)", u8"::END"}; }

Playthrough Play(std::string timeline, const std::string& maxMs, std::vector<std::u8string> opening,
                 const std::vector<std::string>& seen) {
  Playthrough p;
  p.dir = zor_test::MakeTempFolder("sample");
  const fs::path sample = fs::path(ZOR_BUILD_DIR) / "sample";
  // A loose script file is read before the archive's member of that name.
  if (!opening.empty()) { EXPECT_TRUE(zor_test::WriteScriptTxt(p.dir, "START", zor_test::ScriptText(opening))); }
  if (!seen.empty()) {
    std::vector<zor_test::GlobalDatRecord> records;
    for (const std::string& name : seen) records.push_back(zor_test::GlobalInt(name, 1));
    EXPECT_TRUE(zor_test::WriteFileBytes(p.dir + "/save/global.dat", zor_test::GlobalDatBytes(records, kGlobalNameShift)));
  }
  // Names already in the folder are skipped, which lets the START and save/global.dat written
  // above take precedence over the sample's entries. They must therefore be written before this
  // loop.
  for (const fs::directory_entry& e : fs::directory_iterator(sample))
    if (e.path().filename() != "zor" && !fs::exists(fs::path(p.dir) / e.path().filename()))
      fs::create_symlink(e.path(), fs::path(p.dir) / e.path().filename());
  fs::create_symlink(ZOR_BINARY, p.dir + "/zor");
  // A capture's name runs from the @ to the end of its line, so nothing may follow it there, and
  // an @ in typed text would be replaced too.
  for (size_t at; (at = timeline.find('@')) != std::string::npos;) {
    size_t end = timeline.find('\n', at);
    timeline.replace(at, end - at, p.dir + "/" + timeline.substr(at + 1, end - at - 1) + ".png");
  }
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // game starts.
  std::ofstream(p.dir + "/timeline.txt") << BehindTheLogos(timeline);
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The time limit is moved by the same kLogosMs as the timeline: "24500" becomes 29750. timeout
  // ends a hung run after 120 seconds, and kills it 5 seconds later if it still lives.
  p.result = zor_test::RunProcess({"timeout", "-k", "5", "120", p.dir + "/zor"},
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

// The tolerance is inclusive and applies to each channel separately; 0 asks for an exact match.
bool Near(std::array<int, 3> got, std::array<int, 3> want, int tol) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(got[c] - want[c]) > tol) return false;
  return true;
}

std::string Str(std::array<int, 3> c) {
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

void ExpectLikeGolden(const Playthrough& p, const std::string& shot, const std::string& golden) {
  const Frame got = p.Shot(shot);
  ASSERT_TRUE(got.ok) << shot;
  const std::string out = std::string(ZOR_BUILD_DIR) + "/sample_golden";
  fs::create_directories(out);
  // Copied before the reviewed frame is read, so that a new shot without one still leaves its
  // picture to look at.
  fs::copy_file(p.dir + "/" + shot + ".png", out + "/" + golden + ".png", fs::copy_options::overwrite_existing);
  Frame want;
  ASSERT_TRUE(zor_test::ReadPng(std::string(ZOR_SOURCE_DIR) + "/tests/e2e/golden/" + golden + ".png", &want.rgb, &want.w,
                                &want.h))
      << "no reviewed frame; look at " << out << "/" << golden << ".png";
  ASSERT_EQ(want.rgb.size(), got.rgb.size());
  // Counts channel values, not pixels: a 1280 x 720 frame has 2764800, so fewer than 13824 may
  // differ by more than 8.
  size_t off = 0;
  for (size_t i = 0; i < got.rgb.size(); ++i)
    if (std::abs(got.rgb[i] - want.rgb[i]) > 8) ++off;
  EXPECT_LT(off, got.rgb.size() / 200) << golden << " differs from its reviewed frame: " << out;
}

int GlobalInt(const Playthrough& p, const char* name) {
  const std::string bytes = zor_test::ReadTextFile(p.dir + "/save/global.dat");
  NamedList list;
  if (!ParseGlobalVarsImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &list)) return -1;
  NamedNode* node = NamedListFind(&list, name);
  // The value is copied out before the list that holds the node is freed. A missing name or a node
  // of another type gives -1, the same as a stored -1.
  const int v = node && node->m_cType == '%' ? *static_cast<const int32_t*>(node->m_pValue) : -1;
  NamedListFree(&list);
  return v;
}

// Codes are written in decimal: Keys(8000, {0xD0, 0x1C}) presses 208 at 8000 and releases it at
// 8050, then presses 28 at 8200. A gap of 50 or less would make neighbouring presses touch or
// overlap.
std::string Keys(int at, const std::vector<int>& codes, int gap) {
  std::string t;
  for (int code : codes) {
    t += std::to_string(at) + " key down " + std::to_string(code) + "\n" + std::to_string(at + 50) + " key up " +
         std::to_string(code) + "\n";
    at += gap;
  }
  return t;
}

}  // namespace zor_sample
