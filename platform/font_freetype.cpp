// The installed faces: matched by fontconfig (with the project's aliases for the game's face
// names, res/fonts.conf), drawn by FreeType.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <unordered_map>

#include "platform/cp932.h"
#include "platform/font_source.h"
#include "platform/resources.h"

namespace plat {

namespace {

// Open tries this when the requested name leads to no face that covers Japanese.
constexpr const char* kDefaultFamily = "IPAGothic";
// Sizes past this would only make huge bitmaps; the program asks for 256 at most.
constexpr int kMaxEmPixels = 1024;

// The code point of a CP932 character, 0 when the bytes are not one.
char32_t CodePoint(unsigned code) {
  // Failures are kept as 0 too, so a bad code is converted only once.
  static std::unordered_map<unsigned, char32_t> cache;
  auto it = cache.find(code);
  if (it != cache.end()) return it->second;
  char bytes[2];
  size_t n = 0;
  if (code >= 0x100) bytes[n++] = static_cast<char>(code >> 8);
  bytes[n++] = static_cast<char>(code);
  std::string utf8;
  char32_t cp = 0;
  // The range test comes first because the bytes above hold just the low 16 bits; a larger code
  // would pass for another character.
  if (code <= 0xFFFF && Cp932ToUtf8Strict(std::string_view(bytes, n), &utf8) && !utf8.empty()) {
    auto u = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t len = utf8.size();
    // Decodes the first UTF-8 sequence by its length: 0x82A0 converts to E3 81 82, which gives
    // U+3042. Code 0 also ends as 0 and so counts as no character.
    if (u[0] < 0x80) cp = u[0];
    else if ((u[0] & 0xE0) == 0xC0 && len >= 2) cp = ((u[0] & 0x1F) << 6) | (u[1] & 0x3F);
    else if ((u[0] & 0xF0) == 0xE0 && len >= 3) cp = ((u[0] & 0x0F) << 12) | ((u[1] & 0x3F) << 6) | (u[2] & 0x3F);
    else if (len >= 4) cp = ((u[0] & 0x07) << 18) | ((u[1] & 0x3F) << 12) | ((u[2] & 0x3F) << 6) | (u[3] & 0x3F);
    // A multi-character result is not one character.
    size_t want = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    if (want != len) cp = 0;
  }
  cache.emplace(code, cp);
  return cp;
}

// Turns design units into pixels, rounded to nearest: 1802 units at 16 pixels and 2048 units per
// em is 14.08, so 14.
int RoundScale(long value, int ppem, int upem) {
  return static_cast<int>(std::lround(static_cast<double>(value) * ppem / upem));
}

// One FreeType face fixed at one size. FreeType keeps a single glyph slot per face, which each
// load overwrites, so Load copies what it needs into the caller's GlyphImage. The object owns the
// face it is given and releases it in its destructor.
class FreeTypeFace : public SizedFace {
 public:
  FreeTypeFace(FT_Face face, int em, bool emBolden, bool oblique) : face_(face), bolden_(emBolden), oblique_(oblique) {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(em));
    // Keeps RoundScale from dividing by 0 when a face reports no units.
    int upem = face_->units_per_EM ? face_->units_per_EM : 2048;
    metrics_.emPixels = em;
    // Ascent and descent as the face's Windows metrics give them.
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF; the face's general metrics then
    // stand in.
    if (os2 && os2->version != 0xFFFF) {
      metrics_.ascent = RoundScale(os2->usWinAscent, em, upem);
      metrics_.descent = RoundScale(os2->usWinDescent, em, upem);
      metrics_.aveCharWidth = RoundScale(os2->xAvgCharWidth, em, upem);
      metrics_.weight = os2->usWeightClass;
    } else {
      metrics_.ascent = RoundScale(face_->ascender, em, upem);
      // FreeType's descender is negative below the baseline, while the metrics count descent as
      // positive.
      metrics_.descent = RoundScale(-face_->descender, em, upem);
      metrics_.aveCharWidth = em / 2;
    }
    metrics_.maxCharWidth = RoundScale(face_->max_advance_width, em, upem);
    // The face file still carries its lighter weight, but the glyphs are thickened when loaded.
    if (bolden_) metrics_.weight = 700;
  }
  ~FreeTypeFace() override { FT_Done_Face(face_); }

  const FaceMetrics& Metrics() const override { return metrics_; }

  bool Measure(unsigned code, GlyphImage* out) override { return Load(code, false, false, out); }
  bool Render(unsigned code, bool bilevel, GlyphImage* out) override { return Load(code, bilevel, true, out); }

  // Spacing is known from the fontconfig match rather than from the face, so Open sets it after
  // construction.
  void SetFixedPitch(bool fixed) { metrics_.fixedPitch = fixed; }

