// Starting a file on a channel, and the refill of the half that has just played.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/system_init.h"
#include "base/globals.h"
#include "platform/cp932.h"
#include "platform/headless/driver.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "sound/SoundChannel.h"
#include "sound/sound_state.h"

namespace {

const char* Extension(const char* name) { return std::strrchr(name, '.'); }
bool IsExt(const char* name, const char* ext) {
  const char* e = Extension(name);
  return e && strcasecmp(e, ext) == 0;
}

void Fill(void* p, plat::DWORD n, const plat::WAVEFORMATEX& f) {
  std::memset(p, f.wBitsPerSample == 8 ? 0x80 : 0, n);
}

void ClearBuffer(SoundChannel& c) {
  void* p = nullptr;
  plat::DWORD n = 0;
  if (c.m_pBuffer->Lock(0, 0, &p, &n, nullptr, nullptr, plat::DSBLOCK_ENTIREBUFFER) == plat::DS_OK) {
    std::memset(p, 0, n);
    c.m_pBuffer->Unlock(p, n, nullptr, 0);
  }
}

bool Loops(int ch) {
  return (ch == SND_BGM && g_BgmState.mode == 2) || (ch == SND_ENV && g_EnvState.mode == 2) ||
         (ch == SND_SE && g_SeState.mode == 2);
}

int StartAtten(int ch, const char* file) {
  switch (ch) {
    case SND_BGM: return g_nBgmAtten;
    case SND_VOICE: {
      int v = g_nVoiceAtten;
      int s = g_nSpeaker >= 0 && g_nSpeaker < 128 ? g_anVoiceAtten[g_nSpeaker] : 0;
      return v + (100 - v) * s / 100;
    }
    case SND_SE:
      SetSeFileVolume(file);
      return g_nSeFileAtten;
    default: return g_nSeAtten;
  }
}

// The end of a converted sound that plays once: the frames the converter still holds (its filter
// delay) into dst + start toward dst + end. Returns start + the bytes written.
int DrainConversion(SoundChannel& c, uint8_t* dst, int start, int end) {
  const int block = c.m_pFormat->nBlockAlign;
  if (!c.m_Conv.Active() || end - start < block) return start;
  const int m = c.m_Conv.Convert(nullptr, 0, dst + start, (end - start) / block);
  return m > 0 ? start + m * block : start;
}

// The WAV half: the rest of a short read is the data's start again (looping) or silence.
void FillWav(SoundChannel& c, uint8_t* dst, int half, bool loops, int which) {
  int got = 0;
  ReadWavPcm(&c.m_Wav, &c, dst, 0, half, &got);
  if (got >= half) return;
  // A converted loop runs on through the converter: its end and its start are one stream.
  if (loops && SeekWavData(&c.m_Wav) == kWavOk) {
    ReadWavPcm(&c.m_Wav, &c, dst, got, half, &got);
    if (got < half) Fill(dst + got, static_cast<plat::DWORD>(half - got), *c.m_pFormat);
    return;
  }
  got = DrainConversion(c, dst, got, half);
  Fill(dst + got, static_cast<plat::DWORD>(half - got), *c.m_pFormat);
  c.m_nEndHalf = which;
}

void FillOgg(SoundChannel& c, int ch, uint8_t* dst, int half, bool loops, int which) {
  int musicLoop = ch == SND_BGM && g_BgmState.mode == 2 && c.m_nLoopStart != kNoLoop;
  int got = ReadOggPcm(&c.m_Ogg, &c, 0, musicLoop);
  got = std::min(got, half);
  if (got > 0) std::memcpy(dst, c.m_abPcm, static_cast<size_t>(got));
  if (got >= half) return;
  if (loops) {
    uint32_t to = musicLoop && c.m_nLoopEnd >= c.m_nFrames ? c.m_nLoopStart : 0;
    // A stream that cannot seek back ends like a sound that plays once.
    if (SeekOggPcm(&c.m_Ogg, &c, to)) {
      int more = std::min(ReadOggPcm(&c.m_Ogg, &c, got, musicLoop), half);
      if (more > got) std::memcpy(dst + got, c.m_abPcm + got, static_cast<size_t>(more - got));
      got = std::max(got, more);
      if (got < half) Fill(dst + got, static_cast<plat::DWORD>(half - got), *c.m_pFormat);
      return;
    }
  }
  got = DrainConversion(c, dst, got, half);
  Fill(dst + got, static_cast<plat::DWORD>(half - got), *c.m_pFormat);
  c.m_nEndHalf = which;
}

}  // namespace

