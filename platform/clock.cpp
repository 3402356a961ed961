#include "platform/clock.h"

#include <sched.h>
#include <time.h>

#include <atomic>
#include <thread>

#include "platform/backend.h"
#include "platform/headless/driver.h"

namespace plat {

namespace {
std::atomic<DWORD> g_virtualNow{0};
std::atomic<UINT> g_periodMin{1};
std::atomic<UINT> g_periodMax{1000000};

DWORD RealNow() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<DWORD>(ms);  // wraps like a DWORD
}
}  // namespace

DWORD GetTickCount() { return IsHeadless() ? g_virtualNow.load() : RealNow(); }
DWORD timeGetTime() { return GetTickCount(); }

void timeGetDevCaps(TIMECAPS* caps) {
  caps->wPeriodMin = g_periodMin.load();
  caps->wPeriodMax = g_periodMax.load();
}
void timeBeginPeriod(UINT) {}
void timeEndPeriod(UINT) {}

void Sleep(DWORD ms) {
  if (IsHeadless()) {
    g_virtualNow.fetch_add(ms);
    if (ms == 0) sched_yield();
    return;
  }
  if (ms == 0) {
    sched_yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace headless {
void SetClock(DWORD ms) { g_virtualNow.store(ms); }
void SetTimerCaps(UINT periodMin, UINT periodMax) {
  g_periodMin.store(periodMin);
  g_periodMax.store(periodMax);
}
}  // namespace headless

}  // namespace plat
