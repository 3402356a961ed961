/*
 * Draws Shift-JIS text into a 32-bit frame through cached coverage masks. SetFont keeps the
 * caller's font at four times its size and fixes the glyph height and advance, from which mask
 * sizes and text spacing follow. DrawText walks the bytes, asks GetGlyph for each mask and hands
 * it to BlendGlyph. On a cache miss the glyph is drawn on the one private surface and reduced from
 * there, so two glyphs cannot be rendered at the same time. Init must come first, as it creates
 * the surface, its device context and the cache's head node.
 */
#include "gfx/CAntiFont.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/mmx_switch.h"
#include "platform/cp932.h"
#include "platform/fault.h"
#include "platform/msgbox.h"

CAntiFont g_AntiFont;

namespace {

constexpr int kMaxGlyphHeight = 64;

bool IsMeiryo(const char* face) { return plat::CompareNoCase(face, "メイリオ") == 0; }

// The 32-byte bound stops the read at the end of a face field that has no NUL. Folding gives
// "Arial" and "ARIAL" one number, in line with the case-blind comparison in SetFont.
std::string FoldedFace(const char* face) {
  char buf[32];
  plat::CopyCut(buf, sizeof buf, std::string_view(face, strnlen(face, 32)));
  plat::UpperAscii(buf);
  return buf;
}

// Masks come from the heap; the layer's injected allocation fault makes this fail in tests.
void* AllocZeroed(size_t n) {
  if (plat::FaultActive(plat::Fault::kAllocation)) return nullptr;
  return std::calloc(n ? n : 1, 1);
}

}  // namespace

// The code takes the upper half while height and face share the lower one. A collision costs only
// a comparison, because Key's equality decides.
size_t CAntiFont::KeyHash::operator()(const Key& k) const {
  uint64_t v = (static_cast<uint64_t>(k.code) << 32) ^ (static_cast<uint64_t>(static_cast<uint32_t>(k.height)) << 16) ^
               static_cast<uint32_t>(k.face);
  return static_cast<size_t>(v * 0x9E3779B97F4A7C15ull);
}

CAntiFont::CAntiFont() = default;

CAntiFont::~CAntiFont() {
  // The font leaves the context, and the context goes, before the bitmap and font are deleted: GDI
  // objects must not be deleted while selected.
  if (m_hMemDC) {
    if (m_hOldFont) plat::SelectObject(m_hMemDC, m_hOldFont);
    m_hMemDC->font = nullptr;
    plat::DeleteDC(m_hMemDC);
  }
  plat::DeleteObject(m_hSurface);
  plat::DeleteObject(m_hFont);
  // FreeCache walks from the head node, so the head itself is freed after it.
  FreeCache();
  std::free(m_pCacheHead);
}

int CAntiFont::Init(plat::HDC refDC, plat::HWND owner) {
  // A second call keeps the first context and owner and reports success.
  if (m_bInitialised) return 1;
  m_hRefDC = refDC;
  m_hWndOwner = owner;
  plat::BITMAPINFOHEADER bih = {};
  bih.biSize = sizeof bih;
  bih.biWidth = kSurfaceSize;
  bih.biHeight = kSurfaceSize;  // bottom-up: memory row 255 - r holds displayed row r
  bih.biPlanes = 1;
  bih.biBitCount = 24;
  // 256 rows of 768 bytes; 256 x 3 is already a multiple of 4, so the rows carry no padding.
  bih.biSizeImage = 0x30000;
  void* bits = nullptr;
  m_hSurface = plat::CreateDIBSection(refDC, &bih, plat::DIB_RGB_COLORS, &bits);
  m_pSurfaceBits = static_cast<uint8_t*>(bits);
  m_hMemDC = plat::CreateCompatibleDC(refDC);
  if (m_hMemDC && m_hSurface) plat::SelectObject(m_hMemDC, m_hSurface);
  plat::SetGraphicsMode(m_hMemDC, plat::GM_COMPATIBLE);
  plat::SetStretchBltMode(m_hMemDC, plat::COLORONCOLOR);
  m_pCacheHead = static_cast<GlyphNode*>(std::calloc(1, sizeof(GlyphNode)));
  m_pCacheTail = m_pCacheHead;
  m_bInitialised = 1;
  return 1;
}

