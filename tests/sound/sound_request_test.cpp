// Sound requests: the per-kind records and switches, the lookup order of loose files and archive
// members, the name cuts and their message, effects while skipping and the wait of mode 1, the
// voice's speaker with its filter, switches and volume.
#include "tests/sound/sound_request_fixture.h"

namespace zor_test {
namespace {

TEST(VoiceSpeakerTables, NamesMapToSpeakersByTheirPrefix) {
  struct Case {
    const char* name;
    int speaker;
  } cases[] = {
      {"ga001.ogg", 7}, {"GA001", 7}, {"vaa12.ogg", 1}, {"aa_sys00", 0}, {"hb3", 10},
      {"hg99", 15},     {"ma0", 6},   {"xx01.ogg", 127}, {"g", 127},     {"", 127},
  };
  for (const Case& c : cases) EXPECT_EQ(SpeakerOfVoice(c.name), c.speaker) << c.name;
  uint32_t row = 0;
  EXPECT_EQ(FindVoiceSpeakerB("zz", &row), 0);
  EXPECT_EQ(row, 0xFFFFu);
}

TEST(VoiceSpeakerTables, ASliderSetsEverySpeakerItCarries) {
  VoiceSpeakers vs;
  for (int& a : g_anVoiceAtten) a = 0;
  vs.SetAtten(55, 40);
  for (int s : {2, 3, 4, 5, 6, 9, 10, 15}) EXPECT_EQ(g_anVoiceAtten[s], 55) << s;
  for (int s : {0, 1, 7, 8, 127}) EXPECT_EQ(g_anVoiceAtten[s], 0) << s;
  vs.SetAtten(20, 38);
  EXPECT_EQ(g_anVoiceAtten[7], 20);
  EXPECT_EQ(g_anVoiceAtten[8], 20);
  for (int& a : g_anVoiceAtten) a = 0;
}

TEST(BgmLoopTable, ListedTracksLoopOverTheWholeFile) {
  uint32_t s = 0, e = 0;
  EXPECT_EQ(FindBgmLoop("BGM03.ogg", &s, &e), 1);
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(e, kNoLoop);
  EXPECT_EQ(FindBgmLoop("bgm15.ogg", &s, &e), 0);
  EXPECT_EQ(s, kNoLoop);
  EXPECT_EQ(e, kNoLoop);
}

TEST_F(SoundRequestTest, MusicLoopsOrPlaysOnceAndIsRememberedWhileSwitchedOff) {
  Loose("bgm", "bgm01.ogg", 44100, 2);
  EXPECT_EQ(Request(0, "bgm01", "bgm"), 1);
  EXPECT_EQ(File(SND_BGM), "bgm01.ogg");
  EXPECT_EQ(g_BgmState.mode, 2u);
  EXPECT_STREQ(g_BgmState.name, "bgm01.ogg");
  EXPECT_EQ(g_Sound.channels[SND_BGM].m_nLoopStart, 0u);
  EXPECT_EQ(g_Sound.channels[SND_BGM].m_nAtten, 10);
  EXPECT_EQ(Request(1, "bgm01", "BGM"), 1);
  EXPECT_EQ(g_BgmState.mode, 1u);

  // Off: the playing music stops, nothing starts, the mode and the name are kept.
  g_bBgmOn = 0;
  EXPECT_EQ(Request(0, "theme", "bgm"), 1);
  EXPECT_EQ(File(SND_BGM), "");
  EXPECT_EQ(g_BgmState.mode, 2u);
  EXPECT_STREQ(g_BgmState.name, "theme");
  g_bBgmOn = 1;
  EXPECT_EQ(Request(0, "bgm01", "bgm"), 1);
  EXPECT_EQ(File(SND_BGM), "bgm01.ogg");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SoundRequestTest, LooseOggThenLooseWavThenOggMemberThenWavMember) {
  g_pSeArc = Archive("SE.QVA", {{"a.ogg", Sound("a.ogg")}, {"a.wav", Sound("a.wav")}, {"b.wav", Sound("b.wav")},
                                {"c.ogg", Sound("c.ogg")}});
  Loose("se", "a.ogg");
  Loose("se", "a.wav");
  Loose("se", "c.wav");
  struct Case {
    const char* name;
    const char* found;
    bool member;
  } cases[] = {{"a", "a.ogg", false}, {"b", "b.wav", true}, {"c", "c.wav", false}, {"c.ogg", "c.ogg", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(Request(0, c.name, "se", 2), 1) << c.name;
    EXPECT_EQ(File(SND_SE + 2), c.found) << c.name;
    EXPECT_EQ(g_Sound.channels[SND_SE + 2].m_pArc, c.member ? g_pSeArc : nullptr) << c.name;
    EXPECT_STREQ(g_SeState.name, c.found);
  }
  // Ambient sounds come from the effects folder and archive.
  EXPECT_EQ(Request(0, "b", "env"), 1);
  EXPECT_EQ(File(SND_ENV), "b.wav");
  EXPECT_STREQ(g_EnvState.name, "b.wav");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SoundRequestTest, AFileFoundNowhereIsReportedAndARefusedKindToo) {
  g_pSeArc = Archive("SE.QVA", {{"x.ogg", Sound("x.ogg")}});
  EXPECT_EQ(Request(0, "nothing", "se", 0), 0);
  EXPECT_EQ(Request(0, "music", "voice"), 0);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"警告", "「 nothing 」　サウンドファイルオープンに失敗しました。"},
                                       {"デバッグ", "サウンドのディレクトリ指定が間違っています。"}}));
  EXPECT_EQ(File(SND_SE), "");
}

