// Loading a script of 100,000 statements (plain and packed) and looking up variables.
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
#include "script/scr_load.h"
#include "script/script_context.h"
#include "script/script_lists.h"
#include "tests/support/script_writer.h"

namespace {

// A game folder with the script BIG as txt\BIG.TXT and as SCR\BIGP.scr: 100,000 statements
// of every kind, a block label every 1,000.
const std::string& BenchDir() {
  // The two script files are written on the first call only. Both come from the same text, so the
  // plain and the packed load handle the same statements.
  static std::string dir = [] {
    std::filesystem::path d = std::filesystem::temp_directory_path() / ("zor_bench_script_" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    std::vector<std::u8string> lines = {u8"::START"};
    // Stops at 99,999 lines so that "::END" makes exactly 100,000. The last pass is i = 99899:
    // "::START", 99,899 lines from the switch, 99 labels (B1000 to B99000) and "::END". LoadBig
    // checks this total, so a change to the pattern must keep it.
    for (int i = 1; lines.size() < 100000 - 1; ++i) {
      if (i % 1000 == 0) lines.push_back(u8"::B" + std::u8string(reinterpret_cast<const char8_t*>(std::to_string(i).c_str())));
      switch (i % 5) {
        case 0: lines.push_back(u8"「台詞の行です。」"); break;
        case 1: lines.push_back(u8"%a = %a + 1 # a counter"); break;
        case 2: lines.push_back(u8"bg(\"bg01\", 0, 0)"); break;
        case 3: lines.push_back(u8":loc"); break;
        default: lines.push_back(u8""); break;
      }
    }
    lines.push_back(u8"::END");
    std::string text = zor_test::ScriptText(lines);
    zor_test::WriteScriptTxt(d.string(), "BIG", text);
    zor_test::WriteScriptScr(d.string(), "BIGP", text);
    return d.string();
  }();
  return dir;
}

// Loads the named script once per iteration on the headless back end. The lists are emptied and
// the built-ins made once, before the loop, so each load after the first meets the lines of the
// one before.
void LoadBig(benchmark::State& state, const char* name) {
  zor_bench::BackendScope headless(plat::BackendKind::kHeadless);
  std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", BenchDir().c_str());
  ScrFreeLists();
  ScrCreateBuiltins();
  for (auto _ : state) {
    ScrLoadFile(name, nullptr);
    benchmark::DoNotOptimize(g_pLines->m_nCount);
  }
  // Looks at the count after the last load, so lines that piled up from load to load would fail
  // here as well as a short read.
  if (g_pLines->m_nCount != 100000) state.SkipWithError("wrong statement count");
  state.SetItemsProcessed(state.iterations() * 100000);
  plat::headless::ClearBoxes();
  ScrFreeLists();
}

void BM_LoadPlain100k(benchmark::State& state) { LoadBig(state, "BIG"); }
void BM_LoadPacked100k(benchmark::State& state) { LoadBig(state, "BIGP"); }
BENCHMARK(BM_LoadPlain100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPacked100k)->Unit(benchmark::kMillisecond);

// 10^6 lookups, each of one of 1,000 variables.
void BM_VariableLookup1000(benchmark::State& state) {
  // The names are built before timing and kept in a vector, so the loop below makes no strings.
  NamedList vars;
  std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) {
    names.push_back("var" + std::to_string(i));
    NamedListAppend(names.back().c_str(), &vars, '%', &i);
  }
  for (auto _ : state) {
    int64_t sum = 0;
    // 7919 shares no factor with 1000, so the index jumps about (0, 919, 838, 757, ...) and still
    // meets every variable once in 1,000 steps, 1,000 times in all. Lookups in list order would
    // not show the cost of a jump.
    for (size_t k = 0; k < 1000000; ++k) sum += NodeInt(NamedListFind(&vars, names[(k * 7919) % 1000].c_str()));
    // Using the sum keeps the compiler from dropping the lookups.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_VariableLookup1000)->Unit(benchmark::kMillisecond);

}  // namespace
