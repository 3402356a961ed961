#include "platform/mov_data_refs.h"

namespace plat {

namespace {

constexpr uint32_t Tag(const char (&s)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8 | static_cast<uint8_t>(s[3]);
}

uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// A movie has a few dozen boxes on the way to its references; a file of many thousands of tiny
// boxes is walked no further.
constexpr int kMaxBoxes = 1 << 16;

struct Box {
  uint32_t type = 0;
  int64_t body = 0;  // where its contents start
  int64_t end = 0;   // one past its last byte, within its parent
};

class Walker {
 public:
  Walker(const ReadAtFn& read, std::vector<MovTrackRefs>* tracks) : read_(read), tracks_(tracks) {}

  bool Fits(int64_t at, int64_t end, void* buf, size_t n) {
    return end - at >= static_cast<int64_t>(n) && read_(at, buf, n) == static_cast<int64_t>(n);
  }

  // The box at `at`, whose parent ends at `end`. Size 0 runs to the parent's end, size 1 is
  // followed by a 64-bit size; a box said to run past its parent is cut at the parent's end (a
  // truncated file). False at the end, for a header that does not fit or an impossible size, or
  // past the budget.
  bool Next(int64_t at, int64_t end, Box* box) {
    if (--budget_ < 0) {
      overBudget_ = true;
      return false;
    }
    uint8_t h[16];
    if (!Fits(at, end, h, 8)) return false;
    uint64_t size = Be32(h);
    int64_t header = 8;
    if (size == 1) {
      if (!Fits(at + 8, end, h + 8, 8)) return false;
      size = static_cast<uint64_t>(Be32(h + 8)) << 32 | Be32(h + 12);
      header = 16;
    } else if (size == 0) {
      size = static_cast<uint64_t>(end - at);
    }
    if (size < static_cast<uint64_t>(header)) return false;
    if (size > static_cast<uint64_t>(end - at)) size = static_cast<uint64_t>(end - at);
    box->type = Be32(h + 4);
    box->body = at + header;
    box->end = at + static_cast<int64_t>(size);
    return true;
  }

  // Each child of `parent` of the given type, in order.
  template <typename Fn>
  void Children(const Box& parent, uint32_t type, Fn&& fn) {
    Box child;
    for (int64_t at = parent.body; Next(at, parent.end, &child); at = child.end)
      if (child.type == type) fn(child);
  }

  bool Walk(int64_t fileSize) {
    Box top;
    for (int64_t at = 0; Next(at, fileSize, &top); at = top.end) {
      if (top.type != Tag("moov")) continue;
      // Only the first movie box counts, as for the demuxer.
      Movie(top);
      break;
    }
    return !overBudget_ && !hidden_;
  }

 private:
  void Movie(const Box& moov) {
    Box child;
    for (int64_t at = moov.body; Next(at, moov.end, &child); at = child.end) {
      if (child.type == Tag("cmov")) hidden_ = true;
      if (child.type == Tag("trak")) Track(child);
    }
  }

  void Track(const Box& trak) {
    MovTrackRefs track;
    Children(trak, Tag("tkhd"), [&](const Box& tkhd) {
      // Version 0 keeps 32-bit times before the id, version 1 64-bit ones.
      uint8_t v[4];
      if (!Fits(tkhd.body, tkhd.end, v, 1)) return;
      const int64_t idAt = tkhd.body + (v[0] == 1 ? 20 : 12);
      if (Fits(idAt, tkhd.end, v, 4)) track.trackId = Be32(v);
    });
    Children(trak, Tag("mdia"), [&](const Box& mdia) {
      Children(mdia, Tag("minf"), [&](const Box& minf) {
        Children(minf, Tag("dinf"), [&](const Box& dinf) {
          Children(dinf, Tag("dref"), [&](const Box& dref) {
            if (!InFile(dref)) track.external = true;
          });
        });
      });
    });
    tracks_->push_back(track);
  }

  // Every entry of the reference is the file itself: flag 1 ("self-contained") set, and for an
  // alias no alias record, which names a file whatever the flag says. An entry that does not fit
  // its box cannot be told to be the file.
  bool InFile(const Box& dref) {
    uint8_t h[12];
    if (!Fits(dref.body, dref.end, h, 8)) return false;
    const uint32_t count = Be32(h + 4);
    if (count == 0) return false;
    int64_t at = dref.body + 8;
    for (uint32_t i = 0; i < count; ++i) {
      if (--budget_ < 0) {
        overBudget_ = true;
        return false;
      }
      if (!Fits(at, dref.end, h, 12)) return false;
      const uint32_t size = Be32(h);
      if (size < 12 || size > dref.end - at) return false;
      const bool selfContained = (Be32(h + 8) & 1) != 0;
      if (!selfContained || (Be32(h + 4) == Tag("alis") && size > 12)) return false;
      at += size;
    }
    return true;
  }

  const ReadAtFn& read_;
  std::vector<MovTrackRefs>* tracks_;
  int budget_ = kMaxBoxes;
  bool overBudget_ = false;
  bool hidden_ = false;
};

}  // namespace

bool ReadMovTrackRefs(const ReadAtFn& read, int64_t fileSize, std::vector<MovTrackRefs>* tracks) {
  tracks->clear();
  if (fileSize < 0) return false;
  return Walker(read, tracks).Walk(fileSize);
}

}  // namespace plat
