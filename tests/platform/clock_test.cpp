#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/driver.h"
#include "platform/sync.h"

namespace {

struct Waiter {
  plat::HANDLE event;
  plat::DWORD timeout;
  plat::DWORD result = 0;
  plat::DWORD wokeAt = 0;
  int rounds = 1;
  std::string trace;
};

unsigned WaitOnce(void* p) {
  auto* w = static_cast<Waiter*>(p);
  for (int i = 0; i < w->rounds; ++i) {
    w->result = plat::WaitForSingleObject(w->event, w->timeout);
    w->wokeAt = plat::GetTickCount();
    w->trace += std::to_string(w->wokeAt) + ":" + std::to_string(w->result) + " ";
  }
  return 0;
}

// The main thread sleeps 1 ms per pass while a worker waits 25 ms on an event.
std::string RunScenario() {
  plat::headless::SetClock(0);
  Waiter w{plat::CreateEvent(true, false), 25};
  w.rounds = 3;
  plat::HANDLE t = plat::BeginThread(0, WaitOnce, &w, nullptr);
  for (int pass = 0; pass < 100; ++pass) plat::Sleep(1);
  plat::WaitForSingleObject(t, plat::INFINITE);
  plat::CloseHandle(t);
  plat::CloseHandle(w.event);
  return w.trace + "end " + std::to_string(plat::GetTickCount());
}

TEST(VirtualClock, TimedWaitOfAWorkerWakesAtItsVirtualDeadline) {
  std::string first = RunScenario();
  EXPECT_EQ(first, "25:258 50:258 75:258 end 100");
  EXPECT_EQ(RunScenario(), first);  // the same inputs give the same trace
}

TEST(VirtualClock, JumpsToTheNextDeadlineWhenEveryThreadIsBlocked) {
  plat::headless::SetClock(1000);
  Waiter w{plat::CreateEvent(false, false), 5000};
  plat::HANDLE t = plat::BeginThread(0, WaitOnce, &w, nullptr);
  // The main thread waits for the worker without a time-out: only the worker's deadline is left.
  EXPECT_EQ(plat::WaitForSingleObject(t, plat::INFINITE), plat::WAIT_OBJECT_0);
  EXPECT_EQ(w.result, plat::WAIT_TIMEOUT);
  EXPECT_EQ(w.wokeAt, 6000u);
  plat::CloseHandle(t);
  plat::CloseHandle(w.event);
}

TEST(VirtualClock, SignalledEventWakesBeforeTheDeadlineWithoutMovingTime) {
  plat::headless::SetClock(0);
  Waiter w{plat::CreateEvent(false, false), 1000};
  plat::HANDLE t = plat::BeginThread(0, WaitOnce, &w, nullptr);
  plat::Sleep(10);
  plat::SetEvent(w.event);
  plat::WaitForSingleObject(t, plat::INFINITE);
  EXPECT_EQ(w.result, plat::WAIT_OBJECT_0);
  EXPECT_EQ(w.wokeAt, 10u);
  EXPECT_EQ(plat::GetTickCount(), 10u);
  // The auto-reset event was consumed by the waiter.
  EXPECT_EQ(plat::WaitForSingleObject(w.event, 0), plat::WAIT_TIMEOUT);
  plat::CloseHandle(t);
  plat::CloseHandle(w.event);
}

TEST(VirtualClock, WrapsAtTwoToTheThirtyTwo) {
  plat::headless::SetClock(0xFFFFFFF0u);
  plat::Sleep(0x20);
  EXPECT_EQ(plat::GetTickCount(), 0x10u);
  EXPECT_EQ(plat::timeGetTime(), 0x10u);
  // A timed wait across the wrap still lasts its length.
  plat::HANDLE e = plat::CreateEvent(true, false);
  plat::headless::SetClock(0xFFFFFFFEu);
  EXPECT_EQ(plat::WaitForSingleObject(e, 5), plat::WAIT_TIMEOUT);
  EXPECT_EQ(plat::GetTickCount(), 3u);
  plat::CloseHandle(e);
}

TEST(VirtualClock, WaitForAnyReportsTheFirstSignalledIndex) {
  plat::HANDLE e[3] = {plat::CreateEvent(true, false), plat::CreateEvent(false, false), plat::CreateEvent(false, true)};
  EXPECT_EQ(plat::WaitForMultipleObjects(3, e, 0, 0), plat::WAIT_OBJECT_0 + 2);
  EXPECT_EQ(plat::WaitForMultipleObjects(3, e, 0, 7), plat::WAIT_TIMEOUT);
  plat::SetEvent(e[0]);
  plat::SetEvent(e[1]);
  EXPECT_EQ(plat::WaitForMultipleObjects(3, e, 0, 7), plat::WAIT_OBJECT_0);
  plat::ResetEvent(e[0]);
  EXPECT_EQ(plat::WaitForMultipleObjects(3, e, 0, 7), plat::WAIT_OBJECT_0 + 1);
  for (auto h : e) plat::CloseHandle(h);
}

TEST(VirtualClock, EverySetOfAnAutoResetEventReleasesOneWaiter) {
  // Two workers wait on one auto-reset event; two sets in a row release both, however late
  // the workers get to run after the first set.
  plat::headless::SetClock(0);
  plat::HANDLE e = plat::CreateEvent(false, false);
  Waiter a{e, plat::INFINITE}, b{e, plat::INFINITE};
  plat::HANDLE ta = plat::BeginThread(0, WaitOnce, &a, nullptr);
  plat::HANDLE tb = plat::BeginThread(0, WaitOnce, &b, nullptr);
  plat::Sleep(1);  // ends once both workers are blocked
  plat::SetEvent(e);
  plat::SetEvent(e);
  plat::HANDLE both[2] = {ta, tb};
  EXPECT_EQ(plat::WaitForSingleObject(ta, 1000), plat::WAIT_OBJECT_0);
  EXPECT_EQ(plat::WaitForSingleObject(tb, 1000), plat::WAIT_OBJECT_0);
  EXPECT_EQ(plat::GetTickCount(), 1u);
  EXPECT_EQ(plat::WaitForSingleObject(e, 0), plat::WAIT_TIMEOUT);  // both sets were used
  // A set with nobody waiting keeps the event signalled for the next wait.
  plat::SetEvent(e);
  EXPECT_EQ(plat::WaitForSingleObject(e, 0), plat::WAIT_OBJECT_0);
  plat::SetEvent(e);  // frees a worker left waiting if a set was lost
  plat::SetEvent(e);
  plat::WaitForMultipleObjects(2, both, 0, plat::INFINITE);
  plat::WaitForSingleObject(ta, plat::INFINITE);
  plat::WaitForSingleObject(tb, plat::INFINITE);
  for (plat::HANDLE h : {ta, tb, e}) plat::CloseHandle(h);
}

TEST(VirtualClock, TimerCapsAreInjectable) {
  plat::TIMECAPS caps;
  plat::timeGetDevCaps(&caps);
  EXPECT_EQ(caps.wPeriodMin, 1u);
  plat::headless::SetTimerCaps(10, 500);
  plat::timeGetDevCaps(&caps);
  EXPECT_EQ(caps.wPeriodMin, 10u);
  EXPECT_EQ(caps.wPeriodMax, 500u);
}

struct Parked {
  std::atomic<int> passes{0};
  plat::HANDLE stop;
};

unsigned ParkLoop(void* p) {
  auto* s = static_cast<Parked*>(p);
  while (plat::WaitForSingleObject(s->stop, 10) == plat::WAIT_TIMEOUT) {
    plat::ParkPoint();
    ++s->passes;
  }
  return 0;
}

TEST(VirtualClock, ParkedThreadDoesNotRunUntilResumed) {
  Parked s;
  s.stop = plat::CreateEvent(true, false);
  plat::HANDLE t = plat::BeginThread(0, ParkLoop, &s, nullptr);
  plat::SuspendThread(t);
  plat::Sleep(100);
  int parked = s.passes.load();
  EXPECT_LE(parked, 1);
  plat::Sleep(100);
  EXPECT_EQ(s.passes.load(), parked);
  plat::ResumeThread(t);
  plat::Sleep(100);
  EXPECT_GE(s.passes.load(), parked + 9);
  plat::SetEvent(s.stop);
  plat::WaitForSingleObject(t, plat::INFINITE);
  plat::CloseHandle(t);
  plat::CloseHandle(s.stop);
}

}  // namespace

#include <thread>

namespace {

TEST(VirtualClock, AThreadTheLayerDidNotStartIsNotStuckWhenTheClockStandsStill) {
  plat::headless::SetClock(0);
  std::thread t([] { plat::Sleep(20); });  // the main thread never waits on the layer meanwhile
  t.join();
  EXPECT_EQ(plat::GetTickCount(), 0u);
}

}  // namespace
