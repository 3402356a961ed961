// Stopping a channel (the handshake with its thread), volume, and the end of a sound.
#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

#include "app/system_init.h"
#include "base/globals.h"
#include "platform/clock.h"
#include "platform/headless/driver.h"
#include "platform/msgbox.h"
#include "script/scene_calls.h"
#include "sound/SoundChannel.h"
#include "sound/sound_state.h"

namespace {

constexpr uint32_t kPendEffect = 1;  // the script waits for an effect (here: effect slot 0)

int RestingAtten(int ch) {
  if (ch == SND_BGM) return g_nBgmAtten;
  if (ch == SND_VOICE) return g_nVoiceAtten;
  return g_nSeAtten;
}

// The script's wait for slot 0 ends. Only the wait the sound set is ended: when something else
// has already ended it (and the script may be waiting for something new), nothing changes.
void EndSeWait() {
  ScrSceneCalls* scene = ScrGetCalls().scene;
  if (scene->PendState() == kPendEffect) scene->SetPendState(PND_NONE);
}

bool ValidChannel(int ch) { return ch >= 0 && ch < kSoundChannels; }

}  // namespace

plat::LONG AttenToVolume(int atten) {
  atten = std::clamp(atten, 0, 100);
  if (atten == 100) return plat::DSBVOLUME_MIN;
  return -(atten * atten) / 2;
}

plat::HRESULT ApplyChannelAtten(int atten, int ch, SoundManager* sm) {
  if (!ValidChannel(ch)) return plat::DS_OK;
  SoundChannel& c = sm->channels[ch];
  atten = std::clamp(atten, 0, 100);
  const int before = c.m_nAtten;
  c.m_nAtten = atten;
  if (!c.m_pBuffer) return plat::DS_OK;
  plat::HRESULT hr = c.m_pBuffer->SetVolume(AttenToVolume(atten));
  // What a sound is heard at: a start, each step of a fade, a ducking or a settings change.
  if (c.m_szFile[0] && atten != before)
    plat::headless::Transcript("sound " + std::to_string(ch) + " atten " + std::to_string(atten));
  return hr;
}

int SetChannelVolume(int atten, int ch, SoundManager* sm) {
  plat::HRESULT hr = ApplyChannelAtten(atten, ch, sm);
  if (hr != plat::DS_OK) plat::MessageBox(g_hWnd, "ボリュームを変更できませんでした。", "エラー", plat::MB_OK);
  return hr;
}

int StopChannel(SoundManager* sm, int ch) {
  if (!g_bSoundReady || !ValidChannel(ch)) return 0;
  SoundChannel& c = sm->channels[ch];
  if (!c.m_pBuffer) return 1;
  plat::DWORD status = 0;
  c.m_pBuffer->GetStatus(&status);
  if (status & plat::DSBSTATUS_PLAYING) {
    c.m_pBuffer->SetVolume(plat::DSBVOLUME_MIN);
    plat::Sleep(25);
    c.m_pBuffer->Stop();
    // The thread acknowledges the stop notification; only then are its buffer and source ours.
    plat::WaitForSingleObject(c.m_hStopAck, plat::INFINITE);
    plat::ResetEvent(c.m_hStopAck);
    c.m_pBuffer->SetVolume(AttenToVolume(RestingAtten(ch)));
    if (ch == SND_VOICE)
      while (g_pCvArcOpen.load()) plat::Sleep(1);
  }
  void* p = nullptr;
  plat::DWORD n = 0;
  if (c.m_pBuffer->Lock(0, 0, &p, &n, nullptr, nullptr, plat::DSBLOCK_ENTIREBUFFER) == plat::DS_OK) {
    std::memset(p, 0, n);
    c.m_pBuffer->Unlock(p, n, nullptr, 0);
  }
  c.m_nEndHalf = -1;
  const char* ext = std::strrchr(c.m_szFile, '.');
  if (!ext) return 1;
  if (strcasecmp(ext, ".ogg") == 0) {
    CloseOggStream(&c, &c.m_Ogg);
  } else {
    CloseWav(&c.m_Wav);
    c.m_Conv.Release();
  }
  // The next request names its own archive (or none, for a loose file).
  c.m_pArc = nullptr;
  c.m_szFile[0] = 0;
  plat::headless::Transcript("sound " + std::to_string(ch) + " stop");
  if (c.m_bFinished.load() == 1) {
    if (ch == SND_VOICE) ResetMouthAnims();
    c.m_bFinished.store(0);
  }
  return 1;
}

void StopSound(int ch) {
  if (!ValidChannel(ch)) return;
  SoundChannel& c = g_Sound.channels[ch];
  if (ch == SND_VOICE && c.m_szFile[0]) c.m_bFinished.store(1);
  if (ch == SND_SE && g_SeState.mode == 3 && c.m_szFile[0]) EndSeWait();
  StopChannel(&g_Sound, ch);
}

void StopAllSe() {
  for (int ch = SND_SE; ch < kSoundChannels; ++ch) StopSound(ch);
}

void OnSoundEnd(int ch) {
  if (!ValidChannel(ch)) return;
  SoundChannel& c = g_Sound.channels[ch];
  if (c.m_bFinished.load() == 1) {
    StopChannel(&g_Sound, ch);
    c.m_bFinished.store(0);
    if (ch == SND_SE && g_SeState.mode == 3) {
      EndSeWait();
      return;
    }
  }
  if (ch == SND_BGM && g_BgmState.mode == 2) {
    PlaySoundByKind(0, g_BgmState.name, "bgm", 0);
  } else if (ch == SND_ENV && g_EnvState.mode == 2) {
    PlaySoundByKind(0, g_EnvState.name, "env", 0);
  } else if (ch == SND_SE && g_SeState.mode == 2) {
    PlaySoundByKind(2, g_SeState.name, "se", 0);
  }
}
