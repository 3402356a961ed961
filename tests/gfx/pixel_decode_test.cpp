#include "gfx/pixel_decode.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/picture_writer.h"

namespace {

using zor_test::Rgba;
using zor_test::RunStream;

std::vector<Rgba> DecodeColour(const std::vector<uint8_t>& stream, int w, int h, size_t* done = nullptr) {
  std::vector<Rgba> out(static_cast<size_t>(w) * h, Rgba{9, 9, 9, 9});
  size_t n = DecodeColourRuns(stream.data(), stream.size(), TightTarget(reinterpret_cast<uint8_t*>(out.data()), w, h));
  if (done) *done = n;
  return out;
}

TEST(ColourRuns, ZeroRunOfFourEndsInsideTheSecondPixel) {
  // 0,4: pixel 0 transparent black and pixel 1's blue 0; the next code continues pixel 1.
  auto s = RunStream().Zero(4).Single(0x80, 20).Single(0x90, 30).Bytes();
  size_t done = 0;
  auto px = DecodeColour(s, 2, 1, &done);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(px[0], (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(px[1], (Rgba{0, 20, 30, 0x90}));  // alpha from the code that wrote the third byte
}

TEST(ColourRuns, CopiedRunStraddlesPixelsAndTakesAlpha255AtEachThirdByte) {
  auto s = RunStream().Single(7, 1).Copy({2, 3, 4, 5}).Zero(1).Bytes();
  auto px = DecodeColour(s, 2, 1);
  EXPECT_EQ(px[0], (Rgba{1, 2, 3, 255}));
  EXPECT_EQ(px[1], (Rgba{4, 5, 0, 0}));
}

TEST(ColourRuns, CountZeroProducesNothing) {
  auto s = RunStream().Zero(0).Copy({}).Copy({1, 2, 3}).Bytes();
  auto px = DecodeColour(s, 1, 1);
  EXPECT_EQ(px[0], (Rgba{1, 2, 3, 255}));
}

TEST(ColourRuns, StopAtTheEndOfThePictureAndAtTheEndOfTheData) {
  // More than the picture holds: the second row of a 1x1 target is never written.
  std::vector<Rgba> out(2, Rgba{9, 9, 9, 9});
  auto s = RunStream().Copy({1, 2, 3, 4, 5, 6}).Bytes();
  EXPECT_EQ(DecodeColourRuns(s.data(), s.size(), TightTarget(reinterpret_cast<uint8_t*>(out.data()), 1, 1)), 1u);
  EXPECT_EQ(out[1], (Rgba{9, 9, 9, 9}));

  // A copied run whose count passes the end of the data copies what is there.
  std::vector<uint8_t> cut = {255, 200, 1, 2, 3, 4};
  size_t done = 0;
  auto px = DecodeColour(cut, 2, 1, &done);
  EXPECT_EQ(done, 1u);
  EXPECT_EQ(px[0], (Rgba{1, 2, 3, 255}));
  // A code without its byte is dropped.
  EXPECT_EQ(DecodeColour({0x40}, 1, 1)[0], (Rgba{9, 9, 9, 9}));
}

TEST(ColourRuns, RowsFollowThePitch) {
  std::vector<uint8_t> block(2 * 12, 0xEE);
  auto s = zor_test::EncodeColourRuns({{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {10, 11, 12, 255}});
  PixelTarget t{block.data(), 2, 2, 12};
  EXPECT_EQ(DecodeColourRuns(s.data(), s.size(), t), 4u);
  EXPECT_EQ(block[8], 0xEE);  // the gap after each row is left alone
  EXPECT_EQ(block[12], 7);
}

TEST(ColourRuns, EncoderRoundTrip) {
  auto px = zor_test::PatternPixels(37, 11, 3);
  auto s = zor_test::EncodeColourRuns(px);
  EXPECT_EQ(DecodeColour(s, 37, 11), px);
}

TEST(IndexRuns, PlanesAndPixels) {
  // 0,3: three transparent pixels; 255,2: two opaque; 0x40: one of alpha 0x40.
  auto s = RunStream().Zero(3).Copy({5, 6}).Single(0x40, 7).Bytes();
  std::vector<uint8_t> index(6, 99), alpha(6, 99);
  EXPECT_EQ(DecodeIndexRunsToPlanes(s.data(), s.size(), index.data(), alpha.data(), 6), 6u);
  EXPECT_EQ(index, (std::vector<uint8_t>{0, 0, 0, 5, 6, 7}));
  EXPECT_EQ(alpha, (std::vector<uint8_t>{0, 0, 0, 255, 255, 0x40}));

  std::vector<uint8_t> palette(1024, 0);
  for (int i = 0; i < 256; ++i) palette[4 * i] = static_cast<uint8_t>(i + 100), palette[4 * i + 1] = 1, palette[4 * i + 2] = 2;
  std::vector<Rgba> px(6);
  DecodeIndexRunsToPixels(s.data(), s.size(), palette.data(), TightTarget(reinterpret_cast<uint8_t*>(px.data()), 3, 2));
  EXPECT_EQ(px[0], (Rgba{100, 1, 2, 0}));  // a transparent run takes entry 0's colour
  EXPECT_EQ(px[4], (Rgba{106, 1, 2, 255}));
  EXPECT_EQ(px[5], (Rgba{107, 1, 2, 0x40}));
}

TEST(IndexRuns, BoundedByPictureAndData) {
  auto s = RunStream().Zero(200).Copy({1, 2, 3}).Bytes();
  std::vector<uint8_t> index(4, 99), alpha(4, 99);
  EXPECT_EQ(DecodeIndexRunsToPlanes(s.data(), s.size(), index.data(), alpha.data(), 4), 4u);
  std::vector<uint8_t> cut = {255, 9, 1, 2};
  std::fill(index.begin(), index.end(), 99);
  EXPECT_EQ(DecodeIndexRunsToPlanes(cut.data(), cut.size(), index.data(), alpha.data(), 4), 2u);
  EXPECT_EQ(index[2], 99);
}

TEST(ClearPixelsFrom, ClearsTheRestRowByRow) {
  std::vector<uint8_t> block(3 * 2 * 4, 0xAA);
  ClearPixelsFrom(TightTarget(block.data(), 3, 2), 2);
  for (size_t i = 0; i < block.size(); ++i) EXPECT_EQ(block[i], i < 8 ? 0xAA : 0) << i;
}

}  // namespace
