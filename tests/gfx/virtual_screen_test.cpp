/*
 * Runs the off-screen screens through creation, drawing, copying and presenting, and compares
 * single pixels with values worked out by hand. The fixture replaces the window's blit with a
 * recorder that appends to g_blits, then builds the screens on a window context before each of its
 * tests. Fill stamps every pixel with its own column and row, so a copied pixel tells where it
 * came from. Two tests need no screens: one checks the clipping arithmetic, the other how the
 * raster state picks a mode.
 */
#include "gfx/VirtualScreen.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/app_base.h"
#include "gfx/present_hooks.h"
#include "gfx/vs_raster.h"
#include "platform/fault.h"
#include "platform/headless/driver.h"

namespace {

struct Blit {
  int x, y, w, h;
  uint8_t first[4];  // the first pixel copied
};
std::vector<Blit> g_blits;

// No window stands behind this value; the recorder ignores the handle it is given.
plat::HWND FakeWindow() { return reinterpret_cast<plat::HWND>(uintptr_t{0x1000}); }

class VirtualScreenTest : public ::testing::Test {
 protected:
  // The recorder is installed before the window context and the screens exist, and the list is
  // emptied first because it is a global that outlives each test. The closing ASSERT keeps a test
  // body from running without the screen it draws on.
  void SetUp() override {
    g_blits.clear();
    plat::WindowSurfaceOps ops = {};
    ops.blit = [](plat::HWND, int x, int y, int w, int h, const uint8_t* px, int) {
      g_blits.push_back({x, y, w, h, {px[0], px[1], px[2], px[3]}});
    };
    plat::SetWindowSurfaceOps(ops);
    windowDC_ = plat::CreateWindowDC(FakeWindow());
    vsInitScreens(windowDC_, FakeWindow());
    ASSERT_NE(g_pVs4, nullptr);
  }
  // Undoes SetUp in reverse order: the screens, the context they were given, then the surface
  // operations.
  void TearDown() override {
    vsTermScreens();
    plat::DeleteDC(windowDC_);
    plat::SetWindowSurfaceOps({});
  }
  // Row times pitch plus 4 bytes a column, counted from the top-left pixel. Nothing is
  // range-checked, so x and y must lie on the screen.
  static uint8_t* Px(VirtualScreen* vs, int x, int y) { return vs->m_pBits + y * kVsPitch + x * 4; }
  // Column and row are kept modulo 256: column 1279 is stored as 255 and row 719 as 207. The
  // fourth byte, 0x77, shows later whether a pixel was written, since several drawing calls set it
  // to 0.
  static void Fill(VirtualScreen* vs, uint8_t base) {
    for (int y = 0; y < kVsHeight; ++y)
      for (int x = 0; x < kVsWidth; ++x) {
        uint8_t* p = Px(vs, x, y);
        p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = base, p[3] = 0x77;
      }
  }
  plat::HDC windowDC_ = nullptr;
};

TEST_F(VirtualScreenTest, StartUpMakesFourScreensAndTheViews) {
  VirtualScreen* screens[] = {g_pVs1, g_pVs2, g_pVs3, g_pVs4};
  uint8_t* bits[] = {g_pVs1Bits, g_pVs2Bits, g_pVs3Bits, g_pVs4Bits};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(screens[i], nullptr);
    EXPECT_EQ(bits[i], screens[i]->m_pBits);
    EXPECT_EQ(screens[i]->m_bmih.biWidth, 1280);
    // A negative height means rows stored from the top down, which Px relies on when it takes
    // m_pBits as row 0. The image size is 1280 x 720 x 4 = 3686400 bytes.
    EXPECT_EQ(screens[i]->m_bmih.biHeight, -720);
    EXPECT_EQ(screens[i]->m_bmih.biSizeImage, 3686400u);
    EXPECT_NE(screens[i]->m_hDC, nullptr);
  }
  EXPECT_EQ(g_pVsCurrent, g_pVs4);
  EXPECT_EQ(g_hVsDC, windowDC_);
  EXPECT_EQ(g_cPixVs4.m_pBits, g_pVs4Bits);
  EXPECT_EQ(g_cPixVs2.m_pBits, g_pVs2Bits);
  EXPECT_EQ(g_cPixVs4.Width(), 1280);
  EXPECT_EQ(g_cPixVs2.Height(), 720);
  EXPECT_EQ(g_cPixVs4.m_nPitch, 5120);
  // The buffer holds the address of the switch, not its value, so a later change of m_bUseMMX is
  // seen through it.
  EXPECT_EQ(g_cPixVs4.m_pMMXFlag, &g_cApp.m_bUseMMX);
  // GDI draws into a screen through its device context.
  plat::RECT r = {10, 10, 20, 20};
  plat::FillRect(g_pVs3->m_hDC, &r, plat::GetStockObject(plat::BLACK_BRUSH));
  EXPECT_TRUE(plat::headless::Boxes().empty());
}

