// The sample's extras menu, from the title's third button: the picture gallery and its viewer,
// the scene replay, the ending list, the settings screen, the music room and the status screen,
// and the way back to the title; the title's second button opens the load screen.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/sample_play.h"
#include "tests/support/text.h"

namespace {

using namespace zor_sample;

const std::string kTitle = "title Halvenmoor\nscreen CBlandLogo open\nscreen CBlandLogo 0\n";
// The title's extras button, then one of the menu's buttons (their centres).
std::string ToTheExtras() { return "3500 move 560 575\n3800 click 560 575\n"; }
std::string Press(int at, int x, int y) {
  const std::string p = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  return std::to_string(at) + " move" + p + std::to_string(at + 200) + " click" + p;
}

TEST(SampleScreens, TheExtrasMenuShowsItsButtonsAndGoesBackToTheTitle) {
  Playthrough p = Play(ToTheExtras() + "4600 capture @extras\n" + Press(4700, 850, 445) + "6000 capture @title\n", "6500");
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + "exit 0\n");
  const Frame extras = p.Shot("extras"), title = p.Shot("title");
  ASSERT_TRUE(extras.ok && title.ok);
  for (auto [x, y] : {std::pair{340, 190}, {760, 190}, {340, 270}, {760, 270}, {340, 350}, {760, 350}})
    EXPECT_TRUE(Near(extras.At(x, y), {60, 110, 70})) << x << "," << y << ": " << Str(extras.At(x, y));
  EXPECT_TRUE(Near(extras.At(340, 430), {120, 60, 60})) << Str(extras.At(340, 430));
  // Every button has its caption in white.
  for (auto [x, y] : {std::pair{330, 180}, {750, 180}, {330, 260}, {750, 260}, {330, 340}, {750, 340}, {330, 420}, {750, 420}})
    EXPECT_GT(extras.BrightIn(x + 20, y + 10, 160, 30), 20) << x << "," << y;
  EXPECT_TRUE(Near(title.At(560, 455), {120, 60, 60})) << "the title's buttons again: " << Str(title.At(560, 455));
  ExpectLikeGolden(p, "extras", "sample_extras");
}

TEST(SampleScreens, ThePictureGalleryShowsTheSeenPictureInItsViewer) {
  Playthrough p = Play(ToTheExtras() + Press(4700, 430, 205) + "6000 capture @grid\n" + Press(6100, 360, 200) +
                           "7500 capture @view\n7600 click 640 360\n" + Press(8400, 90, 638) + "9800 capture @extras\n",
                       "10000", {}, {"CG_END1"});
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + "screen CCGMode open\nscreen CCGMode 0\nexit 0\n");
  const Frame grid = p.Shot("grid"), view = p.Shot("view"), extras = p.Shot("extras");
  ASSERT_TRUE(grid.ok && view.ok && extras.ok);
  // The first tile is the ending's thumbnail, the second (the dawn, not seen) the locked picture,
  // both darkened as tiles are; the gallery's background around them.
  EXPECT_TRUE(Near(grid.At(600, 200), {35, 35, 40}, 6)) << "locked: " << Str(grid.At(600, 200));
  EXPECT_FALSE(Near(grid.At(300, 200), grid.At(600, 200), 6)) << Str(grid.At(300, 200));
  EXPECT_TRUE(Near(grid.At(1000, 400), {30, 40, 60})) << Str(grid.At(1000, 400));
  // The viewer shows the ending's picture whole.
  EXPECT_TRUE(Near(view.At(805, 330), {240, 200, 120})) << Str(view.At(805, 330));
  EXPECT_TRUE(Near(view.At(640, 330), {20, 20, 40})) << Str(view.At(640, 330));
  EXPECT_TRUE(Near(extras.At(340, 190), {60, 110, 70})) << "back in the extras: " << Str(extras.At(340, 190));
  EXPECT_GT(grid.BrightIn(40, 36, 200, 64), 100) << "the gallery's name";
  ExpectLikeGolden(p, "grid", "sample_picture_gallery");
}

TEST(SampleScreens, TheSceneReplayPlaysTheSeenScene) {
  Playthrough p = Play(ToTheExtras() + Press(4700, 850, 205) + "6000 capture @replay\n" + Press(6100, 360, 200), "9000", {},
                       {"hm_manor"});
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  // The scene's value sends the extras into the story.
  EXPECT_EQ(p.transcript, kTitle + "screen CHMode open\nscreen CHMode 0\n" +
                              zor_test::Utf8(u8"text アンナ | 霧の向こうに、古い屋敷が見える。\n") + "exit 0\n");
  const Frame replay = p.Shot("replay");
  ASSERT_TRUE(replay.ok);
  EXPECT_TRUE(Near(replay.At(1000, 400), {50, 30, 40})) << Str(replay.At(1000, 400));
  EXPECT_FALSE(Near(replay.At(300, 150), {50, 30, 40})) << "the scene's tile: " << Str(replay.At(300, 150));
  EXPECT_TRUE(Near(replay.At(700, 200), {50, 30, 40})) << "one scene only: " << Str(replay.At(700, 200));
  ExpectLikeGolden(p, "replay", "sample_scene_replay");
}

