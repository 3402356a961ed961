/*
 * Writes and reads pictures as PNG through libpng. WritePng drives the row-by-row interface, which
 * reports errors by a jump, while ReadPng uses the simplified one, which returns them. Both work
 * on 32-bit pixels with red in bits 16 to 23.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace plat {

bool WritePng(const std::string& path, const Picture& pic) {
  if (pic.width <= 0 || pic.height <= 0) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  std::vector<png_byte> row(static_cast<size_t>(pic.width) * 3);
  // A libpng error in the block returns here with a non-zero value, so the block is skipped, ok
  // stays false and the cleanup runs. row is made before this point so that the jump does not pass
  // over its construction.
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_set_IHDR(png, info, pic.width, pic.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pic.height; ++y) {
      for (int x = 0; x < pic.width; ++x) {
        // 0x00123456 is written as the bytes 12 34 56.
        uint32_t p = pic.pixels[static_cast<size_t>(y) * pic.width + x];
        row[x * 3] = static_cast<png_byte>(p >> 16);
        row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
        row[x * 3 + 2] = static_cast<png_byte>(p);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  // fclose stands first so that the file is closed after a failure too; its result catches
  // buffered data that could not be written.
  return std::fclose(f) == 0 && ok;
}

bool ReadPng(const std::string& path, Picture* pic) {
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> px(static_cast<size_t>(img.width) * img.height);
  if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  pic->width = static_cast<int>(img.width);
  pic->height = static_cast<int>(img.height);
  for (auto& p : px) p |= 0xFF000000u;
  // pic is changed only after the whole read succeeded.
  pic->pixels.swap(px);
  return true;
}

}  // namespace plat
