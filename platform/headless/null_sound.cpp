// The null sound device of the headless back end: nothing is heard, and the cursors of the
// playing buffers follow the virtual clock. One layer thread sleeps until the next notification
// is due, so every notification fires at its exact virtual millisecond and a test of a long
// sound takes no real time.
#include <algorithm>
#include <atomic>

#include "platform/dsound_impl.h"
#include "platform/sched.h"
#include "platform/sync.h"

namespace plat::dsnd {

namespace {

class VirtualClockOutput final : public Output {
 public:
  VirtualClockOutput(Device* device, HANDLE wake) : device_(device), wake_(wake) {}
  bool Start() {
    thread_ = BeginThread(0, &VirtualClockOutput::Run, this, nullptr);
    return thread_ != nullptr;
  }
  ~VirtualClockOutput() override {
    quit_.store(true);
    SetEvent(wake_);
    if (thread_) {
      WaitForSingleObject(thread_, INFINITE);
      CloseHandle(thread_);
    }
    CloseHandle(wake_);
  }
  void Changed() override { SetEvent(wake_); }

 private:
  static unsigned Run(void* p) {
    auto* self = static_cast<VirtualClockOutput*>(p);
    for (;;) {
      uint64_t now, due = UINT64_MAX;
      {
        std::lock_guard<std::mutex> lk(self->device_->mixLock());
        if (self->quit_.load()) return 0;
        now = sched::VirtualNow();
        for (Buffer* b : self->device_->buffers()) {
          if (!b->Playing()) continue;
          b->AdvanceTo(b->ClockFrame(now));
          uint64_t next = b->NextEvent();
          if (next != UINT64_MAX) due = std::min(due, b->ClockTime(next));
        }
      }
      DWORD ms = due == UINT64_MAX ? INFINITE : static_cast<DWORD>(std::max<uint64_t>(due - now, 1));
      WaitForSingleObject(self->wake_, ms);
    }
  }

  Device* device_;
  HANDLE wake_;
  HANDLE thread_ = nullptr;
  std::atomic<bool> quit_{false};
};

}  // namespace

std::unique_ptr<Output> OpenVirtualClockOutput(Device* device) {
  HANDLE wake = CreateEvent(false, false);
  if (!wake) return nullptr;
  auto out = std::make_unique<VirtualClockOutput>(device, wake);
  if (!out->Start()) return nullptr;
  return out;
}

}  // namespace plat::dsnd
