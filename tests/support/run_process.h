#pragma once
// Runs a program with extra environment variables and collects its exit status and output, for
// end-to-end tests of the real binary.
#include <string>
#include <utility>
#include <vector>

namespace zor_test {

struct ProcessResult {
  int status = -1;      // exit status, or 128 + signal
  std::string output;   // stdout and stderr together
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

}  // namespace zor_test
