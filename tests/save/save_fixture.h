/*
 * Gives the saved-data tests a common start and the means to compare files byte for byte. The code
 * under test works on process-wide globals, so SetUp keeps the call tables before replacing them,
 * points the base folder at a temporary one and runs each loader once, and TearDown puts the
 * tables back. A test typically plants bytes with Write, calls a loader or saver, then checks
 * Read, the globals and Boxes.
 */
#pragma once
// A scratch game folder with an empty save\ for each test, the saved data's calls installed,
// empty script lists, settings at their defaults, and the boxes asked as the oracle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_calls.h"
#include "base/globals.h"
#include "platform/fault.h"
#include "platform/headless/driver.h"
#include "save/global_dat.h"
#include "save/read_already_dat.h"
#include "save/save_install.h"
#include "save/settings.h"
#include "save/system_dat.h"
#include "script/scene_calls.h"
#include "script/script_context.h"
#include "script/script_lists.h"
#include "tests/support/temp_dir.h"

namespace zor_test {

struct SaveBox {
  std::string caption, text;
  bool operator==(const SaveBox&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const SaveBox& b) { return os << "[" << b.caption << "] " << b.text; }

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gameCalls_ = g_GameCalls;
    scrCalls_ = ScrGetCalls();
    InstallSavedDataCalls();
    std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", dir_.path().c_str());
    g_hWnd = nullptr;
    std::filesystem::create_directories(Save());
    plat::ClearFaults();
    ClearLists();
    // A fresh start: each file's reader forgets what an earlier test left it with.
    LoadSystemData();
    LoadGlobalVars();
    LoadReadAlready();
    // The loads above can create files of their own, such as an empty readal.dat, so the folder is
    // emptied again.
    std::filesystem::remove_all(Save());
    std::filesystem::create_directories(Save());
    SetDefaultSettingGlobals();
    plat::headless::ClearBoxes();
  }
  void TearDown() override {
    plat::ClearFaults();
    ClearLists();
    SetDefaultSettingGlobals();
    g_GameCalls = gameCalls_;
    ScrSetCalls(scrCalls_);
    plat::headless::ClearBoxes();
  }

  // The cached node belongs to the read-already list, so it must be reset whenever that list is
  // freed.
  static void ClearLists() {
    NamedListFree(g_pGlobalVars);
    NamedListFree(g_pReadAlready);
    g_RootContext.m_pReadNode = nullptr;
  }

  std::filesystem::path Save() const { return std::filesystem::path(dir_.path()) / "save"; }
  // A missing file reads as empty; use Exists to tell the two apart.
  std::vector<uint8_t> Read(const std::string& name) const {
    std::ifstream in(Save() / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(Save() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Save() / name); }

  // Takes the boxes out as it returns them, so each call sees just those shown since the last.
  static std::vector<SaveBox> Boxes() {
    std::vector<SaveBox> out;
    for (const auto& b : plat::headless::TakeBoxes()) out.push_back({b.caption, b.text});
    return out;
  }

 private:
  TempDir dir_;
  GameCalls gameCalls_{};
  ScrCalls scrCalls_{};
};

}  // namespace zor_test