 private:
  // Shared path of Measure and Render: both load the glyph and apply the synthetic styles, then
  // Measure stops at the box while Render goes on to a bitmap.
  bool Load(unsigned code, bool bilevel, bool render, GlyphImage* out) {
    char32_t cp = CodePoint(code);
    // Comes before the reset, so a code that is no character leaves the caller's image untouched.
    if (cp == 0) return false;
    *out = GlyphImage{};
    // A character the face lacks gives index 0, the face's missing-glyph shape, which still counts
    // as success.
    FT_UInt index = FT_Get_Char_Index(face_, cp);
    // Hinting has to suit the later render mode, or one-bit glyphs come out uneven.
    FT_Int32 flags = bilevel ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Glyph(face_, index, flags) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    // Both styles change the loaded outline, so they must precede rendering. Emboldening also
    // widens the advance, which is therefore read afterwards.
    if (oblique_) FT_GlyphSlot_Oblique(slot);
    if (bolden_) FT_GlyphSlot_Embolden(slot);
    // FreeType counts in 64ths of a pixel; adding 32 rounds to nearest, so 520 gives 8 and 544
    // gives 9.
    out->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (!render) {
      const FT_Glyph_Metrics& m = slot->metrics;
      // Left and bottom round down, right and top round up, so the box encloses the ink: bearing
      // 40 and width 500 run from pixel 0 to 9.
      int l = static_cast<int>(m.horiBearingX >> 6);
      int r = static_cast<int>((m.horiBearingX + m.width + 63) >> 6);
      int t = static_cast<int>((m.horiBearingY + 63) >> 6);
      int b = static_cast<int>((m.horiBearingY - m.height) >> 6);
      if (m.width > 0 && m.height > 0) {
        out->left = l;
        out->width = r - l;
        // FreeType measures upward from the baseline, the image downward from the cell's top:
        // ascent 14 and ink top 12 give 2.
        out->top = metrics_.ascent - t;
        out->rows = t - b;
      }
      return true;
    }
    if (FT_Render_Glyph(slot, bilevel ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    out->left = slot->bitmap_left;
    out->top = metrics_.ascent - slot->bitmap_top;
    out->width = static_cast<int>(bm.width);
    out->rows = static_cast<int>(bm.rows);
    // Zero-filled first, so a pixel mode the loop does not handle leaves the glyph blank.
    out->coverage.assign(static_cast<size_t>(out->width) * out->rows, 0);
    for (int y = 0; y < out->rows; ++y) {
      // Source rows lie pitch bytes apart, which can differ from the width; the coverage rows are
      // packed.
      const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
      uint8_t* dst = out->coverage.data() + static_cast<size_t>(y) * out->width;
      for (int x = 0; x < out->width; ++x) {
        // One-bit rows hold the leftmost pixel in the high bit: x 10 is byte 1, mask 0x20. Set
        // bits become 255, the same scale as grey coverage.
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) dst[x] = src[x];
      }
    }
    return true;
  }

  FT_Face face_;
  bool bolden_, oblique_;
  FaceMetrics metrics_;
};

class FreeTypeSource : public GlyphSource {
 public:
  FreeTypeSource() {
    // A failed start is not reported here: a null library makes Open return nullptr, and a null
    // configuration also leaves Families empty.
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    config_ = FcInitLoadConfigAndFonts();
    Resource conf = FindResource("fonts.conf");
    if (config_ && conf.data) {
      // The parser expects terminated text, which the resource's pointer and size do not promise;
      // the copy adds the terminator.
      std::string text(reinterpret_cast<const char*>(conf.data), conf.size);
      FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue);
    }
  }

  // fontconfig's configuration goes with the process; FreeType's library stays, since fonts
  // of static objects are released after this.
  ~FreeTypeSource() override {
    if (config_) FcConfigDestroy(config_);
    FcFini();
  }

