// The archive reader over arbitrary files: opening, searching and reading members (whole and in
// place) must stay within the data and report failures as results.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/CArc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/zor_fuzz_archive_" + std::to_string(getpid()) + ".qva";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  CArc arc;
  if (arc.Open(path.c_str(), 0)) {
    std::vector<uint8_t> buf;
    int count = arc.GetCount();
    for (int i = 0; i < count && i < 64; ++i) {
      char name[33] = {};
      std::copy(arc.Entry(i)->name, arc.Entry(i)->name + 32, name);
      int64_t n = arc.GetSize(name);
      if (n >= 0 && n <= (1 << 20)) {
        buf.resize(static_cast<size_t>(n));
        arc.Read(name, buf.data(), buf.size());
      }
      ArcMemberReader r;
      if (arc.SeekTo(name, &r)) {
        uint8_t piece[512];
        r.Seek(r.Size() / 2);
        r.Read(piece, sizeof piece);
      }
    }
    arc.Find("");
    arc.Find("missing.bmp");
    arc.Close();
    arc.Reopen();
    arc.Find("A");
  }
  unlink(path.c_str());
  return 0;
}
