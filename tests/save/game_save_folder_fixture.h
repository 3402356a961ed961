#pragma once
// A game folder of the test's own (save\ and txt\main.TXT from a script text) over the effect
// runners' scene, with the real saved-data calls installed; the teardown frees every script list
// and scene state a save or a load leaves behind and puts the calls back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_calls.h"
#include "base/globals.h"
#include "platform/headless/driver.h"
#include "save/save_install.h"
#include "scene/CWeather.h"
#include "scene/scene_seams.h"
#include "scene/frame_state.h"
#include "scene/scene_tables.h"
#include "script/cmd_system.h"
#include "script/scene_calls.h"
#include "script/script_lists.h"
#include "sound/sound_state.h"
#include "tests/scene/effect_runner_fixture.h"
#include "tests/save/game_save_stage_fixture.h"
#include "tests/support/picture_writer.h"
#include "tests/support/temp_dir.h"

namespace zor_test {

class GameSaveFolderTest : public effect_test::EffectTest {
 protected:
  explicit GameSaveFolderTest(const char* script) : script_(script) {}

  void SetUp() override {
    EffectTest::SetUp();
    saved_ = g_GameCalls;
    scrSaved_ = ScrGetCalls();
    InstallSavedDataCalls();
    std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", dir_.path().c_str());
    std::filesystem::create_directories(dir_.path() + "/save");
    std::filesystem::create_directories(dir_.path() + "/txt");
    std::ofstream(dir_.path() + "/txt/main.TXT", std::ios::binary) << script_;
  }
  void TearDown() override {
    NamedListFree(&g_RootContext.m_Frames);
    NamedListFree(&g_RootContext.m_Vars);
    NamedListFree(g_pConstants);
    NamedListFree(g_pBacklog);
    NamedListFree(g_pLines);
    NamedListFree(g_pLabels);
    NamedListFree(g_pLocalLabels);
    NamedListFree(g_pReadAlready);
    g_RootContext.m_pTextMark = g_RootContext.m_pTextPos = nullptr;
    g_RootContext.m_pLineNode = nullptr;
    g_RootContext.m_pReadNode = nullptr;
    g_nChoiceCount = 0;
    g_szMemo[0] = g_szScriptFile[0] = g_szLabel[0] = g_szSubLabel[0] = '\0';
    g_BgmState = {};
    g_SeState = {};
    g_EnvState = {};
    g_cOverlay.Release();
    g_cOverlay = {};
    g_cWeather.m_nState = g_cWeather.m_nKind = g_cWeather.m_nAlpha = g_cWeather.m_nMode = 0;
    g_nCurWindow = -1;
    g_GameCalls = saved_;
    ScrSetCalls(scrSaved_);
    plat::headless::ClearBoxes();
    EffectTest::TearDown();
  }

  // The pictures and tables of the fixture scene the load tests put in place: a 1280 x 720
  // background, a sprite, a window frame with its prompt icons, and the buttons.
  void WriteScenePictures() {
    const std::filesystem::path root = dir_.path();
    std::filesystem::create_directories(root / "GRP");
    int seed = 1;
    for (const char* name : {"bg01", "chara", "wframe", "fpicon", "ppicon", "b_save", "b_save2", "b_load", "b_auto",
                             "btn_a", "btn_b"}) {
      const bool bg = std::string(name) == "bg01";
      const int w = bg ? 1280 : 64, h = bg ? 720 : 48;
      const auto abm = WriteAbm32(w, h, PatternPixels(w, h, seed++));
      std::ofstream(root / "GRP" / (std::string(name) + ".abm"), std::ios::binary)
          .write(reinterpret_cast<const char*>(abm.data()), static_cast<std::streamsize>(abm.size()));
    }
    MakeSpriteTable(3);
    MakeWindowTable(2);
    MakeButtonTable(3);
    MakeGaugeTable(1);
    plat::headless::ClearBoxes();
  }

  // The full scene record with its names pointing at the pictures WriteScenePictures writes (the
  // weather's sheets are not part of this folder), waiting at a page prompt.
  static GameSaveStage PictureFolderStage() {
    GameSaveStage s = FullStage();
    s.buf.weatherState = 0;
    s.buf.overlayState = 0;
    s.buf.overlayName.clear();
    s.colorFilter = 0;
    s.pendState = PND_FPROMPT;
    s.gauges[0].dir = 0;
    for (StagedWindow& w : s.windows) w.opacity = static_cast<uint8_t>(g_nWindowOpacity);
    s.windows[0].frame.cellsM1 = 0;
    return s;
  }

  TempDir dir_;

 private:
  std::string script_;
  GameCalls saved_{};
  ScrCalls scrSaved_{};
};

}  // namespace zor_test
