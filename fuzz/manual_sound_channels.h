#pragma once
// Two channels of the game's formats (44,100 Hz music, 22,050 Hz ambient) on a headless device
// whose cursors never move: no thread and no notification, so a sound target runs the refills
// itself. Made once for the process.
#include "app/system_init.h"
#include "platform/backend.h"
#include "platform/dsound.h"
#include "platform/headless/driver.h"
#include "platform/window.h"
#include "sound/SoundChannel.h"
#include "sound/sound_state.h"

inline SoundManager* ManualSoundChannels() {
  static SoundManager* sm = [] {
    plat::SelectBackend(plat::BackendKind::kHeadless);
    plat::headless::SetSoundDevice(plat::headless::SoundDeviceKind::kManual);
    auto* m = new SoundManager;
    plat::DirectSoundCreate(nullptr, &m->m_pDS, nullptr);
    for (int ch = 0; ch < 2; ++ch) {
      SoundChannel& c = m->channels[ch];
      plat::DWORD rate = ch == 0 ? 44100 : 22050;
      c.m_pFormat = new plat::WAVEFORMATEX{plat::WAVE_FORMAT_PCM, 2, rate, rate * 4, 4, 16, 0};
      c.m_Desc = {36, 0, rate * 8, 0, c.m_pFormat};
      m->m_pDS->CreateSoundBuffer(&c.m_Desc, &c.m_pBuffer, nullptr);
    }
    g_bSoundReady = 1;
    return m;
  }();
  return sm;
}
