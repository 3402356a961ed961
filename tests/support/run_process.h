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
bool ProgramOnPath(const std::string& name);

}  // namespace zor_test
