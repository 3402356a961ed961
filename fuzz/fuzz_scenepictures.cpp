// The scene's picture holders over arbitrary files: the name window "namewnd1.abm" (read twice,
// its headers kept, decoded) and the message cells "msgcell1.bmp" and "namecell1.bmp" (headers
// kept, loaded as bitmaps), each then drawn over the screen view as the message windows draw them.
// A header that names a size the data does not hold, or a kind that is no picture, must end in
// a holder without a picture or with one of its header's size, never in a read or write outside
// the buffers.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/globals.h"
#include "fuzz/scratch_folder.h"
#include "gfx/CBuffer.h"
#include "gfx/pix_blend.h"
#include "platform/backend.h"
#include "platform/headless/driver.h"
#include "scene/scene_pictures.h"
#include "scene/scene_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t>* screen = [] {
    plat::SelectBackend(plat::BackendKind::kHeadless);
    std::filesystem::create_directories(FuzzScratchFolder() + "/grp");
    std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", FuzzScratchFolder().c_str());
    return new std::vector<uint8_t>(1280 * 720 * 4);
  }();
  if (size < 1) return 0;
  // The first byte: which holder (bit 0: the name window; else bit 1 chooses the name cell).
  const uint8_t which = data[0];
  const char* name = (which & 1) ? "namewnd1.abm" : (which & 2) ? "namecell1.bmp" : "msgcell1.bmp";
  const std::string path = FuzzScratchFolder() + "/grp/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  PictureHolder holder;
  if (which & 1) {
    LoadNameWindow(&holder, screen->data());
  } else {
    LoadMessageCells(name, &holder, screen->data());
  }
  if (CBuffer* pic = holder.m_pPicture) {
    if (pic->Width() != holder.Width() || pic->Height() != holder.Height()) __builtin_trap();
    PixBltAlpha(&holder.m_cView, pic, 100, 440, holder.Width(), holder.Height(), 0, 0);
  }
  ReleasePictureHolder(&holder);
  plat::headless::ClearBoxes();
  std::remove(path.c_str());
  return 0;
}
