// The pictures folder's whole-file readers and the name-window and message-cell holders.
#include "scene/scene_pictures.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "base/globals.h"
#include "base/mmx_switch.h"
#include "gfx/CArc.h"
#include "gfx/GrpFile.h"
#include "gfx/VirtualScreen.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "scene/scene_tables.h"

namespace {

constexpr const char* kCapMessage = "メッセージ";

void Tell(const char* text) { plat::MessageBox(g_hWnd, text, kCapMessage, plat::MB_OK); }

// Turns away a size of -1, an empty file and one larger than a work buffer can be, before anything
// is allocated.
bool Fits(int64_t n) { return n > 0 && static_cast<uint64_t>(n) <= WorkBuffer::kMaxSize; }

// The loose file first; the archive member only when the loose file cannot be opened.
uint8_t* ReadPicture(const std::string& loose, const std::string& member, size_t* size) {
  *size = 0;
  plat::File f;
  if (f.Open(loose.c_str(), plat::File::kRead)) {
    const int64_t n = f.Size();
    // A loose file that opens but has an unusable size fails the read; the archive is not tried
    // after it.
    if (!Fits(n)) return nullptr;
    auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(n)));
    // A short read counts as a failure. *size is set only after a full read, so it stays 0
    // whenever null is returned.
    if (!block || f.ReadAt(0, block, static_cast<size_t>(n)) != n) {
      std::free(block);
      return nullptr;
    }
    *size = static_cast<size_t>(n);
    return block;
  }
  // Without an archive the size is -1 and Fits rejects it, which is why the read below can use
  // g_pGrpArc without another test.
  const int64_t n = g_pGrpArc ? g_pGrpArc->GetSize(member.c_str()) : -1;
  if (!Fits(n)) return nullptr;
  auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(n)));
  if (!block || g_pGrpArc->Read(member.c_str(), block, static_cast<size_t>(n)) != n) {
    std::free(block);
    return nullptr;
  }
  *size = static_cast<size_t>(n);
  return block;
}

std::string LoosePath(const char* file) { return std::string(g_szBaseDir) + "\\grp\\" + file; }

// Copied bytewise because the header fields lie in byte arrays that need not be aligned for an
// int32_t.
int32_t ReadI32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The holder's two headers from a file at least 54 bytes long; false for a shorter one.
bool KeepHeaders(PictureHolder* h, const uint8_t* file, size_t size) {
  // 54 is the 14-byte file header plus the 40-byte info header.
  if (size < 54) return false;
  std::memcpy(h->m_FileHeader, file, 14);
  std::memcpy(h->m_InfoHeader, file + 14, 40);
  return true;
}

// A 32-bit picture of the headers' size; false (and nothing made) when it cannot be made.
bool MakePicture(PictureHolder* h) {
  const int w = h->Width(), ht = h->Height();
  // The sides are checked first, then the area, so a picture with two acceptable sides can still
  // be refused for its pixel count.
  if (w <= 0 || w > 32767 || ht <= 0 || ht > 32767 || int64_t{w} * ht > kMaxScenePicturePixels) return false;
  auto* pic = new CBuffer;
  // Create returns 0 on success. The holder gets the picture only after that, so a failure leaves
  // m_pPicture as it was.
  if (pic->Create(1, w, ht, g_pUseMMX) != 0) {
    pic->Release();
    delete pic;
    return false;
  }
  h->m_pPicture = pic;
  return true;
}

void AttachView(PictureHolder* h, uint8_t* target) {
  h->m_cView.AttachBits(32, kVsWidth, kVsHeight, target);
  h->m_cView.m_pMMXFlag = g_pUseMMX;
}

}  // namespace

int PictureHolder::Width() const { return ReadI32(m_InfoHeader + 4); }
// A bitmap stored from the top row down has a negative height; the sign is dropped, so -720 gives
// 720.
int PictureHolder::Height() const {
  const int32_t h = ReadI32(m_InfoHeader + 8);
  return h < 0 ? -h : h;
}

