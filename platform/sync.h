#pragma once
// Threads, events and locks in the Win32 shape the program is written against. Every wait here
// runs on the program clock of the back end: real time on SDL, the virtual clock headless
// (a timed wait of any thread ends at a virtual deadline; see sched.h).
#include "platform/win32.h"

namespace plat {

struct KernelObject;            // an event or a thread
using HANDLE = KernelObject*;

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_ABANDONED = 0x00000080;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr int MAXIMUM_WAIT_OBJECTS = 64;

// Events: manual reset stays signalled until reset; auto reset lets one waiter through.
// Null when it cannot be made (also under the injected event fault).
HANDLE CreateEvent(bool manualReset, bool initialState);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Closes a handle. A thread keeps running after its handle is closed.
BOOL CloseHandle(HANDLE h);

// Waits for an event (consumed when auto reset) or for a thread to end.
DWORD WaitForSingleObject(HANDLE h, DWORD ms);
// Waits until any one of the objects is signalled: WAIT_OBJECT_0 + index of the first one.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms);

// Starts a thread running proc(arg) at once with the given stack size (0: the default).
// Null when it cannot be started (also under the injected thread fault).
using ThreadProc = unsigned (*)(void*);
HANDLE BeginThread(unsigned stackSize, ThreadProc proc, void* arg, DWORD* threadId);
BOOL GetExitCodeThread(HANDLE thread, DWORD* code);
DWORD GetCurrentThreadId();
bool IsMainThread();

// The cooperative park that stands in for thread suspension: SuspendThread asks the thread to
// stop at its next ParkPoint, where it blocks until ResumeThread. The counts are not nested.
DWORD SuspendThread(HANDLE thread);
DWORD ResumeThread(HANDLE thread);
void ParkPoint();

// A recursive lock (the Win32 critical section).
struct CRITICAL_SECTION {
  void* impl = nullptr;
};
void InitializeCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);

}  // namespace plat
