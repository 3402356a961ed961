/*
 * Implements a small set of GDI calls in software, with handles that are plain pointers to heap
 * objects. BitBlt and FillRect write straight into a bitmap's memory when the target is a memory
 * context, and go through the callbacks in g_ops when it is a window. The window layer has to
 * register those callbacks with SetWindowSurfaceOps first; until then, window drawing reports
 * success and shows nothing. A context stores only a pointer to what is selected into it, so a
 * bitmap or font must outlive its selection.
 */
#include "platform/gdi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace plat {

namespace {

WindowSurfaceOps g_ops = {};
// Lives in static storage, so it is marked stock and DeleteObject refuses it.
GdiObject g_blackBrush{GdiObject::kBrush, 0, 0, 0, 0, true, nullptr, nullptr, nullptr, 0, true};

int DefaultCaps(int index) {
  switch (index) {
    case HORZRES: return 1920;
    case VERTRES: return 1080;
    case BITSPIXEL: return 32;
    case VREFRESH: return 60;
  }
  return 0;
}

}  // namespace

void SetWindowSurfaceOps(const WindowSurfaceOps& ops) { g_ops = ops; }

HDC CreateWindowDC(HWND window) {
  auto* dc = new DeviceContext;
  dc->kind = DeviceContext::kWindow;
  dc->window = window;
  return dc;
}

HDC CreateCompatibleDC(HDC) { return new DeviceContext; }

// Frees the context alone; the selected bitmap and font stay with whoever created them.
BOOL DeleteDC(HDC dc) {
  if (!dc) return 0;
  delete dc;
  return 1;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFOHEADER* h, UINT, void** bits) {
  if (bits) *bits = nullptr;
  if (!h || h->biWidth <= 0 || h->biHeight == 0) return nullptr;
  int bpp = h->biBitCount;
  if (bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
  int64_t width = h->biWidth;
  // Widened before the sign change, because the lowest 32-bit value has no positive 32-bit
  // counterpart.
  int64_t height = h->biHeight < 0 ? -static_cast<int64_t>(h->biHeight) : h->biHeight;
  // Rounds the row up to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, (15 + 3) & ~3 =
  // 16.
  int64_t pitch = ((width * bpp / 8) + 3) & ~int64_t{3};
  int64_t bytes = pitch * height;
  // Checked before the casts to int below; at the limit the pitch is 131068 and still fits.
  if (width > 32767 || height > 32767 || bytes <= 0) return nullptr;
  auto* o = new GdiObject;
  o->kind = GdiObject::kBitmap;
  o->width = static_cast<int>(width);
  o->height = static_cast<int>(height);
  o->bpp = bpp;
  o->pitch = static_cast<int>(pitch);
  o->topDown = h->biHeight < 0;
  o->bits = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1));
  if (!o->bits) {
    delete o;
    return nullptr;
  }
  if (bits) *bits = o->bits;
  return o;
}

// Null is returned on failure, but also when nothing was selected before. A brush changes nothing
// in the context.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !object) return nullptr;
  GdiObject* old = nullptr;
  if (object->kind == GdiObject::kBitmap) {
    old = dc->bitmap;
    dc->bitmap = object;
  } else if (object->kind == GdiObject::kFont) {
    old = dc->font;
    dc->font = object;
  }
  return old;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!object || object->stock) return 0;
  if (object->kind == GdiObject::kBitmap) std::free(object->bits);
  if (object->kind == GdiObject::kFont && object->destroyFont) object->destroyFont(object->font);
  delete object;
  return 1;
}

HGDIOBJ GetStockObject(int which) { return which == BLACK_BRUSH ? &g_blackBrush : nullptr; }

int GetDeviceCaps(HDC, int index) { return g_ops.deviceCaps ? g_ops.deviceCaps(index) : DefaultCaps(index); }

namespace {

// Row pointer of a bitmap in top-down order.
uint8_t* Row(const GdiObject* b, int y) {
  // In a bottom-up bitmap of height 10, row 0 on screen is stored row 9.
  int r = b->topDown ? y : b->height - 1 - y;
  return b->bits + static_cast<int64_t>(r) * b->pitch;
}

void CopyPixel(const GdiObject* s, const uint8_t* sp, const GdiObject* d, uint8_t* dp) {
  dp[0] = sp[0];
  dp[1] = sp[1];
  dp[2] = sp[2];
  if (d->bpp == 32) dp[3] = s->bpp == 32 ? sp[3] : 0;
}

}  // namespace

