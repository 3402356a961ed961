/*
 * Keeps the hooks in a vector whose entries carry a removed flag: Remove and Clear set it, and
 * Compact erases the flagged entries.
 */
#include "app/CWinHookList.h"

#include <algorithm>

void CWinHookList::Add(IWinHook* hook) {
  ScopedLock lock(&m_cs);
  m_hooks.push_back({hook, false});
}

void CWinHookList::Remove(IWinHook* hook) {
  ScopedLock lock(&m_cs);
  for (Entry& e : m_hooks)
    if (e.hook == hook) e.removed = true;
  Compact();
}

void CWinHookList::Clear() {
  ScopedLock lock(&m_cs);
  for (Entry& e : m_hooks) e.removed = true;
  Compact();
}

int CWinHookList::Count() {
  ScopedLock lock(&m_cs);
  return static_cast<int>(std::count_if(m_hooks.begin(), m_hooks.end(), [](const Entry& e) { return !e.removed; }));
}

void CWinHookList::Compact() {
  // A running Dispatch walks by index; erasing now could move a later hook into a slot already
  // passed and skip it.
  if (m_nDepth > 0) return;
  m_hooks.erase(std::remove_if(m_hooks.begin(), m_hooks.end(), [](const Entry& e) { return e.removed; }), m_hooks.end());
}

plat::LRESULT CWinHookList::Dispatch(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  ScopedLock lock(&m_cs);
  ++m_nDepth;
  plat::LRESULT result = 0;
  // By index: the vector may grow while a hook runs.
  for (size_t i = 0; i < m_hooks.size(); ++i) {
    if (m_hooks[i].removed) continue;
    result = m_hooks[i].hook->OnMessage(hWnd, msg, wParam, lParam);
    if (result != 0) break;
  }
  // Only the outermost dispatch reaches depth 0, so a nested one erases nothing under the walks
  // around it.
  --m_nDepth;
  Compact();
  return result;
}
