// The scene-table commands over random argument vectors on small tables: each command is followed
// by a composition of the layers. Four sprites, two windows, two buttons and two gauges exist at
// the start of every input; loose pictures of every kind lie in a scratch game folder. The window
// fades (wndon, wndoff) read their time from the raw four bytes of the first argument, so a float
// or a string there would be a wait of days: that argument is always written as an integer of
// 0 .. 100 ms, whatever kind the input gives, so that an input runs in bounded time. No other
// command here waits on a time from its arguments (raster and anmnum wait at most 151 steps).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/blend_tables.h"
#include "app/system_init.h"
#include "base/globals.h"
#include "gfx/VirtualScreen.h"
#include "platform/backend.h"
#include "platform/headless/driver.h"
#include "scene/scene_commands.h"
#include "scene/scene_tables.h"
#include "script/builtin_vars.h"
#include "script/command_table.h"
#include "script/named_node.h"
#include "script/scr_args.h"
#include "script/script_lists.h"
#include "tests/support/picture_writer.h"
#include "tests/support/scene_cmd_stream.h"
#include "tests/support/scr_recorder.h"

namespace {

using namespace zor_test;

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void WritePictures(const std::string& grp) {
  WriteFile(grp + "/a.abm", WriteAbm32(24, 36, PatternPixels(24, 36, 1)));
  AnimSpec anim;
  anim.kind = 3;
  anim.width = anim.height = 4;
  anim.frames = {PatternPixels(4, 4, 2), PatternPixels(4, 4, 3)};
  anim.steps = {{0, {0, 1}}, {0, {1, 0, 1}}};
  WriteFile(grp + "/anim.abm", WriteAbmAnim(anim));
  CellAnimSpec face;
  face.cells = {{0, 0, 16, 16, 0, PatternPixels(16, 16, 4)}, {4, 4, 4, 4, 1, PatternPixels(4, 4, 5)},
                {8, 0, 4, 4, 2, PatternPixels(4, 4, 6)}, {0, 10, 6, 4, 3, PatternPixels(6, 4, 7)}};
  face.steps = {{0, {0}}, {0, {1, 0}}, {1, {0, 2}}, {2, {3, 0}}};
  WriteFile(grp + "/face.abm", WriteAbmCells(face));
  WriteFile(grp + "/bg.bmp", WriteBmp24(320, 200, PatternPixels(320, 200, 8), BmpOptions{false, true}));
  std::vector<uint8_t> idx(64), alpha(64);
  for (int i = 0; i < 64; ++i) idx[i] = static_cast<uint8_t>(i * 5), alpha[i] = static_cast<uint8_t>(i * 4);
  WriteFile(grp + "/pal.abm", WriteAbmIndexed(8, 8, idx, alpha, GreyPalette()));
  WriteFile(grp + "/over.abm", WriteAbm32(1280, 720, PatternPixels(1280, 720, 9)));
}

ScrCommandHandler HandlerOf(const char* word) {
  for (int id = 0; id < kCommandCount; ++id) {
    if (std::strcmp(g_apszCommandNames[id], word) == 0) return g_apfnCommandHandlers[id];
  }
  return nullptr;
}

int32_t ConstantOf(const char* name) {
  const NamedNode* n = NamedListFind(g_pConstants, name);
  return n ? NodeInt(n) : 0;
}

void SetArgs(const SceneCmdCall& call, bool fade) {
  for (int i = 0; i < kArgCount; ++i) {
    std::memset(g_apArgs[i], 0, kArgBufSize);
    g_anArgType[i] = 0;
  }
  for (size_t i = 0; i < call.args.size(); ++i) {
    const SceneCmdArg& a = call.args[i];
    int32_t v = a.value;
    if (fade && i == 0) {
      v = static_cast<int32_t>(static_cast<uint32_t>(v) % 101);
      std::memcpy(g_apArgs[i], &v, 4);
      g_anArgType[i] = '%';
      continue;
    }
    switch (a.kind) {
      case SceneCmdArg::kStr: {
        const char* s = kSceneCmdStrings[static_cast<uint32_t>(v) % kSceneCmdStringCount];
        std::snprintf(g_apArgs[i], kArgBufSize, "%s", s);
        g_anArgType[i] = '$';
        continue;
      }
      case SceneCmdArg::kFloat: {
        float f = static_cast<float>(v) / 16.0f;
        std::memcpy(g_apArgs[i], &f, 4);
        g_anArgType[i] = '!';
        continue;
      }
      case SceneCmdArg::kConst: v = ConstantOf(kSceneCmdConstants[static_cast<uint32_t>(v) % kSceneCmdConstantCount]); break;
      default: break;
    }
    std::memcpy(g_apArgs[i], &v, 4);
    g_anArgType[i] = '%';
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    plat::SelectBackend(plat::BackendKind::kHeadless);
    static std::string dir = (std::filesystem::temp_directory_path() / "zor_fuzz_scenecmd").string();
    std::filesystem::create_directories(std::filesystem::path(dir) / "grp");
    std::filesystem::create_directories(std::filesystem::path(dir) / "save" / "bmp");
    std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", dir.c_str());
    WritePictures(dir + "/grp");
    g_pVs1 = vsCreateScreen();
    g_pVs2 = vsCreateScreen();
    g_pVs3 = vsCreateScreen();
    g_pVs4 = vsCreateScreen();
    g_pVs1Bits = g_pVs1->m_pBits;
    g_pVs2Bits = g_pVs2->m_pBits;
    g_pVs3Bits = g_pVs3->m_pBits;
    g_pVs4Bits = g_pVs4->m_pBits;
    vsInitDrawTargets(g_pVs4, g_pVs2, nullptr);
    g_pVsCurrent = g_pVs4;
    MakeAlphaTable();
    InstallSceneCommands();
    return true;
  }();
  (void)ready;
  ScrFreeLists();
  ScrCreateBuiltins();
  InstallScrRecorder();
  plat::headless::ClearBoxes();
  MakeSceneTables();
  MakeSpriteTable(4);
  MakeWindowTable(2);
  MakeButtonTable(2);
  MakeGaugeTable(2);
  g_cOverlay.Release();
  g_cOverlay = COverlay{};
  g_nColorFilter = 0;
  size_t pos = 0;
  SceneCmdCall call;
  for (int n = 0; n < 64 && DecodeSceneCmd(data, size, &pos, &call); ++n) {
    const char* word = kSceneCmdWords[call.word];
    const bool fade = std::strcmp(word, "wndon") == 0 || std::strcmp(word, "wndoff") == 0;
    SetArgs(call, fade);
    if (ScrCommandHandler h = HandlerOf(word)) h();
    RecomposeScene();
    ScrGetRecorder().pendState = 0;
    plat::headless::ClearBoxes();
  }
  FreeSceneTables();
  g_cOverlay.Release();
  return 0;
}
