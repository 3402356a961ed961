/*
 * Precomputes per-pixel arithmetic for blending; BuildFadeTable must run before BuildBlendTable,
 * which adds up finished fade rows.
 */
#include "app/blend_tables.h"

#include "base/heap.h"

uint8_t** g_ppAlphaTable = nullptr;

void BuildFadeTable(uint8_t (*fade)[256]) {
  for (int a = 0; a < 256; ++a)
    for (int x = 0; x < 256; ++x) fade[a][x] = static_cast<uint8_t>((x * (a + 1)) >> 8);
}

void BuildBlendTable(uint8_t (*fade)[256]) {
  // The caller's buffer must hold 65,536 fade bytes and 256 x 65,536 blend bytes in one piece.
  uint8_t* out = &fade[0][0] + 256 * 256;
  for (int a = 0; a < 256; ++a) {
    const uint8_t* src = fade[a];
    const uint8_t* dst = fade[255 - a];
    for (int s = 0; s < 256; ++s)
      for (int d = 0; d < 256; ++d) {
        // The weights a + 1 and 256 - a total 257: at a = 127, s = d = 255 gives 127 + 128 = 255.
        int v = src[s] + dst[d];
        *out++ = static_cast<uint8_t>(v > 255 ? 255 : v);
      }
  }
}

void BuildAlphaTable() {
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) g_ppAlphaTable[a][b] = static_cast<uint8_t>(a * b / 255);
}

void MakeAlphaTable() {
  if (g_ppAlphaTable) return;
  g_ppAlphaTable = static_cast<uint8_t**>(ZorAlloc(256 * sizeof(uint8_t*)));
  for (int a = 0; a < 256; ++a) g_ppAlphaTable[a] = static_cast<uint8_t*>(ZorAlloc(256));
  BuildAlphaTable();
}

void FreeAlphaTable() {
  if (!g_ppAlphaTable) return;
  for (int a = 0; a < 256; ++a) ZorFree(g_ppAlphaTable[a]);
  ZorFree(g_ppAlphaTable);
  g_ppAlphaTable = nullptr;
}
