/*
 * Holds the process-wide values and the growth of the scratch buffers, which are reused while
 * large enough.
 */
#include "base/globals.h"

#include <cstdlib>
#include <cstring>

char g_szBaseDir[260];
plat::HWND g_hWnd = nullptr;
CArc* g_pGrpArc = nullptr;
CArc* g_pScrArc = nullptr;
CArc* g_pBgmArc = nullptr;
CArc* g_pSeArc = nullptr;
CArc* g_pCvArc = nullptr;
WorkBuffer g_WorkBufA;
WorkBuffer g_WorkBufB;

uint8_t* WorkBuffer::Reserve(size_t n) {
  if (n > kMaxSize) return nullptr;
  if (n <= size_ && data_) return data_;
  size_t want = n < 65536 ? 65536 : n;
  void* p = std::calloc(want, 1);
  // The old block is freed only after this test, so a failed growth leaves buffer and size intact.
  if (!p) return nullptr;
  std::free(data_);
  data_ = static_cast<uint8_t*>(p);
  size_ = want;
  return data_;
}

void WorkBuffer::Release() {
  std::free(data_);
  data_ = nullptr;
  size_ = 0;
}
