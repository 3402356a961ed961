/*
 * Turns run-coded or raw picture rows into 32-bit pixels or byte planes. Colour runs go through
 * ColourCursor, which remembers the channel as well as the pixel because a run may end inside a
 * pixel. Index runs are parsed once, in WalkIndexRuns, and a callback stores each run in planes or
 * through a palette. Both stop at the end of the input or of the target, and the count they return
 * can be passed to ClearPixelsFrom as its starting pixel. The raw-row functions share FileRow for
 * the row order.
 */
#include "gfx/pixel_decode.h"

#include <algorithm>
#include <cstring>

namespace {

// The write position of a colour-run stream: pixel by pixel, channel by channel.
class ColourCursor {
 public:
  // An empty target starts out full, so not even the first byte is written.
  explicit ColourCursor(const PixelTarget& t) : t_(t), row_(t.bits), px_(t.bits), full_(t.Pixels() == 0) {}
  bool full() const { return full_; }
  size_t done() const { return done_; }

  // n bytes of value v (zero run, alpha a) or copied from src (src non-null).
  void Run(const uint8_t* src, size_t n, uint8_t v, uint8_t a) {
    while (n > 0 && !full_) {
      // Whole pixels are written at once, but only from channel 0 and only to the end of the row,
      // as the pitch may differ from width * 4. With width 4, x_ = 3 and n = 8, one pixel ends the
      // row, one starts the next, and the last 2 bytes go through Put, leaving c_ at 2.
      if (c_ == 0 && n >= 3) {
        size_t pixels = std::min<size_t>(n / 3, static_cast<size_t>(t_.width - x_));
        uint8_t* p = px_;
        if (src) {
          for (size_t i = 0; i < pixels; ++i, p += 4, src += 3) {
            p[0] = src[0];
            p[1] = src[1];
            p[2] = src[2];
            p[3] = a;
          }
        } else {
          // v is repeated in the low three bytes and the alpha sits in the top one, which on a
          // little-endian machine is the B, G, R, A order in memory.
          const uint32_t word = static_cast<uint32_t>(v) * 0x010101u | (static_cast<uint32_t>(a) << 24);
          for (size_t i = 0; i < pixels; ++i, p += 4) std::memcpy(p, &word, 4);
        }
        n -= 3 * pixels;
        done_ += pixels;
        x_ += static_cast<int>(pixels);
        px_ = p;
        if (x_ == t_.width) NextRow();
        continue;
      }
      Put(src ? *src++ : v, a);
      --n;
    }
  }

  void Put(uint8_t v, uint8_t a) {
    px_[c_] = v;
    // Alpha, done_ and x_ change only with the third byte, so a stream that ends inside a pixel
    // leaves that pixel uncounted.
    if (++c_ < 3) return;
    px_[3] = a;
    c_ = 0;
    px_ += 4;
    ++done_;
    if (++x_ == t_.width) NextRow();
  }

 private:
  void NextRow() {
    x_ = 0;
    if (++y_ == t_.rows) {
      full_ = true;
      return;
    }
    row_ += t_.pitch;
    px_ = row_;
  }

  const PixelTarget& t_;
  uint8_t* row_;
  uint8_t* px_;
  int x_ = 0, y_ = 0, c_ = 0;
  size_t done_ = 0;
  bool full_;
};

// Walks an index-run stream, handing each run to put(index bytes or null, count, alpha).
template <typename Put>
void WalkIndexRuns(const uint8_t* src, size_t size, size_t pixels, Put put) {
  size_t pos = 0, done = 0;
  while (done < pixels && pos < size) {
    uint8_t code = src[pos++];
    if (pos >= size) break;
    if (code == 0 || code == 255) {
      // The count is cut to the pixels still wanted, so put never gets more than the target can
      // hold. A count of 0 still consumes its two bytes, so the loop moves on.
      size_t n = std::min<size_t>(src[pos++], pixels - done);
      if (code == 0) {
        put(nullptr, n, 0);
      } else {
        // A run cut short by the end of the data delivers the bytes that are there. pos is at most
        // size here, so the subtraction cannot wrap.
        n = std::min(n, size - pos);
        put(src + pos, n, 255);
        pos += n;
      }
      done += n;
    } else {
      put(src + pos, 1, code);
      ++pos;
      ++done;
    }
  }
}

}  // namespace

