// CAntiFont::DrawText with random text, positions, heights (-70..70) and both blend paths, over
// the deterministic test glyph source.
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/app_base.h"
#include "gfx/CAntiFont.h"
#include "platform/font.h"
#include "platform/font_test_source.h"
#include "platform/headless/driver.h"

namespace {

struct Harness {
  Harness() : frame(1280 * 720 * 4) {
    plat::TestFace prop = plat::DefaultTestFace();
    prop.name = "Prop";
    prop.fixedPitch = false;
    prop.glyphs.push_back({0x815C, 40, -8, -8, 48, 40});  // ink past its cell on every side
    plat::TestFace meiryo = plat::DefaultTestFace();
    meiryo.name = "メイリオ";
    plat::UseTestGlyphSource({plat::DefaultTestFace(), prop, meiryo});
    font.Init(nullptr, nullptr);
  }
  CAntiFont font;
  std::vector<uint8_t> frame;
};

int Read16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  if (size < 8) return 0;
  const char* faces[] = {"TestGothic", "Prop", "メイリオ"};
  plat::LOGFONTA lf = {};
  lf.lfHeight = static_cast<int>(data[4] % 141) - 70;
  lf.lfWeight = 400;
  lf.lfCharSet = plat::SHIFTJIS_CHARSET;
  std::strcpy(lf.lfFaceName, faces[data[5] % 3]);
  plat::HDC dc = plat::CreateCompatibleDC(nullptr);
  plat::HFONT measure = plat::CreateFontIndirectA(&lf);
  plat::SelectObject(dc, measure);
  h.font.SetFont(&lf, dc);
  dc->font = nullptr;
  plat::DeleteObject(measure);
  plat::DeleteDC(dc);
  plat::headless::ClearBoxes();
  g_cApp.m_bUseMMX = data[6] & 1;
  // The text with one byte past it: a last character is drawn whole.
  std::vector<char> text(data + 8, data + size);
  text.push_back(0);
  int count = static_cast<int>(text.size()) - 1 - (data[7] & 1);
  h.font.DrawText(Read16(data), text.data(), h.frame.data(), 0x00FFFFFF, Read16(data + 2), count);
  g_cApp.m_bUseMMX = 0;
  return 0;
}
