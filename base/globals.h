#pragma once
// Process-wide values shared by the subsystems.
#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

class CArc;

// The folder of the executable without a trailing '\': the base of every data and save path.
extern char g_szBaseDir[260];

// The main window: owner of every message box and target of every posted message.
extern plat::HWND g_hWnd;

// The five resource archives (owned by the game object; null until opened).
extern CArc* g_pGrpArc;
extern CArc* g_pScrArc;
extern CArc* g_pBgmArc;
extern CArc* g_pSeArc;
extern CArc* g_pCvArc;

// Scratch of the loaders: each holds nothing from one load to the next. They grow to what a load
// needs instead of being reserved whole at start (a file may be as large as 235,931,648 bytes).
class WorkBuffer {
 public:
  static constexpr size_t kMaxSize = 235931648;
  // A block of at least n bytes (zero-filled when it grows), or nullptr when n is over the
  // maximum or memory runs out. Earlier contents are not kept.
  uint8_t* Reserve(size_t n);
  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  void Release();
  ~WorkBuffer() { Release(); }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};
extern WorkBuffer g_WorkBufA;
extern WorkBuffer g_WorkBufB;
