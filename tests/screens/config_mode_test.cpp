// The settings screen over a started program: every item's live setting, the slider arithmetic
// and drags, the reset question, the face and opacity applied on leaving, the display radios
// following Esc and maximise, and pictures of both pages to look at.
#include "screens/CConfigMode.h"

#include <filesystem>
#include <functional>

#include "gfx/CAntiFont.h"
#include "gfx/FontList.h"
#include "gfx/vs_text.h"
#include "save/settings.h"
#include "script/named_node.h"
#include "script/script_context.h"
#include "sound/sound_state.h"
#include "platform/dsound.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/config_picture_writer.h"
#include "tests/support/movie_writer.h"
#include "tests/support/png_file.h"
#include "tests/support/run_process.h"

namespace {

using namespace zor_test;

// Centres of items on the screen.
struct At {
  int x, y;
};
At Centre(int item) {
  const ModeButton& b = g_ConfigItems[item];
  return {b.x + b.w / 2, b.y + b.h / 2};
}
// A point on a slider's track fromLeft percent along its travel (the drag reads it rounding down,
// then a right-to-left slider counts from the other end: 40 from the left reads 100 - 39).
At OnTrack(int item, int fromLeft) {
  const ModeButton& b = g_ConfigItems[item];
  return {b.x + 8 + CConfigMode::kTravel * fromLeft / 100, b.y + 20};
}
std::string Click(int t, At p) {
  return std::to_string(t) + " move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n" + std::to_string(t + 40) +
         " click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

// Clicks 150 ms apart from t = 150; *end is the time after the last.
std::string Clicks(const std::vector<At>& at, int* end) {
  std::string timeline;
  int t = 150;
  for (const At& p : at) {
    timeline += Click(t, p);
    t += 150;
  }
  *end = t;
  return timeline;
}

class ConfigModeTest : public ScreensTest {
 protected:
  void StartWithPictures() {
    Start();
    WriteGrp("cfm_bk0.bmp", WriteConfigBack(0));
    WriteGrp("cfm_bk1.bmp", WriteConfigBack(1));
    WriteGrp("cfm_cp.abm", WriteConfigParts());
    WriteGrp("msgwnd1.abm", WriteConfigWindow());
    WriteGrp("cfini_yn.abm", WriteYesNoPicture());
    SetDefaultSettingGlobals();
  }
  // Runs the screen through the timeline, which ends with a click on return.
  int RunWith(std::string clicks, int endAt) {
    clicks += Click(endAt, Centre(23)) + Click(endAt + 200, Centre(43));
    Timeline(clicks);
    return ScreenCalls()->RunConfigMode(zor);
  }
  static int RedOf(uint32_t pixel) { return (pixel >> 16) & 255; }
  // Which image of the parts picture covers a point: 0 normal, 1 hover, 2 pressed, -1 none.
  static int StateAt(int x, int y) {
    const int r = RedOf(Vs4At(x, y));
    const int reds[3] = {kConfigNormal.r, kConfigHover.r, kConfigPressed.r};
    for (int i = 0; i < 3; ++i)
      if (std::abs(r - reds[i]) <= 2) return i;
    return -1;
  }
};

TEST_F(ConfigModeTest, SliderOffsetsAndTheirValuesReadBack) {
  struct Row {
    int value;
    bool rightToLeft;
    int offset, readBack;
  } rows[] = {
      {60, false, 183, 59}, {60, true, 123, 59}, {0, false, 0, 0},    {100, false, 306, 100},
      {0, true, 306, 0},    {100, true, 0, 100}, {1, false, 3, 0},    {99, true, 4, 98},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.value) + (r.rightToLeft ? " right to left" : ""));
    EXPECT_EQ(CConfigMode::SliderOffset(r.value, r.rightToLeft), r.offset);
    EXPECT_EQ(CConfigMode::SliderValue(r.offset, r.rightToLeft), r.readBack);
  }
}

