/*
 * Plays PCM ring buffers by moving a cursor along a frame count that runs on past the ring's end,
 * signalling events at chosen offsets. On a mixer-clocked device MixInto moves the cursor as it
 * adds sound; on a virtual-clock device elapsed virtual time does. Both go through AdvanceTo. The
 * device's mix lock guards cursors, notifications and the buffer list, while volume and gain are
 * atomics. The device lists its buffers without owning them, so a buffer leaves the list before it
 * is deleted.
 */
#include "platform/dsound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/backend.h"
#include "platform/dsound_impl.h"
#include "platform/fault.h"
#include "platform/sched.h"

namespace plat {

namespace {
std::atomic<headless::SoundDeviceKind> g_headlessKind{headless::SoundDeviceKind::kNull};

// Gain as a 16.16 fixed-point factor, so that the mixer needs only integers: volume -2000 is a
// gain of 0.1 and becomes 6554.
int32_t GainQ16(LONG volume) { return static_cast<int32_t>(std::lround(VolumeToGain(volume) * 65536.0)); }
}  // namespace

double VolumeToGain(LONG volume) {
  if (volume <= DSBVOLUME_MIN) return 0.0;
  if (volume >= DSBVOLUME_MAX) return 1.0;
  return std::pow(10.0, volume / 2000.0);
}

namespace headless {
void SetSoundDevice(SoundDeviceKind kind) { g_headlessKind.store(kind); }
}  // namespace headless

namespace dsnd {

// ---- buffer ----

Buffer::Buffer(Device* device, const WAVEFORMATEX& format, DWORD bytes)
    : device_(device), format_(format), bytes_(bytes), frames_(bytes / format.nBlockAlign) {
  ring_ = new uint8_t[bytes_];
  // 8-bit PCM is unsigned with its silence at 0x80; 16-bit PCM is signed and silent at 0.
  std::memset(ring_, format_.wBitsPerSample == 8 ? 0x80 : 0, bytes_);
}

Buffer::~Buffer() { delete[] ring_; }

std::unique_lock<std::mutex> Buffer::MixLock() {
  // A buffer that has outlived its device has no mixer to share with, so it gets an empty lock.
  if (!device_) return {};
  return std::unique_lock<std::mutex>(device_->mixLock());
}

HRESULT Buffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                     DWORD flags) {
  if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
  if (flags & DSBLOCK_ENTIREBUFFER) {
    offset = 0;
    bytes = bytes_;
  }
  if (offset >= bytes_ || bytes == 0 || bytes > bytes_) return DSERR_INVALIDPARAM;
  // The first part ends at the ring's end at the latest. In a 1000-byte ring, offset 900 with 300
  // bytes gives 100 bytes there and 200 from the start.
  DWORD first = std::min(bytes, bytes_ - offset);
  *part1 = ring_ + offset;
  *bytes1 = first;
  if (part2) *part2 = bytes > first ? ring_ : nullptr;
  if (bytes2) *bytes2 = bytes - first;
  return DS_OK;
}

// Brings the cursor up to the present on a virtual-clock device; on a mixer-clocked one it does
// nothing. The caller holds the mix lock.
void Buffer::SyncToClock() {
  if (playing_ && device_ && device_->clock() == Device::Clock::kVirtual) AdvanceTo(ClockFrame(sched::VirtualNow()));
}

HRESULT Buffer::Play(DWORD, DWORD, DWORD flags) {
  {
    auto lk = MixLock();
    if (playing_) {
      looping_ = flags & DSBPLAY_LOOPING;
      return DS_OK;
    }
    playing_ = true;
    looping_ = flags & DSBPLAY_LOOPING;
    uint64_t pos = abs_ % frames_;
    // The end of the pass the cursor is in: with 1000 frames and abs_ = 2300, pos is 300 and the
    // end is 3000.
    endAbs_ = abs_ - pos + frames_;
    // This pair anchors the virtual clock: later positions are counted from this frame and this
    // time.
    clockAbs_ = abs_;
    clockMs_ = sched::VirtualNow();
    // Starting on a notified offset counts as reaching it (offset 0 at the start of play).
    for (DWORD i = 0; i < noteCount_; ++i)
      if (notes_[i].dwOffset != DSBPN_OFFSETSTOP && notes_[i].dwOffset / format_.nBlockAlign == pos)
        SetEvent(notes_[i].hEventNotify);
  }
  // Called after the block has released the mix lock: the mutex is not recursive, so an output
  // that takes it in Changed would otherwise deadlock.
  if (device_) device_->Changed();
  return DS_OK;
}

HRESULT Buffer::Stop() {
  {
    auto lk = MixLock();
    // Catching up may itself end a play without looping. AdvanceTo has then signalled the stop
    // events, and the check below keeps them from firing twice.
    SyncToClock();
    if (!playing_) return DS_OK;
    playing_ = false;
    frac_ = 0;
    for (DWORD i = 0; i < noteCount_; ++i)
      if (notes_[i].dwOffset == DSBPN_OFFSETSTOP) SetEvent(notes_[i].hEventNotify);
  }
  if (device_) device_->Changed();
  return DS_OK;
}

HRESULT Buffer::SetVolume(LONG volume) {
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  volume_.store(volume);
  // The gain is worked out here, once per change, so the mixer only loads a ready integer.
  gain_.store(GainQ16(volume));
  return DS_OK;
}

HRESULT Buffer::GetVolume(LONG* volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  *volume = volume_.load();
  return DS_OK;
}

HRESULT Buffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  auto lk = MixLock();
  // Without this a play that has run out in virtual time would still be reported as playing.
  SyncToClock();
  *status = playing_ ? (DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0)) : 0;
  return DS_OK;
}

