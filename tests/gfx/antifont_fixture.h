#pragma once
// A glyph renderer of its own per test, fonts from the deterministic test glyph source.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/app_base.h"
#include "gfx/CAntiFont.h"
#include "platform/font.h"
#include "platform/font_test_source.h"

namespace zor_test {

inline plat::LOGFONTA MakeLogFont(const char* face, int height, int weight = 400) {
  plat::LOGFONTA lf = {};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = plat::SHIFTJIS_CHARSET;
  std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  return lf;
}

// A memory context with a font at its normal size selected, as a screen's context is.
class MeasureDC {
 public:
  explicit MeasureDC(const plat::LOGFONTA& lf) : dc_(plat::CreateCompatibleDC(nullptr)), font_(plat::CreateFontIndirectA(&lf)) {
    plat::SelectObject(dc_, font_);
  }
  ~MeasureDC() {
    dc_->font = nullptr;
    plat::DeleteObject(font_);
    plat::DeleteDC(dc_);
  }
  plat::HDC get() const { return dc_; }

 private:
  plat::HDC dc_;
  plat::HFONT font_;
};

class AntiFontTest : public ::testing::Test {
 protected:
  void SetUp() override { Select({plat::DefaultTestFace()}); }
  void TearDown() override {
    font_.reset();
    plat::UseInstalledGlyphSource();
    g_cApp.m_bUseMMX = 0;
  }

  // Selects the faces and makes a fresh renderer.
  void Select(std::vector<plat::TestFace> faces) {
    font_.reset();
    plat::UseTestGlyphSource(std::move(faces));
    font_ = std::make_unique<CAntiFont>();
    font_->Init(nullptr, nullptr);
  }
  // SetFont as a screen does: measured on a context with the font at its normal size.
  void SetFont(const char* face, int height, int weight = 400) {
    plat::LOGFONTA lf = MakeLogFont(face, height, weight);
    MeasureDC dc(lf);
    font_->SetFont(&lf, dc.get());
  }
  int CacheCount() const {
    int n = 0;
    for (GlyphNode* g = font_->m_pCacheHead->next; g; g = g->next) ++n;
    return n;
  }
  // Red byte of displayed row r, column c of the renderer's surface.
  int SurfaceRed(int c, int r) const { return font_->m_pSurfaceBits[(255 - r) * 768 + 3 * c + 2]; }

  static std::vector<uint8_t> Frame(uint32_t fill = 0) {
    std::vector<uint8_t> f(1280 * 720 * 4);
    for (size_t i = 0; i < f.size(); i += 4) std::memcpy(&f[i], &fill, 4);
    return f;
  }

  std::unique_ptr<CAntiFont> font_;
};

}  // namespace zor_test
