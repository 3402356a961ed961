// The runners of the game object: each screen is a member of the screen set of the game object
// that runs it, built with the set and kept for its life (a screen closed by a close request
// stays closed).
#include <memory>
#include <string>

#include "app/CWindow.h"
#include "app/CZorBase.h"
#include "app/display_mode.h"
#include "app/app_base.h"
#include "app/game_calls.h"
#include "save/game_save.h"
#include "screens/CBGMMode.h"
#include "screens/CBlandLogo.h"
#include "screens/CCGMode.h"
#include "screens/CHMode.h"
#include "screens/CConfigMode.h"
#include "screens/CEndMode.h"
#include "screens/CMovieMode.h"
#include "screens/CMsgMode.h"
#include "screens/CStigmaMode.h"
#include "screens/CSaveMode.h"
#include "screens/screen_runner.h"
#include "screens/zor_screens.h"

namespace {

struct ScreenSet {
  CZorBase* owner = nullptr;
  CBlandLogo logo;
  CMsgMode msg;
  CCGMode cg;
  CHMode h;
  CConfigMode config;
  CEndMode end;
  CMovieMode movie;
  CBGMMode bgm;
  CStigmaMode stigma;
  CSaveMode save;
};

IWinHookList* Hooks() { return g_cApp.m_pWindow ? &g_cApp.m_pWindow->Hooks() : nullptr; }

class ZorScreens : public GameScreens {
 public:
  ScreenSet& Of(CZorBase* zor) {
    if (!m_pSet || m_pSet->owner != zor) {
      m_pSet = std::make_unique<ScreenSet>();
      m_pSet->owner = zor;
    }
    return *m_pSet;
  }
  void Reset() { m_pSet.reset(); }

  // The galleries look for loose list files beside the program.
  static std::string ExeDir(CZorBase* zor) {
    const char* dir = zor->m_cExePath.GetDirectory();
    return dir ? dir : "";
  }
  void RunCGMode(CZorBase* zor) override {
    CCGMode& cg = Of(zor).cg;
    cg.m_nStepDelay = 33;
    RunScreen(zor, &cg, [&] {
      return cg.Run(zor->m_hWnd, zor->m_pKeyManager, Hooks(), Vs4Desc(), SecondaryDesc(zor), Vs3Desc(), ExeDir(zor));
    });
  }
  void RunHMode(CZorBase* zor) override {
    CHMode& h = Of(zor).h;
    RunScreen(zor, &h, [&] {
      return h.Run(zor->m_hWnd, zor->m_pKeyManager, Hooks(), Vs4Desc(), SecondaryDesc(zor), Vs3Desc(), ExeDir(zor));
    });
  }
  void RunBGMMode(CZorBase* zor) override {
    CBGMMode& bgm = Of(zor).bgm;
    RunScreen(zor, &bgm, [&] {
      return bgm.Run(Vs4Desc(), SecondaryDesc(zor), Vs3Desc(), zor->m_hWnd, zor->m_pKeyManager, Hooks());
    });
  }
  void RunEndMode(CZorBase* zor) override {
    CEndMode& end = Of(zor).end;
    RunScreen(zor, &end, [&] { return end.Run(Vs4Desc(), SecondaryDesc(zor), zor->m_hWnd, zor->m_pKeyManager, Hooks()); });
  }
  // A screen that could not run (-1) reports nothing.
  int RunConfigMode(CZorBase* zor) override {
    CConfigMode& config = Of(zor).config;
    config.m_pMoviePlayer = &Of(zor).movie.m_Player;
    int result = RunScreen(zor, &config, [&] {
      return config.Run(Vs4Desc(), SecondaryDesc(zor), Vs3Desc(), Vs1Desc(), zor->m_hWnd, zor->m_pKeyManager, Hooks());
    });
    return result > 0 ? 1 : 0;
  }
  // Any result but 0 reports, -1 included (not shown, failed or closed).
  int RunStigmaMode(CZorBase* zor, int argument) override {
    CStigmaMode& stigma = Of(zor).stigma;
    int result = RunScreen(zor, &stigma, [&] {
      return stigma.Run(argument, Vs4Desc(), SecondaryDesc(zor), Vs3Desc(), zor->m_hWnd, zor->m_pKeyManager, Hooks());
    });
    return result != 0 ? 1 : 0;
  }
  // The quick save keeps no comment; its thumbnail is the screen as it is now.
  void QuickSave(CZorBase* zor) override {
    if (!zor->m_bSaveEnabled) return;
    CSaveMode& save = Of(zor).save;
    save.m_pFadeTable = &zor->m_byFadeTable[0][0];
    save.QuickSave(Vs4Desc(), zor->m_hWnd);
  }
  int QuickLoad(CZorBase* zor) override {
    if (!zor->m_bLoadEnabled) return 0;
    Of(zor).save.m_pFadeTable = &zor->m_byFadeTable[0][0];
    return g_GameCalls.save->LoadGame(kQuickSaveSlot, 1) ? 1 : 0;
  }
  int RunSaveMenu(CZorBase* zor) override {
    if (!zor->m_bSaveEnabled) return 0;
    CSaveMode& save = Of(zor).save;
    return RunScreen(zor, &save, [&] {
             return save.Run(CSaveMode::kSave, Vs4Desc(), SecondaryDesc(zor), Vs3Desc(), zor->m_hWnd,
                             zor->m_pKeyManager, Hooks());
           }) >= 0
               ? 1
               : 0;
  }
  int RunLoadMenu(CZorBase* zor) override {
    if (!zor->m_bLoadEnabled) return 0;
    CSaveMode& save = Of(zor).save;
    return RunScreen(zor, &save, [&] {
             return save.Run(CSaveMode::kLoad, Vs4Desc(), SecondaryDesc(zor), Vs3Desc(), zor->m_hWnd,
                             zor->m_pKeyManager, Hooks());
           }) > 0
               ? 1
               : 0;
  }
  void RunMovieMode(CZorBase* zor, const char* file, int x, int y) override {
    CMovieMode& movie = Of(zor).movie;
    movie.m_pFadeTable = &zor->m_byFadeTable[0][0];
    RunScreen(
        zor, &movie,
        [&] { return movie.Run(Vs4Desc(), SecondaryDesc(zor), zor->m_hWnd, zor->m_pKeyManager, Hooks(), file, x, y); },
        true);
  }
  void ResetReplayPage(CZorBase* zor) override {
    // A set not built yet has its gallery at -1 already.
    if (m_pSet && m_pSet->owner == zor) m_pSet->h.m_nPage = -1;
  }
  int ConfigModeActive() override { return m_pSet && m_pSet->config.m_bActive ? 1 : 0; }
  void CreateEditWindows(plat::HWND hWnd) override {
    if (!g_cApp.m_pZor) return;
    Of(g_cApp.m_pZor).save.CreateEditWindows(hWnd);
    g_pfnSwapEditText = SwapEditText;
  }
  void ReleaseEditWindows() override {
    if (g_pfnSwapEditText == SwapEditText) g_pfnSwapEditText = nullptr;
    if (m_pSet) m_pSet->save.DestroyEditWindows();
  }
  static void SwapEditText(int windowed);
  void StartMoviePlayer(plat::HWND) override {
    if (g_cApp.m_pZor) Of(g_cApp.m_pZor).movie.StartPlayer();
  }
  void StopMoviePlayer() override {
    if (m_pSet) m_pSet->movie.StopPlayer();
  }