HRESULT Buffer::SetCurrentPosition(DWORD offset) {
  if (offset >= bytes_) return DSERR_INVALIDPARAM;
  {
    auto lk = MixLock();
    SyncToClock();
    // The count starts over within the first pass, so its end is simply frames_. The clock anchor
    // must move along, or the next sync would count from the old position.
    abs_ = offset / format_.nBlockAlign;
    frac_ = 0;
    endAbs_ = frames_;
    clockAbs_ = abs_;
    clockMs_ = sched::VirtualNow();
  }
  if (device_) device_->Changed();
  return DS_OK;
}

HRESULT Buffer::GetCurrentPosition(DWORD* play, DWORD* write) {
  auto lk = MixLock();
  SyncToClock();
  DWORD p = static_cast<DWORD>(abs_ % frames_) * format_.nBlockAlign;
  if (play) *play = p;
  if (write) *write = p;
  return DS_OK;
}

HRESULT Buffer::QueryNotify(IDirectSoundNotify** out) {
  if (!out) return DSERR_INVALIDPARAM;
  // The notify interface is this same object under the same count, so each interface handed out
  // needs its own Release.
  refs_.fetch_add(1);
  *out = this;
  return DS_OK;
}

HRESULT Buffer::SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) {
  if (count > 16 || (count && !positions)) return DSERR_INVALIDPARAM;
  for (DWORD i = 0; i < count; ++i)
    if (positions[i].dwOffset != DSBPN_OFFSETSTOP && positions[i].dwOffset >= bytes_) return DSERR_INVALIDPARAM;
  auto lk = MixLock();
  if (playing_) return DSERR_INVALIDPARAM;
  std::copy(positions, positions + count, notes_);
  noteCount_ = count;
  return DS_OK;
}

DWORD Buffer::Release() {
  int left = refs_.fetch_sub(1) - 1;
  if (left > 0) return static_cast<DWORD>(left);
  // Remove takes the mix lock, so it waits for a running mix to finish, and later mixes no longer
  // find the buffer.
  if (device_) device_->Remove(this);
  delete this;
  return 0;
}

void Buffer::FireOffsets(uint64_t from, uint64_t to) {
  // Every notification offset x with from < x <= to (counted on the absolute frame line), in
  // the order the cursor meets them.
  for (;;) {
    uint64_t best = UINT64_MAX;
    for (DWORD i = 0; i < noteCount_; ++i) {
      if (notes_[i].dwOffset == DSBPN_OFFSETSTOP) continue;
      uint64_t o = notes_[i].dwOffset / format_.nBlockAlign;
      // Places the offset in the cursor's current pass, or the next one if it is not ahead: with
      // 1000 frames and from = 2300, offset frame 200 gives 2200 and so moves to 3200.
      uint64_t x = from - from % frames_ + o;
      if (x <= from) x += frames_;
      best = std::min(best, x);
    }
    if (best == UINT64_MAX || best > to) return;
    for (DWORD i = 0; i < noteCount_; ++i) {
      if (notes_[i].dwOffset == DSBPN_OFFSETSTOP) continue;
      uint64_t o = notes_[i].dwOffset / format_.nBlockAlign;
      // Several notifications may share a frame; all of them are signalled before the search goes
      // on from there.
      if (best % frames_ == o) SetEvent(notes_[i].hEventNotify);
    }
    from = best;
  }
}

