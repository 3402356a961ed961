#include "platform/sdl/sdl_present.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

#include "platform/dialog.h"
#include "platform/dirty_rects.h"
#include "platform/edit.h"
#include "platform/menu.h"
#include "platform/menu_draw.h"
#include "platform/run_stats.h"

namespace plat::sdl {

namespace {

std::mutex g_countsMutex;
PresentCounts g_counts;
Presenter* g_last = nullptr;  // main thread

SDL_Texture* MakeTexture(SDL_Renderer* r, int access, int w, int h, const char* scaleQuality) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, scaleQuality);
  // Every texture is drawn without blending, so the pixels' fourth byte is never shown: as XRGB,
  // the format of an X window's surface, the software renderer copies a texture onto the window
  // row by row instead of converting it pixel by pixel.
  SDL_Texture* t = w > 0 && h > 0 ? SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, access, w, h) : nullptr;
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  return t;
}

void DropPieces(std::vector<OverlayPiece>* pieces) {
  for (OverlayPiece& pc : *pieces)
    if (pc.tex) SDL_DestroyTexture(pc.tex);
  pieces->clear();
}

// The pieces as they are now: a texture is made again only when its size changes, and uploaded
// only when its pixels do.
void RefreshPieces(SDL_Renderer* r, std::vector<OverlayPiece>* pieces, std::vector<MenuPixels>* now) {
  while (pieces->size() > now->size()) {
    if (pieces->back().tex) SDL_DestroyTexture(pieces->back().tex);
    pieces->pop_back();
  }
  pieces->resize(now->size());
  for (size_t i = 0; i < now->size(); ++i) {
    OverlayPiece& pc = (*pieces)[i];
    MenuPixels& m = (*now)[i];
    pc.where = m.where;
    if (!pc.tex || pc.w != m.width || pc.h != m.height) {
      if (pc.tex) SDL_DestroyTexture(pc.tex);
      pc.tex = MakeTexture(r, SDL_TEXTUREACCESS_STATIC, m.width, m.height, "nearest");
      pc.w = m.width;
      pc.h = m.height;
      pc.px.clear();
    }
    if (!pc.tex || pc.px == m.px || m.px.size() < static_cast<size_t>(m.width) * m.height) continue;
    SDL_UpdateTexture(pc.tex, nullptr, m.px.data(), m.width * 4);
    pc.px.swap(m.px);
    std::lock_guard<std::mutex> lk(g_countsMutex);
    ++g_counts.overlayUploads;
  }
}

void DrawPieces(SDL_Renderer* r, const std::vector<OverlayPiece>& pieces) {
  for (const OverlayPiece& pc : pieces) {
    if (!pc.tex) continue;
    SDL_Rect d{pc.where.left, pc.where.top, pc.w, pc.h};
    SDL_RenderCopy(r, pc.tex, nullptr, &d);
  }
}

// Uploads the changed rectangles of a w x h buffer into its texture (everything when the texture
// is new); the buffer and its texture then hold the same pixels.
std::vector<RECT> Upload(SDL_Texture* t, const uint32_t* px, int w, int h, bool fresh, std::vector<RECT>* changed) {
  std::vector<RECT> ups = fresh ? std::vector<RECT>{{0, 0, w, h}} : PlanUploads(*changed, w, h);
  changed->clear();
  std::lock_guard<std::mutex> lk(g_countsMutex);
  for (const RECT& u : ups) {
    SDL_Rect r{u.left, u.top, u.right - u.left, u.bottom - u.top};
    SDL_UpdateTexture(t, &r, px + static_cast<size_t>(u.top) * w + u.left, w * 4);
    ++g_counts.uploads;
    g_counts.uploadedPixels += int64_t{r.w} * r.h;
    g_counts.uploadRects.push_back(u);
  }
  return ups;
}

