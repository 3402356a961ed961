#pragma once
// The sound engine: one SoundManager, g_Sound, owns the sound device and the nineteen channels.
// Every sound streams through one channel: a looping two-second buffer of the channel's fixed
// format, refilled one second (a half) at a time by the channel's own thread, which the buffer's
// notifications wake (offset 0: the cursor entered the first half; the middle: the second half;
// stop). The public API the request layer and the commands build on:
//
//   PlayChannelFile(file, &g_Sound, ch)   start a file on a stopped channel: a loose-file path,
//                                         or a member name of channels[ch].m_pArc when the
//                                         caller set it for this request (StopChannel clears it)
//   StopChannel(&g_Sound, ch)             stop and unload (the handshake with the channel thread)
//   StopSound(ch), StopAllSe()            the same with the voice's mouths and slot 0's wait
//   SetChannelVolume(atten, ch, &g_Sound) attenuation 0 (loud) .. 100 (silent)
//   OnSoundEnd(ch)                        the main thread's answer to WM_USER+1 (wParam = ch)
//
// Members other code reads or writes: m_szFile (the loaded file's name, empty when idle; channel
// 2's non-empty means a voice is loaded), m_bFinished (1 once a sound that plays once has played
// out; set it before stopping a loaded voice so that the mouths are reset), m_nAtten (the
// attenuation last applied), m_pArc, m_nLoopStart / m_nLoopEnd (channel 0's music loop, in frames
// of the file; kNoLoop for none, an end of kNoLoop meaning the end of the file).
// While g_bSoundReady is 0 every channel operation returns at once: the game runs silent.
#include <atomic>
#include <cstdint>

#include "platform/dsound.h"
#include "platform/pcm_convert.h"
#include "platform/sync.h"
#include "sound/sound_source.h"

class CArc;

constexpr int SND_BGM = 0;
constexpr int SND_ENV = 1;
constexpr int SND_VOICE = 2;
constexpr int SND_SE = 3;  // effect slot s is channel SND_SE + s (s 0..15)
constexpr int kSoundChannels = 19;
constexpr uint32_t kNoLoop = 0xFFFFFFFF;
constexpr int kPcmBufferBytes = 529200;  // three seconds of 44,100 Hz stereo 16-bit
constexpr int kScratchBytes = 16384;     // raw file data on its way through a conversion

struct SoundChannel {
  plat::IDirectSoundBuffer* m_pBuffer = nullptr;
  plat::DSBUFFERDESC m_Desc{};
  plat::IDirectSoundNotify* m_pNotify = nullptr;
  plat::DSBPOSITIONNOTIFY m_aNotify[3]{};
  plat::DWORD m_dwThreadId = 0;
  plat::HANDLE m_hThread = nullptr;
  // 0 cursor at the start, 1 at the middle, 2 stopped, 3 quit.
  plat::HANDLE m_ahEvent[4]{};
  plat::HANDLE m_hStopAck = nullptr;
  // The channel's format, fixed when the channel is made: a file never replaces it.
  plat::WAVEFORMATEX* m_pFormat = nullptr;
  char m_szFile[32] = {};
  int32_t m_nEndHalf = -1;  // the half holding the end of the data, -1 before it is reached
  std::atomic<uint32_t> m_bFinished{0};
  WavFile m_Wav;
  OggFile m_Ogg;
  CArc* m_pArc = nullptr;
  int32_t m_nAtten = 0;
  int32_t m_nCarry = 0;    // decoded bytes kept for the next read, found at m_nCarryAt
  int32_t m_nCarryAt = 0;
  uint32_t m_nFrames = 0;  // frames of the file decoded since its start or the last seek
  uint32_t m_nLoopStart = kNoLoop;
  uint32_t m_nLoopEnd = kNoLoop;
  plat::PcmConverter m_Conv;  // active while the file's format differs from the channel's
  uint8_t m_abPcm[kPcmBufferBytes] = {};
  uint8_t m_abScratch[kScratchBytes] = {};

  int HalfBytes() const { return static_cast<int>(m_Desc.dwBufferBytes / 2); }
};

struct SoundManager {
  plat::IDirectSound* m_pDS = nullptr;
  SoundChannel channels[kSoundChannels];
};

extern SoundManager g_Sound;
// One refill lock per channel, entered only by the channel's own thread.
extern plat::CRITICAL_SECTION g_aChannelLock[kSoundChannels];
extern plat::ThreadProc const g_SoundThreadProcs[kSoundChannels];

// The DirectSound volume of an attenuation (clamped to 0..100): -10000 at 100, else -(a*a)/2.
plat::LONG AttenToVolume(int atten);

void InitChannelLocks();
void DeleteChannelLocks();
int InitSound(SoundManager* sm, plat::HWND hWnd);  // 1 ready, 0 after its message
void ShutdownSound(SoundManager* sm);
int CreateChannel(SoundManager* sm, int ch);
int PlayChannelFile(const char* file, SoundManager* sm, int ch);
int FillChannelHalf(SoundManager* sm, int ch, int n);
int StopChannel(SoundManager* sm, int ch);
int SetChannelVolume(int atten, int ch, SoundManager* sm);
// The same without a message for a failed change (the screens' music fades report none); the
// transcript line is written either way.
plat::HRESULT ApplyChannelAtten(int atten, int ch, SoundManager* sm);
void StopSound(int ch);
void StopAllSe();
void OnSoundEnd(int ch);
