// The real binary's pictures where the scene hands over from one state to the next: what moves by
// itself (an animated sprite, the weather, the raster) moves again after every fade and held zoom,
// a new sprite waits for its transition, and the message window after a transition or a load looks
// the way it looked before, pixel for pixel. Played with the sample game's pictures and tables,
// with openings of its own or its story.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/sample_play.h"
#include "tests/support/text.h"

namespace {

using namespace zor_sample;

// An opening on the sample's tables (its SETUP), in script mode 1, ending with a click wait.
std::vector<std::u8string> Opening(const std::vector<std::u8string>& body) {
  std::vector<std::u8string> lines = {u8"::START", u8"!", u8"^gsb(SETUP)", u8"mode(1)"};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back(u8"pause");
  lines.push_back(u8"::END");
  return lines;
}

// Captures every 40 ms over 400 ms from `from`, named tag0, tag1, ...
std::string Captures(const std::string& tag, int from) {
  std::string t;
  for (int i = 0; i <= 10; ++i) t += std::to_string(from + 40 * i) + " capture @" + tag + std::to_string(i) + "\n";
  return t;
}

// How many different pictures the captures of `tag` hold in the rectangle.
int DistinctFrames(const Playthrough& p, const std::string& tag, int x, int y, int w, int h) {
  std::set<std::vector<uint8_t>> seen;
  for (int i = 0; i <= 10; ++i) {
    const Frame f = p.Shot(tag + std::to_string(i));
    if (!f.ok) return -1;
    std::vector<uint8_t> part;
    for (int j = y; j < y + h; ++j)
      part.insert(part.end(), f.rgb.begin() + (static_cast<size_t>(j) * f.w + x) * 3,
                  f.rgb.begin() + (static_cast<size_t>(j) * f.w + x + w) * 3);
    seen.insert(part);
  }
  return static_cast<int>(seen.size());
}

// Whatever moves by itself goes on moving after the fades of `bout`/`bin` and `wout`/`win`: the
// scene waits at a click from 3000 ms, the click at 4000 runs the fades, and the scene waits
// again from 5000 ms. Each 400-ms stretch of 33-ms steps shows several pictures.
TEST(ScenePictures, WhatMovesByItselfMovesAgainAfterEachFade) {
  struct Case {
    const char* what;
    std::vector<std::u8string> body;
    int x, y, w, h;  // where it moves
  } cases[] = {
      {"the snow after wout and win",
       {u8"bgon(\"BG_MOOR\",0,0)", u8"fall(1)", u8"ud(0)", u8"pause", u8"wout(200)", u8"win(200)"}, 0, 0, 1280, 720},
      {"the animated lamp after bout and bin",
       {u8"bgon(\"BG_MOOR\",0,0)", u8"chon(2,\"LAMP\",560,160,0,0)", u8"ud(0)", u8"anmnum(2,1)", u8"pause", u8"bout(200)",
        u8"bin(200)"},
       560, 160, 160, 240},
  };
  for (const Case& c : cases) {
    Playthrough p = Play(Captures("before", 3000) + "4000 click 640 300\n" + Captures("after", 5000), "5500", Opening(c.body));
    EXPECT_EQ(p.result.status, 0) << c.what << ": " << p.result.output;
    EXPECT_GE(DistinctFrames(p, "before", c.x, c.y, c.w, c.h), 3) << c.what << ", before the fades";
    EXPECT_GE(DistinctFrames(p, "after", c.x, c.y, c.w, c.h), 3) << c.what;
  }
}

// A raster started after bout and bin ripples, and raster(0) lets the script go on about a second
// later: the room it shows next is on the screen 2 s after the click.
TEST(ScenePictures, ARasterAfterAFadeRipplesAndStopsInASecond) {
  Playthrough p = Play(Captures("ripple", 5000) + "4000 click 640 300\n6000 click 640 300\n8000 capture @next\n", "8500",
                       Opening({u8"bgon(\"BG_MOOR\",0,0)", u8"ud(0)", u8"pause", u8"bout(200)", u8"bin(200)",
                                u8"raster(1)", u8"pause", u8"raster(0)", u8"bgon(\"BG_ROOM\",0,0)", u8"ud(0)"}));
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_GE(DistinctFrames(p, "ripple", 0, 0, 1280, 720), 3);
  const Frame next = p.Shot("next");
  ASSERT_TRUE(next.ok);
  EXPECT_TRUE(Near(next.At(100, 100), {90, 60, 41}, 4)) << "the room's wall: " << Str(next.At(100, 100));
}

// The zoom-in of `ud 19` holds its enlarged picture only until the next display command: the
// snow of the scene a later ud(0) shows falls.
TEST(ScenePictures, TheSnowFallsAfterAZoomInAndTheNextUpdate) {
  Playthrough p = Play(Captures("snow", 3000), "3500",
                       Opening({u8"bgon(\"BG_MOOR\",0,0)", u8"ud(19,300)", u8"fall(1)", u8"ud(0)"}));
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_GE(DistinctFrames(p, "snow", 0, 0, 1280, 720), 3);
}

// chon holds the screen until its ud: beside the animated lamp, whose every step redraws the
// sprites, the figure is not on the screen during the wait that comes between them, and is there
// once the transition is over.
TEST(ScenePictures, ANewSpriteWaitsForItsTransition) {
  Playthrough p = Play("4000 click 640 300\n4100 capture @wait1\n4300 capture @wait2\n4450 capture @wait3\n"
                       "5200 capture @shown\n",
                       "5500",
                       Opening({u8"bgon(\"BG_MOOR\",0,0)", u8"chon(2,\"LAMP\",560,160,0,0)", u8"ud(0)",
                                u8"anmnum(2,1)", u8"pause",
                                u8"chon(1,\"CH_ANNA\",200,100,0,0)", u8"wait(500)", u8"ud(1,200)"}));
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  constexpr int kCoatX = 200 + 150, kCoatY = 100 + 300;  // the middle of her coat
  const std::array<int, 3> kCoat = {150, 40, 50};
  for (const char* shot : {"wait1", "wait2", "wait3"}) {
    const Frame f = p.Shot(shot);
    ASSERT_TRUE(f.ok) << shot;
    EXPECT_FALSE(Near(f.At(kCoatX, kCoatY), kCoat)) << shot << ": " << Str(f.At(kCoatX, kCoatY));
  }
  const Frame shown = p.Shot("shown");
  ASSERT_TRUE(shown.ok);
  EXPECT_TRUE(Near(shown.At(kCoatX, kCoatY), kCoat)) << Str(shown.At(kCoatX, kCoatY));
}

// --- The message window after a transition and after a load ---

constexpr int kWinX = 40, kWinY = 440, kWinW = 1200, kWinH = 260;
// The text's first line: the window's text origin (40, 148 in) and 24-pixel characters; the page
// icon follows the last character in a 24 x 24 cell and animates, so it is left out.
constexpr int kTextX = kWinX + 40, kTextY = kWinY + 148;

// Pixels of the message window where the two frames differ by more than `tol` in some channel,
// but for the page icon's cell after `chars` characters.
int WindowDiffers(const Frame& a, const Frame& b, int chars, int tol = 0) {
  const int iconX = kTextX + 24 * chars;
  int n = 0;
  for (int y = kWinY; y < kWinY + kWinH; ++y)
    for (int x = kWinX; x < kWinX + kWinW; ++x) {
      if (x >= iconX && x < iconX + 24 && y >= kTextY && y < kTextY + 24) continue;
      n += !Near(a.At(x, y), b.At(x, y), tol);
    }
  return n;
}

// The second page after a transition over a still fill looks like the first: the frame is blended
// once and nothing of the first page is left.
TEST(ScenePictures, APageAfterATransitionLooksLikeTheFirstPage) {
  const std::u8string line = u8"[アンナ]霧の向こうに、古い屋敷が見える。\\f";
  Playthrough p = Play("3250 capture @first\n3450 click 640 300\n4750 capture @second\n", "5000",
                       Opening({u8"fill(40,40,60)", u8"ud(1,300)", line, line}));
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  const Frame first = p.Shot("first"), second = p.Shot("second");
  ASSERT_TRUE(first.ok && second.ok);
  EXPECT_GT(first.BrightIn(kTextX, kTextY, 24 * 16, 28), 40) << "the first page is typed";
  EXPECT_EQ(WindowDiffers(first, second, 16), 0);
}

// The sample's frame is a 32-bit picture: it shows through a window button's transparent pixels
// (the line icon's strip as a button, over a plain fill), and comes back where the button's second
// picture (the page icon) was shown once the cursor has left the button.
TEST(ScenePictures, TheFrameShowsUnderAWindowButtonAndComesBackAfterItsHover) {
  constexpr int kButtonX = kWinX + 600, kButtonY = kWinY + 40, kSecondX = kWinX + 700;
  Playthrough p = Play("3250 capture @plain\n3400 move " + std::to_string(kButtonX + 12) + " " + std::to_string(kButtonY + 10) +
                           "\n3700 capture @hover\n3800 move 300 300\n4100 capture @left\n",
                       "4300",
                       Opening({u8"fill(40,40,60)", u8"ud(0)", u8"wnd(0,BTN,\"LINEICON\",\"none\",600,40,\"PAGEICON\",700,40)",
                                u8"[アンナ]霧の向こうに、古い屋敷が見える。\\f"}));
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  const Frame plain = p.Shot("plain"), hover = p.Shot("hover"), left = p.Shot("left");
  ASSERT_TRUE(plain.ok && hover.ok && left.ok);
  // The frame over the fill, as beside the button.
  const std::array<int, 3> frame = plain.At(kButtonX - 40, kButtonY + 1);
  EXPECT_FALSE(Near(frame, {40, 40, 60}, 4)) << "the frame is drawn: " << Str(frame);
  for (auto [x, y] : {std::pair{kButtonX + 1, kButtonY + 1}, {kButtonX + 22, kButtonY + 30}})
    EXPECT_EQ(plain.At(x, y), frame) << "the button's transparent corner " << x << "," << y << ": " << Str(plain.At(x, y));
  EXPECT_NE(hover.At(kSecondX + 12, kButtonY + 12), frame) << "the second picture while the cursor is on the button";
  EXPECT_EQ(WindowDiffers(plain, left, 16), 0) << "the frame back where the second picture was";
  // Over the plain fill the frame is one colour there, to the second picture's last column and row.
  for (const Frame* f : {&plain, &left}) {
    int bare = 0;
    for (int y = kButtonY; y < kButtonY + 96; ++y)
      for (int x = kSecondX; x < kSecondX + 24; ++x) bare += f->At(x, y) != frame;
    EXPECT_EQ(bare, 0) << (f == &plain ? "before the hover" : "after it");
  }
}

// The sample's 32-bit frame at the window's opacity, over black and over white (where every
// rounding of its blend shows): under the window buttons' tips, which are given back to the frame
// while their buttons are not hovered, the frame has exactly the pixels of the untouched frame
// beside them on each row, at the first draw and after a hover that went from button to button.
TEST(ScenePictures, TheFrameUnderTheButtonsTipsIsTheFrameBesideThemPixelForPixel) {
  constexpr int kTipsX = kWinX + 720, kTipsY = kWinY + 60, kTipsW = 944 + 240 - 720, kTipsH = 30;
  constexpr int kBesideX = kTipsX - 20;
  const std::string autoAt = std::to_string(kWinX + 960 + 32) + " " + std::to_string(kWinY + 36);
  const std::string loadAt = std::to_string(kWinX + 1120 + 32) + " " + std::to_string(kWinY + 36);
  for (const char8_t* fill : {u8"fill(0,0,0)", u8"fill(255,255,255)"}) {
    SCOPED_TRACE(reinterpret_cast<const char*>(fill));
    Playthrough p = Play("3250 capture @plain\n3400 move " + autoAt + "\n3700 capture @hover\n3800 move " + loadAt +
                             "\n4000 move 300 300\n4300 capture @left\n",
                         "4500", Opening({fill, u8"ud(0)", u8"[アンナ]霧の向こうに、古い屋敷が見える。\\f"}));
    EXPECT_EQ(p.result.status, 0) << p.result.output;
    const Frame plain = p.Shot("plain"), hover = p.Shot("hover"), left = p.Shot("left");
    ASSERT_TRUE(plain.ok && hover.ok && left.ok);
    EXPECT_NE(hover.At(kTipsX + 120, kTipsY + 15), plain.At(kTipsX + 120, kTipsY + 15)) << "the auto button's tip";
    for (const Frame* f : {&plain, &left}) {
      int unlike = 0;
      std::string first;
      for (int y = kTipsY; y < kTipsY + kTipsH; ++y)
        for (int x = kTipsX; x < kTipsX + kTipsW; ++x)
          if (f->At(x, y) != f->At(kBesideX, y) && ++unlike == 1)
            first = std::to_string(x - kWinX) + "," + std::to_string(y - kWinY) + " in the window: " + Str(f->At(x, y)) +
                    " beside " + Str(f->At(kBesideX, y));
      EXPECT_EQ(unlike, 0) << (f == &plain ? "at the first draw" : "after the hover") << ", first at " << first;
    }
    EXPECT_EQ(WindowDiffers(plain, left, 16), 0) << "the window after the hover, as before it";
  }
}

// The sample's window buttons name what they do in a tip of 240 x 30 below them while they are
// hovered; the three tips overlap, each one's rectangle is given back to the frame while another
// button is hovered, and the hovered button's tip is still drawn whole: its gold border runs round
// all 240 columns and 30 rows.
TEST(ScenePictures, AHoveredWindowButtonShowsItsWholeTip) {
  struct Case {
    const char* button;
    int buttonX, tipX;  // relative to the window
  } cases[] = {{"automode", 960, 720}, {"quicksave", 1040, 880}, {"quickload", 1120, 944}};
  std::string timeline;
  for (int i = 0; i < 3; ++i) {
    const int at = 3500 + 400 * i;
    timeline += std::to_string(at) + " move " + std::to_string(kWinX + cases[i].buttonX + 32) + " " +
                std::to_string(kWinY + 36) + "\n" + std::to_string(at + 250) + " capture @tip" + std::to_string(i) + "\n";
  }
  Playthrough p = Play(timeline, "4900", Opening({u8"fill(40,40,60)", u8"ud(0)", u8"[アンナ]霧の向こうに、古い屋敷が見える。\\f"}));
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  const std::array<int, 3> kBorder = {220, 200, 160};
  for (int i = 0; i < 3; ++i) {
    const Frame f = p.Shot("tip" + std::to_string(i));
    ASSERT_TRUE(f.ok) << cases[i].button;
    const int x0 = kWinX + cases[i].tipX, y0 = kWinY + 60;
    int missing = 0;
    for (int x = x0; x < x0 + 240; ++x) missing += !Near(f.At(x, y0), kBorder, 2) + !Near(f.At(x, y0 + 29), kBorder, 2);
    for (int y = y0; y < y0 + 30; ++y) missing += !Near(f.At(x0, y), kBorder, 2) + !Near(f.At(x0 + 239, y), kBorder, 2);
    EXPECT_EQ(missing, 0) << cases[i].button << "'s tip; its right end shows " << Str(f.At(x0 + 239, y0 + 15));
    EXPECT_FALSE(Near(f.At(x0 + 240, y0 + 15), kBorder, 2)) << cases[i].button << ": the tip ends after 240 columns";
  }
}

// The line prompt after the line's 16 characters is taken off when the line is clicked on: with
// the sample's outline of one pixel, its cell and one pixel more to the right and below show the
// frame over the fill while the choice waits, like the rest of the window.
TEST(ScenePictures, TheLinePromptLeavesTheFrameWholeBehindIt) {
  Playthrough p = Play("3250 capture @prompt\n3400 click 640 300\n4000 capture @choice\n", "4300",
                       Opening({u8"fill(40,40,60)", u8"ud(0)", u8"[アンナ]霧の向こうに、古い屋敷が見える。",
                                u8"/はい/いいえ//"}));
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  EXPECT_NE(p.transcript.find(zor_test::Utf8(u8"choices はい | いいえ\n")), std::string::npos) << p.transcript;
  const Frame prompt = p.Shot("prompt"), choice = p.Shot("choice");
  ASSERT_TRUE(prompt.ok && choice.ok);
  const int iconX = kTextX + 24 * 16;
  const std::array<int, 3> frame = choice.At(kWinX + 1000, kTextY + 12);
  EXPECT_GT(prompt.BrightIn(iconX, kTextY, 24, 24, 150), 0) << "the line prompt is shown at first";
  int bare = 0;
  for (int y = kTextY; y < kTextY + 25; ++y)
    for (int x = iconX; x < iconX + 25; ++x) bare += choice.At(x, y) != frame;
  EXPECT_EQ(bare, 0) << "the frame is " << Str(frame);
}

// The page ends in a still scene and wndoff(300) fades the window out: at every step the corner
// of the window, which a redraw restores first, fades along with the rest of the frame.
TEST(ScenePictures, TheWindowFadesOutEvenlyAfterItsPage) {
  std::string t = "3450 click 640 300\n";
  for (int i = 0; i <= 10; ++i) t += std::to_string(3460 + 30 * i) + " capture @fade" + std::to_string(i) + "\n";
  Playthrough p = Play(t, "4000", Opening({u8"fill(40,40,60)", u8"ud(1,300)", u8"霧の向こうに、古い屋敷が見える。\\f",
                                          u8"wndoff(300)"}));
  EXPECT_EQ(p.result.status, 0) << p.result.output;
  int framed = 0;
  for (int i = 0; i <= 10; ++i) {
    const Frame f = p.Shot("fade" + std::to_string(i));
    ASSERT_TRUE(f.ok) << i;
    const auto corner = f.At(kWinX + 20, kWinY + 20), beside = f.At(kWinX + 210, kWinY + 20);
    framed += !Near(beside, {40, 40, 60}, 1);
    EXPECT_TRUE(Near(corner, beside, 1)) << "step " << i << ": " << Str(corner) << " beside " << Str(beside);
  }
  EXPECT_GT(framed, 2) << "the window was there to fade";
}

// Pixels of the whole frame, but for the page icon's cell after `chars` characters, where the
// loaded frame is not the saved one or up to `below` steps darker in each channel.
int FrameDiffers(const Frame& saved, const Frame& loaded, int chars, int below) {
  const int iconX = kTextX + 24 * chars;
  int n = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      if (x >= iconX && x < iconX + 24 && y >= kTextY && y < kTextY + 24) continue;
      const auto a = saved.At(x, y), b = loaded.At(x, y);
      for (int c = 0; c < 3; ++c)
        if (a[c] - b[c] < 0 || a[c] - b[c] > below) {
          ++n;
          break;
        }
    }
  return n;
}