TEST(SampleScreens, TheEndingListNamesTheEndingReached) {
  Playthrough p = Play(ToTheExtras() + Press(4700, 850, 285) + "6500 capture @endings\n6600 rclick 640 360\n" +
                           "8000 capture @extras\n",
                       "8500", {}, {"end01"});
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + "screen CEndMode open\nscreen CEndMode 0\nexit 0\n");
  const Frame endings = p.Shot("endings");
  ASSERT_TRUE(endings.ok);
  EXPECT_TRUE(Near(endings.At(1000, 400), {220, 210, 190})) << Str(endings.At(1000, 400));
  ExpectLikeGolden(p, "endings", "sample_endings");
}

TEST(SampleScreens, TheSettingsScreenOpensAndReturns) {
  Playthrough p = Play(ToTheExtras() + Press(4700, 850, 365) + "6000 capture @config\n" + Press(6100, 854, 684) +
                           Press(6500, 854, 684) + "7500 capture @extras\n",
                       "8000");
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + "screen CConfigMode open\nscreen CConfigMode 0\nexit 0\n");
  const Frame config = p.Shot("config"), extras = p.Shot("extras");
  ASSERT_TRUE(config.ok && extras.ok);
  // The settings' message-window sample and the face name in the message font.
  EXPECT_TRUE(Near(config.At(940, 488), {20, 40, 120}, 40)) << Str(config.At(940, 488));
  EXPECT_GT(config.BrightIn(182, 538, 330, 40), 40) << "the face's name";
  EXPECT_TRUE(Near(extras.At(340, 190), {60, 110, 70})) << "back in the extras: " << Str(extras.At(340, 190));
}

// The music room plays the first track and goes back; the status screen shows its gauges and its
// OK button ends it.
TEST(SampleScreens, TheMusicRoomPlaysATrackAndTheStatusScreenShowsItsGauges) {
  Playthrough p = Play(ToTheExtras() + Press(4700, 430, 285) + Press(6350, 494, 91) + "7500 capture @music\n" +
                           Press(7450, 163, 624) + "9000 capture @extras\n" + Press(9100, 430, 365) +
                           "14000 capture @status\n" + Press(14000, 517, 559) + "16000 capture @back\n",
                       "16500");
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + "screen CBGMMode open\nscreen CBGMMode 0\nscreen CStigmaMode open\nscreen CStigmaMode 0\n" +
                              "exit 0\n");
  EXPECT_NE(p.sounds.find("sound 0 bgm01.ogg\n"), std::string::npos) << p.sounds;
  const Frame music = p.Shot("music"), extras = p.Shot("extras"), status = p.Shot("status"), back = p.Shot("back");
  ASSERT_TRUE(music.ok && extras.ok && status.ok && back.ok);
  // The playing track's bar is lit, unlike the one below it; the room's background beside them.
  EXPECT_FALSE(Near(music.At(400, 91), music.At(400, 165), 30)) << Str(music.At(400, 91));
  EXPECT_FALSE(Near(music.At(400, 91), music.At(1000, 91), 30)) << Str(music.At(1000, 91));
  EXPECT_TRUE(Near(extras.At(340, 190), {60, 110, 70})) << "back in the extras: " << Str(extras.At(340, 190));
  // The status screen's gauges and its OK button over its background.
  EXPECT_FALSE(Near(status.At(730, 350), status.At(1000, 350), 30)) << "a gauge: " << Str(status.At(730, 350));
  EXPECT_FALSE(Near(status.At(517, 559), status.At(1000, 559), 30)) << "OK: " << Str(status.At(517, 559));
  EXPECT_TRUE(Near(back.At(340, 190), {60, 110, 70})) << "back in the extras: " << Str(back.At(340, 190));
  ExpectLikeGolden(p, "status", "sample_status");
}

// The title's second button opens the load screen, with no saved game yet; cancel goes back.
TEST(SampleScreens, TheTitlesLoadButtonOpensTheLoadScreen) {
  Playthrough p = Play(Press(3500, 560, 515) + "4800 capture @load\n5500 rclick 300 20\n7000 capture @title\n", "7500");
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + "screen CSaveMode open\nscreen CSaveMode 0\nexit 0\n");
  const Frame load = p.Shot("load"), title = p.Shot("title");
  ASSERT_TRUE(load.ok && title.ok);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(load.BrightIn(664 + 110, 96 + 60 * r + 28, 300, 18), 0) << "slot " << r + 1;
  EXPECT_TRUE(Near(title.At(980, 170), {250, 240, 200})) << "the title again: " << Str(title.At(980, 170));
}

}  // namespace
