#include <gtest/gtest.h>

#include "app/CDrawRect.h"

namespace {

bool Same(const plat::RECT& a, const plat::RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Source and destination are united separately; an empty rectangle adds nothing, also when it was
// the first one stored; taking the rectangles out resets the collector.
TEST(CDrawRect, UnionsOfSourceAndDestination) {
  CFrameDrawRect r;
  EXPECT_FALSE(r.Valid());
  r.Add(100, 50, 0, 0, 0, 20);  // empty: stored, and valid
  EXPECT_TRUE(r.Valid());
  r.Add(10, 20, 30, 40, 5, 6);
  EXPECT_TRUE(Same(r.Destination(), {10, 20, 15, 26}));
  EXPECT_TRUE(Same(r.Source(), {30, 40, 35, 46}));
  r.Add(200, 0, 0, 300, 10, 1);
  EXPECT_TRUE(Same(r.Destination(), {10, 0, 210, 26}));
  EXPECT_TRUE(Same(r.Source(), {0, 40, 35, 301}));
  r.Add(500, 500, 500, 500, 7, 0);  // empty: no change
  EXPECT_TRUE(Same(r.Destination(), {10, 0, 210, 26}));
  plat::RECT src, dst;
  r.GetAndReset(&src, &dst);
  EXPECT_TRUE(Same(dst, {10, 0, 210, 26}));
  EXPECT_TRUE(Same(src, {0, 40, 35, 301}));
  EXPECT_FALSE(r.Valid());
  EXPECT_TRUE(Same(r.Source(), {0, 0, 0, 0}));
  // The first rectangle after a reset is stored as it is, not united with the old zeros.
  r.Add(600, 300, 600, 300, 10, 10);
  EXPECT_TRUE(Same(r.Destination(), {600, 300, 610, 310}));
}

}  // namespace
