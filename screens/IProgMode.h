#pragma once
// The base of every modal game screen. A screen runs synchronously inside its runner: hooked into
// the main window's hook list, it turns a loop of its own (one message, its frame work, the sound
// fades, at most one input group per pass) until a handler clears m_bLoop or a close request
// reaches it. It draws straight into the final virtual screen and makes its rectangles visible.
#include <cstdint>

#include "base/CCriticalSection.h"
#include "base/hook.h"
#include "platform/win32.h"
#include "screens/ScreenDesc.h"

class CKeyManager;
class IWinHookList;

class IProgMode : public IWinHook {
 public:
  IProgMode() = default;
  ~IProgMode() override = default;
  IProgMode(const IProgMode&) = delete;
  IProgMode& operator=(const IProgMode&) = delete;

  // The class as the transcript names it ("CMsgMode", "CBlandLogo", ...).
  virtual const char* Name() const = 0;

  plat::LRESULT OnMessage(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  // The cursor reset, Init, then Loop; returns m_nResult.
  virtual int Execute();
  // Makes the rectangle (srcX, srcY, w, h) of the screen picture visible at (dstX, dstY); the
  // window's DC is taken for the call when dc is 0. Nothing while m_nResult is -1.
  virtual void Paint(int srcX, int srcY, int w, int h, int dstX, int dstY, plat::HDC dc);
  virtual int Loop();
  virtual void Init() {}
  virtual void OnFrame() {}
  virtual void OnDecide() {}
  virtual void OnCancel() {}
  virtual void OnUp() {}
  virtual void OnDown() {}
  virtual void OnLeft() {}
  virtual void OnRight() {}
  virtual void OnCtrl() {}

  // One pass of every loop of the screen, fades and waits included: at most one message, the
  // menu bar's reveal, the pacing sleep. Returns m_bLoop, so a close request ends every loop.
  int PumpFrame();
  // Pumps while the input of the mask is held, so that one press acts once.
  void WaitRelease(int mask);
  // Pumps until ms have passed since start (clock value); 0 when a pump ended the screen.
  int WaitSince(plat::DWORD start, plat::DWORD ms);
  // The whole screen made visible.
  void PaintAll() { Paint(0, 0, 1280, 720, 0, 0, nullptr); }

  // The run pattern's closed test and hook-in (the runner's part for the brand logo).
  void HookIn(plat::HWND hWnd, const ScreenDesc& screen, CKeyManager* keyManager, IWinHookList* hooks);

  plat::HWND m_hWnd = nullptr;
  int m_bLoop = 0;
  int m_nResult = -1;
  plat::POINT m_ptCursor{0, 0};
  // Set by a close request and never cleared: the process is ending then, and a closed screen
  // refuses to run again.
  int m_bClosed = 0;
  int m_bPresent = 1;
  IWinHookList* m_pHookList = nullptr;
  CKeyManager* m_pKeyManager = nullptr;
  ScreenDesc m_Screen = {};
  CCriticalSection m_Lock;
  // The game object's fade table; its blend table follows it (see FadeRow and BlendSlice).
  const uint8_t* m_pFadeTable = nullptr;
  plat::DWORD m_dwLastFrame = 0;

 protected:
  // The shared paint of the screens: the destination at the source, the window's DC for 0.
  void PaintAtSource(int srcX, int srcY, int w, int h, plat::HDC dc);
  int KeyPressed(int mask);
  // The end of a pass in display mode 1: the pass's dirty rectangles presented (when the screen
  // presents at all).
  void PresentPass();
};
