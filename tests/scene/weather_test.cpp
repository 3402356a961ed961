// The weather particles: their start table, how each kind moves and wraps, the fade-out, and
// drawing that is clipped at every edge of the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/CBuffer.h"
#include "platform/headless/driver.h"
#include "scene/CWeather.h"

namespace {

class WeatherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(weather_.Init(&skip_), 1);
    ASSERT_EQ(target_.Create(1, 1280, 720, nullptr), 0);
  }
  void TearDown() override { target_.Release(); }

  std::vector<WeatherParticle*> Particles() const {
    std::vector<WeatherParticle*> out;
    for (WeatherParticle* p = weather_.Head()->next; p; p = p->next) out.push_back(p);
    return out;
  }
  // Every particle but one parked far above the screen, so a test sees that one alone.
  WeatherParticle* Alone(int index, int x, int y) {
    auto all = Particles();
    for (WeatherParticle* p : all) p->x = p->startX = -10000, p->y = p->startY = -10000;
    all[index]->x = all[index]->startX = x;
    all[index]->y = all[index]->startY = y;
    return all[index];
  }
  uint32_t Pixel(int x, int y) const {
    const uint8_t* p = target_.Pixel(x, y);
    return p[0] | p[1] << 8 | p[2] << 16;
  }
  int CountLit() const {
    int n = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) n += Pixel(x, y) != 0;
    return n;
  }

  int skip_ = 0;
  CWeather weather_;
  CBuffer target_;
};

TEST_F(WeatherTest, TheSheetsAreBuiltInAtTheirSizes) {
  EXPECT_TRUE(plat::headless::Boxes().empty());
  struct Case {
    int kind, big, w, h;
  } cases[] = {{0, 0, 16, 16}, {0, 1, 24, 24}, {1, 0, 16, 64}, {1, 1, 24, 128}, {2, 0, 16, 256}, {2, 1, 24, 384}};
  for (const Case& c : cases) {
    const CBuffer* sheet = weather_.Sheet(c.kind, c.big);
    ASSERT_NE(sheet, nullptr) << c.kind << "," << c.big;
    EXPECT_EQ(sheet->Width(), c.w);
    EXPECT_EQ(sheet->Height(), c.h);
    const WeatherSheet& row = WeatherSheetOf(c.kind, c.big);
    EXPECT_EQ(row.h * row.cells, c.h);
  }
}

TEST_F(WeatherTest, StartTableGivesEachParticleItsPlace) {
  for (int i = 0; i < 65; ++i)
    EXPECT_EQ(kWeatherSway[i], std::lround(32 + 32 * std::sin(2 * M_PI * i / 64))) << i;
  auto all = Particles();
  ASSERT_EQ(all.size(), 64u);
  struct Case {
    int i, big, x, y, phase, tick;
  } cases[] = {{0, 1, 40, -382, 38, 0},           // start values 1102 and 38
               {15, 1, 1240, -378, 61, 15},       // 7578 and 15921
               {16, 0, 13, -151, 40, 0},          // 31111 and 8945
               {63, 0, 1235, -38, 62, 15}};       // 38 and 1102
  for (const Case& c : cases) {
    const WeatherParticle* p = all[c.i];
    EXPECT_EQ(p->big, c.big) << c.i;
    EXPECT_EQ(p->startX, c.x) << c.i;
    EXPECT_EQ(p->x, c.x) << c.i;
    EXPECT_EQ(p->startY, c.y) << c.i;
    EXPECT_EQ(p->y, c.y) << c.i;
    EXPECT_EQ(p->phase, c.phase) << c.i;
    EXPECT_EQ(p->tick, c.tick) << c.i;
    EXPECT_EQ(p->frame, 0) << c.i;
  }
}

TEST_F(WeatherTest, SnowFallsWithoutSwayingUntilItIsOnTheScreen) {
  weather_.Fall(1);
  WeatherParticle* p = Alone(0, 500, -100);  // big: 3 pixels an update
  int phase = p->phase;
  for (int n = 1; n <= 34; ++n) {  // the 34th move starts at y = -1
    weather_.Update(&target_, 1);
    EXPECT_EQ(p->y, -100 + 3 * n);
    EXPECT_EQ(p->x, 500) << n;
  }
  // From y > 0 on, the sway table moves it by -1, 0 or +1 at the phase it has reached.
  phase = (phase + 34) % 65;
  int want = 500 + static_cast<int>(kWeatherSway[phase] / 32.0 + 0.5) - 1;
  weather_.Update(&target_, 1);
  EXPECT_EQ(p->x, want);
}

TEST_F(WeatherTest, ParticlesAfterSomeUpdatesForEachKind) {
  struct Case {
    int fall, index, y0, n, wantY;
  } cases[] = {
      {1, 20, -50, 10, -30},   // small snow: 2 an update
      {3, 5, -50, 10, -20},    // big petals: 3 an update
      {2, 30, -700, 5, -380},  // small rain: 64 an update
      {2, 3, -700, 5, -60},    // big rain: 128 an update
  };
  for (const Case& c : cases) {
    weather_.Fall(c.fall);
    WeatherParticle* p = Alone(c.index, 600, c.y0);
    for (int i = 0; i < c.n; ++i) weather_.Update(&target_, 1);
    EXPECT_EQ(p->y, c.wantY) << c.fall << "/" << c.index;
    EXPECT_EQ(p->x, 600) << "no drift while above the screen";
  }
}

