#pragma once
// The picture of one SDL window: a streaming texture of the client framebuffer (or of the scaled
// picture of display mode 1) that keeps every pixel between presentations, so that only what
// changed is uploaded; the layer's overlays in textures of their own, made again only when they
// change; and the pace of presentation.
#include <cstdint>
#include <vector>

#include "platform/window_model.h"

// SDL's own types, declared so that readers of the counts (tests) need no SDL headers.
struct SDL_Renderer;
struct SDL_Texture;

namespace plat::sdl {

// One overlay piece (menu bar, open popup, dialog box, edit field) as shown.
struct OverlayPiece {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  RECT where = {0, 0, 0, 0};
  std::vector<uint32_t> px;  // what the texture holds
};

struct Presenter {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* fbTex = nullptr;
  int texW = 0, texH = 0;
  SDL_Texture* picTex = nullptr;
  SDL_Texture* boxTex = nullptr;  // the in-window message box
  int boxW = 0, boxH = 0;
  std::vector<OverlayPiece> menuPieces;  // the bar, the popup and the dialog box
  std::vector<OverlayPiece> editPieces;
  uint32_t menuVersion = 0;
  bool menuKnown = false;
  int strip = 0;
  bool redraw = true;       // the window needs drawing again (shown, exposed, laid out)
  bool reupload = true;     // the textures' pixels were lost
  bool shownScaled = false;
  uint32_t lastPresent = 0;
  bool presented = false;
  int keepsFrame = -1;      // SDL's software renderer draws into the window's own surface, which
                            // keeps the last frame: there only what changed is drawn (-1 unknown)
};

// Shows what changed since the last presentation; nothing at all when nothing did. Presents come
// at most once per kPresentPeriodMs: a change sooner waits for the first pump after that.
constexpr uint32_t kPresentPeriodMs = 16;
void Present(Presenter* p, Window* w, int strip);
void DropTextures(Presenter* p);

// What the presentations did, counted across every window since the last call.
struct PresentCounts {
  int frames = 0;             // presentations drawn
  int uploads = 0;            // texture uploads of the picture
  int64_t uploadedPixels = 0;
  std::vector<RECT> uploadRects;
  int overlayUploads = 0;     // uploads of the overlays' textures
};
PresentCounts TakePresentCounts();

// The last presented window's frame read back from its renderer (width x height pixels, the strip
// included); empty when none can be read. Meant for SDL's software renderer, which keeps it.
std::vector<uint32_t> ReadBackLastFrame(int* width, int* height);

}  // namespace plat::sdl
