#pragma once
// The sound device in the DirectSound shape the game is written against: one device, secondary
// buffers that are looping rings of their own format (rate, channels, 8 or 16 bits) with a play
// cursor, position notifications, and a volume in hundredths of a decibel.
//
// Every playing buffer is mixed by the layer into one 44,100 Hz 16-bit stereo stream: the buffer
// is resampled to 44,100 Hz, mono goes to both sides, the sums are 32-bit and saturate. On SDL
// the stream goes to the audio device; headless there is no output, and the cursors of a null
// device move with the virtual clock, so the notifications fire at exact virtual times.
//
// Notifications: an offset fires when the cursor reaches it; offset 0 also when play starts at
// position 0, and at every wrap. DSBPN_OFFSETSTOP fires exactly once for each Stop of a playing
// buffer, from Stop itself (a stop handshake can never hang). Lock and Unlock hand out the ring's
// own memory and never wait for the mixer; SetVolume is atomic.
#include <cstdint>

#include "platform/sync.h"
#include "platform/win32.h"

namespace plat {

using HRESULT = int32_t;
constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_GENERIC = static_cast<HRESULT>(0x80004005);
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096);

constexpr WORD WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};

constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;

struct DSBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  WAVEFORMATEX* lpwfxFormat;
};

struct DSBPOSITIONNOTIFY {
  DWORD dwOffset;
  HANDLE hEventNotify;
};
constexpr DWORD DSBPN_OFFSETSTOP = 0xFFFFFFFF;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001;
constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;
constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr DWORD DSSCL_PRIORITY = 2;

class IDirectSoundNotify {
 public:
  // At most 16 positions, each a byte offset inside the buffer or DSBPN_OFFSETSTOP. Only while
  // the buffer is stopped.
  virtual HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) = 0;
  virtual DWORD Release() = 0;

 protected:
  virtual ~IDirectSoundNotify() = default;
};

class IDirectSoundBuffer {
 public:
  // The bytes at offset (wrapping at the end: the second part starts at the ring's start).
  virtual HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                       DWORD flags) = 0;
  virtual HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) = 0;
  virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT SetVolume(LONG volume) = 0;  // DSBVOLUME_MIN..DSBVOLUME_MAX
  virtual HRESULT GetVolume(LONG* volume) = 0;
  virtual HRESULT GetStatus(DWORD* status) = 0;
  virtual HRESULT SetCurrentPosition(DWORD offset) = 0;
  virtual HRESULT GetCurrentPosition(DWORD* play, DWORD* write) = 0;
  virtual HRESULT Restore() = 0;  // the layer never loses a buffer
  // The buffer's notify interface (IID_IDirectSoundNotify); it holds a reference of its own.
  virtual HRESULT QueryNotify(IDirectSoundNotify** out) = 0;
  virtual DWORD Release() = 0;

 protected:
  virtual ~IDirectSoundBuffer() = default;
};

class IDirectSound {
 public:
  virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) = 0;
  virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD level) = 0;
  virtual DWORD Release() = 0;

 protected:
  virtual ~IDirectSound() = default;
};

// The default device. DSERR_NODRIVER when there is none (SDL cannot open audio, or the test's
// sound fault is set).
HRESULT DirectSoundCreate(const void* guid, IDirectSound** out, void* outer);

// The mixer's linear gain for a volume: 10^(v/2000), exactly 0 at DSBVOLUME_MIN.
double VolumeToGain(LONG volume);

// The mixer: adds `frames` frames of every playing buffer into out (44,100 Hz stereo, 16 bits)
// and moves their cursors, firing the notifications passed. The SDL audio callback runs it; on a
// manual headless device (below) a test or a benchmark does. It allocates nothing and takes no
// lock that Lock, Unlock or SetVolume take. At most kMixMaxFrames at a time.
constexpr int kMixRate = 44100;
constexpr int kMixMaxFrames = 4096;
void MixSoundFrames(IDirectSound* device, int16_t* out, int frames);

namespace headless {
// What DirectSoundCreate makes headless: a null device whose cursors follow the virtual clock
// (the default), or a manual one whose cursors move only by MixSoundFrames.
enum class SoundDeviceKind { kNull, kManual };
void SetSoundDevice(SoundDeviceKind kind);
}  // namespace headless

}  // namespace plat
