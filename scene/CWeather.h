#pragma once
// Falling snow, rain or cherry petals over the scene: 64 particles (the first 16 big) cut from
// small sprite sheets built into the program, moved once per scene update and blended into the
// layer screen with one common opacity that fades out when the weather is stopped.
#include <cstdint>

class CBuffer;

struct WeatherParticle {
  WeatherParticle* next = nullptr;
  int32_t x = 0, y = 0;            // current position
  int32_t startX = 0, startY = 0;  // where it returns to
  int32_t w = 0, h = 0;            // its sheet's size (kept, not used for drawing)
  int32_t big = 0;                 // 1 big, 0 small
  int32_t tick = 0;                // 0..15, cycles each move
  int32_t frame = 0;               // current cell of the sheet
  int32_t phase = 0;               // 0..64, index into the sway table
};

class CWeather {
 public:
  static constexpr int kParticles = 64;
  static constexpr int kBig = 16;

  CWeather() = default;
  ~CWeather();
  CWeather(const CWeather&) = delete;
  CWeather& operator=(const CWeather&) = delete;

  // Stores the effects-off flag (nothing is drawn while it reads 1), loads the sheets and makes
  // the particles. 1.
  int Init(int* skipEffects);
  void LoadSprites();
  void CreateParticles();
  void SetParticleSizes();
  // Unless the weather is off: every particle back to its start, small and big ones numbered
  // through the cells of their sheet in list order.
  void ResetParticles();
  // The step of each composition: the fade, then (unless off or effects are off) every particle
  // moved when update is 1 and drawn into target (a 1280 x 720 32-bit buffer).
  void Update(CBuffer* target, int update);
  void ReleaseSprites();

  // `fall`: 1 snow, 2 rain, 3 petals start it at full opacity; 0 fades it out when it is on.
  void Fall(int k);

  WeatherParticle* Head() const { return m_pHead; }
  CBuffer* Sheet(int kind, int big) const { return big ? m_pcPixBig[kind] : m_pcPix[kind]; }

  int32_t m_nState = 0;  // 0 off, 1 on, 2 fading out
  int32_t m_nAlpha = 0;  // 0..255
  int32_t m_nKind = 0;   // 0 snow, 1 rain, 2 petals
  // The mode word: 3 after the return to the title and after a game load that finds the weather
  // off or on (not after one that fades it out); `fall` leaves it, and the particles do not read it.
  int32_t m_nMode = 0;

 private:
  bool MoveParticle(WeatherParticle* p, int cellW, int cells) const;
  void DrawParticle(CBuffer* target, const WeatherParticle* p) const;
  bool Drawable(const WeatherParticle* p) const;

  WeatherParticle* m_pHead = nullptr;  // an empty node; the particles follow it
  CBuffer* m_pcPix[3] = {};            // small sheets: snow, rain, petals
  CBuffer* m_pcPixBig[3] = {};         // big sheets
  int* m_pbSkipEffects = nullptr;
};

// The weather the game object shows (kept here, with the scene that draws it).
extern CWeather g_cWeather;

// The sway of snow and petals: 32 + 32 sin(2 pi i / 64), rounded.
extern const int32_t kWeatherSway[65];
// Start heights and phases of the 64 particles.
extern const int32_t kWeatherStart[64];

// One row of the sheet table: cell origin, cell size, cell count, resource name.
struct WeatherSheet {
  int x, y, w, h, cells;
  const char* resource;
};
const WeatherSheet& WeatherSheetOf(int kind, int big);
