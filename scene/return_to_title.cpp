// Menu command 112: the running game is abandoned and the title script starts again.
#include "scene/return_to_title.h"

#include <cstring>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/game_calls.h"
#include "base/globals.h"
#include "platform/msgbox.h"
#include "scene/CWeather.h"
#include "scene/backlog.h"
#include "scene/frame_state.h"
#include "scene/message_text.h"
#include "scene/scene_frame.h"
#include "scene/scene_records.h"
#include "scene/scene_sound.h"
#include "scene/scene_state.h"
#include "scene/scene_tables.h"
#include "script/cmd_system.h"
#include "script/read_already.h"
#include "script/scene_calls.h"
#include "script/scr_exec.h"
#include "script/scr_exec_internal.h"
#include "script/scr_load.h"
#include "script/script_context.h"

namespace {

constexpr int kMsgTitleQuestion = 2;  // the yes/no box's return-to-title question

bool PlayerConfirms(plat::HWND owner) {
  CZorBase* zor = SceneZor();
  int answer = zor ? zor->RunMsgMode(kMsgTitleQuestion) : -1;
  if (answer == -1)
    answer = plat::MessageBox(owner, "タイトルに戻ります。よろしいですか？", "確認", plat::MB_OKCANCEL) == plat::IDOK ? 1 : 2;
  return answer == 1;
}

// The script is loaded again at the top of the next tick, not from inside the menu command:
// the command can come from a pump nested in a command handler that is still running on the
// old script's lines.
void ReloadTitleScript() {
  ScrRestartContexts();  // running macro contexts are dropped with the old script
  ScrLoadFile("TITLE", "START");
  ScrSetKeyPart(g_szScriptFile, "TITLE");
  ScrSetKeyPart(g_szLabel, "START");
  g_szSubLabel[0] = '\0';
  g_GameCalls.save->SaveReadAlready();
  ScrCutCallStackToTop();
  ScrGetCalls().game->SetCaption(g_szTitle);
  ResetScene();  // clears the scene and hands the tick back to the statement runner
}

}  // namespace

void ReturnToTitle(plat::HWND owner) {
  if (!PlayerConfirms(owner)) return;
  CZorBase* zor = SceneZor();
  // The replay gallery forgets the page a replay left it on.
  if (g_GameCalls.screens) g_GameCalls.screens->ResetReplayPage(zor);
  if (zor) {
    zor->m_bBreakWait = 1;  // a blocking command loop or the running statement loop ends at once
    zor->m_bWindowsHidden = 0;
  }
  g_nSkipState = SKIP_NORMAL;
  // Music unless held, ambient (and its record), voice (mouths to rest), a waited-for effect.
  GetSceneSound()->StopForReturnToTitle();
  g_nPendState = PND_MOVIE;  // holds the script until the scene is reset
  g_GameCalls.sound->StopAvi();
  ClearBacklog();  // the list, the page being filled, the window's cursor and the log line
  const int sprites = SceneTableCount(reinterpret_cast<const void* const*>(g_ppSprites));
  for (int i = 1; i < sprites; ++i) {
    g_ppSprites[i]->m_nClass = 0;
    g_ppSprites[i]->m_nBlend = 0;
    g_ppSprites[i]->m_nAlign = 0;
  }
  if (zor) {
    zor->m_nRasterState = 0;
    zor->m_bReadAlreadyMark = 1;
    zor->m_nButtonCancel = -1;
  }
  g_cWeather.m_nState = 0;
  g_cWeather.m_nMode = 3;
  g_cOverlay.m_nState = 0;
  g_nColorFilter = 0;
  // What the old page left: its speaker, the flag that would join the title's first text to it.
  g_szSpeakerName[0] = '\0';
  g_bTextContinues = 0;
  g_pfnFrameRoutine = ReloadTitleScript;
}
