// The sample game the build writes, played by the real binary on the headless back end: its title
// of buttons, the story with its choice and both branches, checked in the transcript and in
// captured frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <utility>

#include "tests/e2e/sample_play.h"
#include "tests/support/text.h"

namespace {

using namespace zor_sample;

const std::string kTitle = "title Halvenmoor\nscreen CBlandLogo open\nscreen CBlandLogo 0\n";
const std::array<int, 3> kStartFace = {120, 60, 60}, kHovered = {170, 50, 40}, kQuitFace = {90, 90, 90};
const std::array<int, 3> kWhite = {255, 255, 255};
const std::array<int, 3> kMoon = {250, 240, 200};

TEST(SamplePlaythrough, TheTitleShowsItsPictureAndButtonsAndFollowsTheMouse) {
  Playthrough p = Play("3500 capture @title\n3600 move 640 455\n3800 capture @hover\n3900 move 100 100\n4100 capture @left\n",
                       "4500");
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + "exit 0\n");
  const Frame title = p.Shot("title"), hover = p.Shot("hover"), left = p.Shot("left");
  ASSERT_TRUE(title.ok && hover.ok && left.ok);
  EXPECT_TRUE(Near(title.At(980, 170), kMoon)) << Str(title.At(980, 170));
  EXPECT_TRUE(Near(title.At(560, 455), kStartFace)) << Str(title.At(560, 455));
  EXPECT_TRUE(Near(title.At(560, 635), kQuitFace)) << Str(title.At(560, 635));
  EXPECT_TRUE(Near(hover.At(560, 455), kHovered)) << "the hovered button shows its second cell: " << Str(hover.At(560, 455));
  EXPECT_TRUE(Near(hover.At(560, 515), title.At(560, 515), 0)) << "the other buttons stay";
  EXPECT_TRUE(Near(left.At(560, 455), kStartFace)) << "leaving the button returns it to its first cell";
  ExpectLikeGolden(p, "title", "sample_title");
  ExpectLikeGolden(p, "hover", "sample_title_hover");
}

// Every button of the title, hovered, keeps its white caption legible: the face against white at
// least 4.5 : 1, and the caption's glyphs there.
TEST(SamplePlaythrough, TheTitlesHoveredButtonsKeepTheirCaptionsLegible) {
  std::string t;
  for (int i = 0; i < 4; ++i) {
    const std::string y = std::to_string(455 + 60 * i), at = std::to_string(3500 + 300 * i);
    t += at + " move 640 " + y + "\n" + std::to_string(3500 + 300 * i + 200) + " capture @b" + std::to_string(i) + "\n";
  }
  Playthrough p = Play(t, "5000");
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  for (int i = 0; i < 4; ++i) {
    const Frame f = p.Shot("b" + std::to_string(i));
    ASSERT_TRUE(f.ok) << i;
    const auto face = f.At(550, 440 + 60 * i);
    EXPECT_GE(ContrastRatio(face, kWhite), 4.5) << "button " << i << ": " << Str(face);
    EXPECT_GT(f.BrightIn(580, 440 + 60 * i, 140, 30), 40) << "its caption, button " << i;
  }
}


// The lines of the story as the transcript records them.
const std::string kOpening = zor_test::Utf8(u8"text アンナ | 霧の向こうに、古い屋敷が見える。\n");
const std::string kToTheChoice = kOpening + zor_test::Utf8(u8"text トマス | 行ってみようか、それとも引き返そうか。\n"
                                                               u8"choices 屋敷へ行く | 村へ戻る\n");
const std::string kManor = zor_test::Utf8(u8"chosen 0\ntext アンナ | 扉の奥は、ひどく冷えている。\n"
                                          u8"text トマス | ここが物語の終わりだ。\n");
const std::string kVillage = zor_test::Utf8(u8"chosen 1\ntext アンナ | 村の灯りが、雨の中でにじんでいる。\n"
                                            u8"text トマス | 今夜は宿で休もう。\n");

// Two lines on the moor, then the choice, taken with the keys.
std::string ToTheChoice(const std::string& keys) {
  std::string t = "3950 capture @moor\n4000 click 640 300\n5000 click 640 300\n";
  int at = 5600;
  for (char k : keys) {
    const char* code = k == 'd' ? "0xD0" : "0x1C";
    t += std::to_string(at) + " key down " + code + "\n" + std::to_string(at + 50) + " key up " + code + "\n";
    at += 200;
  }
  return t;
}

