#pragma once
// An Ogg Vorbis stream decoded through vorbisfile, read through callbacks of the caller's own
// (a loose file or an archive member). The stream's state is made once with the object and
// reused by every open, so decoding allocates nothing of the caller's.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat {

struct OggCallbacks {
  size_t (*read)(void* ptr, size_t size, size_t count, void* source);
  int (*seek)(void* source, int64_t offset, int whence);  // 0 or -1
  int (*close)(void* source);
  long (*tell)(void* source);
};

class OggVorbisFile {
 public:
  OggVorbisFile();
  ~OggVorbisFile();
  OggVorbisFile(const OggVorbisFile&) = delete;
  OggVorbisFile& operator=(const OggVorbisFile&) = delete;

  // 0, or a negative vorbisfile code when the data is not an Ogg Vorbis stream.
  int Open(void* source, const OggCallbacks& callbacks);
  bool IsOpen() const { return open_; }
  bool Seekable();
  // The current link's rate and channel count; false when there is none.
  bool Info(int* rate, int* channels);
  // Up to bytes of 16-bit signed little-endian interleaved samples: the count (about one packet
  // per call), 0 at the end of the stream, negative on a damaged stream.
  long Read(void* buf, int bytes);
  // 0, or non-zero when the stream cannot seek there.
  int PcmSeek(int64_t frame);
  // 0; the stream is closed (the source's close callback has run).
  int Clear();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool open_ = false;
};

}  // namespace plat