void CAntiFont::SetFont(plat::LOGFONTA* lf, plat::HDC dc) {
  if (!lf) return;
  const plat::LOGFONTA& k = m_KeptFont;
  // Heights may come from a script or the settings file: the arithmetic is wide enough for any.
  const int64_t asked = std::llabs(static_cast<int64_t>(lf->lfHeight));
  // Heights are compared by size alone, so 24 and -24 both match a kept -96. The quality compared
  // is the caller's, since the bilevel one is set only in the copy made below.
  if (m_hFont && 4 * asked == std::llabs(static_cast<int64_t>(k.lfHeight)) &&
      plat::CompareNoCase(lf->lfFaceName, k.lfFaceName) == 0 && lf->lfWidth == k.lfWidth &&
      lf->lfEscapement == k.lfEscapement && lf->lfOrientation == k.lfOrientation && lf->lfWeight == k.lfWeight &&
      lf->lfItalic == k.lfItalic && lf->lfUnderline == k.lfUnderline && lf->lfStrikeOut == k.lfStrikeOut &&
      lf->lfCharSet == k.lfCharSet && lf->lfOutPrecision == k.lfOutPrecision &&
      lf->lfClipPrecision == k.lfClipPrecision && lf->lfQuality == k.lfQuality &&
      lf->lfPitchAndFamily == k.lfPitchAndFamily)
    return;
  if (lf->lfHeight > kMaxGlyphHeight) {
    plat::MessageBox(m_hWndOwner,
                     "設定するフォントのポイント数が文字描画バッファのサイズ以上のポイント数です。\n"
                     "ポイント数を小さくしてください。",
                     "CAntiFontクラス", plat::MB_OK);
    lf->lfHeight = kMaxGlyphHeight;
  }
  // Negative heights past the surface are capped too (silently: the program never asks for
  // them), so that no glyph is taller than the surface.
  const int64_t given = std::llabs(static_cast<int64_t>(lf->lfHeight));
  const int height = static_cast<int>(std::min<int64_t>(given, kMaxGlyphHeight));
  m_KeptFont = *lf;
  m_KeptFont.lfFaceName[sizeof m_KeptFont.lfFaceName - 1] = 0;
  // A negative height asks GDI for the character height rather than the cell height. 24 becomes
  // -96, and the cap of 64 gives 256, the full height of the surface.
  m_KeptFont.lfHeight = -(4 * height);
  // A new face takes the map's present size as its number (0, then 1); a known face keeps its own,
  // so its cached masks are found again when the font returns.
  m_nFaceNumber = m_faceNumbers.try_emplace(FoldedFace(m_KeptFont.lfFaceName), static_cast<int32_t>(m_faceNumbers.size())).first->second;

  // The font in use must be out of the context before it is deleted. This also makes the later
  // SelectObject return the context's first font again.
  if (m_hOldFont) plat::SelectObject(m_hMemDC, m_hOldFont);
  else if (m_hMemDC) m_hMemDC->font = nullptr;  // no font of its own to put back
  plat::DeleteObject(m_hFont);
  // The 4x font is drawn bilevel: the 4 x 4 reduction is the only smoothing.
  plat::LOGFONTA big = m_KeptFont;
  big.lfQuality = plat::NONANTIALIASED_QUALITY;
  m_hFont = plat::CreateFontIndirectA(&big);
  plat::SetBkMode(m_hMemDC, plat::TRANSPARENT);
  plat::SetBkColor(m_hMemDC, 0);
  if (m_hFont && m_hMemDC) m_hOldFont = plat::SelectObject(m_hMemDC, m_hFont);

  m_nGlyphHeight = height;
  plat::UINT widths[2] = {0, 0};
  const plat::UINT codes[2] = {0x815C, 0x82A0};
  for (int i = 0; i < 2; ++i) {
    plat::ABC abc;
    // The drawn width plus the space to its right. A failed query leaves 0, and the minimum below
    // then sets the advance.
    if (plat::GetCharABCWidthsA(dc, codes[i], codes[i], &abc)) widths[i] = abc.abcB + static_cast<plat::UINT>(abc.abcC);
  }
  m_nAdvance = static_cast<int>(std::max(widths[0], widths[1]));
  // With height 24, a measured 23 becomes 25, while 24 stays 24.
  if (m_nAdvance < m_nGlyphHeight) m_nAdvance = m_nGlyphHeight + 1;
}

int CAntiFont::CharLength(const char* p) {
  unsigned char b = static_cast<unsigned char>(p[0]);
  if (b == '@') return 2;
  // Bytes 0xA0 to 0xDF are single-byte, which covers the half-width katakana. The second byte is
  // not looked at here.
  if (b < 0x81 || (b >= 0xA0 && b <= 0xDF) || b == 0xFF) return 1;
  return 2;
}

