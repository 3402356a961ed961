/*
 * Gives pictures their pixel storage and converts them between 8-, 24- and 32-bit layouts. A
 * buffer either owns a heap block or a DIB section made by Create, or borrows memory through the
 * Attach methods. SetHeader gives all of them the same size and pitch fields, which the
 * conversions rely on to walk the rows. Release frees only what Create made.
 */
#include "gfx/CBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/fault.h"

// Answers 0 on success, 1 for a size or memory failure, 3 for the device context or the selection,
// and 4 for the bitmap. Earlier storage is not freed here, so Release must come before a second
// Create. After a failure, handles already made stay in their fields for Release to free.
int CBuffer::Create(int mode, int width, int height, int* mmxFlag) {
  SetHeader(32, width, height);
  if (mode == 1) {
    // (width x height + 4) pixels: the MMX loops move two pixels at a time past the last one.
    uint64_t count = static_cast<uint64_t>(width < 0 ? 0 : width) * static_cast<uint64_t>(height < 0 ? -height : height);
    uint64_t bytes = (count + 4) * 4;
    // The size is worked out in 64 bits so that a large width and height cannot wrap to a small
    // block.
    if (bytes > 0xFFFFFFFFull || plat::FaultActive(plat::Fault::kAllocation)) return 1;
    auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bytes) + 8));
    if (!block) return 1;
    m_pHeap = block;
    // The 8 spare bytes leave room to round up: a block at 0x1004 gives pixels at 0x1008. The
    // unrounded pointer is kept because free needs it.
    m_pBits = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(block) + 7) & ~uintptr_t{7});
    std::memset(m_pBits, 0, static_cast<size_t>(count * 4));
  } else {
    m_hDC = plat::CreateCompatibleDC(nullptr);
    if (!m_hDC) return 3;
    m_hBitmap = CreateDib();
    if (!m_hBitmap) return 4;
    m_hOldBitmap = plat::SelectObject(m_hDC, m_hBitmap);
    if (m_hDC->bitmap != m_hBitmap) return 3;
  }
  m_nDepth = 32;
  m_pMMXFlag = mmxFlag;
  return 0;
}

void CBuffer::Release() {
  // The bitmap is taken out of the context before it is deleted. With the fields cleared at the
  // end, a second call does nothing.
  if (m_hDC && m_hOldBitmap) plat::SelectObject(m_hDC, m_hOldBitmap);
  if (m_hDC && m_hDC->bitmap == m_hBitmap) m_hDC->bitmap = nullptr;
  if (m_hBitmap) plat::DeleteObject(m_hBitmap);
  if (m_hDC) plat::DeleteDC(m_hDC);
  std::free(m_pHeap);
  m_hDC = nullptr;
  m_hBitmap = nullptr;
  m_hOldBitmap = nullptr;
  m_pHeap = nullptr;
  m_pBits = nullptr;
  m_bmih = {};
}

void CBuffer::SetHeader(int bitsPerPixel, int width, int height) {
  m_bmih = {};
  m_bmih.biSize = 40;
  m_bmih.biWidth = width;
  // A negative height marks the rows as top-down. The caller's sign is lost, so bottom-up data has
  // to be turned over by a conversion with negative h.
  m_bmih.biHeight = -(height < 0 ? -height : height);
  m_bmih.biPlanes = 1;
  m_bmih.biBitCount = static_cast<plat::WORD>(bitsPerPixel);
  int absH = height < 0 ? -height : height;
  m_bmih.biSizeImage = static_cast<plat::DWORD>(bitsPerPixel / 8) * static_cast<plat::DWORD>(width) * static_cast<plat::DWORD>(absH);
  // Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes and get a pitch of 16.
  m_nPitch = ((bitsPerPixel / 8) * width + 3) & ~3;
  m_nBytesPerPixel = static_cast<uint16_t>(bitsPerPixel / 8);
}

