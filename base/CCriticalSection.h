#pragma once
// The program's lock: recursive, with the holder's thread id and the count of its entries.
#include <atomic>

#include "platform/sync.h"
#include "platform/win32.h"

class ICriticalSection {
 public:
  virtual ~ICriticalSection() = default;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual int IsOwner() = 0;
};

class CCriticalSection : public ICriticalSection {
 public:
  static constexpr plat::DWORD kNoOwner = 0xFFFFFFFF;

  CCriticalSection();
  ~CCriticalSection() override;  // a lock destroyed while held is left as often as it was taken
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  void Lock() override;
  // Leaves one entry. Only the holder can leave: an unlock from another thread, or of a free
  // lock, does nothing (the count would otherwise release a lock another thread holds).
  void Unlock() override;
  int IsOwner() override;

  plat::DWORD Owner() const { return m_dwOwner; }
  int Count() const { return m_nCount; }

 private:
  plat::CRITICAL_SECTION m_cs;
  // Written only by the holder; read by any thread (IsOwner).
  std::atomic<plat::DWORD> m_dwOwner{kNoOwner};
  std::atomic<int> m_nCount{0};
};

// Stack guard: every Lock through it is undone by its destructor.
class ScopedLock {
 public:
  explicit ScopedLock(ICriticalSection* lock, bool lockNow = true) : m_pLock(lock) {
    if (lockNow) Lock();
  }
  ~ScopedLock() {
    while (m_nCount > 0) {
      --m_nCount;
      m_pLock->Unlock();
    }
  }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
  void Lock() {
    m_pLock->Lock();
    ++m_nCount;
  }

 private:
  ICriticalSection* m_pLock;
  int m_nCount = 0;
};
