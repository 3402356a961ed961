// The statement executor over arbitrary script text: the first byte chooses the script mode
// (0 or 2), the rest is the file, run for at most 3,000 statements with every wait ended at once.
// Whatever the script does, the call stack keeps its bottom "top", a stopped script stays
// stopped and no macro context outlives its caller.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/globals.h"
#include "platform/backend.h"
#include "platform/headless/driver.h"
#include "script/builtin_vars.h"
#include "script/named_node.h"
#include "script/read_already.h"
#include "script/scr_exec.h"
#include "script/scr_load.h"
#include "script/script_context.h"
#include "script/script_lists.h"
#include "tests/support/scr_recorder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    plat::SelectBackend(plat::BackendKind::kHeadless);
    // Global variables are written under the game folder: give it a scratch one.
    static std::string dir = (std::filesystem::temp_directory_path() / "zor_fuzz_exec").string();
    std::filesystem::create_directories(std::filesystem::path(dir) / "save");
    std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", dir.c_str());
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  ScrFreeLists();
  ScrCreateBuiltins();
  ScrRestartContexts();
  NamedListFree(g_pGlobalVars);
  NamedListFree(g_pReadAlready);
  g_RootContext.m_pReadNode = nullptr;
  InstallScrRecorder();
  ScrRecorder& calls = ScrGetRecorder();
  g_nScriptMode = (data[0] & 1) ? 2 : 0;
  uint8_t* buf = g_WorkBufB.Reserve(size);
  std::memcpy(buf, data + 1, size - 1);
  ScrLoadText(size - 1, "FUZZ", nullptr);
  std::snprintf(g_szScriptFile, sizeof g_szScriptFile, "FUZZ");
  std::snprintf(g_szLabel, sizeof g_szLabel, "START");
  g_szSubLabel[0] = '\0';
  for (int i = 0; i < 3000 && !ScrContextStopped(&g_RootContext); ++i) {
    calls.pendState = PND_NONE;
    ScrExecStatement(ScrInnermostContext());
    const NamedNode* bottom = g_RootContext.m_Frames.m_pHead;
    if (bottom == nullptr || std::strcmp(bottom->m_szName, "top") != 0) std::abort();
    if (calls.log.size() > 1000) calls.log.clear();
  }
  if (ScrContextStopped(&g_RootContext)) {
    const int32_t line = g_RootContext.m_nLine;
    ScrExecStatement(ScrInnermostContext());
    if (g_RootContext.m_nLine != line || calls.nextStatement != 0) std::abort();
  }
  ScrRestartContexts();
  if (g_RootContext.m_pChild != nullptr) std::abort();
  plat::headless::Reset();  // the boxes and the shell requests of this input
  ScrFreeLists();
  NamedListFree(g_pGlobalVars);
  NamedListFree(g_pReadAlready);
  g_RootContext.m_pReadNode = nullptr;
  g_nScriptMode = 0;
  return 0;
}
