#pragma once
// The layer's one scheduler: every blocking wait of the layer (events, threads, locks, sleeps)
// goes through here, so that the headless back end can run a virtual clock. Time on that clock
// moves only when every counted thread (the main thread and the threads the layer started) is
// blocked; it then jumps to the nearest deadline. Internal to platform/.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat::sched {

struct ThreadRec {
  std::condition_variable cv;
  bool blocked = false;
  bool counted = false;      // takes part in the "every thread is blocked" test
  bool alive = true;
  bool hasDeadline = false;
  uint64_t deadline = 0;     // virtual milliseconds
  bool parkRequested = false;
  const void* granted = nullptr;  // the auto-reset event handed to this thread while it waited
  uint32_t id = 0;           // the thread id the program sees
};

// A fresh thread id (the main thread's is 1).
uint32_t NextThreadId();

std::mutex& Mutex();
// The calling thread's record (the main thread's is counted; unknown threads get an uncounted one).
ThreadRec* Self();
bool IsMainThread();
bool Virtual();

// Virtual milliseconds since the layer started (monotonic, 64-bit).
uint64_t VirtualNow();
// Tick value shown for virtual time (the clock wraps like a DWORD).
uint32_t VirtualTicks();
void SetVirtualTicks(uint32_t ticks);

// Blocks the caller with the lock held until Wake, or until the deadline passes (hasDeadline).
// realDeadline is used on the real clock, virtDeadline on the virtual one. Returns true when woken
// by Wake, false on time-out.
bool Block(std::unique_lock<std::mutex>& lk, ThreadRec* self, bool hasDeadline, uint64_t virtDeadline,
           std::chrono::steady_clock::time_point realDeadline);
// Makes a blocked thread runnable (lock held).
void Wake(ThreadRec* r);

// A thread the layer starts is counted from before it runs until it ends (lock held).
void AddCounted(ThreadRec* r);
void RemoveCounted(ThreadRec* r);
// Binds the running thread to its record (called first thing in a layer thread).
void BindSelf(ThreadRec* r);

}  // namespace plat::sched
