// The sound device and the nineteen channels: set-up, the streaming threads, shutdown.
#include <array>
#include <cstring>
#include <utility>

#include "app/system_init.h"
#include "base/globals.h"
#include "base/heap.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "sound/SoundChannel.h"
#include "sound/sound_state.h"

// Shared by the whole sound code. InitSound and CreateChannel fill it, and the channel threads
// receive its address as their argument.
SoundManager g_Sound;
// One lock per channel, held by that channel's thread around each refill. InitChannelLocks must
// therefore run before a channel with a loaded file starts raising position events.
plat::CRITICAL_SECTION g_aChannelLock[kSoundChannels];

namespace {

struct ChannelFormat {
  plat::DWORD rate;
  plat::WORD channels;
};
// Rate and channel count only; CreateChannel sets 16 bits for all. The format stays fixed, so
// OpenOggStream converts a file that differs from it.
ChannelFormat FormatOf(int ch) {
  if (ch == SND_BGM) return {44100, 2};
  if (ch == SND_VOICE) return {44100, 1};
  return {22050, 2};
}

// The attenuation a channel has when it is made and after each stop.
int RestingAtten(int ch) {
  if (ch == SND_BGM) return g_nBgmAtten;
  if (ch == SND_VOICE) return g_nVoiceAtten;
  return g_nSeAtten;
}

void Box(plat::HWND owner, const char* text, const char* caption) {
  plat::MessageBox(owner, text, caption, plat::MB_OK);
}

// The thread argument carries only the manager, so the channel number is a template parameter. The
// thread waits for any one of four events: 0 and 1 are the buffer's start and midpoint, 2 is the
// buffer stopping, 3 ends the thread.
template <int kCh>
unsigned SoundThreadProc(void* arg) {
  auto* sm = static_cast<SoundManager*>(arg);
  SoundChannel& c = sm->channels[kCh];
  for (;;) {
    plat::DWORD r = plat::WaitForMultipleObjects(4, c.m_ahEvent, 0, plat::INFINITE);
    if (r == plat::WAIT_OBJECT_0 || r == plat::WAIT_OBJECT_0 + 1) {
      // An empty name means nothing is loaded, so the position event is used up without a refill.
      if (c.m_szFile[0]) {
        plat::EnterCriticalSection(&g_aChannelLock[kCh]);
        FillChannelHalf(sm, kCh, static_cast<int>(r - plat::WAIT_OBJECT_0));
        plat::LeaveCriticalSection(&g_aChannelLock[kCh]);
      }
    } else if (r == plat::WAIT_OBJECT_0 + 2) {
      plat::SetEvent(c.m_hStopAck);
      plat::Sleep(1);
      // Only the voice channel's thread contains this block. The archive is closed first and the
      // shared pointer cleared afterwards.
      if constexpr (kCh == SND_VOICE) {
        if (CArc* cv = g_pCvArcOpen.load()) {
          cv->Close();
          g_pCvArcOpen.store(nullptr);
        }
      }
    } else if (r == plat::WAIT_OBJECT_0 + 3) {
      return 0;
    } else {
      // An unexpected wait result pauses briefly, so that a failing wait does not spin the
      // processor.
      plat::Sleep(1);
    }
  }
}

// Expands 0, 1, 2 and so on into one thread function each, so that entry ch of the table serves
// channel ch.
template <int... kCh>
constexpr auto MakeProcs(std::integer_sequence<int, kCh...>) {
  return std::array<plat::ThreadProc, sizeof...(kCh)>{&SoundThreadProc<kCh>...};
}
constexpr auto kProcs = MakeProcs(std::make_integer_sequence<int, kSoundChannels>{});

// Copes with a partly built set, because null handles are skipped. Clearing each handle makes a
// second call harmless.
void CloseEvents(SoundChannel& c) {
  for (auto& e : c.m_ahEvent) {
    if (e) plat::CloseHandle(e);
    e = nullptr;
  }
  if (c.m_hStopAck) plat::CloseHandle(c.m_hStopAck);
  c.m_hStopAck = nullptr;
}

// The notify interface was obtained from the buffer, so it is released first. Null pointers are
// skipped.
void ReleaseBuffer(SoundChannel& c) {
  if (c.m_pNotify) c.m_pNotify->Release();
  c.m_pNotify = nullptr;
  if (c.m_pBuffer) c.m_pBuffer->Release();
  c.m_pBuffer = nullptr;
}

// Everything a made channel holds, after its sound has stopped.
// The thread ends before the buffer goes, so that no refill can still reach it.
void DestroyChannel(SoundChannel& c) {
  if (c.m_hThread) {
    // The caller must not hold this channel's lock: the thread may need it to finish a refill
    // before it sees the exit event, and this wait has no timeout.
    plat::SetEvent(c.m_ahEvent[3]);
    plat::WaitForSingleObject(c.m_hThread, plat::INFINITE);
    plat::CloseHandle(c.m_hThread);
    c.m_hThread = nullptr;
    c.m_dwThreadId = 0;
  }
  ReleaseBuffer(c);
  CloseEvents(c);
}

}  // namespace

