#include "gfx/GrpLoad.h"

#include <cstring>
#include <string>

#include "base/error_box.h"
#include "base/globals.h"
#include "gfx/CArc.h"
#include "gfx/GrpImageDecode.h"
#include "gfx/HuffDecode.h"
#include "gfx/color_filter.h"
#include "gfx/sprite_color_filter.h"
#include "platform/file.h"
#include "platform/msgbox.h"

namespace {

constexpr const char* kBadName = "不正なグラフィック指定：";

void ShowLoadError(const std::string& what, const char* caption) {
  plat::MessageBox(g_hWnd, (kBadName + what).c_str(), caption, plat::MB_OK);
}
void ShowReadError(const std::string& what) { ShowLoadError(what, "ファイルリードエラー"); }

// Reads the whole loose file into buf; -1 when its size cannot be taken, it does not fit a work
// buffer or it cannot be read whole.
int64_t ReadLoose(const plat::File& file, WorkBuffer* buf) {
  const int64_t size = file.Size();
  if (size < 0 || static_cast<uint64_t>(size) > WorkBuffer::kMaxSize) return -1;
  uint8_t* p = buf->Reserve(static_cast<size_t>(size));
  if (!p || file.ReadAt(0, p, static_cast<size_t>(size)) != size) return -1;
  return size;
}

// The archive member into buf: its size, -1 when it cannot be read whole, -2 when it is absent.
int64_t ReadMember(CArc* arc, const char* name, WorkBuffer* buf) {
  const int64_t size = arc ? arc->GetSize(name) : -1;
  if (size < 0) return -2;
  if (static_cast<uint64_t>(size) > WorkBuffer::kMaxSize) return -1;
  uint8_t* p = buf->Reserve(static_cast<size_t>(size));
  if (!p) return -1;
  return arc->Read(name, p, buf->size()) == size ? size : -1;
}

}  // namespace

void GrpLoad(GrpImage* image, const char* name, int mode, CArc* arc, int filter, int trueColour) {
  const bool hasExtension = std::strchr(name, '.') != nullptr;
  std::string candidates[3];
  for (int i = 0; i < 3; ++i) candidates[i] = hasExtension ? name : std::string(name) + (i == 0 ? ".abm" : i == 1 ? ".bmp" : ".cmp");

  // All three loose files are opened before any is read; the first that opened is used.
  std::string paths[3];
  plat::File files[3];
  int loose = -1;
  for (int i = 0; i < 3; ++i) {
    paths[i] = std::string(g_szBaseDir) + "\\GRP\\" + candidates[i];
    if (files[i].Open(paths[i].c_str(), plat::File::kRead) && loose < 0) loose = i;
  }

  int found = loose;
  int64_t size = -1;
  if (loose >= 0) {
    // The size of the file, its read, and its fitting a work buffer all fail the same way.
    size = ReadLoose(files[loose], loose == 2 ? &g_WorkBufB : &g_WorkBufA);
    if (size < 0) {
      ShowReadError(paths[loose]);
      return;
    }
  } else {
    for (int i = 0; i < 3 && found < 0; ++i) {
      size = ReadMember(arc, candidates[i].c_str(), i == 2 ? &g_WorkBufB : &g_WorkBufA);
      if (size == -1) {
        ShowReadError(name);
        return;
      }
      if (size >= 0) found = i;
    }
    if (found < 0) {
      ShowLoadError(name, "ファイルオープンエラー");
      return;
    }
  }
  for (plat::File& f : files) f.Close();

  // A name given with an extension fills every candidate and is found as the first: never packed.
  const uint8_t* file = g_WorkBufA.data();
  if (found == 2 && !hasExtension) {
    const uint32_t n = HuffUnpackedSize(g_WorkBufB.data(), static_cast<size_t>(size));
    uint8_t* out = n ? g_WorkBufA.Reserve(n) : nullptr;
    if (!out || HuffDecode(g_WorkBufB.data(), static_cast<size_t>(size), out, g_WorkBufA.size()) != n) {
      ShowReadError(name);
      return;
    }
    file = out;
    size = n;
  }

  switch (GrpImageDecode(image, file, static_cast<size_t>(size), name, mode, trueColour)) {
    case GrpDecodeResult::kOk:
      break;
    case GrpDecodeResult::kBadPicture:
      ShowReadError(name);
      return;
    case GrpDecodeResult::kNoMemory:
      ShowErrorBox("メモリが不足しています。");
      return;
  }
  if (filter == 1 && g_nColorFilter != 0) ApplyColorFilter(image, g_nColorFilter);
}
