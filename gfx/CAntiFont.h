#pragma once
// The anti-aliased glyph renderer: each Shift-JIS character is drawn bilevel at four times the
// wanted size into a private 256 × 256 surface, reduced by 4 × 4 box averaging to an 8-bit
// coverage mask, kept in a glyph cache, and blended in a text colour into a 1280 × 720 frame.
// "@" with the byte after it is a picture glyph ("@1" from FONT01, any other from FONT00).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/win32.h"

// One cached glyph; the cache's head node holds none.
struct GlyphNode {
  uint32_t code;     // lead byte × 256 + second byte (double-byte or "@" pair), else the byte
  int32_t height;    // the glyph height when the glyph was made
  uint8_t* mask;     // h rows of wb coverage bytes (only the first h rows are used)
  uint32_t size;     // ((h + 7) & ~7) × wb
  char face[32];     // the kept font's face when the glyph was made
  GlyphNode* next;
};

class CAntiFont {
 public:
  static constexpr int kSurfaceSize = 256;
  static constexpr int kSurfacePitch = 768;
  static constexpr uint32_t kCacheLimit = 0x100000;
  static constexpr int kFrameWidth = 1280;
  static constexpr int kFrameHeight = 720;

  CAntiFont();
  ~CAntiFont();
  CAntiFont(const CAntiFont&) = delete;
  CAntiFont& operator=(const CAntiFont&) = delete;

  int Init(plat::HDC refDC, plat::HWND owner);
  // The font at four times the size follows the caller's; lf->lfHeight is written (64) when too
  // large. dc is the caller's context with the same font at its normal size selected.
  void SetFont(plat::LOGFONTA* lf, plat::HDC dc);
  // The mask for a character (owned by the cache until the next flush) and its size; 0 for an
  // empty glyph.
  uint32_t GetGlyph(uint32_t code, const char* text, uint8_t** mask);
  // A run of count bytes into a 1280 × 720 32-bit frame (pitch 5120), first glyph box's top-left
  // at (x, y). The last character is drawn whole even when it passes the count.
  void DrawText(int x, const char* text, uint8_t* frame, plat::DWORD color, int y, int count);
  void FreeCache();

  // One mask of GetGlyph's size into a 1280 × 720 frame at (x, y): the step that DrawText and
  // vsDrawChar share. The row width is the mask's own (size over h rounded up to 8): a glyph made
  // under another advance of the same face and height is drawn as it was made.
  void BlendGlyph(uint8_t* frame, int x, int y, const uint8_t* mask, uint32_t size, plat::DWORD color) const;
  int MaskWidth() const { return (m_nAdvance + 7) & ~7; }
  // Bytes of the character at p by its lead byte ("@" and the byte after it make two).
  static int CharLength(const char* p);

  plat::HWND m_hWndOwner = nullptr;
  plat::HDC m_hRefDC = nullptr;
  plat::HBITMAP m_hSurface = nullptr;
  plat::HDC m_hMemDC = nullptr;
  uint8_t* m_pSurfaceBits = nullptr;
  plat::HFONT m_hFont = nullptr;
  plat::HGDIOBJ m_hOldFont = nullptr;
  plat::LOGFONTA m_KeptFont = {};
  int m_nGlyphHeight = 0;
  int m_nAdvance = 0;
  int m_bInitialised = 0;
  GlyphNode* m_pCacheHead = nullptr;

 private:
  void RenderGlyph(const char* text, uint32_t size, uint8_t* mask);
  void DrawGlyphGdi(const char* text, int count);
  void DrawPictureGlyph(const char* text);
  void Reduce(uint8_t* mask) const;

  // A hash index beside the list: the list order and the flush rule stay the cache's own.
  // Faces are numbered once by their name with ASCII letters folded (the face comparison
  // ignores their case); the kept font's number is set with the font.
  struct Key {
    uint32_t code;
    int32_t height;
    int32_t face;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  std::unordered_map<Key, GlyphNode*, KeyHash> m_index;
  std::unordered_map<std::string, int32_t> m_faceNumbers;
  int32_t m_nFaceNumber = 0;
  GlyphNode* m_pCacheTail = nullptr;
  uint64_t m_nCacheBytes = 0;
};

extern CAntiFont g_AntiFont;
