// Writes the sample game folder that the README's run command plays, with the same writers the
// tests use: the scripts of tools/sample (UTF-8 there, CP932 in the archive), pictures drawn
// here (with the screens' own pictures), synthesised sounds (the music room's eight tracks among
// them), a short movie and the installation file.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/arc_writer.h"
#include "tests/support/huff_packer.h"
#include "tests/support/movie_writer.h"
#include "tests/support/picture_writer.h"
#include "tests/support/screen_picture_writer.h"
#include "tests/support/script_writer.h"
#include "tests/support/sound_writer.h"

namespace {

using zor_test::Pixels;
using zor_test::Rgba;

struct Canvas {
  int w, h;
  Pixels px;
  Canvas(int width, int height, Rgba fill = {}) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  Rgba& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  void Rect(int x0, int y0, int x1, int y1, Rgba c) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) at(x, y) = c;
  }
  void Disc(int cx, int cy, int r, Rgba c) {
    for (int y = std::max(0, cy - r); y < std::min(h, cy + r + 1); ++y)
      for (int x = std::max(0, cx - r); x < std::min(w, cx + r + 1); ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) at(x, y) = c;
  }
};

Rgba Opaque(int r, int g, int b) {
  return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 255};
}

// A vertical gradient from `top` to `bottom`: the sky of every background.
Canvas Sky(Rgba top, Rgba bottom) {
  Canvas c(1280, 720);
  for (int y = 0; y < 720; ++y) {
    auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * y / 719); };
    c.Rect(0, y, 1280, y + 1, {mix(top.b, bottom.b), mix(top.g, bottom.g), mix(top.r, bottom.r), 255});
  }
  return c;
}

// Rolling hills: the ground below a sine line.
void Hills(Canvas& c, int base, int amp, Rgba ground) {
  for (int x = 0; x < c.w; ++x) {
    const int top = base + static_cast<int>(amp * std::sin(x / 170.0));
    c.Rect(x, top, x + 1, c.h, ground);
  }
}

Canvas Title() {
  Canvas c = Sky(Opaque(40, 30, 90), Opaque(200, 120, 90));
  c.Disc(980, 170, 70, Opaque(250, 240, 200));  // the moon
  Hills(c, 560, 30, Opaque(30, 40, 35));
  c.Rect(240, 140, 720, 150, Opaque(250, 240, 200));  // the title's rule
  return c;
}

Canvas Moor() {
  Canvas c = Sky(Opaque(120, 150, 190), Opaque(200, 210, 220));
  Hills(c, 470, 40, Opaque(70, 110, 60));
  c.Rect(860, 300, 1000, 480, Opaque(60, 55, 60));  // the manor far off
  c.Rect(840, 280, 1020, 300, Opaque(40, 35, 40));
  return c;
}

Canvas Room() {
  Canvas c(1280, 720, Opaque(90, 60, 40));
  c.Rect(0, 520, 1280, 720, Opaque(60, 40, 25));  // the floor
  c.Rect(500, 120, 780, 420, Opaque(30, 40, 70));  // a window on the night
  c.Rect(635, 120, 645, 420, Opaque(90, 60, 40));
  return c;
}

Canvas EndPicture() {
  Canvas c = Sky(Opaque(20, 20, 40), Opaque(90, 40, 80));
  c.Disc(640, 330, 180, Opaque(240, 200, 120));
  c.Disc(640, 330, 150, Opaque(20, 20, 40));
  return c;
}

// A figure with a transparent surround and a half-transparent shadow.
Canvas Figure(Rgba coat) {
  Canvas c(300, 600);
  c.Rect(60, 580, 240, 600, {0, 0, 0, 128});
  c.Disc(150, 110, 70, Opaque(240, 210, 180));
  c.Rect(70, 200, 230, 580, coat);
  return c;
}

Canvas WindowFrame() {
  Canvas c(1200, 200, {40, 20, 20, 200});
  c.Rect(0, 0, 1200, 4, Opaque(220, 200, 160));
  c.Rect(0, 196, 1200, 200, Opaque(220, 200, 160));
  return c;
}

// Square cells stacked vertically: a dot that grows, cell by cell.
Canvas PromptIcon(int cells, Rgba colour) {
  Canvas c(24, 24 * cells);
  for (int i = 0; i < cells; ++i) c.Disc(12, 24 * i + 12, 4 + 2 * i, colour);
  return c;
}

// Three cells stacked: active, hovered, pressed.
Canvas Button(Rgba face) {
  Canvas c(200, 150);
  const Rgba cells[3] = {face, Opaque(250, 230, 160), Opaque(face.r / 2, face.g / 2, face.b / 2)};
  for (int i = 0; i < 3; ++i) {
    c.Rect(0, 50 * i, 200, 50 * i + 50, Opaque(230, 220, 200));
    c.Rect(3, 50 * i + 3, 197, 50 * i + 47, cells[i]);
  }
  return c;
}

Canvas Fog() {
  Canvas c(1280, 720);
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x)
      c.at(x, y) = {230, 230, 230, static_cast<uint8_t>(60 + 40 * std::sin(x / 90.0 + y / 140.0))};
  return c;
}

std::vector<uint8_t> Abm(const Canvas& c) { return zor_test::WriteAbm32(c.w, c.h, c.px); }

bool ReadScripts(const std::string& dir, std::vector<std::pair<std::string, std::string>>* out) {
  for (const char* name : {"START", "SETUP", "STORY"}) {
    std::ifstream in(dir + "/" + name + ".txt", std::ios::binary);
    if (!in) return false;
    std::vector<std::u8string> lines;
    std::string line;
    while (std::getline(in, line)) lines.emplace_back(line.begin(), line.end());
    out->push_back({name, zor_test::ScriptText(lines)});
  }
  return true;
}

