// The sample's night chapter, from the extras menu: the movie, rain, voices and an effect, the
// rule-mask transition, the animated lamp, the candle's gauge, the raster, the sepia filter, a
// parallel move with a shake, the fades through black and white and the dawn, each checked in
// the transcript and in captured frames.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/e2e/sample_play.h"
#include "tests/support/text.h"

namespace {

using namespace zor_sample;

// The pictures' colours as the sample draws them (R, G, B).
const std::array<int, 3> kWall = {89, 59, 39}, kInnWindow = {30, 40, 70}, kGauge = {224, 192, 96};

// Where each line of the chapter waits for its click, and the frames in between.
const char kNight[] =
    "3800 click 640 575\n4700 move 430 445\n4900 click 430 445\n"
    "5600 capture @movie\n6300 capture @mask\n7500 capture @rain\n"
    "8000 click 640 300\n9500 capture @lamp0\n9550 capture @lamp1\n9600 capture @lamp2\n9650 capture @lamp3\n"
    "10000 click 640 300\n11500 capture @gauge\n12000 click 640 300\n13500 capture @raster\n"
    "14000 click 640 300\n15900 capture @sepia\n16000 click 640 300\n17500 capture @moved\n"
    "18000 click 640 300\n19000 capture @black\n20100 capture @fadein\n20600 capture @white\n21500 capture @dawn\n"
    "22000 click 640 300\n24000 capture @title\n";

TEST(SampleNight, TheChapterPlaysItsMovieSoundsVoicesAndPictures) {
  Playthrough p = Play(kNight, "24500");
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, "title Halvenmoor\nscreen CBlandLogo open\nscreen CBlandLogo 0\n"
                          "screen CMovieMode open\nmovie OPENING.wmv\nmovie end\nscreen CMovieMode 0\n" +
                              zor_test::Utf8(u8"text アンナ | 雨の音が、屋根を叩いている。\n"
                                             u8"text トマス | 灯りが揺れた。誰かいるのか。\n"
                                             u8"text アンナ | 蝋燭は、あと七割ほど。\n"
                                             u8"text トマス | ……目が回る。\n"
                                             u8"text アンナ | 古い写真のように、色が褪せていく。\n"
                                             u8"text トマス | 床が揺れた！\n"
                                             u8"text アンナ | 夜が明けた。\n"
                                             u8"exit 0\n"));
  // Rain on the ambient channel, a voice for each speaker, the effect between them.
  size_t at = 0;
  for (const char* line : {"sound 1 ENV_RAIN.ogg\n", "sound 2 ANNA0002.ogg\n", "sound 3 SE01.ogg\n",
                           "sound 2 TOMAS0001.ogg\n", "sound 1 stop\n"}) {
    const size_t found = p.sounds.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << " after " << at << " in\n" << p.sounds;
    if (found != std::string::npos) at = found;
  }
  // The dawn's picture is recorded as seen.
  EXPECT_EQ(GlobalInt(p, "CG_DAWN"), 1);

  // The movie: grey frames in the middle (their level counts the frames), black around them.
  const Frame movieShot = p.Shot("movie");
  ASSERT_TRUE(movieShot.ok);
  const auto grey = movieShot.At(640, 360);
  EXPECT_TRUE(grey[0] > 8 && grey[0] == grey[1] && grey[1] == grey[2]) << Str(grey);
  EXPECT_TRUE(Near(movieShot.At(100, 100), {0, 0, 0}, 0)) << Str(movieShot.At(100, 100));
  // The rule mask lets the room in from the top-left corner.
  const Frame mask = p.Shot("mask");
  ASSERT_TRUE(mask.ok);
  EXPECT_GT(mask.At(100, 100)[0], 30) << Str(mask.At(100, 100));
  EXPECT_LT(mask.At(1200, 400)[0], 20) << Str(mask.At(1200, 400));

  // The lamp's flame stands still in its first sequence and flickers in its second.
  const Frame rain = p.Shot("rain");
  ASSERT_TRUE(rain.ok);
  EXPECT_TRUE(Near(rain.At(640, 254), {255, 170, 80})) << Str(rain.At(640, 254));
  EXPECT_TRUE(Near(rain.At(100, 100), kWall)) << Str(rain.At(100, 100));
  std::set<std::array<int, 3>> flames;
  for (const char* shot : {"lamp0", "lamp1", "lamp2", "lamp3"}) {
    const Frame f = p.Shot(shot);
    ASSERT_TRUE(f.ok) << shot;
    flames.insert(f.At(640, 242));
  }
  EXPECT_GT(flames.size(), 1u) << "the flame flickers";
  // The candle's gauge: 70 of 100 filled from its left edge.
  const Frame gauge = p.Shot("gauge");
  ASSERT_TRUE(gauge.ok);
  EXPECT_TRUE(Near(gauge.At(450, 68), kGauge)) << Str(gauge.At(450, 68));
  EXPECT_TRUE(Near(gauge.At(710, 68), kGauge)) << Str(gauge.At(710, 68));
  EXPECT_TRUE(Near(gauge.At(760, 68), kWall)) << "past the value: " << Str(gauge.At(760, 68));
  // The raster bends the inn's window: its left edge moves from row to row.
  const Frame raster = p.Shot("raster");
  ASSERT_TRUE(raster.ok);
  int rows = 0, inside = 0;
  for (int y = 130; y < 410; y += 4, ++rows) inside += Near(raster.At(503, y), kInnWindow, 16);
  EXPECT_GT(inside, 0);
  EXPECT_LT(inside, rows * 9 / 10) << "the edge stays straight";
  // Sepia: the red coat turns brown, green above blue.
  const Frame sepia = p.Shot("sepia");
  ASSERT_TRUE(sepia.ok);
  const auto coat = sepia.At(350, 400);
  EXPECT_TRUE(coat[0] > coat[1] && coat[1] > coat[2]) << Str(coat);
  EXPECT_LT(coat[0] - coat[2], 60) << Str(coat);
  // The parallel move took her to the right; the shake is over.
  const Frame moved = p.Shot("moved");
  ASSERT_TRUE(moved.ok);
  EXPECT_GT(moved.At(1050, 210)[0], 180) << "her face: " << Str(moved.At(1050, 210));
  EXPECT_LT(moved.At(350, 210)[0], 140) << "the wall where she stood: " << Str(moved.At(350, 210));
  // Through black, then white, into the dawn.
  const Frame black = p.Shot("black"), fadein = p.Shot("fadein"), white = p.Shot("white"), dawn = p.Shot("dawn");
  ASSERT_TRUE(black.ok && fadein.ok && white.ok && dawn.ok);
  for (auto [x, y] : {std::pair{100, 100}, {640, 360}, {1200, 650}}) {
    EXPECT_TRUE(Near(black.At(x, y), {0, 0, 0}, 0)) << x << "," << y;
    EXPECT_TRUE(Near(white.At(x, y), {255, 255, 255}, 0)) << x << "," << y;
  }
  const auto rising = fadein.At(100, 100);
  EXPECT_TRUE(rising[0] > 20 && rising[0] < 240) << "half way in: " << Str(rising);
  EXPECT_TRUE(Near(dawn.At(100, 100), {249, 195, 131})) << Str(dawn.At(100, 100));
  // Back at the title.
  const Frame title = p.Shot("title");
  ASSERT_TRUE(title.ok);
  EXPECT_TRUE(Near(title.At(980, 170), {250, 240, 200})) << Str(title.At(980, 170));
  ExpectLikeGolden(p, "gauge", "sample_night_gauge");
  ExpectLikeGolden(p, "sepia", "sample_night_sepia");
}

}  // namespace
