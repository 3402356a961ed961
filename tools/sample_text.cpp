/*
 * Turns a string into one plane of glyph coverage, then blends it into a Canvas twice, first
 * widened as an edge and then as the ink. Label chooses the colours from the mean of the target
 * rectangle and hands over to LabelIn, which does the drawing. A failure is printed and also kept
 * in s_failed, which is never cleared, so one question after all the drawing covers every label.
 */
#include "tools/sample_text.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/font_source.h"

namespace sample {

namespace {

// The face the game's message font resolves to (res/fonts.conf).
constexpr const char* kFace = "IPAGothic";
bool s_failed = false;

double Linear(uint8_t v) {
  const double s = v / 255.0;
  return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}
double Luminance(Rgba c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

// A cover of 0 keeps the lower value and 255 gives the upper one exactly; 100 under 200 at cover
// 128 becomes 38300 / 255 = 150.
uint8_t Mix(uint8_t under, uint8_t over, int cover) { return static_cast<uint8_t>((under * (255 - cover) + over * cover) / 255); }

void Blend(Rgba& p, Rgba ink, int cover) {
  if (cover <= 0) return;
  p.r = Mix(p.r, ink.r, cover);
  p.g = Mix(p.g, ink.g, cover);
  p.b = Mix(p.b, ink.b, cover);
  p.a = static_cast<uint8_t>(std::max<int>(p.a, cover));
}

// The text's coverage: one plane the size of its run of glyphs.
struct Coverage {
  int w = 0, h = 0;
  std::vector<uint8_t> v;
};

bool Rasterise(std::u8string_view text, int size, Coverage* out) {
  std::unique_ptr<plat::SizedFace> face = plat::InstalledGlyphSource().Open({kFace, -size, 400, false});
  if (!face) {
    std::fprintf(stderr, "zor_makesample: the face %s cannot be opened\n", kFace);
    return false;
  }
  const std::string cp = plat::Utf8ToCp932(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  struct Placed {
    plat::GlyphImage g;
    int pen;
  };
  std::vector<Placed> glyphs;
  int pen = 0;
  for (size_t i = 0; i < cp.size();) {
    const size_t n = plat::CharLen(cp.data() + i, cp.data() + cp.size());
    unsigned code = static_cast<unsigned char>(cp[i]);
    // The lead byte is the high one: は is 0x82 0xCD in CP932, so the code is 130 * 256 + 205 =
    // 33485.
    if (n == 2) code = code * 256 + static_cast<unsigned char>(cp[i + 1]);
    i += n;
    Placed p{{}, pen};
    // The index has already moved on, so a glyph that cannot be rendered is left out without a gap
    // and the loop still ends.
    if (!face->Render(code, false, &p.g)) continue;
    pen += p.g.advance;
    glyphs.push_back(std::move(p));
  }
  const plat::FaceMetrics& m = face->Metrics();
  // The width is the sum of the advances, not the extent of the ink, so strokes reaching past
  // either end are clipped below.
  out->w = pen;
  out->h = m.ascent + m.descent;
  out->v.assign(static_cast<size_t>(out->w) * out->h, 0);
  for (const Placed& p : glyphs)
    for (int j = 0; j < p.g.rows; ++j)
      for (int i = 0; i < p.g.width; ++i) {
        const int x = p.pen + p.g.left + i, y = p.g.top + j;
        if (x < 0 || y < 0 || x >= out->w || y >= out->h) continue;
        uint8_t& v = out->v[static_cast<size_t>(y) * out->w + x];
        v = std::max(v, p.g.coverage[static_cast<size_t>(j) * p.g.width + i]);
      }
  return true;
}

Rgba MeanIn(const Canvas& c, int x, int y, int w, int h) {
  long sum[3] = {0, 0, 0}, n = 0;
  for (int j = std::max(0, y); j < std::min(c.h, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(c.w, x + w); ++i) {
      const Rgba p = c.at(i, j);
      sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, ++n;
    }
  // A rectangle wholly off the canvas has no pixels to average; black avoids the division by zero
  // and leads Label to white ink.
  if (n == 0) return Opaque(0, 0, 0);
  return Opaque(static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n));
}

}  // namespace

double ContrastRatio(Rgba a, Rgba b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool AnyLabelFailed() { return s_failed; }

bool LabelIn(Canvas& c, int x, int y, int w, int h, std::u8string_view text, int size, Rgba ink, Rgba edge,
             int edgeWidth, Align align) {
  Coverage cov;
  if (!Rasterise(text, size, &cov)) return !(s_failed = true);
  // Tested before any pixel is touched, so a refused label leaves the canvas unchanged. With an
  // edge of 2, a width of 104 admits 100 pixels of text.
  if (cov.w + 2 * edgeWidth > w) {
    std::fprintf(stderr, "zor_makesample: the label \"%.*s\" does not fit its %d pixels\n", static_cast<int>(text.size()),
                 reinterpret_cast<const char*>(text.data()), w);
    return !(s_failed = true);
  }
  // Left-set text starts edgeWidth further in, so that its edge, not its ink, begins at x.
  const int ox = align == Align::kCentre ? x + (w - cov.w) / 2 : x + edgeWidth, oy = y + (h - cov.h) / 2;
  auto at = [&](int i, int j) -> int {
    return i < 0 || j < 0 || i >= cov.w || j >= cov.h ? 0 : cov.v[static_cast<size_t>(j) * cov.w + i];
  };
  for (int j = -edgeWidth; j < cov.h + edgeWidth; ++j)
    for (int i = -edgeWidth; i < cov.w + edgeWidth; ++i) {
      const int px = ox + i, py = oy + j;
      if (px < 0 || py < 0 || px >= c.w || py >= c.h) continue;
      int around = 0;  // the edge: the coverage widened by its width
      // Takes the strongest coverage within a rounded disc: for width 2 the limit is 5, so an
      // offset of (2, 1) counts and (2, 2) does not.
      for (int dj = -edgeWidth; dj <= edgeWidth; ++dj)
        for (int di = -edgeWidth; di <= edgeWidth; ++di)
          if (di * di + dj * dj <= edgeWidth * edgeWidth + 1) around = std::max(around, at(i + di, j + dj));
      Rgba& p = c.at(px, py);
      Blend(p, edge, around);
      Blend(p, ink, at(i, j));
    }
  return true;
}

bool Label(Canvas& c, int x, int y, int w, int h, std::u8string_view text, int size, Align align) {
  const Rgba face = MeanIn(c, x, y, w, h);
  const Rgba white = Opaque(255, 255, 255), dark = Opaque(16, 16, 24);
  if (ContrastRatio(face, white) >= ContrastRatio(face, dark))
    return LabelIn(c, x, y, w, h, text, size, white, Opaque(24, 20, 32), 2, align);
  // At width 0 the edge pass still blends the glyph's own coverage, so it is given the ink's
  // colour to keep another tint off the rims.
  return LabelIn(c, x, y, w, h, text, size, dark, dark, 0, align);
}

}  // namespace sample