plat::HBITMAP CBuffer::CreateDib() {
  void* bits = nullptr;
  plat::HBITMAP bmp = plat::CreateDIBSection(nullptr, &m_bmih, plat::DIB_RGB_COLORS, &bits);
  if (!bmp) return nullptr;
  m_pBits = static_cast<uint8_t*>(bits);
  return bmp;
}

// The memory stays the caller's: it must outlive its use here and have rows of the padded pitch.
void CBuffer::AttachBits(int bitsPerPixel, int width, int height, void* bits) {
  SetHeader(bitsPerPixel, width, height);
  m_pBits = static_cast<uint8_t*>(bits);
}

void CBuffer::AttachPackedDib(const void* packedDib) {
  // Copied out: a packed DIB inside a file or resource need not be 4-byte aligned (a BMP file's
  // header starts at offset 14). Fields past biSize are not the header's and read as 0.
  plat::BITMAPINFOHEADER h = {};
  std::memcpy(&h.biSize, packedDib, sizeof h.biSize);
  std::memcpy(&h, packedDib, std::clamp<size_t>(h.biSize, sizeof h.biSize, sizeof h));
  plat::DWORD colors = 0;
  // biClrUsed ends at byte 36, so a shorter header does not hold it. An 8-bit DIB with a 40-byte
  // header and 0 there has 256 colours, and its pixels start at 40 + 1024 = 1064.
  if (h.biSize >= 36 && h.biClrUsed != 0) {
    colors = h.biClrUsed;
  } else if (h.biBitCount <= 8) {
    colors = 1u << h.biBitCount;
  }
  SetHeader(h.biBitCount, h.biWidth, h.biHeight);
  m_pBits = const_cast<uint8_t*>(static_cast<const uint8_t*>(packedDib)) + h.biSize + 4 * colors;
}

namespace {

// The shared row walk of the three conversions; step copies one pixel.
template <typename Step>
void ConvertRows(const CBuffer* src, int w, int h, CBuffer* dst, int sbpp, int dbpp, Step step) {
  if (w <= 0 || h == 0) return;
  if (!src->m_pBits || !dst->m_pBits) return;
  // Callers pass w and h within the source; the source's own size bounds the reads all the same.
  w = std::min({w, dst->Width(), src->Width()});
  bool flip = h < 0;
  int srcH = src->Height();
  int rows = std::min({flip ? -h : h, dst->Height(), srcH});
  for (int r = 0; r < rows; ++r) {
    // A flip counts from the source's last row, not from h: with 256 rows and h = -100, rows 255
    // down to 156 are read.
    int sr = flip ? srcH - 1 - r : r;
    const uint8_t* sp = src->m_pBits + static_cast<intptr_t>(sr) * src->m_nPitch;
    uint8_t* dp = dst->m_pBits + static_cast<intptr_t>(r) * dst->m_nPitch;
    for (int x = 0; x < w; ++x, sp += sbpp, dp += dbpp) step(sp, dp);
  }
}

}  // namespace

// The fourth byte of each target pixel keeps its old value.
void PixConvert24To32(const CBuffer* src, int w, int h, CBuffer* dst) {
  ConvertRows(src, w, h, dst, 3, 4, [](const uint8_t* s, uint8_t* d) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  });
}

// The index is not checked, so the palette must cover every value in the picture, up to 256
// entries.
void PixConvertPal8To32(const CBuffer* src, int w, int h, CBuffer* dst, const plat::RGBQUAD* palette) {
  if (!palette) return;
  ConvertRows(src, w, h, dst, 1, 4, [palette](const uint8_t* s, uint8_t* d) {
    const plat::RGBQUAD& q = palette[*s];
    d[0] = q.rgbBlue;
    d[1] = q.rgbGreen;
    d[2] = q.rgbRed;
  });
}

void PixConvert32To24(const CBuffer* src, int w, int h, CBuffer* dst) {
  ConvertRows(src, w, h, dst, 4, 3, [](const uint8_t* s, uint8_t* d) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  });
}
