#include "gfx/CBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/fault.h"

namespace {

TEST(CBuffer, HeapBuffers) {
  struct Case {
    int w, h;
    int result;
    int pitch;
  } cases[] = {{3, 2, 0, 12}, {0, 0, 0, 0}, {0, 5, 0, 0}, {5, 0, 0, 20}, {1280, 720, 0, 5120}, {70000, 70000, 1, 280000}};
  int mmx = 1;
  for (const Case& c : cases) {
    CBuffer b;
    EXPECT_EQ(b.Create(1, c.w, c.h, &mmx), c.result) << c.w << "x" << c.h;
    EXPECT_EQ(b.m_nPitch, c.pitch);
    EXPECT_EQ(b.m_bmih.biSize, 40u);
    EXPECT_EQ(b.m_bmih.biHeight, -c.h);
    EXPECT_EQ(b.m_bmih.biBitCount, 32);
    if (c.result == 0) {
      EXPECT_EQ(b.Width(), c.w);
      EXPECT_EQ(b.Height(), c.h);
      EXPECT_EQ(b.m_bmih.biSizeImage, static_cast<uint32_t>(c.w * c.h * 4));
      EXPECT_EQ(reinterpret_cast<uintptr_t>(b.m_pBits) % 8, 0u);
      EXPECT_TRUE(b.UsesMMX());
      std::vector<uint8_t> zero(static_cast<size_t>(c.w) * c.h * 4, 0);
      if (!zero.empty()) {
        EXPECT_EQ(std::memcmp(b.m_pBits, zero.data(), zero.size()), 0);
      }
      // Four pixels of slack behind the picture for the two-pixel loops.
      std::memset(b.m_pBits, 0xAB, zero.size() + 16);
    } else {
      EXPECT_EQ(b.m_pBits, nullptr);
      EXPECT_EQ(b.m_pMMXFlag, nullptr);
    }
    b.Release();
  }
  CBuffer b;
  plat::SetFault(plat::Fault::kAllocation, true);
  EXPECT_EQ(b.Create(1, 4, 4, nullptr), 1);
  plat::SetFault(plat::Fault::kAllocation, false);
}

TEST(CBuffer, DibSectionBuffers) {
  int mmx = 0;
  CBuffer b;
  ASSERT_EQ(b.Create(0, 64, 32, &mmx), 0);
  ASSERT_NE(b.m_hDC, nullptr);
  ASSERT_NE(b.m_hBitmap, nullptr);
  ASSERT_NE(b.m_pBits, nullptr);
  EXPECT_FALSE(b.UsesMMX());  // the flag reads 0
  b.Pixel(5, 3)[0] = 0x11, b.Pixel(5, 3)[2] = 0x33;
  // GDI sees the same pixels: copy them out through the device context.
  CBuffer out;
  ASSERT_EQ(out.Create(0, 8, 8, nullptr), 0);
  ASSERT_TRUE(plat::BitBlt(out.m_hDC, 0, 0, 8, 8, b.m_hDC, 4, 2, plat::SRCCOPY));
  EXPECT_EQ(out.Pixel(1, 1)[0], 0x11);
  EXPECT_EQ(out.Pixel(1, 1)[2], 0x33);
  out.Release();
  b.Release();

  CBuffer empty;
  EXPECT_EQ(empty.Create(0, 0, 10, nullptr), 4);  // no DIB section of no pixels
  empty.Release();
}

TEST(CBuffer, ReleaseLeavesAnEmptyBuffer) {
  int mmx = 1;
  for (int mode : {0, 1}) {
    CBuffer b;
    ASSERT_EQ(b.Create(mode, 10, 4, &mmx), 0);
    b.Release();
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
    EXPECT_EQ(b.m_pBits, nullptr);
    EXPECT_EQ(b.m_hDC, nullptr);
    EXPECT_EQ(b.m_pHeap, nullptr);
    EXPECT_EQ(b.m_bmih.biSize, 0u);
    EXPECT_EQ(b.m_nPitch, 40);  // pitch, depth, bytes per pixel and flag pointer stay
    EXPECT_EQ(b.m_nBytesPerPixel, 4);
    EXPECT_EQ(b.m_pMMXFlag, &mmx);
    b.Release();  // twice is harmless
    // A kernel-style walk over the released buffer draws nothing.
    CBuffer src;
    ASSERT_EQ(src.Create(1, 10, 4, nullptr), 0);
    PixConvert24To32(&src, 10, 4, &b);
    src.Release();
  }
  std::vector<uint8_t> pixels(16, 7);
  CBuffer view;
  view.AttachBits(32, 2, 2, pixels.data());
  view.Release();  // the viewed pixels are not freed (the sanitizer build would catch it)
  EXPECT_EQ(pixels[0], 7);
}

TEST(CBuffer, HeadersAndPitch) {
  struct Case {
    int bpp, w, h;
    int pitch;
    uint32_t sizeImage;
  } cases[] = {{24, 5, 2, 16, 30}, {24, 4, 2, 12, 24}, {8, 3, 3, 4, 9}, {32, 3, 1, 12, 12}, {8, 1280, 720, 1280, 921600}};
  for (const Case& c : cases) {
    CBuffer b;
    b.SetHeader(c.bpp, c.w, c.h);
    EXPECT_EQ(b.m_nPitch, c.pitch) << c.bpp << "/" << c.w;
    EXPECT_EQ(b.m_bmih.biSizeImage, c.sizeImage);
    EXPECT_EQ(b.m_nBytesPerPixel, c.bpp / 8);
    EXPECT_EQ(b.m_bmih.biHeight, -c.h);
    EXPECT_EQ(b.m_pBits, nullptr);  // the header alone
  }
}

TEST(CBuffer, AttachPackedDibSkipsTheColourTable) {
  struct Case {
    uint32_t biSize;
    int bpp;
    uint32_t clrUsed;
    size_t offset;
  } cases[] = {
      {40, 8, 0, 40 + 1024},  {40, 8, 16, 40 + 64}, {40, 24, 0, 40},    {40, 4, 0, 40 + 64},
      {40, 32, 3, 40 + 12},   {124, 8, 2, 124 + 8}, {32, 8, 16, 32 + 1024},  // too short to hold biClrUsed
  };
  std::vector<uint8_t> store(4096 + 2);
  uint8_t* dib = store.data() + 2;  // as inside a BMP file: the header at an address of 2 mod 4
  for (const Case& c : cases) {
    plat::BITMAPINFOHEADER h = {};
    h.biSize = c.biSize, h.biWidth = 7, h.biHeight = 3, h.biPlanes = 1, h.biBitCount = static_cast<uint16_t>(c.bpp);
    h.biClrUsed = c.clrUsed;
    std::memset(dib, 0, 4096);
    std::memcpy(dib, &h, sizeof h);
    std::memcpy(dib + 32, &c.clrUsed, 4);  // present in memory even where biSize excludes it
    CBuffer b;
    b.AttachPackedDib(dib);
    EXPECT_EQ(b.m_pBits - dib, static_cast<ptrdiff_t>(c.offset)) << c.biSize << "/" << c.bpp << "/" << c.clrUsed;
    EXPECT_EQ(b.Width(), 7);
    EXPECT_EQ(b.Height(), 3);
    EXPECT_EQ(b.m_bmih.biHeight, -3);
  }
}

// A w x h picture whose pixel (x, y) has the bytes (x, y, 100 + y, 200) in each byte per pixel.
CBuffer Picture(std::vector<uint8_t>* store, int bpp, int w, int h) {
  CBuffer b;
  b.SetHeader(bpp, w, h);
  store->assign(static_cast<size_t>(b.m_nPitch) * h + 1, 0xEE);
  b.m_pBits = store->data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int i = 0; i < bpp / 8; ++i) b.Pixel(x, y)[i] = static_cast<uint8_t>(i == 0 ? x : i == 1 ? y : i == 2 ? 100 + y : 200);
  return b;
}