  int RunBlandLogo(CZorBase* zor) override {
    // The game object's start greys the menu itself; the closed test and the hook-in are done
    // here for the logo.
    CBlandLogo& logo = Of(zor).logo;
    if (logo.m_bClosed) return 1;
    logo.HookIn(zor->m_hWnd, Vs4Desc(), zor->m_pKeyManager, Hooks());
    logo.m_pFadeTable = &zor->m_byFadeTable[0][0];
    TranscriptScreen(&logo, "open");
    int result = logo.Run(Vs4Desc(), zor->m_hWnd, SecondaryDesc(zor));
    TranscriptScreen(&logo, std::to_string(result));
    if (logo.m_pHookList) logo.m_pHookList->Remove(&logo);
    return logo.m_bClosed;
  }

  int RunMsgMode(CZorBase* zor, int kind) override {
    CMsgMode& box = Of(zor).msg;
    // Never a box over another box or dialog, nor over a playing movie.
    if (zor->m_bMsgModeBusy || g_nScreenBoxesOpen > 0 || g_GameCalls.sound->IsMovieRunning() ||
        Of(zor).movie.IsMovieRunning())
      return 2;
    zor->m_bMsgModeBusy = 1;
    zor->SetMenuBusy(0);
    box.m_pFadeTable = &zor->m_byFadeTable[0][0];
    TranscriptScreen(&box, "open");
    int result = box.Run(kind, Vs4Desc(), zor->m_hWnd, zor->m_pKeyManager, g_GameCalls.sound, Hooks());
    Of(zor).movie.ResumeMovie();  // nothing unless a movie is open and paused
    TranscriptScreen(&box, std::to_string(result));
    UnhookScreen(&box);
    zor->SetMenuBusy(1);
    zor->m_bMsgModeBusy = 0;
    return result;
  }

 private:
  std::unique_ptr<ScreenSet> m_pSet;
};

ZorScreens g_screens;

void ZorScreens::SwapEditText(int windowed) {
  if (g_screens.m_pSet) g_screens.m_pSet->save.SwapEditText(windowed);
}

}  // namespace

GameScreens* ZorScreenCalls(bool reset) {
  if (reset) g_screens.Reset();
  return &g_screens;
}