uint32_t CAntiFont::GetGlyph(uint32_t code, const char* text, uint8_t** mask) {
  *mask = nullptr;
  if (!m_pCacheHead) return 0;
  Key key{code, m_nGlyphHeight, m_nFaceNumber};
  auto it = m_index.find(key);
  if (it != m_index.end()) {
    *mask = it->second->mask;
    return it->second->size;
  }
  // Tested only on a miss and before the new mask is added, so the total can pass the limit by one
  // mask. A flush frees the masks handed out earlier: use each one before asking for the next.
  if (m_nCacheBytes > kCacheLimit) FreeCache();
  int h = m_nGlyphHeight;
  // Height 20 and advance 25 give 24 x 32 = 768 bytes. BlendGlyph divides by the same rounded
  // height to get the row width back.
  uint32_t size = static_cast<uint32_t>(((h + 7) & ~7) * MaskWidth());
  if (size == 0) return 0;
  auto* m = static_cast<uint8_t*>(AllocZeroed(size));
  auto* node = static_cast<GlyphNode*>(m ? AllocZeroed(sizeof(GlyphNode)) : nullptr);
  if (!node) {  // no memory: this glyph is skipped
    std::free(m);
    return 0;
  }
  RenderGlyph(text, size, m);
  node->code = code;
  node->height = h;
  node->mask = m;
  node->size = size;
  plat::CopyCut(node->face, sizeof node->face, m_KeptFont.lfFaceName);
  m_pCacheTail->next = node;
  m_pCacheTail = node;
  m_nCacheBytes += size;
  m_index.emplace(key, node);
  *mask = m;
  return size;
}

void CAntiFont::FreeCache() {
  if (!m_pCacheHead) return;
  for (GlyphNode* n = m_pCacheHead->next; n;) {
    GlyphNode* next = n->next;
    std::free(n->mask);
    std::free(n);
    n = next;
  }
  m_pCacheHead->next = nullptr;
  m_pCacheTail = m_pCacheHead;
  m_nCacheBytes = 0;
  // The index holds plain pointers to the nodes just freed, so it is emptied together with the
  // list.
  m_index.clear();
}

void CAntiFont::RenderGlyph(const char* text, uint32_t, uint8_t* mask) {
  // Without a surface the mask stays all zero and is cached as a blank glyph.
  if (!m_pSurfaceBits) return;
  char buf[8] = {};
  int len = CharLength(text);
  std::memcpy(buf, text, static_cast<size_t>(len));
  // Text is drawn with a transparent background, so the last glyph would show through if it were
  // not wiped.
  std::memset(m_pSurfaceBits, 0, 0x30000);
  if (buf[0] == '@') DrawPictureGlyph(buf);
  else DrawGlyphGdi(buf, len);
  Reduce(mask);
}

// Each mask pixel averages the red bytes of its 4 x 4 block. Near the advance only the
// sub-columns j with c + j < advance count (the game's own rule, which compares the mask column
// with the final advance); the surface ends at 256, and what lies past it counts as empty.
void CAntiFont::Reduce(uint8_t* mask) const {
  const int h = m_nGlyphHeight, wb = MaskWidth(), adv = m_nAdvance;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < wb; ++c) {
      int n = 0, sum = 0;
      for (int j = 0; j < 4; ++j) {
        // With advance 25 the mask is 32 wide: column 21 still counts four sub-columns, column 23
        // two, column 24 one, and columns 25 to 31 none, which makes them 0.
        if (c + j >= adv) continue;
        ++n;
        int col = 4 * c + j;
        if (col >= kSurfaceSize) continue;
        for (int i = 0; i < 4; ++i) {
          int row = 4 * r + i;
          if (row >= kSurfaceSize) continue;
          sum += m_pSurfaceBits[(kSurfaceSize - 1 - row) * kSurfacePitch + 3 * col + 2];
        }
      }
      mask[r * wb + c] = static_cast<uint8_t>(n == 4 ? sum >> 4 : n ? sum / (4 * n) : 0);
    }
  }
}