void Presented(Presenter* p, uint32_t now, bool scaled) {
  SDL_RenderPresent(p->renderer);
  g_last = p;
  p->lastPresent = now;
  p->presented = true;
  p->redraw = false;
  p->shownScaled = scaled;
  CountPresent();
  std::lock_guard<std::mutex> lc(g_countsMutex);
  ++g_counts.frames;
}

}  // namespace

void Present(Presenter* p, Window* w, int strip) {
  if (!p->renderer || !w->visible() || w->iconic()) return;
  std::lock_guard<std::mutex> lk(w->fbMutex);
  const bool scaled = w->scaledActive && w->scaledExists;
  if (p->strip != strip) {
    p->strip = strip;
    p->redraw = true;
    p->menuKnown = false;
  }
  const bool menuChanged = !p->menuKnown || p->menuVersion != MenuVersion();
  std::vector<RECT>* changed = scaled ? &w->scaledChanged : &w->fbChanged;
  // The copies asked for are the headless log's business; here they only must not pile up.
  w->fbRects.clear();
  w->scaledRects.clear();
  w->fbDirty = w->scaledDirty = false;
  if (!p->redraw && !menuChanged && !w->overlayDirty && changed->empty() && p->shownScaled == scaled) return;
  const uint32_t now = SDL_GetTicks();
  if (p->presented && now - p->lastPresent < kPresentPeriodMs) return;  // kept for a later pump

  if (p->keepsFrame < 0) {
    SDL_RendererInfo info;
    p->keepsFrame = SDL_GetRendererInfo(p->renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
  }
  SDL_Texture* pic = nullptr;
  std::vector<RECT> uploaded;
  if (scaled) {
    bool fresh = !p->picTex;
    if (fresh) p->picTex = MakeTexture(p->renderer, SDL_TEXTUREACCESS_STREAMING, 1280, 720, "linear");
    if ((pic = p->picTex)) uploaded = Upload(pic, w->scaled.data(), 1280, 720, fresh, changed);
  } else {
    bool fresh = !p->fbTex || p->texW != w->fbW || p->texH != w->fbH;
    if (fresh) {
      if (p->fbTex) SDL_DestroyTexture(p->fbTex);
      p->fbTex = MakeTexture(p->renderer, SDL_TEXTUREACCESS_STREAMING, w->fbW, w->fbH, "nearest");
      p->texW = w->fbW;
      p->texH = w->fbH;
    }
    if ((pic = p->fbTex)) uploaded = Upload(pic, w->fb.data(), w->fbW, w->fbH, fresh, changed);
  }

  if (menuChanged) {
    std::vector<MenuPixels> pieces;
    MenuPixels m;
    if (strip && RenderMenuBar(w, w->fbW, &m)) pieces.push_back(std::move(m));
    if (strip && RenderMenuPopup(w, &m)) pieces.push_back(std::move(m));
    if (RenderDialog(w, &m)) pieces.push_back(std::move(m));
    RefreshPieces(p->renderer, &p->menuPieces, &pieces);
    p->menuVersion = MenuVersion();
    p->menuKnown = true;
  }
  // Edit fields follow focus and placement as well as their text, which bump no version: they
  // are drawn again at every presentation and uploaded when they look different.
  const bool fieldsShown = !p->editPieces.empty();
  std::vector<MenuPixels> fields = RenderEditFields(w);
  RefreshPieces(p->renderer, &p->editPieces, &fields);
  const bool boxShown = w->overlayOn || w->overlayDirty;  // shown now, or gone since the last frame

  if (w->overlayOn) {
    int bw = w->overlayRect.right - w->overlayRect.left, bh = w->overlayRect.bottom - w->overlayRect.top;
    bool fresh = !p->boxTex || p->boxW != bw || p->boxH != bh;
    if (fresh) {
      if (p->boxTex) SDL_DestroyTexture(p->boxTex);
      p->boxTex = MakeTexture(p->renderer, SDL_TEXTUREACCESS_STREAMING, bw, bh, "nearest");
      p->boxW = bw;
      p->boxH = bh;
    }
    if (p->boxTex && (fresh || w->overlayDirty) && w->overlay.size() >= static_cast<size_t>(bw) * bh) {
      SDL_UpdateTexture(p->boxTex, nullptr, w->overlay.data(), bw * 4);
      std::lock_guard<std::mutex> lc(g_countsMutex);
      ++g_counts.overlayUploads;
    }
  }
  w->overlayDirty = false;

  // Where the last frame is kept and only picture pixels changed (nothing of the layer's own lies
  // over the picture), only the changed rectangles are drawn again.
  bool overPicture = boxShown || fieldsShown || !p->editPieces.empty();
  for (const OverlayPiece& pc : p->menuPieces) overPicture |= pc.where.bottom > strip;
  if (p->keepsFrame && !p->redraw && !menuChanged && !scaled && p->shownScaled == scaled && !overPicture && pic) {
    for (const RECT& u : uploaded) {
      SDL_Rect r{u.left, u.top, u.right - u.left, u.bottom - u.top}, d{u.left, u.top + strip, r.w, r.h};
      SDL_RenderCopy(p->renderer, pic, &r, &d);
    }
    Presented(p, now, scaled);
    return;
  }
  // Elsewhere the back buffer holds nothing after a presentation: the frame is drawn whole, once.
  // Black fills only what the picture and the strip leave uncovered.
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(p->renderer, &ow, &oh);
  bool barShown = !p->menuPieces.empty() && p->menuPieces[0].where.top == 0 && p->menuPieces[0].h >= strip &&
                  p->menuPieces[0].w >= ow;
  bool covered = !scaled && pic && ow <= p->texW && oh <= p->texH + strip && (strip == 0 || barShown);
  if (!covered) {
    SDL_SetRenderDrawColor(p->renderer, 0, 0, 0, 255);
    SDL_RenderClear(p->renderer);
  }
  if (pic && scaled) {
    SDL_Rect d{w->scaledDst.left, w->scaledDst.top + strip, w->scaledDst.right - w->scaledDst.left,
               w->scaledDst.bottom - w->scaledDst.top};
    SDL_RenderCopy(p->renderer, pic, nullptr, &d);
  } else if (pic) {
    SDL_Rect d{0, strip, p->texW, p->texH};
    SDL_RenderCopy(p->renderer, pic, nullptr, &d);
  }
  DrawPieces(p->renderer, p->editPieces);
  DrawPieces(p->renderer, p->menuPieces);
  if (w->overlayOn && p->boxTex) {
    SDL_Rect d{w->overlayRect.left, w->overlayRect.top + strip, p->boxW, p->boxH};
    SDL_RenderCopy(p->renderer, p->boxTex, nullptr, &d);
  }
  Presented(p, now, scaled);
}

void DropTextures(Presenter* p) {
  if (g_last == p) g_last = nullptr;
  for (SDL_Texture* t : {p->fbTex, p->picTex, p->boxTex})
    if (t) SDL_DestroyTexture(t);
  p->fbTex = p->picTex = p->boxTex = nullptr;
  p->texW = p->texH = p->boxW = p->boxH = 0;
  DropPieces(&p->menuPieces);
  DropPieces(&p->editPieces);
  p->menuKnown = false;
  p->redraw = true;
}

PresentCounts TakePresentCounts() {
  std::lock_guard<std::mutex> lk(g_countsMutex);
  PresentCounts out = std::move(g_counts);
  g_counts = PresentCounts{};
  return out;
}

std::vector<uint32_t> ReadBackLastFrame(int* width, int* height) {
  *width = *height = 0;
  std::vector<uint32_t> px;
  if (!g_last || SDL_GetRendererOutputSize(g_last->renderer, width, height) != 0 || *width <= 0 || *height <= 0)
    return px;
  px.resize(static_cast<size_t>(*width) * *height);
  if (SDL_RenderReadPixels(g_last->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), *width * 4) != 0) px.clear();
  return px;
}

}  // namespace plat::sdl
