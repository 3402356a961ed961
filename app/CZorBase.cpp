// The game object: construction, initialisation, the main loop and the teardown.
#include "app/CZorBase.h"

#include <cstdio>
#include <string>

#include "app/CKeyManager.h"
#include "app/app_base.h"
#include "app/blend_tables.h"
#include "base/error_box.h"
#include "app/game_calls.h"
#include "base/globals.h"
#include "base/save_folder.h"
#include "app/CDirect3D.h"
#include "app/CDirectDraw.h"
#include "app/CDrawRect.h"
#include "app/CWindow.h"
#include "app/display_mode.h"
#include "app/content_flag.h"
#include "app/object_faults.h"
#include "app/system_init.h"
#include "app/zor_script_calls.h"
#include "gfx/CBuffer.h"
#include "platform/file.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/window.h"

// The game object is not standard-layout (a hook with the installation paths as a second base);
// GCC and Clang give offsetof of its own members all the same.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(CZorBase, m_byBlendTable) == offsetof(CZorBase, m_byFadeTable) + 65536,
              "the screens reach the blend table through the fade table");
#pragma GCC diagnostic pop

namespace {
void GreyMenuItem(plat::UINT id, bool grey) {
  plat::EnableMenuItem(g_hMenu, id, plat::MF_BYCOMMAND | (grey ? plat::MF_GRAYED : plat::MF_ENABLED));
}
}  // namespace

CZorBase::CZorBase() {
  BuildFadeTable(m_byFadeTable);
  BuildBlendTable(m_byFadeTable);
}

CZorBase::~CZorBase() {
  // Whatever Term has not released (an Init that stopped early) goes now; Term's releases
  // clear their pointers, so nothing is released twice.
  ReleasePictures();
  RemoveZorScriptCalls(this);
  if (g_pGrpArc == &m_cArcGrp) g_pGrpArc = nullptr;
  if (g_pScrArc == &m_cArcScr) g_pScrArc = nullptr;
  if (g_pBgmArc == &m_cArcBgm) g_pBgmArc = nullptr;
  if (g_pSeArc == &m_cArcSe) g_pSeArc = nullptr;
  if (g_pCvArc == &m_cArcCv) g_pCvArc = nullptr;
}

void CheckOsPlatform(CZorBase* zor) {
  // The layer always reports the NT family (platform id 2).
  zor->m_bOsSupported = 1;
  if (!zor->m_bOsSupported)
    ShowErrorBox("本製品はWindows 11対応となっています。\n"
                 "上記以外のＯＳに関しましてはサポート対象外になりますのであらかじめ御了承ください。");
}

int EnsureSaveFolder(CZorBase* zor, const char* subFolder) {
  // Before the game object exists (tests, tools) the base folder stands in for its path.
  return EnsureSaveFolderIn(zor ? zor->m_cExePath.GetDirectory() : nullptr, subFolder);
}

