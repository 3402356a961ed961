// The script's sound and movie commands: cv, bgmon, bgmoff, envon, envoff, seon, seoff, cvon,
// cvoff, avi, movie.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app_base.h"
#include "app/game_calls.h"
#include "base/error_box.h"
#include "base/globals.h"
#include "base/program_clock.h"
#include "platform/cp932.h"
#include "scene/frame_state.h"
#include "script/commands.h"
#include "script/read_already.h"
#include "script/scr_message.h"
#include "script/scr_args.h"
#include "script/script_context.h"
#include "sound/SoundChannel.h"
#include "sound/avi_player.h"
#include "sound/sound_request.h"
#include "sound/sound_state.h"

namespace {

constexpr uint32_t kDefaultFadeMs = 1200;

bool IsStr(int i) { return g_anArgType[i] == '$'; }
bool IsInt(int i) { return g_anArgType[i] == '%'; }

NamedNode* RootVar(const char* name) { return NamedListFind(&g_RootContext.m_Vars, name); }

// A request gets its own copy of the name: the request may cut it.
struct NameCopy {
  char text[kArgBufSize];
  explicit NameCopy(const char* s) { plat::CopyCut(text, sizeof text, s ? s : ""); }
};

// The fade-out of a channel: the attenuation rises by `delta` over `ms` (0: 1200 ms), and the
// script waits until it has ended.
void StartFade(int ch, int delta, int32_t ms) {
  g_aFadeActive[ch] = 1;
  g_aFadeDelta[ch] = delta;
  g_aFadeLength[ch] = ms > 0 ? static_cast<uint32_t>(ms) : kDefaultFadeMs;
  g_aFadeStart[ch] = ZorClock();
  g_nPendState = PND_FADE;
}

bool FadesNow(int32_t atOnce, int32_t on) { return on == 1 && g_bSoundFades == 1 && atOnce == 0 && !IsSkipping(); }

}  // namespace

void Cmd_cv() {
  const char* prefix = ScrArgStr(0);
  NamedNode* node = RootVar("cv");
  if (!node) {
    NamedListAppend("cv", &g_RootContext.m_Vars, '$', prefix);
    return;
  }
  // An existing variable gets a fresh copy of the prefix and keeps its type character, whatever
  // the script declared it as: the typewriter reads the prefix as text either way. A container of
  // that name has no value block to replace; it is left as it is, with the assignment's message.
  const char type = node->m_cType;
  if (type != '$' && type != '%' && type != '!') {
    ScrMessage(kScrCapDebug, "変数 %s は文字列変数ではありません。", "cv");
    return;
  }
  NodeSetString(node, prefix);
  node->m_cType = type;
}

void Cmd_bgmon() {
  NamedNode* var = RootVar("bgm");
  if (IsStr(0)) {
    const char* arg = ScrArgStr(0);
    // The music playing, without its extension (a name too short to have one is taken whole).
    std::string current = g_BgmState.name;
    if (current.size() >= 4) current.resize(current.size() - 4);
    if (current == arg) return;
    if (var)
      NodeSetString(var, arg);
    else
      NamedListAppend("bgm", &g_RootContext.m_Vars, '$', arg);
    NameCopy name(arg);
    PlaySoundByKind(ScrArgInt(1), name.text, "bgm", 0);
  } else if (IsInt(0)) {
    const int32_t v = ScrArgInt(0);
    if (var)
      NodeSetInt(var, v);
    else
      NamedListAppend("bgm", &g_RootContext.m_Vars, '%', &v);
  }
}

void Cmd_bgmoff() {
  if (NamedNode* var = RootVar("bgm")) {
    if (var->m_cType == '%')
      NodeSetInt(var, 0);
    else if (var->m_cType == '$')
      NodeSetString(var, "");
  }
  if (g_BgmState.hold != 0 || g_BgmState.name[0] == '\0') return;
  if (FadesNow(ScrArgInt(0), g_bBgmOn)) {
    StartFade(SND_BGM, 100 - g_nBgmAtten, ScrArgInt(1));
    return;
  }
  g_BgmState.mode = 0;
  g_BgmState.name[0] = '\0';
  StopChannel(&g_Sound, SND_BGM);
}

void Cmd_envon() {
  NameCopy name(ScrArgStr(0));
  PlaySoundByKind(ScrArgInt(1), name.text, "env", 0);
}

void Cmd_envoff() {
  if (g_EnvState.name[0] == '\0') return;
  if (FadesNow(ScrArgInt(0), g_bSeOn)) {
    StartFade(SND_ENV, 100 - g_nSeAtten, ScrArgInt(1));
    return;
  }
  g_EnvState.mode = 0;
  g_EnvState.name[0] = '\0';
  StopChannel(&g_Sound, SND_ENV);
}

void Cmd_seon() {
  NameCopy name(ScrArgStr(0));
  PlaySoundByKind(ScrArgInt(1), name.text, "se", ScrArgInt(2));
}

void Cmd_seoff() {
  const int32_t slot = ScrArgInt(0);
  if (slot == -1) {
    for (int ch = SND_SE; ch < kSoundChannels; ++ch) StopSound(ch);
  } else if (slot >= 0 && slot < 16) {
    // A slot outside the sixteen stops nothing (no channel lies behind it).
    StopSound(SND_SE + slot);
  }
}

void Cmd_cvon() {
  MarkReadAlready();
  const char* arg = ScrArgStr(0);
  // The backlog keeps a cut copy; the voice itself is asked for by the whole name, whose length
  // the request reports.
  plat::CopyCut(g_szVoiceName, sizeof g_szVoiceName, arg);
  bool play = (g_nSkipState == SKIP_NORMAL || g_nSkipState == SKIP_PAGE) && g_nTextSpeed < 4;
  if (!play && g_bSkipReadOnly == 1) {
    // Read for the first time: the highest statement read here is at most this one + 1.
    const NamedNode* read = g_RootContext.m_pReadNode;
    play = read && NodeInt(read) <= g_RootContext.m_nLine + 1;
  }
  if (!play) return;
  NameCopy name(arg);
  PlaySoundByKind(1, name.text, "cv", 0);
}

void Cmd_cvoff() { StopVoice(); }

void Cmd_avi() {
  g_nPendState = PND_MOVIE;
  // A name leading out of the game's folder opens nothing, as a missing file does: the game
  // waits for the click.
  if (!SafeGameName(ScrArgStr(0))) return;
  const std::string path = std::string(g_szBaseDir) + "\\" + ScrArgStr(0) + ".avi";
  PlayAvi(path.c_str(), g_hWnd, &g_nAviDevice);
}

void Cmd_movie() {
  if (!SafeGameName(ScrArgStr(0))) {
    ShowErrorBox((std::string("ムービーの読み込みエラーです。\n") + ScrArgStr(0)).c_str());
    return;
  }
  std::string path = std::string(g_szBaseDir) + "\\movie\\" + ScrArgStr(0);
  const size_t sep = path.find_last_of("\\/");
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep) || dot + 1 == path.size()) {
    if (!path.empty() && path.back() == '.') path.pop_back();
    path += ".wmv";
  }
  g_GameCalls.screens->RunMovieMode(g_cApp.m_pZor, path.c_str(), ScrArgInt(1), ScrArgInt(2));
}
