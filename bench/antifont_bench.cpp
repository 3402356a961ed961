// The glyph renderer over the installed default face: a cache hit and a cache miss per glyph,
// and a 24 x 20 page of outlined text (outline 2: sixteen outline copies and the character).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/CAntiFont.h"
#include "platform/font.h"

namespace {

struct DefaultFace {
  DefaultFace() {
    font.Init(nullptr, nullptr);
    plat::LOGFONTA lf = {};
    lf.lfHeight = 20;
    lf.lfWeight = 400;
    lf.lfCharSet = plat::SHIFTJIS_CHARSET;
    std::strcpy(lf.lfFaceName, "ＭＳ ゴシック");
    plat::HDC dc = plat::CreateCompatibleDC(nullptr);
    plat::HFONT f = plat::CreateFontIndirectA(&lf);
    plat::SelectObject(dc, f);
    font.SetFont(&lf, dc);
    dc->font = nullptr;
    plat::DeleteObject(f);
    plat::DeleteDC(dc);
  }
  CAntiFont font;
};

// Kana and kanji of a typical page, two bytes each.
const std::string kText = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"
                          "ニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを見た。";

void BM_GlyphCacheHit(benchmark::State& state) {
  DefaultFace f;
  uint8_t* mask;
  f.font.GetGlyph(0x82A0, "\x82\xA0", &mask);
  for (auto _ : state) benchmark::DoNotOptimize(f.font.GetGlyph(0x82A0, "\x82\xA0", &mask));
}
BENCHMARK(BM_GlyphCacheHit);

void BM_GlyphCacheMiss(benchmark::State& state) {
  DefaultFace f;
  uint8_t* mask;
  for (auto _ : state) {
    f.font.FreeCache();
    benchmark::DoNotOptimize(f.font.GetGlyph(0x88A0, "\x88\xA0", &mask));
  }
}
BENCHMARK(BM_GlyphCacheMiss);

void BM_OutlinedPage(benchmark::State& state) {
  DefaultFace f;
  std::vector<uint8_t> frame(1280 * 720 * 4);
  const int offsets[8][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, 1}, {-1, 0}, {1, 0}, {0, -1}};
  for (auto _ : state) {
    size_t at = 0;
    for (int row = 0; row < 20; ++row)
      for (int col = 0; col < 24; ++col, at = (at + 2) % kText.size()) {
        const char* ch = kText.c_str() + at;
        int x = 40 + col * 20, y = 40 + row * 24;
        for (int r = 1; r <= 2; ++r)
          for (auto& o : offsets) f.font.DrawText(x + o[0] * r, ch, frame.data(), 0x000000, y + o[1] * r, 2);
        f.font.DrawText(x, ch, frame.data(), 0xFFFFFF, y, 2);
      }
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_OutlinedPage);

}  // namespace
