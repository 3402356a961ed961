// The sound's answers to the scene runtime below it: the voice state and stops the message input
// and the tick ask for, the fade step, the voices of the text and the backlog, the mouths of the
// speakers, and the stops of backtitle and of the return to the title.
#include "sound/sound_links.h"

#include <algorithm>
#include <cstring>

#include "app/app_base.h"
#include "base/program_clock.h"
#include "platform/cp932.h"
#include "scene/frame_state.h"
#include "scene/scene_links.h"
#include "scene/scene_sound.h"
#include "scene/text_links.h"
#include "script/scene_calls.h"
#include "sound/SoundChannel.h"
#include "sound/VoiceSpeakers.h"
#include "sound/avi_player.h"
#include "sound/sound_request.h"
#include "sound/sound_state.h"

namespace {

bool Loaded(int ch) { return g_Sound.channels[ch].m_szFile[0] != '\0'; }

int KindAtten(int ch) {
  if (ch == SND_BGM) return g_nBgmAtten;
  if (ch == SND_VOICE) return g_nVoiceAtten;
  return g_nSeAtten;
}

class SoundForScene final : public SceneSound {
 public:
  bool VoiceLoaded() override { return ::VoiceLoaded(); }
  void StopVoiceForSkip() override {
    if (Loaded(SND_VOICE)) StopVoice();
  }
  bool StopSe0ForSkip() override {
    const bool waited = g_SeState.mode == 3 && Loaded(SND_SE);
    StopSound(SND_SE);
    return waited;
  }
  void StopVoiceOnAdvance() override { ::StopVoiceOnAdvance(); }
  int StepFades() override { return StepSoundFades(ZorClock()); }
  void StopForReturnToTitle() override { StopSoundForReturnToTitle(); }
};

class SoundForScript final : public ScrSoundCalls {
 public:
  void StopForTitle() override { StopSoundForBacktitle(); }
  void StopAvi() override { ::StopAvi(); }
};

SoundForScene s_scene;
SoundForScript s_script;

void PlayVoice(const char* file, int) {
  // The request may cut the name in place (after its message): it gets a copy.
  char buf[256];
  plat::CopyCut(buf, sizeof buf, file ? file : "");
  PlaySoundByKind(1, buf, "cv", 0);
}

int MouthLipSync(const GrpImage* sprite, int group, uint32_t now) {
  // Only a mouth the voice player made active follows the voice.
  if (!sprite || !sprite->m_ppGroups || group < 0 || group >= sprite->m_nSequences) return 0;
  const GrpGroup* g = sprite->m_ppGroups[group];
  if (g == kGrpListEnd || !g || g->bRepeat == 0) return 0;
  const VoiceSpeakers* vs = g_cApp.m_pVoiceSpeakers;
  return vs ? vs->MouthAt(now) : 0;
}

}  // namespace

int StepSoundFades(uint32_t now) {
  int ended = 0;
  if (g_bSoundFades == 1) {
    for (int ch = 0; ch < kSoundChannels; ++ch) {
      if (!g_aFadeActive[ch]) continue;
      const int32_t elapsed = static_cast<int32_t>(now - g_aFadeStart[ch]);
      if (elapsed < static_cast<int32_t>(g_aFadeLength[ch])) {
        const int64_t rise = static_cast<int64_t>(g_aFadeDelta[ch]) * std::max(elapsed, 0) / g_aFadeLength[ch];
        const int a = static_cast<int>(std::min<int64_t>(rise + KindAtten(ch), 100));
        if (g_Sound.channels[ch].m_pBuffer) SetChannelVolume(a, ch, &g_Sound);
        continue;
      }
      if (ch == SND_BGM) {
        g_BgmState.mode = 0;
        g_BgmState.name[0] = '\0';
      } else if (ch == SND_ENV) {
        g_EnvState.mode = 0;
        g_EnvState.name[0] = '\0';
      } else if (ch == SND_SE) {
        g_SeState.mode = 0;
        g_SeState.name[0] = '\0';
      }
      StopSound(ch);
      g_aFadeActive[ch] = 0;
      ++ended;
    }
  }
  if (g_bVoiceDucking == 1) {
    const bool voice = Loaded(SND_VOICE);
    for (int ch : {SND_BGM, SND_ENV}) {
      const int s = ch == SND_BGM ? g_nBgmAtten : g_nSeAtten;
      if (voice) {
        SetChannelVolume(100 - (100 - s) / 2, ch, &g_Sound);
      } else if (!g_aFadeActive[ch] && g_Sound.channels[ch].m_nAtten != s) {
        SetChannelVolume(s, ch, &g_Sound);
      }
    }
  }
  // The AVI's picture follows its clock at the same step.
  StepAvi();
  return ended;
}

void StopSoundForBacktitle() {
  // The music and ambient records stay as they were: the title script's own bgmon and envon
  // replace them.
  if (g_BgmState.hold == 0 && g_BgmState.name[0] != '\0') StopChannel(&g_Sound, SND_BGM);
  StopChannel(&g_Sound, SND_ENV);
  StopVoice();
  // A pending state of 0x20000 (one nothing in the program sets) is left as it is.
  if (g_SeState.mode == 3 && Loaded(SND_SE) && g_nPendState != 0x20000u) ClearPendKeepBacklog();
  StopChannel(&g_Sound, SND_SE);
}

void StopSoundForReturnToTitle() {
  if (g_BgmState.hold == 0 && g_BgmState.name[0] != '\0') {
    g_BgmState.mode = 0;
    StopChannel(&g_Sound, SND_BGM);
  }
  StopChannel(&g_Sound, SND_ENV);
  StopVoice();
  // Nothing may start the old ambient sound again: not its end message, not a save made at the
  // title.
  g_EnvState.mode = 0;
  g_EnvState.name[0] = '\0';
  if (g_SeState.mode == 3 && Loaded(SND_SE)) ClearPendKeepBacklog();
  StopChannel(&g_Sound, SND_SE);
}

void InstallSoundLinks() {
  SetSceneSound(&s_scene);
  g_TextSoundLinks.PlayVoice = PlayVoice;
  g_TextSoundLinks.StopVoice = StopVoice;
  g_SceneLinks.MouthLipSync = MouthLipSync;
  ScrCalls calls = ScrGetCalls();
  calls.sound = &s_script;
  ScrSetCalls(calls);
}