TEST_F(SoundRequestTest, LongNamesAreReportedAndCutBeforeTheLookup) {
  const std::string n27(27, 'q');
  Loose("se", n27 + ".ogg");
  char name[64];
  std::snprintf(name, sizeof name, "%s", (n27 + "Z").c_str());
  EXPECT_EQ(PlaySoundByKind(0, name, "se", 0), 1);
  EXPECT_EQ(std::string(name), n27);  // the caller's string is cut
  EXPECT_EQ(File(SND_SE), n27 + ".ogg");
  // With an extension 31 bytes are kept.
  const std::string n31 = std::string(27, 'r') + ".ogg";
  Loose("se", n31);
  EXPECT_EQ(Request(0, n31 + "x", "se", 1), 1);
  EXPECT_EQ(File(SND_SE + 1), n31);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"ZOR", "ファイル名の指定が長すぎます\n「 " + n27 + "Z 」"},
                                       {"ZOR", "ファイル名の指定が長すぎます\n「 " + n31 + "x 」"}}));
}

TEST_F(SoundRequestTest, EffectModesTheirWaitAndSkipping) {
  Loose("se", "hit.ogg");
  for (int s : {1, 4, 9}) ASSERT_EQ(Request(0, "hit", "se", s), 1);
  EXPECT_EQ(g_SeState.mode, 1u);
  // Mode 1 stops every slot, plays on slot 0 whatever slot was asked, and the script waits.
  EXPECT_EQ(Request(1, "hit", "se", 9), 1);
  for (int s = 1; s < 16; ++s) EXPECT_EQ(File(SND_SE + s), "") << s;
  EXPECT_EQ(File(SND_SE), "hit.ogg");
  EXPECT_EQ(g_SeState.mode, 3u);
  EXPECT_EQ(g_nPendState, PND_EFFECT);
  // Stopping the slot ends the wait.
  StopSound(SND_SE);
  EXPECT_EQ(g_nPendState, PND_NONE);
  // Mode 2 loops; slots outside 0..15 are clamped.
  EXPECT_EQ(Request(2, "hit", "se", 40), 1);
  EXPECT_EQ(File(SND_SE + 15), "hit.ogg");
  EXPECT_EQ(g_SeState.mode, 2u);

  // While skipping nothing starts on the effect slots and nobody waits, but the name is kept.
  for (int skip : {SKIP_CTRL, SKIP_MODE}) {
    StopAllSe();
    g_SeState = {};
    g_nSkipState = skip;
    EXPECT_EQ(Request(1, "hit", "se", 0), 1);
    EXPECT_EQ(File(SND_SE), "");
    EXPECT_EQ(g_nPendState, PND_NONE);
    EXPECT_STREQ(g_SeState.name, "hit.ogg");
  }
  // Music is not an effect: it plays while skipping.
  Loose("bgm", "m.ogg", 44100, 2);
  EXPECT_EQ(Request(0, "m", "bgm"), 1);
  EXPECT_EQ(File(SND_BGM), "m.ogg");
  // Effects switched off: nothing plays, the request still counts as done.
  g_nSkipState = SKIP_NORMAL;
  g_bSeOn = 0;
  EXPECT_EQ(Request(0, "hit", "se", 3), 1);
  EXPECT_EQ(File(SND_SE + 3), "");
}