// The entries are written out by hand. If kSoundChannels grows, the new ones stay null until added
// here, and CreateChannel would start a thread on a null function.
plat::ThreadProc const g_SoundThreadProcs[kSoundChannels] = {
    kProcs[0], kProcs[1], kProcs[2], kProcs[3], kProcs[4], kProcs[5], kProcs[6], kProcs[7], kProcs[8], kProcs[9],
    kProcs[10], kProcs[11], kProcs[12], kProcs[13], kProcs[14], kProcs[15], kProcs[16], kProcs[17], kProcs[18]};

void InitChannelLocks() {
  for (auto& cs : g_aChannelLock) plat::InitializeCriticalSection(&cs);
}

// Call this only after the channel threads have ended, since they enter these locks;
// DestroyChannel waits for each one.
void DeleteChannelLocks() {
  for (auto& cs : g_aChannelLock) plat::DeleteCriticalSection(&cs);
}

// Builds a channel in order: format, buffer, notifications, events, thread. Returns 1 on success.
// On failure it releases the buffer and events made so far and returns 0, so the caller has
// nothing to undo for this channel.
int CreateChannel(SoundManager* sm, int ch) {
  SoundChannel& c = sm->channels[ch];
  ChannelFormat cf = FormatOf(ch);
  // Allocated once and kept: DestroyChannel does not free it, and a later CreateChannel refills
  // the same block.
  if (!c.m_pFormat) c.m_pFormat = static_cast<plat::WAVEFORMATEX*>(ZorAlloc(sizeof(plat::WAVEFORMATEX)));
  plat::WAVEFORMATEX& f = *c.m_pFormat;
  f.wFormatTag = plat::WAVE_FORMAT_PCM;
  f.nChannels = cf.channels;
  f.nSamplesPerSec = cf.rate;
  f.wBitsPerSample = 16;
  f.nBlockAlign = static_cast<plat::WORD>(cf.channels * 2);
  f.nAvgBytesPerSec = f.nBlockAlign * cf.rate;
  f.cbSize = 0;
  c.m_Desc = {};
  c.m_Desc.dwSize = 36;
  c.m_Desc.dwFlags = plat::DSBCAPS_CTRLVOLUME | plat::DSBCAPS_CTRLPOSITIONNOTIFY | plat::DSBCAPS_GETCURRENTPOSITION2 |
                     plat::DSBCAPS_GLOBALFOCUS | plat::DSBCAPS_LOCSOFTWARE;
  // Two seconds of sound, in two halves of one second: 44100 * 4 * 2 = 352800 bytes for the music,
  // 176400 for every other channel.
  c.m_Desc.dwBufferBytes = f.nAvgBytesPerSec * 2;
  c.m_Desc.lpwfxFormat = c.m_pFormat;
  if (sm->m_pDS->CreateSoundBuffer(&c.m_Desc, &c.m_pBuffer, nullptr) != plat::DS_OK) {
    c.m_pBuffer = nullptr;
    Box(g_hWnd, "セカンダリ DirectSoundBuffer オブジェクトの生成に失敗しました。", "警告");
    return 0;
  }
  SetChannelVolume(RestingAtten(ch), ch, sm);
  c.m_nFrames = 0;
  void* p = nullptr;
  plat::DWORD n = 0;
  // Zero is silence in 16-bit PCM. If the lock fails, the channel is still made, only without this
  // clearing.
  if (c.m_pBuffer->Lock(0, 0, &p, &n, nullptr, nullptr, plat::DSBLOCK_ENTIREBUFFER) == plat::DS_OK) {
    std::memset(p, 0, n);
    c.m_pBuffer->Unlock(p, n, nullptr, 0);
  }
  if (c.m_pBuffer->QueryNotify(&c.m_pNotify) != plat::DS_OK) {
    c.m_pNotify = nullptr;
    Box(g_hWnd, "DirectSoundNotify オブジェクトの生成に失敗しました。", "警告");
    ReleaseBuffer(c);
    return 0;
  }
  for (auto& e : c.m_ahEvent) {
    e = plat::CreateEvent(false, false);
    if (!e) {
      Box(g_hWnd, "DirectSoundNotify オブジェクトの通知イベント生成に失敗しました。", "警告");
      CloseEvents(c);
      ReleaseBuffer(c);
      return 0;
    }
  }
  // The order must match the indices SoundThreadProc tests. The midpoint is byte 176400 for the
  // music and 88200 elsewhere. Event 3 is not registered with the buffer; DestroyChannel sets it
  // by hand.
  c.m_aNotify[0] = {0, c.m_ahEvent[0]};
  c.m_aNotify[1] = {c.m_Desc.dwBufferBytes / 2, c.m_ahEvent[1]};
  c.m_aNotify[2] = {plat::DSBPN_OFFSETSTOP, c.m_ahEvent[2]};
  if (c.m_pNotify->SetNotificationPositions(3, c.m_aNotify) != plat::DS_OK) {
    Box(g_hWnd, "DirectSoundNotify オブジェクトの通知設定に失敗しました。", "警告");
    CloseEvents(c);
    ReleaseBuffer(c);
    return 0;
  }
  // Kept apart from the four waited events because it runs the other way: the thread sets it to
  // report that it has seen the stop.
  c.m_hStopAck = plat::CreateEvent(false, false);
  if (!c.m_hStopAck) {
    CloseEvents(c);
    ReleaseBuffer(c);
    return 0;
  }
  // The layer's threads have no priorities: the refill of one second is far shorter than the
  // second the other half plays.
  c.m_hThread = plat::BeginThread(2 * 1024 * 1024, g_SoundThreadProcs[ch], sm, &c.m_dwThreadId);
  if (!c.m_hThread) {
    CloseEvents(c);
    ReleaseBuffer(c);
    return 0;
  }
  // Paid once per channel, so InitSound spends about 1.9 seconds here for nineteen channels.
  plat::Sleep(100);
  return 1;
}

