#include "platform/dirty_rects.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

int64_t Area(const RECT& r) {
  return r.right > r.left && r.bottom > r.top ? int64_t{r.right - r.left} * (r.bottom - r.top) : 0;
}

RECT Union(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Covers(const RECT& outer, const RECT& r) {
  return outer.left <= r.left && outer.top <= r.top && outer.right >= r.right && outer.bottom >= r.bottom;
}

// The runs of changed rows of one copy, each grown by its rows' changed spans.
class ChangedRuns {
 public:
  ChangedRuns(int x, int y, std::vector<RECT>* out) : x_(x), y_(y), out_(out) {}
  ~ChangedRuns() { Close(); }
  void Row(int y, int first, int last) {  // pixels first..last (inclusive) of row y differ
    if (open_ && run_.bottom == y) {
      run_.left = std::min<LONG>(run_.left, first);
      run_.right = std::max<LONG>(run_.right, last + 1);
      run_.bottom = y + 1;
      return;
    }
    Close();
    run_ = {first, y, last + 1, y + 1};
    open_ = true;
  }

 private:
  void Close() {
    if (open_) AddDirtyRect(out_, {x_ + run_.left, y_ + run_.top, x_ + run_.right, y_ + run_.bottom});
    open_ = false;
  }
  int x_, y_;
  std::vector<RECT>* out_;
  RECT run_ = {0, 0, 0, 0};
  bool open_ = false;
};

}  // namespace

void CopyChanged(uint32_t* dst, int dstPitch, const uint8_t* src, int64_t srcPitch, int w, int h, int x, int y,
                 std::vector<RECT>* changed) {
  ChangedRuns runs(x, y, changed);
  const size_t bytes = static_cast<size_t>(w) * 4;
  for (int j = 0; j < h; ++j) {
    uint32_t* d = dst + static_cast<int64_t>(j) * dstPitch;
    const uint8_t* s = src + j * srcPitch;
    if (std::memcmp(d, s, bytes) == 0) continue;
    // The row's changed span, read through memcpy: the source rows need not be aligned. Whole
    // blocks are compared first, from either end, and only the block where the change starts or
    // ends pixel by pixel.
    constexpr int kBlock = 16;
    int first = 0, last = w - 1;
    while (first + kBlock <= w && std::memcmp(d + first, s + first * 4, kBlock * 4) == 0) first += kBlock;
    uint32_t px;
    while (std::memcpy(&px, s + first * 4, 4), px == d[first]) ++first;
    while (last - kBlock + 1 > first && std::memcmp(d + last - kBlock + 1, s + (last - kBlock + 1) * 4, kBlock * 4) == 0)
      last -= kBlock;
    while (std::memcpy(&px, s + last * 4, 4), px == d[last]) --last;
    std::memcpy(d + first, s + first * 4, static_cast<size_t>(last - first + 1) * 4);
    runs.Row(j, first, last);
  }
}

void FillChanged(uint32_t* dst, int dstPitch, uint32_t px, int w, int h, int x, int y, std::vector<RECT>* changed) {
  ChangedRuns runs(x, y, changed);
  for (int j = 0; j < h; ++j) {
    uint32_t* d = dst + static_cast<int64_t>(j) * dstPitch;
    int first = 0, last = w - 1;
    while (first < w && d[first] == px) ++first;
    if (first == w) continue;
    while (d[last] == px) --last;
    std::fill(d + first, d + last + 1, px);
    runs.Row(j, first, last);
  }
}

void AddDirtyRect(std::vector<RECT>* rects, const RECT& r) {
  if (Area(r) == 0) return;
  for (const RECT& o : *rects)
    if (Covers(o, r)) return;
  rects->push_back(r);
  if (rects->size() <= kMaxDirtyRects) return;
  RECT u = rects->front();
  for (const RECT& o : *rects) u = Union(u, o);
  rects->assign(1, u);
}

std::vector<RECT> PlanUploads(const std::vector<RECT>& rects, int w, int h) {
  std::vector<RECT> out;
  for (RECT r : rects) {
    r = {std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, w), std::min<LONG>(r.bottom, h)};
    if (Area(r) > 0) out.push_back(r);
  }
  // Each upload has a fixed cost besides its pixels (about a 64 x 64 block's worth), and the
  // rectangles of one frame may overlap: merge the pair whose union wastes least while the waste
  // is below that cost or while there are too many.
  constexpr int64_t kUploadCost = 64 * 64;
  while (out.size() > 1) {
    size_t bi = 0, bj = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < out.size(); ++i)
      for (size_t j = i + 1; j < out.size(); ++j) {
        int64_t waste = Area(Union(out[i], out[j])) - Area(out[i]) - Area(out[j]);
        if (waste < best) {
          best = waste;
          bi = i;
          bj = j;
        }
      }
    if (best > kUploadCost && out.size() <= kMaxUploads) break;
    out[bi] = Union(out[bi], out[bj]);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  return out;
}

}  // namespace plat
