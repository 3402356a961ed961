#pragma once
// Writes test movies with the ffmpeg command line: every frame a solid grey whose level codes its
// index (level 4 x index, mod 256; the indices counted from firstIndex), at 30 frames a second,
// optionally with a 440 Hz tone; or, with a colour given, every frame that one colour.
#include <string>

namespace zor_test {

struct MovieSpec {
  int width = 320, height = 180;
  double seconds = 2.0;
  bool audio = true;
  bool video = true;
  std::string videoCodec = "wmv2";  // wmv1, wmv2, msmpeg4, mjpeg, or those of MovieOfKind
  std::string audioCodec = "wmav2";
  std::string format = "asf";       // asf (.wmv), avi, or those of MovieOfKind
  std::string colour;               // e.g. "0x2080E0" (R, G, B): every frame this colour
  int firstIndex = 0;               // the index the first frame codes (above 0: not black)
};

// `movie` with the codecs and the container of a kind of file games ship, named by its extension:
// "wmv" (WMV 8 and WMA 2 in ASF), "avi" (Motion JPEG and PCM), "mpg" (an MPEG-1 program stream:
// MPEG-1 video, MP2 sound), "ts" (a transport stream: MPEG-2 video, MP2), "mp4" (H.264 and AAC;
// MPEG-4 part 2 where ffmpeg has no H.264 encoder), "mkv" (the same video, Vorbis), "webm" (VP9
// and Opus), "ogv" (Theora and Vorbis). Any other name leaves the movie as it is.
MovieSpec MovieOfKind(const std::string& extension, MovieSpec movie = {});

// True when the file was written; false when ffmpeg is missing or failed.
bool WriteTestMovie(const std::string& path, const MovieSpec& movie);
// The frame index a decoded grey level stands for.
int FrameIndexOfLevel(int level);

}  // namespace zor_test