  std::unique_ptr<SizedFace> Open(const FaceRequest& request) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!library_ || !config_) return nullptr;
    // fontconfig takes names in UTF-8.
    std::string family = Cp932ToUtf8(request.face);
    Match m;
    if (!MatchFace(family, request, &m) && !MatchFace(kDefaultFamily, request, &m)) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, m.file.c_str(), m.index, &face) != 0) return nullptr;
    int upem = face->units_per_EM ? face->units_per_EM : 2048;
    // Any LONG height is taken: the size is worked out wide and then cut to the largest face.
    int64_t em = 16;
    // Widened before negating, since the lowest 32-bit height has no positive counterpart.
    if (request.height < 0) em = -static_cast<int64_t>(request.height);
    // A positive height is the cell. The cell is measured on the face's line metrics, not on
    // its Windows metrics: the game's face has a cell of exactly one em, and so does the
    // default face by its line metrics, whose Windows descent is larger.
    int line = static_cast<int>(face->ascender - face->descender);
    // With 1000 units per em and a line of 1200, height 24 gives em 20. A face without a usable
    // line height takes the height as the em.
    if (request.height > 0)
      em = line > 0 ? std::llround(static_cast<double>(request.height) * upem / line) : request.height;
    em = std::clamp<int64_t>(em, 1, kMaxEmPixels);
    // Thickens only when the match is not already bold, so a real bold is not thickened twice. The
    // request is on the 1 to 1000 scale, the match on fontconfig's own.
    bool bolden = request.weight >= 600 && m.weight < FC_WEIGHT_DEMIBOLD;
    bool oblique = request.italic && m.slant == FC_SLANT_ROMAN;
    auto sized = std::make_unique<FreeTypeFace>(face, static_cast<int>(em), bolden, oblique);
    // Dual spacing, where full-width characters are twice the half-width ones, counts as fixed.
    sized->SetFixedPitch(m.spacing >= FC_DUAL);
    return sized;
  }

  std::vector<FamilyInfo> Families() override {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<FamilyInfo> out;
    if (!config_) return out;
    FcPattern* all = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SPACING, FC_OUTLINE, FC_LANG, nullptr);
    FcFontSet* set = FcFontList(config_, all, os);
    // A family has an entry for several of its faces; the first one met supplies the details.
    std::set<std::string> seen;
    for (int i = 0; set && i < set->nfont; ++i) {
      FcPattern* p = set->fonts[i];
      std::string name;
      FcChar8* s = nullptr;
      // The family's Japanese name where it has one, as a Japanese desktop shows it.
      for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &s) == FcResultMatch; ++k) {
        FcChar8* lang = nullptr;
        if (k == 0) name = reinterpret_cast<const char*>(s);
        if (FcPatternGetString(p, FC_FAMILYLANG, k, &lang) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(lang)) == "ja") {
          name = reinterpret_cast<const char*>(s);
          break;
        }
      }
      std::string cp932;
      if (name.empty() || !Utf8ToCp932Strict(name, &cp932) || !seen.insert(cp932).second) continue;
      FamilyInfo info;
      info.name = cp932;
      FcLangSet* langs = nullptr;
      // A match in language but not in territory is accepted as well. The set belongs to the
      // pattern and is not freed here.
      info.japanese = FcPatternGetLangSet(p, FC_LANG, 0, &langs) == FcResultMatch &&
                      FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
      int spacing = FC_PROPORTIONAL;
      FcPatternGetInteger(p, FC_SPACING, 0, &spacing);
      info.fixedPitch = spacing >= FC_DUAL;
      FcBool outline = FcFalse;
      FcPatternGetBool(p, FC_OUTLINE, 0, &outline);
      info.outline = outline == FcTrue;
      out.push_back(std::move(info));
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(all);
    // Sorting by CP932 bytes makes the order independent of fontconfig's.
    std::sort(out.begin(), out.end(), [](const FamilyInfo& a, const FamilyInfo& b) { return a.name < b.name; });
    return out;
  }

 private:
  // Holds copies, so it outlives the pattern it was read from. The defaults stand for properties
  // the pattern lacks.
  struct Match {
    std::string file;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, spacing = FC_PROPORTIONAL;
  };

  // fontconfig always returns some face; only one that covers Japanese is taken, so that an
  // unknown name falls back to the default face rather than to a face without kana.
  bool MatchFace(const std::string& family, const FaceRequest& request, Match* out) {
    FcPattern* p = FcPatternCreate();
    if (!family.empty()) FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(std::clamp(request.weight, 1, 1000)));
    FcPatternAddInteger(p, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must run before matching: the first applies the configuration's aliases,
    // the second fills in what is still unset.
    FcConfigSubstitute(config_, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* m = FcFontMatch(config_, p, &result);
    FcPatternDestroy(p);
    if (!m) return false;
    bool ok = false;
    FcChar8* file = nullptr;
    FcLangSet* langs = nullptr;
    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && FcPatternGetLangSet(m, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang) {
      // The string belongs to the pattern, so it is copied before the pattern is destroyed.
      out->file = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(m, FC_INDEX, 0, &out->index);
      FcPatternGetInteger(m, FC_WEIGHT, 0, &out->weight);
      FcPatternGetInteger(m, FC_SLANT, 0, &out->slant);
      FcPatternGetInteger(m, FC_SPACING, 0, &out->spacing);
      ok = true;
    }
    FcPatternDestroy(m);
    return ok;
  }

  // Open and Families hold this throughout; MatchFace runs with it held and must not lock it
  // again.
  std::mutex mutex_;
  FT_Library library_ = nullptr;
  FcConfig* config_ = nullptr;
};

}  // namespace

GlyphSource& InstalledGlyphSource() {
  // Built on first use, so a run that stays on the test source does not load fontconfig.
  static FreeTypeSource source;
  return source;
}

}  // namespace plat
