// The sound commands as the interpreter runs them: the "cv" and "bgm" variables, bgmon's
// comparison with the music playing, bgmoff and envoff at once and faded (the attenuation at
// every 33-ms step and the end of the script's wait), seoff's slots, cvon's skip rules.
#include "scene/scene_frame.h"
#include "scene/scene_links.h"
#include "scene/text_links.h"
#include "scene/scene_sound.h"
#include "script/commands.h"
#include "script/read_already.h"
#include "script/script_context.h"
#include "script/script_lists.h"
#include "tests/app/game_calls_recorder.h"
#include "sound/sound_links.h"
#include "tests/sound/sound_request_fixture.h"

namespace zor_test {
namespace {

class SoundCommandsTest : public SoundRequestTest {
 protected:
  void SetUp() override {
    SoundRequestTest::SetUp();
    NamedListFree(&g_RootContext.m_Vars);
    NamedListAppend("reg", &g_RootContext.m_Vars, '%', nullptr);
    NamedListAppend("bgm", &g_RootContext.m_Vars, '$', "");
    Loose("bgm", "bgm01.ogg", 44100, 2);
    Loose("bgm", "ab.ogg", 44100, 2);
    Loose("se", "rain.ogg");
  }
  void TearDown() override {
    NamedListFree(&g_RootContext.m_Vars);
    g_RootContext.m_pReadNode = nullptr;
    NamedListFree(g_pReadAlready);
    SetSceneSound(nullptr);
    ResetTextSoundLinks();
    g_SceneLinks.MouthLipSync = saved_mouths_;
    SoundRequestTest::TearDown();
  }
  decltype(g_SceneLinks.MouthLipSync) saved_mouths_ = g_SceneLinks.MouthLipSync;
  static const NamedNode* Var(const char* name) { return NamedListFind(&g_RootContext.m_Vars, name); }
};

TEST_F(SoundCommandsTest, CvMakesThenReplacesThePrefixVariable) {
  Cmd(Cmd_cv, "(\"mwd_\")");
  ASSERT_NE(Var("cv"), nullptr);
  EXPECT_STREQ(NodeStr(Var("cv")), "mwd_");
  Cmd(Cmd_cv, "(\"ga\")");
  EXPECT_STREQ(NodeStr(Var("cv")), "ga");
  EXPECT_EQ(Var("cv")->m_pNext, nullptr);  // one variable, replaced
}

TEST_F(SoundCommandsTest, CvOnADeclaredVariableKeepsItsTypeAndAContainerIsLeftAlone) {
  for (char type : {'%', '!', '$'}) {
    NamedListFree(&g_RootContext.m_Vars);
    NamedListAppend("cv", &g_RootContext.m_Vars, type, type == '$' ? static_cast<const void*>("old") : nullptr);
    Cmd(Cmd_cv, "(\"mwd_long_prefix_\")");
    EXPECT_EQ(Var("cv")->m_cType, type);
    EXPECT_STREQ(NodeStr(Var("cv")), "mwd_long_prefix_") << type;
    // A later write of the declared type still fits the block.
    if (type == '%') NodeSetInt(NamedListFind(&g_RootContext.m_Vars, "cv"), 5);
    EXPECT_TRUE(Boxes().empty());
  }
  NamedListFree(&g_RootContext.m_Vars);
  NamedListAppend("cv", &g_RootContext.m_Vars, '*', nullptr);
  NamedListAppend("que", NodeList(Var("cv")), '%', nullptr);
  Cmd(Cmd_cv, "(\"ga\")");
  EXPECT_EQ(Var("cv")->m_cType, '*');
  EXPECT_EQ(NodeList(Var("cv"))->m_nCount, 1u);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"デバッグ", "変数 cv は文字列変数ではありません。"}}));
}

