/*
 * Implements events, threads and recursive locks on the scheduler's mutex, which guards signal
 * state, reference counts and waiter lists. A waiting thread tries to take its objects, adds its
 * record to each, blocks in the scheduler, then removes itself and tries again. Manual-reset
 * events and ended threads wake every waiter to recheck, while an auto-reset event is handed to
 * one waiter through its granted field.
 */
#include "platform/sync.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/fault.h"
#include "platform/sched.h"

namespace plat {

struct KernelObject {
  enum Kind { kEvent, kThread } kind = kEvent;
  bool manualReset = true;
  bool signaled = false;
  // A waiter adds itself before blocking and removes itself after waking; wakers only read the
  // list.
  std::vector<sched::ThreadRec*> waiters;
  int refs = 1;  // the handle; a running thread holds one more
  // kThread
  ThreadProc proc = nullptr;
  void* arg = nullptr;
  DWORD exitCode = 0;
  // Lives inside the object, so the running thread's own reference keeps it valid after the handle
  // is closed.
  sched::ThreadRec rec;
};

namespace {

using Clock = std::chrono::steady_clock;

// The lock must be held, since the count is a plain int.
void Release(KernelObject* o) {
  if (--o->refs == 0) delete o;
}

// Takes the object when it is signalled (an auto-reset event is consumed). Lock held.
bool TryTake(KernelObject* o) {
  if (!o->signaled) return false;
  if (o->kind == KernelObject::kEvent && !o->manualReset) o->signaled = false;
  return true;
}

// Hands out nothing: each woken thread has to succeed in TryTake again.
void WakeAll(KernelObject* o) {
  for (sched::ThreadRec* r : o->waiters) sched::Wake(r);
}

// An auto-reset event goes straight to the first thread still waiting for it, so every SetEvent
// releases one waiter whatever order the threads then run in; with no waiter it stays signalled.
void SignalAutoReset(KernelObject* e) {
  // A waiter that already has a grant is passed over, so two SetEvent calls made before either
  // thread runs release two waiters.
  for (sched::ThreadRec* r : e->waiters)
    if (r->blocked && !r->granted) {
      r->granted = e;
      sched::Wake(r);
      return;
    }
  e->signaled = true;
}

// Removes a single entry. A handle listed twice in one wait was pushed twice and is removed twice.
void Unwait(KernelObject* o, sched::ThreadRec* self) {
  auto it = std::find(o->waiters.begin(), o->waiters.end(), self);
  if (it != o->waiters.end()) o->waiters.erase(it);
}

// When several objects are ready the lowest index wins. A null handle, or a count of 0 or above
// 64, fails before anything is taken.
DWORD WaitAny(DWORD count, const HANDLE* handles, DWORD ms) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS) return WAIT_FAILED;
  for (DWORD i = 0; i < count; ++i)
    if (!handles[i]) return WAIT_FAILED;
  std::unique_lock<std::mutex> lk(sched::Mutex());
  sched::ThreadRec* self = sched::Self();
  bool timed = ms != INFINITE;
  // Both deadlines are fixed once, so a wake that yields nothing does not lengthen the wait.
  uint64_t vDeadline = sched::VirtualNow() + ms;
  Clock::time_point rDeadline = Clock::now() + std::chrono::milliseconds(timed ? ms : 0);
  for (;;) {
    for (DWORD i = 0; i < count; ++i)
      if (TryTake(handles[i])) return WAIT_OBJECT_0 + i;
    if (timed && ms == 0) return WAIT_TIMEOUT;
    self->granted = nullptr;
    for (DWORD i = 0; i < count; ++i) handles[i]->waiters.push_back(self);
    bool woken = sched::Block(lk, self, timed, vDeadline, rDeadline);
    for (DWORD i = 0; i < count; ++i) Unwait(handles[i], self);
    // A granted event was never marked signalled, so TryTake would miss it; it is found by address
    // instead. Looking here before the timeout keeps a grant from being lost when the deadline
    // passes at the same moment.
    if (const void* g = self->granted) {
      self->granted = nullptr;
      for (DWORD i = 0; i < count; ++i)
        if (handles[i] == g) return WAIT_OBJECT_0 + i;
    }
    // An object may have been signalled between the deadline and getting the lock back, so one
    // last try comes before the timeout.
    if (!woken) {
      for (DWORD i = 0; i < count; ++i)
        if (TryTake(handles[i])) return WAIT_OBJECT_0 + i;
      return WAIT_TIMEOUT;
    }
  }
}

// Release comes last because it may delete the object, and rec with it.
void* ThreadEntry(void* p) {
  auto* o = static_cast<KernelObject*>(p);
  sched::BindSelf(&o->rec);
  unsigned code = o->proc(o->arg);
  std::lock_guard<std::mutex> lk(sched::Mutex());
  o->exitCode = code;
  o->signaled = true;
  WakeAll(o);
  sched::RemoveCounted(&o->rec);
  Release(o);
  return nullptr;
}

// owner is null exactly when count is 0.
struct CsImpl {
  sched::ThreadRec* owner = nullptr;
  int count = 0;
  std::vector<sched::ThreadRec*> waiters;
};

// Called with the scheduler lock held, or two first users could each allocate.
CsImpl* Impl(CRITICAL_SECTION* cs) {
  if (!cs->impl) cs->impl = new CsImpl;  // a zeroed section (static storage) is usable too
  return static_cast<CsImpl*>(cs->impl);
}

}  // namespace

HANDLE CreateEvent(bool manualReset, bool initialState) {
  if (FaultActive(Fault::kEventCreate)) return nullptr;
  auto* o = new KernelObject;
  o->kind = KernelObject::kEvent;
  o->manualReset = manualReset;
  o->signaled = initialState;
  return o;
}