void CAntiFont::DrawGlyphGdi(const char* text, int count) {
  int d = 0, e = 0;
  if (IsMeiryo(m_KeptFont.lfFaceName)) {
    plat::TEXTMETRICA tm;
    // Meiryo is raised by half its descent, and some letters with tails by e more, because Reduce
    // reads only the top 4 x height rows.
    if (plat::GetTextMetricsA(m_hMemDC, &tm)) d = std::clamp<int>(tm.tmDescent / 2, 0, std::abs(m_KeptFont.lfHeight));
    // The caller's buffer is zero-filled, so a single byte such as 'A' gives 0x4100 and matches no
    // case.
    unsigned code = (static_cast<unsigned char>(text[0]) << 8) | static_cast<unsigned char>(text[1]);
    switch (code) {
      case 0x8270: case 0x8290: case 0x8291: case 0x8299: e = 4; break;  // Ｑ ｐ ｑ ｙ
      case 0x8287: e = 8; break;                                          // ｇ
      case 0x828A: e = 9; break;                                          // ｊ
    }
  }
  plat::SetTextColor(m_hMemDC, 0x808080);
  // Two half-strength copies, offset by two surface pixels (half a mask pixel), soften the left
  // and top edges. The white one comes last so that it covers them where they overlap.
  plat::TextOutA(m_hMemDC, 0, 2 - d - e, text, count);
  plat::TextOutA(m_hMemDC, 2, -d - e, text, count);
  plat::SetTextColor(m_hMemDC, 0xFFFFFF);
  plat::TextOutA(m_hMemDC, 2, 2 - d - e, text, count);
}

// Characters whose box reaches the right or bottom edge are skipped whole (the game's rule);
// at the left and top the glyph is clipped, so that no position writes outside the frame.
void CAntiFont::BlendGlyph(uint8_t* frame, int x, int y, const uint8_t* mask, uint32_t size, plat::DWORD color) const {
  const int h = m_nGlyphHeight;
  if (!frame || !mask || h <= 0) return;
  const int wb = static_cast<int>(size / static_cast<uint32_t>((h + 7) & ~7));
  if (wb <= 0) return;
  // A 32-wide mask is drawn at x = 1247 but not at 1248, where its box would end exactly at 1280.
  if (x + wb >= kFrameWidth || y + h >= kFrameHeight) return;
  // Bits 16 to 23 of the colour go to the pixel's first byte and the low byte to its third.
  const int k[4] = {static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                    static_cast<int>(color & 0xFF), 0};
  const bool mmx = *g_pUseMMX == 1;
  // With y = -5 the first row drawn is mask row 5, which lands on frame row 0.
  for (int r = std::max(0, -y); r < h; ++r) {
    const uint8_t* m = mask + r * wb;
    uint8_t* row = frame + static_cast<ptrdiff_t>(y + r) * kFrameWidth * 4;
    if (!mmx) {
      for (int c = std::max(0, -x); c < wb; ++c) {
        int a = m[c];
        if (a == 0) continue;
        uint8_t* p = row + (x + c) * 4;
        for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>(p[ch] + (((k[ch] - p[ch]) * a) >> 8));
      }
      continue;
    }
    // Pairs stay inside the row because the mask width is a multiple of 8. Coverage is halved to 7
    // bits, so 255 over 0 at full coverage gives 253 here and 254 in the plain loop. The fourth
    // byte is also blended, towards 0; the plain loop leaves it alone.
    for (int c = 0; c < wb; c += 2) {
      if (m[c] == 0 && m[c + 1] == 0) continue;
      for (int q = c; q < c + 2; ++q) {
        if (x + q < 0) continue;
        int a = m[q] >> 1;
        uint8_t* p = row + (x + q) * 4;
        for (int ch = 0; ch < 4; ++ch) p[ch] = static_cast<uint8_t>(std::clamp(p[ch] + (((k[ch] - p[ch]) * a) >> 7), 0, 255));
      }
    }
  }
}

void CAntiFont::DrawText(int x, const char* text, uint8_t* frame, plat::DWORD color, int y, int count) {
  if (count < 1 || !text) return;
  for (int used = 0; used < count;) {
    int len = CharLength(text + used);
    auto b0 = static_cast<unsigned char>(text[used]);
    uint32_t code = len == 2 ? (b0 << 8) | static_cast<unsigned char>(text[used + 1]) : b0;
    uint8_t* mask = nullptr;
    if (uint32_t size = GetGlyph(code, text + used, &mask)) BlendGlyph(frame, x, y, mask, size, color);
    // The pen moves even when the glyph was skipped. With advance 25 a single byte moves it by 13.
    x += len == 2 ? m_nAdvance : (m_nAdvance >> 1) + 1;
    used += len;
  }
}
