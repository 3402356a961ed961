#include "app/CMouse.h"

#include "app/app_base.h"
#include "platform/window.h"

CMouse::~CMouse() { Stop(); }

namespace {
// The step is formed in floating point and kept as a single-precision value, as the glide's
// positions depend on it (0 -> 100 gives 46, 71, 84, 91, 95, 97, 98, 100).
void StepCoordinate(plat::LONG* current, plat::LONG target) {
  float step = static_cast<float>(static_cast<double>(target - *current) * 0.466);
  if (step >= 1.0f || step <= -1.0f)
    *current += static_cast<plat::LONG>(step);
  else
    *current = target;
}
}  // namespace

void CMouse::Step() {
  if (m_nGlideState != 1) return;
  StepCoordinate(&m_ptCurrent.x, m_ptTarget.x);
  StepCoordinate(&m_ptCurrent.y, m_ptTarget.y);
  if (m_ptCurrent.x == m_ptTarget.x && m_ptCurrent.y == m_ptTarget.y) m_nGlideState = 0;
}

unsigned CMouse::Run() {
  for (;;) {
    plat::DWORD wait;
    {
      ScopedLock lock(&m_cs);
      plat::DWORD start = ZorClock();
      if (m_nGlideState == 1) {
        Step();
        plat::POINT p = m_ptCurrent;
        plat::ClientToScreen(m_hWnd, &p);
        plat::SetCursorPos(p.x, p.y);
      }
      plat::DWORD took = ZorClock() - start;
      wait = took >= 33 ? 1 : 33 - took;
      if (wait < 1) wait = 1;
    }
    if (plat::WaitForSingleObject(m_hStopEvent, wait) != plat::WAIT_TIMEOUT) return 0;
  }
}

void CMouse::BeginGlide(plat::POINT targetClient) {
  if (m_bEnabled != 1 || !plat::GetActiveWindow()) return;
  plat::POINT now{0, 0};
  plat::GetCursorPos(&now);
  plat::ScreenToClient(m_hWnd, &now);
  // The thread reads the state last: target and position are in place before it starts.
  ScopedLock lock(&m_cs);
  m_ptTarget = targetClient;
  m_ptCurrent = now;
  m_nGlideState = 1;
}