uint8_t* ReadAbmFile(const char* name, size_t* size) {
  const std::string file = std::string(name) + ".abm";
  return ReadPicture(LoosePath(file.c_str()), file, size);
}

uint8_t* ReadGrpFile(const char* name, size_t* size) { return ReadPicture(LoosePath(name), name, size); }

// Frees the picture but not the holder. The pointer is nulled, so a second call does nothing.
void ReleasePictureHolder(PictureHolder* h) {
  if (!h || !h->m_pPicture) return;
  h->m_pPicture->Release();
  delete h->m_pPicture;
  h->m_pPicture = nullptr;
  h->m_bLoaded = 0;
}

// Reads the file twice: first for the headers that give the picture's size, then for the data
// decoded into it. A missing file or a short header ends quietly, while later failures show a
// message. m_bLoaded is not set here.
void LoadNameWindow(PictureHolder* h, uint8_t* target) {
  AttachView(h, target);
  size_t size = 0;
  uint8_t* file = ReadGrpFile("namewnd1.abm", &size);
  if (!file) return;
  const bool headers = KeepHeaders(h, file, size);
  std::free(file);
  if (!headers) return;
  if (!MakePicture(h)) {
    Tell("NameWnd Surface の作成に失敗しました。");
    return;
  }
  file = ReadGrpFile("namewnd1.abm", &size);
  if (!file) {
    Tell("名前ウインドウデータの読み込みに失敗しました。");
    return;
  }
  GrpDecodeAbm(file, size, h->m_pPicture);
  std::free(file);
}

// The headers come from ReadGrpFileCmp and the pixels from GrpLoadBmp. m_bLoaded becomes 1 only
// after both succeed; a failed pixel load leaves a picture in the holder with the flag unset.
void LoadMessageCells(const char* name, PictureHolder* h, uint8_t* target) {
  AttachView(h, target);
  size_t size = 0;
  uint8_t* file = ReadGrpFileCmp(name, &size);
  if (!file) return;
  const bool headers = KeepHeaders(h, file, size);
  std::free(file);
  if (!headers) return;
  if (!MakePicture(h)) {
    Tell("セル Surface の作成に失敗しました。");
    return;
  }
  if (!GrpLoadBmp(name, h->m_pPicture)) {
    Tell("セルＢＭＰデータの読み込みに失敗しました。");
    return;
  }
  h->m_bLoaded = 1;
}

// The holder is kept even when loading fails, so a non-null m_pNameWindow does not mean there is a
// picture; m_pPicture tells that.
void LoadGameNameWindow(CZorBase* zor) {
  if (!zor) return;
  if (!zor->m_pNameWindow) zor->m_pNameWindow = new PictureHolder;
  LoadNameWindow(zor->m_pNameWindow, g_pVs4Bits);
}

void LoadGameMessageCells(CZorBase* zor) {
  if (!zor) return;
  if (!zor->m_pMsgCell) zor->m_pMsgCell = new PictureHolder;
  if (!zor->m_pNameCell) zor->m_pNameCell = new PictureHolder;
  LoadMessageCells("msgcell1.bmp", zor->m_pMsgCell, g_pVs4Bits);
  LoadMessageCells("namecell1.bmp", zor->m_pNameCell, g_pVs4Bits);
}

void ReleaseGamePictures(CZorBase* zor) {
  if (!zor) return;
  // Addresses of the members, so that the loop can null the game object's own pointers.
  PictureHolder** holders[] = {&zor->m_pNameWindow, &zor->m_pMsgCell, &zor->m_pNameCell};
  for (PictureHolder** p : holders) {
    if (!*p) continue;
    // Must come before the delete: PictureHolder has no destructor that would free m_pPicture.
    ReleasePictureHolder(*p);
    delete *p;
    *p = nullptr;
  }
}
