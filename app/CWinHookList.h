#pragma once
// The ordered, locked list of the main window's hooks. Dispatch offers a message to each hook in
// order and the first non-zero result answers it. The lock is held across the calls and is
// recursive, so a hook may add or remove hooks, or pump messages that dispatch again, from inside
// a dispatch: removed entries are only marked while any dispatch runs and are dropped afterwards,
// and hooks added during a dispatch are offered the message when the walk reaches them.
#include <vector>

#include "base/CCriticalSection.h"
#include "base/hook.h"

class IWinHookList {
 public:
  virtual void Add(IWinHook* hook) = 0;
  virtual void Remove(IWinHook* hook) = 0;
  virtual void Clear() = 0;
  virtual plat::LRESULT Dispatch(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) = 0;

 protected:
  ~IWinHookList() = default;
};

class CWinHookList : public IWinHookList {
 public:
  CWinHookList() = default;
  ~CWinHookList() = default;
  CWinHookList(const CWinHookList&) = delete;
  CWinHookList& operator=(const CWinHookList&) = delete;

  void Add(IWinHook* hook) override;      // appended; the same hook may be added twice
  void Remove(IWinHook* hook) override;   // every entry of it; unknown hooks are ignored
  void Clear() override;
  plat::LRESULT Dispatch(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

  int Count();  // live entries

 private:
  struct Entry {
    IWinHook* hook;
    bool removed;
  };
  void Compact();
  std::vector<Entry> m_hooks;
  int m_nDepth = 0;  // dispatches running
  CCriticalSection m_cs;
};
