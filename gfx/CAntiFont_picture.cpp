// Picture glyphs: "@1" draws FONT01, "@" with any other byte FONT00, composed like the GDI
// drawing of a character: the picture at full strength with half-strength copies to its left
// and above it.
#include <cstring>
#include <vector>

#include "base/mmx_switch.h"
#include "gfx/CAntiFont.h"
#include "gfx/CBuffer.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_scale.h"
#include "platform/resources.h"

namespace {

// The resource as upright grey rows (a bitmap file: the file header, then a packed 8-bit DIB).
// False when it is missing or not such a picture.
bool LoadUprightGrey(const char* name, std::vector<uint8_t>* rows, int* width, int* height) {
  plat::Resource res = plat::FindResource(name);
  constexpr size_t kFileHeader = sizeof(plat::BITMAPFILEHEADER);
  if (!res.data || res.size < kFileHeader + sizeof(plat::BITMAPINFOHEADER)) return false;
  plat::BITMAPINFOHEADER h;
  std::memcpy(&h, res.data + kFileHeader, sizeof h);
  if (h.biBitCount != 8 || h.biWidth <= 0 || h.biWidth > 4096 || h.biHeight == 0 || h.biSize < sizeof h) return false;
  // The header is read by copy: a resource's bytes carry no alignment.
  const uint32_t colours = (h.biSize >= 36 && h.biClrUsed) ? h.biClrUsed : 256;
  const int w = h.biWidth, ht = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const size_t pitch = (static_cast<size_t>(w) + 3) & ~size_t{3};
  const size_t start = kFileHeader + h.biSize + 4 * static_cast<size_t>(colours);
  if (colours > 256 || ht > 4096 || start + pitch * ht > res.size) return false;
  // Rows keep the 4-byte pitch an 8-bit buffer of this width reads them with.
  rows->assign(pitch * ht, 0);
  const bool bottomUp = h.biHeight > 0;
  for (int y = 0; y < ht; ++y)
    std::memcpy(rows->data() + pitch * y, res.data + start + pitch * (bottomUp ? ht - 1 - y : y), w);
  *width = w;
  *height = ht;
  return true;
}

}  // namespace

// The stored pictures are bottom-up; they are turned upright first, and the composed picture is
// turned over into the bottom-up surface, so that the glyph stands upright in the top-left
// corner the reduction reads.
void CAntiFont::DrawPictureGlyph(const char* text) {
  std::vector<uint8_t> grey;
  int gw = 0, gh = 0;
  if (!LoadUprightGrey(text[1] == '1' ? "FONT01.bmp" : "FONT00.bmp", &grey, &gw, &gh)) return;
  int* mmx = g_pUseMMX;
  CBuffer picture, a, b, surface;
  picture.AttachBits(8, gw, gh, grey.data());
  picture.m_pMMXFlag = mmx;
  if (a.Create(1, kSurfaceSize, kSurfaceSize, mmx) != 0 || b.Create(1, kSurfaceSize, kSurfaceSize, mmx) != 0) {
    a.Release();
    b.Release();
    return;
  }
  const int s = 4 * m_nGlyphHeight;
  PixStretchGreyToRgba(&a, 0, s, s, &picture, gw, gh, 0.5f);
  PixBltAlpha(&b, &a, 0, 0, kSurfaceSize - 2, kSurfaceSize, 2, 0);
  PixBltAlpha(&b, &a, 0, 0, kSurfaceSize, kSurfaceSize - 2, 0, 2);
  PixStretchGreyToRgba(&a, 0, s, s, &picture, gw, gh, 1.0f);
  PixBltAlpha(&b, &a, 0, 0, kSurfaceSize, kSurfaceSize, 0, 0);
  surface.AttachBits(24, kSurfaceSize, kSurfaceSize, m_pSurfaceBits);
  surface.m_pMMXFlag = mmx;
  PixConvert32To24(&b, kSurfaceSize, -kSurfaceSize, &surface);
  a.Release();
  b.Release();
}
