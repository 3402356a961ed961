#pragma once
#include <cstddef>

namespace plat {

// A file of res/ built into the binary (icon, menu, version box, glyph pictures, weather sheets).
struct Resource {
  const unsigned char* data;
  size_t size;
};

// Looks a resource up by its file name under res/ ("FONT00.bmp"); {nullptr, 0} when absent.
Resource FindResource(const char* name);

}  // namespace plat
