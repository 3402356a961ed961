#pragma once
// Runs one of the display scripts (tools/xvfb_*.sh) on the real binary inside an X server of its
// own, and reads back where the game's window stood, for the tests of the SDL back end under Xvfb.
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/run_process.h"

namespace zor_test {

struct XvfbRun {
  ProcessResult result;
  bool started = false;  // false: no display (or no window) could be had, and the test is skipped
  // The window as the script printed it ("Position: X,Y" and "Geometry: WxH"); -1 when it did not.
  int x = -1, y = -1, width = -1, height = -1;
};

// The first of Xvfb, xdotool, import, python3 and the extra tools that is not on the PATH, or "".
std::string MissingDisplayTool(std::initializer_list<const char*> extra = {});

// Runs `bash script dir/zor args...` under tools/with_xvfb.sh (beside the script) on a
// 1920 x 1080 screen with a white root, with the dummy sound driver, dir as the runtime folder
// and the leak check off (the display's libraries keep blocks to the end; the program's leaks are
// checked by the headless runs), killed after timeoutSeconds. dir/zor is to be the binary.
// env: variables that replace those (SDL_AUDIODRIVER, ...) or come in addition.
XvfbRun RunUnderXvfb(const std::string& script, const std::string& dir, const std::vector<std::string>& args,
                     int timeoutSeconds, const std::vector<std::pair<std::string, std::string>>& env = {});

}  // namespace zor_test