int CZorBase::Init(plat::HWND hWnd, plat::HINSTANCE hInstance, CKeyManager* keyManager) {
  m_hWnd = hWnd;
  m_pKeyManager = keyManager;
  InstallZorScriptCalls(this);
  CheckOsPlatform(this);
  InitInstallPaths(this);
  FormVoiceArchivePath(this, m_szCvPath, sizeof m_szCvPath);
  EnsureSaveFolder(this, nullptr);
  g_GameCalls.screens->CreateEditWindows(hWnd);
  if (!InitStartupData(hWnd, hInstance)) return 0;
  if (!SystemInit(hWnd, m_szCvPath, m_nInstallType)) {
    Term();
    return 0;
  }
  g_GameCalls.screens->StartMoviePlayer(hWnd);

  m_pSecondaryDIB = new CBuffer;
  m_pSecondaryDIB->SetHeader(32, 1280, 720);
  // The layer's device contexts are always made; a test may ask for the failure.
  if (!ObjectFaultActive(AppObject::kSecondarySurface)) m_pSecondaryDIB->m_hDC = plat::CreateCompatibleDC(nullptr);
  if (m_pSecondaryDIB->m_hDC) m_pSecondaryDIB->m_hBitmap = m_pSecondaryDIB->CreateDib();
  if (m_pSecondaryDIB->m_hBitmap)
    m_pSecondaryDIB->m_hOldBitmap = plat::SelectObject(m_pSecondaryDIB->m_hDC, m_pSecondaryDIB->m_hBitmap);
  m_pSecondaryDIB->m_pMMXFlag = &g_cApp.m_bUseMMX;
  if (!m_pSecondaryDIB->m_hDC || !m_pSecondaryDIB->m_hBitmap ||
      m_pSecondaryDIB->m_hDC->bitmap != m_pSecondaryDIB->m_hBitmap) {
    ShowErrorBox("各モードのセカンダリサーフェース生成に失敗しました");
    Term();
    return 0;
  }
  if (m_pKeyManager) m_pKeyManager->m_cMouse.m_bEnabled = g_bAutoCursor;
  m_bNudePatch = g_bNudePatch == 1 ? 1 : 0;
  SyncNudePatch();
  g_GameCalls.scene->InitWeather(&g_bSkipEffects);
  m_nRunState = 0;
  return 1;
}

void CZorBase::Run() {
  StartGame();
  while (PumpFrame()) {
    ProcessInput();
    Tick();
  }
  Term();
}

int CZorBase::PumpFrame() {
  PumpMessageAndPace(&m_dwLastFrame);
  return m_nRunState != 1;
}

void CZorBase::Term() {
  if (g_GameCalls.screens) g_GameCalls.screens->StopMoviePlayer();
  if (g_GameCalls.screens) g_GameCalls.screens->ReleaseEditWindows();
  SystemTerm();
  ReleasePictures();
}

void CZorBase::ReleasePictures() {
  g_GameCalls.scene->ReleaseWeatherAndOverlay();
  // Holders and pictures that an early failure never made are skipped.
  g_GameCalls.scene->ReleaseNameWindowAndCells(this);
  if (m_pSecondaryDIB) {
    m_pSecondaryDIB->Release();
    delete m_pSecondaryDIB;
    m_pSecondaryDIB = nullptr;
  }
}

void CZorBase::Tick() { g_GameCalls.scene->Tick(this); }

void CZorBase::StartGame() {
  g_GameCalls.scene->LoadNameWindow(this);
  g_GameCalls.scene->LoadMessageCells(this);
  m_bModalRunning = 1;
  GreyMenuItem(112, true);
  plat::DrawMenuBar(m_hWnd);
  if (g_GameCalls.screens->RunBlandLogo(this)) plat::PostMessage(m_hWnd, plat::WM_CLOSE, 0, 0);
  if (m_nRunState != 1) {
    m_bModalRunning = 0;
    GreyMenuItem(112, false);
    plat::DrawMenuBar(m_hWnd);
  }
}

void CZorBase::SetMenuBusy(int flag) {
  if (flag == 0) {
    m_bModalRunningSaved = m_bModalRunning;
    m_bModalRunning = 1;
    GreyMenuItem(112, true);
    plat::DrawMenuBar(m_hWnd);
    GreyMenuItem(113, true);
    plat::DrawMenuBar(m_hWnd);
    return;
  }
  if (m_bModalRunningSaved == 1) {
    m_bModalRunning = 1;
    GreyMenuItem(112, true);
  } else {
    m_bModalRunning = 0;
    GreyMenuItem(112, false);
  }
  plat::DrawMenuBar(m_hWnd);
  if (m_bKeepMenuGreyed == 1) {
    GreyMenuItem(112, true);
    plat::DrawMenuBar(m_hWnd);
  }
  GreyMenuItem(113, false);
  plat::DrawMenuBar(m_hWnd);
}

void CZorBase::SyncNudePatch() { SyncContentFlag(g_hMenu, m_bNudePatch); }

int CZorBase::RunMsgMode(int kind) { return g_GameCalls.screens->RunMsgMode(this, kind); }
