#pragma once
// PNG files of 32-bit frames for tests that leave a picture to look at and probe it back.
#include <cstdint>
#include <string>
#include <vector>

namespace zor_test {

// Writes w x h pixels of B, G, R, X rows (pitch bytes apart) as an RGB PNG. False on failure.
bool WritePng(const std::string& path, const uint8_t* bgrx, int w, int h, int pitch);
// Reads an 8-bit RGB or RGBA PNG into R, G, B bytes per pixel. False on failure.
bool ReadPng(const std::string& path, std::vector<uint8_t>* rgb, int* w, int* h);

}  // namespace zor_test
