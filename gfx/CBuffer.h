#pragma once
// The pixel buffer every drawing operation takes: pixels with their bitmap header, row pitch and
// a pointer to the application's MMX flag. Either owns its pixels (a heap block, or a DIB section
// with its own memory device context) or is a view over pixels owned by someone else.
// 32-bit pixels are B, G, R, A bytes (straight alpha), rows top-down.
#include <cstdint>

#include "base/hook.h"
#include "platform/gdi.h"
#include "platform/win32.h"

class CBuffer : public IWinHook {
 public:
  CBuffer() = default;
  ~CBuffer() override = default;  // releases nothing: owners call Release first

  // Mode 1: heap pixels; mode 0: a DIB section selected into a memory device context.
  // 0 on success; 1 no memory, 3 device context or selection failed, 4 DIB section failed.
  int Create(int mode, int width, int height, int* mmxFlag);
  void Release();
  void SetHeader(int bitsPerPixel, int width, int height);
  plat::HBITMAP CreateDib();
  void AttachBits(int bitsPerPixel, int width, int height, void* bits);
  void AttachPackedDib(const void* packedDib);

  plat::LRESULT OnMessage(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM) override { return 0; }

  int Width() const { return m_bmih.biWidth; }
  int Height() const { return m_bmih.biHeight < 0 ? -m_bmih.biHeight : m_bmih.biHeight; }
  uint8_t* Pixel(int x, int y) const { return m_pBits + static_cast<intptr_t>(y) * m_nPitch + x * m_nBytesPerPixel; }
  // True when the kernels take their MMX paths for this buffer (flag pointer set and reading 1).
  bool UsesMMX() const { return m_pMMXFlag && *m_pMMXFlag == 1; }

  plat::HDC m_hDC = nullptr;
  plat::HBITMAP m_hBitmap = nullptr;
  plat::HGDIOBJ m_hOldBitmap = nullptr;
  uint8_t* m_pBits = nullptr;
  uint8_t* m_pHeap = nullptr;
  int m_nDepth = 32;
  plat::BITMAPINFOHEADER m_bmih = {};
  int m_nPitch = 0;
  uint16_t m_nBytesPerPixel = 0;
  int* m_pMMXFlag = nullptr;
};

// Row copies between depths: (source, width w, row count h, destination). A negative h copies
// |h| rows turned over (the source's last row to the destination's row 0).
void PixConvert24To32(const CBuffer* src, int w, int h, CBuffer* dst);
void PixConvertPal8To32(const CBuffer* src, int w, int h, CBuffer* dst, const plat::RGBQUAD* palette);
void PixConvert32To24(const CBuffer* src, int w, int h, CBuffer* dst);
