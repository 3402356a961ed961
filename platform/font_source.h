#pragma once
// Where glyphs come from. The font layer (platform/font.cpp) asks a glyph source for a face at a
// pixel size and for each character's outline rendered to coverage; the source is either the
// installed faces (FreeType and fontconfig) or the deterministic test source.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// A rendered character, in pixels relative to the top-left of its cell.
struct GlyphImage {
  int advance = 0;            // pen movement
  int left = 0, top = 0;      // position of the first coverage pixel
  int width = 0, rows = 0;
  std::vector<uint8_t> coverage;  // rows × width, 0 none .. 255 full
};

struct FaceMetrics {
  int ascent = 0, descent = 0;   // pixels above and below the baseline
  int emPixels = 0;              // the character height
  int aveCharWidth = 0, maxCharWidth = 0;
  int weight = 400;
  bool fixedPitch = false;
};

// One face at one size. Codes are CP932: lead byte × 256 + trail byte, or the single byte.
class SizedFace {
 public:
  virtual ~SizedFace() = default;
  virtual const FaceMetrics& Metrics() const = 0;
  // Ink box and advance of a character (no coverage); false when the code is not a character.
  virtual bool Measure(unsigned code, GlyphImage* out) = 0;
  // The character with its coverage; bilevel gives only 0 and 255.
  virtual bool Render(unsigned code, bool bilevel, GlyphImage* out) = 0;
};

struct FaceRequest {
  std::string face;   // CP932 face name as the program gives it
  int height = 0;     // lfHeight: positive cell height, negative em height, 0 the default
  int weight = 400;
  bool italic = false;
};

struct FamilyInfo {
  std::string name;   // CP932
  bool japanese = false;
  bool fixedPitch = false;
  bool outline = false;
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  virtual std::unique_ptr<SizedFace> Open(const FaceRequest& request) = 0;
  virtual std::vector<FamilyInfo> Families() = 0;
};

// The source new fonts are made from: the test source while a test has selected it, else the
// installed faces.
GlyphSource& CurrentGlyphSource();
GlyphSource& InstalledGlyphSource();

}  // namespace plat