// A quick save on a page after a transition, then the quick load (its question answered yes):
// the picture comes back as it was saved, every pixel of the frame (no weather falls there).
//
// But for one step of the ending picture on the manor's last line. An opaque picture is blended
// at alpha 255, d + ((s - d) x 255 >> 8): over a darker pixel it comes out one step darker than
// itself (200 over black gives 199), over a lighter or equal one exactly. Before the save the
// ending picture went over the room of the line before, lighter than most of it, in the layers
// the composition draws over; the load has no such history (a slot may be loaded from the title)
// and rebuilds the layers from the fill colour, black here, so the picture comes back one step
// darker wherever the room had been lighter, and the window blended over it with it. The room's
// fog plays no part: it has faded out to nothing before the line is typed. The same picture put up
// over black and saved comes back exactly.
TEST(ScenePictures, ALoadBringsTheWindowBackAsItWasSaved) {
  // Two lines on the moor, then the choice, taken with the keys: down once for the manor, twice
  // for the village.
  struct Case {
    const char* where;
    std::vector<std::u8string> opening;
    std::string toTheLine;  // the timeline from the start to the saved line
    int saveAt, chars, below;
  } cases[] = {
      {"the manor's last line", IntoTheStory(),
       "4000 click 640 300\n5000 click 640 300\n" + Keys(5600, {0xD0, 0x1C}) + "12000 click 640 300\n", 14000, 11, 1},
      {"the inn's line", IntoTheStory(),
       "4000 click 640 300\n5000 click 640 300\n" + Keys(5600, {0xD0, 0xD0, 0x1C}) + "9000 click 640 300\n", 11000, 9, 0},
      {"the ending picture over black",
       Opening({u8"cgon(\"CG_END1\",0,0)", u8"ud(20,1000)", u8"[トマス]ここが物語の終わりだ。\\f"}), "", 5000, 11, 0},
  };
  for (const Case& c : cases) {
    const int at = c.saveAt;
    Playthrough p = Play(c.toTheLine + std::to_string(at) + " capture @saved\n" + std::to_string(at + 100) + " move 1112 476\n" +
                             std::to_string(at + 300) + " click 1112 476\n" + std::to_string(at + 800) +
                             " move 1192 476\n" + std::to_string(at + 1000) + " click 1192 476\n" +
                             std::to_string(at + 1600) + " move 576 410\n" + std::to_string(at + 1700) +
                             " click 576 410\n" + std::to_string(at + 3000) + " capture @loaded\n",
                         std::to_string(at + 3200), c.opening);
    EXPECT_EQ(p.result.status, 0) << c.where << ": " << p.result.output;
    EXPECT_NE(p.transcript.find("screen CMsgMode 1\n"), std::string::npos) << c.where << ": the load was asked for";
    const Frame saved = p.Shot("saved"), loaded = p.Shot("loaded");
    ASSERT_TRUE(saved.ok && loaded.ok) << c.where;
    EXPECT_GT(saved.BrightIn(kTextX, kTextY, 24 * c.chars, 28), 40) << c.where << ": the line is typed";
    EXPECT_EQ(FrameDiffers(saved, loaded, c.chars, c.below), 0) << c.where;
  }
}

}  // namespace
