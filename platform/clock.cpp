#include "platform/clock.h"

#include <sched.h>
#include <time.h>

#include <atomic>
#include <thread>

#include "platform/backend.h"
#include "platform/headless/driver.h"
#include "platform/sched.h"

namespace plat {

namespace {
std::atomic<UINT> g_periodMin{1};
std::atomic<UINT> g_periodMax{1000000};

DWORD RealNow() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<DWORD>(ms);  // wraps like a DWORD
}
}  // namespace

DWORD GetTickCount() { return IsHeadless() ? sched::VirtualTicks() : RealNow(); }
DWORD timeGetTime() { return GetTickCount(); }

void timeGetDevCaps(TIMECAPS* caps) {
  caps->wPeriodMin = g_periodMin.load();
  caps->wPeriodMax = g_periodMax.load();
}
void timeBeginPeriod(UINT) {}
void timeEndPeriod(UINT) {}

void Sleep(DWORD ms) {
  if (IsHeadless()) {
    // A sleep is a timed wait on nothing: the virtual clock reaches the deadline once every
    // counted thread is blocked. Sleep(0) only yields and lets no time pass.
    if (ms == 0) {
      sched_yield();
      return;
    }
    std::unique_lock<std::mutex> lk(sched::Mutex());
    sched::ThreadRec* self = sched::Self();
    uint64_t deadline = sched::VirtualNow() + ms;
    while (sched::Block(lk, self, true, deadline, {})) {
    }
    return;
  }
  if (ms == 0) {
    sched_yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace headless {
void SetClock(DWORD ms) { sched::SetVirtualTicks(ms); }
void SetTimerCaps(UINT periodMin, UINT periodMax) {
  g_periodMin.store(periodMin);
  g_periodMax.store(periodMax);
}
}  // namespace headless

}  // namespace plat
