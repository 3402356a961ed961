#include "tests/support/movie_writer.h"

#include <cstdio>

#include "tests/support/run_process.h"

namespace zor_test {

bool WriteTestMovie(const std::string& path, const MovieSpec& spec) {
  if (!ProgramOnPath("ffmpeg")) return false;
  char video[256], tone[128], size[32];
  std::snprintf(size, sizeof size, "%dx%d", spec.width, spec.height);
  std::snprintf(video, sizeof video,
                "color=c=black:s=%s:r=30:d=%g,format=rgb24,geq=r='mod(N*4,256)':g='mod(N*4,256)':b='mod(N*4,256)'",
                size, spec.seconds);
  if (!spec.colour.empty())
    std::snprintf(video, sizeof video, "color=c=%s:s=%s:r=30:d=%g", spec.colour.c_str(), size, spec.seconds);
  std::snprintf(tone, sizeof tone, "sine=frequency=440:sample_rate=44100:duration=%g", spec.seconds);
  std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-y"};
  if (spec.video) argv.insert(argv.end(), {"-f", "lavfi", "-i", video});
  if (spec.audio) argv.insert(argv.end(), {"-f", "lavfi", "-i", tone});
  if (spec.video) argv.insert(argv.end(), {"-c:v", spec.videoCodec, "-q:v", "2"});
  if (spec.audio) argv.insert(argv.end(), {"-c:a", spec.audioCodec, "-b:a", "64k"});
  argv.insert(argv.end(), {"-f", spec.format, path});
  return RunProcess(argv, {}).status == 0;
}

int FrameIndexOfLevel(int level) { return (level + 2) / 4; }

}  // namespace zor_test
