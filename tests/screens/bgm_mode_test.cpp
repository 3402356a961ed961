// The music room over a started program, with a music channel that the test's double plays:
// tracks light while they play, the three play modes, stop, the fades of the picture and the
// music, the game's music again on leaving, the arrow keys, and the two mended faults (a track
// that cannot play, no game music to go back to).
#include <set>

#include "app/CWindow.h"
#include "base/setting_globals.h"
#include "screens/CBGMMode.h"
#include "screens/screen_runner.h"
#include "script/script_context.h"
#include "sound/sound_state.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/png_file.h"

namespace {

using namespace zor_test;

const Rgba kBack{40, 60, 30, 0};

// Channel 0 as the sound subsystem runs it: a track plays for trackMs; at its end a looping one
// starts again and one played once is stopped, its channel emptied.
class MusicRecorder : public ScreensRecorder {
 public:
  plat::DWORD trackMs = 400;
  std::set<std::string> missing;  // told missing: the request answers 0
  bool missingLoosely = false;      // no archive to look in: the request answers 1, loads nothing
  bool loaded = false;
  plat::DWORD until = 0;

  int PlaySoundByKind(int mode, char* name, const char* kind, int slot) override {
    ScreensRecorder::PlaySoundByKind(mode, name, kind, slot);
    if (std::string(kind) != "bgm") return 1;
    loaded = false;
    g_BgmState.mode = mode != 0 ? 1 : 2;
    if (!g_bBgmOn) return 1;
    if (missing.count(name)) return missingLoosely ? 1 : 0;
    std::snprintf(g_BgmState.name, sizeof g_BgmState.name, "%s.ogg", name);
    loaded = true;
    until = plat::GetTickCount() + trackMs;
    return 1;
  }
  // The end of a track is met as the sound's thread meets it, whatever the room asks.
  void Advance() {
    while (loaded && static_cast<int32_t>(plat::GetTickCount() - until) >= 0) {
      if (g_BgmState.mode == 2)
        until += trackMs;
      else
        loaded = false;
    }
  }
  int IsChannelLoaded(int channel) override {
    if (channel != 0) return ScreensRecorder::IsChannelLoaded(channel);
    Advance();
    return loaded;
  }
  int GetCursorGamePosAndMenuBar(plat::HWND hWnd, int* x, int* y) override {
    Advance();
    return ScreensRecorder::GetCursorGamePosAndMenuBar(hWnd, x, y);
  }
  void StopChannel(int channel) override {
    ScreensRecorder::StopChannel(channel);
    if (channel == 0) loaded = false;
  }
};

class BGMModeTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    GameCalls calls = music.Calls();
    calls.screens = ScreenCalls();
    g_GameCalls = calls;
    keptBgmOn = g_bBgmOn;
    g_bBgmOn = 1;
    g_BgmState = {};
  }
  void TearDown() override {
    music.onPump = nullptr;
    g_bBgmOn = keptBgmOn;
    g_bSkipEffects = 0;
    g_BgmState = {};
    NamedListFree(&g_RootContext.m_Vars);
    ScreensTest::TearDown();
  }
  void WritePictures() {
    WriteGrp("bgmm_bk.bmp", WriteLogoBmp(kBack));
    WriteGrp("bgmm_cp.abm", WriteBgmChips());
    WriteGrp("bgmm000.abm", WriteBgmTracks());
  }
  // The built-in variable "bgm" exists from the start.
  static void GameMusic(const char* name) {
    if (NamedNode* n = NamedListFind(&g_RootContext.m_Vars, "bgm"))
      NodeSetString(n, name);
    else
      NamedListAppend("bgm", &g_RootContext.m_Vars, '$', name);
  }
  // The room run through the common runner, the test's own object so that its state can be seen.
  int RunRoom() {
    return RunScreen(zor, &room, [&] {
      return room.Run(Vs4Desc(), SecondaryDesc(zor), Vs3Desc(), zor->m_hWnd, zor->m_pKeyManager,
                      &g_cApp.m_pWindow->Hooks());
    });
  }
  static std::string Centre(int button) {
    const ModeButton& b = g_BgmButtons[button];
    return std::to_string(b.x + b.w / 2) + " " + std::to_string(b.y + b.h / 2);
  }
  static std::string Click(int ms, int button) {
    return std::to_string(ms) + " move " + Centre(button) + "\n" + std::to_string(ms + 50) + " click " + Centre(button) +
           "\n";
  }
  // The button's pixel as the screen shows its image (opaque over the background).
  static uint32_t Shown(int button, int image) { return Over(Packed(kBack), BgmImageColour(button, image)); }
  static uint32_t At(int button) {
    const ModeButton& b = g_BgmButtons[button];
    return Vs4At(b.x + 3, b.y + 3);
  }
  // What the test's probe sees at a time after the timeline was given.
  struct Sample {
    plat::DWORD at;
    std::function<void()> take;
  };
  void Probe(std::vector<Sample> samples) {
    const plat::DWORD t0 = plat::GetTickCount();
    music.onPump = [t0, samples, next = size_t(0)]() mutable {
      while (next < samples.size() && plat::GetTickCount() - t0 >= samples[next].at) samples[next++].take();
    };
  }
  std::vector<std::string> BgmPlays() const {
    std::vector<std::string> v;
    for (const auto& p : music.plays)
      if (p.kind == "bgm") v.push_back(p.name + (p.mode ? " once" : " loop"));
    return v;
  }

  MusicRecorder music;
  CBGMMode room;
  int keptBgmOn = 1;
};

