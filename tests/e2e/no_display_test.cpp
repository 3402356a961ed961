// The real binary on the SDL back end where there is no display to show its window on: it ends
// at once with a line on stderr that says so and the window's own failure message, and a
// non-zero status, instead of running unseen on a video driver that shows nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/run_process.h"
#include "tests/support/text.h"

namespace {

using zor_test::Utf8;

struct NoDisplayCase {
  const char* name;
  std::vector<std::string> environment;  // env(1) arguments before the command
};

void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, EndsAtOnceWithTheReasonOnStderrAndAFailingStatus) {
  const std::string dir = zor_test::MakeTempFolder("nodisplay");
  std::filesystem::create_directories(dir + "/txt");
  std::ofstream(dir + "/txt/START.TXT", std::ios::binary) << "::START\r\nskipped\r\npause\r\n::END\r\n";
  std::ofstream(dir + "/setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
  std::filesystem::create_symlink(ZOR_BINARY, dir + "/zor");
  // Before the fix the game ran for ever unseen: the timeout's 124 (or its kill) shows it.
  std::vector<std::string> argv = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"};
  for (const std::string& a : GetParam().environment) argv.push_back(a);
  for (const char* a : {"timeout", "-k", "1", "5"}) argv.push_back(a);
  argv.push_back(dir + "/zor");
  const zor_test::ProcessResult r = zor_test::RunProcess(
      argv, {{"SDL_NO_SIGNAL_HANDLERS", "1"}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_RUNTIME_DIR", dir}});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("zor: no display to show the window on"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(Utf8(u8"ZOR: ウィンドウの作成に失敗しました。")), std::string::npos) << r.output;
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoDisplay,
    ::testing::Values(NoDisplayCase{"NoDisplayVariables", {}},
                      // A display named but not there: SDL would fall back to its offscreen driver.
                      NoDisplayCase{"DisplayThatIsNotThere", {"DISPLAY=:4093"}}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& i) { return std::string(i.param.name); });

}  // namespace