int PlayChannelFile(const char* file, SoundManager* sm, int ch) {
  if (!g_bSoundReady || ch < 0 || ch >= kSoundChannels || !file) return 0;
  SoundChannel& c = sm->channels[ch];
  if (!c.m_pBuffer) return 0;
  // The first fill below runs without the channel's refill lock: the channel must be stopped.
  // Callers stop it first; one that did not gets the stop here, keeping the archive it named.
  if (c.m_szFile[0]) {
    CArc* arc = c.m_pArc;
    StopChannel(sm, ch);
    c.m_pArc = arc;
  }
  const char* ext = Extension(file);
  if (!ext) {
    plat::MessageBox(g_hWnd, "不正なBGMが指定されました。", "デバッグ", plat::MB_OK);
    return 0;
  }
  if (IsExt(file, ".ogg")) {
    if (OpenOggStream(file, &c, &c.m_Ogg) != 0) return 0;
  } else if (IsExt(file, ".wav")) {
    // A WAV member is read from its archive like an Ogg one.
    if (OpenWav(file, c.m_pArc, &c.m_Wav) != kWavOk) return 0;
    if (SeekWavData(&c.m_Wav) != kWavOk) {
      CloseWav(&c.m_Wav);
      return 0;
    }
    if (!PrepareWavConversion(&c.m_Wav, &c)) {
      CloseWav(&c.m_Wav);
      char text[300];
      std::snprintf(text, sizeof text, "指定サウンドファイル：%s は不正なファイルです。", file);
      plat::MessageBox(g_hWnd, text, "デバッグ", plat::MB_OK);
      return 0;
    }
  } else {
    char text[300];
    std::snprintf(text, sizeof text, "指定サウンドファイル：%s は不正なファイルです。", file);
    plat::MessageBox(g_hWnd, text, "デバッグ", plat::MB_OK);
    return 0;
  }
  ClearBuffer(c);
  if (c.m_pArc) {
    plat::CopyCut(c.m_szFile, sizeof c.m_szFile, file);
  } else {
    const char* cut = plat::FindLastSeparator(file);
    plat::CopyCut(c.m_szFile, sizeof c.m_szFile, cut ? cut + 1 : file);
  }
  c.m_pBuffer->SetCurrentPosition(0);
  c.m_nEndHalf = -1;
  c.m_nFrames = 0;
  FillChannelHalf(sm, ch, 1);
  c.m_pBuffer->SetCurrentPosition(0);
  plat::headless::Transcript("sound " + std::to_string(ch) + " " + plat::Cp932ToUtf8(c.m_szFile));
  // A start always reports the attenuation it plays at, even when the last sound had the same.
  c.m_nAtten = -1;
  SetChannelVolume(StartAtten(ch, file), ch, sm);
  g_aFadeActive[ch] = 0;
  c.m_pBuffer->Play(0, 0, plat::DSBPLAY_LOOPING);
  return 1;
}

int FillChannelHalf(SoundManager* sm, int ch, int n) {
  if (!g_bSoundReady) return 0;
  SoundChannel& c = sm->channels[ch];
  if (!c.m_pBuffer) return 0;
  const int half = c.HalfBytes();
  const int which = n == 0 ? 1 : 0;  // the half that has just played
  if (c.m_nEndHalf == n) {
    void* p = nullptr;
    plat::DWORD got = 0;
    if (c.m_pBuffer->Lock(static_cast<plat::DWORD>(which * half), static_cast<plat::DWORD>(half), &p, &got, nullptr,
                          nullptr, 0) == plat::DS_OK) {
      Fill(p, got, *c.m_pFormat);
      c.m_pBuffer->Unlock(p, got, nullptr, 0);
    }
    return 1;
  }
  if (c.m_nEndHalf != -1) {
    if (c.m_bFinished.load() == 0) {
      c.m_bFinished.store(1);
      c.m_pBuffer->SetVolume(plat::DSBVOLUME_MIN);
      plat::PostMessage(g_hWnd, plat::WM_USER + 1, static_cast<plat::WPARAM>(ch), 0);
    }
    return 1;  // the buffer cycles silently until the main thread stops it
  }
  void* p = nullptr;
  plat::DWORD got = 0;
  plat::HRESULT hr = c.m_pBuffer->Lock(static_cast<plat::DWORD>(which * half), static_cast<plat::DWORD>(half), &p,
                                       &got, nullptr, nullptr, 0);
  if (hr == plat::DSERR_BUFFERLOST) {
    c.m_pBuffer->Restore();
    hr = c.m_pBuffer->Lock(static_cast<plat::DWORD>(which * half), static_cast<plat::DWORD>(half), &p, &got, nullptr,
                           nullptr, 0);
  }
  if (hr != plat::DS_OK) return 1;
  auto* dst = static_cast<uint8_t*>(p);
  if (Extension(c.m_szFile)) {
    if (IsExt(c.m_szFile, ".wav"))
      FillWav(c, dst, static_cast<int>(got), Loops(ch), which);
    else
      FillOgg(c, ch, dst, static_cast<int>(got), Loops(ch), which);
  }
  c.m_pBuffer->Unlock(p, got, nullptr, 0);
  return 1;
}
