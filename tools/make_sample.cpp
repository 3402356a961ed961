// Writes the sample game folder that the README's run command plays, with the same writers the
// tests use: the scripts of tools/sample (UTF-8 there, CP932 in the archive), pictures drawn
// here (with the screens' own pictures, their words drawn in the game's face), synthesised sounds (the music room's eight tracks among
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
#include "tests/support/config_picture_writer.h"
#include "tests/support/gallery_list_writer.h"
#include "tests/support/huff_packer.h"
#include "tests/support/movie_writer.h"
#include "tests/support/picture_writer.h"
#include "tests/support/screen_picture_writer.h"
#include "tests/support/script_writer.h"
#include "tests/support/sound_writer.h"
#include "tools/sample_canvas.h"
#include "tools/sample_screens.h"
#include "tools/sample_text.h"

namespace {

using sample::Canvas;
using sample::Opaque;
using sample::Sky;
using zor_test::Pixels;
using zor_test::Rgba;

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
  Canvas c(1200, 260, {40, 20, 20, 200});
  c.Rect(0, 0, 1200, 4, Opaque(220, 200, 160));
  c.Rect(0, 256, 1200, 260, Opaque(220, 200, 160));
  return c;
}

// The name plate every window shows at its fixed place (222, 63 from the window's corner); the
// speaker's name is written on it.
Canvas NamePlate() {
  Canvas c(144, 72, {30, 40, 70, 230});
  c.Rect(0, 0, 144, 2, Opaque(220, 200, 160));
  c.Rect(0, 70, 144, 72, Opaque(220, 200, 160));
  return c;
}

// Square cells stacked vertically: a dot that grows, cell by cell.
Canvas PromptIcon(int cells, Rgba colour) {
  Canvas c(24, 24 * cells);
  for (int i = 0; i < cells; ++i) c.Disc(12, 24 * i + 12, 4 + 2 * i, colour);
  return c;
}

