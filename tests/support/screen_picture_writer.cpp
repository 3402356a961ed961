/*
 * Paints the screens' pictures pixel by pixel in flat, predictable colours and wraps them in the
 * picture formats. For most pictures a pixel function makes the sheet and a thin writer encodes it
 * with the same width and height, so a test can compare what is drawn with the same pixels or
 * colour functions. The music room and status sheets take their rectangles from the screens' own
 * button tables, and so follow any change there. The sizes in a pixel function and its writer must
 * be changed together.
 */
#include "tests/support/screen_picture_writer.h"

#include <filesystem>
#include <fstream>

#include "screens/CBGMMode.h"
#include "screens/CStigmaMode.h"
#include "screens/stigma_gauges.h"

namespace zor_test {

Pixels YesNoPartsPixels(const YesNoColours& c) {
  constexpr int kW = 1016, kH = 552;
  Pixels px(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      Rgba p{};  // transparent beside the buttons
      if (y < 408) {
        p = c.box;
      } else {
        // The 144 rows below the box hold three 48-row bands, so the state stays within 0..2; row
        // 460 gives 52 / 48 = 1, the hover band.
        int state = (y - 408) / 48;
        if (x < 104) p = c.yes[state];
        else if (x < 184) p = c.no[state];
      }
      px[static_cast<size_t>(y) * kW + x] = p;
    }
  }
  return px;
}

std::vector<uint8_t> WriteYesNoPicture(const YesNoColours& colours) {
  return WriteAbm32(1016, 552, YesNoPartsPixels(colours));
}

namespace {
void FillRect(Pixels* px, int pw, int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) (*px)[static_cast<size_t>(j) * pw + i] = c;
}
Rgba Halved(Rgba c) { return {static_cast<uint8_t>(c.b / 2), static_cast<uint8_t>(c.g / 2), static_cast<uint8_t>(c.r / 2), c.a}; }
// Fills the whole rectangle at half brightness, then covers all but a 2-pixel border with the full
// colour. The order matters, as the second fill would otherwise be hidden.
void FramedRect(Pixels* px, int pw, int x, int y, int w, int h, Rgba c) {
  FillRect(px, pw, x, y, w, h, Halved(c));
  FillRect(px, pw, x + 2, y + 2, w - 4, h - 4, c);
}
}  // namespace

Pixels SaveBackPixels(int direction, const SaveColours& c) {
  const Rgba base = c.back[direction ? 1 : 0];
  Pixels px(1280 * 720);
  // A faint gradient, adding up to 44 to blue down the picture and up to 39 to red across it, so
  // that a shifted or wrongly cropped background differs from the right one.
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x)
      px[static_cast<size_t>(y) * 1280 + x] = {static_cast<uint8_t>(base.b + y / 16), base.g,
                                               static_cast<uint8_t>(base.r + x / 32), 0};
  // The thumbnail's place, framed, so that an empty slot shows it.
  FillRect(&px, 1280, 39, 153, 568, 323, {200, 200, 200, 0});
  // Inset by 4 pixels on each side of the grey rectangle, which leaves that much of it as the
  // frame.
  FillRect(&px, 1280, 43, 157, 560, 315, c.thumbPlace);
  return px;
}

Pixels SavePartsPixels(const SaveColours& c) {
  constexpr int kW = 680, kH = 312;
  Pixels px(static_cast<size_t>(kW) * kH);  // transparent
  for (int s = 0; s < 3; ++s) {
    FramedRect(&px, kW, 0, 56 * s, 560, 56, c.slot[s]);
    for (int k = 0; k < 10; ++k) {
      FramedRect(&px, kW, 48 * k, 168 + 48 * s, 48, 48, c.button[s]);
      // Tab k gets k + 1 dots: tab 6 has five in the first row and two in the second. The furthest
      // dot ends at column 40 and row 29 of the 48-pixel tab.
      for (int d = 0; d <= k; ++d)  // the page number as dots, two rows of five
        FillRect(&px, kW, 48 * k + 8 + 7 * (d % 5), 168 + 48 * s + 16 + 9 * (d / 5), 4, 4, {250, 250, 250, 255});
    }
    // Starts where the ten 48-pixel tabs end and stops at 608, the left edge of the newest mark.
    FramedRect(&px, kW, 480, 168 + 48 * s, 128, 48, c.button[s]);
  }
  FramedRect(&px, kW, 608, 168, 72, 32, c.mark);
  return px;
}

std::vector<uint8_t> WriteSaveBack(int direction, const SaveColours& colours) {
  return WriteBmp24(1280, 720, SaveBackPixels(direction, colours));
}

std::vector<uint8_t> WriteSaveParts(const SaveColours& colours) { return WriteAbm32(680, 312, SavePartsPixels(colours)); }

std::vector<uint8_t> WriteLogoBmp(Rgba colour) {
  colour.a = 0;
  return WriteBmp24(1280, 720, Pixels(1280 * 720, colour));
}

namespace {

// Does no clipping: the rectangle must lie inside the sheet, and sheetW must be the width the
// sheet was made with.
void Fill(Pixels& px, int sheetW, int x, int y, int w, int h, Rgba c) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) px[static_cast<size_t>(yy) * sheetW + xx] = c;
}