TEST_F(VirtualScreenTest, AScreenThatCannotBeMadeIsReportedAndStartUpGoesOn) {
  // SetUp has already made the screens, so they are released before the fault makes the next
  // start-up fail.
  vsTermScreens();
  plat::SetFault(plat::Fault::kAllocation, true);
  vsInitScreens(windowDC_, FakeWindow());
  plat::SetFault(plat::Fault::kAllocation, false);
  auto boxes = plat::headless::TakeBoxes();
  // One box for each screen: the first failure does not stop the attempts at the others.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, "VirtualScreen生成エラー");
  EXPECT_EQ(boxes[0].caption, "vsライブラリエラー");
  EXPECT_EQ(boxes[0].type, plat::MB_OK);
  EXPECT_EQ(g_pVs4, nullptr);
  EXPECT_EQ(g_pVs1Bits, nullptr);
  // Nothing is drawn and nothing breaks without screens.
  vsPresent(0, 0, 1279, 719, 0, 0, nullptr);
  vsClear(g_pVs4, 0);
  vsCopyRect(0, 0, 10, 10, 0, 0, g_pVs1, g_pVs2);
  vsBltPal8(nullptr, 0, reinterpret_cast<const uint8_t*>("x"), g_pVs1, 0, 1, 1);
  EXPECT_TRUE(g_blits.empty());
  // Makes the screens again, so TearDown finds what SetUp would have left.
  vsInitScreens(windowDC_, FakeWindow());
}

