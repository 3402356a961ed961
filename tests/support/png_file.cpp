/*
 * Converts between PNG files and rows of pixels in memory through libpng. Both functions open the
 * file, create the libpng structures, work under a setjmp guard, then release everything on one
 * shared path. libpng reports an error by jumping back to that guard, and `ok` turns true only
 * after the last guarded call, so a jump leaves it false.
 */
#include "tests/support/png_file.h"

#include <png.h>

#include <cstdio>

namespace zor_test {

bool WritePng(const std::string& path, const uint8_t* bgrx, int w, int h, int pitch) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // info is null when either creation failed, so one test below covers both.
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);  // outside the jump's reach
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = bgrx + static_cast<size_t>(y) * pitch;
      for (int x = 0; x < w; ++x) {
        // Swaps blue and red and drops the fourth byte.
        row[x * 3] = s[x * 4 + 2];
        row[x * 3 + 1] = s[x * 4 + 1];
        row[x * 3 + 2] = s[x * 4];
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  // fclose comes first so that the file is closed even after an error; its result also shows
  // buffered data that could not be written.
  return std::fclose(f) == 0 && ok;
}

bool ReadPng(const std::string& path, std::vector<uint8_t>* rgb, int* w, int* h) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_read_info(png, info);
    int type = png_get_color_type(png, info);
    // Other formats, such as palette or 16-bit, fail with the outputs untouched.
    if (png_get_bit_depth(png, info) == 8 && (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGBA)) {
      if (type == PNG_COLOR_TYPE_RGBA) png_set_strip_alpha(png);
      *w = static_cast<int>(png_get_image_width(png, info));
      *h = static_cast<int>(png_get_image_height(png, info));
      // From here the outputs have changed even if a row then fails, so callers must go by the
      // result.
      rgb->assign(static_cast<size_t>(*w) * *h * 3, 0);
      for (int y = 0; y < *h; ++y) png_read_row(png, rgb->data() + static_cast<size_t>(y) * *w * 3, nullptr);
      ok = true;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return ok;
}

}  // namespace zor_test
