#pragma once
// The movie player: one movie file played through the platform's media stream. A worker thread
// (started once, parked while no movie plays) pulls a picture at most every 30 ms into the
// player's frame; the main thread presents the newest frame into the window (PresentFrame), in
// every display mode. The sound plays through the sound output at the player's volume.
#include <atomic>
#include <cstdint>
#include <vector>

#include "base/CThread.h"
#include "platform/media_stream.h"
#include "platform/win32.h"

class CDirectDraw;

class CDirectShow : public CThread {
 public:
  CDirectShow();
  ~CDirectShow() override;

  // The display object, the volume from the music attenuation, the worker started. 0 ok, 1 failed.
  int Start() override;
  // Ends the worker, also when it is parked.
  void Stop() override;
  // 1: the worker runs its frame step; 0: it parks between frames. Returns once the worker is
  // not inside a frame step.
  void SetThreadRunning(int flag);

  int Open(const char* file);  // 0, or -1 after its message (no message for a file without video)
  int Close(int unused = 0);   // 0
  int Play();                  // 0; -1 without a stream
  int Resume();                // 0; -1 without a stream
  int Pause();                 // 0; -1 without a stream or when not running
  int PauseSafe();             // Pause, with the worker parked around it
  int IsRunning();
  int GetLoop() const { return m_bLoop; }
  int SetLoop(int flag);  // 1 when the flag already had that value, else 0
  int GetTimeMs();         // -1 without a stream
  int GetCurrentFrame();   // -1 without a stream
  int Seek(int ms);        // 0; -1 without a stream
  int GetDurationMs();     // -1 without a stream
  int SetVolume(int atten);
  int GetVolume() const { return m_nVolume; }
  // The music switch of the settings, applied to a movie that plays: on gives the kept volume,
  // off mutes it (the kept volume stays for later).
  void ApplyMusicSwitch(int bgmOn);
  int* GetDrawFlagPtr() { return &m_bDraw; }
  int HasVideo() const { return m_bHasVideo; }
  int HasAudio() const { return m_bHasAudio; }
  int IsPaused() const { return m_nPauseCount != 0; }
  int IsFullSize() const { return m_bFullSize; }
  void SetPos(int x, int y);
  void GetRect(plat::RECT* rect) const;

  // Main thread: when the worker has a new frame, it is copied into the movie surface and shown
  // at the player's position. 1 when a frame was shown.
  int PresentFrame();
  // Main thread: the frame shown last, put back at the player's position (a repaint of the window
  // may have erased it, and the next frame can be a whole frame time away). 0 when no frame has
  // been shown since the movie opened.
  int RepaintFrame(plat::HDC dc);

  // The worker's state, for the owner's waits.
  int Busy() const { return m_bBusy.load(); }
  int RunFlag() const { return m_bRun.load(); }

 protected:
  unsigned Run() override;

 private:
  void UpdateFrame();
  static int32_t VolumeOf(int atten);

  std::atomic<int> m_bBusy{0};
  std::atomic<int> m_bRun{1};
  CDirectDraw* m_pDirectDraw = nullptr;
  plat::MediaStream m_cStream;
  plat::HANDLE m_hWake = nullptr;  // ends a park: set by SetThreadRunning(1) and by Stop
  int64_t m_nPausedPos = 0;        // 100-ns units
  char m_szFile[260] = {};
  int m_bVideoReady = 0;
  int m_bDraw = 0;
  int m_bOpen = 0;
  int m_nPauseCount = 0;
  int m_bLoop = 0;
  int64_t m_nTimePerFrame = 0;
  int m_bHasVideo = 0, m_bHasAudio = 0;
  int m_nVolume = 100;
  int m_nX = 0, m_nY = 0;
  int m_nWidth = 0, m_nHeight = 0;
  int m_bFullSize = 0;
  // The newest picture, handed over by the worker and taken by the main thread, and the worker's
  // own buffer that the next picture is decoded into.
  CCriticalSection m_csFrame;
  std::vector<uint8_t> m_frame;
  std::vector<uint8_t> m_back;
  int m_bFrameReady = 0;
  int m_bFrameShown = 0;  // the movie surface holds a frame of the open movie (main thread)
};