TEST_F(VirtualScreenTest, PresentClampsTheRectangle) {
  Fill(g_pVs4, 9);
  // Source corners are inclusive: 100..199 gives 199 - 100 + 1 = 100 columns, and 5..5 gives one.
  // Negative source corners and destinations become 0. The expected first pixel carries Fill's
  // column and row, so it proves the source offset as well as the size.
  struct Case {
    int x1, y1, x2, y2, dstX, dstY;
    Blit expect;
  } cases[] = {
      {-10, 0, 1300, 719, 0, 0, {0, 0, 1280, 720, {0, 0, 9, 0x77}}},  // 1281 columns asked; the copy clips the last
      {100, 50, 199, 59, 300, 400, {300, 400, 100, 10, {100, 50, 9, 0x77}}},
      {0, -5, 9, 800, -20, 1000, {0, 1000, 10, 720, {0, 0, 9, 0x77}}},  // dstY clamps to 1280, not 720
      {5, 5, 5, 5, 2000, 3000, {1280, 1280, 1, 1, {5, 5, 9, 0x77}}},
  };
  for (const Case& c : cases) {
    g_blits.clear();
    vsPresent(c.x1, c.y1, c.x2, c.y2, c.dstX, c.dstY, nullptr);
    ASSERT_EQ(g_blits.size(), 1u);
    const Blit& b = g_blits[0];
    EXPECT_EQ(b.x, c.expect.x);
    EXPECT_EQ(b.y, c.expect.y);
    EXPECT_EQ(b.w, c.expect.w);
    EXPECT_EQ(b.h, c.expect.h);
    EXPECT_EQ(std::vector<uint8_t>(b.first, b.first + 4), std::vector<uint8_t>(c.expect.first, c.expect.first + 4));
  }
  // The drawing lock is recursive: a caller holding it presents through it.
  g_blits.clear();
  g_csDraw.Lock();
  UpdateScreenRect(40, 30, 8, nullptr, 16, 12, 4);
  g_csDraw.Unlock();
  ASSERT_EQ(g_blits.size(), 1u);
  EXPECT_EQ(g_blits[0].x, 40);
  // Width 8 and height 4 come back unchanged, so this call takes a size where vsPresent takes
  // inclusive corners. The blue value 16 is the source column.
  EXPECT_EQ(g_blits[0].w, 8);
  EXPECT_EQ(g_blits[0].h, 4);
  EXPECT_EQ(g_blits[0].first[0], 16);
  // Another target context receives the copy instead of the window.
  g_pVsCurrent = g_pVs4;
  vsPresent(0, 0, 3, 3, 2, 2, g_pVs1->m_hDC);
  EXPECT_EQ(Px(g_pVs1, 2, 2)[2], 9);
  // vsPresent reads from the current screen, so without one there is nothing to blit.
  g_pVsCurrent = nullptr;
  g_blits.clear();
  vsPresent(0, 0, 3, 3, 0, 0, nullptr);
  EXPECT_TRUE(g_blits.empty());
}

TEST_F(VirtualScreenTest, CopyRectInPlaceAndMoved) {
  Fill(g_pVs1, 1);
  vsClear(g_pVs2, 0);
  vsCopyRect(-4, -4, 9, 9, -4, -4, g_pVs1, g_pVs2);  // in place: direct copy, clipped on every side
  EXPECT_EQ(Px(g_pVs2, 0, 0)[2], 1);
  EXPECT_EQ(Px(g_pVs2, 9, 9)[0], 9);
  EXPECT_EQ(Px(g_pVs2, 9, 9)[3], 0x77);  // all four bytes
  EXPECT_EQ(Px(g_pVs2, 10, 9)[2], 0);
  // Only columns 1270..1279 and rows 710..719 exist; the rest of the rectangle is cut off.
  vsCopyRect(1270, 710, 1300, 800, 1270, 710, g_pVs1, g_pVs2);
  EXPECT_EQ(Px(g_pVs2, 1279, 719)[1], static_cast<uint8_t>(719));
  vsCopyRect(100, 100, 101, 100, 101, 100, g_pVs1, g_pVs2);  // moved by one: through GDI
  EXPECT_EQ(Px(g_pVs2, 101, 100)[0], 100);
  EXPECT_EQ(Px(g_pVs2, 102, 100)[0], 101);
  // Column 100 is still clear, which shows that the two pixels moved to 101 and 102 and were not
  // copied in place.
  EXPECT_EQ(Px(g_pVs2, 100, 100)[2], 0);
  // Column 0 goes to -1 and is lost, while column 1 lands on 0. Blue there was 0 after the first
  // copy, so reading 1 proves that this copy arrived.
  vsCopyRect(0, 0, 1, 1, -1, 0, g_pVs1, g_pVs2);  // moved past the left edge: GDI clips it
  EXPECT_EQ(Px(g_pVs2, 0, 0)[0], 1);
}

TEST_F(VirtualScreenTest, ClearUsesTheColourRefOrder) {
  vsClear(g_pVs3, 0x00112233);  // 0x00BBGGRR
  // The first and last pixels are sampled to show that the fill covers the whole screen. Blue is
  // the high byte of the colour value but the first byte in memory, hence 0x11 at p[0].
  for (auto [x, y] : {std::pair{0, 0}, {1279, 719}, {640, 360}}) {
    const uint8_t* p = Px(g_pVs3, x, y);
    EXPECT_EQ(p[0], 0x11);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x33);
    EXPECT_EQ(p[3], 0);
  }
}

