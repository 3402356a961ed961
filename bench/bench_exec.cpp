// Statements per second of the executor: a ^wh loop of 10^6 iterations over three variables
// among 1,000, with a read-already mark before every statement among 20,000 marks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/backend_scope.h"
#include "base/globals.h"
#include "platform/backend.h"
#include "platform/headless/driver.h"
#include "script/builtin_vars.h"
#include "script/named_node.h"
#include "script/scr_exec.h"
#include "script/scr_load.h"
#include "script/script_context.h"
#include "script/script_lists.h"
#include "tests/support/scr_recorder.h"
#include "tests/support/script_writer.h"

namespace {


// Gives the folder that holds txt LOOP. The static is set once per process, so later calls return
// the same path without writing again, and the process id in the name keeps two runs at once
// apart.
const std::string& LoopDir() {
  static std::string dir = [] {
    std::filesystem::path d = std::filesystem::temp_directory_path() / ("zor_bench_exec_" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    // v500 is both the counter and the loop's limit test: it starts at 0, goes up by 1 per pass,
    // and the condition fails when it reaches 1000000, after which "exit" runs.
    zor_test::WriteScriptTxt(d.string(), "LOOP",
                             zor_test::ScriptText({u8"::START", u8"^wh(%v500<1000000)", u8"%v500+=1",
                                                   u8"%v17=%v17+%v500%7", u8"%v983^=%v500", u8"^endw", u8"exit",
                                                   u8"::END"}));
    return d.string();
  }();
  return dir;
}

void BM_WhileLoop1e6(benchmark::State& state) {
  zor_bench::BackendScope headless(plat::BackendKind::kHeadless);
  std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", LoopDir().c_str());
  InstallScrRecorder();
  ScrRecorder& calls = ScrGetRecorder();
  int64_t statements = 0;
  for (auto _ : state) {
    // The whole state is rebuilt before each run, off the clock: a finished run leaves v500 at
    // 1000000, so a second one over the same variables would not loop at all.
    state.PauseTiming();
    ScrFreeLists();
    ScrCreateBuiltins();
    ScrRestartContexts();
    NamedListFree(g_pReadAlready);
    g_RootContext.m_pReadNode = nullptr;
    for (int i = 0; i < 20000; ++i) {
      // i = 123 gives the key "FILE23,L123,"; the running number keeps all 20,000 keys distinct.
      const std::string key = "FILE" + std::to_string(i % 50) + ",L" + std::to_string(i) + ",";
      NamedListAppend(key.c_str(), g_pReadAlready, '%', &i);
    }
    for (int i = 0; i < 1000; ++i) {
      const int32_t zero = 0;
      NamedListAppend(("v" + std::to_string(i)).c_str(), &g_RootContext.m_Vars, '%', &zero);
    }
    ScrLoadFile("LOOP", "START");
    std::snprintf(g_szScriptFile, sizeof g_szScriptFile, "LOOP");
    std::snprintf(g_szLabel, sizeof g_szLabel, "START");
    ScrPositionOn(&g_RootContext, g_RootContext.m_nLine - 1);
    // The recorder must be empty before the timed loop, which runs until something is logged; an
    // entry left by the run before would end it at once.
    calls.Reset();
    state.ResumeTiming();
    int64_t n = 0;
    while (calls.log.empty()) {  // until "exit" posts its request
      ScrExecStatement(ScrInnermostContext());
      ++n;
    }
    statements += n;
  }
  // Reads the last run's variable, so it has to come before ScrFreeLists.
  if (NodeInt(NamedListFind(&g_RootContext.m_Vars, "v500")) != 1000000) state.SkipWithError("loop did not finish");
  // n counts the calls of ScrExecStatement, the one that posts the exit included, so the reported
  // rate is statements per second and not loops.
  state.SetItemsProcessed(statements);
  plat::headless::ClearBoxes();
  ScrFreeLists();
  NamedListFree(g_pReadAlready);
  g_RootContext.m_pReadNode = nullptr;
}
BENCHMARK(BM_WhileLoop1e6)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
