#include "bench/sample_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/support/run_process.h"
#include "tests/support/script_writer.h"

extern char** environ;

namespace zor_bench {

namespace {

namespace fs = std::filesystem;

constexpr int kRealSecondsAllowed = 120;

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

double Monotonic() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The program with the variables given over the caller's environment; waits for its end and
// takes its resource use. False when it could not start or had to be killed.
bool Spawn(const std::string& program, const std::vector<std::pair<std::string, std::string>>& vars,
           const std::string& output, int* status, rusage* use) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    bool replaced = false;
    for (const auto& kv : vars) replaced |= std::strncmp(*e, (kv.first + "=").c_str(), kv.first.size() + 1) == 0;
    if (!replaced) env.emplace_back(*e);
  }
  for (const auto& kv : vars) env.push_back(kv.first + "=" + kv.second);
  std::vector<char*> envp, argv;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  argv = {arg0.data(), nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid;
  const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return false;
  // Polled, so that a run that hangs is ended; the poll's pauses cost the child nothing.
  const double deadline = Monotonic() + kRealSecondsAllowed;
  bool killed = false;
  for (;;) {
    const pid_t got = wait4(pid, status, WNOHANG, use);
    if (got == pid) break;
    if (got < 0) return false;
    if (!killed && Monotonic() > deadline) {
      kill(pid, SIGKILL);
      killed = true;
    }
    usleep(2000);
  }
  return !killed;
}

int64_t StatsValue(const std::string& stats, const std::string& name) {
  const size_t at = stats.find(name + " ");
  if (at == std::string::npos) return -1;
  char* end = nullptr;
  const char* from = stats.c_str() + at + name.size() + 1;
  const long long v = std::strtoll(from, &end, 10);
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
  for (const fs::directory_entry& e : fs::directory_iterator(sample, ec))
    if (e.path().filename() != "zor") fs::create_symlink(e.path(), fs::path(dir) / e.path().filename(), ec);
  fs::create_symlink(ZOR_BINARY, dir + "/zor", ec);
  zor_test::WriteScriptTxt(dir, "START", zor_test::ScriptText(start));
  std::ofstream(dir + "/timeline.txt") << timeline;
  int status = -1;
  rusage use{};
  const bool ended = Spawn(dir + "/zor",
                           {{"ZOR_PLATFORM", "headless"},
                            {"ZOR_TIMELINE", dir + "/timeline.txt"},
                            {"ZOR_TRANSCRIPT", dir + "/transcript.txt"},
                            {"ZOR_STATS", dir + "/stats.txt"},
                            {"ZOR_MAX_MS", std::to_string(maxMs)},
                            {"XDG_RUNTIME_DIR", dir}},
                           dir + "/output.txt", &status, &use);
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    r.error = "the run in " + dir + " did not end by its time limit (status " + std::to_string(status) + "): " +
              zor_test::ReadTextFile(dir + "/output.txt");
    return r;
  }
  r.cpuSeconds = Seconds(use.ru_utime) + Seconds(use.ru_stime);
  r.maxRssKiB = use.ru_maxrss;
  const std::string stats = zor_test::ReadTextFile(dir + "/stats.txt");
  r.presents = StatsValue(stats, "presents");
  r.ms = StatsValue(stats, "ms");
  const std::string written = zor_test::ReadTextFile(dir + "/transcript.txt");
  for (size_t at = 0; at < written.size();) {
    size_t end = written.find('\n', at);
    end = end == std::string::npos ? written.size() : end + 1;
    if (written.compare(at, 6, "sound ") != 0) r.transcript += written.substr(at, end - at);
    at = end;
  }
  if (r.presents < 0 || r.ms != maxMs) {
    r.error = "the stats file of the run in " + dir + " is not what a run to its limit writes: " + stats;
    return r;
  }
  fs::remove_all(dir, ec);
  return r;
}

}  // namespace zor_bench
