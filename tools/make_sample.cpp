// Writes the sample game folder that the README's run command plays: the script archive with the
// opening script START and the picture archive with a title picture, the brand logos and the
// yes/no box's pictures, made by the same writers the tests use.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tests/support/arc_writer.h"
#include "tests/support/picture_writer.h"
#include "tests/support/screen_picture_writer.h"
#include "tests/support/script_writer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zor_makesample <folder>\n");
    return 2;
  }
  std::string dir = argv[1];
  mkdir(dir.c_str(), 0755);

  // The opening: the scene title behind the game's title, then the story waits on the player.
  std::string start = zor_test::ScriptText({
      u8"::START",
      u8":loop",
      u8"memo(\"序章\")",
      u8"pause",
      u8"^jp(loop)",
      u8"::END",
  });
  bool ok = zor_test::WriteScriptArchive(dir + "/SCR.QVA", {{"START", start}});

  // A 1280x720 title picture: a dusk gradient.
  zor_test::Pixels title(1280 * 720);
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      zor_test::Rgba& p = title[static_cast<size_t>(y) * 1280 + x];
      p.b = static_cast<uint8_t>(90 + y * 100 / 720);
      p.g = static_cast<uint8_t>(40 + y * 60 / 720);
      p.r = static_cast<uint8_t>(60 + x * 80 / 1280);
      p.a = 255;
    }
  // The brand logos and the yes/no box's question pictures.
  std::vector<uint8_t> yesNo = zor_test::WriteYesNoPicture();
  ok = zor_test::WriteArchiveFile(dir + "/GRP.QVA", {{"TITLE.abm", zor_test::WriteAbm32(1280, 720, title)},
                                                     {"kx_logo.bmp", zor_test::WriteLogoBmp({160, 110, 40, 0})},
                                                     {"kx_logo2.bmp", zor_test::WriteLogoBmp({40, 120, 170, 0})},
                                                     {"qload_yn.abm", yesNo},
                                                     {"end_yn.abm", yesNo},
                                                     {"title_yn.abm", yesNo},
                                                     {"cfini_yn.abm", yesNo}}) &&
       ok;
  // The installation file names the registry key that says where the voice archive lies.
  if (FILE* f = std::fopen((dir + "/setup.ini").c_str(), "wb")) {
    ok = std::fputs("[Reg]\r\nSubKey=Halvenmoor\r\n", f) >= 0 && ok;
    ok = std::fclose(f) == 0 && ok;
  } else {
    ok = false;
  }
  if (!ok) std::fprintf(stderr, "zor_makesample: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
