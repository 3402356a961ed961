#pragma once
// Writes test movies with the ffmpeg command line: every frame a solid grey whose level codes its
// index (level 4 x index, mod 256), at 30 frames a second, optionally with a 440 Hz tone; or,
// with a colour given, every frame that one colour.
#include <string>

namespace zor_test {

struct MovieSpec {
  int width = 320, height = 180;
  double seconds = 2.0;
  bool audio = true;
  bool video = true;
  std::string videoCodec = "wmv2";  // wmv1, wmv2, msmpeg4, mjpeg
  std::string audioCodec = "wmav2";
  std::string format = "asf";       // asf (.wmv), avi
  std::string colour;               // e.g. "0x2080E0" (R, G, B): every frame this colour
};

// True when the file was written; false when ffmpeg is missing or failed.
bool WriteTestMovie(const std::string& path, const MovieSpec& spec);
// The frame index a decoded grey level stands for.
int FrameIndexOfLevel(int level);

}  // namespace zor_test
