/*
 * Supplies glyphs that are solid boxes and picks which glyph source is current. Installing a list
 * of test faces makes new fonts and family listings come from it, until the installed source is
 * chosen again. Opening a face turns the requested height into an em size, and the resulting face
 * scales its boxes from design units to pixels.
 */
#include "platform/font_test_source.h"

#include <algorithm>
#include <memory>

#include "platform/cp932.h"
#include "platform/font_source.h"

namespace plat {

namespace {

int FloorDiv(long long a, long long b) {
  long long q = a / b;
  // C++ division truncates toward zero, so -1 / 16 would give 0; the correction makes it -1.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

bool IsCp932Code(unsigned code) {
  // A lead byte on its own is no character.
  if (code < 0x100) return !IsLeadByte(static_cast<unsigned char>(code));
  if (code > 0xFFFF) return false;
  unsigned char lead = static_cast<unsigned char>(code >> 8), trail = static_cast<unsigned char>(code);
  return IsLeadByte(lead) && trail >= 0x40 && trail != 0x7F && trail <= 0xFC;
}

class TestSizedFace : public SizedFace {
 public:
  TestSizedFace(const TestFace& face, int em) : face_(face), em_(em) {
    metrics_.emPixels = em;
    metrics_.ascent = Scale(face.ascent);
    metrics_.descent = Scale(face.descent);
    metrics_.aveCharWidth = Scale(face.halfWidth.advance);
    metrics_.maxCharWidth = Scale(face.fullWidth.advance);
    metrics_.weight = face.weight;
    metrics_.fixedPitch = face.fixedPitch;
  }
  const FaceMetrics& Metrics() const override { return metrics_; }

  bool Measure(unsigned code, GlyphImage* out) override {
    if (!IsCp932Code(code)) return false;
    const TestGlyph& g = Find(code);
    *out = GlyphImage{};
    out->advance = Scale(g.advance);
    int l = Scale(g.left), t = Scale(g.top), r = Scale(g.right), b = Scale(g.bottom);
    // Rounding can collapse a small box: at em 1, units 1 and 15 of 16 both scale to 0, leaving an
    // advance without ink.
    if (r > l && b > t) {
      out->left = l;
      out->top = t;
      out->width = r - l;
      out->rows = b - t;
    }
    return true;
  }

  bool Render(unsigned code, bool, GlyphImage* out) override {
    if (!Measure(code, out)) return false;
    // Measure has set the size. Boxes are solid, so the bilevel flag makes no difference.
    out->coverage.assign(static_cast<size_t>(out->width) * out->rows, 255);
    return true;
  }

 private:
  int Scale(int units) const { return FloorDiv(static_cast<long long>(units) * em_, face_.unitsPerEm); }
  const TestGlyph& Find(unsigned code) const {
    for (const TestGlyph& g : face_.glyphs)
      if (g.code == code) return g;
    return code < 0x100 ? face_.halfWidth : face_.fullWidth;
  }

  // A copy, so a font keeps working after the source it came from is replaced.
  TestFace face_;
  int em_;
  FaceMetrics metrics_;
};

class TestGlyphSource : public GlyphSource {
 public:
  explicit TestGlyphSource(std::vector<TestFace> faces) : faces_(std::move(faces)) {}

  std::unique_ptr<SizedFace> Open(const FaceRequest& request) override {
    // Relies on a non-empty list, which UseTestGlyphSource provides.
    const TestFace* face = &faces_.front();
    for (const TestFace& f : faces_)
      if (CompareNoCase(f.name.c_str(), request.face.c_str()) == 0) {
        face = &f;
        break;
      }
    int cell = std::max(1, face->ascent + face->descent);
    long long em = 16;
    if (request.height < 0) em = -static_cast<long long>(request.height);
    // Rounds to nearest: height 24 with 16 units per em and a cell of 18 is 393 / 18, so em 21.
    if (request.height > 0) em = (static_cast<long long>(request.height) * face->unitsPerEm + cell / 2) / cell;
    // Past 4096 pixels a box would be gigabytes of coverage: no such font.
    if (em < 1 || em > 4096 || face->unitsPerEm < 1) return nullptr;
    return std::make_unique<TestSizedFace>(*face, static_cast<int>(em));
  }

  std::vector<FamilyInfo> Families() override {
    std::vector<FamilyInfo> out;
    for (const TestFace& f : faces_) out.push_back({f.name, f.japanese, f.fixedPitch, f.outline});
    return out;
  }

 private:
  std::vector<TestFace> faces_;
};

// Null means the installed faces are current.
std::unique_ptr<TestGlyphSource> g_testSource;

}  // namespace

TestFace DefaultTestFace() {
  TestFace f;
  f.glyphs.push_back({0x20, 8, 0, 0, 0, 0});
  f.glyphs.push_back({0x8140, 16, 0, 0, 0, 0});
  return f;
}

void UseTestGlyphSource(std::vector<TestFace> faces) {
  if (faces.empty()) faces.push_back(DefaultTestFace());
  g_testSource = std::make_unique<TestGlyphSource>(std::move(faces));
}

void UseInstalledGlyphSource() { g_testSource.reset(); }
bool TestGlyphSourceActive() { return g_testSource != nullptr; }

GlyphSource& CurrentGlyphSource() {
  if (g_testSource) return *g_testSource;
  return InstalledGlyphSource();
}

}  // namespace plat
