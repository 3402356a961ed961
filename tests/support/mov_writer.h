#pragma once
// QuickTime movies for tests and fuzz seeds without any encoder, and the rewriting of a movie's
// data references so that its tracks name another file: what a movie exported as a reference to
// its sources looks like.
#include <cstdint>
#include <string>
#include <vector>

namespace zor_test {

// A box: its 32-bit size, its type, its bytes.
std::vector<uint8_t> MovBox(const char* type, const std::vector<uint8_t>& body);
// A full box: its version and flags (one 32-bit field) before the body.
std::vector<uint8_t> MovFullBox(const char* type, uint32_t flags, const std::vector<uint8_t>& body);

struct RawMovShape {
  int width = 16, height = 8;
  int frames = 3;
  int fps = 10;
};
// One video track of uncompressed 24-bit frames ("raw "), frame k one grey of level 40 + 20 * k;
// the movie box after the samples, its data reference the file itself.
std::vector<uint8_t> WriteRawMov(const RawMovShape& shape);

enum class DataRefKind {
  kUrl,    // a URL entry without the self-contained flag, naming the file
  kAlias,  // a Macintosh alias record naming the file one level down from the movie's folder
};
// Points the data reference (moov/trak/mdia/minf/dinf/dref) of every track at `name`, a file
// beside the movie. The boxes around each reference grow with it and the samples stay where they
// are, which needs the movie box after them. False when there is no reference to rewrite or the
// movie box comes first.
bool ReferTracksTo(std::vector<uint8_t>* movie, DataRefKind kind, const std::string& name);

}  // namespace zor_test