TEST_F(SoundRequestTest, VoicesTakeTheirSpeakersVolumeFilterAndSwitch) {
  for (const char* n : {"ga001.ogg", "vaa12.ogg", "xx01.ogg"}) Loose("cv", n, 44100, 1);
  g_anVoiceAtten[7] = 20;
  g_anVoiceAtten[1] = 100;
  struct Case {
    const char* name;
    int speaker;
    int atten;
  } cases[] = {{"ga001", 7, 40 + 60 * 20 / 100}, {"vaa12", 1, 100}, {"xx01", 127, 40}};
  for (const Case& c : cases) {
    EXPECT_EQ(Request(1, c.name, "cv"), 1) << c.name;
    EXPECT_EQ(g_nSpeaker, c.speaker) << c.name;
    EXPECT_EQ(File(SND_VOICE), std::string(c.name) + ".ogg");
    EXPECT_EQ(g_Sound.channels[SND_VOICE].m_nAtten, c.atten) << c.name;
  }
  // Table B filtered out: the voice that plays goes on.
  g_nVoiceFilter = 1;
  EXPECT_EQ(Request(1, "vaa12", "cv"), 1);
  EXPECT_EQ(File(SND_VOICE), "xx01.ogg");
  // A speaker switched off, and voices switched off.
  g_nVoiceFilter = 3;
  g_abVoiceOn[7] = 0;
  EXPECT_EQ(Request(1, "ga001", "cv"), 1);
  EXPECT_EQ(File(SND_VOICE), "xx01.ogg");
  g_bVoiceOn = 0;
  EXPECT_EQ(Request(1, "xx01", "cv"), 1);
  EXPECT_EQ(g_BgmState.name[0], '\0');  // voices are never remembered
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SoundRequestTest, TheVoiceArchiveIsReopenedForAVoiceAndClosedWhenItStops) {
  CArc* cv = Archive("CV.QVA", {{"ha01.ogg", Sound("ha01.ogg", 44100, 1)}});
  cv->Close();
  g_pCvArc = cv;
  EXPECT_EQ(Request(1, "ha01", "cv"), 1);
  EXPECT_EQ(File(SND_VOICE), "ha01.ogg");
  EXPECT_EQ(g_pCvArcOpen.load(), cv);
  EXPECT_TRUE(cv->IsOpen());
  StopVoice();
  EXPECT_EQ(g_pCvArcOpen.load(), nullptr);
  EXPECT_FALSE(cv->IsOpen());
}

TEST_F(SoundRequestTest, TheVoiceStopsOnAdvanceOnlyWhenTheSettingAsks) {
  Loose("cv", "v1.ogg", 44100, 1);
  ASSERT_EQ(Request(1, "v1", "cv"), 1);
  g_bVoiceStopOnAdvance = 0;
  StopVoiceOnAdvance();
  EXPECT_EQ(File(SND_VOICE), "v1.ogg");
  g_bVoiceStopOnAdvance = 1;
  StopVoiceOnAdvance();
  EXPECT_EQ(File(SND_VOICE), "");
  g_bVoiceStopOnAdvance = 0;
}

}  // namespace
}  // namespace zor_test
