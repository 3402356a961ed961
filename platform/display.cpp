/*
 * Keeps a window's 1280 x 720 scaled picture in memory and passes display mode queries to the back
 * end. A picture must be created before uploads to it count or it can be made active. The calls
 * that change it hold the window's fbMutex and set dirty flags that tell what has to be presented
 * again.
 */
#include "platform/display.h"

#include <algorithm>
#include <cstring>

#include "platform/dirty_rects.h"
#include "platform/fault.h"
#include "platform/window_model.h"

namespace plat {

DisplayMode GetDesktopMode() { return Backend()->Desktop(); }
std::vector<DisplayMode> EnumDisplayModes() { return Backend()->Modes(); }

bool CreateScaledPicture(HWND h, const RECT& dst) {
  if (!IsWindow(h) || FaultActive(Fault::kDisplay)) return false;
  std::lock_guard<std::mutex> lk(h->fbMutex);
  h->scaledExists = true;
  h->scaledDst = dst;
  h->scaled.assign(1280 * 720, 0);
  h->scaledDirty = true;
  // The whole frame counts as changed, since the new black picture has to replace whatever was
  // shown.
  h->scaledChanged.assign(1, {0, 0, 1280, 720});
  return true;
}

void DestroyScaledPicture(HWND h) {
  if (!IsWindow(h)) return;
  std::lock_guard<std::mutex> lk(h->fbMutex);
  h->scaledExists = false;
  h->scaledActive = false;
  h->scaled.clear();
  h->scaledChanged.clear();
  h->fbDirty = true;
}

void UploadScaledPicture(HWND h, int dx, int dy, int w, int hh, const uint8_t* src, int pitch) {
  if (!IsWindow(h) || !src) return;
  std::lock_guard<std::mutex> lk(h->fbMutex);
  if (!h->scaledExists) return;
  // Clipping at the left or top must also move src, or the wrong pixels would land at the edge: dx
  // = -10 with w = 100 skips 40 source bytes and leaves w = 90 at dx = 0.
  if (dx < 0) { src -= dx * 4; w += dx; dx = 0; }
  if (dy < 0) { src -= static_cast<int64_t>(dy) * pitch; hh += dy; dy = 0; }
  w = std::min(w, 1280 - dx);
  hh = std::min(hh, 720 - dy);
  if (w <= 0 || hh <= 0) return;
  CopyChanged(&h->scaled[static_cast<size_t>(dy) * 1280 + dx], 1280, src, pitch, w, hh, dx, dy, &h->scaledChanged);
  h->scaledDirty = true;
  h->scaledRects.push_back({dx, dy, dx + w, dy + hh});
}

void SetScaledActive(HWND h, bool active) {
  if (!IsWindow(h)) return;
  std::lock_guard<std::mutex> lk(h->fbMutex);
  if (h->scaledActive == active) return;
  // Without a created picture the flag stays false, whatever the caller asks.
  h->scaledActive = active && h->scaledExists;
  h->scaledDirty = true;
  h->fbDirty = true;
}

bool ScaledActive(HWND h) { return IsWindow(h) && h->scaledActive; }

}  // namespace plat
