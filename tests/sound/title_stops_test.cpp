// The sound stops of backtitle and of the return to the title: music held by a game save plays
// on, the rest stops, a script waiting for an effect is released, and only the return to the
// title forgets the music it stopped and the ambient sound.
#include "script/commands.h"
#include "sound/sound_links.h"
#include "tests/sound/sound_request_fixture.h"

namespace zor_test {
namespace {

class TitleStopsTest : public SoundRequestTest {
 protected:
  void SetUp() override {
    SoundRequestTest::SetUp();
    Loose("bgm", "bgm01.ogg", 44100, 2);
    Loose("se", "rain.ogg");
    Loose("se", "hit.ogg");
    Loose("cv", "ga001.ogg", 44100, 1);
  }
  // Music looping, ambient looping, a voice, and effect slot 0 that the script waits for.
  void PlayEverything(uint32_t hold) {
    ASSERT_EQ(Request(0, "bgm01", "bgm"), 1);
    g_BgmState.hold = hold;
    ASSERT_EQ(Request(0, "rain", "env"), 1);
    ASSERT_EQ(Request(1, "ga001", "cv"), 1);
    ASSERT_EQ(Request(1, "hit", "se", 0), 1);
    ASSERT_EQ(g_SeState.mode, 3u);
  }
};

TEST_F(TitleStopsTest, HeldMusicPlaysOnAndEverythingElseStops) {
  struct Case {
    bool toTitle;  // the return to the title, else backtitle
    uint32_t hold;
  } cases[] = {{true, 0}, {true, 1}, {false, 0}, {false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.toTitle ? "title" : "backtitle") + " hold " + std::to_string(c.hold));
    PlayEverything(c.hold);
    g_nPendState = PND_EFFECT;  // the effect's wait
    c.toTitle ? StopSoundForReturnToTitle() : StopSoundForBacktitle();
    EXPECT_EQ(File(SND_BGM), c.hold ? "bgm01.ogg" : "");
    EXPECT_STREQ(g_BgmState.name, "bgm01.ogg");  // the name is kept even when it stopped
    // Only the return to the title forgets the music it stopped.
    EXPECT_EQ(g_BgmState.mode, c.toTitle && !c.hold ? 0u : 2u);
    EXPECT_EQ(File(SND_ENV), "");
    EXPECT_EQ(File(SND_VOICE), "");
    EXPECT_EQ(File(SND_SE), "");
    EXPECT_EQ(g_nPendState, PND_NONE);
    // The ambient record: emptied by the return to the title, left for the title's envon by
    // backtitle.
    EXPECT_EQ(g_EnvState.mode, c.toTitle ? 0u : 2u);
    EXPECT_STREQ(g_EnvState.name, c.toTitle ? "" : "rain.ogg");
    StopChannel(&g_Sound, SND_BGM);
    g_BgmState = {};
    g_EnvState = {};
  }
}

// The end message of the ambient channel that was already on its way restarts nothing after the
// return to the title.
TEST_F(TitleStopsTest, AnAmbientEndMessageAfterTheReturnStartsNothing) {
  PlayEverything(0);
  StopSoundForReturnToTitle();
  OnSoundEnd(SND_ENV);
  EXPECT_EQ(File(SND_ENV), "");
}

TEST_F(TitleStopsTest, TheWaitOnTheEffectEndsOnlyWhenTheScriptWaitsForIt) {
  struct Case {
    bool toTitle;
    uint32_t seMode;  // 3: the script waits for the effect
    uint32_t pend, after;
  } cases[] = {
      {true, 3, PND_EFFECT, PND_NONE},   {true, 3, PND_BACKLOG, PND_BACKLOG}, {true, 1, PND_EFFECT, PND_EFFECT},
      {false, 3, PND_EFFECT, PND_NONE},  {false, 3, PND_BACKLOG, PND_BACKLOG}, {false, 1, PND_EFFECT, PND_EFFECT},
      {false, 3, 0x20000u, 0x20000u},    {true, 3, 0x20000u, PND_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.toTitle ? "title" : "backtitle") + " pend " + std::to_string(c.pend));
    ASSERT_EQ(Request(c.seMode == 3 ? 1 : 0, "hit", "se", 0), 1);
    g_SeState.mode = c.seMode;
    g_nPendState = c.pend;
    c.toTitle ? StopSoundForReturnToTitle() : StopSoundForBacktitle();
    EXPECT_EQ(File(SND_SE), "");
    EXPECT_EQ(g_nPendState, c.after);
  }
  // Nothing loaded on the slot: no wait to end.
  g_SeState.mode = 3;
  g_nPendState = PND_EFFECT;
  StopSoundForReturnToTitle();
  EXPECT_EQ(g_nPendState, PND_EFFECT);
}

}  // namespace
}  // namespace zor_test