TEST(VsClipSpan, Table) {
  // skip is how much of the source is lost in front, start the first position drawn, len what
  // remains visible. For -5 and 10 that is 5, 0 and 5. A start past the limit is not pulled back.
  // In the case of two 2000000000s the sum exceeds a 32-bit int, so the end must not be computed
  // as a plain int sum.
  struct Case {
    int pos, len, limit;
    VsSpan expect;
  } cases[] = {
      {-5, 10, 1280, {5, 0, 5}},    {0, 10, 1280, {0, 0, 10}},          {1275, 10, 1280, {0, 1275, 5}},
      {1280, 10, 1280, {0, 1280, 0}}, {-20, 10, 1280, {20, 0, 0}},      {-5, 3000, 1280, {5, 0, 1280}},
      {2000000000, 2000000000, 720, {0, 2000000000, 0}}, {10, 0, 720, {0, 10, 0}},
  };
  for (const Case& c : cases) {
    VsSpan s = vsClipSpan(c.pos, c.len, c.limit);
    EXPECT_EQ(s.skip, c.expect.skip) << c.pos << "," << c.len;
    EXPECT_EQ(s.start, c.expect.start) << c.pos << "," << c.len;
    // A span wholly outside may give a negative length, so every value of 0 or less counts as
    // nothing visible.
    EXPECT_EQ(s.len <= 0 ? 0 : s.len, c.expect.len) << c.pos << "," << c.len;
  }
}

TEST_F(VirtualScreenTest, Pal8ClipsAndKeepsIndexZeroTransparent) {
  // A 10 x 3 picture: index = column number, so index 0 sits in column 0.
  std::vector<uint8_t> pic(30);
  for (int i = 0; i < 30; ++i) pic[i] = static_cast<uint8_t>(i % 10);
  plat::RGBQUAD pal[256] = {};
  // Blue equals the index, so a drawn pixel names its source column. Green differs between the two
  // palettes, 0x40 here and 0x41 in the screen's own, and tells which one was used.
  for (int i = 0; i < 256; ++i) pal[i] = {static_cast<uint8_t>(i), 0x40, 0x80, 0xFF};
  for (int i = 0; i < 256; ++i) g_pVs1->m_Palette[i] = {static_cast<uint8_t>(i), 0x41, 0x81, 0xFF};
  // In the second case columns 1275..1279 are visible, but source column 0 is transparent, so
  // writing starts at 1276 with source column 1. In the third, y = -2 cuts two of the three rows
  // and source row 2 lands on screen row 0.
  struct Case {
    const plat::RGBQUAD* palette;
    int x, y;
    int firstCol, lastCol;  // screen columns written
    int srcColAtFirst;
    int firstRow, rows;
    uint8_t green;
  } cases[] = {
      {pal, -5, 0, 0, 4, 5, 0, 3, 0x40},         // source columns 5..9 at screen 0..4
      {pal, 1275, 718, 1276, 1279, 1, 718, 2, 0x40},  // column 0 (index 0) at 1275 left alone
      {nullptr, 100, -2, 101, 109, 1, 0, 1, 0x41},    // the screen's own palette; rows 2.. only
  };
  for (const Case& c : cases) {
    vsClear(g_pVs1, 0x00FFFFFF);
    vsBltPal8(c.palette, c.x, pic.data(), g_pVs1, c.y, 10, 3);
    for (int row = c.firstRow; row < c.firstRow + c.rows; ++row) {
      for (int col = c.firstCol; col <= c.lastCol; ++col) {
        const uint8_t* p = Px(g_pVs1, col, row);
        EXPECT_EQ(p[0], c.srcColAtFirst + col - c.firstCol) << c.x << " col " << col;
        EXPECT_EQ(p[1], c.green);
        // The palette entries' fourth byte, 0xFF, does not reach the screen.
        EXPECT_EQ(p[3], 0);
      }
      if (c.firstCol > 0) {
        EXPECT_EQ(Px(g_pVs1, c.firstCol - 1, row)[1], 0xFF) << "index 0 or outside untouched";
      }
    }
    // The second case ends at row 720, where a check of the row below would read past the picture.
    if (c.firstRow + c.rows < kVsHeight) {
      EXPECT_EQ(Px(g_pVs1, c.firstCol, c.firstRow + c.rows)[1], 0xFF);
    }
  }
  vsClear(g_pVs1, 0x00FFFFFF);
  // Each position is the first with nothing visible: just past the right edge, just past the
  // bottom, and 10 columns to the left for a picture 10 wide.
  vsBltPal8(pal, 1280, pic.data(), g_pVs1, 0, 10, 3);
  vsBltPal8(pal, 0, pic.data(), g_pVs1, 720, 10, 3);
  vsBltPal8(pal, -10, pic.data(), g_pVs1, 0, 10, 3);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(Px(g_pVs1, x, 0)[1], 0xFF);
}

