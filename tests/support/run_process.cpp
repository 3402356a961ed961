/*
 * Runs child programs and gathers their output, exit status, processor time and peak memory, with
 * small file and path helpers around that. RunProcess does the work: it merges the environment,
 * sends both output streams into one pipe, reads it to the end and only then reaps the child.
 * RunHeadlessGame prepares a game folder and starts the game through it under a time limit.
 */
#include "tests/support/run_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace zor_test {

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::pair<std::string, std::string>>& env) {
  ProcessResult r;
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    bool replaced = false;
    // The "=" is part of the comparison, so replacing PATH leaves a variable such as PATH_INFO
    // alone.
    for (auto& kv : env)
      if (std::strncmp(*e, (kv.first + "=").c_str(), kv.first.size() + 1) == 0) replaced = true;
    if (!replaced) envStore.emplace_back(*e);
  }
  for (auto& kv : env) envStore.push_back(kv.first + "=" + kv.second);
  std::vector<char*> envp, args;
  // Pointers are taken only once envStore is complete, as a growing vector would move its strings.
  for (auto& s : envStore) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore = argv;
  for (auto& s : argStore) args.push_back(s.data());
  args.push_back(nullptr);
  int pipefd[2];
  if (pipe(pipefd) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, pipefd[1], 1);
  posix_spawn_file_actions_adddup2(&fa, pipefd[1], 2);
  posix_spawn_file_actions_addclose(&fa, pipefd[0]);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  // The parent must give up its write end, or the read loop would never see the end of the output.
  close(pipefd[1]);
  if (rc != 0) {
    close(pipefd[0]);
    return r;
  }
  // Reading comes before waiting: a child that fills the pipe blocks until someone reads, and
  // would never exit.
  char buf[4096];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  // Death by a signal is reported as shells do: signal 9 gives 137.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.cpuSeconds = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                 static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
  r.maxRssKiB = use.ru_maxrss;
  return r;
}

std::string MakeTempFolder(const std::string& tag) {
  const char* t = std::getenv("TMPDIR");
  std::string tmpl = std::string(t && *t ? t : "/tmp") + "/zor-" + tag + "-XXXXXX";
  // mkdtemp replaces the six X in place, so it needs a writable, terminated buffer.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

// A file that cannot be opened reads as an empty string.
std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool ProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "");
  std::string dir;
  while (std::getline(ss, dir, ':'))
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}

// Drops lines that start with "screen " and keeps the others with their line ends; a last line
// without one is kept too.
std::string ReadStoryTranscript(const std::string& path) {
  const std::string written = ReadTextFile(path);
  std::string story;
  for (size_t at = 0; at < written.size();) {
    size_t end = written.find('\n', at);
    end = end == std::string::npos ? written.size() : end + 1;
    if (written.compare(at, 7, "screen ") != 0) story += written.substr(at, end - at);
    at = end;
  }
  return story;
}

ProcessResult RunHeadlessGame(const std::string& binary, const std::string& dir, const std::string& timeline,
                              const std::vector<std::pair<std::string, std::string>>& extra, int timeoutSeconds) {
  // An existing setup.ini is left alone, so a test can supply its own.
  if (!std::filesystem::exists(dir + "/setup.ini"))
    std::ofstream(dir + "/setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
  std::ofstream(dir + "/timeline.txt") << timeline;
  std::error_code ec;
  // A link from an earlier run must go first, since create_symlink throws when the name is taken.
  std::filesystem::remove(dir + "/zor", ec);
  std::filesystem::create_symlink(binary, dir + "/zor");
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::vector<std::pair<std::string, std::string>> env = {
      {"ZOR_PLATFORM", "headless"},
      {"ZOR_TIMELINE", dir + "/timeline.txt"},
      {"ZOR_TRANSCRIPT", dir + "/transcript.txt"},
      {"XDG_RUNTIME_DIR", dir},
      {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=1"}};
  env.insert(env.end(), extra.begin(), extra.end());
  // On expiry timeout sends TERM, then KILL 5 seconds later if the game is still running.
  return RunProcess({"timeout", "-k", "5", std::to_string(timeoutSeconds), dir + "/zor"}, env);
}

}  // namespace zor_test
