/*
 * Plays one movie at a time in a window by pulling decoded frames and stretching them in memory
 * before copying them to the screen. PlayAvi builds the whole player locally and hands it to
 * s_player only once everything has succeeded; StepAvi then fetches and draws, and StopAvi tears
 * it down. StepAvi and StopAvi both test g_nAviDevice, so the device pointer given to PlayAvi has
 * to be that variable's address for them to act.
 */
#include "sound/avi_player.h"

#include <memory>
#include <vector>

#include "app/display_mode.h"
#include "base/setting_globals.h"
#include "gfx/present_hooks.h"
#include "platform/gdi.h"
#include "platform/media_stream.h"
#include "platform/window.h"
#include "sound/SoundChannel.h"

uint32_t g_nAviDevice = 0;

namespace {

constexpr uint32_t kAviDeviceId = 1;

struct AviPlayer {
  plat::MediaStream stream;
  plat::HWND owner = nullptr;
  int width = 0, height = 0;        // the movie's frame
  int clientW = 0, clientH = 0;     // the area it is stretched over
  std::vector<uint8_t> frame;       // width x height, B, G, R, X
  plat::HDC dc = nullptr;           // the stretched picture, clientW x clientH
  plat::HBITMAP bitmap = nullptr;
  plat::HGDIOBJ old = nullptr;
  uint8_t* pixels = nullptr;

  ~AviPlayer() {
    // A bitmap cannot be deleted while a device context holds it, so the old object is selected
    // back first.
    if (dc) {
      plat::SelectObject(dc, old);
      plat::DeleteDC(dc);
    }
    if (bitmap) plat::DeleteObject(bitmap);
    stream.Close();
  }
};

std::unique_ptr<AviPlayer> s_player;

bool MakeSurface(AviPlayer* p) {
  plat::BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = p->clientW;
  // A negative height makes the bitmap top-down, so row 0 in Show is the top line.
  h.biHeight = -p->clientH;
  h.biPlanes = 1;
  h.biBitCount = 32;
  void* bits = nullptr;
  p->dc = plat::CreateCompatibleDC(nullptr);
  if (!p->dc) return false;
  p->bitmap = plat::CreateDIBSection(p->dc, &h, 0, &bits);
  if (!p->bitmap || !bits) return false;
  p->old = plat::SelectObject(p->dc, p->bitmap);
  p->pixels = static_cast<uint8_t*>(bits);
  return true;
}

// The frame stretched over the client area (nearest pixel) and copied to the window.
void Show(AviPlayer* p) {
  const uint32_t* src = reinterpret_cast<const uint32_t*>(p->frame.data());
  uint32_t* dst = reinterpret_cast<uint32_t*>(p->pixels);
  for (int y = 0; y < p->clientH; ++y) {
    const uint32_t* row = src + static_cast<size_t>(static_cast<int64_t>(y) * p->height / p->clientH) * p->width;
    for (int x = 0; x < p->clientW; ++x) dst[static_cast<size_t>(y) * p->clientW + x] = row[static_cast<int64_t>(x) * p->width / p->clientW];
  }
  plat::HDC window = plat::GetDC(p->owner);
  if (!window) return;
  plat::BitBlt(window, 0, 0, p->clientW, p->clientH, p->dc, 0, 0, plat::SRCCOPY);
  plat::ReleaseDC(p->owner, window);
}

}  // namespace

void PlayAvi(const char* path, plat::HWND owner, uint32_t* device) {
  StopAvi();
  auto p = std::make_unique<AviPlayer>();
  if (!path || p->stream.Open(path) != plat::MediaStream::kOpened) return;
  *device = kAviDeviceId;
  p->owner = owner;
  plat::RECT client{};
  if (!plat::GetClientRect(owner, &client) || client.right <= 0 || client.bottom <= 0) {
    *device = 0;
    return;  // the player closes what it opened
  }
  p->clientW = client.right;
  p->clientH = client.bottom;
  p->width = p->stream.Width();
  p->height = p->stream.Height();
  if (p->width <= 0 || p->height <= 0 || !MakeSurface(p.get())) {
    *device = 0;
    return;
  }
  p->frame.assign(static_cast<size_t>(p->width) * p->height * 4, 0);
  // The volume is set before the stream runs, so no sound is heard at another level. An
  // attenuation of 50 gives -1250.
  p->stream.SetVolume(g_bBgmOn == 1 ? AttenToVolume(g_nBgmAtten) : plat::DSBVOLUME_MIN);
  p->stream.Run();
  s_player = std::move(p);
  // Tries for the first picture at once instead of waiting for the next animation step.
  StepAvi();
}

void StepAvi() {
  AviPlayer* p = s_player.get();
  if (!p || g_nAviDevice == 0) return;
  // Without a new frame nothing is drawn, and the window keeps the last picture.
  if (p->stream.Update(p->frame.data(), p->width * 4) == plat::MediaStream::kFrame) Show(p);
}

int StopAvi() {
  if (g_nAviDevice == 0) return 0;
  // The stream's stop and close cannot fail, so the player's stop and close messages
  // ("AVI 再生の中断に失敗しました。", "AVI デバイスのクローズに失敗しました。") are never due.
  if (s_player) s_player->stream.Stop();
  // Destroying the player closes the stream and frees the surface before the game picture is
  // redrawn.
  s_player.reset();
  g_nAviDevice = 0;
  UpdateScreenRect(0, 0, 1280, nullptr, 0, 0, 720);
  return 0;
}
