#include "app/system_init.h"

#include <cstdio>
#include <cstring>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/display_mode.h"
#include "app/blend_tables.h"
#include "app/game_calls.h"
#include "base/globals.h"
#include "gfx/CArc.h"
#include "gfx/FontList.h"
#include "gfx/VirtualScreen.h"
#include "platform/cp932.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/window.h"
#include "script/builtin_vars.h"
#include "script/cmd_system.h"
#include "script/scr_load.h"
#include "script/script_context.h"
#include "script/script_lists.h"

char g_szGameId[5] = {};
plat::HINSTANCE g_hInstance = nullptr;
int g_bMenuBarShown = 0;
plat::HDC g_hWndDC = nullptr;
int g_bSoundReady = 0;
int g_bFrameStepReady = 0;

namespace {
// What SystemInit made, so that the teardown frees only that, once.
bool g_bSystemMade = false;
plat::HWND g_hDCWindow = nullptr;
}  // namespace

int InitStartupData(plat::HWND hWnd, plat::HINSTANCE hInstance) {
  std::string exe = plat::ExecutablePathCp932();
  plat::CopyCut(g_szBaseDir, sizeof g_szBaseDir, exe);
  if (const char* cut = plat::FindLastSeparator(g_szBaseDir)) g_szBaseDir[cut - g_szBaseDir] = 0;
  g_nScreenWidth = plat::GetSystemMetrics(plat::SM_CXSCREEN);
  g_nScreenHeight = plat::GetSystemMetrics(plat::SM_CYSCREEN);
  g_nWindowWidth = 1280 + 2 * plat::GetSystemMetrics(plat::SM_CXFIXEDFRAME);
  g_nWindowHeight = 720 + plat::GetSystemMetrics(plat::SM_CYCAPTION) + 2 * plat::GetSystemMetrics(plat::SM_CYFIXEDFRAME);
  g_nMenuHeight = plat::GetSystemMetrics(plat::SM_CYMENU);
  plat::CopyCut(g_szTitle, sizeof g_szTitle, "Halvenmoor");
  std::memcpy(g_szGameId, "ZOR5", 5);
  if (plat::GetDeviceCaps(nullptr, plat::BITSPIXEL) == 8) {
    plat::MessageBox(nullptr, "65536色以上のカラーモードでお楽しみ下さい。", "中止", plat::MB_OK);
    return 0;
  }
  g_GameCalls.save->LoadSystemData();
  g_GameCalls.save->LoadGlobalVars();
  g_GameCalls.save->LoadReadAlready();
  // The stored mode is not validated by the settings reader: anything but 0 to 2 is window mode.
  if (g_nScreenMode < 0 || g_nScreenMode > 2) g_nScreenMode = 0;
  if (g_nScreenMode == 0 && g_nScreenWidth == 1280) g_nScreenMode = 1;
  g_hInstance = hInstance;
  g_hMenu = plat::LoadMenu(hInstance, 101);
  if (g_nScreenMode == 0) {
    plat::SetMenu(hWnd, g_hMenu);
    plat::DrawMenuBar(hWnd);
    g_bMenuBarShown = 1;
  }
  FontListBuild();
  g_GameCalls.save->ScanSaveSlots();
  g_bFrameStepReady = 0;
  return 1;
}

int SystemInit(plat::HWND hWnd, const char* cvPath, int installType) {
  CZorBase* zor = g_cApp.m_pZor;
  g_GameCalls.sound->InitChannelLocks();
  ScrEmptyLists();
  g_bSystemMade = true;

  // A missing archive stays closed and its lookups fail. The voice archive is reopened for
  // every voice; here it is only tried once.
  struct {
    CArc* arc;
    CArc** published;
    const char* name;
  } archives[] = {{&zor->m_cArcGrp, &g_pGrpArc, "GRP.QVA"},
                  {&zor->m_cArcScr, &g_pScrArc, "SCR.QVA"},
                  {&zor->m_cArcCv, nullptr, nullptr},
                  {&zor->m_cArcBgm, &g_pBgmArc, "BGM.QVA"},
                  {&zor->m_cArcSe, &g_pSeArc, "SE.QVA"}};
  for (auto& a : archives) {
    if (!a.name) {
      a.arc->Open(cvPath, installType == 0 ? 1 : 0);
      a.arc->Close();
      // Published closed: the sound requests reopen it through this pointer for every voice, so
      // without it no voice of the archive would ever play.
      g_pCvArc = a.arc;
      continue;
    }
    char path[1100];
    std::snprintf(path, sizeof path, "%s\\%s", g_szBaseDir, a.name);
    a.arc->Open(path, 0);
    *a.published = a.arc;
  }

  g_bSoundReady = g_GameCalls.sound->InitSound(hWnd);
  g_nScriptMode = 0;

  g_hWndDC = plat::GetDC(hWnd);
  g_hDCWindow = hWnd;
  vsInitScreens(g_hWndDC, hWnd);
  // The library has shown its message for a screen it could not make: nothing may draw into
  // the missing screen, so the start-up ends here.
  if (!g_pVs1 || !g_pVs2 || !g_pVs3 || !g_pVs4) return 0;
  if (g_nScreenMode != 0) EnterStartupFullScreen(&g_cApp);
  vsClear(g_pVs4, 0);
  plat::ShowWindow(hWnd, plat::SW_HIDE);

  // The text buffer is the interpreter's own; the root context's marks start at it.
  g_RootContext.m_pTextMark = g_pTextBuffer;
  g_RootContext.m_pTextPos = g_pTextBuffer;
  g_GameCalls.scene->MakeSceneRecords();
  ScrCreateBuiltins();
  MakeAlphaTable();
  zor->m_bSaveEnabled = 0;
  zor->m_bLoadEnabled = 0;
  ScrLoadFile("START", "START");
  plat::CopyCut(g_szScriptFile, sizeof g_szScriptFile, "START");
  plat::CopyCut(g_szLabel, sizeof g_szLabel, "START");
  g_szSubLabel[0] = 0;
  g_GameCalls.save->MarkReadAlready();
  g_GameCalls.scene->InstallResetScene();
  return 1;
}

void SystemTerm() {
  if (!g_bSystemMade) return;
  g_bSystemMade = false;
  g_GameCalls.sound->StopAvi();
  g_GameCalls.sound->ShutdownSound();
  // The marks and the settings are written before anything they are made of is freed.
  g_GameCalls.save->SaveReadAlready();
  g_GameCalls.save->SaveSystemData();
  FreeAlphaTable();
  g_GameCalls.scene->FreeSceneTables();
  ScrFreeLists();
  g_WorkBufB.Release();
  g_WorkBufA.Release();
  NamedListFree(g_pBacklog);
  NamedListFree(g_pReadAlready);
  FontListFree();
  if (g_hMenu) {
    plat::DestroyMenu(g_hMenu);
    g_hMenu = nullptr;
  }
  vsTermScreens();
  if (g_hWndDC) {
    plat::ReleaseDC(g_hDCWindow, g_hWndDC);
    g_hWndDC = nullptr;
  }
  g_GameCalls.sound->DeleteChannelLocks();
  plat::PostQuitMessage(0);
}
