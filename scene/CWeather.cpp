/*
 * Keeps a fixed list of 64 particles and draws them from one of three pairs of sprite sheets. Init
 * must run first, as it loads the sheets and builds the list; Fall then picks the kind, sets the
 * opacity and sends the particles to their starts. Each Update advances the fade, then moves,
 * tests, clips and blends the particles one by one. All of them share one kind, state and opacity,
 * so a new kind replaces the old at once.
 */
#include "scene/CWeather.h"

#include <string>

#include "base/error_box.h"
#include "base/mmx_switch.h"
#include "gfx/CBuffer.h"
#include "gfx/GrpFile.h"
#include "gfx/pix_blend.h"
#include "platform/resources.h"

CWeather g_cWeather;

// The last entry repeats the first. Indexes 0 to 64 are all used, so a cycle takes 65 moves.
const int32_t kWeatherSway[65] = {32, 35, 38, 41, 44, 47, 50, 52, 55, 57, 59, 60, 62, 63, 63, 64, 64,
                                  64, 63, 63, 62, 60, 59, 57, 55, 52, 50, 47, 44, 41, 38, 35, 32,
                                  29, 26, 23, 20, 17, 14, 12, 9,  7,  5,  4,  2,  1,  1,  0,  0,
                                  0,  1,  1,  2,  4,  5,  7,  9,  12, 14, 17, 20, 23, 26, 29, 32};

const int32_t kWeatherStart[64] = {
    38,    7719,  21238, 2437,  8855,  11797, 8365,  32285, 10450, 30612, 5853,  28100, 1142,
    281,   20537, 15921, 8945,  26285, 2997,  14680, 20976, 31891, 21655, 25906, 18457, 1323,
    28881, 2240,  9725,  32278, 2446,  590,   840,   18587, 16907, 21237, 23611, 12617, 12456,
    867,   29533, 6878,  28223, 17887, 31597, 20584, 12212, 31111, 7578,  17066, 7629,  29404,
    12279, 13505, 24388, 11649, 12329, 7176,  2331,  19264, 22114, 14136, 26928, 1102};