std::vector<uint8_t> Ogg(double hz, double seconds, int channels) {
  const int rate = 22050;
  return zor_test::WriteOgg(zor_test::Tone(static_cast<int>(rate * seconds), rate, channels, hz, 6000), rate, channels);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zor_makesample <folder> <script folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  mkdir(dir.c_str(), 0755);
  std::vector<std::pair<std::string, std::string>> scripts;
  if (!ReadScripts(argv[2], &scripts)) {
    std::fprintf(stderr, "zor_makesample: cannot read the scripts in %s\n", argv[2]);
    return 1;
  }
  bool ok = zor_test::WriteScriptArchive(dir + "/SCR.QVA", scripts);

  // The large pictures go in packed (".cmp"), the small ones as they are.
  std::vector<zor_test::ArcMember> grp = {
      {"TITLE.cmp", zor_test::HuffPack(Abm(Title()))},
      {"BG_MOOR.cmp", zor_test::HuffPack(Abm(Moor()))},
      {"BG_ROOM.abm", Abm(Room())},
      {"CG_END1.abm", Abm(EndPicture())},
      {"CH_ANNA.abm", Abm(Figure(Opaque(150, 40, 50)))},
      {"WINDOW.abm", Abm(WindowFrame())},
      {"PAGEICON.abm", Abm(PromptIcon(4, Opaque(250, 230, 160)))},
      {"LINEICON.abm", Abm(PromptIcon(4, Opaque(160, 200, 250)))},
      {"BTN_START.abm", Abm(Button(Opaque(120, 60, 60)))},
      {"BTN_LOAD.abm", Abm(Button(Opaque(60, 90, 120)))},
      {"BTN_EXTRA.abm", Abm(Button(Opaque(60, 110, 70)))},
      {"BTN_QUIT.abm", Abm(Button(Opaque(90, 90, 90)))},
      {"FOG.abm", Abm(Fog())},
      // The brand logos and the yes/no box's question pictures.
      {"kx_logo.bmp", zor_test::WriteLogoBmp({160, 110, 40, 0})},
      {"kx_logo2.bmp", zor_test::WriteLogoBmp({40, 120, 170, 0})},
  };
  const std::vector<uint8_t> yesNo = zor_test::WriteYesNoPicture();
  for (const char* name : {"qload_yn.abm", "end_yn.abm", "title_yn.abm", "cfini_yn.abm"}) grp.push_back({name, yesNo});
  // The music room's and the status screen's pictures (the full-screen ones packed).
  const auto sky = [](Rgba top, Rgba bottom) {
    return zor_test::HuffPack(zor_test::WriteBmp24(1280, 720, Sky(top, bottom).px));
  };
  for (zor_test::ArcMember m : std::vector<zor_test::ArcMember>{
           {"bgmm_bk.cmp", sky(Opaque(30, 25, 60), Opaque(90, 60, 110))},
           {"bgmm_cp.abm", zor_test::WriteBgmChips()},
           {"bgmm000.abm", zor_test::WriteBgmTracks()},
           {"sti_bk00.cmp", sky(Opaque(40, 50, 70), Opaque(110, 120, 140))},
           {"sti_bk01.cmp", sky(Opaque(70, 40, 50), Opaque(150, 110, 120))},
           {"sti_cp.abm", zor_test::WriteStigmaChips()},
           {"k_dwn00.cmp", zor_test::HuffPack(zor_test::WriteStigmaMask())},
           {"eff101a.abm", zor_test::WriteStigmaGlow()}})
    grp.push_back(m);
  ok = zor_test::WriteArchiveFile(dir + "/GRP.QVA", grp) && ok;
  // The story's music is also the music room's first track; the room's other seven follow it.
  std::vector<zor_test::ArcMember> bgm = {{"BGM01.ogg", Ogg(220, 4.0, 2)}};
  for (int i = 2; i <= 8; ++i) bgm.push_back({"bgm0" + std::to_string(i) + ".ogg", Ogg(220 + 40 * i, 3.0, 2)});
  ok = zor_test::WriteArchiveFile(dir + "/BGM.QVA", bgm) && ok;
  // The screens' system voices "aa_sys00" .. "aa_sys07" (the logo's jingle first), then the story's.
  std::vector<zor_test::ArcMember> se = {{"SE01.ogg", Ogg(880, 0.5, 1)}};
  for (int i = 0; i < 8; ++i)
    se.push_back({"aa_sys0" + std::to_string(i) + ".ogg", Ogg(523 + 60 * i, i == 0 ? 1.0 : 0.25, 1)});
  ok = zor_test::WriteArchiveFile(dir + "/SE.QVA", se) && ok;
  ok = zor_test::WriteArchiveFile(dir + "/CV.QVA", {{"ANNA0001.ogg", Ogg(330, 1.5, 1)}}) && ok;

  // The opening movie, made by the ffmpeg command line as the tests' movies are; a build
  // without it still gets a playable game folder.
  std::filesystem::create_directories(dir + "/movie");
  zor_test::MovieSpec movie;
  movie.seconds = 1.0;
  if (!std::filesystem::exists(dir + "/movie/OPENING.wmv") && !zor_test::WriteTestMovie(dir + "/movie/OPENING.wmv", movie))
    std::fprintf(stderr, "zor_makesample: no movie written (ffmpeg missing)\n");

  // The installation file names the registry key that says where the voice archive lies.
  std::ofstream(dir + "/setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
  if (!ok) std::fprintf(stderr, "zor_makesample: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
