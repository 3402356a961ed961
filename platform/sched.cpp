#include "platform/sched.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/backend.h"

namespace plat::sched {

namespace {

std::mutex g_mutex;
std::atomic<uint64_t> g_now{0};
std::atomic<uint32_t> g_tickBase{0};  // ticks = base + now
const std::thread::id g_mainId = std::this_thread::get_id();  // static init runs on the main thread
ThreadRec g_mainRec;
std::vector<ThreadRec*> g_counted;
std::vector<ThreadRec*> g_timed;  // blocked threads with a virtual deadline
thread_local ThreadRec* t_self = nullptr;
thread_local std::unique_ptr<ThreadRec> t_foreign;
std::atomic<uint32_t> g_nextId{2};

struct MainInit {
  MainInit() {
    g_mainRec.counted = true;
    g_mainRec.id = 1;
    g_counted.push_back(&g_mainRec);
  }
} g_mainInit;

void Unlist(ThreadRec* r) {
  auto it = std::find(g_timed.begin(), g_timed.end(), r);
  if (it != g_timed.end()) g_timed.erase(it);
}

// When every counted thread is blocked, jump to the nearest deadline and wake what is due.
void MaybeAdvance() {
  if (!Virtual()) return;
  for (ThreadRec* r : g_counted)
    if (r->alive && !r->blocked) return;
  if (g_timed.empty()) return;
  uint64_t next = UINT64_MAX;
  for (ThreadRec* r : g_timed) next = std::min(next, r->deadline);
  if (next > g_now.load()) g_now.store(next);
  std::vector<ThreadRec*> due;
  for (ThreadRec* r : g_timed)
    if (r->deadline <= g_now.load()) due.push_back(r);
  for (ThreadRec* r : due) Wake(r);
}

}  // namespace

std::mutex& Mutex() { return g_mutex; }
uint32_t NextThreadId() { return g_nextId.fetch_add(1); }

ThreadRec* Self() {
  if (t_self) return t_self;
  if (std::this_thread::get_id() == g_mainId) {
    t_self = &g_mainRec;
  } else {
    t_foreign = std::make_unique<ThreadRec>();
    t_self = t_foreign.get();
    t_self->id = NextThreadId();
  }
  return t_self;
}

bool IsMainThread() { return std::this_thread::get_id() == g_mainId; }
bool Virtual() { return IsHeadless(); }

uint64_t VirtualNow() { return g_now.load(); }
uint32_t VirtualTicks() { return static_cast<uint32_t>(g_tickBase.load() + g_now.load()); }
void SetVirtualTicks(uint32_t ticks) { g_tickBase.store(static_cast<uint32_t>(ticks - static_cast<uint32_t>(g_now.load()))); }

bool Block(std::unique_lock<std::mutex>& lk, ThreadRec* self, bool hasDeadline, uint64_t virtDeadline,
           std::chrono::steady_clock::time_point realDeadline) {
  if (Virtual()) {
    if (hasDeadline && virtDeadline <= g_now.load()) return false;
    self->blocked = true;
    self->hasDeadline = hasDeadline;
    self->deadline = virtDeadline;
    if (hasDeadline) g_timed.push_back(self);
    MaybeAdvance();
    if (!self->counted && hasDeadline) {
      // A thread the layer did not start does not hold the clock back, and the clock may never
      // reach its deadline while the counted threads wait on something else: it also wakes after
      // the same span of real time.
      auto real = std::chrono::steady_clock::now() + std::chrono::milliseconds(virtDeadline - g_now.load());
      while (self->blocked)
        if (self->cv.wait_until(lk, real) == std::cv_status::timeout && self->blocked) {
          Wake(self);
          return false;
        }
    }
    while (self->blocked) self->cv.wait(lk);
    // A deadline wake leaves the clock at or past the deadline; anything else was a Wake.
    bool timedOut = hasDeadline && g_now.load() >= virtDeadline;
    return !timedOut;
  }
  self->blocked = true;
  self->hasDeadline = false;
  while (self->blocked) {
    if (!hasDeadline) {
      self->cv.wait(lk);
    } else if (self->cv.wait_until(lk, realDeadline) == std::cv_status::timeout) {
      if (!self->blocked) break;
      self->blocked = false;
      return false;
    }
  }
  return true;
}

void Wake(ThreadRec* r) {
  if (!r->blocked) return;
  r->blocked = false;
  if (r->hasDeadline) Unlist(r);
  r->hasDeadline = false;
  r->cv.notify_one();
}

void AddCounted(ThreadRec* r) {
  r->counted = true;
  g_counted.push_back(r);
}

void RemoveCounted(ThreadRec* r) {
  r->alive = false;
  auto it = std::find(g_counted.begin(), g_counted.end(), r);
  if (it != g_counted.end()) g_counted.erase(it);
  MaybeAdvance();
}

void BindSelf(ThreadRec* r) { t_self = r; }

}  // namespace plat::sched