TEST_F(ConfigModeTest, EachItemWritesItsLiveSettingAtOnce) {
  StartWithPictures();
  const At tab1 = Centre(1);
  struct Row {
    const char* what;
    std::vector<At> clicks;  // on page 0 unless the tab comes first
    std::function<int()> live;
    int expected;
  } rows[] = {
      {"effects skipped", {Centre(5)}, [] { return g_bSkipEffects; }, 1},
      {"effects shown", {Centre(5), Centre(4)}, [] { return g_bSkipEffects; }, 0},
      {"cursor glide off", {Centre(7)}, [] { return g_bAutoCursor; }, 0},
      {"cursor glide on again", {Centre(7), Centre(6)}, [] { return g_bAutoCursor; }, 1},
      {"text speed 2", {Centre(10)}, [] { return g_nTextSpeed; }, 2},
      {"text speed 3", {Centre(11)}, [] { return g_nTextSpeed; }, 3},
      {"skip all text", {Centre(17)}, [] { return g_bSkipReadOnly; }, 0},
      {"voice kept on advance", {Centre(19)}, [] { return g_bVoiceStopOnAdvance; }, 0},
      {"auto speed: the track's right end", {OnTrack(12, 100)}, [] { return g_nAutoMsPerChar; }, 0},
      {"auto speed: its base wait", {OnTrack(12, 100)}, [] { return g_nAutoBaseSec; }, 0},
      {"auto speed: the left end", {OnTrack(12, 0)}, [] { return g_nAutoMsPerChar; }, 200},
      {"auto speed: its base wait at the left", {OnTrack(12, 0)}, [] { return g_nAutoBaseSec; }, 4},
      {"auto speed at 40 from the left", {OnTrack(12, 40)}, [] { return g_nAutoMsPerChar; }, 122},
      {"opacity 60 reads back as 59", {OnTrack(21, 60)}, [] { return g_nWindowOpacity; }, 59},
      {"opacity at the right end", {OnTrack(21, 100)}, [] { return g_nWindowOpacity; }, 100},
      {"music at the right end", {tab1, OnTrack(24, 100)}, [] { return g_nBgmAtten; }, 0},
      {"music half way", {tab1, OnTrack(24, 50)}, [] { return g_nBgmAtten; }, 50},
      {"music off", {tab1, Centre(25)}, [] { return g_bBgmOn; }, 0},
      {"voices at the left end", {tab1, OnTrack(26, 0)}, [] { return g_nVoiceAtten; }, 100},
      {"voices off", {tab1, Centre(27)}, [] { return g_bVoiceOn; }, 0},
      {"effects at 20 from the left", {tab1, OnTrack(28, 20)}, [] { return g_nSeAtten; }, 81},
      {"effects off", {tab1, Centre(29)}, [] { return g_bSeOn; }, 0},
      {"effects on again", {tab1, Centre(29), Centre(29)}, [] { return g_bSeOn; }, 1},
      {"no ducking", {tab1, Centre(31)}, [] { return g_bVoiceDucking; }, 0},
      {"speaker table A silent", {tab1, Centre(33)}, [] { return g_nVoiceFilter; }, 2},
      {"speaker table B silent", {tab1, Centre(35)}, [] { return g_nVoiceFilter; }, 1},
      {"both silent, then A back", {tab1, Centre(33), Centre(35), Centre(32)}, [] { return g_nVoiceFilter; }, 1},
      {"first speaker slider: speaker 0", {tab1, OnTrack(36, 100)}, [] { return g_anVoiceAtten[0]; }, 0},
      {"first speaker slider: speaker 1", {tab1, OnTrack(36, 100)}, [] { return g_anVoiceAtten[1]; }, 0},
      {"second speaker slider: speaker 7", {tab1, OnTrack(38, 30)}, [] { return g_anVoiceAtten[7]; }, 71},
      {"third speaker slider: speaker 15", {tab1, OnTrack(40, 10)}, [] { return g_anVoiceAtten[15]; }, 91},
      {"third speaker slider leaves speaker 0", {tab1, OnTrack(40, 10)}, [] { return g_anVoiceAtten[0]; },
       g_DefaultSettings.anVoiceAtten[0]},
      {"first speaker check", {tab1, Centre(37)}, [] { return g_abVoiceOn[1]; }, 0},
      {"second speaker check", {tab1, Centre(39)}, [] { return g_abVoiceOn[8]; }, 0},
      {"second speaker check leaves speaker 9", {tab1, Centre(39)}, [] { return g_abVoiceOn[9]; }, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    SetDefaultSettingGlobals();
    g_nScreenMode = 0;
    int t = 0;
    const std::string clicks = Clicks(r.clicks, &t);
    EXPECT_EQ(RunWith(clicks, t), 0);
    EXPECT_EQ(r.live(), r.expected);
    EXPECT_EQ(ScreenCalls()->ConfigModeActive(), 0);
  }
}

TEST_F(ConfigModeTest, MusicOffKeepsTheNameInTheBgmVariableAndOnRestartsOnlyLoopingMusic) {
  StartWithPictures();
  NamedNode* bgm = NamedListFind(&g_RootContext.m_Vars, "bgm");
  ASSERT_NE(bgm, nullptr);
  struct Row {
    uint32_t mode;
    bool restarted;
  } rows[] = {{2, true}, {1, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    SetDefaultSettingGlobals();
    NodeSetString(bgm, "");  // a block too small for the name
    g_BgmState.mode = r.mode;
    std::snprintf(g_BgmState.name, sizeof g_BgmState.name, "%s", "bgm_twilight_over_the_moor");
    screensRec.plays.clear();
    screensRec.log.clear();
    const At tab1 = Centre(1);
    EXPECT_EQ(RunWith(Click(150, tab1) + Click(300, Centre(25)), 450), 0);
    EXPECT_EQ(g_bBgmOn, 0);
    ASSERT_EQ(bgm->m_cType, '$');
    EXPECT_STREQ(static_cast<const char*>(bgm->m_pValue), "bgm_twilight_over_the_moor");
    EXPECT_NE(std::find(screensRec.log.begin(), screensRec.log.end(), "StopChannel 0"), screensRec.log.end());
    EXPECT_TRUE(screensRec.plays.empty());

    EXPECT_EQ(RunWith(Click(150, tab1) + Click(300, Centre(25)), 450), 0);
    EXPECT_EQ(g_bBgmOn, 1);
    if (r.restarted) {
      ASSERT_EQ(screensRec.plays.size(), 1u);
      EXPECT_EQ(screensRec.plays[0].name, "bgm_twilight_over_the_moor");
      EXPECT_EQ(screensRec.plays[0].kind, "bgm");
      EXPECT_EQ(screensRec.plays[0].mode, 0);  // looping
    } else {
      EXPECT_TRUE(screensRec.plays.empty());
    }
  }
  g_BgmState = {};
}

TEST_F(ConfigModeTest, ResetAsksAndRestoresTheDefaultsOnlyOnYes) {
  StartWithPictures();
  const At yes{576, 410}, no{748, 410};
  struct Row {
    const char* what;
    At answer;
    bool restored;
  } rows[] = {{"NO", no, false}, {"YES", yes, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    SetDefaultSettingGlobals();
    g_bSkipEffects = 1;  // the box then opens without its fades
    g_nTextSpeed = 3;
    g_nBgmAtten = 77;
    g_bVoiceOn = 0;
    g_nVoiceFilter = 0;
    g_anVoiceAtten[5] = 33;
    g_abVoiceOn[9] = 0;
    g_nWindowOpacity = 12;
    EXPECT_EQ(RunWith(Click(150, Centre(22)) + Click(500, r.answer), 900), 0);
    if (r.restored) {
      EXPECT_EQ(g_bSkipEffects, g_DefaultSettings.bSkipEffects);
      EXPECT_EQ(g_nTextSpeed, g_DefaultSettings.nTextSpeed);
      EXPECT_EQ(g_nBgmAtten, g_DefaultSettings.nBgmAtten);
      EXPECT_EQ(g_bVoiceOn, g_DefaultSettings.bVoiceOn);
      EXPECT_EQ(g_nVoiceFilter, g_DefaultSettings.nVoiceFilter);
      EXPECT_EQ(g_anVoiceAtten[5], g_DefaultSettings.anVoiceAtten[5]);
      EXPECT_EQ(g_abVoiceOn[9], g_DefaultSettings.abVoiceOn[9]);
      EXPECT_EQ(g_nWindowOpacity, g_DefaultSettings.nWindowOpacity);  // on leaving
    } else {
      EXPECT_EQ(g_nTextSpeed, 3);
      EXPECT_EQ(g_nBgmAtten, 77);
      EXPECT_EQ(g_bVoiceOn, 0);
      EXPECT_EQ(g_nVoiceFilter, 0);
      EXPECT_EQ(g_anVoiceAtten[5], 33);
      EXPECT_EQ(g_abVoiceOn[9], 0);
      EXPECT_EQ(g_nWindowOpacity, 12);
    }
  }
}

TEST_F(ConfigModeTest, WithoutTheBoxPictureTheResetIsAskedWithAPlainBox) {
  StartWithPictures();
  std::filesystem::remove(dir / "grp/cfini_yn.abm");
  g_nTextSpeed = 3;
  plat::headless::QueueAnswers({plat::IDOK});
  EXPECT_EQ(RunWith(Click(150, Centre(22)), 400), 0);
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "初期化してもよろしいですか？");
  EXPECT_EQ(boxes[0].caption, "確認");
  EXPECT_EQ(g_nTextSpeed, g_DefaultSettings.nTextSpeed);
}

TEST_F(ConfigModeTest, TheChosenFaceIsUsedForTheMessageTextAfterLeaving) {
  StartWithPictures();
  ASSERT_GE(g_nFontFaceCount, 2) << "the test needs two installed faces";
  char first[kFontFaceBufferSize] = {}, second[kFontFaceBufferSize] = {}, last[kFontFaceBufferSize] = {};
  ASSERT_TRUE(FontListGet(0, first));
  ASSERT_TRUE(FontListGet(1, second));
  ASSERT_TRUE(FontListGet(g_nFontFaceCount - 1, last));
  struct Row {
    const char* start;
    int arrow;
    const char* expected;
  } rows[] = {
      {first, 15, second},
      {first, 14, last},           // below the first face the list wraps to the last
      {last, 15, first},           // past the last face it wraps to the first
      {"NoSuchFace", 15, first},   // a face not in the list starts from before the first
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.start) + " " + std::to_string(r.arrow));
    std::snprintf(g_szFontFace, sizeof g_szFontFace, "%s", r.start);
    vsReleaseFont(g_pVs4);
    vsSetFont(g_pVs4, g_szFontFace, g_nFontHeight);
    uint8_t* mask = nullptr;
    const std::vector<uint8_t> before = [&] {
      uint32_t n = g_AntiFont.GetGlyph(0x82A0, "\x82\xA0", &mask);
      return std::vector<uint8_t>(mask, mask + n);
    }();
    EXPECT_EQ(RunWith(Click(150, Centre(r.arrow)), 300), 0);
    EXPECT_STREQ(g_szFontFace, r.expected);
    EXPECT_STREQ(g_pVs4->m_LogFont.lfFaceName, r.expected);
    EXPECT_EQ(g_nFontWidth, g_AntiFont.m_nAdvance);
    uint32_t n = g_AntiFont.GetGlyph(0x82A0, "\x82\xA0", &mask);
    // (a face that is not installed is drawn in the fallback face, which may be the first)
    if (std::string(r.start) != r.expected && std::string(r.start) != "NoSuchFace") {
      EXPECT_NE(std::vector<uint8_t>(mask, mask + n), before);
    }
  }
}