TEST_F(SoundCommandsTest, BgmonComparesWithTheMusicPlayingWithoutItsExtension) {
  Cmd(Cmd_bgmon, "(\"bgm01\",0)");
  EXPECT_EQ(File(SND_BGM), "bgm01.ogg");
  EXPECT_STREQ(NodeStr(Var("bgm")), "bgm01");
  // A start sets the music's attenuation, so a changed one marks this start.
  g_Sound.channels[SND_BGM].m_nAtten = 77;
  Cmd(Cmd_bgmon, "(\"bgm01\",0)");
  EXPECT_EQ(g_Sound.channels[SND_BGM].m_nAtten, 77);  // not restarted
  Cmd(Cmd_bgmon, "(\"bgm01.ogg\",0)");
  EXPECT_EQ(g_Sound.channels[SND_BGM].m_nAtten, 10);  // with its extension it starts again
  // A number only sets the variable.
  Cmd(Cmd_bgmon, "(7)");
  EXPECT_EQ(Var("bgm")->m_cType, '%');
  EXPECT_EQ(NodeInt(Var("bgm")), 7);
  EXPECT_EQ(File(SND_BGM), "bgm01.ogg");
  // A remembered name shorter than an extension is compared whole.
  Cmd(Cmd_bgmoff, "(1)");
  std::snprintf(g_BgmState.name, sizeof g_BgmState.name, "ab");
  Cmd(Cmd_bgmon, "(\"ab\",0)");
  EXPECT_EQ(File(SND_BGM), "");
  // Music off, the remembered name asked again: nothing; another name is remembered.
  g_bBgmOn = 0;
  std::snprintf(g_BgmState.name, sizeof g_BgmState.name, "bgm01.ogg");
  Cmd(Cmd_bgmon, "(\"bgm01\",0)");
  EXPECT_STREQ(g_BgmState.name, "bgm01.ogg");
  Cmd(Cmd_bgmon, "(\"bgm02\",1)");
  EXPECT_STREQ(g_BgmState.name, "bgm02");
  EXPECT_EQ(g_BgmState.mode, 1u);
  EXPECT_EQ(File(SND_BGM), "");
}

TEST_F(SoundCommandsTest, BgmoffStopsAtOnceWhenAskedWhileSkippingOrWithFadesOff) {
  struct Case {
    const char* args;
    int32_t skip;
    int32_t fades;
  } cases[] = {{"(1,0)", SKIP_NORMAL, 1}, {"(0,0)", SKIP_CTRL, 1}, {"(0,0)", SKIP_MODE, 1}, {"(0,500)", SKIP_NORMAL, 0}};
  for (const Case& c : cases) {
    g_nSkipState = SKIP_NORMAL;
    Cmd(Cmd_bgmon, "(\"bgm01\",0)");
    ASSERT_EQ(File(SND_BGM), "bgm01.ogg");
    g_nSkipState = c.skip;
    g_bSoundFades = c.fades;
    Cmd(Cmd_bgmoff, c.args);
    EXPECT_EQ(File(SND_BGM), "") << c.args;
    EXPECT_EQ(g_BgmState.mode, 0u);
    EXPECT_STREQ(g_BgmState.name, "");
    EXPECT_STREQ(NodeStr(Var("bgm")), "");
    EXPECT_EQ(g_nPendState, PND_NONE);
    EXPECT_EQ(g_aFadeActive[SND_BGM], 0);
  }
  // Held music stays.
  g_nSkipState = SKIP_NORMAL;
  Cmd(Cmd_bgmon, "(\"bgm01\",0)");
  g_BgmState.hold = 1;
  Cmd(Cmd_bgmoff, "(1)");
  EXPECT_EQ(File(SND_BGM), "bgm01.ogg");
  g_BgmState.hold = 0;
}

