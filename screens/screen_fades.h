#pragma once
// The two kinds of fade step the screens share, over whole 1280 x 720 32-bit pictures: through a
// row of the fade table (every byte, alpha too, becomes fade[a][byte]) and the cross-fade through
// a blend slice (each byte becomes fade[a][new] + fade[255 - a][old], at most 255).
#include <cstdint>

#include "gfx/CBuffer.h"

// The step time of the fades of the screens (the gallery viewer and the status screen use 33).
constexpr unsigned kScreenFadeStepMs = 15;

// The game object's fade table is 256 rows of 256 bytes; its blend table follows it directly,
// one 64 KB slice per alpha.
inline const uint8_t* FadeRow(const uint8_t* fadeTable, int a) { return fadeTable + 256 * a; }
inline const uint8_t* BlendSlice(const uint8_t* fadeTable, int a) { return fadeTable + 65536 * (a + 1); }

// dst := fade[a][src] for every byte of the picture.
void FadeTableStep(CBuffer* dst, const CBuffer* src, const uint8_t* fadeRow);
// dst := the blend of the new picture over the old one through the slice.
void CrossFadeStep(CBuffer* dst, const CBuffer* newPicture, const CBuffer* oldPicture, const uint8_t* slice);
