/*
 * Checks the recursive lock, its scoped guard and the thread base class, with threads started
 * through the platform layer. The lock tests read the owner and the entry count directly, and a
 * second thread reports what it saw through a LockProbe shared with the test. The thread tests
 * derive from CThread, put their work in Run and end it with Stop, which returns only after Run
 * has finished, so results are read after that call.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>

#include "base/CCriticalSection.h"
#include "base/CThread.h"
#include "platform/clock.h"
#include "platform/fault.h"
#include "platform/sync.h"

namespace {

TEST(CCriticalSection, RecursiveLockAndUnlockLeaveItFree) {
  CCriticalSection cs;
  cs.Lock();
  cs.Lock();
  EXPECT_EQ(cs.Count(), 2);
  EXPECT_EQ(cs.IsOwner(), 1);
  cs.Unlock();
  EXPECT_EQ(cs.IsOwner(), 1);
  cs.Unlock();
  EXPECT_EQ(cs.Owner(), CCriticalSection::kNoOwner);
  EXPECT_EQ(cs.Count(), 0);
  EXPECT_EQ(cs.IsOwner(), 0);
  cs.Unlock();  // free: nothing happens
  EXPECT_EQ(cs.Count(), 0);
}

struct LockProbe {
  CCriticalSection* cs;
  std::atomic<int> phase{0};
  // Starts at -1 so that a thread that never ran cannot pass for one that saw 0, "not the owner".
  int ownerSeen = -1;
};

unsigned ForeignUnlock(void* p) {
  auto* probe = static_cast<LockProbe*>(p);
  probe->cs->Unlock();  // not the holder: must not release the main thread's lock
  probe->ownerSeen = probe->cs->IsOwner();
  return 0;
}

TEST(CCriticalSection, UnlockFromAnotherThreadDoesNothing) {
  CCriticalSection cs;
  cs.Lock();
  LockProbe probe{&cs};
  plat::HANDLE t = plat::BeginThread(0, ForeignUnlock, &probe, nullptr);
  ASSERT_NE(t, nullptr);
  // Waiting for the thread comes before reading ownerSeen, which is a plain int and not safe to
  // read while the thread may still write it.
  EXPECT_EQ(plat::WaitForSingleObject(t, plat::INFINITE), plat::WAIT_OBJECT_0);
  plat::CloseHandle(t);
  EXPECT_EQ(probe.ownerSeen, 0);
  EXPECT_EQ(cs.Count(), 1);
  EXPECT_EQ(cs.IsOwner(), 1);
  cs.Unlock();
}

unsigned TakeAndRelease(void* p) {
  auto* probe = static_cast<LockProbe*>(p);
  probe->cs->Lock();  // blocks while the destroyed-held lock is still held
  probe->phase = 1;
  probe->cs->Unlock();
  return 0;
}

TEST(CCriticalSection, ScopedLockReleasesWhatItTook) {
  CCriticalSection cs;
  {
    // The guard takes the lock when it is built, so the explicit Lock makes two entries, and its
    // destructor has to undo both.
    ScopedLock guard(&cs);
    guard.Lock();
    EXPECT_EQ(cs.Count(), 2);
  }
  EXPECT_EQ(cs.Count(), 0);
  EXPECT_EQ(cs.Owner(), CCriticalSection::kNoOwner);
  // Another thread can take it now.
  LockProbe probe{&cs};
  plat::HANDLE t = plat::BeginThread(0, TakeAndRelease, &probe, nullptr);
  ASSERT_NE(t, nullptr);
  // If the guard had left an entry behind, the thread would block in Lock and this wait would not
  // end.
  plat::WaitForSingleObject(t, plat::INFINITE);
  plat::CloseHandle(t);
  EXPECT_EQ(probe.phase.load(), 1);
}

TEST(CCriticalSection, DestroyedWhileHeldTwiceIsLeftFirst) {
  plat::CRITICAL_SECTION probe{};
  auto* cs = new CCriticalSection;
  cs->Lock();
  cs->Lock();
  delete cs;  // must leave both entries before deleting; ASan/the scheduler would trip otherwise
  plat::InitializeCriticalSection(&probe);
  plat::DeleteCriticalSection(&probe);
}

class Counter : public CThread {
 public:
  std::atomic<int> steps{0};
  std::atomic<bool> returned{false};
  plat::DWORD period = 33;
  // Stop belongs in the derived destructor: Run uses members of this class, and they are gone by
  // the time the base destructor runs.
  ~Counter() override { Stop(); }
  unsigned Run() override {
    for (;;) {
      m_cs.Lock();
      ++steps;
      m_cs.Unlock();
      // One wait serves as both the pause between steps and the stop signal, so Stop need not sit
      // out the rest of a period.
      if (plat::WaitForSingleObject(m_hStopEvent, period) != plat::WAIT_TIMEOUT) break;
    }
    returned = true;
    return 0;
  }
};

TEST(CThread, StopReturnsAfterTheBodyAndIsIdempotent) {
  Counter c;
  c.Stop();  // never started: nothing
  ASSERT_EQ(c.Start(), 0);
  plat::Sleep(100);
  c.Stop();
  EXPECT_TRUE(c.returned.load());
  int steps = c.steps.load();
  EXPECT_GE(steps, 3);  // virtual 100 ms at one step per 33 ms: steps at 0, 33, 66, 99
  c.Stop();
  // An unchanged count after the second Stop confirms that no thread was still stepping.
  EXPECT_EQ(c.steps.load(), steps);
  EXPECT_EQ(c.StopEvent(), nullptr);
}

class StackProbe : public CThread {
 public:
  size_t stack = 0;
  ~StackProbe() override { Stop(); }
  unsigned Run() override {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      pthread_attr_getstacksize(&attr, &stack);
      pthread_attr_destroy(&attr);
    }
    return 0;
  }
};

TEST(CThread, TheThreadRunsOnATwoMegabyteStack) {
  StackProbe p;
  ASSERT_EQ(p.Start(), 0);
  // Also makes the plain member below readable, since the thread that wrote it has ended.
  p.Stop();  // waits for the body
  EXPECT_GE(p.stack, 2097152u);
  EXPECT_LT(p.stack, 2097152u + 65536u);  // not the 8 MB a thread gets by default
}

TEST(CThread, StartFailsWhenEventOrThreadCannotBeMade) {
  // Start needs both an event and a thread. Each round makes one of them fail, and both failures
  // must give 1 without Run ever finishing.
  for (plat::Fault f : {plat::Fault::kEventCreate, plat::Fault::kThreadCreate}) {
    Counter c;
    plat::SetFault(f, true);
    EXPECT_EQ(c.Start(), 1);
    plat::SetFault(f, false);
    c.Stop();  // nothing to stop
    EXPECT_FALSE(c.returned.load());
  }
}

}  // namespace
