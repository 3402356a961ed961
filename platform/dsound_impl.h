#pragma once
// Inside the sound device: the buffer record the mixer and the cursors work on, and the outputs
// of the two back ends. Internal to platform/.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dsound.h"

namespace plat::dsnd {

class Device;

class Buffer final : public IDirectSoundBuffer, public IDirectSoundNotify {
 public:
  Buffer(Device* device, const WAVEFORMATEX& format, DWORD bytes);
  ~Buffer() override;

  HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
               DWORD flags) override;
  HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DS_OK; }
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
  HRESULT Stop() override;
  HRESULT SetVolume(LONG volume) override;
  HRESULT GetVolume(LONG* volume) override;
  HRESULT GetStatus(DWORD* status) override;
  HRESULT SetCurrentPosition(DWORD offset) override;
  HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override;
  HRESULT Restore() override { return DS_OK; }
  HRESULT QueryNotify(IDirectSoundNotify** out) override;
  HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) override;
  DWORD Release() override;

  // The rest runs with the device's mix lock held.
  bool Playing() const { return playing_; }
  // Moves the cursor to the absolute frame count, firing every notification passed on the way.
  void AdvanceTo(uint64_t abs);
  // The first absolute frame after the cursor at which a notification (or the end of a play
  // without looping) is due; UINT64_MAX when none.
  uint64_t NextEvent() const;
  // Null device: where the virtual clock puts the cursor now, and when it reaches a frame.
  uint64_t ClockFrame(uint64_t nowMs) const;
  uint64_t ClockTime(uint64_t frame) const;
  // Adds frames of output at 44,100 Hz into acc (interleaved stereo) and moves the cursor.
  void MixInto(int32_t* acc, int frames);
  void Detach() { device_ = nullptr; }

 private:
  void FireOffsets(uint64_t from, uint64_t to);
  void SyncToClock();
  std::unique_lock<std::mutex> MixLock();

  Device* device_;
  std::atomic<int> refs_{1};
  WAVEFORMATEX format_;
  DWORD bytes_;
  uint32_t frames_;
  uint8_t* ring_;
  std::atomic<LONG> volume_{0};
  std::atomic<int32_t> gain_{65536};  // Q16
  // Under the mix lock.
  bool playing_ = false;
  bool looping_ = false;
  uint64_t abs_ = 0;       // frames played since the cursor was last set (position = abs_ % frames_)
  uint64_t frac_ = 0;      // 32-bit fraction of the next frame (resampling)
  uint64_t endAbs_ = 0;    // where a play without looping stops
  uint64_t clockAbs_ = 0;  // null device: the cursor when play started, and the virtual time then
  uint64_t clockMs_ = 0;
  DSBPOSITIONNOTIFY notes_[16] = {};
  DWORD noteCount_ = 0;
};

// A movie's sound: 44,100 Hz stereo frames queued by the stream and played by the mixer beside
// the buffers. Its clock is the frames mixed since its last Reset (on the null device: the
// virtual time since then), whether or not the queue held sound for them.
class MediaSink;

// Where the mixed stream goes.
class Output {
 public:
  virtual ~Output() = default;
  virtual void Changed() {}  // a buffer started, stopped or moved its cursor
};

class Device final : public IDirectSound {
 public:
  enum class Clock { kMixer, kVirtual };
  explicit Device(Clock clock) : clock_(clock) {}
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) override;
  HRESULT SetCooperativeLevel(HWND, DWORD) override { return DS_OK; }
  DWORD Release() override;

  void SetOutput(std::unique_ptr<Output> out) { output_ = std::move(out); }
  Clock clock() const { return clock_; }
  std::mutex& mixLock() { return mixLock_; }
  std::vector<Buffer*>& buffers() { return buffers_; }  // under the mix lock
  void Changed() {
    if (output_) output_->Changed();
  }
  void Remove(Buffer* b);
  void Mix(int16_t* out, int frames);
  std::vector<MediaSink*>& sinks() { return sinks_; }  // under the mix lock

 private:
  ~Device() override;
  Clock clock_;
  std::mutex mixLock_;
  std::vector<Buffer*> buffers_;
  std::vector<MediaSink*> sinks_;
  std::unique_ptr<Output> output_;
  int refs_ = 1;
};

// Movie sound goes to the newest device while it lives (mix lock held for the last two).
void AttachMediaDevice(Device* device);
void DetachMediaDevice(Device* device);
void MixSinks(Device* device, int32_t* acc, int frames);

// The back ends' outputs: SDL audio (null when SDL cannot open a device), and the virtual-clock
// driver of the null device.
std::unique_ptr<Output> OpenSdlOutput(Device* device);
std::unique_ptr<Output> OpenVirtualClockOutput(Device* device);

}  // namespace plat::dsnd