// The first line typed out on the moor: the speaker on her plate and the text on the window's first
// line, both in the message font's white (until the script sets a font, nothing would be drawn).
TEST(SamplePlaythrough, TheFirstLineIsTypedInWhiteWithItsSpeakerOnThePlate) {
  Playthrough p = Play("3950 capture @line\n", "4000", IntoTheStory());
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + kOpening + "exit 0\n");
  const Frame f = p.Shot("line");
  ASSERT_TRUE(f.ok);
  // The window at (40, 440) with its text origin 40, 148 in: 16 characters of about 24 pixels.
  constexpr int kTextX = 80, kTextY = 588;
  for (int c = 0; c < 16; c += 3) EXPECT_GT(f.BrightIn(kTextX + 24 * c, kTextY, 24, 28), 8) << "character " << c;
  EXPECT_EQ(f.BrightIn(kTextX + 24 * 18, kTextY, 24 * 20, 28), 0) << "the line ends after its 16 characters";
  EXPECT_EQ(f.BrightIn(kTextX, kTextY + 32, 24 * 40, 60), 0) << "nothing on the next lines";
  // The plate at (262, 503), 144 x 72, blended at the window's opacity, around the three
  // characters of the name.
  EXPECT_TRUE(Near(f.At(270, 560), {69, 66, 41})) << Str(f.At(270, 560));
  EXPECT_GT(f.BrightIn(262, 503, 144, 72), 40) << "the speaker's name";
  ExpectLikeGolden(p, "line", "sample_first_line");
}

TEST(SamplePlaythrough, TheMoorThenTheManorToItsEndAndTheOpeningAgain) {
  Playthrough p = Play(ToTheChoice("dr") +
                           "11800 capture @room\n12000 click 640 300\n14000 capture @cg\n14500 click 640 300\n"
                           "19000 capture @back\n",
                       "19500", IntoTheStory());
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  // The ending leads back to the opening, which here goes into the story again.
  EXPECT_EQ(p.transcript, kTitle + kToTheChoice + kManor + kOpening + "exit 0\n");
  EXPECT_NE(p.sounds.find("sound 0 BGM01.ogg\n"), std::string::npos) << p.sounds;
  EXPECT_NE(p.sounds.find("sound 3 aa_sys00.ogg\n"), std::string::npos) << "the logo's jingle: " << p.sounds;
  EXPECT_NE(p.sounds.find("sound 2 ANNA0001.ogg\n"), std::string::npos) << "her voice: " << p.sounds;
  EXPECT_NE(p.sounds.find("sound 3 SE01.ogg\n"), std::string::npos) << "the door: " << p.sounds;
  const Frame moor = p.Shot("moor"), room = p.Shot("room"), cg = p.Shot("cg"), back = p.Shot("back");
  ASSERT_TRUE(moor.ok && room.ok && cg.ok && back.ok);
  EXPECT_TRUE(Near(moor.At(760, 400), {150, 40, 50})) << "the speaker, her left edge at the centre: " << Str(moor.At(760, 400));
  EXPECT_TRUE(Near(moor.At(20, 650), {70, 110, 60})) << "on the moor, beside the window: " << Str(moor.At(20, 650));
  // The fog lies over the room: every probe is lighter than the bare wall and floor.
  for (auto [x, y] : {std::pair{100, 100}, {1200, 300}, {700, 80}}) {
    const auto c = room.At(x, y);
    EXPECT_GT(c[1], 60 + 15) << x << "," << y << ": " << Str(c);
  }
  EXPECT_TRUE(Near(cg.At(640 + 165, 330), {240, 200, 120})) << "the ending's picture: " << Str(cg.At(805, 330));
  EXPECT_EQ(GlobalInt(p, "CG_END1"), 1) << "the ending's picture is recorded as seen";
  // The ending goes back to the opening, which here leads into the story again: the moor's sky.
  EXPECT_TRUE(Near(back.At(980, 170), {139, 164, 197})) << "the opening again: " << Str(back.At(980, 170));
  ExpectLikeGolden(p, "cg", "sample_manor_end");
}