// Always a plain copy: the raster operation is not looked at.
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD) {
  if (!dst || !src || src->kind != DeviceContext::kMemory || !src->bitmap) return 0;
  const GdiObject* s = src->bitmap;
  if (s->bpp != 24 && s->bpp != 32) return 0;
  // Clip against the source.
  if (sx < 0) { x -= sx; w += sx; sx = 0; }
  // Cutting rows off the source moves the target by as much: sy = -10, y = 0, h = 100 becomes sy =
  // 0, y = 10, h = 90.
  if (sy < 0) { y -= sy; h += sy; sy = 0; }
  w = std::min(w, s->width - sx);
  h = std::min(h, s->height - sy);
  if (dst->kind == DeviceContext::kWindow) {
    x += dst->origin.x;
    y += dst->origin.y;
    // An empty rectangle returns 0 here, but 1 on the bitmap path below.
    if (w <= 0 || h <= 0 || !g_ops.blit) return w > 0 && h > 0 ? 1 : 0;
    // This layout is already what the blit callback takes, so no copy is made. Other layouts are
    // converted into tmp, which dies on return, so the callback must not keep the pointer.
    if (s->bpp == 32 && s->topDown) {
      g_ops.blit(dst->window, x, y, w, h, s->bits + static_cast<int64_t>(sy) * s->pitch + sx * 4, s->pitch);
      return 1;
    }
    std::vector<uint8_t> tmp(static_cast<size_t>(w) * h * 4);
    for (int j = 0; j < h; ++j) {
      const uint8_t* sp = Row(s, sy + j) + sx * (s->bpp / 8);
      uint8_t* dp = tmp.data() + static_cast<size_t>(j) * w * 4;
      for (int i = 0; i < w; ++i, sp += s->bpp / 8, dp += 4) {
        dp[0] = sp[0]; dp[1] = sp[1]; dp[2] = sp[2]; dp[3] = s->bpp == 32 ? sp[3] : 0;
      }
    }
    g_ops.blit(dst->window, x, y, w, h, tmp.data(), w * 4);
    return 1;
  }
  const GdiObject* d = dst->bitmap;
  if (!d || (d->bpp != 24 && d->bpp != 32)) return 0;
  // Clipping at the target shifts the source: x = -5, sx = 0, w = 20 becomes x = 0, sx = 5, w =
  // 15.
  if (x < 0) { sx -= x; w += x; x = 0; }
  if (y < 0) { sy -= y; h += y; y = 0; }
  w = std::min(w, d->width - x);
  h = std::min(h, d->height - y);
  if (w <= 0 || h <= 0) return 1;
  int sb = s->bpp / 8, db = d->bpp / 8;
  // A move downwards inside one bitmap walks the rows from the bottom so no row is read after
  // it was overwritten.
  bool upward = s == d && y > sy;
  for (int k = 0; k < h; ++k) {
    int j = upward ? h - 1 - k : k;
    const uint8_t* sp = Row(s, sy + j) + sx * sb;
    uint8_t* dp = Row(d, y + j) + x * db;
    if (sb == db) {
      // memmove, since source and target overlap when a row is shifted sideways within one bitmap.
      std::memmove(dp, sp, static_cast<size_t>(w) * sb);
    } else {
      for (int i = 0; i < w; ++i, sp += sb, dp += db) CopyPixel(s, sp, d, dp);
    }
  }
  return 1;
}

int FillRect(HDC dc, const RECT* rect, HGDIOBJ brush) {
  if (!dc || !rect) return 0;
  DWORD color = brush ? brush->color : 0;
  if (dc->kind == DeviceContext::kWindow) {
    RECT r = {rect->left + dc->origin.x, rect->top + dc->origin.y, rect->right + dc->origin.x, rect->bottom + dc->origin.y};
    if (g_ops.fill) g_ops.fill(dc->window, r, color);
    return 1;
  }
  GdiObject* d = dc->bitmap;
  if (!d || (d->bpp != 24 && d->bpp != 32)) return 0;
  // After clamping, an empty or inverted rectangle leaves the loops with nothing to do.
  int l = std::max<int>(rect->left, 0), t = std::max<int>(rect->top, 0);
  int r = std::min<int>(rect->right, d->width), b = std::min<int>(rect->bottom, d->height);
  int db = d->bpp / 8;
  for (int y = t; y < b; ++y) {
    uint8_t* p = Row(d, y) + l * db;
    for (int x = l; x < r; ++x, p += db) {
      // Pixels are stored B, G, R while blue is the high byte of the colour: 0x00102030 is written
      // as 10, 20, 30. The fourth byte of a 32-bit pixel keeps its value.
      p[0] = static_cast<uint8_t>(color >> 16);
      p[1] = static_cast<uint8_t>(color >> 8);
      p[2] = static_cast<uint8_t>(color);
    }
  }
  return 1;
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) {
  if (!dc) return 0;
  // Hands back the old origin before it is replaced, so the caller can restore it.
  if (old) *old = dc->origin;
  dc->origin = {x, y};
  return 1;
}

DWORD SetTextColor(HDC dc, DWORD color) {
  if (!dc) return 0;
  DWORD old = dc->textColor;
  dc->textColor = color;
  return old;
}

int SetBkMode(HDC dc, int mode) {
  if (!dc) return 0;
  int old = dc->bkMode;
  dc->bkMode = mode;
  return old;
}

}  // namespace plat