size_t DecodeColourRuns(const uint8_t* src, size_t size, const PixelTarget& dst) {
  ColourCursor cur(dst);
  size_t pos = 0;
  while (!cur.full() && pos < size) {
    uint8_t code = src[pos++];
    if (pos >= size) break;
    if (code == 0) {
      cur.Run(nullptr, src[pos++], 0, 0);
    } else if (code == 255) {
      size_t count = src[pos++];
      // n is limited by the input only; the cursor stops by itself at the end of the target. Bytes
      // it did not take are skipped, which is harmless because the loop then ends.
      size_t n = std::min(count, size - pos);
      cur.Run(src + pos, n, 0, 255);
      pos += n;
    } else {
      cur.Put(src[pos++], code);
    }
  }
  return cur.done();
}

size_t DecodeIndexRunsToPlanes(const uint8_t* src, size_t size, uint8_t* index, uint8_t* alpha, size_t pixels) {
  size_t done = 0;
  WalkIndexRuns(src, size, pixels, [&](const uint8_t* idx, size_t n, uint8_t a) {
    if (idx) {
      std::memcpy(index + done, idx, n);
    } else {
      std::memset(index + done, 0, n);
    }
    std::memset(alpha + done, a, n);
    done += n;
  });
  return done;
}

size_t DecodeIndexRunsToPixels(const uint8_t* src, size_t size, const uint8_t* palette, const PixelTarget& dst) {
  size_t done = 0;
  int x = 0;
  uint8_t* row = dst.bits;
  // Runs ignore row ends, so the column and row are kept outside the callback and carry over from
  // one run to the next.
  WalkIndexRuns(src, size, dst.Pixels(), [&](const uint8_t* idx, size_t n, uint8_t a) {
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* q = palette + 4 * (idx ? idx[i] : 0);
      uint8_t* p = row + 4 * x;
      p[0] = q[0];
      p[1] = q[1];
      p[2] = q[2];
      p[3] = a;
      if (++x == dst.width) {
        x = 0;
        row += dst.pitch;
      }
    }
    done += n;
  });
  return done;
}

void ClearPixelsFrom(const PixelTarget& dst, size_t from) {
  if (dst.width <= 0) return;
  size_t w = static_cast<size_t>(dst.width);
  // With width 10 and from = 23, clearing starts in row 2 at column 3 and covers 7 pixels, then
  // takes each later row whole. If from is the pixel count or more, nothing is cleared.
  for (size_t y = from / w; y < static_cast<size_t>(dst.rows); ++y) {
    size_t x0 = y == from / w ? from % w : 0;
    std::memset(dst.bits + static_cast<ptrdiff_t>(y) * dst.pitch + 4 * x0, 0, 4 * (w - x0));
  }
}

namespace {
inline const uint8_t* FileRow(const uint8_t* src, ptrdiff_t srcPitch, bool bottomUp, int rows, int y) {
  // With 3 rows and bottomUp set, y = 0 reads file row 2 and y = 2 reads file row 0.
  return src + (bottomUp ? rows - 1 - y : y) * srcPitch;
}
}  // namespace

void ExpandRgbRows(const uint8_t* src, ptrdiff_t srcPitch, bool bottomUp, const PixelTarget& dst) {
  for (int y = 0; y < dst.rows; ++y) {
    const uint8_t* s = FileRow(src, srcPitch, bottomUp, dst.rows, y);
    uint8_t* d = dst.bits + y * dst.pitch;
    for (int x = 0; x < dst.width; ++x, s += 3, d += 4) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = 255;
    }
  }
}

void ExpandPal8Rows(const uint8_t* src, ptrdiff_t srcPitch, bool bottomUp, const uint8_t* palette,
                    const PixelTarget& dst) {
  for (int y = 0; y < dst.rows; ++y) {
    const uint8_t* s = FileRow(src, srcPitch, bottomUp, dst.rows, y);
    uint8_t* d = dst.bits + y * dst.pitch;
    for (int x = 0; x < dst.width; ++x, d += 4) {
      const uint8_t* q = palette + 4 * s[x];
      d[0] = q[0];
      d[1] = q[1];
      d[2] = q[2];
      d[3] = 255;
    }
  }
}

void CopyIndexRows(const uint8_t* src, ptrdiff_t srcPitch, bool bottomUp, int width, int rows, uint8_t* plane) {
  for (int y = 0; y < rows; ++y) {
    // Rows are packed at width bytes, so padding counted in srcPitch does not reach the plane.
    std::memcpy(plane + static_cast<size_t>(y) * width, FileRow(src, srcPitch, bottomUp, rows, y), width);
  }
}
