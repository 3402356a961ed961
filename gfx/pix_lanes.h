#pragma once
// The 16-bit lane arithmetic of the MMX paths, four pixels (or two) per step. Every lane holds
// one channel byte widened to 16 bits; products keep their low 16 bits, shifts are arithmetic and
// results are packed back to bytes with unsigned saturation. Written with SSE2 (the x86-64
// baseline), with AVX2 eight pixels per step for processors that have it (chosen at run time, see
// PixWideLanes), and, elsewhere, as the same arithmetic one lane at a time.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define ZOR_PIX_SSE2 1
#endif
#if ZOR_PIX_SSE2 && defined(__GNUC__)
#include <immintrin.h>
#define ZOR_PIX_AVX2 1
// Functions using the eight-pixel lanes; they run only when PixWideLanes() is true.
#define ZOR_AVX2 __attribute__((target("avx2")))
#endif

// Whether the MMX paths use the eight-pixel AVX2 lanes: chosen once from the processor.
bool PixWideLanes();
// Test hook: asks for the wide lanes on or off; returns what is in force (off when the processor
// lacks AVX2).
bool PixSetWideLanes(bool on);

namespace pixlanes {

// The per-step arithmetic of a kernel at both widths: one overload on __m128i, one (a ZOR_AVX2
// lambda) on __m256i.
template <class... F>
struct Lanes : F... {
  using F::operator()...;
};
template <class... F>
Lanes(F...) -> Lanes<F...>;

// One channel of the lane blend: d + ((s - d) * f >> 7), f the halved factor, saturated.
inline uint8_t BlendLane(int s, int d, int f) {
  int16_t prod = static_cast<int16_t>((s - d) * f);
  int v = d + (prod >> 7);
  return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}
inline uint8_t AddSat(int a, int b) { return static_cast<uint8_t>(a + b > 255 ? 255 : a + b); }
inline uint8_t SubSat(int a, int b) { return static_cast<uint8_t>(a - b < 0 ? 0 : a - b); }

#if ZOR_PIX_SSE2
inline __m128i Load4(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store4(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Load2(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline void Store2(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

// Four packed pixels as two vectors of 16-bit lanes: even holds B and R, odd G and A, so pixel
// i's four channels sit in 32-bit lane i of both.
inline __m128i Even16(__m128i v) { return _mm_and_si128(v, _mm_set1_epi16(0x00FF)); }
inline __m128i Odd16(__m128i v) { return _mm_srli_epi16(v, 8); }

// One factor per pixel (below 65536, in its 32-bit lane) copied into both 16-bit lanes.
inline __m128i SpreadFactors(__m128i f32) { return _mm_or_si128(f32, _mm_slli_epi32(f32, 16)); }
// The halved source alpha (a >> 1) of each of four packed pixels, spread.
inline __m128i AlphaFactors(__m128i s) { return SpreadFactors(_mm_srli_epi32(s, 25)); }

// d + ((s - d) * f >> 7) on 16-bit lanes: the product keeps its low 16 bits, the shift is
// arithmetic.
inline __m128i Blend16(__m128i s16, __m128i d16, __m128i f16) {
  const __m128i prod = _mm_mullo_epi16(_mm_sub_epi16(s16, d16), f16);
  return _mm_add_epi16(d16, _mm_srai_epi16(prod, 7));
}
// The lane blend of four packed pixels with spread factors f. With f at most 127 the result
// lies between d and s, so packing it back needs no saturation step.
inline __m128i BlendPixels(__m128i s, __m128i d, __m128i f) {
  const __m128i even = Blend16(Even16(s), Even16(d), f), odd = Blend16(Odd16(s), Odd16(d), f);
  return _mm_or_si128(even, _mm_slli_epi16(odd, 8));
}
// Widening to 16-bit lanes in pixel order (for kernels that mix factors per pixel pair).
inline __m128i Lo16(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i Hi16(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
#endif

#if ZOR_PIX_AVX2
// The same lane arithmetic on eight packed pixels, each 128-bit half as above.
ZOR_AVX2 inline __m256i Load8(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
ZOR_AVX2 inline void Store8(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
ZOR_AVX2 inline __m256i Even16(__m256i v) { return _mm256_and_si256(v, _mm256_set1_epi16(0x00FF)); }
ZOR_AVX2 inline __m256i Odd16(__m256i v) { return _mm256_srli_epi16(v, 8); }
ZOR_AVX2 inline __m256i SpreadFactors(__m256i f32) { return _mm256_or_si256(f32, _mm256_slli_epi32(f32, 16)); }
ZOR_AVX2 inline __m256i AlphaFactors(__m256i s) { return SpreadFactors(_mm256_srli_epi32(s, 25)); }
ZOR_AVX2 inline __m256i Blend16(__m256i s16, __m256i d16, __m256i f16) {
  const __m256i prod = _mm256_mullo_epi16(_mm256_sub_epi16(s16, d16), f16);
  return _mm256_add_epi16(d16, _mm256_srai_epi16(prod, 7));
}
ZOR_AVX2 inline __m256i BlendPixels(__m256i s, __m256i d, __m256i f) {
  const __m256i even = Blend16(Even16(s), Even16(d), f), odd = Blend16(Odd16(s), Odd16(d), f);
  return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
}
#endif

}  // namespace pixlanes