TEST_F(VirtualScreenTest, BltImageClipsAndChoosesTheKernel) {
  std::vector<uint8_t> pic(10 * 2 * 4);  // column c: B = 10c, G 20, R 30, alpha 40
  for (int i = 0; i < 20; ++i) pic[i * 4] = static_cast<uint8_t>(i % 10 * 10), pic[i * 4 + 1] = 20, pic[i * 4 + 2] = 30, pic[i * 4 + 3] = 40;
  g_cApp.m_bUseMMX = 0;
  // Every screen pixel starts as 100, 100, 100, 7. Additive drawing gives green 100 + 20 = 120 and
  // keeps alpha 7, while full opacity without it replaces all four bytes, so alpha becomes 40.
  struct Case {
    int x, y, additive, opacity;
    int firstCol, cols, srcCol;
    int row;
    uint8_t g, a;  // the written G and alpha bytes
  } cases[] = {
      {-5, 0, 0, 255, 0, 5, 5, 0, 20, 40},       // copied, all four bytes
      {1275, 719, 1, 255, 1275, 5, 0, 719, 120, 7},  // additive, alpha kept; one row visible
      {600, -1, 0, 128, 600, 10, 0, 0, 60, 7},   // 100 + ((20 - 100) * 128 >> 8) = 60
  };
  for (const Case& c : cases) {
    for (int y = 0; y < kVsHeight; ++y)
      for (int x = 0; x < kVsWidth; ++x) {
        uint8_t* p = Px(g_pVs1, x, y);
        p[0] = p[1] = p[2] = 100, p[3] = 7;
      }
    vsBltImage(10, g_pVs1, c.x, pic.data(), c.y, 2, c.additive, c.opacity);
    for (int i = 0; i < c.cols; ++i) {
      EXPECT_EQ(Px(g_pVs1, c.firstCol + i, c.row)[1], c.g) << c.x << " col " << i;
      EXPECT_EQ(Px(g_pVs1, c.firstCol + i, c.row)[3], c.a) << c.x << " col " << i;
    }
    if (c.additive) {
      EXPECT_EQ(Px(g_pVs1, c.firstCol, c.row)[0], 100 + c.srcCol * 10);
    } else if (c.opacity == 255) {
      EXPECT_EQ(Px(g_pVs1, c.firstCol, c.row)[0], c.srcCol * 10);
    }
    // A picture that ends at column 1280 has no neighbour on its right, so the pixel on its left
    // is checked instead: 1274 for the second case.
    EXPECT_EQ(Px(g_pVs1, c.firstCol + c.cols == 1280 ? c.firstCol - 1 : c.firstCol + c.cols, c.row)[1], 100);
    EXPECT_EQ(Px(g_pVs1, c.firstCol, c.row == 0 ? 2 : c.row - 1)[1], 100);
  }
}

