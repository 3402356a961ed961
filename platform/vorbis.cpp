/*
 * Wraps vorbisfile so that one state block serves stream after stream. open_ tells whether that
 * block holds a live stream; the other calls check it before they touch vf, and Open closes the
 * previous stream first.
 */
#include "platform/vorbis.h"

#include <vorbis/vorbisfile.h>

namespace plat {

struct OggVorbisFile::Impl {
  OggVorbis_File vf{};
};

OggVorbisFile::OggVorbisFile() : impl_(std::make_unique<Impl>()) {}
OggVorbisFile::~OggVorbisFile() { Clear(); }

int OggVorbisFile::Open(void* source, const OggCallbacks& cb) {
  Clear();
  ov_callbacks c;
  c.read_func = cb.read;
  c.seek_func = cb.seek;
  c.close_func = cb.close;
  c.tell_func = cb.tell;
  int r = ov_open_callbacks(source, &impl_->vf, nullptr, 0, c);
  // A failed open has already cleared the state (the source stays the caller's).
  open_ = r == 0;
  return r;
}

bool OggVorbisFile::Seekable() { return open_ && ov_seekable(&impl_->vf) != 0; }

bool OggVorbisFile::Info(int* rate, int* channels) {
  if (!open_) return false;
  vorbis_info* vi = ov_info(&impl_->vf, -1);
  if (!vi || vi->channels < 1 || vi->rate < 1) return false;
  *rate = static_cast<int>(vi->rate);
  *channels = vi->channels;
  return true;
}

long OggVorbisFile::Read(void* buf, int bytes) {
  if (!open_) return OV_EINVAL;
  int link = 0;
  // The arguments 0, 2, 1 ask for little-endian, two bytes a sample, signed.
  return ov_read(&impl_->vf, static_cast<char*>(buf), bytes, 0, 2, 1, &link);
}

int OggVorbisFile::PcmSeek(int64_t frame) {
  if (!open_) return OV_EINVAL;
  return ov_pcm_seek(&impl_->vf, frame);
}

int OggVorbisFile::Clear() {
  if (!open_) return 0;
  // Dropping the flag first makes a second Clear, such as the destructor's, do nothing.
  open_ = false;
  return ov_clear(&impl_->vf);
}

}  // namespace plat
