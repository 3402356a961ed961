#include "sound/CDirectShow.h"

#include <cstdio>
#include <cstring>

#include "app/CDirectDraw.h"
#include "app/app_base.h"
#include "base/setting_globals.h"
#include "base/error_box.h"
#include "base/program_clock.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/sync.h"

namespace {
constexpr int64_t kUnitsPerMs = 10000;  // the stream counts in 100-ns units
constexpr plat::DWORD kFramePeriodMs = 30;
}  // namespace

CDirectShow::CDirectShow() = default;

CDirectShow::~CDirectShow() {
  // The owner closes the movie and stops the worker first; a worker still running is ended.
  Stop();
  if (m_hWake) plat::CloseHandle(m_hWake);
}

int32_t CDirectShow::VolumeOf(int atten) { return atten >= 100 ? -10000 : -(atten * atten) / 2; }

int CDirectShow::Start() {
  m_pDirectDraw = g_cApp.m_pDirectDraw;
  m_nVolume = g_nBgmAtten;
  if (!m_hWake) m_hWake = plat::CreateEvent(false, false);
  if (!m_hWake) return 1;
  return CThread::Start();
}

void CDirectShow::Stop() {
  // A parked worker waits for the wake event as well as the stop event: setting the stop event
  // alone ends it.
  CThread::Stop();
}

void CDirectShow::SetThreadRunning(int flag) {
  m_bRun = flag ? 1 : 0;
  while (m_bBusy.load()) plat::Sleep(1);
  if (flag && m_hWake) plat::SetEvent(m_hWake);
}

unsigned CDirectShow::Run() {
  while (true) {
    if (!m_bRun.load()) {
      // Parked between frames: a resume or a stop ends the wait.
      plat::HANDLE both[2] = {m_hStopEvent, m_hWake};
      plat::DWORD r = plat::WaitForMultipleObjects(2, both, false, plat::INFINITE);
      if (r == plat::WAIT_OBJECT_0) return 0;
      continue;
    }
    m_bBusy = 1;
    m_cs.Lock();
    plat::DWORD start = ZorClock();
    // Only a running player steps: a park asked for while the lock was awaited is kept.
    if (m_bRun.load() && g_cApp.m_nState != 4) UpdateFrame();
    plat::DWORD spent = ZorClock() - start;
    plat::DWORD wait = spent >= kFramePeriodMs ? 0 : kFramePeriodMs - spent;
    m_cs.Unlock();
    m_bBusy = 0;
    if (plat::WaitForSingleObject(m_hStopEvent, wait) != plat::WAIT_TIMEOUT) return 0;
  }
}

void CDirectShow::UpdateFrame() {
  if (m_nPauseCount || !m_bHasVideo || !m_bDraw) return;
  // A picture not due yet is left for the next period (the stream never blocks). The picture is
  // decoded into the worker's own buffer and only then handed over: the main thread may be
  // showing the previous one meanwhile.
  m_back.resize(static_cast<size_t>(m_nWidth) * m_nHeight * 4);
  plat::MediaStream::SampleResult r = m_cStream.Update(m_back.data(), m_nWidth * 4);
  if (r == plat::MediaStream::kFrame) {
    ScopedLock lock(&m_csFrame);
    m_frame.swap(m_back);
    m_bFrameReady = 1;
  }
  if (r == plat::MediaStream::kEndOfStream) {
    if (m_bLoop) {
      Pause();
      Seek(0);
      Play();
    } else {
      // The owner sees a paused player that does not loop and ends the movie.
      Pause();
    }
  }
}

int CDirectShow::PresentFrame() {
  if (!m_pDirectDraw || !m_bDraw) return 0;
  MovieSurface& s = m_pDirectDraw->Surface();
  {
    ScopedLock lock(&m_csFrame);
    const size_t row = static_cast<size_t>(m_nWidth) * 4;
    if (!m_bFrameReady || !s.pixels || s.width < m_nWidth || s.height < m_nHeight || m_frame.size() < row * m_nHeight)
      return 0;
    for (int y = 0; y < m_nHeight; ++y) std::memcpy(s.pixels + static_cast<size_t>(y) * s.pitch, &m_frame[y * row], row);
    m_bFrameReady = 0;
  }
  m_bFrameShown = 1;
  m_pDirectDraw->BlitToWindow(nullptr, m_nX, m_nY, m_nWidth, m_nHeight);
  return 1;
}

int CDirectShow::RepaintFrame(plat::HDC dc) {
  if (!m_pDirectDraw || !m_bDraw || !m_bFrameShown) return 0;
  m_pDirectDraw->BlitToWindow(dc, m_nX, m_nY, m_nWidth, m_nHeight);
  return 1;
}

