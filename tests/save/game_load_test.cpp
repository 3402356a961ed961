// A scene saved to a slot and loaded back into a changed game: the tables and lists as they
// were, the picture after the cross-fade pixel for pixel, the music restarted in its mode; and
// every damaged or orphaned save refused with its message while the game stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/globals.h"
#include "scene/CWeather.h"
#include "scene/scene_seams.h"
#include "platform/fault.h"
#include "platform/headless/driver.h"
#include "save/game_save.h"
#include "scene/choices.h"
#include "scene/message_text.h"
#include "script/cmd_system.h"
#include "script/scr_load.h"
#include "script/script_lists.h"
#include "sound/sound_state.h"
#include "tests/save/game_save_folder_fixture.h"
#include "tests/save/game_save_stage_fixture.h"
#include "tests/support/picture_writer.h"

namespace zor_test {
namespace {

constexpr const char kScript[] =
    "::START\r\n"
    "a\r\n"
    "b\r\n"
    "c\r\n"
    "::L1\r\n"
    "d\r\n"
    "::END\r\n";

struct Box {
  std::string caption, text;
  bool operator==(const Box&) const = default;
};

class GameLoad : public GameSaveFolderTest {
 protected:
  GameLoad() : GameSaveFolderTest(kScript) {}
  void SetUp() override {
    GameSaveFolderTest::SetUp();
    WriteScenePictures();
  }

  static GameSaveStage Scene() { return PictureFolderStage(); }

  // Runs the post-load cross-fade to its end.
  static void FinishCrossFade() {
    ASSERT_EQ(g_EffectQueue[0].code, EFC_AFTER_LOAD);
    EXPECT_EQ(g_EffectQueue[0].p[4], 500);
    StepsUntilGone(EFC_AFTER_LOAD);
    ASSERT_NE(g_EffectQueue[0].code, EFC_AFTER_LOAD);
  }

  static std::vector<Box> Boxes() {
    std::vector<Box> out;
    for (const auto& b : plat::headless::TakeBoxes()) out.push_back({b.caption, b.text});
    return out;
  }

  // Puts a scene in place through the loader itself, so the game holds what the record says.
  void StageScene() {
    ScrLoadFile("main", "START");
    ApplyGameSave(Scene(), 0);
    FinishCrossFade();
    plat::headless::ClearBoxes();
  }
};

std::vector<uint8_t> Vs4Pixels() { return std::vector<uint8_t>(g_pVs4->m_pBits, g_pVs4->m_pBits + kVsPitch * kVsHeight); }

TEST_F(GameLoad, ASavedSceneComesBackWithItsTablesAndItsPicture) {
  StageScene();
  const GameSaveStage before = CaptureGameSave();
  ASSERT_EQ(SaveGame(4, nullptr, 0, 0), 1);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() + "/save/file05.dat"));
  // The picture the player sees once the load has run: the scene recomposed from its tables.
  ASSERT_EQ(LoadGame(4, 0), 1);
  FinishCrossFade();
  const std::vector<uint8_t> shown = Vs4Pixels();
  EXPECT_EQ(CaptureGameSave(), before);

  // Another story goes on: sprites gone, variables changed, another page and music.
  HideSprite(-1);
  NamedListFree(&g_RootContext.m_Vars);
  NamedListAppend("reg", &g_RootContext.m_Vars, '%', nullptr);
  NamedListFree(&g_RootContext.m_Frames);
  std::strcpy(g_pLogLine, "other");
  std::strcpy(g_BgmState.name, "other");
  g_BgmState.mode = 2;
  g_nChoiceCount = 0;
  for (VirtualScreen* vs : {g_pVs1, g_pVs2, g_pVs3, g_pVs4}) Fill(vs, {1, 2, 3, 0});
  ASSERT_NE(Vs4Pixels(), shown);