// The music volume and switch reach the movie player: a movie played after the settings changed
// is heard at the music's attenuation, and not at all with the music off.
TEST_F(ConfigModeTest, TheMusicSettingsGiveTheNextMovieItsVolume) {
  if (!ProgramOnPath("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  plat::headless::SetSoundDevice(plat::headless::SoundDeviceKind::kManual);
  plat::IDirectSound* ds = nullptr;
  ASSERT_EQ(plat::DirectSoundCreate(nullptr, &ds, nullptr), plat::DS_OK);
  StartWithPictures();
  MovieSpec spec;
  spec.seconds = 1.0;
  const std::string movie = dir / "tone.wmv";
  ASSERT_TRUE(WriteTestMovie(movie, spec));
  // The loudest sample heard while the movie plays (its clock follows what is mixed).
  auto peakOfMovie = [&] {
    int peak = 0;
    std::vector<int16_t> mix(2 * 441);
    screensRec.onPump = [&] {
      std::fill(mix.begin(), mix.end(), 0);  // the output is mixed into what it holds
      plat::MixSoundFrames(ds, mix.data(), 441);
      for (int16_t v : mix) peak = std::max(peak, std::abs(static_cast<int>(v)));
    };
    g_GameCalls.screens->RunMovieMode(zor, movie.c_str(), 0, 0);
    screensRec.onPump = nullptr;
    return peak;
  };
  const At tab1 = Centre(1);
  struct Row {
    const char* what;
    std::vector<At> clicks;
    double level;  // of the loudest
  } rows[] = {
      {"music at the right end: the loudest", {tab1, OnTrack(24, 100)}, 1.0},
      {"music half way: -12.5 dB", {tab1, OnTrack(24, 50)}, 0.237},
      {"music at the left end: silent", {tab1, OnTrack(24, 0)}, 0.0},
      {"music back at the right end", {tab1, OnTrack(24, 100)}, 1.0},
      {"music off", {tab1, Centre(25)}, 0.0},
      {"music on again", {tab1, Centre(25)}, 1.0},
  };
  int loudest = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    int t = 0;
    const std::string clicks = Clicks(r.clicks, &t);
    EXPECT_EQ(RunWith(clicks, t), 0);
    const int peak = peakOfMovie();
    if (r.level == 1.0 && loudest == 0) loudest = peak;
    EXPECT_GT(loudest, 2000);
    EXPECT_NEAR(peak, loudest * r.level, loudest * 0.05);
  }
  SetDefaultSettingGlobals();
  ds->Release();  // the movies closed their sound with them
  plat::headless::SetSoundDevice(plat::headless::SoundDeviceKind::kNull);
}

// The display radios: a click switches the mode, and the switches made outside the screen while
// it is open (Esc back to the window, maximise into full screen) move the radio with them.
TEST_F(ConfigModeTest, TheDisplayRadiosFollowTheModeWhereverItIsSwitched) {
  StartWithPictures();
  const plat::WPARAM kMaximise = plat::SC_MAXIMIZE;
  const std::string esc = "150 key down 0x01\n200 key up 0x01\n";
  struct Row {
    const char* what;
    int startMode;
    std::string timeline;
    plat::WPARAM sysCommand;  // posted at 150 ms when not 0
    int mode;                 // the mode, and the radio shown selected (2 window, 3 full screen)
  } rows[] = {
      {"a click on full screen", 0, Click(150, Centre(3)), 0, 1},
      {"a click on the window", 1, Click(150, Centre(2)), 0, 0},
      {"Esc in full screen", 1, esc, 0, 0},
      {"Esc in centred full screen", 2, esc, 0, 0},
      {"maximise", 0, "", kMaximise, 1},
      {"a double click on the caption", 0, "", kMaximise + 2, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    SetDefaultSettingGlobals();
    SetScreenMode(Window(), r.startMode, 0);
    ASSERT_EQ(g_nScreenMode, r.startMode);
    // Looked at on the screen's own pumps, after the switch and before the return.
    int selected = -1, other = -1, modeSeen = -1;
    bool posted = false;
    const plat::DWORD from = plat::GetTickCount();
    screensRec.onPump = [&] {
      const plat::DWORD t = plat::GetTickCount() - from;
      if (r.sysCommand && !posted && t >= 150) {
        posted = true;
        plat::PostMessage(Window(), plat::WM_SYSCOMMAND, r.sysCommand, 0);
      }
      if (t >= 1200 && modeSeen < 0) {
        modeSeen = g_nScreenMode;
        const At on = Centre(r.mode == 0 ? 2 : 3), off = Centre(r.mode == 0 ? 3 : 2);
        selected = StateAt(on.x, on.y);
        other = StateAt(off.x, off.y);
      }
    };
    // The return comes well after the switch: the input is polled, and a click pressed and let go
    // within the switch's half-second pause is not seen (as a player's would not be).
    EXPECT_EQ(RunWith(r.timeline, 1400), 0);
    screensRec.onPump = nullptr;
    EXPECT_EQ(modeSeen, r.mode);
    EXPECT_EQ(g_nScreenMode, r.mode);
    EXPECT_EQ(selected, 2) << "the radio of the mode shows its selected image";
    EXPECT_NE(other, 2);
  }
  SetScreenMode(Window(), 0, 0);
}

TEST_F(ConfigModeTest, PicturesOfBothPages) {
  StartWithPictures();
  const std::string out = dir / "config_page";
  g_nWindowOpacity = 60;
  Timeline("100 move 10 700\n200 capture " + out + "0.png\n" + Click(300, Centre(1)) + "600 move 10 700\n700 capture " +
           out + "1.png\n" + Click(800, Centre(43)));
  EXPECT_EQ(ScreenCalls()->RunConfigMode(zor), 0);
  for (int page = 0; page < 2; ++page) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    const std::string path = out + std::to_string(page) + ".png";
    ASSERT_TRUE(ReadPng(path, &rgb, &w, &h)) << path;
    ASSERT_EQ(w, 1280);
    // The selected radio of the window mode (page 0) and of ducking off (page 1) shows its
    // selected image.
    const At p = Centre(page == 0 ? 2 : 31);
    EXPECT_NEAR(rgb[(static_cast<size_t>(p.y) * 1280 + p.x) * 3], kConfigPressed.r, 2);
    if (const char* keep = std::getenv("ZOR_KEEP_PICTURES"))
      std::filesystem::copy_file(path, std::string(keep) + "/config_page" + std::to_string(page) + ".png",
                                 std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace
