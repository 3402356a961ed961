#pragma once
// Where the tracks of a QuickTime or MP4 movie keep their samples. A track's data reference
// (moov/trak/mdia/minf/dinf/dref) may send them to another file, by a URL or a Macintosh alias;
// a movie of the game is the one file its maker exported, so the player refuses such a track
// rather than look elsewhere or show bytes that are not the track's. Only box headers, the track
// ids and the data reference entries are read, each bounded by its parent and the file's size.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace plat {

struct MovTrackRefs {
  int64_t trackId = -1;   // from the track header ("tkhd"); -1 without one
  bool external = false;  // an entry of its data reference is not the file itself
};

// Reads up to n bytes at offset into buf; the count read (less at the end), negative on error.
using ReadAtFn = std::function<int64_t(int64_t offset, void* buf, size_t n)>;

// The tracks of the file's first movie box ("moov"), in order. False when the walk cannot tell:
// more boxes than any movie has, or a compressed movie box whose references cannot be seen.
bool ReadMovTrackRefs(const ReadAtFn& read, int64_t fileSize, std::vector<MovTrackRefs>* tracks);

}  // namespace plat
