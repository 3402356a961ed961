#pragma once
// The game screens' pictures of the sample, drawn by the tests' writers (which place every image
// where the screens' tables look for it) and given the words a player reads on them: the yes/no
// boxes' questions and answers, the save and load screens' titles, page numbers and back button,
// the settings' page tabs, headings and choices, the music room's buttons and track names, the
// status screen's names and OK.
#include <cstdint>
#include <string_view>
#include <vector>

namespace sample {

std::vector<uint8_t> YesNoBox(std::u8string_view question);  // "*_yn.abm"
std::vector<uint8_t> SaveBack(int direction);                  // "save_bk.bmp", "load_bk.bmp"
std::vector<uint8_t> SaveParts();                              // "save_cp.abm", "load_cp.abm"
std::vector<uint8_t> ConfigBack(int page);                     // "cfm_bk0.bmp", "cfm_bk1.bmp"
std::vector<uint8_t> ConfigParts();                            // "cfm_cp.abm"
std::vector<uint8_t> BgmBack();                                // "bgmm_bk.cmp" (unpacked)
std::vector<uint8_t> BgmChips();                               // "bgmm_cp.abm"
std::vector<uint8_t> BgmTracks();                              // "bgmm000.abm"
std::vector<uint8_t> StigmaBack(int which);                    // "sti_bk00.cmp", "sti_bk01.cmp" (unpacked)
std::vector<uint8_t> StigmaChips();                            // "sti_cp.abm"

}  // namespace sample