// Returns 1 only when the device and all channels exist. On each failure m_pDS is null again and
// the result is 0.
int InitSound(SoundManager* sm, plat::HWND hWnd) {
  if (plat::DirectSoundCreate(nullptr, &sm->m_pDS, nullptr) != plat::DS_OK) {
    sm->m_pDS = nullptr;
    Box(hWnd, "DirectSoundが使用できません。", "警告");
    return 0;
  }
  if (sm->m_pDS->SetCooperativeLevel(hWnd, plat::DSSCL_PRIORITY) != plat::DS_OK) {
    Box(hWnd, "DirectSoundオブジェクトに協調レベルを設定できませんでした。", "デバッグ");
    sm->m_pDS->Release();
    sm->m_pDS = nullptr;
    return 0;
  }
  for (int ch = 0; ch < kSoundChannels; ++ch) {
    // A failed channel has already cleaned up after itself, so the rollback covers only lower
    // numbers: a failure at 5 destroys 0 to 4.
    if (CreateChannel(sm, ch)) continue;
    Box(hWnd, "DirectSoundのセカンダリバッファ生成に失敗しました。", "デバッグ");
    // The game runs silent from here: the channels already made, their threads and the device
    // are given back rather than left running with nothing to stop them.
    for (int k = 0; k < ch; ++k) DestroyChannel(sm->channels[k]);
    sm->m_pDS->Release();
    sm->m_pDS = nullptr;
    return 0;
  }
  return 1;
}

// Does nothing unless g_bSoundReady is set. Each channel is stopped before it is destroyed, and
// the device is released last, after the buffers created from it.
void ShutdownSound(SoundManager* sm) {
  if (!g_bSoundReady) return;
  for (int ch = 0; ch < kSoundChannels; ++ch) {
    StopChannel(sm, ch);
    DestroyChannel(sm->channels[ch]);
  }
  if (sm->m_pDS) sm->m_pDS->Release();
  sm->m_pDS = nullptr;
}
