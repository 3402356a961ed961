/*
 * Makes fonts, measures them and draws CP932 text into the bitmap of a memory context. Creating a
 * font opens a sized face from the current glyph source and puts it behind a GdiObject; once that
 * object is selected into a context, the metric, width and drawing calls fetch it back from there.
 * Drawing splits the bytes into characters, has the face render each one, then fills and blends
 * pixels. Listing families asks the glyph source directly and needs no selected font.
 */
#include "platform/font.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/cp932.h"
#include "platform/font_source.h"

namespace plat {

namespace {

struct FontObject {
  LOGFONTA logfont;
  std::unique_ptr<SizedFace> face;
  bool bilevel;
};

void DestroyFont(void* p) { delete static_cast<FontObject*>(p); }

FontObject* SelectedFont(HDC dc) {
  // The kind test is what makes the cast from the untyped pointer valid; the caller only borrows
  // the result.
  if (!dc || !dc->font || dc->font->kind != GdiObject::kFont) return nullptr;
  return static_cast<FontObject*>(dc->font->font);
}

uint8_t* BitmapRow(const GdiObject* b, int y) {
  // Callers count rows from the top, while a bottom-up bitmap stores the last one first: with
  // height 10, y 0 is stored row 9.
  int r = b->topDown ? y : b->height - 1 - y;
  return b->bits + static_cast<ptrdiff_t>(r) * b->pitch;
}

void FillCell(GdiObject* b, int x, int y, int w, int h, DWORD color) {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, b->width), y1 = std::min(y + h, b->height);
  int bpp = b->bpp / 8;
  for (int j = y0; j < y1; ++j) {
    uint8_t* p = BitmapRow(b, j) + x0 * bpp;
    for (int i = x0; i < x1; ++i, p += bpp) {
      p[0] = static_cast<uint8_t>(color >> 16);
      p[1] = static_cast<uint8_t>(color >> 8);
      p[2] = static_cast<uint8_t>(color);
    }
  }
}

// Bilevel glyphs write the colour where they cover; smoothed ones blend by coverage. The
// fourth byte of a 32-bit pixel is left as it was.
void Composite(GdiObject* b, int x, int y, const GlyphImage& g, DWORD color) {
  const int k[3] = {static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF), static_cast<int>(color & 0xFF)};
  int bpp = b->bpp / 8;
  int gx = x + g.left, gy = y + g.top;
  // Clipping happens in glyph coordinates: at gx -3 drawing starts with coverage column 3 in
  // bitmap column 0.
  int i0 = std::max(0, -gx), j0 = std::max(0, -gy);
  int i1 = std::min(g.width, b->width - gx), j1 = std::min(g.rows, b->height - gy);
  for (int j = j0; j < j1; ++j) {
    const uint8_t* cov = g.coverage.data() + static_cast<size_t>(j) * g.width;
    uint8_t* p = BitmapRow(b, gy + j) + (gx + i0) * bpp;
    for (int i = i0; i < i1; ++i, p += bpp) {
      int a = cov[i];
      if (a == 0) continue;
      // Division truncates toward zero, so the 127 takes the sign of the difference to round to
      // nearest. From 100 to 200 at coverage 128 the step is 12927 / 255 = 50, giving 150;
      // coverage 255 lands exactly on the colour.
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] + ((k[c] - p[c]) * a + (k[c] >= p[c] ? 127 : -127)) / 255);
    }
  }
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  FaceRequest request;
  char face[LF_FACESIZE];
  // A name may fill all 32 bytes without a terminator, so strnlen bounds the read.
  CopyCut(face, sizeof face, std::string_view(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE)));
  request.face = face;
  request.height = lf->lfHeight;
  request.weight = lf->lfWeight > 0 ? lf->lfWeight : FW_NORMAL;
  request.italic = lf->lfItalic != 0;
  std::unique_ptr<SizedFace> sized = CurrentGlyphSource().Open(request);
  if (!sized) return nullptr;
  auto* font = new FontObject{*lf, std::move(sized), lf->lfQuality == NONANTIALIASED_QUALITY};
  auto* o = new GdiObject;
  o->kind = GdiObject::kFont;
  o->font = font;
  o->destroyFont = DestroyFont;
  return o;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm) {
  FontObject* f = SelectedFont(dc);
  if (!f || !tm) return 0;
  const FaceMetrics& m = f->face->Metrics();
  *tm = TEXTMETRICA{};
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmHeight = m.ascent + m.descent;
  // The part of the cell beyond the em: ascent 15, descent 4 and em 16 give 3. A cell smaller than
  // the em gives 0.
  tm->tmInternalLeading = std::max(0, tm->tmHeight - m.emPixels);
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  tm->tmWeight = m.weight;
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFC;
  tm->tmDefaultChar = 0x81;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = f->logfont.lfItalic;
  // As GDI reports it, this bit set means a variable pitch.
  tm->tmPitchAndFamily = static_cast<BYTE>((m.fixedPitch ? 0 : 1) | TRUETYPE_FONTTYPE);
  tm->tmCharSet = f->logfont.lfCharSet;
  return 1;
}

BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* out) {
  FontObject* f = SelectedFont(dc);
  if (!f || !out || last < first) return 0;
  bool cell = f->face->Metrics().fixedPitch;
  for (UINT code = first; code <= last; ++code) {
    GlyphImage g;
    // One bad code fails the whole call, with earlier entries already written. A range across
    // 0x817F fails, since that is no CP932 character.
    if (!f->face->Measure(code, &g)) return 0;
    ABC& abc = out[code - first];
    if (cell || g.width == 0) {
      abc = {0, static_cast<UINT>(std::max(g.advance, 0)), 0};
    } else {
      abc.abcA = g.left;
      abc.abcB = static_cast<UINT>(g.width);
      // The three widths add up to the advance: 16 with left 1 and width 14 leaves 1. Ink reaching
      // past the advance makes this negative.
      abc.abcC = g.advance - g.left - g.width;
    }
  }
  return 1;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int n) {
  FontObject* f = SelectedFont(dc);
  if (!f || !text || dc->kind != DeviceContext::kMemory || !dc->bitmap) return 0;
  GdiObject* b = dc->bitmap;
  if (b->kind != GdiObject::kBitmap || (b->bpp != 24 && b->bpp != 32) || !b->bits) return 0;
  const FaceMetrics& m = f->face->Metrics();
  auto* p = reinterpret_cast<const unsigned char*>(text);
  for (int i = 0; i < n;) {
    unsigned code = p[i];
    int len = 1;
    // A lead byte that ends the text is taken alone, so nothing past n is read.
    if (IsLeadByte(p[i]) && i + 1 < n) {
      code = (code << 8) | p[i + 1];
      len = 2;
    }
    i += len;
    GlyphImage g;
    // A refused character draws nothing and leaves the pen in place; i has already moved on, so
    // the loop still ends.
    if (!f->face->Render(code, f->bilevel, &g)) continue;
    if (dc->bkMode == OPAQUE) FillCell(b, x, y, g.advance, m.ascent + m.descent, dc->bkColor);
    Composite(b, x, y, g, dc->textColor);
    x += g.advance;
  }
  return 1;
}

DWORD SetBkColor(HDC dc, DWORD color) {
  if (!dc) return 0;
  DWORD old = dc->bkColor;
  dc->bkColor = color;
  return old;
}

int EnumFontFamiliesExA(HDC, const LOGFONTA* filter, FONTENUMPROCA proc, LPARAM param, DWORD) {
  if (!filter || !proc) return 0;
  // Stays 1 when no family passes the filters, so that 0 comes only from the procedure once the
  // arguments are accepted.
  int result = 1;
  for (const FamilyInfo& family : CurrentGlyphSource().Families()) {
    BYTE charset = family.japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET;
    if (filter->lfCharSet != DEFAULT_CHARSET && filter->lfCharSet != charset) continue;
    // The terminator needs a byte too, so 31 bytes is the longest name listed.
    if (family.name.empty() || family.name.size() >= static_cast<size_t>(LF_FACESIZE)) continue;
    if (filter->lfFaceName[0] && CompareNoCase(filter->lfFaceName, family.name.c_str()) != 0) continue;
    ENUMLOGFONTEXA elf = {};
    LOGFONTA& lf = elf.elfLogFont;
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = family.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH;
    std::memcpy(lf.lfFaceName, family.name.c_str(), family.name.size() + 1);
    std::memcpy(elf.elfFullName, family.name.c_str(), family.name.size() + 1);
    std::strcpy(elf.elfStyle, "Regular");
    // The faces are not opened to list them: the metrics hold the pitch and character set.
    TEXTMETRICA tm = {};
    tm.tmWeight = FW_NORMAL;
    tm.tmCharSet = charset;
    // The low bit runs opposite to lfPitchAndFamily: a fixed outline family has 1 there and 4
    // here, a variable one 2 and 5.
    tm.tmPitchAndFamily = static_cast<BYTE>((family.fixedPitch ? 0 : 1) | (family.outline ? TRUETYPE_FONTTYPE : 0));
    result = proc(&elf, &tm, family.outline ? TRUETYPE_FONTTYPE : 0, param);
    if (result == 0) break;
  }
  return result;
}

}  // namespace plat
