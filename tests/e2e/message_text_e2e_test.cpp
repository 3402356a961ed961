// The real binary types a page of text with a speaker and a voice escape into a framed window
// with the installed default font; the picture at the page prompt is checked by probes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cp932.h"
#include "platform/png_writer.h"
#include "tests/support/picture_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/text.h"

namespace {

constexpr int kWinX = 100, kWinY = 440, kWinW = 1080, kWinH = 260;

struct PageRun {
  std::string transcript;
  plat::Picture shot;
  int status = -1;
  std::string output;
};

PageRun RunScript(const std::u8string& body, const std::string& timeline, bool withFrame);

PageRun TypeAPage() {
  return RunScript(u8"[アキラ]「こんにちは\\cabc001、世界。」\r\n"
                   u8"\r\n",
                   "6000 capture %DIR%/shot.png\n6100 quit\n", true);
}

PageRun RunScript(const std::u8string& body, const std::string& timelineText, bool withFrame) {
  PageRun r;
  const std::string dir = zor_test::MakeTempFolder("msgtext");
  std::filesystem::create_directories(dir + "/txt");
  std::filesystem::create_directories(dir + "/GRP");
  // The frame: one opaque colour over the whole window.
  zor_test::Pixels frame(static_cast<size_t>(kWinW) * kWinH, zor_test::Rgba{96, 32, 16, 255});
  const auto abm = zor_test::WriteAbm32(kWinW, kWinH, frame);
  std::ofstream(dir + "/GRP/frame.abm", std::ios::binary).write(reinterpret_cast<const char*>(abm.data()), abm.size());
  const std::string script = plat::Utf8ToCp932(zor_test::Utf8((
      u8"::START\r\n"
      u8"%dbg=0\r\n"
      u8"var$cv\r\n"
      u8"$cv=\"voice/\"\r\n"
      u8"wnd(1)\r\n"
      u8"wnd(0,POS,100,440)\r\n"
      u8"wnd(0,SIZE,1080,260)\r\n"
      u8"wnd(0,TXT,40,30,8,0,6,24)\r\n"
      u8"fnt(24,0xFFFFFF,2,0)\r\n" +
      std::u8string(withFrame ? u8"wnd(0,FRM,\"frame\",0,0)\r\n" : u8"") + body + u8"::END\r\n").c_str()));
  std::ofstream(dir + "/txt/START.TXT", std::ios::binary) << script;
  std::string timeline = timelineText;
  for (size_t at; (at = timeline.find("%DIR%")) != std::string::npos;) timeline.replace(at, 5, dir);
  const auto result = zor_test::RunHeadlessGame(ZOR_BINARY, dir, timeline);
  r.status = result.status;
  r.output = result.output;
  r.transcript = zor_test::ReadStoryTranscript(dir + "/transcript.txt");
  plat::ReadPng(dir + "/shot.png", &r.shot);
  return r;
}

uint32_t At(const plat::Picture& p, int x, int y) { return p.pixels[static_cast<size_t>(y) * p.width + x] & 0xFFFFFF; }

bool Bright(uint32_t c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200; }

int BrightIn(const plat::Picture& p, int x, int y, int w, int h) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) n += Bright(At(p, i, j)) ? 1 : 0;
  return n;
}

TEST(MessageTextEndToEnd, APageWithASpeakerAndAVoiceIsTypedIntoTheFramedWindow) {
  const PageRun r = TypeAPage();
  ASSERT_EQ(r.status, 0) << r.output;
  // The speaker and the text without the voice escape; the page waits at its prompt.
  EXPECT_EQ(r.transcript, zor_test::Utf8(u8"title Halvenmoor\n"
                                         u8"text アキラ | 「こんにちは、世界。」\n"
                                         u8"exit 0\n"));
  const plat::Picture& p = r.shot;
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 720);
  // Nothing outside the window.
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x)
      if (x < kWinX || x >= kWinX + kWinW || y < kWinY || y >= kWinY + kWinH) {
        ASSERT_EQ(At(p, x, y), 0u) << x << "," << y;
      }
  // The frame at 70 % over black where there is no text.
  const uint32_t frame = At(p, kWinX + kWinW - 5, kWinY + kWinH - 5);
  const int expect[3] = {16 * 178 / 255, 32 * 178 / 255, 96 * 178 / 255};  // R, G, B
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(static_cast<int>((frame >> (16 - 8 * c)) & 0xFF), expect[c], 1) << c;
  // The name on the plate (x + 222 + one pitch, centred in the 96-pixel plate), three characters.
  const int nameX = kWinX + 222 + 24, nameY = kWinY + 64 + 48 - 13;
  for (int c = 0; c < 3; ++c) EXPECT_GT(BrightIn(p, nameX + c * 24, nameY, 24, 24), 10) << "name " << c;
  EXPECT_EQ(BrightIn(p, nameX + 3 * 24, nameY, 24, 24), 0);
  // The text from the window's text origin: 「こんにちは、世界。」, ten characters on line 0 (the
  // pitch is the font's advance, about 24 pixels), with ink in each of its first cells.
  const int textX = kWinX + 40, textY = kWinY + 30;
  for (int c = 1; c < 8; ++c) EXPECT_GT(BrightIn(p, textX + c * 24, textY, 24, 24), 5) << "char " << c;
  EXPECT_EQ(BrightIn(p, textX + 13 * 24, textY, 24 * 11, 24), 0);
  EXPECT_EQ(BrightIn(p, kWinX, kWinY, 40, kWinH), 0);          // left of the origin
  EXPECT_EQ(BrightIn(p, textX, textY + 32, 24 * 24, 24), 0);  // nothing on the second line
}

// A choice after a text line, taken with the mouse: the transcript follows the story.
TEST(MessageTextEndToEnd, AChoiceTakenByMouseIsInTheTranscript) {
  // The story starts once the sound channels are up (about two seconds in). In script mode 1
  // clicks count: the text line waits at its prompt; a click shows the list below it (line 1 at
  // y 440 + 30 + 32); the cursor goes over the second item (one line pitch lower) and clicks it.
  // The pause after the choice holds the story until the quit.
  const PageRun r = RunScript(u8"mode(1)\r\nあ\r\n/はい/いいえ//\r\npause\r\n",
                              "5000 click 300 300\n5500 move 200 550\n6000 click 200 550\n7000 quit\n", false);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.transcript, zor_test::Utf8(u8"title Halvenmoor\n"
                                         u8"text  | あ\n"
                                         u8"choices はい | いいえ\n"
                                         u8"chosen 1\n"
                                         u8"exit 0\n"));
}

}  // namespace
