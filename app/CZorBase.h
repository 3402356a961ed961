#pragma once
// The game object: owns what belongs to the game rather than to the process (the archives, the
// secondary surface, the name-window and message-cell pictures, the installation paths, the
// blend tables and the run state), runs the main loop and is the second hook of the main window.
#include <cstddef>
#include <cstdint>
#include "base/hook.h"
#include "app/install_paths.h"
#include "gfx/CArc.h"
#include "platform/win32.h"

class CKeyManager;
class CBuffer;
struct PictureHolder;  // a picture of the scene runtime (name window, message cells)

// The installation paths (m_cExePath, m_cDataPath, m_strExeName, m_nInstallType, m_szSetupIni,
// m_bOsSupported) are fields of the game object through InstallPaths.
class CZorBase : public IWinHook, public InstallPaths {
 public:
  CZorBase();
  ~CZorBase() override;  // repeats Term's releases, which are idempotent

  // 1 ready; 0 the start-up must end (its message has been shown where there is one).
  int Init(plat::HWND hWnd, plat::HINSTANCE hInstance, CKeyManager* keyManager);
  void Run();
  // One pump step: at most one message, then 1 ms (0 ms after a pass over 33 ms, 30 ms while no
  // window of the program is active); 1 while the game is not quitting.
  int PumpFrame();
  // The teardown: the system teardown, then the pictures of the game object that exist.
  void Term();
  void StartGame();
  // 0: a modal question begins (items 112 and 113 greyed); 1: it ended.
  void SetMenuBusy(int flag);
  void SyncNudePatch();
  int RunMsgMode(int kind);

  // The per-pass input step: acts on the first pressed input group.
  void ProcessInput();
  void ProcessInputWhileSkipping();
  int WaitKeyRelease(int mask, int skipping);
  void Tick();
  void OnKeyCtrl();
  void OnKeyPageUp();
  void OnKeyPageDown();
  void OnKeyHome();
  void OnKeyEnd();
  void OnKeyZ();
  void OnKeyX();
  void OnKeyC();
  void OnKeyV();

  plat::LRESULT OnMessage(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  void SwallowActivationClick(plat::WPARAM wParam);
  plat::LRESULT ConfirmClose(plat::HWND hWnd);
  void OnMenuCommand(int id, plat::HWND hWnd);
  plat::LRESULT OnSysCommand(plat::HWND hWnd, plat::WPARAM wParam);

  plat::HWND m_hWnd = nullptr;
  CKeyManager* m_pKeyManager = nullptr;
  CArc m_cArcGrp, m_cArcScr, m_cArcCv, m_cArcBgm, m_cArcSe;
  int m_bModalRunning = 0;
  int m_bModalRunningSaved = 0;
  int m_bKeepMenuGreyed = 0;
  int m_bScreenChanging = 0;
  int m_bWindowsHidden = 0;
  CBuffer* m_pSecondaryDIB = nullptr;
  PictureHolder* m_pNameWindow = nullptr;
  PictureHolder* m_pMsgCell = nullptr;
  PictureHolder* m_pNameCell = nullptr;
  int m_bSaveEnabled = 0;
  int m_bLoadEnabled = 0;
  int m_nRunState = 0;  // 0 running, 1 quit
  int m_bBreakWait = 0;
  plat::POINT m_ptCursor{0, 0};
  int m_bInTick = 0;
  int m_bNextStatement = 0;
  char m_szCvPath[261] = {};
  plat::DWORD m_dwLastAnimTick = 0;
  int m_nRasterState = 0;
  int m_nRasterKind = 0;
  int m_bReadAlreadyMark = 1;
  int m_nButtonCancel = -1;
  int m_nFadeOut = 0;
  int m_bMsgModeBusy = 0;
  int m_bNudePatch = 0;
  // The blend table follows the fade table: a screen reaches the blend slice for alpha a at
  // 65,536 x (a + 1) bytes after m_byFadeTable.
  uint8_t m_byFadeTable[256][256];
  uint8_t m_byBlendTable[256][256][256];
  plat::DWORD m_dwLastFrame = 0;

 private:
  // The weather, the overlay, the name window and cells and the secondary surface, where they
  // exist; each pointer is cleared with its release.
  void ReleasePictures();
};

// Re-entrancy guards of the handlers that pump messages inside themselves.
extern int g_bInConfirmClose;
extern int g_bInMenuCommand;
extern int g_bInKeyUp;

// 1 when save\ (or save\<sub>) exists or was made; 0 after the error box.
int EnsureSaveFolder(CZorBase* zor, const char* subFolder);
void CheckOsPlatform(CZorBase* zor);
