/*
 * Turns a MovieSpec into a single ffmpeg command whose picture and sound come from lavfi sources,
 * so no input file is needed. MovieOfKind only swaps codec and container names; WriteTestMovie
 * derives the quality options from the video codec, joins the arguments and judges success by the
 * exit status. FrameIndexOfLevel reverses the grey coding on a decoded frame.
 */
#include "tests/support/movie_writer.h"

#include <cstdio>
#include <vector>

#include "tests/support/run_process.h"

namespace zor_test {

namespace {

// Debian's ffmpeg has libx264; a build without it writes MPEG-4 part 2, which the same
// containers carry.
const std::string& H264OrMpeg4() {
  // ffmpeg is asked once per process; later calls reuse the answer.
  static const std::string codec = [] {
    const ProcessResult r = RunProcess({"ffmpeg", "-hide_banner", "-encoders"}, {});
    // The spaces match the whole name, so a listed libx264rgb alone does not count.
    return r.output.find(" libx264 ") != std::string::npos ? std::string("libx264") : std::string("mpeg4");
  }();
  return codec;
}

// The encoder's own way to keep a grey level within the reader's tolerance.
std::vector<std::string> VideoQuality(const std::string& codec) {
  if (codec == "libx264") return {"-pix_fmt", "yuv420p", "-crf", "8"};
  if (codec == "libvpx" || codec == "libvpx-vp9") return {"-pix_fmt", "yuv420p", "-b:v", "4M", "-crf", "4"};
  if (codec == "libtheora") return {"-q:v", "10"};
  return {"-q:v", "2"};
}

}  // namespace

MovieSpec MovieOfKind(const std::string& extension, MovieSpec movie) {
  struct Kind {
    const char* extension;
    std::string video, audio;
    const char* format;
  };
  // The whole table is built on each call, so even "wmv" asks ffmpeg for its encoders the first
  // time.
  const Kind kinds[] = {
      {"wmv", "wmv2", "wmav2", "asf"},           {"avi", "mjpeg", "pcm_s16le", "avi"},
      {"mpg", "mpeg1video", "mp2", "mpeg"},      {"ts", "mpeg2video", "mp2", "mpegts"},
      {"mp4", H264OrMpeg4(), "aac", "mp4"},      {"mkv", H264OrMpeg4(), "libvorbis", "matroska"},
      {"webm", "libvpx-vp9", "libopus", "webm"}, {"ogv", "libtheora", "libvorbis", "ogg"},
  };
  for (const Kind& k : kinds) {
    if (extension != k.extension) continue;
    movie.videoCodec = k.video;
    movie.audioCodec = k.audio;
    movie.format = k.format;
  }
  return movie;
}

bool WriteTestMovie(const std::string& path, const MovieSpec& movie) {
  if (!ProgramOnPath("ffmpeg")) return false;
  // Built as strings: a long colour name or size is never cut short.
  const auto number = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return std::string(text);
  };
  const std::string size = std::to_string(movie.width) + "x" + std::to_string(movie.height);
  // N counts frames from 0: with firstIndex 3, frame 0 gets level 12. Index 64 wraps to level 0.
  const std::string level = "mod((N+" + std::to_string(movie.firstIndex) + ")*4,256)";
  const std::string video =
      movie.colour.empty()
          ? "color=c=black:s=" + size + ":r=30:d=" + number(movie.seconds) + ",format=rgb24,geq=r='" + level +
                "':g='" + level + "':b='" + level + "'"
          : "color=c=" + movie.colour + ":s=" + size + ":r=30:d=" + number(movie.seconds);
  const std::string tone = "sine=frequency=440:sample_rate=44100:duration=" + number(movie.seconds);
  std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-y"};
  // Both inputs must precede the codec options, since ffmpeg applies options to the next file
  // named.
  if (movie.video) argv.insert(argv.end(), {"-f", "lavfi", "-i", video});
  if (movie.audio) argv.insert(argv.end(), {"-f", "lavfi", "-i", tone});
  if (movie.video) {
    argv.insert(argv.end(), {"-c:v", movie.videoCodec});
    const std::vector<std::string> quality = VideoQuality(movie.videoCodec);
    argv.insert(argv.end(), quality.begin(), quality.end());
  }
  if (movie.audio) argv.insert(argv.end(), {"-c:a", movie.audioCodec, "-b:a", "64k"});
  argv.insert(argv.end(), {"-f", movie.format, path});
  return RunProcess(argv, {}).status == 0;
}

// Adding 2 rounds to the nearest step: levels 10 to 13 all give 3.
int FrameIndexOfLevel(int level) { return (level + 2) / 4; }

}  // namespace zor_test