TEST(SamplePlaythrough, TheVillageBranchEndsInItsOwnColourAndLeavesTheEndingUnseen) {
  Playthrough p = Play(ToTheChoice("ddr") + "9000 click 640 300\n11000 capture @dusk\n11500 click 640 300\n16500 capture @back\n", "17000", IntoTheStory());
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + kToTheChoice + kVillage + kOpening + "exit 0\n");
  const Frame dusk = p.Shot("dusk"), back = p.Shot("back");
  ASSERT_TRUE(dusk.ok && back.ok);
  EXPECT_TRUE(Near(dusk.At(100, 100), {40, 40, 60})) << "the fill colour of the village: " << Str(dusk.At(100, 100));
  EXPECT_NE(GlobalInt(p, "CG_END1"), 1);
}

// On the question before the choice: the window's quick save button, the backlog opened and closed
// with the wheel, the manor's first line, then the quick load button, whose question is answered
// yes: the question comes back with its choice.
TEST(SamplePlaythrough, TheBacklogAndTheQuickSaveAndLoadOfTheWindowsButtons) {
  Playthrough p = Play("4000 click 640 300\n4800 move 1112 476\n5000 click 1112 476\n5400 wheel 1\n5900 capture @log\n"
                       "6000 wheel -1\n6400 capture @closed\n6500 click 640 300\n" +
                           Keys(7000, {0xD0, 0x1C}) +
                           "12500 capture @room\n12800 move 1192 476\n13000 click 1192 476\n13500 capture @ask\n"
                           "13600 move 576 410\n13700 click 576 410\n15000 capture @loaded\n15500 click 640 300\n",
                       "16500", IntoTheStory());
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + kToTheChoice + zor_test::Utf8(u8"chosen 0\ntext アンナ | 扉の奥は、ひどく冷えている。\n") +
                              "screen CMsgMode open\nscreen CMsgMode 1\n" +
                              zor_test::Utf8(u8"choices 屋敷へ行く | 村へ戻る\n") + "exit 0\n");
  EXPECT_TRUE(std::filesystem::exists(p.dir + "/save/file101.dat")) << "the quick save";
  const Frame log = p.Shot("log"), closed = p.Shot("closed"), room = p.Shot("room"), loaded = p.Shot("loaded");
  ASSERT_TRUE(log.ok && closed.ok && room.ok && loaded.ok);
  // The backlog: the two lines at its text origin (60, 40), the speaker's label on a line of its
  // own above each; no message window.
  int lines = 0;
  for (int y = 40; y < 160; ++y)
    for (int x = 60; x < 460; ++x) lines += !Near(log.At(x, y), closed.At(x, y), 40);
  EXPECT_GT(lines, 300) << "the backlog's lines over the sky, gone once it is closed";
  // The moor darkened towards the backlog's night blue (by 32 %), without the window; the five
  // buttons along the bottom with their words.
  EXPECT_TRUE(Near(log.At(60, 650), {0, 37, 0})) << "the moor darkened, without the window: " << Str(log.At(60, 650));
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(Near(log.At(545 + 148 * k, 668), {50, 60, 100})) << "button " << k << ": " << Str(log.At(545 + 148 * k, 668));
    EXPECT_GT(log.BrightIn(540 + 148 * k, 664, 112, 40), 20) << "button " << k << "'s word";
  }
  EXPECT_FALSE(Near(closed.At(60, 650), log.At(60, 650), 10)) << "the window back";
  EXPECT_GT(closed.BrightIn(80, 588, 400, 28), 40) << "the question again";
  EXPECT_GT(closed.BrightIn(0, 0, 700, 400, 235), 20) << "the snow falls on the moor";
  // The manor's room, then the moor again after the load.
  EXPECT_GT(room.At(100, 100)[0], 80) << Str(room.At(100, 100));
  EXPECT_TRUE(Near(loaded.At(20, 650), {70, 110, 60})) << Str(loaded.At(20, 650));
  EXPECT_GT(loaded.BrightIn(80, 588, 400, 28), 40) << "the question after the load";
}

