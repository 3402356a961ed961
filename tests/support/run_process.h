#pragma once
// Runs a program with extra environment variables and collects its exit status and output, for
// end-to-end tests of the real binary.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zor_test {

struct ProcessResult {
  int status = -1;      // exit status, or 128 + signal
  std::string output;   // stdout and stderr together
  double cpuSeconds = 0;   // user + system, of the process and the children it waited for
  int64_t maxRssKiB = 0;   // the memory high-water mark among them
};

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::pair<std::string, std::string>>& env);

// A fresh empty folder under the temporary folder.
std::string MakeTempFolder(const std::string& tag);
std::string ReadTextFile(const std::string& path);
// A headless transcript without the game screens' lines ("screen ..."): the brand logo and the
// yes/no box open at start and on quitting, and a test of the story leaves them out.
std::string ReadStoryTranscript(const std::string& path);
bool ProgramOnPath(const std::string& name);

// Runs the headless binary in a game folder of its own, as a player's machine would: writes the
// installation file "setup.ini" unless the folder has one, the timeline, links the binary as
// dir/zor, and runs it with its transcript in dir/transcript.txt, a lock folder of its own and the
// leak check on (a leak at exit makes the status non-zero). extra: further variables
// (ZOR_ANSWERS, ZOR_MAX_MS, ...). The run is killed after timeoutSeconds.
ProcessResult RunHeadlessGame(const std::string& binary, const std::string& dir, const std::string& timeline,
                              const std::vector<std::pair<std::string, std::string>>& extra = {},
                              int timeoutSeconds = 60);

}  // namespace zor_test
