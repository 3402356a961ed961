#pragma once
// The display object: the desktop's modes that are at least 1280 x 720 in its colour depth (to
// notice a change of resolution while in full screen), and the movie surface the movie player
// decodes into, with its copy to the window in every display mode.
#include <cstdint>
#include <vector>

#include "base/CCriticalSection.h"
#include "app/display_mode.h"
#include "platform/display.h"
#include "platform/gdi.h"

struct MovieSurface {
  plat::HDC dc = nullptr;          // a memory context with the surface selected
  plat::HBITMAP bitmap = nullptr;
  uint8_t* pixels = nullptr;       // B, G, R, X rows, top down
  int pitch = 0, height = 0, width = 0;
};

class CDirectDraw {
 public:
  CDirectDraw() = default;
  ~CDirectDraw();
  CDirectDraw(const CDirectDraw&) = delete;
  CDirectDraw& operator=(const CDirectDraw&) = delete;

  int Init(plat::HWND hWnd);  // 1 ready
  void ReleaseAll();
  void ReadCurrentMode(DEVMODE* out);
  void OnMode(const plat::DisplayMode& m);
  int HasMode(const plat::DisplayMode& m);  // 0 when a collected mode has its size
  void SortModes();
  void GetMode(int index, int* width, int* height);
  int FindMode(int width, int height);       // -1 when not listed
  int ModeCount();
  int CreateMovieSurface(int width, int height);
  int CreateSurface(MovieSurface* s, int width, int height, int bits32);
  // Shows w x h of the movie surface at (x, y) of the picture.
  void BlitToWindow(plat::HDC dc, int x, int y, int w, int h);

  MovieSurface& Surface() { return m_cMovie; }
  int m_b32BitSurface = 0;

 private:
  plat::HWND m_hWnd = nullptr;
  MovieSurface m_cMovie;
  CCriticalSection m_cs;
  DEVMODE m_dmCurrent = {};
  std::vector<plat::DisplayMode> m_sorted;
  std::vector<plat::DisplayMode> m_collected;
};