TEST_F(VirtualScreenTest, FillOrTintCountsRowsFromTheBottom) {
  // A positive percent adds colour x percent / 100 to each channel: 200 x 50 / 100 = 100 takes red
  // from 30 to 130, and from 200 to the limit of 255. With 33 percent of 10 the step is 3.3, cut
  // to 3. At 0 the colour replaces the pixel, stored as B, G, R.
  struct Case {
    int percent, r, g, b;
    uint8_t before[3];  // B, G, R of the source
    uint8_t after[3];
  } cases[] = {
      {50, 200, 0, 0, {10, 20, 30}, {10, 20, 130}},
      {50, 200, 0, 0, {10, 20, 200}, {10, 20, 255}},   // clamped
      {-50, 55, 255, 255, {10, 20, 130}, {10, 20, 30}},  // (255 - c) x percent / 100 = -100 on R only
      {-50, 55, 255, 255, {10, 20, 50}, {10, 20, 0}},
      {33, 10, 10, 10, {0, 0, 0}, {3, 3, 3}},          // truncates towards 0
      {-33, 245, 245, 245, {9, 9, 9}, {6, 6, 6}},
      {0, 1, 2, 3, {99, 99, 99}, {3, 2, 1}},            // a plain fill
  };
  for (const Case& c : cases) {
    for (int y = 0; y < kVsHeight; ++y)
      for (int x = 0; x < 20; ++x) {
        uint8_t* p = Px(g_pVs2, x, y);
        p[0] = c.before[0], p[1] = c.before[1], p[2] = c.before[2], p[3] = 0x77;
      }
    ScreenRect r = {0, 0, 9, 9};
    // The target comes before the source, and green and blue follow the two buffers, apart from
    // red. Passing the same bits twice tints in place.
    PixFillOrTintRect(&r, c.percent, c.r, g_pVs2Bits, g_pVs2Bits, c.g, c.b);
    const uint8_t* in = Px(g_pVs2, 5, 715);
    EXPECT_EQ(std::vector<uint8_t>(in, in + 4), (std::vector<uint8_t>{c.after[0], c.after[1], c.after[2], 0}))
        << c.percent << " " << c.r;
    EXPECT_EQ(Px(g_pVs2, 9, 710)[3], 0);     // rows 710..719 are the rectangle's
    EXPECT_EQ(Px(g_pVs2, 9, 709)[3], 0x77);  // row 709 is not
    EXPECT_EQ(Px(g_pVs2, 10, 719)[3], 0x77);
    EXPECT_EQ(Px(g_pVs2, 0, 0)[3], 0x77);
  }
  // Clipped on every side: a rectangle reaching past the top-left corner writes only its visible part.
  Fill(g_pVs2, 0);
  // Columns 0..2 and rows 0..2 remain. Counted from the bottom, these rows are 719 down to 717 in
  // memory, so row 716 keeps its 0x77.
  ScreenRect r = {-5, -5, 2, 2};
  PixFillOrTintRect(&r, 0, 0, g_pVs2Bits, nullptr, 0, 0);
  EXPECT_EQ(Px(g_pVs2, 2, 717)[3], 0);
  EXPECT_EQ(Px(g_pVs2, 3, 717)[3], 0x77);
  EXPECT_EQ(Px(g_pVs2, 2, 716)[3], 0x77);
  // Rows 700..719 remain, and 719 - 700 = 19 makes them memory rows 19 down to 0.
  ScreenRect below = {0, 700, 5, 900};  // rows past the bottom of the picture are the array's top
  PixFillOrTintRect(&below, 0, 0, g_pVs2Bits, nullptr, 0, 0);
  EXPECT_EQ(Px(g_pVs2, 0, 0)[3], 0);
  EXPECT_EQ(Px(g_pVs2, 0, 19)[3], 0);
  PixFillOrTintRect(&r, 50, 0, g_pVs2Bits, nullptr, 0, 0);  // a tint without a source does nothing
}