// The cursor only moves forward here; an earlier or equal target is ignored.
void Buffer::AdvanceTo(uint64_t abs) {
  if (!playing_ || abs <= abs_) return;
  if (!looping_ && abs >= endAbs_) {
    // A play without looping rests on its last frame. Stopping one short of endAbs_ also keeps
    // offset 0 of the next pass from firing.
    FireOffsets(abs_, endAbs_ - 1);
    abs_ = endAbs_ - 1;
    playing_ = false;
    frac_ = 0;
    for (DWORD i = 0; i < noteCount_; ++i)
      if (notes_[i].dwOffset == DSBPN_OFFSETSTOP) SetEvent(notes_[i].hEventNotify);
    return;
  }
  FireOffsets(abs_, abs);
  abs_ = abs;
}

uint64_t Buffer::NextEvent() const {
  if (!playing_) return UINT64_MAX;
  uint64_t best = looping_ ? UINT64_MAX : endAbs_;
  for (DWORD i = 0; i < noteCount_; ++i) {
    if (notes_[i].dwOffset == DSBPN_OFFSETSTOP) continue;
    uint64_t o = notes_[i].dwOffset / format_.nBlockAlign;
    uint64_t x = abs_ - abs_ % frames_ + o;
    if (x <= abs_) x += frames_;
    best = std::min(best, x);
  }
  return best;
}

uint64_t Buffer::ClockFrame(uint64_t nowMs) const {
  // Rounds down to whole frames: 10 ms at 22,050 Hz is 220.5 frames and gives 220.
  return clockAbs_ + (nowMs - clockMs_) * format_.nSamplesPerSec / 1000;
}

uint64_t Buffer::ClockTime(uint64_t frame) const {
  uint64_t rate = format_.nSamplesPerSec;
  // Rounds up, so that ClockFrame at the returned time has reached the frame. At 22,050 Hz frame
  // 221 is due at 11 ms, since 10 ms gives only 220.
  return clockMs_ + ((frame - clockAbs_) * 1000 + rate - 1) / rate;
}

void Buffer::MixInto(int32_t* acc, int frames) {
  if (!playing_) return;
  // Source frames per output frame, with 32 fraction bits: 22,050 Hz gives 0x80000000, half a
  // frame.
  const uint64_t step = (static_cast<uint64_t>(format_.nSamplesPerSec) << 32) / kMixRate;
  const int32_t gain = gain_.load(std::memory_order_relaxed);
  const int ch = format_.nChannels;
  const uint32_t base = static_cast<uint32_t>(abs_ % frames_);
  uint64_t pos = frac_;
  if (gain != 0) {
    const bool eight = format_.wBitsPerSample == 8;
    const int16_t* s16 = reinterpret_cast<const int16_t*>(ring_);
    auto sample = [&](uint32_t frame, int c) -> int32_t {
      size_t i = static_cast<size_t>(frame) * ch + c;
      // 8-bit samples are centred on zero and scaled to the 16-bit range, so both formats share
      // the arithmetic below.
      return eight ? (static_cast<int32_t>(ring_[i]) - 128) << 8 : s16[i];
    };
    for (int i = 0; i < frames; ++i) {
      uint32_t f0 = base + static_cast<uint32_t>(pos >> 32);
      if (f0 >= frames_) f0 %= frames_;
      // The neighbour of the last frame is the first, which joins the ring's ends smoothly when
      // looping.
      uint32_t f1 = f0 + 1 == frames_ ? 0 : f0 + 1;
      int32_t t = static_cast<int32_t>((pos >> 16) & 0xFFFF);
      int32_t l0 = sample(f0, 0), l1 = sample(f1, 0);
      int32_t l = l0 + (((l1 - l0) * t) >> 16);
      int32_t r = l;
      if (ch > 1) {
        int32_t r0 = sample(f0, 1), r1 = sample(f1, 1);
        r = r0 + (((r1 - r0) * t) >> 16);
      }
      // The gain is at most 65536, so the product of a 16-bit sample still fits 32 bits, even for
      // -32768.
      acc[2 * i] += (l * gain) >> 16;
      acc[2 * i + 1] += (r * gain) >> 16;
      pos += step;
    }
  } else {
    // A silent buffer skips the sampling but still moves, so its notifications come on time.
    pos += step * static_cast<uint64_t>(frames);
  }
  uint64_t next = abs_ + (pos >> 32);
  // Stored before AdvanceTo, which clears it when the play ends. Keeping the remainder stops the
  // pitch from drifting between calls.
  frac_ = pos & 0xFFFFFFFFu;
  AdvanceTo(next);
}

