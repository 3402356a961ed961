#pragma once
// The screens' picture files for tests and the sample game: the yes/no box's parts picture
// (1016 x 552: the box in the top 408 rows, then one 48-row band per button state, YES in
// columns 0..103 and NO in 104..183) and the full-screen logo bitmaps.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/picture_writer.h"

namespace zor_test {

struct YesNoColours {
  Rgba box{200, 100, 50, 255};
  // normal, hover, pressed
  Rgba yes[3] = {{10, 20, 30, 255}, {40, 50, 60, 255}, {70, 80, 90, 255}};
  Rgba no[3] = {{15, 25, 35, 255}, {45, 55, 65, 255}, {75, 85, 95, 255}};
};

Pixels YesNoPartsPixels(const YesNoColours& colours = {});
// The parts picture as a kind-32 .abm file.
std::vector<uint8_t> WriteYesNoPicture(const YesNoColours& colours = {});
// The save and load screen: its backgrounds (1280 x 720 bitmaps, "save_bk.bmp" and
// "load_bk.bmp", the thumbnail place framed), and its parts picture (680 x 312, "save_cp.abm" and
// "load_cp.abm"): the slot row's three states in rows 0..167, then one 48-row band per state with
// the ten page tabs (48 wide, dots counting the page), back (128 wide) and the newest mark (72 x
// 32, in the first band only). The dialog ("save_yn.abm", "load_yn.abm") is the yes/no picture.
struct SaveColours {
  Rgba back[2] = {{90, 40, 30, 0}, {40, 80, 30, 0}};  // by direction
  Rgba thumbPlace{20, 20, 20, 0};
  Rgba slot[3] = {{120, 60, 40, 255}, {200, 120, 60, 255}, {60, 200, 240, 255}};
  Rgba button[3] = {{90, 90, 90, 255}, {170, 150, 130, 255}, {40, 180, 230, 255}};
  Rgba mark{30, 210, 250, 255};
};
Pixels SaveBackPixels(int direction, const SaveColours& colours = {});
Pixels SavePartsPixels(const SaveColours& colours = {});
std::vector<uint8_t> WriteSaveBack(int direction, const SaveColours& colours = {});
std::vector<uint8_t> WriteSaveParts(const SaveColours& colours = {});
// A 1280 x 720 24-bit bitmap of one colour.
std::vector<uint8_t> WriteLogoBmp(Rgba colour);
// The music room's pictures. Every image of the chip sheet ("bgmm_cp.abm", 712 x 168, buttons
// 0..3) and of the track sheet ("bgmm000.abm", 960 x 600, buttons 4..11) is one opaque colour
// that tells the button and its image apart (0 normal, 1 hover, 2 pressed, which is also the
// active image); the rest of each sheet is transparent.
Rgba BgmImageColour(int button, int image);
Pixels BgmChipPixels();
Pixels BgmTrackPixels();
std::vector<uint8_t> WriteBgmChips();
std::vector<uint8_t> WriteBgmTracks();

// The status screen's pictures. The chip sheet ("sti_cp.abm", 1664 x 456): each gauge state's
// image one opaque colour (gauge 3's states 3 and 4 share theirs, as the screen's table has it),
// the OK button's normal, hover and pressed images.
Rgba StigmaStateColour(int gauge, int state);  // gauge 0..4
Rgba StigmaOkColour(int image);
Pixels StigmaChipPixels();
std::vector<uint8_t> WriteStigmaChips();
// The glow ("eff101a.abm"): a kind-3 animation of `frames` frames of 256 x 256, frame f a disc of
// grey 8 (f + 1) on black, with one sequence of the given frame numbers (by default 23 steps,
// step j showing frame j / 2).
std::vector<uint8_t> WriteStigmaGlow(int frames = 12, std::vector<uint16_t> steps = {});
// The wipe's rule mask ("k_dwn00.msk"): 1280 x 720, values growing from the top row down.
std::vector<uint8_t> WriteStigmaMask();

// Writes bytes to a host path (folders made); false when it cannot.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace zor_test