TEST_F(BGMModeTest, AChosenTrackIsLitWhileItPlaysOnceAndLeavingStartsTheGamesMusicAgain) {
  Start();
  WritePictures();
  GameMusic("bgm12");
  g_BgmState = {2, 0, "bgm12.ogg"};
  uint32_t playing = 0, hovered = 0, ended = 0, toggle = 0;
  Probe({{230, [&] { hovered = At(6); }},
         {500, [&] { playing = At(6); }},
         {1200, [&] { ended = At(6); toggle = At(0); }}});
  // Track 3 is chosen at 250 ms and has ended by 1200 ms; the cursor then rests on it.
  Timeline(Click(200, 6) + "1400 rclick 640 700\n");
  EXPECT_EQ(RunRoom(), 0);
  EXPECT_EQ(hovered, Shown(6, 1));
  EXPECT_EQ(playing, Shown(6, 2));   // pressed, and lit while it plays
  EXPECT_EQ(ended, Shown(6, 1));     // back to its hover image
  EXPECT_EQ(toggle, Shown(0, 0));
  EXPECT_EQ(BgmPlays(), (std::vector<std::string>{"bgm03 once", "bgm12 loop"}));
  // The game's music stopped at entry, the track stopped once it ended and again as the room
  // faded out.
  EXPECT_EQ(music.Count("StopChannel 0"), 3);
  EXPECT_EQ(room.m_nPlaying, CBGMMode::kNone);
}

TEST_F(BGMModeTest, AllInOrderGoesOnFromTheLastTrackToTheFirstAndLightsIt) {
  Start();
  WritePictures();
  GameMusic("bgm12");
  uint32_t first = 0, last = 0, toggle = 0;
  Probe({{700, [&] { toggle = At(0); last = At(11); }}, {1100, [&] { first = At(4); }}});
  // All in order at 250 ms, then "bgm08" at 450 ms; it ends at 850 ms and "bgm01" follows.
  Timeline(Click(200, 0) + Click(400, 11) + "1000 move 640 700\n1400 rclick 640 700\n");
  RunRoom();
  EXPECT_EQ(toggle, Shown(0, 2));  // the active image
  EXPECT_EQ(last, Shown(11, 2));
  EXPECT_EQ(first, Shown(4, 2));
  std::vector<std::string> plays = BgmPlays();
  ASSERT_GE(plays.size(), 3u);
  EXPECT_EQ(plays[0], "bgm08 once");
  EXPECT_EQ(plays[1], "bgm01 once");
  EXPECT_EQ(plays.back(), "bgm12 loop");
}