// On the question: Z opens the save screen, the fifth slot takes a typed comment and is saved;
// then the manor's first line, where X opens the load screen with that slot, which loads: the
// question comes back with its choice.
TEST(SamplePlaythrough, ASavedSlotIsLoadedBackFromTheLoadScreen) {
  Playthrough p = Play("4000 click 640 300\n" + Keys(5000, {0x2C}) + "5600 move 944 364\n5650 click 944 364\n6000 text " +
                           zor_test::Utf8(u8"霧の屋敷の前で") +
                           "\n6300 move 576 410\n6350 click 576 410\n6800 move 944 364\n7000 capture @saved\n"
                           "7100 rclick 300 20\n7600 click 640 300\n" +
                           Keys(8000, {0xD0, 0x1C}) + "13500 capture @room\n" + Keys(13600, {0x2D}) +
                           "14000 move 944 364\n14200 capture @load\n14300 click 944 364\n14700 move 576 410\n"
                           "14750 click 576 410\n16000 capture @loaded\n16500 click 640 300\n",
                       "17500", IntoTheStory());
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + kOpening + zor_test::Utf8(u8"text トマス | 行ってみようか、それとも引き返そうか。\n") +
                              "screen CSaveMode open\nscreen CSaveMode 5\n" +
                              zor_test::Utf8(u8"choices 屋敷へ行く | 村へ戻る\nchosen 0\ntext アンナ | 扉の奥は、ひどく冷えている。\n") +
                              "screen CSaveMode open\nscreen CSaveMode 5\n" +
                              zor_test::Utf8(u8"choices 屋敷へ行く | 村へ戻る\n") + "exit 0\n");
  // The slot and its thumbnail; the comment as typed (CP932 in the file).
  EXPECT_TRUE(std::filesystem::exists(p.dir + "/save/file05.dat"));
  EXPECT_EQ(std::filesystem::file_size(p.dir + "/save/file05c.dat"), 705600u);
  const std::string slot = zor_test::ReadTextFile(p.dir + "/save/file05.dat");
  EXPECT_NE(slot.find("\x96\xb6\x82\xcc\x89\xae\x95\x7e"), std::string::npos) << "the comment's first characters";
  const Frame saved = p.Shot("saved"), load = p.Shot("load"), loaded = p.Shot("loaded");
  ASSERT_TRUE(saved.ok && load.ok && loaded.ok);
  // Slot 5's row (from 664, 336) shows its date and comment; under the cursor its thumbnail shows
  // the moor (the hills' green at the left of the thumbnail's place).
  for (const Frame* f : {&saved, &load}) {
    EXPECT_GT(f->BrightIn(664 + 110, 336 + 28, 300, 18), 20) << "the comment";
    EXPECT_GT(f->BrightIn(664 + 56, 336 + 10, 200, 18), 20) << "the date";
  }
  EXPECT_TRUE(Near(loaded.At(20, 650), {70, 110, 60})) << "the moor again: " << Str(loaded.At(20, 650));
  EXPECT_GT(loaded.BrightIn(80, 588, 400, 28), 40) << "the question after the load";
  ExpectLikeGolden(p, "load", "sample_load_screen");
}

// The title's buttons: the first starts the story, the last asks whether to quit.
TEST(SamplePlaythrough, TheTitlesButtonsStartTheStoryOrAskToQuit) {
  const struct {
    int y;
    std::string after;
  } cases[] = {{455, kOpening}, {635, "screen CMsgMode open\n"}};
  for (const auto& c : cases) {
    const std::string at = " 640 " + std::to_string(c.y) + "\n";
    Playthrough p = Play("3500 move" + at + "3800 click" + at, "6500");
    EXPECT_EQ(p.result.status, 0) << p.result.output;
    EXPECT_EQ(p.transcript, kTitle + c.after + "exit 0\n") << c.y;
  }
}

