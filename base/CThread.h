#pragma once
// Base of the program's worker threads (the cursor glide, the movie worker): a thread with a
// 2 MB stack, a manual-reset stop event and a lock the body holds during each step of work.
#include "base/CCriticalSection.h"
#include "platform/sync.h"

class IThread {
 public:
  virtual ~IThread() = default;
  virtual int Start() = 0;
  virtual void Stop() = 0;
  virtual unsigned Run() = 0;
};

class CThread : public IThread {
 public:
  static constexpr unsigned kStackSize = 2097152;

  CThread() = default;
  ~CThread() override = default;  // the subclasses stop the thread in their own destructors

  // 0 when the thread runs, 1 when the event or the thread could not be made.
  int Start() override;
  // Signals the stop event and waits for the body to return. Does nothing when not running.
  void Stop() override;

  plat::HANDLE StopEvent() const { return m_hStopEvent; }
  plat::DWORD ThreadId() const { return m_dwThreadId; }

 protected:
  plat::HANDLE m_hThread = nullptr;
  plat::HANDLE m_hStopEvent = nullptr;
  plat::DWORD m_dwThreadId = 0;
  CCriticalSection m_cs;

 private:
  static unsigned ThreadProc(void* self);
};
