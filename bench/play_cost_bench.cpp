// What playing costs: four scenes of the sample game played by the real binary on the headless
// back end, each for a fixed span of play once it has settled, with its CPU time per second of
// play (as a share of one core) and its presentations per second beside the targets.
//
// The headless clock is virtual: computing takes no virtual time, the main loop's sleeps move it.
// Each scene runs twice, to its settled moment and to the end of the span after it, and the
// first run's CPU time and presentations are taken from the second's, which leaves the start-up
// out. The iteration's time is that CPU time of the span (manual time); the counters:
//   cpu_pct         CPU per second of play, % of one core (user + system, from wait4)
//   presents_per_s  presentations of changed pixels per second of play (ZOR_STATS)
//   target_pct      the CPU target of the scene (none: reported only)
//   rss_MiB         the memory high-water mark of the longer run
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "bench/sample_run.h"
#include "tests/support/text.h"

namespace {

constexpr int kSpanMs = 20000;

struct Scene {
  std::vector<std::u8string> start;
  std::string timeline;
  int settledMs;          // virtual milliseconds from the start to the settled scene
  const char8_t* shown;   // a transcript line the settled scene has written
  double targetPercent;   // < 0: reported only
};

// The scene tables every part of the game shares, as the sample's own START sets them up; the
// script mode is asked for again after SETUP, as the story does at its top: without it a click
// does not end a page.
std::vector<std::u8string> Start(std::initializer_list<const char8_t*> scene) {
  std::vector<std::u8string> lines = {u8"::START", u8"mode(1)", u8"^gsb(SETUP)", u8"mode(1)"};
  for (const char8_t* line : scene) lines.push_back(line);
  lines.push_back(u8"::END");
  return lines;
}

// The brand logos take the first seven virtual seconds or so (the sound threads' start, then the
// logos' fades); pictures are shown with ud(0) where the scene allows, since a transition takes
// seconds.
const Scene& WaitingPage() {
  // The manor's last page after the fog's page: the name plate, the text and only the page
  // prompt moving, until the player clicks.
  static const Scene s{Start({u8"bgon(\"BG_ROOM\",0,0)", u8"ud(0)", u8"filter(1,\"FOG\",0,0)",
                              u8"[アンナ]扉の奥は、ひどく冷えている。\\f", u8"filter(0)", u8"cgon(\"CG_END1\",0,0)",
                              u8"ud(20,1000)", u8"[トマス]ここが物語の終わりだ。\\f"}),
                       "9000 click 640 300\n", 12000, u8"text トマス | ここが物語の終わりだ。\n", 3};
  return s;
}

const Scene& Snow() {
  // The snow falls from the top of the screen: by the settled moment it covers all of it.
  static const Scene s{Start({u8"bgon(\"BG_MOOR\",0,0)", u8"ud(0)", u8"fall(1)", u8"chon(1,\"CH_ANNA\",CENTER,100,0,0)",
                              u8"ud(0)", u8"[アンナ]霧の向こうに、古い屋敷が見える。\\f"}),
                       "", 18000, u8"text アンナ | 霧の向こうに、古い屋敷が見える。\n", 10};
  return s;
}

const Scene& Fog() {
  static const Scene s{Start({u8"bgon(\"BG_ROOM\",0,0)", u8"ud(0)", u8"filter(1,\"FOG\",0,0)",
                              u8"[アンナ]扉の奥は、ひどく冷えている。\\f"}),
                       "", 12000, u8"text アンナ | 扉の奥は、ひどく冷えている。\n", 10};
  return s;
}

const Scene& Transition() {
  // A cross-fade from the moor to the room of 25 seconds: it starts after the logos, about the
  // eighth second, and runs on past the span's end.
  static const Scene s{Start({u8"bgon(\"BG_MOOR\",0,0)", u8"ud(0)", u8"bgon(\"BG_ROOM\",0,0)", u8"ud(1,25000)"}), "",
                       9000, nullptr, -1};
  return s;
}

void BM_PlayCost(benchmark::State& state, const Scene& scene) {
  for (auto _ : state) {
    const zor_bench::SampleRun settled = zor_bench::RunSample(scene.start, scene.timeline, scene.settledMs);
    const zor_bench::SampleRun played = zor_bench::RunSample(scene.start, scene.timeline, scene.settledMs + kSpanMs);
    for (const zor_bench::SampleRun* r : {&settled, &played})
      if (!r->error.empty()) {
        state.SkipWithError(r->error.c_str());
        return;
      }
    if (scene.shown && settled.transcript.find(zor_test::Utf8(scene.shown)) == std::string::npos) {
      state.SkipWithError(("the scene did not settle: " + settled.transcript).c_str());
      return;
    }
    // Nothing may happen during the span (no page, box or screen) but the scene going on.
    if (played.transcript != settled.transcript) {
      state.SkipWithError(("the scene changed during the span: " + played.transcript).c_str());
      return;
    }
    const double seconds = kSpanMs / 1000.0;
    const double cpu = played.cpuSeconds - settled.cpuSeconds;
    state.SetIterationTime(cpu);
    state.counters["cpu_pct"] = 100 * cpu / seconds;
    state.counters["presents_per_s"] = static_cast<double>(played.presents - settled.presents) / seconds;
    state.counters["rss_MiB"] = static_cast<double>(played.maxRssKiB) / 1024;
    if (scene.targetPercent >= 0) {
      state.counters["target_pct"] = scene.targetPercent;
      state.SetLabel(100 * cpu / seconds <= scene.targetPercent ? "within target" : "over target");
    } else {
      state.SetLabel("reported only");
    }
  }
}

BENCHMARK_CAPTURE(BM_PlayCost, waiting_page, WaitingPage())->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayCost, snow, Snow())->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayCost, fog, Fog())->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayCost, transition, Transition())->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