// From the title into the story; on its second line the menu's return to the title, answered
// yes in the box that asks: the title again, with nothing of the story left, whose first button
// starts the story again.
TEST(SamplePlaythrough, TheMenuReturnsToTheTitleWhichStartsTheStoryAgain) {
  Playthrough p = Play("3500 move 640 455\n3700 click 640 455\n5500 click 640 300\n6300 menu 112\n7000 capture @ask\n"
                       "7100 move 576 410\n7300 click 576 410\n8600 capture @title\n8700 move 640 455\n8900 click 640 455\n"
                       "10500 capture @again\n",
                       "11000");
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + kOpening + zor_test::Utf8(u8"text トマス | 行ってみようか、それとも引き返そうか。\n") +
                              "screen CMsgMode open\nscreen CMsgMode 1\n" + kOpening + "exit 0\n");
  const Frame ask = p.Shot("ask"), title = p.Shot("title"), again = p.Shot("again");
  ASSERT_TRUE(ask.ok && title.ok && again.ok);
  EXPECT_GT(ask.BrightIn(300, 200, 680, 70), 200) << "the box's question";
  EXPECT_TRUE(Near(title.At(980, 170), kMoon)) << "the title's moon: " << Str(title.At(980, 170));
  EXPECT_TRUE(Near(title.At(560, 455), kStartFace)) << "its buttons: " << Str(title.At(560, 455));
  EXPECT_TRUE(Near(title.At(60, 650), {30, 40, 35})) << "no window left on the hills: " << Str(title.At(60, 650));
  EXPECT_EQ(title.BrightIn(80, 588, 400, 28), 0) << "none of the story's text";
  EXPECT_TRUE(Near(again.At(20, 650), {70, 110, 60})) << "the moor again: " << Str(again.At(20, 650));
  EXPECT_GT(again.BrightIn(80, 588, 400, 28), 40) << "its first line again";
  ExpectLikeGolden(p, "ask", "sample_to_title_box");
}

// The window's auto button lights and the story goes on by itself: the second line and the
// choice come without a click.
TEST(SamplePlaythrough, TheWindowsAutoButtonTurnsAutoModeOn) {
  Playthrough p = Play("4000 move 1032 476\n4200 click 1032 476\n4500 capture @lit\n4600 move 640 300\n8800 capture @later\n",
                       "9000", IntoTheStory());
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_EQ(p.transcript, kTitle + kToTheChoice + "exit 0\n");
  const Frame lit = p.Shot("lit"), later = p.Shot("later");
  ASSERT_TRUE(lit.ok && later.ok);
  EXPECT_TRUE(Near(lit.At(1006, 466), {230, 180, 70})) << "the lit button: " << Str(lit.At(1006, 466));
  EXPECT_TRUE(Near(later.At(1006, 466), {230, 180, 70})) << "lit while auto mode is on: " << Str(later.At(1006, 466));
  // The lit face is light, so its word is written dark on it.
  int dark = 0;
  for (int y = 464; y < 488; ++y)
    for (int x = 1004; x < 1060; ++x) {
      const auto c = lit.At(x, y);
      dark += c[0] < 80 && c[1] < 80 && c[2] < 80;
    }
  EXPECT_GT(dark, 10) << "its word";
}

// A page is typed on a clean window: the window's area is restored before each page, so a short
// line after a long one leaves nothing of the long one, even where nothing else redraws the scene.
TEST(SamplePlaythrough, APageIsNotTypedOverTheLastOne) {
  Playthrough p = Play("5000 capture @long\n5100 click 640 300\n6000 capture @short\n", "6500",
                       {u8"::START", u8"!  The first statement is not run.", u8"mode(1)", u8"^gsb(SETUP)", u8"bgon(\"BG_ROOM\",0,0)", u8"ud(0)",
                        u8"[アンナ]扉の奥は、ひどく冷えている。灯りはまだ遠い。\\f", u8"[トマス]寒い。\\f", u8"pause", u8"::END"});
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  const Frame longer = p.Shot("long"), shorter = p.Shot("short");
  ASSERT_TRUE(longer.ok && shorter.ok);
  constexpr int kTextX = 80, kTextY = 588;
  EXPECT_GT(longer.BrightIn(kTextX + 24 * 8, kTextY, 24 * 16, 28), 40) << "the long line";
  EXPECT_GT(shorter.BrightIn(kTextX, kTextY, 24 * 3, 28), 10) << "the short line";
  // After the short line the window is as bare as two lines below, where nothing was typed.
  const auto bare = shorter.At(kTextX + 24 * 10, kTextY + 70);
  int left = 0;
  for (int y = kTextY; y < kTextY + 28; ++y)
    for (int x = kTextX + 24 * 4; x < kTextX + 24 * 24; ++x) left += !Near(shorter.At(x, y), bare, 16);
  EXPECT_EQ(left, 0) << "nothing of the long line after it (the bare window " << Str(bare) << ")";
}

}  // namespace