TEST_F(BGMModeTest, RepeatLoopsTheTrackAndSwitchingItOnOrOffActsOnThePlayingOne) {
  Start();
  WritePictures();
  GameMusic("bgm12");
  uint32_t looped = 0, onAgain = 0, stillPlaying = 0, stateOn = 0, stateOff = 0;
  std::vector<std::string> plays;
  music.trackMs = 1000;
  Probe({{1580, [&] { looped = music.loaded; plays = BgmPlays(); }},
         {1800, [&] { stateOff = g_BgmState.mode; }},
         {2100, [&] { stateOn = g_BgmState.mode; }},
         {2700, [&] { onAgain = music.loaded; }},
         {3300, [&] { stillPlaying = music.loaded; }}});
  // Repeat, then track 2 at 500 ms (looping, ends at 1500, 2500, ...); at 1700 ms repeat goes
  // off, at 2000 ms on again before the track's end: it loops on. Then stop.
  Timeline(Click(200, 1) + Click(400, 5) + Click(1600, 1) + Click(1900, 1) + Click(3000, 2) +
           "3500 rclick 640 700\n");
  RunRoom();
  EXPECT_TRUE(looped);  // past its length, and asked for once
  EXPECT_EQ(plays, std::vector<std::string>{"bgm02 loop"});
  EXPECT_EQ(stateOff, 1u);
  EXPECT_EQ(stateOn, 2u);
  EXPECT_TRUE(onAgain);
  EXPECT_FALSE(stillPlaying);  // the stop button
  EXPECT_EQ(BgmPlays().size(), 2u);
}

TEST_F(BGMModeTest, ChoosingThePlayingTrackAgainStartsItFromTheBeginning) {
  Start();
  WritePictures();
  music.trackMs = 1000;
  bool playingAfterFirstEnd = false;
  Probe({{1400, [&] { playingAfterFirstEnd = music.loaded; }}});
  Timeline(Click(200, 4) + Click(800, 4) + "1600 rclick 640 700\n");
  RunRoom();
  EXPECT_EQ(BgmPlays(), (std::vector<std::string>{"bgm01 once", "bgm01 once"}));
  // The first start (at 300 ms) would have ended at 1300 ms; the second (at 900 ms) plays on.
  EXPECT_TRUE(playingAfterFirstEnd);
}

TEST_F(BGMModeTest, TheTogglesSwitchBetweenTheModesAndBackToOnce) {
  Start();
  WritePictures();
  std::vector<int> modes;
  auto take = [&] { modes.push_back(room.m_nPlayMode); };
  Probe({{350, take}, {550, take}, {750, take}, {950, take}});
  Timeline(Click(200, 0) + Click(400, 1) + Click(600, 1) + Click(800, 0) + "1000 rclick 640 700\n");
  RunRoom();
  EXPECT_EQ(modes, (std::vector<int>{CBGMMode::kAllInOrder, CBGMMode::kRepeat, CBGMMode::kOnce,
                                     CBGMMode::kAllInOrder}));
}

TEST_F(BGMModeTest, AllInOrderGoesPastATrackThatCannotPlay) {
  Start();
  WritePictures();
  GameMusic("bgm12");
  music.missing.insert("bgm03");
  for (bool loosely : {false, true}) {
    SCOPED_TRACE(loosely ? "answered 1, nothing loaded" : "answered 0");
    music.missingLoosely = loosely;
    music.plays.clear();
    uint32_t next = 0, skipped = 0, toggle = 0;
    Probe({{1000, [&] { next = At(7); skipped = At(6); toggle = At(0); }}});
    // "bgm02" at 450 ms ends at 850 ms; "bgm03" counts as ended at once and "bgm04" plays.
    Timeline(Click(200, 0) + Click(400, 5) + "600 move 640 700\n1200 rclick 640 700\n");
    RunRoom();
    EXPECT_EQ(BgmPlays(), (std::vector<std::string>{"bgm02 once", "bgm03 once", "bgm04 once", "bgm12 loop"}));
    EXPECT_EQ(next, Shown(7, 2));
    EXPECT_EQ(skipped, Shown(6, 0));
    EXPECT_EQ(toggle, Shown(0, 2)) << "all in order stays on";
    EXPECT_EQ(room.m_nPlayMode, CBGMMode::kAllInOrder);
  }
}

TEST_F(BGMModeTest, WhenNoTrackCanPlayAllInOrderDropsToOneTrack) {
  Start();
  WritePictures();
  GameMusic("bgm12");
  for (const char* t : {"bgm01", "bgm02", "bgm03", "bgm04", "bgm05", "bgm06", "bgm07", "bgm08"}) music.missing.insert(t);
  for (bool loosely : {false, true}) {
    SCOPED_TRACE(loosely ? "answered 1, nothing loaded" : "answered 0");
    music.missingLoosely = loosely;
    music.plays.clear();
    uint32_t lit = 0, toggle = 0;
    Probe({{1000, [&] { lit = At(7); toggle = At(0); }}});
    Timeline(Click(200, 0) + Click(400, 7) + "600 move 640 700\n1200 rclick 640 700\n");
    RunRoom();
    // Each track asked for once, round from the chosen one, not once per pass for ever; the
    // room at rest again.
    EXPECT_EQ(BgmPlays(), (std::vector<std::string>{"bgm04 once", "bgm05 once", "bgm06 once", "bgm07 once",
                                                    "bgm08 once", "bgm01 once", "bgm02 once", "bgm03 once",
                                                    "bgm12 loop"}));
    EXPECT_EQ(lit, Shown(7, 0));
    EXPECT_EQ(toggle, Shown(0, 0));
    EXPECT_EQ(room.m_nPlayMode, CBGMMode::kOnce);
  }
}