TEST_F(SoundCommandsTest, ABgmoffFadeRaisesTheAttenuationEveryStepAndReleasesTheScript) {
  InstallSoundLinks();
  Cmd(Cmd_bgmon, "(\"bgm01\",0)");
  const uint32_t t0 = ZorClock();
  Cmd(Cmd_bgmoff, "(0,0)");
  EXPECT_EQ(g_nPendState, PND_FADE);
  EXPECT_EQ(g_aFadeLength[SND_BGM], 1200u);
  EXPECT_EQ(g_aFadeDelta[SND_BGM], 90);
  for (uint32_t t = 0; t < 1200; t += 33) {
    EXPECT_EQ(StepSoundFades(t0 + t), 0);
    EXPECT_EQ(g_Sound.channels[SND_BGM].m_nAtten, static_cast<int>(90 * t / 1200 + 10)) << t;
    EXPECT_EQ(File(SND_BGM), "bgm01.ogg");
  }
  EXPECT_EQ(g_nPendState, PND_FADE);
  // The scene's step at the end of the fade: the music is forgotten and the script goes on.
  plat::headless::SetClock(t0 + 1200);
  UpdateSoundFades();
  EXPECT_EQ(File(SND_BGM), "");
  EXPECT_EQ(g_BgmState.mode, 0u);
  EXPECT_STREQ(g_BgmState.name, "");
  EXPECT_EQ(g_nPendState, PND_NONE);
  EXPECT_EQ(g_aFadeActive[SND_BGM], 0);
}

TEST_F(SoundCommandsTest, EnvoffFadesAtItsOwnLengthWithTheEffectAttenuation) {
  Cmd(Cmd_envon, "(\"rain\",0)");
  ASSERT_EQ(File(SND_ENV), "rain.ogg");
  EXPECT_EQ(g_EnvState.mode, 2u);
  const uint32_t t0 = ZorClock();
  Cmd(Cmd_envoff, "(0,300)");
  EXPECT_EQ(g_nPendState, PND_FADE);
  StepSoundFades(t0 + 150);
  EXPECT_EQ(g_Sound.channels[SND_ENV].m_nAtten, 70 * 150 / 300 + 30);
  EXPECT_EQ(StepSoundFades(t0 + 300), 1);
  EXPECT_EQ(File(SND_ENV), "");
  EXPECT_STREQ(g_EnvState.name, "");
  // Nothing remembered: envoff does nothing.
  g_nPendState = PND_NONE;
  Cmd(Cmd_envoff, "(0,0)");
  EXPECT_EQ(g_nPendState, PND_NONE);
}

TEST_F(SoundCommandsTest, VoiceDuckingLowersMusicWhileAVoicePlays) {
  Loose("cv", "v1.ogg", 44100, 1);
  g_bVoiceDucking = 1;
  Cmd(Cmd_bgmon, "(\"bgm01\",0)");
  ASSERT_EQ(Request(1, "v1", "cv"), 1);
  StepSoundFades(ZorClock());
  EXPECT_EQ(g_Sound.channels[SND_BGM].m_nAtten, 100 - 90 / 2);
  Cmd(Cmd_cvoff, "");
  EXPECT_EQ(File(SND_VOICE), "");
  StepSoundFades(ZorClock());
  EXPECT_EQ(g_Sound.channels[SND_BGM].m_nAtten, 10);
}

TEST_F(SoundCommandsTest, SeoffStopsOneSlotAllOfThemOrNothing) {
  for (int s : {0, 3, 15}) Cmd(Cmd_seon, "(\"rain\",0," + std::to_string(s) + ")");
  Cmd(Cmd_seoff, "(16)");
  Cmd(Cmd_seoff, "(-2)");
  for (int s : {0, 3, 15}) EXPECT_EQ(File(SND_SE + s), "rain.ogg") << s;
  Cmd(Cmd_seoff, "(3)");
  EXPECT_EQ(File(SND_SE + 3), "");
  EXPECT_EQ(File(SND_SE), "rain.ogg");
  // -1 stops every slot and releases a script waiting on slot 0.
  Cmd(Cmd_seon, "(\"rain\",1,0)");
  EXPECT_EQ(g_nPendState, PND_EFFECT);
  Cmd(Cmd_seoff, "(-1)");
  for (int s = 0; s < 16; ++s) EXPECT_EQ(File(SND_SE + s), "") << s;
  EXPECT_EQ(g_nPendState, PND_NONE);
}

