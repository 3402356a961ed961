#pragma once
// The movie screen: one movie file played modally over the game through the movie player, whose
// worker exists for the whole run of the program and is parked while no movie plays. The screen
// waits for the movie's end or the cancel input; while a movie smaller than the screen plays, it
// paints only the bands of the game picture around the video.
#include "gfx/CBuffer.h"
#include "screens/IProgMode.h"
#include "sound/CDirectShow.h"

class CMovieMode : public IProgMode {
 public:
  CMovieMode() = default;
  // Lets a parked worker run once more, then ends it.
  ~CMovieMode() override;

  const char* Name() const override { return "CMovieMode"; }

  // At start-up: the worker started, then parked. 1.
  int StartPlayer();
  // Ends the worker for good (the game object's teardown); safe to call twice.
  void StopPlayer();
  // Plays file at (x, y) of the screen until its end or cancel. 0, or -1 after a close request.
  int Run(const ScreenDesc& screen, const ScreenDesc& secondary, plat::HWND hWnd, CKeyManager* keyManager,
          IWinHookList* hooks, const char* file, int x, int y);

  int StartMovie();
  void StopMovie();

  void Init() override;
  void OnFrame() override;
  void Paint(int srcX, int srcY, int w, int h, int dstX, int dstY, plat::HDC dc) override;

  // What the yes/no box asks of a playing movie.
  int IsMovieRunning() { return m_Player.IsRunning(); }
  void ResumeMovie() { m_Player.Resume(); }

  CBuffer m_ScreenView;
  CBuffer m_SecondaryView;
  CDirectShow m_Player;
  int m_nX = 0, m_nY = 0;
  plat::HWND m_hWndOwner = nullptr;
  char m_szFile[261] = {};

 private:
  // The worker let run (1) or parked (0), never while it is inside a frame step.
  void SetWorker(int run) { m_Player.SetThreadRunning(run); }
  bool m_bStarted = false;
  bool m_bPlaying = false;  // between a movie's start and its end (for the transcript)
};