TEST_F(BGMModeTest, WithTheMusicSwitchedOffAChosenTrackIsLitForOneFrameOnly) {
  Start();
  WritePictures();
  g_bBgmOn = 0;
  uint32_t lit = 0;
  int mode = -1;
  Probe({{600, [&] { lit = At(4); mode = room.m_nPlayMode; }}});
  Timeline(Click(200, 0) + Click(400, 4) + "500 move 640 700\n800 rclick 640 700\n");
  RunRoom();
  EXPECT_EQ(lit, Shown(4, 0));
  EXPECT_EQ(mode, CBGMMode::kOnce);
  EXPECT_EQ(room.m_nPlaying, CBGMMode::kNone);
}

TEST_F(BGMModeTest, LeavingWithNoGameMusicPlaysNothingAndForgetsTheRoomsTrack) {
  struct Case {
    const char* what;
    std::function<void()> set;
  } cases[] = {
      {"no variable", [] {}},
      {"empty text", [] { GameMusic(""); }},
      {"integer 1", [] { int32_t v = 1; NamedListAppend("bgm", &g_RootContext.m_Vars, '%', &v); }},
  };
  Start();
  WritePictures();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NamedListFree(&g_RootContext.m_Vars);
    c.set();
    music.plays.clear();
    music.log.clear();
    Timeline(Click(200, 4) + "500 rclick 640 700\n");
    RunRoom();
    EXPECT_EQ(BgmPlays(), std::vector<std::string>{"bgm01 once"});
    EXPECT_EQ(music.Count("ForgetBgm"), 1);
    EXPECT_TRUE(plat::headless::TakeBoxes().empty());
  }
}

TEST_F(BGMModeTest, TheGamesMusicNameComesFromTheVariableBgm) {
  struct Case {
    const char* what;
    char type;
    const char* text;
    int32_t value;
    const char* name;
  } cases[] = {
      {"a name", '$', "bgm05", 0, "bgm05"}, {"an integer above 1", '%', nullptr, 5, "5"},
      {"the integer 1", '%', nullptr, 1, ""}, {"the integer 0", '%', nullptr, 0, ""},
      {"an empty name", '$', "", 0, ""},     {"a float", '!', nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NamedListFree(&g_RootContext.m_Vars);
    if (c.type == '$') NamedListAppend("bgm", &g_RootContext.m_Vars, '$', c.text);
    if (c.type == '%') NamedListAppend("bgm", &g_RootContext.m_Vars, '%', &c.value);
    if (c.type == '!') {
      float f = 3.5f;
      NamedListAppend("bgm", &g_RootContext.m_Vars, '!', &f);
    }
    char out[32] = "x";
    GetBgmVarText(out, sizeof out);
    EXPECT_STREQ(out, c.name);
  }
  // Cut to the output.
  NamedListFree(&g_RootContext.m_Vars);
  GameMusic("bgm_long_name");
  char small[6];
  GetBgmVarText(small, sizeof small);
  EXPECT_STREQ(small, "bgm_l");
}

TEST_F(BGMModeTest, TheGameFadesOutWithItsMusicAndTheRoomBackWithTheGamesMusic) {
  Start();
  WritePictures();
  GameMusic("bgm12");
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) std::memcpy(g_pVs3Bits + (static_cast<size_t>(y) * 1280 + x) * 4, &g_pVs4Bits[(y * 1280 + x) * 4], 4);
  std::vector<uint32_t> seen;
  music.onPump = [&] {
    uint32_t v = Vs4At(1000, 100);
    if (seen.empty() || seen.back() != v) seen.push_back(v);
  };
  Timeline("400 rclick 640 700\n");
  RunRoom();
  const uint32_t game = ScenePixel(1000, 100), back = Packed(kBack);
  std::vector<uint32_t> want;
  auto Steps = [&](uint32_t pixel, int from, int step) {
    for (int i = 0, a = from; i < 7; ++i, a += step) want.push_back(PerByte(pixel, 0, [a](int x, int) { return Fade(a, x); }));
  };
  Steps(game, 224, -32);
  Steps(back, 32, 32);
  want.push_back(back);
  Steps(back, 224, -32);
  Steps(game, 32, 32);
  EXPECT_EQ(seen, want);
  EXPECT_EQ(Vs4At(1000, 100), game);
  // The music's fade level follows both fades out; the game's music starts between them.
  std::vector<std::string> order;
  for (const auto& l : music.log)
    if (l.rfind("SetBgmFadeLevel", 0) == 0 || l == "StopChannel 0") order.push_back(l);
  std::vector<std::string> fade;
  for (int k = 31; k <= 223; k += 32) fade.push_back("SetBgmFadeLevel " + std::to_string(k));
  std::vector<std::string> expect = fade;
  expect.push_back("StopChannel 0");
  expect.insert(expect.end(), fade.begin(), fade.end());
  expect.push_back("StopChannel 0");
  EXPECT_EQ(order, expect);
  EXPECT_EQ(BgmPlays(), std::vector<std::string>{"bgm12 loop"});
}

