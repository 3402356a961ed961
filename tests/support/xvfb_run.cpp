/*
 * Wraps a display script in a time limit and an X server, runs it, and reads the outcome from its
 * exit status and printed text. MissingDisplayTool is a separate check for the caller to make
 * first; RunUnderXvfb does not repeat it.
 */
#include "tests/support/xvfb_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace zor_test {

std::string MissingDisplayTool(std::initializer_list<const char*> extra) {
  for (const char* tool : {"Xvfb", "xdotool", "import", "python3"})
    if (!ProgramOnPath(tool)) return tool;
  for (const char* tool : extra)
    if (!ProgramOnPath(tool)) return tool;
  return "";
}

XvfbRun RunUnderXvfb(const std::string& script, const std::string& dir, const std::vector<std::string>& args,
                     int timeoutSeconds, const std::vector<std::pair<std::string, std::string>>& env) {
  const std::string tools = std::filesystem::path(script).parent_path().string();
  // The limit covers the server and the script together. A run that ignores the first signal is
  // killed five seconds later, so a limit of 60 can take 65.
  std::vector<std::string> argv = {"timeout", "-k", "5", std::to_string(timeoutSeconds), "bash", tools + "/with_xvfb.sh",
                                   "1920x1080x24", "-wr", "--", "bash", script, dir + "/zor"};
  argv.insert(argv.end(), args.begin(), args.end());
  XvfbRun run;
  std::vector<std::pair<std::string, std::string>> vars = {{"SDL_NO_SIGNAL_HANDLERS", "1"},
                                                            {"SDL_AUDIODRIVER", "dummy"},
                                                            {"XDG_RUNTIME_DIR", dir},
                                                            {"ASAN_OPTIONS", "detect_leaks=0"}};
  for (const auto& kv : env) {
    // Replacing in place keeps one entry for each name; when env repeats a name, its last value
    // wins.
    auto same = std::find_if(vars.begin(), vars.end(), [&](const auto& v) { return v.first == kv.first; });
    if (same != vars.end()) same->second = kv.second;
    else vars.push_back(kv);
  }
  run.result = RunProcess(argv, vars);
  const std::string& out = run.result.output;
  // 90: the script saw no window; 97 and the message: with_xvfb.sh started no server.
  run.started = run.result.status != 90 && run.result.status != 97 && out.find("with_xvfb: error") == std::string::npos;
  // The first match counts, and fields that do not parse keep their -1. "Geometry: 1280x720" sets
  // width 1280 and height 720.
  if (size_t at = out.find("Position: "); at != std::string::npos)
    std::sscanf(out.c_str() + at, "Position: %d,%d", &run.x, &run.y);
  if (size_t at = out.find("Geometry: "); at != std::string::npos)
    std::sscanf(out.c_str() + at, "Geometry: %dx%d", &run.width, &run.height);
  return run;
}

}  // namespace zor_test