TEST(CBuffer, ConversionsCopyRowsAndTurnThemOver) {
  std::vector<uint8_t> s24, d32;
  CBuffer src = Picture(&s24, 24, 5, 3);
  struct Case {
    int w, h;
    std::vector<int> srcRowOf;  // destination row r holds source row srcRowOf[r] (-1 untouched)
    int columns;
  } cases[] = {
      {5, 3, {0, 1, 2, -1}, 4},    // w cut to the destination's width 4
      {2, -3, {2, 1, 0, -1}, 2},   // turned over, also when w is smaller than the source's width
      {4, -2, {2, 1, -1, -1}, 4},  // the source's last row first
      {4, 9, {0, 1, 2, -1}, 4},    // rows cut to the source
      {0, 3, {-1, -1, -1, -1}, 0},
      {-1, 3, {-1, -1, -1, -1}, 0},
      {4, 0, {-1, -1, -1, -1}, 0},
  };
  for (const Case& c : cases) {
    CBuffer dst = Picture(&d32, 32, 4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) dst.Pixel(x, y)[0] = dst.Pixel(x, y)[1] = dst.Pixel(x, y)[2] = 0x55;
    PixConvert24To32(&src, c.w, c.h, &dst);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const uint8_t* p = dst.Pixel(x, y);
        int sr = c.srcRowOf[y];
        bool copied = sr >= 0 && x < c.columns;
        EXPECT_EQ(p[0], copied ? x : 0x55) << c.w << "," << c.h << " at " << x << "," << y;
        EXPECT_EQ(p[1], copied ? sr : 0x55);
        EXPECT_EQ(p[2], copied ? 100 + sr : 0x55);
        EXPECT_EQ(p[3], 200);  // the fourth byte is left as it was
      }
  }
}

TEST(CBuffer, PaletteAndBackTo24) {
  std::vector<uint8_t> s8, d32, d24;
  CBuffer idx = Picture(&s8, 8, 3, 2);  // index = x
  plat::RGBQUAD pal[256] = {};
  pal[1] = {10, 20, 30, 99};
  pal[2] = {40, 50, 60, 99};
  CBuffer dst = Picture(&d32, 32, 3, 2);
  PixConvertPal8To32(&idx, 3, -2, &dst, pal);
  EXPECT_EQ(dst.Pixel(1, 0)[0], 10);
  EXPECT_EQ(dst.Pixel(2, 1)[2], 60);
  EXPECT_EQ(dst.Pixel(2, 1)[3], 200);
  PixConvertPal8To32(&idx, 3, 2, &dst, nullptr);  // no palette: nothing

  CBuffer out = Picture(&d24, 24, 5, 2);
  EXPECT_EQ(out.m_nPitch, 16);
  d24.assign(d24.size(), 0xEE);
  PixConvert32To24(&dst, 3, 2, &out);
  EXPECT_EQ(out.Pixel(1, 0)[0], 10);
  EXPECT_EQ(out.Pixel(1, 0)[2], 30);
  EXPECT_EQ(out.Pixel(2, 1)[0], 40);
  EXPECT_EQ(out.Pixel(3, 0)[0], 0xEE);  // only the copied width is written
  EXPECT_EQ(d24[16 + 9], 0xEE);
}

}  // namespace
