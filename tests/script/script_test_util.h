/*
 * Gives each interpreter test a clean start and a short way to feed and inspect the interpreter.
 * SetUp empties the script lists, creates the built-ins again and points g_szBaseDir at a new
 * folder, because this state is global and would otherwise leak from test to test. A test sets
 * variables, passes text to the loader through the shared work buffer, and then reads the
 * resulting lists and message boxes as plain values.
 */
#pragma once
// Common ground of the interpreter's tests: fresh lists with the built-ins, a scratch game
// folder, loading script text, and the statements and boxes as the tests read them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/globals.h"
#include "platform/headless/driver.h"
#include "script/builtin_vars.h"
#include "script/named_node.h"
#include "script/scr_load.h"
#include "script/script_context.h"
#include "script/script_lists.h"

namespace zor_test {

struct Box {
  std::string caption;
  std::string text;
  bool operator==(const Box&) const = default;
};
// Lets a failed comparison print the box as readable text.
inline std::ostream& operator<<(std::ostream& os, const Box& b) { return os << "[" << b.caption << "] " << b.text; }

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScrFreeLists();
    ScrCreateBuiltins();
    g_nScriptMode = 0;
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter does so for
    // tests within one process.
    dir_ = std::filesystem::temp_directory_path() /
           ("zor_script_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
    std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", dir_.c_str());
    g_pScrArc = nullptr;
    plat::headless::ClearBoxes();
  }
  void TearDown() override {
    ScrFreeLists();
    g_nScriptMode = 0;
    // With an error code remove_all does not throw, so a folder that cannot be deleted does not
    // fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string Dir() const { return dir_.string(); }

  // Loads CP932 text as the file "T".
  void Load(const std::string& text, const char* label = nullptr) {
    // ScrLoadText is given a length but no pointer, so the text must lie in g_WorkBufB before the
    // call.
    uint8_t* buf = g_WorkBufB.Reserve(text.size() + 1);
    std::memcpy(buf, text.data(), text.size());
    ScrLoadText(text.size(), "T", label);
  }

  // The default is read at each call, so it follows g_pLines. Nodes must be named by position,
  // "1", "2" and so on.
  static std::vector<std::string> Lines(const NamedList* list = g_pLines) {
    std::vector<std::string> out;
    int n = 1;
    for (const NamedNode* node = list->m_pHead; node; node = node->m_pNext, ++n) {
      EXPECT_EQ(std::string(node->m_szName), std::to_string(n));
      out.push_back(NodeStr(node));
    }
    return out;
  }

  static std::vector<Box> Boxes() {
    std::vector<Box> out;
    for (const auto& b : plat::headless::TakeBoxes()) out.push_back({b.caption, b.text});
    return out;
  }

  static NamedNode* Var(const char* name) { return NamedListFind(&g_RootContext.m_Vars, name); }
  // The type character must match what the pointer leads to: '%' an int32_t, '!' a float, '$' the
  // text.
  static void SetInt(const char* name, int32_t v) { NamedListAppend(name, &g_RootContext.m_Vars, '%', &v); }
  static void SetFloat(const char* name, float v) { NamedListAppend(name, &g_RootContext.m_Vars, '!', &v); }
  static void SetStr(const char* name, const char* v) { NamedListAppend(name, &g_RootContext.m_Vars, '$', v); }

 private:
  std::filesystem::path dir_;
};

}  // namespace zor_test
