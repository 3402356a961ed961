#pragma once
// The application object: the root of the process. It owns the main window, the display
// devices, the key manager, the voice-to-speaker table, the dirty-rectangle collector, the
// private heap and the game object, and it is the first hook of the main window. Other
// subsystems read its clock choice, its MMX switch, its state and its private heap.
#include <string>

#include "base/hook.h"
#include "base/mmx_switch.h"
#include "base/program_clock.h"
#include "platform/clock.h"
#include "platform/win32.h"
#include "platform/window.h"

class CWindow;
class CDirectDraw;
class CKeyManager;
class CDirect3D;
class CZorBase;
class VoiceSpeakers;
class CFrameDrawRect;

class CAppBase : public IWinHook {
 public:
  CAppBase() = default;
  ~CAppBase() override;  // the exit-time release of the instance lock, if still held

  void ParseCommandLine(int argc, char** argv);
  // One step of the message pump of the blocking loops; 1 while the window is not destroyed.
  int PumpFrame();

  plat::LRESULT OnMessage(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  void OnDestroy(plat::HWND hWnd, plat::WPARAM wParam);
  void OnActivate(plat::HWND hWnd, plat::WPARAM wParam);
  void OnActivateApp(plat::HWND hWnd, plat::WPARAM wParam);
  plat::LRESULT OnSysCommand(plat::HWND hWnd, plat::WPARAM wParam);
  void OnAltKeyUp(plat::HWND hWnd, plat::WPARAM wParam);

  plat::HINSTANCE m_hInstance = nullptr;
  CWindow* m_pWindow = nullptr;
  int m_hMutex = 0;        // 1 while the single-instance lock is held
  int m_bCoarseTimer = 0;  // 1: every time value is read with GetTickCount, else timeGetTime
  plat::TIMECAPS m_tc = {};
  std::string m_strCmdArg;  // the first non-empty argument; nothing reads it
  int m_nState = 0;         // 0 not started, 1 active, 2 inactive, 3 closing, 4 destroyed
  CDirectDraw* m_pDirectDraw = nullptr;
  CKeyManager* m_pKeyManager = nullptr;
  CDirect3D* m_pDirect3D = nullptr;  // made when scaled full screen is first entered
  CZorBase* m_pZor = nullptr;
  VoiceSpeakers* m_pVoiceSpeakers = nullptr;
  CFrameDrawRect* m_pDrawRect = nullptr;  // the dirty rectangles of a frame in mode 1
  int m_bUseMMX = 0;  // 1 when the processor has MMX; pixel kernels read it through CBuffer
  int m_bNoAutoMinimize = 0;  // 1 while the version box is open
  int m_bMinimizedFromFull = 0;
  int m_nSavedScreenMode = 0;
  int m_hHeap = 0;  // 1 while the private heap exists (its blocks come from the allocator of heap.h)
  plat::DWORD m_dwLastPump = 0;
};

extern CAppBase g_cApp;
// The cached processor class (0 until probed).
extern int g_nCpuClass;
// 1 once the first WM_ERASEBKGND was left to the default procedure.
extern int g_bErasedOnce;


// One step of every message pump: at most one message taken and dispatched, then a sleep of
// 1 ms, 0 ms when more than 33 ms passed since *lastPump, 30 ms while no window of the program
// is active; *lastPump receives the clock after the sleep.
void PumpMessageAndPace(plat::DWORD* lastPump);

// 1 the program may run, 0 it must end (after its message, or silently for a second instance).
int AppStartup(plat::HINSTANCE hInstance, int argc, char** argv);
// Releases everything the application object owns; safe after a start-up that stopped half-way
// and a second time.
void AppShutdown();
// 1 with the lock held (*out 1); 0 when another instance holds it.
int CheckSingleInstance(int* out);
// 1 no CPUID, 2 CPUID without MMX, 3 MMX without CMOV, 4 MMX and CMOV; probed once.
int GetCpuClass();
// The creation parameters of the main window: class "ZOR", the game title, a 1280 x 720 client
// request at (0, 0), the captioned popup style with minimise and maximise boxes, topmost.
plat::CREATESTRUCT MainWindowCreateParams(plat::HINSTANCE hInstance, plat::HMENU menu);
// The process's entry: start-up, the main loop when it may run, shutdown in every case.
int ZorMain(plat::HINSTANCE hInstance, int argc, char** argv);
