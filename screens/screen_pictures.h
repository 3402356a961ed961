#pragma once
// What every screen's run makes and gives back: its heap pictures, with the message that names
// one that cannot be made, and its font for the glyph renderer.
#include "gfx/CBuffer.h"
#include "platform/font.h"
#include "platform/win32.h"

// A w x h 32-bit heap picture. When it cannot be made: a box (owner, message, "メッセージ") and
// false.
bool MakeScreenSurface(CBuffer* surface, int w, int h, plat::HWND owner, const char* message);

// A bitmap or run-packed picture by its name into a picture made before; 1, or 0 when missing.
int LoadScreenPicture(const char* name, CBuffer* dst);

// The screen's font: made from the renderer's current one at the screen's height with the face
// "ＭＳ ゴシック", selected into the screen's DC and handed to the renderer; Delete gives both
// back as they were.
class ScreenFont {
 public:
  // The brand logo sets every field itself (weight 400, Shift-JIS, the rest 0).
  void Create(plat::HDC dc, int height, bool ownFields = false);
  void Delete();

  plat::LOGFONTA m_lfSaved = {};
  plat::HFONT m_hFont = nullptr;
  plat::HGDIOBJ m_hOldFont = nullptr;

 private:
  plat::HDC m_hDC = nullptr;
  bool m_bMade = false;
};
