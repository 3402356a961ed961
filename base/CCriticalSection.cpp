/*
 * Pairs a critical section with an owner id and an entry count, which Unlock checks before it
 * leaves.
 */
#include "base/CCriticalSection.h"

CCriticalSection::CCriticalSection() { plat::InitializeCriticalSection(&m_cs); }

CCriticalSection::~CCriticalSection() {
  while (m_nCount > 0 && IsOwner()) Unlock();
  plat::DeleteCriticalSection(&m_cs);
}

void CCriticalSection::Lock() {
  plat::EnterCriticalSection(&m_cs);
  ++m_nCount;
  m_dwOwner = plat::GetCurrentThreadId();
}

void CCriticalSection::Unlock() {
  if (m_nCount == 0 || !IsOwner()) return;
  // Cleared while still inside: after the leave, this write could erase the next holder's id.
  if (--m_nCount == 0) m_dwOwner = kNoOwner;
  plat::LeaveCriticalSection(&m_cs);
}

int CCriticalSection::IsOwner() { return m_dwOwner == plat::GetCurrentThreadId() ? 1 : 0; }