TEST_F(WeatherTest, RainDriftsLeftAndWrapsToTheRightEdge) {
  weather_.Fall(2);
  WeatherParticle* small = Alone(40, 8, 10);
  weather_.Update(&target_, 1);
  EXPECT_EQ(small->x, 8 - 24 + 16 + 1280);  // reached x <= -16
  WeatherParticle* big = Alone(2, 0, 10);
  weather_.Update(&target_, 1);
  EXPECT_EQ(big->x, -24 + 24 + 1280);  // x <= -24
  big = Alone(2, 1, 10);
  weather_.Update(&target_, 1);
  EXPECT_EQ(big->x, 1 - 24);  // -23 stays on the left
}

TEST_F(WeatherTest, FallenParticlesReturnToTheirStart) {
  weather_.Fall(1);
  WeatherParticle* p = Alone(20, 300, 718);  // small snow
  p->startY = -40;
  weather_.Update(&target_, 1);  // 720: not drawn, not back yet
  EXPECT_EQ(p->y, 720);
  weather_.Update(&target_, 1);  // 722 >= 722 + 0
  EXPECT_EQ(p->y, -40);
  EXPECT_EQ(p->x, 300);
}

TEST_F(WeatherTest, StoppingFadesByQuartersAndEndsOnTheEleventhUpdate) {
  weather_.Fall(1);
  weather_.Fall(0);
  EXPECT_EQ(weather_.m_nState, 2);
  const int want[] = {192, 144, 108, 81, 61, 46, 35, 27, 21, 16};
  for (int a : want) {
    weather_.Update(&target_, 1);
    EXPECT_EQ(weather_.m_nAlpha, a);
    EXPECT_EQ(weather_.m_nState, 2);
  }
  weather_.Update(&target_, 1);
  EXPECT_EQ(weather_.m_nAlpha, 0);
  EXPECT_EQ(weather_.m_nState, 0);
  // An update without the flag does not fade.
  weather_.Fall(3);
  weather_.Fall(0);
  weather_.Update(&target_, 0);
  EXPECT_EQ(weather_.m_nAlpha, 255);
  // 0 while off, or a number out of range, changes nothing.
  weather_.Fall(7);
  EXPECT_EQ(weather_.m_nKind, 2);
}

TEST_F(WeatherTest, WithEffectsOffTheStateChangesButNothingIsDrawn) {
  weather_.Fall(1);
  Alone(0, 600, 300);
  skip_ = 1;
  weather_.Update(&target_, 1);
  EXPECT_EQ(CountLit(), 0);
  weather_.Fall(0);
  for (int i = 0; i < 11; ++i) weather_.Update(&target_, 1);
  EXPECT_EQ(weather_.m_nState, 0);
  skip_ = 0;
  weather_.Fall(1);
  Alone(0, 600, 300);
  weather_.Update(&target_, 0);
  EXPECT_GT(CountLit(), 0);
}

TEST_F(WeatherTest, PetalsTurnThroughSixteenCellsAndFlakesHaveOne) {
  weather_.Fall(3);
  auto all = Particles();
  // Numbered in list order through the cells, the big ones and the small ones apart.
  EXPECT_EQ(all[0]->frame, 0);
  EXPECT_EQ(all[15]->frame, 15);
  EXPECT_EQ(all[16]->frame, 0);
  EXPECT_EQ(all[33]->frame, 1);
  WeatherParticle* p = Alone(16, 600, -300);
  p->frame = 0;
  for (int n = 1; n <= 16; ++n) {
    weather_.Update(&target_, 1);
    EXPECT_EQ(p->frame, n % 16);
  }
  weather_.Fall(1);
  for (WeatherParticle* q : Particles()) EXPECT_EQ(q->frame, 0);
  p = Alone(16, 600, -300);
  weather_.Update(&target_, 1);
  EXPECT_EQ(p->frame, 0);
}

TEST_F(WeatherTest, DrawingIsClippedAtEveryEdge) {
  weather_.Fall(1);  // a big flake is 24 x 24
  struct Case {
    int x, y;
    int minX, minY, maxX, maxY;  // the rectangle the lit pixels must stay in
  } cases[] = {{-12, 300, 0, 300, 11, 323},
               {600, -12, 600, 0, 623, 11},
               {1268, 300, 1268, 300, 1279, 323},
               {600, 708, 600, 708, 623, 719},
               {-12, -12, 0, 0, 11, 11},
               {1268, 708, 1268, 708, 1279, 719}};
  for (const Case& c : cases) {
    std::fill(target_.m_pBits, target_.m_pBits + 1280 * 720 * 4, 0);
    Alone(0, c.x, c.y);
    weather_.Update(&target_, 0);
    int lit = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x)
        if (Pixel(x, y)) {
          ++lit;
          ASSERT_TRUE(x >= c.minX && x <= c.maxX && y >= c.minY && y <= c.maxY) << c.x << "," << c.y << ": " << x << "," << y;
        }
    EXPECT_GT(lit, 0) << c.x << "," << c.y;
  }
  // Wholly outside on the left or above: nothing.
  std::fill(target_.m_pBits, target_.m_pBits + 1280 * 720 * 4, 0);
  Alone(0, -24, 300);
  weather_.Update(&target_, 0);
  Alone(0, 300, -24);
  weather_.Update(&target_, 0);
  EXPECT_EQ(CountLit(), 0);
}

TEST_F(WeatherTest, TheOpacityScalesTheBlend) {
  weather_.Fall(1);
  Alone(0, 100, 100);
  weather_.Update(&target_, 0);
  uint32_t full = Pixel(112, 112) & 0xFF;
  std::fill(target_.m_pBits, target_.m_pBits + 1280 * 720 * 4, 0);
  weather_.m_nAlpha = 128;
  weather_.Update(&target_, 0);
  uint32_t half = Pixel(112, 112) & 0xFF;
  EXPECT_GT(full, 200u);
  EXPECT_NEAR(static_cast<int>(half), static_cast<int>(full) / 2, 3);
}

}  // namespace