BOOL SetEvent(HANDLE e) {
  if (!e || e->kind != KernelObject::kEvent) return 0;
  std::lock_guard<std::mutex> lk(sched::Mutex());
  if (!e->manualReset) {
    SignalAutoReset(e);
    return 1;
  }
  e->signaled = true;
  WakeAll(e);
  return 1;
}

// Withdraws an unclaimed signal; a grant already given to a waiter stands.
BOOL ResetEvent(HANDLE e) {
  if (!e || e->kind != KernelObject::kEvent) return 0;
  std::lock_guard<std::mutex> lk(sched::Mutex());
  e->signaled = false;
  return 1;
}

// An event is freed at once, so nobody may still be waiting on it; a running thread is freed when
// it ends.
BOOL CloseHandle(HANDLE h) {
  if (!h) return 0;
  std::lock_guard<std::mutex> lk(sched::Mutex());
  Release(h);
  return 1;
}

DWORD WaitForSingleObject(HANDLE h, DWORD ms) { return WaitAny(1, &h, ms); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms) {
  if (waitAll) return WAIT_FAILED;  // the program only waits for any one
  return WaitAny(count, handles, ms);
}

HANDLE BeginThread(unsigned stackSize, ThreadProc proc, void* arg, DWORD* threadId) {
  if (FaultActive(Fault::kThreadCreate) || !proc) return nullptr;
  auto* o = new KernelObject;
  o->kind = KernelObject::kThread;
  o->proc = proc;
  o->arg = arg;
  o->refs = 2;
  o->rec.id = sched::NextThreadId();
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  if (stackSize) pthread_attr_setstacksize(&attr, stackSize);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  {
    // Counted before it runs, so the clock cannot move past its first wait.
    std::lock_guard<std::mutex> lk(sched::Mutex());
    sched::AddCounted(&o->rec);
  }
  pthread_t t;
  int rc = pthread_create(&t, &attr, ThreadEntry, o);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    std::lock_guard<std::mutex> lk(sched::Mutex());
    // ThreadEntry will not run, so its count and its reference are undone here.
    sched::RemoveCounted(&o->rec);
    delete o;
    return nullptr;
  }
  if (threadId) *threadId = o->rec.id;
  return o;
}

BOOL GetExitCodeThread(HANDLE t, DWORD* code) {
  if (!t || t->kind != KernelObject::kThread || !code) return 0;
  std::lock_guard<std::mutex> lk(sched::Mutex());
  *code = t->signaled ? t->exitCode : 259;  // STILL_ACTIVE
  return 1;
}

DWORD GetCurrentThreadId() {
  static thread_local DWORD id = 0;
  if (!id) {
    std::lock_guard<std::mutex> lk(sched::Mutex());
    id = sched::Self()->id;
  }
  return id;
}

bool IsMainThread() { return sched::IsMainThread(); }

// Only raises a flag, and the thread runs on until its next ParkPoint. Two suspends are undone by
// one resume.
DWORD SuspendThread(HANDLE t) {
  if (!t || t->kind != KernelObject::kThread) return static_cast<DWORD>(-1);
  std::lock_guard<std::mutex> lk(sched::Mutex());
  DWORD was = t->rec.parkRequested ? 1 : 0;
  t->rec.parkRequested = true;
  return was;
}

DWORD ResumeThread(HANDLE t) {
  if (!t || t->kind != KernelObject::kThread) return static_cast<DWORD>(-1);
  std::lock_guard<std::mutex> lk(sched::Mutex());
  DWORD was = t->rec.parkRequested ? 1 : 0;
  t->rec.parkRequested = false;
  sched::Wake(&t->rec);
  return was;
}

void ParkPoint() {
  std::unique_lock<std::mutex> lk(sched::Mutex());
  sched::ThreadRec* self = sched::Self();
  while (self->parkRequested) sched::Block(lk, self, false, 0, {});
}

void InitializeCriticalSection(CRITICAL_SECTION* cs) { cs->impl = new CsImpl; }

void DeleteCriticalSection(CRITICAL_SECTION* cs) {
  delete static_cast<CsImpl*>(cs->impl);
  cs->impl = nullptr;
}

void EnterCriticalSection(CRITICAL_SECTION* cs) {
  std::unique_lock<std::mutex> lk(sched::Mutex());
  CsImpl* c = Impl(cs);
  sched::ThreadRec* self = sched::Self();
  // The owner passes straight through and only deepens count. A woken thread has no claim on the
  // section and queues again if another got there first.
  while (c->owner && c->owner != self) {
    c->waiters.push_back(self);
    sched::Block(lk, self, false, 0, {});
    auto it = std::find(c->waiters.begin(), c->waiters.end(), self);
    if (it != c->waiters.end()) c->waiters.erase(it);
  }
  c->owner = self;
  ++c->count;
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs) {
  std::lock_guard<std::mutex> lk(sched::Mutex());
  CsImpl* c = Impl(cs);
  sched::ThreadRec* self = sched::Self();
  if (c->owner && c->owner != self) return 0;
  c->owner = self;
  ++c->count;
  return 1;
}

void LeaveCriticalSection(CRITICAL_SECTION* cs) {
  std::lock_guard<std::mutex> lk(sched::Mutex());
  CsImpl* c = Impl(cs);
  if (c->owner != sched::Self() || c->count == 0) return;
  // Only the outermost leave frees the section: after two enters, the first leave takes count from
  // 2 to 1 and wakes nobody.
  if (--c->count == 0) {
    c->owner = nullptr;
    for (sched::ThreadRec* r : c->waiters) sched::Wake(r);
  }
}

}  // namespace plat