// Three cells stacked: active, hovered, pressed. The captions are the scripts' (white, outlined):
// the hovered face is a deeper shade of the button's colour, dark enough for them (at least
// 4.5 : 1), framed in gold.
Canvas Button(Rgba face, Rgba hovered) {
  Canvas c(200, 150);
  const Rgba cells[3] = {face, hovered, Opaque(face.r / 2, face.g / 2, face.b / 2)};
  for (int i = 0; i < 3; ++i) {
    c.Rect(0, 50 * i, 200, 50 * i + 50, i == 1 ? Opaque(250, 210, 110) : Opaque(230, 220, 200));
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

// A lamp on a table, two sequences: the flame still (frame 1), then flickering. Both start at
// frame 1, so that the switch between them, which waits for the frames to meet, is at once.
std::vector<uint8_t> Lamp() {
  zor_test::AnimSpec spec;
  spec.kind = 3;
  spec.width = 160;
  spec.height = 240;
  for (int f = 0; f < 3; ++f) {
    Canvas c(160, 240);
    c.Rect(20, 200, 140, 240, Opaque(70, 45, 30));  // the table
    c.Rect(70, 120, 90, 200, Opaque(200, 190, 170));  // the candle
    c.Disc(80, 100 - 6 * f, 14 + 4 * f, Opaque(255, 200 - 30 * f, 80));
    spec.frames.push_back(c.px);
  }
  spec.steps = {{0, {1}}, {0, {1, 2, 0, 2}}};
  return zor_test::WriteAbmAnim(spec);
}

// The rule of the night's transition: a diagonal ramp, the top-left corner first.
std::vector<uint8_t> DiagonalMask() {
  std::vector<uint8_t> v(1280 * 720);
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) v[static_cast<size_t>(y) * 1280 + x] = static_cast<uint8_t>((x + y) * 255 / 1999);
  return zor_test::WriteMsk(1280, 720, v);
}

// A small window button of three cells (normal, hovered, pressed or lit) with its word.
Canvas WindowButton(Rgba face, Rgba hovered, std::u8string_view word) {
  Canvas c(64, 96);
  const Rgba cells[3] = {face, hovered, Opaque(230, 180, 70)};
  for (int i = 0; i < 3; ++i) {
    c.Rect(0, 32 * i, 64, 32 * i + 32, i == 1 ? Opaque(250, 210, 110) : Opaque(230, 220, 200));
    c.Rect(2, 32 * i + 2, 62, 32 * i + 30, cells[i]);
    sample::Label(c, 0, 32 * i, 64, 32, word, 14);
  }
  return c;
}

// What a window button does, shown beside it while it is hovered (the window's tips overlap: only
// the hovered button's is shown).
Canvas ButtonTip(std::u8string_view words) {
  Canvas c(240, 30, {40, 24, 24, 230});
  c.Border(0, 0, 240, 30, 1, Opaque(220, 200, 160));
  sample::Label(c, 0, 0, 240, 30, words, 18);
  return c;
}

// A backlog button (three cells of 112 x 40) with its word.
Canvas BacklogButton(std::u8string_view word) {
  Canvas c(112, 120);
  const Rgba cells[3] = {Opaque(50, 60, 100), Opaque(40, 80, 160), Opaque(25, 30, 50)};
  for (int i = 0; i < 3; ++i) {
    c.Rect(0, 40 * i, 112, 40 * i + 40, i == 1 ? Opaque(250, 210, 110) : Opaque(200, 190, 170));
    c.Rect(2, 40 * i + 2, 110, 40 * i + 38, cells[i]);
    sample::Label(c, 0, 40 * i, 112, 40, word, 20);
  }
  return c;
}

Canvas Dawn() {
  Canvas c = Sky(Opaque(250, 190, 120), Opaque(250, 240, 210));
  c.Disc(640, 560, 120, Opaque(255, 250, 220));
  Hills(c, 520, 30, Opaque(70, 110, 60));
  return c;
}

// A full-screen 24-bit bitmap: the screens' backgrounds, a frame along the edge, and the screen's
// name at the top left when it has one.
std::vector<uint8_t> ScreenBack(Rgba fill, Rgba edge, std::u8string_view title = {}) {
  Canvas c(1280, 720, edge);
  c.Rect(16, 16, 1264, 704, fill);
  if (!title.empty()) sample::Label(c, 40, 36, 600, 64, title, 40, sample::Align::kLeft);
  return zor_test::WriteBmp24(1280, 720, c.px);
}

// The galleries' parts picture (696 x 528): the tab images in their normal, hovered and pressed
// bands of 128 rows, then the page and return buttons' bands of 48 rows (the ten page buttons
// 48 wide from the left, the return button 128 wide at 480), each with its word.
std::vector<uint8_t> GalleryParts() {
  Canvas c(696, 528);
  const Rgba bands[6] = {Opaque(60, 80, 120), Opaque(250, 230, 160), Opaque(30, 40, 60),
                         Opaque(90, 60, 60), Opaque(250, 230, 160), Opaque(45, 30, 30)};
  for (int y = 0; y < 528; ++y) {
    const int band = y < 384 ? y / 128 : 3 + std::min(2, (y - 384) / 48);
    c.Rect(0, y, 696, y + 1, bands[band]);
  }
  for (int s = 0; s < 3; ++s) {
    const int y = 384 + 48 * s;
    for (int k = 0; k < 10; ++k) {
      c.Border(48 * k, y, 48 * k + 48, y + 48, 2, Opaque(200, 180, 120));
      const std::string n = std::to_string(k + 1);
      sample::Label(c, 48 * k, y, 48, 48, std::u8string(n.begin(), n.end()), 24);
    }
    c.Border(480, y, 608, y + 48, 2, Opaque(200, 180, 120));
    sample::Label(c, 480, y, 128, 48, u8"戻る", 26);
  }
  return zor_test::WriteAbm32(696, 528, c.px);
}

// A sheet of 3 x 3 thumbnails (256 x 144 each) from the given pictures, scaled down by five.
std::vector<uint8_t> Thumbnails(const std::vector<Canvas>& pictures) {
  Canvas sheet(768, 432, Opaque(20, 20, 30));
  for (size_t i = 0; i < pictures.size() && i < 9; ++i) {
    const Canvas& p = pictures[i];
    const int ox = static_cast<int>(i % 3) * 256, oy = static_cast<int>(i / 3) * 144;
    for (int y = 0; y < 144; ++y)
      for (int x = 0; x < 256; ++x) sheet.at(ox + x, oy + y) = p.at(x * 5, y * 5);
  }
  return zor_test::WriteBmp24(768, 432, sheet.px);
}

std::vector<uint8_t> Abm(const Canvas& c) { return zor_test::WriteAbm32(c.w, c.h, c.px); }

bool ReadScripts(const std::string& dir, std::vector<std::pair<std::string, std::string>>* out) {
  for (const char* name : {"START", "TITLE", "SETUP", "STORY", "EXTRA", "NIGHT"}) {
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
  // The scripts packed, with the galleries' list files: the two pictures of the story, and the
  // manor's ending as the one scene to replay (its value 1 tells the extras what to replay).
  std::vector<zor_test::ArcMember> scr;
  for (const auto& [name, text] : scripts) scr.push_back({name + ".SCR", zor_test::HuffPack(text)});
  scr.push_back({"cglist00.dat", zor_test::WriteCGList({{"CG_END1", 1}, {"CG_DAWN", 2}})});
  scr.push_back({"hmlist00.dat", zor_test::WriteHmList({{"hm_manor", 1}})});
  bool ok = zor_test::WriteArchiveFile(dir + "/SCR.QVA", scr);

  // The large pictures go in packed (".cmp"), the small ones as they are.
  std::vector<zor_test::ArcMember> grp = {
      {"TITLE.cmp", zor_test::HuffPack(Abm(Title()))},
      {"BG_MOOR.cmp", zor_test::HuffPack(Abm(Moor()))},
      {"BG_ROOM.abm", Abm(Room())},
      {"CG_END1.abm", Abm(EndPicture())},
      {"CH_ANNA.abm", Abm(Figure(Opaque(150, 40, 50)))},
      {"WINDOW.abm", Abm(WindowFrame())},
      {"namewnd1.abm", Abm(NamePlate())},
      {"PAGEICON.abm", Abm(PromptIcon(4, Opaque(250, 230, 160)))},
      {"LINEICON.abm", Abm(PromptIcon(4, Opaque(160, 200, 250)))},
      {"BTN_START.abm", Abm(Button(Opaque(120, 60, 60), Opaque(170, 50, 40)))},
      {"BTN_LOAD.abm", Abm(Button(Opaque(60, 90, 120), Opaque(40, 80, 170)))},
      {"BTN_EXTRA.abm", Abm(Button(Opaque(60, 110, 70), Opaque(30, 120, 40)))},
      {"BTN_QUIT.abm", Abm(Button(Opaque(90, 90, 90), Opaque(110, 110, 130)))},
      {"FOG.abm", Abm(Fog())},
      {"LAMP.abm", Lamp()},
      {"MASK1.msk", DiagonalMask()},
      {"CG_DAWN.cmp", zor_test::HuffPack(Abm(Dawn()))},
      {"WBTN_QSAVE.abm", Abm(WindowButton(Opaque(60, 90, 120), Opaque(40, 80, 170), u8"セーブ"))},
      {"WBTN_QLOAD.abm", Abm(WindowButton(Opaque(60, 110, 70), Opaque(30, 120, 40), u8"ロード"))},
      {"WBTN_AUTO.abm", Abm(WindowButton(Opaque(110, 70, 110), Opaque(130, 50, 150), u8"オート"))},
      {"WTIP_QSAVE.abm", Abm(ButtonTip(u8"クイックセーブ"))},
      {"WTIP_QLOAD.abm", Abm(ButtonTip(u8"クイックロード"))},
      {"WTIP_AUTO.abm", Abm(ButtonTip(u8"オートモード"))},
      {"BL_BACK.abm", Abm(BacklogButton(u8"前へ"))},
      {"BL_NEXT.abm", Abm(BacklogButton(u8"次へ"))},
      {"BL_FIRST.abm", Abm(BacklogButton(u8"最初へ"))},
      {"BL_LAST.abm", Abm(BacklogButton(u8"最新へ"))},
      {"BL_CLOSE.abm", Abm(BacklogButton(u8"閉じる"))},
      // The settings screen: its two pages, its parts and its message window.
      {"cfm_bk0.bmp", sample::ConfigBack(0)},
      {"cfm_bk1.bmp", sample::ConfigBack(1)},
      {"cfm_cp.abm", sample::ConfigParts()},
      {"msgwnd1.abm", zor_test::WriteConfigWindow()},
      // The ending list's background and the two galleries' pictures.
      {"endm_bk.bmp", ScreenBack(Opaque(220, 210, 190), Opaque(120, 90, 60))},
      {"cgm_bk0.bmp", ScreenBack(Opaque(30, 40, 60), Opaque(200, 180, 120), u8"CG鑑賞")},
      {"cgm_cp.abm", GalleryParts()},
      {"cgm_no.abm", Abm(Canvas(256, 144, Opaque(70, 70, 80)))},
      {"cgm000.bmp", Thumbnails({EndPicture(), Dawn()})},
      {"hm_bk0.bmp", ScreenBack(Opaque(50, 30, 40), Opaque(200, 180, 120), u8"回想")},
      {"hm_cp.abm", GalleryParts()},
      {"hm_no.abm", Abm(Canvas(256, 144, Opaque(70, 70, 80)))},
      {"hm000.bmp", Thumbnails({EndPicture()})},
      // The brand logos and the yes/no box's question pictures.
      {"kx_logo.bmp", zor_test::WriteLogoBmp({160, 110, 40, 0})},
      {"kx_logo2.bmp", zor_test::WriteLogoBmp({40, 120, 170, 0})},
  };
  // The yes/no boxes, each with its question.
  for (auto [name, question] : std::vector<std::pair<const char*, std::u8string_view>>{
           {"qload_yn.abm", u8"クイックロードしますか？"},
           {"end_yn.abm", u8"ゲームを終了しますか？"},
           {"title_yn.abm", u8"タイトルに戻りますか？"},
           {"cfini_yn.abm", u8"設定を初期値に戻しますか？"},
           {"save_yn.abm", u8"ここにセーブしますか？"},
           {"load_yn.abm", u8"このデータをロードしますか？"}})
    grp.push_back({name, sample::YesNoBox(question)});
  // The music room's and the status screen's pictures (the full-screen ones packed).
  for (zor_test::ArcMember m : std::vector<zor_test::ArcMember>{
           {"bgmm_bk.cmp", zor_test::HuffPack(sample::BgmBack())},
           {"bgmm_cp.abm", sample::BgmChips()},
           {"bgmm000.abm", sample::BgmTracks()},
           {"sti_bk00.cmp", zor_test::HuffPack(sample::StigmaBack(0))},
           {"sti_bk01.cmp", zor_test::HuffPack(sample::StigmaBack(1))},
           {"sti_cp.abm", sample::StigmaChips()},
           {"k_dwn00.cmp", zor_test::HuffPack(zor_test::WriteStigmaMask())},
           {"eff101a.abm", zor_test::WriteStigmaGlow()}})
    grp.push_back(m);
  // The save and load screen: its backgrounds, parts and dialog.
  grp.push_back({"save_bk.bmp", sample::SaveBack(0)});
  grp.push_back({"load_bk.bmp", sample::SaveBack(1)});
  for (const char* name : {"save_cp.abm", "load_cp.abm"}) grp.push_back({name, sample::SaveParts()});
  if (sample::AnyLabelFailed()) {
    std::fprintf(stderr, "zor_makesample: the pictures' words could not all be drawn\n");
    return 1;
  }
  ok = zor_test::WriteArchiveFile(dir + "/GRP.QVA", grp) && ok;
  // The story's music is also the music room's first track; the room's other seven follow it.
  std::vector<zor_test::ArcMember> bgm = {{"BGM01.ogg", Ogg(220, 4.0, 2)}};
  for (int i = 2; i <= 8; ++i) bgm.push_back({"bgm0" + std::to_string(i) + ".ogg", Ogg(220 + 40 * i, 3.0, 2)});
  ok = zor_test::WriteArchiveFile(dir + "/BGM.QVA", bgm) && ok;
  // The screens' system voices "aa_sys00" .. "aa_sys07" (the logo's jingle first), then the story's
  // effect and the night's rain (ambient sound lives in the effects' archive).
  std::vector<zor_test::ArcMember> se = {{"SE01.ogg", Ogg(880, 0.5, 1)}, {"ENV_RAIN.ogg", Ogg(150, 3.0, 2)}};
  for (int i = 0; i < 8; ++i)
    se.push_back({"aa_sys0" + std::to_string(i) + ".ogg", Ogg(523 + 60 * i, i == 0 ? 1.0 : 0.25, 1)});
  ok = zor_test::WriteArchiveFile(dir + "/SE.QVA", se) && ok;
  ok = zor_test::WriteArchiveFile(dir + "/CV.QVA", {{"ANNA0001.ogg", Ogg(330, 1.5, 1)},
                                                           {"ANNA0002.ogg", Ogg(350, 1.0, 1)},
                                                           {"TOMAS0001.ogg", Ogg(200, 1.0, 1)}}) && ok;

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
