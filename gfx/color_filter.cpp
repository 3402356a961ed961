#include "gfx/color_filter.h"

#include "gfx/pix_clip.h"

int g_nColorFilter = 0;

namespace {

// Calls px(B, G, R) by reference for every pixel of the first w x h, cut to the buffer.
template <class Pixel>
void Filter(CBuffer* buf, int w, int h, Pixel px) {
  if (!buf || !buf->m_pBits) return;
  if (w > buf->Width()) w = buf->Width();
  if (h > buf->Height()) h = buf->Height();
  for (int y = 0; y < h; ++y) {
    uint8_t* p = PixAt(buf, 0, y);
    for (int x = 0; x < w; ++x, p += 4) {
      int b = p[0], g = p[1], r = p[2];
      px(b, g, r);
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
    }
  }
}

inline int Grey(int b, int g, int r) { return (77 * r + 151 * g + 28 * b) >> 8; }

}  // namespace

void PixFilterMono(CBuffer* buf, int w, int h) {
  Filter(buf, w, h, [](int& b, int& g, int& r) { b = g = r = Grey(b, g, r); });
}

void PixFilterSepia(CBuffer* buf, int w, int h) {
  Filter(buf, w, h, [](int& b, int& g, int& r) {
    const int y = Grey(b, g, r);
    b = y - (28 * y >> 8);
    g = y - (8 * y >> 8);
    r = y + (48 * (255 - y) >> 8);
  });
}

void PixFilterWarm(CBuffer* buf, int w, int h) {
  Filter(buf, w, h, [](int& b, int& g, int&) {
    b -= 51 * b >> 8;
    g -= 51 * g >> 8;
  });
}

void PixFilterCold(CBuffer* buf, int w, int h) {
  Filter(buf, w, h, [](int& b, int& g, int& r) {
    b += (255 - b) >> 3;
    g -= g >> 2;
    r -= r >> 2;
  });
}

void PixFilterNegative(CBuffer* buf, int w, int h) {
  Filter(buf, w, h, [](int& b, int& g, int& r) {
    b = 255 - b;
    g = 255 - g;
    r = 255 - r;
  });
}

void PixFilterMagenta(CBuffer* buf, int w, int h) {
  Filter(buf, w, h, [](int&, int& g, int& r) {
    g -= 80 * g >> 8;
    r += 96 * (255 - r) >> 8;
  });
}

void PixFilterGreen(CBuffer* buf, int w, int h) {
  Filter(buf, w, h, [](int& b, int& g, int& r) {
    b -= 96 * b >> 8;
    g += 32 * (255 - g) >> 8;
    r -= 96 * r >> 8;
  });
}

void PixFilterRed(CBuffer* buf, int w, int h) {
  Filter(buf, w, h, [](int& b, int& g, int& r) {
    b -= 192 * b >> 8;
    g -= 192 * g >> 8;
    r += 32 * (255 - r) >> 8;
  });
}

PixFilterFn PixColorFilterFor(int f) {
  switch (f) {
    case 2: return PixFilterSepia;
    case 3: return PixFilterWarm;
    case 4: return PixFilterCold;
    case 5: return PixFilterNegative;
    case 6: return PixFilterMagenta;
    case 7: return PixFilterGreen;
    case 8: return PixFilterRed;
    default: return PixFilterMono;
  }
}

void PixApplyColorFilter(CBuffer* buf, int w, int h, int f) { PixColorFilterFor(f)(buf, w, h); }
