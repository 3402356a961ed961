// The process lifecycle: start-up in its steps, shutdown in its order, the single instance, the
// processor class and the entry of the program.
#include "app/CKeyManager.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "base/error_box.h"
#include "app/game_calls.h"
#include "app/object_faults.h"
#include "app/CDirect3D.h"
#include "app/CDirectDraw.h"
#include "app/CDrawRect.h"
#include "app/CWindow.h"
#include "app/display_mode.h"
#include "platform/ime.h"
#include "platform/process.h"
#include "platform/window.h"

int CheckSingleInstance(int* out) {
  if (!plat::AcquireInstanceLock(plat::InstanceLockName("_Z_O_R_1_7_"))) return 0;
  *out = 1;
  return 1;
}

int GetCpuClass() {
  if (g_nCpuClass) return g_nCpuClass;
  plat::Sleep(10);
  g_nCpuClass = plat::ProbeCpuClass();
  return g_nCpuClass;
}

namespace {
// The menu given to the window at its creation; the start-up data step replaces it with g_hMenu,
// so it is freed at shutdown rather than with the window.
plat::HMENU g_hCreationMenu = nullptr;

// The display-mode layouts set the key manager's mouse area through this.
void SetKeyManagerArea(int width, int height) {
  if (!g_cApp.m_pKeyManager) return;
  g_cApp.m_pKeyManager->m_nAreaW = width;
  g_cApp.m_pKeyManager->m_nAreaH = height;
}

int Fail(const char* text) {
  ShowErrorBox(text);
  return 0;
}
}  // namespace

plat::CREATESTRUCT MainWindowCreateParams(plat::HINSTANCE hInstance, plat::HMENU menu) {
  plat::CREATESTRUCT cs = {};
  cs.hInstance = hInstance;
  cs.hMenu = menu;
  cs.x = 0;
  cs.y = 0;
  cs.cx = 1280;
  cs.cy = 720;
  cs.style = plat::WS_POPUP | plat::WS_CLIPCHILDREN | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_MINIMIZEBOX |
             plat::WS_MAXIMIZEBOX;
  cs.lpszName = "Halvenmoor";
  cs.lpszClass = "ZOR";
  cs.dwExStyle = plat::WS_EX_TOPMOST;
  return cs;
}

