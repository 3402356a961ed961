// The movie stream over arbitrary files, as the movie player and the AVI player read them: the
// file is opened through FFmpeg with the stream's own demuxer limits, its frames are pulled on the
// virtual clock, the clock is moved back, and the stream is stopped and closed. Every input must
// end in results, never in a crash, a hang or a read outside the buffers.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/scratch_folder.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/media_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    plat::SelectBackend(plat::BackendKind::kHeadless);
    return true;
  }();
  (void)ready;
  if (size < 1) return 0;
  // The first byte: the extension the player would give (bit 0: .avi, else .wmv), whether the
  // stream is moved back halfway (bit 1), and how many frame times the reads span (bits 2 to 7).
  const uint8_t flags = data[0];
  const std::string path = FuzzScratchFolder() + ((flags & 1) ? "/input.avi" : "/input.wmv");
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  plat::MediaStream s;
  if (s.Open(path.c_str()) == plat::MediaStream::kOpened) {
    const int w = s.Width(), h = s.Height();
    // A movie surface is made at the video's size; a size past four screens is not read here.
    if (w > 0 && h > 0 && int64_t{w} * h <= 4 * 1280 * 720) {
      std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
      s.Run();
      const int steps = 2 + (flags >> 2);
      const int64_t frame = s.TimePerFrame();
      for (int i = 0; i < steps; ++i) {
        if (s.Update(pixels.data(), w * 4) == plat::MediaStream::kEndOfStream) break;
        plat::Sleep(static_cast<plat::DWORD>(frame / 10000 + 1));
        if ((flags & 2) && i == steps / 2) s.Seek(s.Duration() / 2);
      }
      s.CurrentTime();
      s.Stop();
    }
  }
  s.Close();
  std::remove(path.c_str());
  return 0;
}
