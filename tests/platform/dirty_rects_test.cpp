// What a copy into a framebuffer changed and which rectangles a presentation uploads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/dirty_rects.h"

namespace {

using namespace plat;

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Writes rectangles as "left,top-right,bottom" for failure messages.
std::string Show(const std::vector<RECT>& rs) {
  std::string s;
  for (const RECT& r : rs)
    s += std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + " ";
  return s;
}

// Order counts as well as content. The size is asserted first because the loop indexes got by the
// length of want.
void ExpectRects(const std::vector<RECT>& got, const std::vector<RECT>& want) {
  ASSERT_EQ(got.size(), want.size()) << Show(got);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(Same(got[i], want[i])) << Show(got);
}

TEST(DirtyRects, ACopyReportsTheRunsOfRowsItChangedAndWritesEveryPixel) {
  // A width that is no multiple of the copy's 16-pixel steps.
  constexpr int W = 61, H = 48;
  // Changed rows that touch form one rectangle, as wide as the outermost changed columns; an
  // unchanged row ends it. In the last case columns 10 to 12 of row 5 and 2 to 4 of row 6 give
  // 2,5-12,7, which the offset (5, 7) moves to 7,12-17,14.
  struct Case {
    const char* what;
    std::vector<RECT> changes;  // in the copied picture
    std::vector<RECT> want;     // in the framebuffer (the copy lands at 5, 7)
  } cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{3, 4, 4, 5}}, {{8, 11, 9, 12}}},
      {"first and last pixel of a row", {{0, 2, 1, 3}, {W - 1, 2, W, 3}}, {{5, 9, 5 + W, 10}}},
      {"one pixel each side of a 16-pixel step", {{15, 1, 16, 2}, {48, 1, 49, 2}}, {{20, 8, 54, 9}}},
      {"the pixels at a 16-pixel step", {{16, 3, 17, 4}, {47, 3, 48, 4}}, {{21, 10, 53, 11}}},
      {"one pixel in the last step's remainder", {{W - 2, 4, W - 1, 5}}, {{5 + W - 2, 11, 5 + W - 1, 12}}},
      {"two bands of rows", {{10, 0, 20, 3}, {30, 40, 31, 48}}, {{15, 7, 25, 10}, {35, 47, 36, 55}}},
      {"touching rows, one run", {{10, 5, 12, 6}, {2, 6, 4, 7}}, {{7, 12, 17, 14}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Both pictures start with the same colour, so the pixels painted below are the whole
    // difference.
    std::vector<uint32_t> fb(100 * 80, 0x11223344u), pic(W * H, 0x11223344u);
    for (const RECT& r : k.changes)
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) pic[y * W + x] = 0x00ABCDEFu + static_cast<uint32_t>(x);
    std::vector<RECT> changed;
    // The source starts one byte into its buffer: rows need not be aligned.
    std::vector<uint8_t> bytes(pic.size() * 4 + 1);
    std::memcpy(bytes.data() + 1, pic.data(), pic.size() * 4);
    // The destination pitch is in pixels and the source pitch in bytes. The destination pointer
    // already stands at (5, 7); the 5 and 7 passed later place the reported rectangles in
    // framebuffer coordinates.
    CopyChanged(&fb[7 * 100 + 5], 100, bytes.data() + 1, W * 4, W, H, 5, 7, &changed);
    ExpectRects(changed, k.want);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) ASSERT_EQ(fb[(y + 7) * 100 + x + 5], pic[y * W + x]) << x << "," << y;
  }
}

TEST(DirtyRects, AFillOfTheColourThereChangesNothing) {
  std::vector<uint32_t> fb(32 * 32, 7);
  std::vector<RECT> changed;
  FillChanged(fb.data(), 32, 7, 32, 32, 0, 0, &changed);
  EXPECT_TRUE(changed.empty());
  // One pixel of another colour at x 9, y 5 must give a 1 x 1 rectangle, not the whole filled
  // area.
  fb[5 * 32 + 9] = 8;
  FillChanged(fb.data(), 32, 7, 32, 32, 0, 0, &changed);
  ExpectRects(changed, {{9, 5, 10, 6}});
  EXPECT_EQ(fb[5 * 32 + 9], 7u);
}

TEST(DirtyRects, TheListStaysSmall) {
  std::vector<RECT> rs;
  AddDirtyRect(&rs, {0, 0, 10, 10});
  AddDirtyRect(&rs, {2, 2, 5, 5});    // covered
  AddDirtyRect(&rs, {3, 3, 3, 9});    // empty
  ExpectRects(rs, {{0, 0, 10, 10}});
  // These rectangles lie apart, so with the first one the list would hold one more than the limit.
  // It collapses into a single bounding rectangle: the right edge comes from the last one added,
  // the bottom edge 10 from the first.
  for (int i = 1; i <= static_cast<int>(kMaxDirtyRects); ++i) AddDirtyRect(&rs, {i * 20, 0, i * 20 + 1, 1});
  ExpectRects(rs, {{0, 0, static_cast<LONG>(kMaxDirtyRects) * 20 + 1, 10}});
}

// Joining the two near squares uploads 18 x 8 = 144 pixels instead of 128, a small price for one
// upload less.
TEST(DirtyRects, UploadsMergeWhatCostsLittleAndKeepFarRectanglesApart) {
  struct Case {
    const char* what;
    std::vector<RECT> rects;
    std::vector<RECT> want;
  } cases[] = {
      {"clipped to the picture", {{-5, -5, 10, 10}, {1270, 710, 1300, 800}}, {{0, 0, 10, 10}, {1270, 710, 1280, 720}}},
      {"overlapping", {{0, 0, 100, 100}, {50, 50, 150, 150}}, {{0, 0, 150, 150}}},
      {"near small ones", {{0, 0, 8, 8}, {10, 0, 18, 8}}, {{0, 0, 18, 8}}},
      {"outside entirely", {{2000, 0, 2100, 10}}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ExpectRects(PlanUploads(k.rects, 1280, 720), k.want);
  }
  std::vector<RECT> many;
  // Ten small squares along the diagonal, all inside the picture. How they are grouped is left
  // open: the test asks for at most kMaxUploads rectangles, with every square wholly inside one of
  // them.
  for (int i = 0; i < 10; ++i) many.push_back({i * 120, i * 70, i * 120 + 10, i * 70 + 10});
  std::vector<RECT> ups = PlanUploads(many, 1280, 720);
  EXPECT_LE(ups.size(), kMaxUploads);
  for (const RECT& r : many) {
    bool inside = false;
    for (const RECT& u : ups)
      inside |= u.left <= r.left && u.top <= r.top && u.right >= r.right && u.bottom >= r.bottom;
    EXPECT_TRUE(inside) << Show({r});
  }
}

}  // namespace
