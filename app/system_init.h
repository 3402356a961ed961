#pragma once
// The process-wide state of the game: made by the start-up data step and the system
// initialisation inside the game object's Init, freed by the system teardown at its Term.
#include "app/display_mode.h"
#include "base/setting_globals.h"  // the settings start-up reads
#include "platform/gdi.h"
#include "platform/win32.h"

extern char g_szGameId[5];  // "ZOR5"; nothing reads it
extern plat::HINSTANCE g_hInstance;
extern int g_bMenuBarShown;
extern plat::HDC g_hWndDC;
extern int g_bSoundReady;
extern int g_bFrameStepReady;


// 1 done; 0 on a 256-colour desktop after its box "中止".
int InitStartupData(plat::HWND hWnd, plat::HINSTANCE hInstance);
// 1 done; 0 when a virtual screen could not be made (the virtual-screen library has shown its
// message): the start-up then ends instead of drawing into nothing.
int SystemInit(plat::HWND hWnd, const char* cvPath, int installType);
// Writes the read-already marks and the settings first, then frees what SystemInit made (what
// was never made is skipped) and posts the quit message. A second call frees nothing again.
void SystemTerm();