namespace {

constexpr int kScreenW = 1280;
constexpr int kScreenH = 720;

// Rows of the sheet table by kind, small then big. The resources are pictures of the run-packed
// 32-bit kind, their cells stacked from the top.
const WeatherSheet kSheets[3][2] = {
    {{0, 0, 16, 16, 1, "SNOW01"}, {0, 0, 24, 24, 1, "SNOW02"}},
    {{0, 0, 16, 64, 1, "RAIN01"}, {0, 0, 24, 128, 1, "RAIN02"}},
    {{0, 0, 16, 16, 16, "HANA01"}, {0, 0, 24, 24, 16, "HANA02"}},
};

int32_t ReadLe32(const unsigned char* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The sheet's picture decoded into a new 32-bit buffer, or null when it cannot be made.
CBuffer* LoadSheet(const char* name) {
  std::string file = std::string(name) + ".abm";
  plat::Resource res = plat::FindResource(file.c_str());
  // The picture's size stands in its bitmap header, 14 bytes into the resource.
  if (!res.data || res.size < 54) return nullptr;
  // Width and height are the two words after the header's own size word; a negative height means
  // rows stored from the top down, so only its magnitude counts.
  int32_t w = ReadLe32(res.data + 18);
  int32_t h = ReadLe32(res.data + 22);
  if (h < 0) h = -h;
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
  auto* buf = new CBuffer;
  if (buf->Create(1, w, h, g_pUseMMX) != 0 || !GrpDecodeAbm(res.data, res.size, buf)) {
    // A half-made buffer is freed here, so the caller owns either a decoded sheet or nothing.
    buf->Release();
    delete buf;
    return nullptr;
  }
  return buf;
}

}  // namespace

const WeatherSheet& WeatherSheetOf(int kind, int big) {
  // An unknown kind falls back to snow, which keeps the table index in range.
  if (kind < 0 || kind > 2) kind = 0;
  return kSheets[kind][big ? 1 : 0];
}

CWeather::~CWeather() {
  while (m_pHead) {
    WeatherParticle* next = m_pHead->next;
    delete m_pHead;
    m_pHead = next;
  }
  ReleaseSprites();
}

int CWeather::Init(int* skipEffects) {
  m_pbSkipEffects = skipEffects;
  if (!m_pHead) m_pHead = new WeatherParticle;
  LoadSprites();
  CreateParticles();
  return 1;
}

// The first failure ends the loading and leaves that sheet and the later ones null. DrawParticle
// skips a null sheet, so the weather then runs with particles missing.
void CWeather::LoadSprites() {
  ReleaseSprites();
  for (int kind = 0; kind < 3; ++kind) {
    m_pcPix[kind] = LoadSheet(kSheets[kind][0].resource);
    if (!m_pcPix[kind]) {
      ShowErrorBox("m_pcPix の作成に失敗しました。");
      return;
    }
    m_pcPixBig[kind] = LoadSheet(kSheets[kind][1].resource);
    if (!m_pcPixBig[kind]) {
      ShowErrorBox("m_pcPixBig の作成に失敗しました。");
      return;
    }
  }
}

void CWeather::CreateParticles() {
  if (!m_pHead) m_pHead = new WeatherParticle;
  // A second call renews the particles instead of adding 64 more.
  while (m_pHead->next) {
    WeatherParticle* next = m_pHead->next->next;
    delete m_pHead->next;
    m_pHead->next = next;
  }
  WeatherParticle* tail = m_pHead;
  for (int i = 0; i < kParticles; ++i) {
    auto* p = new WeatherParticle;
    p->big = i < kBig ? 1 : 0;
    // Big ones stand at 40, 120 and on to 1240; small ones (i from 16) at 13, 39 and on to 1235.
    p->startX = p->big ? 40 + 80 * i : -403 + 26 * i;
    // Starts lie 0 to 719 rows above the screen's top, so the particles come in one after another.
    // For i = 0, 1102 % 720 gives -382.
    p->startY = -(kWeatherStart[63 - i] % kScreenH);
    p->phase = kWeatherStart[i] % 65;
    p->tick = i % 16;
    p->frame = 0;
    p->x = p->startX;
    p->y = p->startY;
    tail->next = p;
    tail = p;
  }
}

void CWeather::SetParticleSizes() {
  for (WeatherParticle* p = m_pHead ? m_pHead->next : nullptr; p; p = p->next) {
    const CBuffer* sheet = Sheet(m_nKind, p->big);
    p->w = sheet ? sheet->Width() : 0;
    p->h = sheet ? sheet->Height() : 0;
  }
}

void CWeather::ResetParticles() {
  if (m_nState == 0) return;
  // One counter for each size, used as next[big]. With 16 petal cells the 16 big ones take 0 to 15
  // and the 48 small ones go round three times.
  int next[2] = {0, 0};
  for (WeatherParticle* p = m_pHead ? m_pHead->next : nullptr; p; p = p->next) {
    const int cells = WeatherSheetOf(m_nKind, p->big).cells;
    p->x = p->startX;
    p->y = p->startY;
    p->frame = next[p->big];
    next[p->big] = (next[p->big] + 1) % cells;
  }
}

bool CWeather::MoveParticle(WeatherParticle* p, int cellW, int cells) const {
  // A particle that fell past the bottom is not drawn this time; past its reset line it goes
  // back to its start and shows again from the next move.
  if (m_nKind == 1) {
    const int speed = p->big ? 128 : 64;
    if (p->y > 0) p->x -= 24;
    if (++p->tick > 15) p->tick = 0;
    if (++p->frame >= cells) p->frame = 0;
    p->y += speed;
    // Slanting rain leaves on the left and comes back on the right: with a cell 16 wide, x = -16
    // becomes 1280.
    if (p->x >= kScreenW)
      p->x = p->x - cellW - kScreenW;
    else if (p->x <= -cellW)
      p->x = p->x + cellW + kScreenW;
    if (p->y <= kScreenH - 1) return true;
    // The last drawn row is at most 719, so the first move past the bottom always lands short of
    // this line and the second always reaches it. Each drop is hidden for exactly two moves.
    if (p->y >= kScreenH + speed) {
      p->x = p->startX;
      p->y = p->startY;
    }
    return false;
  }
  const int speed = p->big ? 3 : 2;
  // The sway moves a falling flake by -1, 0 or +1 once it is on the screen.
  if (p->y > 0) p->x += static_cast<int>(kWeatherSway[p->phase] / 32.0 + 0.5) - 1;
  p->y += speed;
  if (++p->phase > 64) p->phase = 0;
  if (++p->tick > 15) p->tick = 0;
  if (++p->frame >= cells) p->frame = 0;
  if (p->x > kScreenW - 1) p->x = p->x - cellW - kScreenW;
  if (p->y <= kScreenH - 1) return true;
  // 722 + big is again the screen height plus the speed (722 for 2, 723 for 3), so a flake too is
  // hidden for two moves.
  if (p->y >= 722 + p->big) {
    p->x = p->startX;
    p->y = p->startY;
  }
  return false;
}

bool CWeather::Drawable(const WeatherParticle* p) const {
  const WeatherSheet& s = WeatherSheetOf(m_nKind, p->big);
  return p->x >= -s.w && p->y >= -s.h && p->y <= kScreenH - 1;
}

void CWeather::DrawParticle(CBuffer* target, const WeatherParticle* p) const {
  const CBuffer* sheet = Sheet(m_nKind, p->big);
  if (!sheet || !target) return;
  const WeatherSheet& s = WeatherSheetOf(m_nKind, p->big);
  // Cells are stacked downwards: frame 3 of the small petals starts at row 48.
  int sx = s.x, sy = s.y + p->frame * s.h;
  int w = s.w, h = s.h;
  // The cell never reaches outside its sheet.
  if (sx + w > sheet->Width()) w = sheet->Width() - sx;
  if (sy + h > sheet->Height()) h = sheet->Height() - sy;
  int dx = p->x, dy = p->y;
  const int right = target->Width() < kScreenW ? target->Width() : kScreenW;
  const int bottom = target->Height() < kScreenH ? target->Height() : kScreenH;
  // Cutting the left or top moves the source by the same amount: dx = -5 with w = 16 gives sx + 5,
  // w = 11, dx = 0. This comes before the right and bottom cuts, which need the final dx and w.
  if (dx < 0) {
    sx -= dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    h += dy;
    dy = 0;
  }
  if (dx + w > right) w = right - dx;
  if (dy + h > bottom) h = bottom - dy;
  if (w <= 0 || h <= 0) return;
  PixBltAlphaOpacity(target, sheet, dx, dy, w, h, sx, sy, m_nAlpha);
}

void CWeather::Update(CBuffer* target, int update) {
  if (m_nState == 2 && update == 1) {
    // From 255 the opacity goes 192, 144, 108, 81 and so on to 16, and the eleventh step makes it
    // 0. Without the cut below 16 it would stick at 3, where a quarter rounds to 0.
    m_nAlpha -= m_nAlpha / 4;
    if (m_nAlpha < 16) m_nAlpha = 0;
  }
  // Stands before the test of the effects flag, so a fade runs to its end even while nothing is
  // drawn.
  if (m_nAlpha == 0) m_nState = 0;
  if (m_nState == 0 || (m_pbSkipEffects && *m_pbSkipEffects == 1)) return;
  for (WeatherParticle* p = m_pHead ? m_pHead->next : nullptr; p; p = p->next) {
    const WeatherSheet& s = WeatherSheetOf(m_nKind, p->big);
    // With any other update value the particles are drawn again where they are.
    const bool shown = update == 1 ? MoveParticle(p, s.w, s.cells) : true;
    if (shown && Drawable(p)) DrawParticle(target, p);
  }
}

void CWeather::ReleaseSprites() {
  for (CBuffer** set : {m_pcPix, m_pcPixBig})
    for (int kind = 0; kind < 3; ++kind) {
      if (!set[kind]) continue;
      set[kind]->Release();
      delete set[kind];
      // Cleared so that a later load or the destructor does not free the sheet twice.
      set[kind] = nullptr;
    }
}

// The kind and state are set before the two calls: both look up sheets by kind, and ResetParticles
// does nothing while the state is 0. A 0 while off or already fading changes nothing, nor does a
// value outside 0 to 3.
void CWeather::Fall(int k) {
  if (k >= 1 && k <= 3) {
    m_nKind = k - 1;
    m_nState = 1;
    m_nAlpha = 255;
    SetParticleSizes();
    ResetParticles();
  } else if (k == 0 && m_nState == 1) {
    m_nState = 2;
  }
}