int AppStartup(plat::HINSTANCE hInstance, int argc, char** argv) {
  CAppBase& app = g_cApp;
  // A second instance simply ends, without a window or a message.
  if (!CheckSingleInstance(&app.m_hMutex)) return 0;
  app.ParseCommandLine(argc, argv);
  app.m_hInstance = hInstance;

  plat::timeGetDevCaps(&app.m_tc);
  if (app.m_tc.wPeriodMin >= 10) {
    app.m_bCoarseTimer = 1;
  } else {
    app.m_bCoarseTimer = 0;
    plat::timeBeginPeriod(app.m_tc.wPeriodMin);
  }
  int cpu = GetCpuClass();
  app.m_bUseMMX = (cpu == 3 || cpu == 4) ? 1 : 0;
  app.m_hHeap = 1;

  app.m_pWindow = NewAppObject<CWindow>(AppObject::kWindow);
  if (!app.m_pWindow) return Fail("Window Class の作成に失敗しました");
  app.m_pWindow->Hooks().Add(&app);

  g_hCreationMenu = plat::LoadMenu(hInstance, 101);
  plat::CREATESTRUCT cs = MainWindowCreateParams(hInstance, g_hCreationMenu);
  if (app.m_pWindow->Create(&cs) != 0) return Fail("ウィンドウの作成に失敗しました。");
  plat::HWND hWnd = app.m_pWindow->m_hWnd;
  CenterMainWindow(&cs);

  app.m_pDirectDraw = NewAppObject<CDirectDraw>(AppObject::kDirectDraw);
  if (!app.m_pDirectDraw) return Fail("DirectDrawクラスの作成に失敗しました。");
  if (!app.m_pDirectDraw->Init(hWnd)) return Fail("DirectDrawクラスの初期化に失敗しました。");
  app.m_pDirectDraw->m_b32BitSurface = 1;

  app.m_pKeyManager = NewAppObject<CKeyManager>(AppObject::kKeyManager);
  if (!app.m_pKeyManager) return Fail("キーマネージャークラスの作成に失敗しました。");
  if (!app.m_pKeyManager->Init(hWnd)) return Fail("キーマネージャークラスの初期化に失敗しました。");
  app.m_pKeyManager->m_nAreaW = 1280;
  app.m_pKeyManager->m_nAreaH = 720;
  g_pfnSetMouseArea = SetKeyManagerArea;

  if (!ObjectFaultActive(AppObject::kVoiceSpeakers)) app.m_pVoiceSpeakers = g_GameCalls.sound->NewVoiceSpeakers();
  if (!app.m_pVoiceSpeakers) return Fail("キャラ識別チェッククラスの作成に失敗しました。");
  app.m_pDrawRect = NewAppObject<CFrameDrawRect>(AppObject::kDrawRect);
  if (!app.m_pDrawRect) return Fail("DrawRectクラスの作成に失敗しました。");
  app.m_pZor = NewAppObject<CZorBase>(AppObject::kZorBase);
  if (!app.m_pZor) return Fail("ZORクラスの作成に失敗しました。");
  if (!app.m_pZor->Init(hWnd, hInstance, app.m_pKeyManager)) return 0;

  // The hook order: application object, game object, key manager; a running screen behind them.
  app.m_pWindow->Hooks().Add(app.m_pZor);
  app.m_pWindow->Hooks().Add(app.m_pKeyManager);
  plat::ShowWindow(hWnd, plat::SW_SHOW);
  plat::SetForegroundWindow(hWnd);
  plat::SetFocus(hWnd);
  plat::WINNLSEnableIME(hWnd, 0);  // the IME is off for the game window
  app.m_nState = 1;
  return 1;
}

void AppShutdown() {
  CAppBase& app = g_cApp;
  delete app.m_pWindow;
  app.m_pWindow = nullptr;
  if (g_hCreationMenu) {
    plat::DestroyMenu(g_hCreationMenu);
    g_hCreationMenu = nullptr;
  }
  if (app.m_pDirect3D) {
    app.m_pDirect3D->Release();
    delete app.m_pDirect3D;
    app.m_pDirect3D = nullptr;
  }
  if (app.m_pDirectDraw) {
    app.m_pDirectDraw->ReleaseAll();
    delete app.m_pDirectDraw;
    app.m_pDirectDraw = nullptr;
  }
  if (app.m_pKeyManager) {
    app.m_pKeyManager->Release();
    delete app.m_pKeyManager;
    app.m_pKeyManager = nullptr;
  }
  if (app.m_hMutex) {
    plat::ReleaseInstanceLock();
    app.m_hMutex = 0;
  }
  delete app.m_pZor;
  app.m_pZor = nullptr;
  if (app.m_pVoiceSpeakers) {
    g_GameCalls.sound->DeleteVoiceSpeakers(app.m_pVoiceSpeakers);
    app.m_pVoiceSpeakers = nullptr;
  }
  delete app.m_pDrawRect;
  app.m_pDrawRect = nullptr;
  // The fine clock's period is given back once, and only when it was taken.
  if (app.m_tc.wPeriodMin && !app.m_bCoarseTimer) plat::timeEndPeriod(app.m_tc.wPeriodMin);
  app.m_tc = {};
  app.m_hHeap = 0;
}

int ZorMain(plat::HINSTANCE hInstance, int argc, char** argv) {
  if (AppStartup(hInstance, argc, argv)) g_cApp.m_pZor->Run();
  AppShutdown();
  return 0;
}
