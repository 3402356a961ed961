/*
 * Plays a script once in a child process and turns the files it leaves into a SampleRun. The input
 * goes into a scratch folder of links, environment variables tell the child where to read and
 * write, and the stats and transcript are read only after a zero exit status. Failures come back
 * as text in the error field, which callers must check before using the numbers.
 */
#include "bench/sample_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/run_process.h"
#include "tests/support/script_writer.h"

namespace zor_bench {

namespace {

namespace fs = std::filesystem;

int64_t StatsValue(const std::string& stats, const std::string& name) {
  const size_t at = stats.find(name + " ");
  if (at == std::string::npos) return -1;
  char* end = nullptr;
  const char* from = stats.c_str() + at + name.size() + 1;
  const long long v = std::strtoll(from, &end, 10);
  // No digits after the name gives -1, the same answer as a missing name. For "ms 5000", parsing
  // starts three characters past the match and yields 5000.
  return end == from ? -1 : v;
}

}  // namespace

SampleRun RunSample(const std::vector<std::u8string>& start, const std::string& timeline, int maxMs) {
  SampleRun r;
  const fs::path sample = fs::path(ZOR_BUILD_DIR) / "sample";
  if (!fs::exists(sample / "SCR.QVA")) {
    r.error = "no sample game in " + sample.string() + " (the build's sample target writes it)";
    return r;
  }
  const std::string dir = zor_test::MakeTempFolder("playcost");
  // The sample folder linked into a folder of its own, so that no run starts with saved data; a
  // loose script file is read before the archive's member of that name.
  std::error_code ec;
  // An entry named zor is left out because that name is needed for the link to the binary under
  // test.
  for (const fs::directory_entry& e : fs::directory_iterator(sample, ec))
    if (e.path().filename() != "zor") fs::create_symlink(e.path(), fs::path(dir) / e.path().filename(), ec);
  fs::create_symlink(ZOR_BINARY, dir + "/zor", ec);
  zor_test::WriteScriptTxt(dir, "START", zor_test::ScriptText(start));
  // The temporary stream closes at the end of this statement, so the timeline is on disk before
  // the child starts.
  std::ofstream(dir + "/timeline.txt") << timeline;
  // A run that hangs is ended after two minutes of real time.
  const zor_test::ProcessResult res = zor_test::RunProcess({"timeout", "-k", "5", "120", dir + "/zor"},
                                                           {{"ZOR_PLATFORM", "headless"},
                                                            {"ZOR_TIMELINE", dir + "/timeline.txt"},
                                                            {"ZOR_TRANSCRIPT", dir + "/transcript.txt"},
                                                            {"ZOR_STATS", dir + "/stats.txt"},
                                                            {"ZOR_MAX_MS", std::to_string(maxMs)},
                                                            {"XDG_RUNTIME_DIR", dir}});
  // timeout itself exits with 124 when it has to stop the run, so a hang ends up here as well as a
  // failing exit.
  if (res.status != 0) {
    r.error = "the run in " + dir + " did not end by its time limit (status " + std::to_string(res.status) +
              "): " + res.output;
    return r;
  }
  r.cpuSeconds = res.cpuSeconds;
  r.maxRssKiB = res.maxRssKiB;
  const std::string stats = zor_test::ReadTextFile(dir + "/stats.txt");
  r.presents = StatsValue(stats, "presents");
  r.ms = StatsValue(stats, "ms");
  const std::string written = zor_test::ReadTextFile(dir + "/transcript.txt");
  for (size_t at = 0; at < written.size();) {
    size_t end = written.find('\n', at);
    // The newline stays with its line; a last line without one runs to the end of the text.
    end = end == std::string::npos ? written.size() : end + 1;
    if (written.compare(at, 6, "sound ") != 0) r.transcript += written.substr(at, end - at);
    at = end;
  }
  if (r.presents < 0 || r.ms != maxMs) {
    r.error = "the stats file of the run in " + dir + " is not what a run to its limit writes: " + stats;
    return r;
  }
  // Reached only on success: a failed run keeps its folder, which the error text names.
  fs::remove_all(dir, ec);
  return r;
}

}  // namespace zor_bench
