#pragma once
// The deterministic glyph source for tests: every character is one solid box with chosen
// widths, so layout and pixel tests do not depend on a font version. Geometry is given in
// design units and scaled to the font's em in pixels by floor(u × em / unitsPerEm).
#include <string>
#include <vector>

namespace plat {

struct TestGlyph {
  unsigned code = 0;            // CP932: lead byte × 256 + trail byte, or the single byte
  int advance = 0;              // units
  int left = 0, top = 0;        // inked box, units from the cell's top-left ...
  int right = 0, bottom = 0;    // ... exclusive; no ink when right <= left or bottom <= top
};

struct TestFace {
  std::string name = "TestGothic";  // CP932 face name (matched without regard to ASCII case)
  int unitsPerEm = 16;
  int ascent = 14, descent = 2;     // units; a positive height is the cell ascent + descent
  int weight = 400;
  bool fixedPitch = true;
  bool outline = true;
  bool japanese = true;
  std::vector<TestGlyph> glyphs;    // characters with a box of their own
  TestGlyph fullWidth = {0, 16, 1, 1, 15, 15};  // every other double-byte character
  TestGlyph halfWidth = {0, 8, 1, 3, 7, 15};    // every other single-byte character
};

// The default test face: boxes as above, the spaces 0x20 and 0x8140 without ink.
TestFace DefaultTestFace();

// Fonts made from now on come from these faces (a name that none has gets the first face);
// the families they list are these. An empty list selects the default test face alone.
void UseTestGlyphSource(std::vector<TestFace> faces = {});
// Back to the installed faces.
void UseInstalledGlyphSource();
bool TestGlyphSourceActive();

}  // namespace plat