  ASSERT_EQ(LoadGame(4, 0), 1);
  FinishCrossFade();
  EXPECT_EQ(CaptureGameSave(), before);
  {
    const std::vector<uint8_t> now = Vs4Pixels();
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < now.size(); i += 4)
      if (std::memcmp(&now[i], &shown[i], 3) != 0 && differ++ == 0) first = i / 4;
    EXPECT_EQ(differ, 0u) << "first at " << first % kVsWidth << "," << first / kVsWidth;
  }
  // The music of the save, once (its mode 1), and the page it showed.
  EXPECT_STREQ(g_BgmState.name, "bgm01");
  EXPECT_EQ(g_BgmState.mode, 1u);
  EXPECT_STREQ(g_pLogLine, before.logLine.c_str());
  EXPECT_EQ(g_nPendState, PND_FPROMPT);
  EXPECT_EQ(Boxes(), std::vector<Box>{});
}

// The weather's state and kind go into the save; a load turns it off or on (full opacity, its
// mode word 3) or fades out a weather that is on.
TEST_F(GameLoad, TheWeatherComesBackOffOnOrFading) {
  struct Case {
    int32_t saved, kind;  // what the file holds
    int32_t before;       // the weather's state when the load runs
    int32_t state, kindAfter, mode;
  } cases[] = {
      {0, 1, 1, 0, 0, 3}, {1, 1, 0, 1, 1, 3}, {1, -4, 0, 1, 2, 3},
      {1, 3, 2, 1, 0, 3}, {2, 1, 1, 2, 0, 0}, {2, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.saved) + "/" + std::to_string(c.kind) + "/" + std::to_string(c.before));
    ScrLoadFile("main", "START");
    g_cWeather.m_nState = c.before;
    g_cWeather.m_nKind = 0;
    g_cWeather.m_nAlpha = 100;
    g_cWeather.m_nMode = 0;
    GameSaveStage s = Scene();
    s.buf.weatherState = c.saved;
    s.buf.weatherKind = c.kind;
    ApplyGameSave(s, 0);
    EXPECT_EQ(g_cWeather.m_nState, c.state);
    EXPECT_EQ(g_cWeather.m_nKind, c.kindAfter);
    EXPECT_EQ(g_cWeather.m_nMode, c.mode);
    if (c.state == 1) {
      EXPECT_EQ(g_cWeather.m_nAlpha, 255);
    }
    FinishCrossFade();
  }
  // Petals falling, saved to a slot and loaded into a game without weather.
  StageScene();
  g_cWeather.m_nState = 1;
  g_cWeather.m_nKind = 2;
  ASSERT_EQ(SaveGame(4, nullptr, 0, 0), 1);
  g_cWeather.m_nState = 0;
  g_cWeather.m_nKind = 0;
  g_cWeather.m_nMode = 0;
  ASSERT_EQ(LoadGame(4, 0), 1);
  FinishCrossFade();
  EXPECT_EQ(g_cWeather.m_nState, 1);
  EXPECT_EQ(g_cWeather.m_nKind, 2);
  EXPECT_EQ(g_cWeather.m_nMode, 3);
  EXPECT_EQ(Boxes(), std::vector<Box>{});
}

TEST_F(GameLoad, SlotsMapToTheirFiles) {
  const struct {
    int slot;
    const char* main;
    const char* thumb;
  } rows[] = {{0, "file01.dat", "file01c.dat"}, {98, "file99.dat", "file99c.dat"},
              {99, "file00.dat", "file00c.dat"}, {100, "file101.dat", "file101c.dat"}};
  StageScene();
  const std::vector<uint8_t> pixels(560 * 315 * 4, 0x5A);
  for (const auto& r : rows) {
    EXPECT_EQ(GameSaveFileName(r.slot, false), r.main);
    ASSERT_EQ(SaveGame(r.slot, pixels.data(), 560, 315), 1) << r.slot;
    EXPECT_EQ(std::filesystem::file_size(dir_.path() + "/save/" + r.main), GameSaveBytes(CaptureGameSave()).size());
    EXPECT_EQ(std::filesystem::file_size(dir_.path() + "/save/" + r.thumb), pixels.size());
  }
  EXPECT_EQ(GameSaveFileName(101, false), "");
  EXPECT_EQ(GameSaveFileName(-1, true), "");
}

