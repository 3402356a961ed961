#include "base/CThread.h"

int CThread::Start() {
  if (m_hStopEvent) return 1;  // already running
  m_hStopEvent = plat::CreateEvent(true, false);
  if (!m_hStopEvent) return 1;
  plat::ResetEvent(m_hStopEvent);
  m_hThread = plat::BeginThread(kStackSize, ThreadProc, this, &m_dwThreadId);
  if (!m_hThread) {
    // Without a thread there is nothing to stop: drop the event so that Stop stays a no-op.
    plat::CloseHandle(m_hStopEvent);
    m_hStopEvent = nullptr;
    return 1;
  }
  return 0;
}

void CThread::Stop() {
  if (!m_hStopEvent) return;
  plat::SetEvent(m_hStopEvent);
  if (m_hThread) {
    plat::WaitForSingleObject(m_hThread, plat::INFINITE);
    plat::CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  plat::CloseHandle(m_hStopEvent);
  m_hStopEvent = nullptr;
}

unsigned CThread::ThreadProc(void* self) { return static_cast<CThread*>(self)->Run(); }
