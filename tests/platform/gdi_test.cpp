#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Bitmap32 {
  plat::HDC dc = plat::CreateCompatibleDC(nullptr);
  plat::HBITMAP bmp = nullptr;
  uint32_t* bits = nullptr;
  Bitmap32(int w, int h) {
    plat::BITMAPINFOHEADER hdr = {};
    hdr.biSize = 40;
    hdr.biWidth = w;
    hdr.biHeight = -h;
    hdr.biPlanes = 1;
    hdr.biBitCount = 32;
    void* p = nullptr;
    bmp = plat::CreateDIBSection(dc, &hdr, plat::DIB_RGB_COLORS, &p);
    bits = static_cast<uint32_t*>(p);
    plat::SelectObject(dc, bmp);
  }
  ~Bitmap32() {
    plat::DeleteDC(dc);
    plat::DeleteObject(bmp);
  }
};

// Copies within one bitmap must act as if the source were read whole first, in both directions.
TEST(Gdi, OverlappingCopiesInsideOneBitmapKeepTheSource) {
  for (int shift : {1, -1, 3, -3}) {
    Bitmap32 b(2, 8);
    for (int i = 0; i < 16; ++i) b.bits[i] = static_cast<uint32_t>(i / 2);  // row r holds r
    int sy = shift > 0 ? 0 : -shift;
    int y = shift > 0 ? shift : 0;
    ASSERT_TRUE(plat::BitBlt(b.dc, 0, y, 2, 5, b.dc, 0, sy, plat::SRCCOPY));
    for (int r = 0; r < 5; ++r) EXPECT_EQ(b.bits[(y + r) * 2], static_cast<uint32_t>(sy + r)) << shift;
  }
}

TEST(Gdi, CopiesAreClippedOnEverySide) {
  Bitmap32 src(4, 4), dst(4, 4);
  for (int i = 0; i < 16; ++i) src.bits[i] = 100 + i;
  ASSERT_TRUE(plat::BitBlt(dst.dc, -1, -1, 4, 4, src.dc, 0, 0, plat::SRCCOPY));
  EXPECT_EQ(dst.bits[0], 105u);   // source (1, 1) lands at (0, 0)
  EXPECT_EQ(dst.bits[10], 115u);  // source (3, 3) at (2, 2)
  EXPECT_EQ(dst.bits[15], 0u);    // nothing reaches (3, 3)
}

}  // namespace