TEST_F(VirtualScreenTest, CopyScreenRects) {
  Fill(g_pVs2, 2);
  vsClear(g_pVs4, 0);
  // Rows count from the top here, unlike in the tint. The fallback, inclusive like the other
  // rectangle, is the single pixel 0, 0 and is used only when the first rectangle is null.
  ScreenRect r = {10, 20, 12, 21}, fallback = {0, 0, 0, 0};
  PixCopyScreenRect(&r, g_pVs2Bits, g_pVs4Bits, &fallback);
  EXPECT_EQ(Px(g_pVs4, 12, 21)[0], 12);
  EXPECT_EQ(Px(g_pVs4, 13, 21)[2], 0);
  EXPECT_EQ(Px(g_pVs4, 0, 0)[2], 0);
  PixCopyScreenRect(nullptr, g_pVs2Bits, g_pVs4Bits, &fallback);
  EXPECT_EQ(Px(g_pVs4, 0, 0)[2], 2);
  vsClear(g_pVs4, 0);
  PixCopyScreenRect(&r, nullptr, g_pVs4Bits, &fallback);
  ScreenRect wide = {-100, 715, 5000, 9000};
  // This variant takes the target before the source, the reverse of PixCopyScreenRect.
  PixCopyScreenRect2(&wide, g_pVs4Bits, g_pVs2Bits);
  EXPECT_EQ(Px(g_pVs4, 0, 715)[2], 2);
  EXPECT_EQ(Px(g_pVs4, 1279, 719)[2], 2);
  EXPECT_EQ(Px(g_pVs4, 1279, 714)[2], 0);
}

TEST(VsRaster, TheStateChoosesTheMode) {
  // Static, so the lambda can reach them without a capture.
  static std::vector<int> modes;
  static int result;
  RasterKernel fake = [](CBuffer*, const CBuffer*, int mode, int update) {
    // Packs both arguments into one number: mode 2 with update 1 is recorded as 21.
    modes.push_back(mode * 10 + update);
    return result;
  };
  // State 1 runs mode 0 and moves on to 2, state 2 repeats mode 1, and state 3 runs mode 2 until
  // the kernel returns non-zero. A non-zero result sets the state to 0 from 1, 2 or 3. State 0
  // still runs mode 1 and stays 0.
  struct Case {
    int state, kernelResult;
    int mode, stateAfter;
  } cases[] = {{1, 0, 0, 2}, {2, 0, 1, 2}, {3, 0, 2, 3}, {3, 1, 2, 0}, {0, 0, 1, 0}, {2, 1, 1, 0}, {1, 1, 0, 0}};
  for (const Case& c : cases) {
    modes.clear();
    result = c.kernelResult;
    int state = c.state;
    CBuffer dst, screen;
    EXPECT_EQ(vsRunRaster(fake, &dst, &screen, 1, &state), c.kernelResult);
    EXPECT_EQ(modes, std::vector<int>{c.mode * 10 + 1}) << c.state;
    EXPECT_EQ(state, c.stateAfter) << c.state;
  }
}

TEST_F(VirtualScreenTest, RasterWrappersDrawIntoVs2) {
  int state = 1;
  // The wrapper reaches its state through this global, which points at a local here, so it must be
  // cleared before the test returns. EXPECT does not leave the test on failure, so the reset at
  // the end is still reached.
  g_pnRasterState = &state;
  Fill(g_pVs1, 5);
  vsClear(g_pVs2, 0);
  EXPECT_EQ(vsRasterShake(g_pVs1, 1), 0);  // started
  EXPECT_EQ(state, 2);
  EXPECT_EQ(Px(g_pVs2, 640, 360)[2], 5);  // the picture reached vs2
  state = 3;
  EXPECT_EQ(vsRasterShake(g_pVs1, 1), 1);  // stopping: the shake runs down at once
  EXPECT_EQ(state, 0);
  g_pnRasterState = nullptr;
}

}  // namespace
