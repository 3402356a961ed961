#pragma once
// GrpLoad's decoding: a whole picture file in memory into a GrpImage.
#include <cstddef>
#include <cstdint>

#include "gfx/GrpImage.h"

enum class GrpDecodeResult {
  kOk,
  kBadPicture,  // a header, size, offset or table the file cannot back; the record is unchanged
  kNoMemory,    // an allocation failed; the record is unchanged
};

// Mode 6 makes the record 1280x720 (transition masks): an 8-bit file of another size is
// stretched into it; another kind must be that size already. trueColour loads kind 8 as kind 24.
// On success the record holds the picture and `name` (cut to 31 bytes); otherwise it is as it was.
GrpDecodeResult GrpImageDecode(GrpImage* image, const uint8_t* file, size_t size, const char* name, int mode,
                               int trueColour);
