// Every screen of the sample a player reads, with the words drawn into its pictures: compared
// with reviewed frames, and probed where the words must be (light glyphs on the dark faces).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "tests/e2e/sample_play.h"

namespace {

using namespace zor_sample;

const std::string kTitle = "title Halvenmoor\nscreen CBlandLogo open\nscreen CBlandLogo 0\n";
std::string Press(int at, int x, int y) {
  const std::string p = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  return std::to_string(at) + " move" + p + std::to_string(at + 200) + " click" + p;
}
// The title's extras button.
const std::string kToTheExtras = Press(3500, 560, 575);

// The strongest contrast of a pixel of the rectangle against the face at (fx, fy): the words'
// ink against the face they are drawn on.
double InkContrast(const Frame& f, int x, int y, int w, int h, int fx, int fy) {
  double best = 1;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) best = std::max(best, ContrastRatio(f.At(i, j), f.At(fx, fy)));
  return best;
}

TEST(SampleWords, TheSettingsPagesNameTheirTabsItemsAndButtons) {
  Playthrough p = Play(kToTheExtras + Press(4700, 850, 365) + "5800 move 640 620\n6000 capture @page0\n" +
                           Press(6100, 1132, 59) + "6600 move 640 620\n7000 capture @page1\n7100 move 854 684\n" +
                           "7400 capture @hover\n",
                       "7700");
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + "screen CConfigMode open\nexit 0\n");
  const Frame page0 = p.Shot("page0"), page1 = p.Shot("page1");
  ASSERT_TRUE(page0.ok && page1.ok);
  // Headings and choices of the first page; the tabs, reset and return on both.
  for (auto [x, y, w] : {std::tuple{128, 118, 130}, {97, 306, 100}, {180, 154, 100}, {754, 414, 180}})
    EXPECT_GT(page0.BrightIn(x, y, w, 32), 30) << x << "," << y;
  for (const Frame* f : {&page0, &page1}) {
    EXPECT_GT(f->BrightIn(350, 664, 200, 40), 30) << "reset";
    EXPECT_GT(f->BrightIn(800, 664, 100, 40), 30) << "return";
  }
  EXPECT_GT(page0.BrightIn(1040, 40, 180, 40), 30) << "the other page's tab";
  EXPECT_GT(page1.BrightIn(93, 114, 130, 32), 30) << "the music's volume";
  // The hovered return button's word stays legible on its lighter face.
  const Frame hover = p.Shot("hover");
  ASSERT_TRUE(hover.ok);
  EXPECT_FALSE(Near(hover.At(796, 658), page1.At(796, 658), 20)) << "hovered: " << Str(hover.At(796, 658));
  EXPECT_GE(InkContrast(hover, 820, 668, 70, 32, 796, 658), 4.5) << "its word";
  ExpectLikeGolden(p, "page0", "sample_settings_page0");
  ExpectLikeGolden(p, "page1", "sample_settings_page1");
}

TEST(SampleWords, TheMusicRoomNamesItsButtonsAndTracks) {
  Playthrough p = Play(kToTheExtras + Press(4700, 430, 285) + "6400 move 1100 360\n6600 capture @music\n", "7000");
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  const Frame music = p.Shot("music");
  ASSERT_TRUE(music.ok);
  EXPECT_GT(music.BrightIn(40, 40, 200, 60), 100) << "the room's title";
  for (int i = 0; i < 8; ++i) EXPECT_GT(music.BrightIn(380, 67 + 75 * i, 140, 48), 30) << "track " << i + 1;
  ExpectLikeGolden(p, "music", "sample_music_room");
}

TEST(SampleWords, TheQuitQuestionAndItsAnswers) {
  Playthrough p = Play(Press(3500, 640, 635) + "4400 move 640 300\n4600 capture @ask\n4700 move 576 410\n4900 capture @yes\n",
                       "5200");
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  const Frame ask = p.Shot("ask"), yes = p.Shot("yes");
  ASSERT_TRUE(ask.ok && yes.ok);
  EXPECT_GT(ask.BrightIn(400, 206, 480, 64), 200) << "the question";
  EXPECT_GT(ask.BrightIn(524, 386, 104, 48), 40) << "yes";
  EXPECT_GT(ask.BrightIn(708, 386, 80, 48), 40) << "no";
  EXPECT_FALSE(Near(yes.At(528, 390), ask.At(528, 390), 20)) << "yes hovered: " << Str(yes.At(528, 390));
  EXPECT_GE(ContrastRatio(yes.At(540, 392), {255, 255, 255}), 4.5) << "its word stays legible";
  ExpectLikeGolden(p, "yes", "sample_quit_box");
}

// On the story's question: Z opens the save screen (its title, page numbers and back button), then
// the backlog over the darkened moor.
TEST(SampleWords, TheSaveScreenAndTheBacklog) {
  Playthrough p = Play("4000 click 640 300\n" + Keys(5000, {0x2C}) + "5600 move 300 600\n5800 capture @save\n" +
                           "5900 rclick 300 20\n6600 wheel 1\n7200 capture @log\n",
                       "7500", IntoTheStory());
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  const Frame save = p.Shot("save"), log = p.Shot("log");
  ASSERT_TRUE(save.ok && log.ok);
  EXPECT_GT(save.BrightIn(40, 40, 200, 80), 100) << "the screen's title";
  for (int k = 0; k < 10; ++k) EXPECT_GT(save.BrightIn(710 + 48 * k + 8, 49, 32, 32), 8) << "page " << k + 1;
  EXPECT_GT(save.BrightIn(256, 632, 128, 48), 30) << "back";
  ExpectLikeGolden(p, "save", "sample_save_screen");
  ExpectLikeGolden(p, "log", "sample_backlog");
}

}  // namespace
