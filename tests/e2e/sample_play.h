#pragma once
// Plays the sample game the build writes with the real binary on the headless back end: a timeline
// in, the transcript and the captured frames out, with probes and reviewed frames to check them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/run_process.h"

namespace zor_sample {

struct Frame {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  bool ok = false;
  std::array<int, 3> At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * w + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // Pixels of the rectangle whose every channel is at least `min`: glyphs drawn in white.
  int BrightIn(int x, int y, int width, int height, int min = 200) const;
};

struct Playthrough {
  std::string dir;
  zor_test::ProcessResult result;
  std::string transcript;
  std::string sounds;  // the transcript's "sound <channel> ..." lines
  Frame Shot(const std::string& name) const;
};

// The brand logos fade in and out before the opening runs, the first held until its jingle has
// been silent for a second; the timelines count from the end of the start-up without them, and
// are moved behind the logos.
constexpr int kLogosMs = 5250;

// The sample folder of the build, linked into a folder of its own so that each run starts without
// saved data. `@NAME` in the timeline stands for a capture path in that folder. A non-empty
// `opening` replaces the script START (lines of UTF-8 text), the other scripts staying the
// sample's; IntoTheStory() is the opening that sets the scene up and goes straight to the story,
// as the title's first button does.
// `seen` are global integers (set to 1) in a save/global.dat written before the run: pictures,
// scenes and endings the player has reached before.
Playthrough Play(std::string timeline, const std::string& maxMs, std::vector<std::u8string> opening = {},
                 const std::vector<std::string>& seen = {});
std::vector<std::u8string> IntoTheStory();

// Colours drawn by the sample generator, each channel within a tolerance for the blends.
bool Near(std::array<int, 3> got, std::array<int, 3> want, int tol = 12);
std::string Str(std::array<int, 3> c);
// The contrast ratio of two colours as legibility guidelines measure it (1 .. 21).
double ContrastRatio(std::array<int, 3> a, std::array<int, 3> b);

// A reviewed frame of the sample, compared within a tolerance (blends may round differently);
// the frame of this run is left beside the build to look at.
void ExpectLikeGolden(const Playthrough& p, const std::string& shot, const std::string& golden);

// The global integer `name` the run left in save/global.dat, or -1.
int GlobalInt(const Playthrough& p, const char* name);

// Key presses of DirectInput scan codes, 50 ms long and `gap` apart from `at`: the timeline lines.
std::string Keys(int at, const std::vector<int>& codes, int gap = 200);

}  // namespace zor_sample