int CDirectShow::Open(const char* file) {
  if (!file || !*file) return -1;
  if (!m_pDirectDraw) {
    ShowErrorBox("DirectDrawオブジェクト作成に失敗しています。\nムービー再生を中止します。");
    return -1;
  }
  Close();
  char text[400];
  // The player keeps the name in 260 bytes: a longer path cannot be the file it names.
  if (std::strlen(file) >= sizeof m_szFile) {
    std::snprintf(text, sizeof text, "ムービーの読み込みエラーです。\n%.259s", file);
    ShowErrorBox(text);
    return -1;
  }
  plat::CopyCut(m_szFile, sizeof m_szFile, file);
  plat::MediaStream::OpenResult opened = m_cStream.Open(m_szFile);
  if (opened == plat::MediaStream::kNoVideo) {
    // A file without pictures does not open; it is not an error worth a box.
    Close();
    return -1;
  }
  if (opened != plat::MediaStream::kOpened) {
    Close();
    std::snprintf(text, sizeof text, "ムービーの読み込みエラーです。\n%s", m_szFile);
    ShowErrorBox(text);
    return -1;
  }
  m_nWidth = m_cStream.Width();
  m_nHeight = m_cStream.Height();
  m_bFullSize = m_nWidth >= 1280 && m_nHeight >= 720;
  if (!m_pDirectDraw->CreateMovieSurface(m_nWidth, m_nHeight)) {
    ShowErrorBox("ムービーの初期化エラーです。\nm_pDirectDraw->CreateMovieSurface()\nドライバを最新の物に更新してください。");
    // Without a surface there is nowhere to show the movie.
    Close();
    return -1;
  }
  {
    ScopedLock lock(&m_csFrame);
    m_frame.assign(static_cast<size_t>(m_nWidth) * m_nHeight * 4, 0);
    m_bFrameReady = 0;
  }
  m_bFrameShown = 0;
  m_bVideoReady = m_bDraw = m_bHasVideo = 1;
  m_bHasAudio = m_cStream.HasAudio() ? 1 : 0;
  m_bOpen = 1;
  m_nTimePerFrame = m_cStream.TimePerFrame();
  if (m_nTimePerFrame <= 0) m_nTimePerFrame = 333333;
  return 0;
}

int CDirectShow::Close(int) {
  if (m_nPauseCount) Resume();
  if (m_bHasAudio) m_cStream.SetVolume(-10000);
  plat::Sleep(50);
  if (m_bOpen && m_bRun.load()) SetThreadRunning(0);
  Pause();
  if (m_bOpen) {
    m_bRun = 1;
    while (m_bBusy.load()) plat::Sleep(1);
    if (m_hWake) plat::SetEvent(m_hWake);
  }
  m_bDraw = 0;
  m_bFrameShown = 0;
  m_bOpen = m_bHasVideo = m_bHasAudio = 0;
  m_bVideoReady = 0;
  m_cStream.Close();
  ScopedLock lock(&m_csFrame);
  m_bFrameReady = 0;
  return 0;
}

int CDirectShow::Play() {
  if (!m_cStream.IsOpen()) return -1;
  Pause();
  if (g_bBgmOn == 1)
    SetVolume(m_nVolume);
  else if (m_bHasAudio)
    m_cStream.SetVolume(-10000);
  m_cStream.Seek(0);
  m_cStream.Run();
  m_nPauseCount = 0;
  return 0;
}

int CDirectShow::Pause() {
  if (!m_cStream.IsOpen()) return -1;
  m_nPauseCount = 1;
  m_nPausedPos = m_cStream.CurrentTime();
  m_cStream.Stop();
  return 0;
}

int CDirectShow::Resume() {
  if (!m_cStream.IsOpen()) return -1;
  if (m_nPauseCount) --m_nPauseCount;
  if (m_nPauseCount == 0 && !m_cStream.IsRunning()) {
    m_cStream.Seek(m_nPausedPos);
    m_cStream.Run();
  }
  return 0;
}

int CDirectShow::PauseSafe() {
  if (m_bOpen && IsRunning()) SetThreadRunning(0);
  int r = Pause();
  if (m_bOpen) {
    m_bRun = 1;
    while (m_bBusy.load()) plat::Sleep(1);
    if (m_hWake) plat::SetEvent(m_hWake);
  }
  return r;
}

int CDirectShow::IsRunning() { return m_cStream.IsOpen() && m_cStream.IsRunning() ? 1 : 0; }

int CDirectShow::SetLoop(int flag) {
  if (m_bLoop == flag) return 1;
  m_bLoop = flag;
  return 0;
}

int CDirectShow::GetTimeMs() { return m_cStream.IsOpen() ? static_cast<int>(m_cStream.CurrentTime() / kUnitsPerMs) : -1; }

int CDirectShow::GetCurrentFrame() {
  if (!m_cStream.IsOpen()) return -1;
  return static_cast<int>(m_cStream.CurrentTime() / m_nTimePerFrame);
}

int CDirectShow::GetDurationMs() { return m_cStream.IsOpen() ? static_cast<int>(m_cStream.Duration() / kUnitsPerMs) : -1; }

int CDirectShow::Seek(int ms) {
  if (!m_cStream.IsOpen()) return -1;
  const bool running = m_cStream.IsRunning();
  m_cStream.Stop();
  m_cStream.Seek(static_cast<int64_t>(ms) * kUnitsPerMs);
  m_nPausedPos = m_cStream.CurrentTime();
  if (running) m_cStream.Run();
  return 0;
}

int CDirectShow::SetVolume(int atten) {
  if (!m_bHasAudio) {
    m_nVolume = atten;
    return -1;
  }
  // With the music off the value is kept and the movie stays mute.
  if (g_bBgmOn == 1) m_cStream.SetVolume(VolumeOf(atten));
  m_nVolume = atten;
  return 0;
}

void CDirectShow::ApplyMusicSwitch(int bgmOn) {
  if (bgmOn == 1)
    SetVolume(m_nVolume);
  else if (m_bHasAudio)
    m_cStream.SetVolume(-10000);
}

void CDirectShow::SetPos(int x, int y) {
  m_nX = x;
  m_nY = y;
}

void CDirectShow::GetRect(plat::RECT* rect) const {
  if (!rect) return;
  rect->left = m_nX;
  rect->top = m_nY;
  rect->right = m_nX + m_nWidth;
  rect->bottom = m_nY + m_nHeight;
}
