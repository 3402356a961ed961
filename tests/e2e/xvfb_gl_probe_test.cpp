// The display's GL renderer is asked of a copy of the program started for that alone. Under
// Xvfb, whose GL is Mesa's software rasteriser: the game binary in that mode prints the name and
// ends at once, before it takes the instance lock; this test binary answers the same; and a
// window on the SDL back end then draws with SDL's software renderer, so that no GL library is
// ever loaded. The parent test starts an X server of its own and runs the child test inside it;
// both skip without Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/gl_probe.h"
#include "platform/layer.h"
#include "platform/window.h"
#include "tests/support/run_process.h"

namespace {

bool SoftwareName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

TEST(XvfbGlProbe, Child) {
  const char* dir = std::getenv("ZOR_XVFB_GL_CHILD");
  if (!dir) GTEST_SKIP() << "runs inside Xvfb, started by XvfbGlProbeRun.SoftwareRendererNamedAndTaken";
  // The driver's own warnings on stderr are not the answer.
  const zor_test::ProcessResult game = zor_test::RunProcess(
      {"timeout", "-k", "5", "30", "bash", "-c", "exec \"$0\" --gl-renderer-probe 2>/dev/null", ZOR_BINARY},
      {{"XDG_RUNTIME_DIR", dir}});
  ASSERT_EQ(game.status, 0) << game.output;
  EXPECT_TRUE(game.output.empty() || SoftwareName(game.output)) << game.output;
  EXPECT_TRUE(std::filesystem::is_empty(dir)) << "the probe took the instance lock or wrote a file";
  EXPECT_EQ(plat::AskGlRenderer(), game.output);

  plat::SelectBackend(plat::BackendKind::kSdl);
  plat::WNDCLASSEX wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = plat::DefWindowProc;
  wc.lpszClassName = "ZORGLPROBE";
  ASSERT_NE(plat::RegisterClassEx(&wc), 0);
  plat::HWND h = plat::CreateWindowEx(0, "ZORGLPROBE", "Halvenmoor", plat::WS_POPUP, 0, 0, 320, 200, nullptr, nullptr,
                                      nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  plat::ShowWindow(h, plat::SW_SHOW);
  for (int i = 0; i < 10; ++i) {
    plat::MSG m;
    while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessage(&m);
    plat::Sleep(10);
  }
  const std::string maps = zor_test::ReadTextFile("/proc/self/maps");
  plat::DestroyWindow(h);
  plat::ShutdownLayer();
  plat::SelectBackend(plat::BackendKind::kHeadless);
  if (SoftwareName(game.output)) {
    const size_t gl = maps.find("/libGL");
    EXPECT_EQ(gl, std::string::npos) << "loaded: " << maps.substr(maps.rfind('\n', gl) + 1, 200);
  }
}

TEST(XvfbGlProbeRun, SoftwareRendererNamedAndTaken) {
  for (const char* tool : {"Xvfb", "timeout"})
    if (!zor_test::ProgramOnPath(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string dir = zor_test::MakeTempFolder("glprobe");
  const zor_test::ProcessResult res = zor_test::RunProcess(
      {"timeout", "-k", "5", "120", "bash", std::string(ZOR_SOURCE_DIR) + "/tools/with_xvfb.sh", "640x480x24", "--",
       std::string(ZOR_BUILD_DIR) + "/zor_tests", "--gtest_filter=XvfbGlProbe.Child"},
      {{"ZOR_XVFB_GL_CHILD", dir}, {"SDL_NO_SIGNAL_HANDLERS", "1"}, {"SDL_AUDIODRIVER", "dummy"},
       {"ASAN_OPTIONS", "detect_leaks=0"}});
  if (res.output.find("with_xvfb: error") != std::string::npos) GTEST_SKIP() << res.output;
  EXPECT_EQ(res.status, 0) << res.output;
  EXPECT_NE(res.output.find("[  PASSED  ] 1 test"), std::string::npos) << res.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