TEST_F(GameLoad, ARefusedSaveLeavesTheGameAsItWas) {
  StageScene();
  ASSERT_EQ(SaveGame(2, nullptr, 0, 0), 1);
  const std::string path = dir_.path() + "/save/file03.dat";
  std::vector<uint8_t> good;
  {
    std::ifstream in(path, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  GameSaveStage scene = CaptureGameSave();
  auto file = [](GameSaveStage s) { return GameSaveBytes(s); };
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    Box box;
  };
  std::vector<Case> cases;
  const Box damaged{"エラー", "セーブデータが壊れています。"};
  const Box noScript{"ロード", "ロードできませんでした。"};
  {
    std::vector<uint8_t> b = good;
    b[0] = 0;
    cases.push_back({"marker 0", b, {"警告", "データがセーブされていません。"}});
  }
  cases.push_back({"cut", std::vector<uint8_t>(good.begin(), good.begin() + 901), damaged});
  {
    GameSaveStage s = scene;
    s.choices.resize(16);
    cases.push_back({"too many choices", file(s), damaged});
    s = scene;
    s.sprites.resize(4);
    cases.push_back({"a sprite over the table", file(s), damaged});
    s = scene;
    s.textOffset = 70000;
    cases.push_back({"text offset", file(s), damaged});
    s = scene;
    s.line = 99;
    cases.push_back({"missing statement", file(s), noScript});
    s = scene;
    s.label = "NOWHERE";
    cases.push_back({"missing label", file(s), noScript});
    s = scene;
    s.scriptFile = "gone";
    cases.push_back({"missing script", file(s), noScript});
  }
  const GameSaveStage before = CaptureGameSave();
  const std::vector<uint8_t> picture = Vs4Pixels();
  const EffectRecord head = g_EffectQueue[0];
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    EXPECT_EQ(LoadGame(2, 0), 0) << c.name;
    EXPECT_EQ(Boxes(), std::vector<Box>{c.box}) << c.name;
    EXPECT_EQ(CaptureGameSave(), before) << c.name;
    EXPECT_TRUE(Vs4Pixels() == picture) << c.name;
    EXPECT_EQ(g_EffectQueue[0].code, head.code) << c.name;
  }
  // A slot without a file: nothing, quietly.
  EXPECT_EQ(LoadGame(50, 0), 0);
  EXPECT_EQ(Boxes(), std::vector<Box>{});
}

TEST_F(GameLoad, AFailedSaveSaysSoAndKeepsTheOldSlot) {
  StageScene();
  const std::vector<uint8_t> pixels(560 * 315 * 4, 0x11);
  ASSERT_EQ(SaveGame(9, pixels.data(), 560, 315), 1);
  const std::string main = dir_.path() + "/save/file10.dat", thumb = dir_.path() + "/save/file10c.dat";
  auto read = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  const std::vector<uint8_t> oldMain = read(main), oldThumb = read(thumb);
  std::filesystem::remove(dir_.path() + "/save/global.dat");
  std::snprintf(g_szMemo, sizeof g_szMemo, "later");
  plat::SetFault(plat::Fault::kFileWrite, true);
  const std::vector<uint8_t> other(560 * 315 * 4, 0x22);
  EXPECT_EQ(SaveGame(9, other.data(), 560, 315), 0);
  plat::SetFault(plat::Fault::kFileWrite, false);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"確認", "セーブに失敗しました。"}}));
  EXPECT_EQ(read(main), oldMain);
  EXPECT_EQ(read(thumb), oldThumb);
  // Neither the global variables nor a temporary file were written.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/save/global.dat"));
  for (const auto& e : std::filesystem::directory_iterator(dir_.path() + "/save"))
    EXPECT_EQ(e.path().filename().string().find(".new"), std::string::npos) << e.path();
  // The save comment is cut at its last byte.
  std::memset(g_szSaveComment, 'c', sizeof g_szSaveComment);
  ASSERT_EQ(SaveGame(9, nullptr, 0, 0), 1);
  EXPECT_EQ(std::string(g_szSaveComment), std::string(31, 'c'));
  EXPECT_TRUE(std::filesystem::exists(dir_.path() + "/save/global.dat"));
  g_szSaveComment[0] = '\0';
}

}  // namespace
}  // namespace zor_test
