/*
 * Sets errno by hand and reads back the boxes the headless platform collected, covering a zero
 * code that stays silent and a nonzero one that is reported.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "base/error_box.h"
#include "platform/headless/driver.h"

namespace {

TEST(ErrorBox, LastErrorBoxShowsTheCodeOnlyWhenThereIsOne) {
  errno = 0;
  ShowLastErrorBox();
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
  errno = ENOENT;
  ShowLastErrorBox();
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ZOR");
  // ENOENT is 2, which gives the number in the text.
  EXPECT_EQ(boxes[0].text, "LastErrorコード No.2");
  EXPECT_EQ(boxes[0].type, plat::MB_ICONEXCLAMATION);
}

}  // namespace
