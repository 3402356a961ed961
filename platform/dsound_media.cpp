// The sound of movies through the sound device: each media stream gets a sink whose queued
// frames the mixer adds to the output at the stream's own volume.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/dsound_impl.h"
#include "platform/media_stream.h"
#include "platform/sched.h"

namespace plat::dsnd {

namespace {
std::mutex g_registry;  // the current device and every sink's device pointer
// Null while no device is attached; NewSink then hands out no sink.
Device* g_device = nullptr;
}  // namespace

class MediaSink final : public MediaAudioSink {
 public:
  explicit MediaSink(Device* d) : device_(d) { resetMs_ = sched::VirtualNow(); }
  ~MediaSink() override {
    // The lock order is g_registry, then the device's mix lock, then the sink's own mutex_;
    // another order could deadlock with NewSink, DetachMediaDevice or the mixer.
    std::lock_guard<std::mutex> reg(g_registry);
    // A detached sink has already been taken out of the list, and its device may be gone.
    if (!device_) return;
    std::lock_guard<std::mutex> lk(device_->mixLock());
    auto& v = device_->sinks();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }

  void Write(const int16_t* frames, int count) override {
    if (count <= 0) return;
    std::lock_guard<std::mutex> lk(mutex_);
    DropPlayedLocked();
    queue_.insert(queue_.end(), frames, frames + 2 * static_cast<size_t>(count));
  }
  void SetVolume(int32_t v) override {
    v = std::clamp<int32_t>(v, DSBVOLUME_MIN, DSBVOLUME_MAX);
    gain_.store(static_cast<int32_t>(std::lround(VolumeToGain(v) * 65536.0)));
  }
  int64_t FramesPlayed() override {
    std::lock_guard<std::mutex> lk(mutex_);
    return PlayedLocked();
  }
  void Reset() override {
    std::lock_guard<std::mutex> lk(mutex_);
    queue_.clear();
    read_ = 0;
    dropped_ = 0;
    mixed_ = 0;
    resetMs_ = sched::VirtualNow();
  }

  // Mix lock held.
  void MixInto(int32_t* acc, int frames) {
    std::lock_guard<std::mutex> lk(mutex_);
    const int32_t gain = gain_.load(std::memory_order_relaxed);
    size_t have = (queue_.size() - read_) / 2;
    size_t n = std::min<size_t>(have, static_cast<size_t>(frames));
    // The gain is 16.16 fixed point: a sample of 1000 at gain 32768 adds 500. At full gain, 65536,
    // even -32768 * 65536 still fits in 32 bits.
    for (size_t i = 0; i < 2 * n; ++i) acc[i] += (queue_[read_ + i] * gain) >> 16;
    read_ += 2 * n;
    // Counts the whole request even when the queue ran short, so the stream's clock keeps running
    // through silence.
    mixed_ += frames;
  }
  void Detach() { device_ = nullptr; }

 private:
  bool Virtual() const { return device_ && device_->clock() == Device::Clock::kVirtual; }
  int64_t PlayedLocked() const {
    if (Virtual()) return static_cast<int64_t>((sched::VirtualNow() - resetMs_) * kMixRate / 1000);
    return mixed_;
  }
  // On the null device nothing reads the queue: what the clock has passed is dropped.
  void DropPlayedLocked() {
    if (Virtual()) {
      size_t played = static_cast<size_t>(PlayedLocked()) * 2;
      size_t keep = played > dropped_ ? played - dropped_ : 0;
      read_ = std::max(read_, std::min(keep, queue_.size()));
    }
    // Erasing waits until at least half the queue has been read, which keeps the moving of samples
    // cheap: with 600 of 1000 read, 600 go, 400 move to the front and dropped_ grows by 600.
    if (read_ > 0 && read_ * 2 >= queue_.size()) {
      dropped_ += read_;
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(read_));
      read_ = 0;
    }
  }

  Device* device_;
  std::mutex mutex_;
  std::vector<int16_t> queue_;
  size_t read_ = 0;
  // Samples, not frames, erased from the front since the last Reset; dropped_ + read_ is the read
  // position in the whole stream.
  size_t dropped_ = 0;
  int64_t mixed_ = 0;
  uint64_t resetMs_ = 0;
  std::atomic<int32_t> gain_{65536};
};

namespace {
std::unique_ptr<MediaAudioSink> NewSink() {
  std::lock_guard<std::mutex> reg(g_registry);
  if (!g_device) return nullptr;
  auto sink = std::make_unique<MediaSink>(g_device);
  std::lock_guard<std::mutex> lk(g_device->mixLock());
  // The list holds a plain pointer: the caller owns the sink, whose destructor takes it out again.
  g_device->sinks().push_back(sink.get());
  return sink;
}
}  // namespace

void AttachMediaDevice(Device* device) {
  std::lock_guard<std::mutex> reg(g_registry);
  g_device = device;
  SetMediaAudioSinkFactory(&NewSink);
}

void DetachMediaDevice(Device* device) {
  std::lock_guard<std::mutex> reg(g_registry);
  {
    std::lock_guard<std::mutex> lk(device->mixLock());
    // Clearing the pointers first lets sinks outlive the device: their destructors then return
    // early.
    for (MediaSink* s : device->sinks()) s->Detach();
    device->sinks().clear();
  }
  // When another device has been attached meanwhile, it stays current and keeps its factory.
  if (g_device == device) {
    g_device = nullptr;
    SetMediaAudioSinkFactory(nullptr);
  }
}

// The caller holds the mix lock, which guards the list as well as each MixInto call.
void MixSinks(Device* device, int32_t* acc, int frames) {
  for (MediaSink* s : device->sinks()) s->MixInto(acc, frames);
}

}  // namespace plat::dsnd
