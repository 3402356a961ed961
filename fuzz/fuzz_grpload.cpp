// GrpLoad's decoding over arbitrary files: every kind, with and without the true-colour flag, in
// mode 6, into a record that is reused from one load to the next, and through the unpacker as a
// .cmp file. Every read must stay within the data and a refused file must leave the record whole.
#include <cstdint>
#include <vector>

#include "gfx/GrpImageDecode.h"
#include "gfx/HuffDecode.h"
#include "gfx/sprite_color_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GrpImage image;
  image.m_szName[0] = 'x';
  GrpImageDecode(&image, data, size, "fuzz", 0, 0);
  GrpImageDecode(&image, data, size, "fuzz", 0, 1);
  ApplyColorFilter(&image, 5);
  GrpImageDecode(&image, data, size, "fuzz", 6, 0);
  GrpImageGetCell(&image, 0);
  GrpImageGetCell(&image, 4);

  const uint32_t n = HuffUnpackedSize(data, size);
  if (n > 0 && n <= (4u << 20)) {
    std::vector<uint8_t> out(n);
    if (HuffDecode(data, size, out.data(), out.size()) == n) GrpImageDecode(&image, out.data(), n, "fuzz", 0, 1);
  }
  GrpImageRelease(&image);
  return 0;
}