TEST_F(SoundCommandsTest, AMisspeltNameIsToldWhenItsArchiveIsMissingFromTheGameFolder) {
  // BGM.QVA and SE.QVA are not in the game folder: the archives stay closed, and a lookup in
  // them fails as it does in an archive that lacks the member.
  CArc noBgm, noSe;
  EXPECT_EQ(noBgm.Open((dir_ / "BGM.QVA").c_str(), 0), 0);
  EXPECT_EQ(noSe.Open((dir_ / "SE.QVA").c_str(), 0), 0);
  g_pBgmArc = &noBgm;
  g_pSeArc = &noSe;
  Boxes();
  Cmd(Cmd_seon, "(\"rian\",0,2)");
  Cmd(Cmd_bgmon, "(\"bgm1\",0)");
  Cmd(Cmd_envon, "(\"rian\",0)");
  const std::string failed = "　サウンドファイルオープンに失敗しました。";
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"警告", "「 rian 」" + failed}, {"警告", "「 bgm1 」" + failed},
                                       {"警告", "「 rian 」" + failed}}));
  for (int ch : {SND_BGM, SND_ENV, SND_SE + 2}) EXPECT_EQ(File(ch), "") << ch;
  // Loose files are still found, and silently.
  Cmd(Cmd_seon, "(\"rain\",0,2)");
  Cmd(Cmd_bgmon, "(\"bgm01\",0)");
  Cmd(Cmd_envon, "(\"rain\",0)");
  EXPECT_EQ(File(SND_SE + 2), "rain.ogg");
  EXPECT_EQ(File(SND_BGM), "bgm01.ogg");
  EXPECT_EQ(File(SND_ENV), "rain.ogg");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SoundCommandsTest, CvonPlaysWhenReadingNormallyOrForTheFirstTime) {
  Loose("cv", "ga001.ogg", 44100, 1);
  struct Case {
    int32_t skip, speed, readOnly, readBefore;  // readBefore: statements already read here (-1: none)
    bool plays;
  } cases[] = {
      {SKIP_NORMAL, 0, 0, -1, true},  {SKIP_PAGE, 3, 0, -1, true},  {SKIP_NORMAL, 4, 0, -1, false},
      {SKIP_MODE, 0, 0, -1, false},   {SKIP_MODE, 0, 1, -1, true},  {SKIP_CTRL, 0, 1, 20, false},
      {SKIP_CTRL, 0, 1, 11, true},    {SKIP_NORMAL, 5, 1, 12, false},
  };
  for (const Case& c : cases) {
    Cmd(Cmd_cvoff, "");
    NamedListFree(g_pReadAlready);
    g_RootContext.m_pReadNode = nullptr;
    g_RootContext.m_nLine = c.readBefore >= 0 ? c.readBefore : 10;
    if (c.readBefore >= 0) MarkReadAlready();
    g_RootContext.m_nLine = 10;
    g_nSkipState = c.skip;
    g_nTextSpeed = c.speed;
    g_bSkipReadOnly = c.readOnly;
    g_szVoiceName[0] = '\0';
    Cmd(Cmd_cvon, "(\"ga001\")");
    EXPECT_STREQ(g_szVoiceName, "ga001");  // the backlog gets it either way
    EXPECT_EQ(File(SND_VOICE), c.plays ? "ga001.ogg" : "") << c.skip << " " << c.speed << " " << c.readBefore;
  }
  g_nTextSpeed = 0;
  g_bSkipReadOnly = 0;
}

TEST_F(SoundCommandsTest, MovieNamesGetTheirFolderAndExtension) {
  GameCallsRecorder screens;
  const GameCalls kept = g_GameCalls;
  g_GameCalls.screens = &screens;
  Cmd(Cmd_movie, "(\"opening\",10,20)");
  Cmd(Cmd_movie, "(\"opening.avi\")");
  Cmd(Cmd_movie, "(\"..\\\\opening\")");
  g_GameCalls = kept;
  const std::string base = dir_.path() + "\\movie\\";
  EXPECT_EQ(screens.log, (std::vector<std::string>{"RunMovieMode " + base + "opening.wmv 10 20",
                                                   "RunMovieMode " + base + "opening.avi 0 0"}));
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"ZOR", "ムービーの読み込みエラーです。\n..\\opening"}}));
}

}  // namespace
}  // namespace zor_test