TEST_F(BGMModeTest, TheArrowKeysMoveBetweenTheToggleColumnAndTheTracks) {
  enum { kUp, kDown, kLeft, kRight };
  struct Case {
    int from;
    int up, down, left, right;
  } cases[] = {
      {0, -1, 1, -1, 4},  {1, 0, 2, -1, 4},  {2, 1, 3, -1, 4},   {3, 2, -1, -1, 4},   {4, -1, 5, 0, -1},
      {5, 4, 6, 0, -1},   {10, 9, 11, 0, -1}, {11, 10, -1, 0, -1}, {255, 4, 4, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    room.m_nHover = c.from;
    EXPECT_EQ(room.ArrowTarget(kUp), c.up);
    EXPECT_EQ(room.ArrowTarget(kDown), c.down);
    EXPECT_EQ(room.ArrowTarget(kLeft), c.left);
    EXPECT_EQ(room.ArrowTarget(kRight), c.right);
  }
  // The key warps the cursor to the middle of the target.
  Start();
  WritePictures();
  int hover = -1;
  Probe({{500, [&] { hover = room.m_nHover; }}});
  Timeline("200 key down 0xD0\n260 key up 0xD0\n300 key down 0xD0\n360 key up 0xD0\n700 rclick 640 700\n");
  RunRoom();
  EXPECT_EQ(hover, 5);
}

TEST_F(BGMModeTest, AMissingPictureEndsItAtOnceWithTheGameUntouched) {
  Start();
  WriteGrp("bgmm_bk.bmp", WriteLogoBmp(kBack));
  WriteGrp("bgmm_cp.abm", WriteBgmChips());
  std::vector<uint32_t> seen;
  music.onPump = [&] { seen.push_back(Vs4At(900, 600)); };
  EXPECT_EQ(RunRoom(), -1);
  for (uint32_t v : seen) EXPECT_EQ(v, ScenePixel(900, 600));
  EXPECT_EQ(music.Count("StopChannel 0"), 0);
  EXPECT_TRUE(music.plays.empty());
}

TEST_F(BGMModeTest, TheRoomAsItShowsAPlayingTrack) {
  Start();
  WritePictures();
  GameMusic("bgm12");
  std::vector<uint32_t> shown;
  Probe({{800, [&] {
            shown.resize(1280 * 720);
            std::memcpy(shown.data(), g_pVs4Bits, shown.size() * 4);
          }}});
  Timeline(Click(200, 0) + Click(400, 6) + "600 move 500 230\n1000 rclick 640 700\n");
  music.trackMs = 2000;
  RunRoom();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[230 * 1280 + 500], Shown(6, 2));
  EXPECT_EQ(shown[91 * 1280 + 400], Shown(4, 0));
  if (const char* out = std::getenv("ZOR_SCREEN_PNG_DIR")) {
    std::vector<uint8_t> bytes(shown.size() * 4);
    std::memcpy(bytes.data(), shown.data(), bytes.size());
    WritePng(std::string(out) + "/bgm_mode.png", bytes.data(), 1280, 720, 5120);
  }
}

}  // namespace
