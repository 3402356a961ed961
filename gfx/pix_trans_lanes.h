#pragma once
// The vector paths of the averaging transitions (blur, smears, mosaic), taken when the
// destination's MMX flag is set. They compute the plain paths' pixels exactly: sums are kept in
// 16- or 32-bit lanes that cannot overflow, and each truncating division sum / n is done as
// trunc((sum + 0.5) * (1 / n)) in single precision, which is exact for every n up to 1600 and
// sum up to 255 n (checked for all of them by the tests).
#include <cstdint>

#include "gfx/CBuffer.h"

namespace pixtrans {

// The largest pixel count a vector average divides by (a 40 x 40 mosaic block).
constexpr int kMaxLaneCount = 1600;
// trunc(sum / n) the vector way, for 1 <= n <= kMaxLaneCount and 0 <= sum <= 255 n.
int LaneQuotient(int sum, int n);

// The box blur of radius r (2 to 320) over the whole picture; src may be dst.
void BlurRowsLanes(CBuffer* dst, const CBuffer* src, int r);
// One row of runs: fills count pixels from d with the averages of the runs of s whose lengths
// come from the shared generator in order (L as PixTransSmearH's); d may be s.
void SmearRowLanes(uint8_t* d, const uint8_t* s, int count, int L);
// The second and third passes of PixTransSmearV over the marked run ends (one byte per pixel,
// rows of W bytes).
void SmearColumnsLanes(CBuffer* dst, const CBuffer* src, const uint8_t* runEnds);
// The whole mosaic with blocks of b pixels.
void MosaicLanes(CBuffer* dst, const CBuffer* src, int b);

}  // namespace pixtrans
