#pragma once
// Common ground of the scene-table tests: the four virtual screens, the alpha table, the scene
// tables, a scratch game folder for loose pictures, the interpreter's recording double for
// everything above it, and commands run with their arguments parsed as a script gives them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "app/blend_tables.h"
#include "base/globals.h"
#include "app/system_init.h"
#include "gfx/GrpImageDecode.h"
#include "gfx/VirtualScreen.h"
#include "platform/cp932.h"
#include "platform/file.h"
#include "platform/headless/driver.h"
#include "scene/scene_links.h"
#include "scene/scene_state.h"
#include "scene/scene_tables.h"
#include "script/builtin_vars.h"
#include "script/scr_args.h"
#include "script/script_lists.h"
#include "tests/support/picture_writer.h"
#include "tests/support/scr_recorder.h"
#include "tests/support/temp_dir.h"

namespace zor_test {

using Px = std::array<uint8_t, 4>;  // B, G, R, A

struct Box2 {
  std::string caption, text;
  bool operator==(const Box2&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Box2& b) {
  return os << "[" << plat::Cp932ToUtf8(b.caption) << "] " << plat::Cp932ToUtf8(b.text);
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScrFreeLists();
    ScrCreateBuiltins();
    plat::headless::ClearBoxes();
    plat::headless::SetClock(1000);
    std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", dir_.path().c_str());
    g_pGrpArc = nullptr;
    InstallScrRecorder();
    ResetSceneLinks();
    VirtualScreen** screens[] = {&g_pVs1, &g_pVs2, &g_pVs3, &g_pVs4};
    uint8_t** bits[] = {&g_pVs1Bits, &g_pVs2Bits, &g_pVs3Bits, &g_pVs4Bits};
    for (int i = 0; i < 4; ++i) {
      *screens[i] = vsCreateScreen();
      ASSERT_NE(*screens[i], nullptr);
      *bits[i] = (*screens[i])->m_pBits;
    }
    vsInitDrawTargets(g_pVs4, g_pVs2, nullptr);
    g_pVsCurrent = g_pVs4;
    g_hVsDC = nullptr;  // no window: presenting copies nowhere
    MakeAlphaTable();
    MakeSceneTables();
    g_nColorFilter = 0;
    g_nWindowOpacity = 70;
    g_bSkipEffects = 0;
    g_cApp.m_bUseMMX = 0;
    g_cOverlay = COverlay{};
    g_cOverlay.m_pbSkipEffects = &g_bSkipEffects;
    RasterState() = 0;
    RasterKind() = 0;
  }
  void TearDown() override {
    FreeSceneTables();
    FreeAlphaTable();
    g_cOverlay.Release();
    g_cOverlay = COverlay{};
    VirtualScreen** screens[] = {&g_pVs4, &g_pVs3, &g_pVs2, &g_pVs1};
    for (VirtualScreen** vs : screens) {
      vsDestroyScreen(*vs);
      *vs = nullptr;
    }
    g_pVs1Bits = g_pVs2Bits = g_pVs3Bits = g_pVs4Bits = nullptr;
    g_pVsCurrent = nullptr;
    g_cPixVs2 = CBuffer{};
    g_cPixVs4 = CBuffer{};
    g_nColorFilter = 0;
    g_cApp.m_bUseMMX = 0;
    ResetSceneLinks();
    ScrGetRecorder().Reset();
    ScrFreeLists();
  }

  static int& RasterState();
  static int& RasterKind();

  // Runs a command handler with the argument list (CP932) parsed as the interpreter parses it, e.g.
  // Cmd(Cmd_ch, "(1,POS,10,20)"). The slots are cleared first, as before every statement.
  static void Cmd(void (*handler)(), const std::string& args) {
    for (int i = 0; i < kArgCount; ++i) {
      std::memset(g_apArgs[i], 0, kArgBufSize);
      g_anArgType[i] = 0;
    }
    const char* p = args.c_str();
    ScrParseArgs(g_apArgs, &p, g_anArgType);
    handler();
  }

  // The boxes shown so far (then forgotten). Literals are CP932 already, as the program's are.
  static std::vector<Box2> Boxes() {
    std::vector<Box2> out;
    for (const auto& b : plat::headless::TakeBoxes()) out.push_back({b.caption, b.text});
    return out;
  }
  static Box2 Debug(const char* text) { return {"デバッグ", text}; }
  static Box2 Zor(const char* text) { return {"ZOR", text}; }

  // A loose picture file grp\<name>.
  void WritePicture(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(dir_.path() + "/grp");
    plat::File f;
    ASSERT_TRUE(f.Open((dir_.path() + "/grp/" + name).c_str(), plat::File::kCreate));
    ASSERT_TRUE(f.Write(bytes.data(), bytes.size()));
  }

  // A record decoded from the bytes of a picture file, as the loader fills it.
  static void Decode(GrpImage* image, const std::vector<uint8_t>& bytes, const char* name = "pic") {
    ASSERT_EQ(GrpImageDecode(image, bytes.data(), bytes.size(), name, 0, 0), GrpDecodeResult::kOk);
  }

  static Px At(const VirtualScreen* vs, int x, int y) {
    Px p;
    std::memcpy(p.data(), vs->m_pBits + static_cast<size_t>(y) * kVsPitch + x * 4, 4);
    return p;
  }
  static void Fill(VirtualScreen* vs, Px p) {
    for (int i = 0; i < kVsWidth * kVsHeight; ++i) std::memcpy(vs->m_pBits + i * 4, p.data(), 4);
  }
  static std::vector<uint8_t> Bytes(const VirtualScreen* vs) {
    return std::vector<uint8_t>(vs->m_pBits, vs->m_pBits + kVsPitch * kVsHeight);
  }

  const std::string& Dir() const { return dir_.path(); }

 private:
  TempDir dir_;
};

inline int& SceneTest::RasterState() { return ::RasterState(); }
inline int& SceneTest::RasterKind() { return ::RasterKind(); }

}  // namespace zor_test