uint8_t Byte(int v) { return static_cast<uint8_t>(v & 255); }

// The images of the music room's buttons [first, last) into a sheet.
Pixels BgmSheet(int w, int h, int first, int last) {
  Pixels px(static_cast<size_t>(w) * h);
  for (int i = first; i < last; ++i) {
    const ModeButton& b = g_BgmButtons[i];
    Fill(px, w, b.normalX, b.normalY, b.w, b.h, BgmImageColour(i, 0));
    Fill(px, w, b.hoverX, b.hoverY, b.w, b.h, BgmImageColour(i, 1));
    Fill(px, w, b.pressedX, b.pressedY, b.w, b.h, BgmImageColour(i, 2));
  }
  return px;
}

}  // namespace

// Blue and red vary with the button and green with the image. Button 11's pressed image is blue
// 218, green 190, red 98, so buttons 0..11 stay in range without wrapping in Byte.
Rgba BgmImageColour(int button, int image) {
  return {Byte(20 + 18 * button), Byte(50 + 70 * image), Byte(230 - 12 * button), 255};
}
Pixels BgmChipPixels() { return BgmSheet(712, 168, 0, 4); }
Pixels BgmTrackPixels() { return BgmSheet(960, 600, 4, kBgmButtons); }
std::vector<uint8_t> WriteBgmChips() { return WriteAbm32(712, 168, BgmChipPixels()); }
std::vector<uint8_t> WriteBgmTracks() { return WriteAbm32(960, 600, BgmTrackPixels()); }

Rgba StigmaStateColour(int gauge, int state) {
  // Gauges count from 0 here, so index 2 is the third gauge. Both states must give one colour
  // because they are painted on the same place.
  if (gauge == 2 && state == 4) state = 3;  // one image for both
  return {Byte(30 + 45 * gauge), Byte(20 + 16 * state), Byte(200 - 6 * state), 255};
}
Rgba StigmaOkColour(int image) { return {Byte(240 - 70 * image), 240, Byte(60 + 80 * image), 255}; }

Pixels StigmaChipPixels() {
  constexpr int kW = 1664, kH = 456;
  Pixels px(static_cast<size_t>(kW) * kH);
  // In row order, so that gauge 3's state 5, whose image starts inside the shared one of states
  // 3 and 4, keeps its own colour.
  for (int row = 0; row < kStigmaOk; ++row) {
    // Finds the last gauge whose first row is not after this one, which needs the gauge table in
    // ascending row order. The distance from that first row is the state.
    int g = 0;
    while (g + 1 < 5 && row >= g_StigmaGauges[g + 1].nFirstRow) ++g;
    const ModeButton& b = g_StigmaButtons[row];
    Fill(px, kW, b.normalX, b.normalY, b.w, b.h, StigmaStateColour(g, row - g_StigmaGauges[g].nFirstRow));
  }
  const ModeButton& ok = g_StigmaButtons[kStigmaOk];
  Fill(px, kW, ok.normalX, ok.normalY, ok.w, ok.h, StigmaOkColour(0));
  Fill(px, kW, ok.hoverX, ok.hoverY, ok.w, ok.h, StigmaOkColour(1));
  Fill(px, kW, ok.pressedX, ok.pressedY, ok.w, ok.h, StigmaOkColour(2));
  return px;
}
std::vector<uint8_t> WriteStigmaChips() { return WriteAbm32(1664, 456, StigmaChipPixels()); }

std::vector<uint8_t> WriteStigmaGlow(int frames, std::vector<uint16_t> steps) {
  AnimSpec spec;
  spec.kind = 3;
  spec.width = spec.height = 256;
  for (int f = 0; f < frames; ++f) {
    Pixels px(256 * 256);
    // Frame 0 is grey 8 and frame 11 grey 96; from frame 31 on the value would wrap, starting at
    // 0.
    const uint8_t v = Byte(8 * (f + 1));
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        if ((x - 128) * (x - 128) + (y - 128) * (y - 128) <= 100 * 100) px[y * 256 + x] = {v, v, v, 255};
    spec.frames.push_back(px);
  }
  // The default steps run 0, 0, 1, 1 up to a single 11, so they need at least twelve frames; a
  // caller asking for fewer must pass its own steps.
  if (steps.empty())
    for (uint16_t j = 0; j < 23; ++j) steps.push_back(static_cast<uint16_t>(j / 2));
  spec.steps = {{0, steps}};
  return WriteAbmAnim(spec);
}

std::vector<uint8_t> WriteStigmaMask() {
  std::vector<uint8_t> values(1280 * 720);
  // Scaled so that row 0 gives 0 and row 719 exactly 255; row 360 gives 127.
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) values[static_cast<size_t>(y) * 1280 + x] = Byte(y * 255 / 719);
  return WriteMsk(1280, 720, values);
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  // An error here is not reported by itself: a bare file name has no parent to make, and a folder
  // that is really missing makes the open fail, which the stream's state shows at the end.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace zor_test
