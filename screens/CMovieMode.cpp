#include "screens/CMovieMode.h"

#include <cstring>
#include <string>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/key_masks.h"
#include "base/globals.h"
#include "gfx/pix_copy.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/headless/driver.h"
#include "sound/SoundChannel.h"

namespace {
// The transcript names a movie of the game's movie folder as the script does, with its extension.
std::string TranscriptName(const char* path) {
  const std::string folder = std::string(g_szBaseDir) + "\\movie\\";
  if (std::strncmp(path, folder.c_str(), folder.size()) == 0) return path + folder.size();
  return path;
}
}  // namespace

CMovieMode::~CMovieMode() { StopPlayer(); }

int CMovieMode::StartPlayer() {
  if (m_bStarted) return 1;
  m_bStarted = m_Player.Start() == 0;
  plat::Sleep(500);
  SetWorker(0);
  plat::Sleep(100);
  return 1;
}

void CMovieMode::StopPlayer() {
  if (!m_bStarted) return;
  // A parked worker is let run once, so that it sees the stop.
  SetWorker(1);
  m_Player.Stop();
  m_bStarted = false;
}

int CMovieMode::Run(const ScreenDesc& screen, const ScreenDesc& secondary, plat::HWND hWnd, CKeyManager* keyManager,
                    IWinHookList* hooks, const char* file, int x, int y) {
  if (m_bClosed) return -1;
  m_hWndOwner = hWnd;
  HookIn(hWnd, screen, keyManager, hooks);
  m_nResult = 0;
  const bool haveScreen = AttachView(&m_ScreenView, screen);
  const bool haveFound = haveScreen && AttachView(&m_SecondaryView, secondary);
  if (haveFound) PixBltCopy(&m_SecondaryView, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  CZorBase* zor = g_cApp.m_pZor;
  const int inTick = zor ? zor->m_bInTick : 0;
  if (zor) zor->m_bInTick = 0;
  // A path longer than the screen keeps is cut; the cut name opens no movie and the player says so.
  plat::CopyCut(m_szFile, sizeof m_szFile, file ? file : "");
  m_nX = x;
  m_nY = y;
  m_ptCursor = {0, 0};
  Init();
  Loop();
  if (m_Player.IsRunning()) StopMovie();
  if (g_Sound.channels[2].m_szFile[0]) StopSound(2);
  if (haveFound) PixBltCopy(&m_ScreenView, &m_SecondaryView, 0, 0, 1280, 720, 0, 0);
  // The game picture comes back whole, also after a close request.
  const int result = m_nResult;
  if (m_nResult == -1) m_nResult = 0;
  PaintAll();
  m_nResult = result;
  if (zor) zor->m_bInTick = inTick;
  return m_nResult;
}

int CMovieMode::StartMovie() {
  m_Player.SetPos(m_nX, m_nY);
  if (m_Player.Open(m_szFile) == -1) return 0;
  m_Player.Play();
  plat::headless::Transcript("movie " + plat::Cp932ToUtf8(TranscriptName(m_szFile)));
  m_bPlaying = true;
  SetWorker(1);
  m_bPresent = 0;  // the movie's frames are the picture; the loop presents nothing of its own
  return 1;
}

void CMovieMode::StopMovie() {
  if (m_bPlaying) plat::headless::Transcript("movie end");
  m_bPlaying = false;
  m_Player.Close();
  SetWorker(0);
  m_bPresent = 1;
}

void CMovieMode::Init() {
  m_bLoop = 1;
  m_nResult = 0;
  if (!StartMovie()) m_bLoop = 0;
}

void CMovieMode::OnFrame() {
  // The worker's newest frame is shown here, on the main thread.
  m_Player.PresentFrame();
  if ((m_Player.IsPaused() && !m_Player.GetLoop()) || KeyPressed(KM_CANCEL)) {
    StopMovie();
    m_bLoop = 0;
  }
  plat::Sleep(1);
}

void CMovieMode::Paint(int srcX, int srcY, int w, int h, int dstX, int dstY, plat::HDC dc) {
  if (m_Player.IsPaused() || !m_Player.HasVideo()) {
    IProgMode::Paint(srcX, srcY, w, h, dstX, dstY, dc);
    return;
  }
  // The video's own rectangle gets the frame shown last: the window's first paint erases the
  // whole window, and a movie that starts the story has shown its first frame by then.
  m_Player.RepaintFrame(dc);
  if (m_Player.IsFullSize()) return;
  // Only the bands of the game picture around the video, so that a repaint never covers it.
  plat::RECT r{};
  m_Player.GetRect(&r);
  const struct {
    int x, y, w, h;
  } bands[] = {{0, 0, 1280, static_cast<int>(r.top)},
               {0, static_cast<int>(r.bottom), 1280, 720 - static_cast<int>(r.bottom)},
               {0, static_cast<int>(r.top), static_cast<int>(r.left), static_cast<int>(r.bottom - r.top)},
               {static_cast<int>(r.right), static_cast<int>(r.top), 1280 - static_cast<int>(r.right),
                static_cast<int>(r.bottom - r.top)}};
  for (const auto& b : bands)
    if (b.w > 0 && b.h > 0) IProgMode::Paint(b.x, b.y, b.w, b.h, b.x, b.y, dc);
}