// ---- device ----

HRESULT Device::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void*) {
  if (!desc || !out || !desc->lpwfxFormat) return DSERR_INVALIDPARAM;
  const WAVEFORMATEX& f = *desc->lpwfxFormat;
  if (f.wFormatTag != WAVE_FORMAT_PCM || (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) || f.nChannels < 1 ||
      f.nChannels > 2 || f.nSamplesPerSec < 1000 || f.nSamplesPerSec > 192000 ||
      f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8)
    return DSERR_BADFORMAT;
  // The size must be whole frames, at least four of them, so frames_ is exact and never zero as a
  // divisor.
  if (desc->dwBufferBytes < 4u * f.nBlockAlign || desc->dwBufferBytes > 0x1000000 ||
      desc->dwBufferBytes % f.nBlockAlign)
    return DSERR_INVALIDPARAM;
  auto* b = new Buffer(this, f, desc->dwBufferBytes);
  {
    std::lock_guard<std::mutex> lk(mixLock_);
    buffers_.push_back(b);
  }
  *out = b;
  return DS_OK;
}

void Device::Remove(Buffer* b) {
  std::lock_guard<std::mutex> lk(mixLock_);
  buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), b), buffers_.end());
}

DWORD Device::Release() {
  if (--refs_ > 0) return static_cast<DWORD>(refs_);
  delete this;
  return 0;
}

Device::~Device() {
  DetachMediaDevice(this);
  output_.reset();  // no callback and no clock thread from here on
  std::lock_guard<std::mutex> lk(mixLock_);
  // Buffers may outlive the device; with the pointer cleared, their later calls no longer reach
  // for its lock or list.
  for (Buffer* b : buffers_) b->Detach();
  buffers_.clear();
}

void Device::Mix(int16_t* out, int frames) {
  int32_t acc[2 * kMixMaxFrames];
  frames = std::clamp(frames, 0, kMixMaxFrames);
  // Starts from what out already holds, so the mix is added to it. Sums stay in 32 bits and are
  // clamped once at the end; clamping after each buffer would distort sums that later buffers
  // bring back into range.
  for (int i = 0; i < 2 * frames; ++i) acc[i] = out[i];
  {
    std::lock_guard<std::mutex> lk(mixLock_);
    for (Buffer* b : buffers_) b->MixInto(acc, frames);
    MixSinks(this, acc, frames);
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
}

}  // namespace dsnd

HRESULT DirectSoundCreate(const void*, IDirectSound** out, void*) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (FaultActive(Fault::kSound)) return DSERR_NODRIVER;
  dsnd::Device* d;
  if (IsHeadless()) {
    bool manual = g_headlessKind.load() == headless::SoundDeviceKind::kManual;
    d = new dsnd::Device(manual ? dsnd::Device::Clock::kMixer : dsnd::Device::Clock::kVirtual);
    if (!manual) {
      auto o = dsnd::OpenVirtualClockOutput(d);
      if (!o) {
        // The device has its one reference from construction, so this deletes it.
        d->Release();
        return DSERR_NODRIVER;
      }
      d->SetOutput(std::move(o));
    }
  } else {
    d = new dsnd::Device(dsnd::Device::Clock::kMixer);
    auto o = dsnd::OpenSdlOutput(d);
    if (!o) {
      d->Release();
      return DSERR_NODRIVER;
    }
    d->SetOutput(std::move(o));
  }
  dsnd::AttachMediaDevice(d);
  *out = d;
  return DS_OK;
}

void MixSoundFrames(IDirectSound* device, int16_t* out, int frames) {
  // The cast gives null for a null pointer or another kind of device, and out is then left
  // untouched.
  if (auto* d = dynamic_cast<dsnd::Device*>(device)) d->Mix(out, frames);
}

}  // namespace plat
