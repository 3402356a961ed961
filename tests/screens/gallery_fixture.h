#pragma once
// The galleries over a started program: their list files beside the program and their pictures
// in grp\, all made by the writers, with colours that tell every part of the grid apart.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "script/named_node.h"
#include "script/script_lists.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/gallery_list_writer.h"
#include "tests/support/picture_writer.h"

namespace zor_test {

// A slot's rectangle (0..8, reading order).
inline int SlotX(int s) { return std::array{240, 530, 820}[s % 3]; }
inline int SlotY(int s) { return std::array{132, 329, 528}[s / 3]; }

inline Pixels Solid(int w, int h, Rgba c) { return Pixels(static_cast<size_t>(w) * h, c); }
inline uint32_t Rgb(const Rgba& c) { return c.b | (c.g << 8) | (c.r << 16); }

class GalleryTest : public ScreensTest {
 protected:
  // The scene picture (vs3), which a gallery puts back when it ends, is the game's picture too.
  void Start() {
    ScreensTest::Start();
    if (g_pVs3Bits) std::memcpy(g_pVs3Bits, g_pVs4Bits, 1280 * 720 * 4);
  }
  // The parts picture: the tab images' bands (normal rows 0..127, hover 128..255, pressed
  // 256..383) and the page and return buttons' bands (384.., 432.., 480..), one colour each.
  static Rgba ChipBand(int y) {
    static const Rgba bands[6] = {{10, 200, 10, 255}, {20, 210, 20, 255}, {30, 220, 30, 255},
                                  {200, 10, 200, 255}, {210, 20, 210, 255}, {220, 30, 220, 255}};
    int band = y < 384 ? y / 128 : 3 + (y - 384) / 48;
    return bands[band > 5 ? 5 : band];
  }
  static Rgba Back(int list) { return {static_cast<uint8_t>(20 + 10 * list), 30, 40, 0}; }
  static Rgba Thumb(int list, int page, int tile) {
    return {static_cast<uint8_t>(100 + 10 * tile), static_cast<uint8_t>(50 + 40 * page), static_cast<uint8_t>(150 + 20 * list), 0};
  }
  static Rgba Locked() { return {90, 80, 70, 255}; }

  // The grid's pictures under a prefix ("cgm" or "hm") for the lists and pages given.
  void WriteGridPictures(const std::string& prefix, int lists, int pages) {
    const std::string bk = prefix == "cgm" ? "cgm_bk" : "hm_bk";
    Pixels chip(696 * 528);
    for (int y = 0; y < 528; ++y)
      for (int x = 0; x < 696; ++x) chip[y * 696 + x] = ChipBand(y);
    WriteGrp(prefix + "_cp.abm", WriteAbm32(696, 528, chip));
    WriteGrp(prefix + "_no.abm", WriteAbm32(256, 144, Solid(256, 144, Locked())));
    for (int l = 0; l < lists; ++l) {
      WriteGrp(bk + std::to_string(l) + ".bmp", WriteBmp24(1280, 720, Solid(1280, 720, Back(l))));
      for (int p = 0; p < pages; ++p) {
        Pixels sheet(768 * 432);
        for (int y = 0; y < 432; ++y)
          for (int x = 0; x < 768; ++x) sheet[y * 768 + x] = Thumb(l, p, (y / 144) * 3 + x / 256);
        char name[32];
        std::snprintf(name, sizeof name, "%s%d%02d.bmp", prefix.c_str(), l, p);
        WriteGrp(name, WriteBmp24(768, 432, sheet));
      }
    }
  }
  void WriteList(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(WriteFileBytes(dir / name, bytes));
  }
  static void Unlock(const char* name) {
    int32_t v = 0;  // the value does not matter
    NamedListAppend(name, g_pGlobalVars, '%', &v);
  }

  // The grid's expected colours.
  static uint32_t UnlockedTile(int list, int page, int tile, int k = 128) {
    Rgba t = Thumb(list, page, tile);
    uint32_t out = 0;
    int c[3] = {t.b, t.g, t.r};
    for (int i = 0; i < 3; ++i) out |= static_cast<uint32_t>(c[i] + ((0 - c[i]) * k >> 8)) << (8 * i);
    return out;
  }
  static uint32_t LockedTile(int list, int k = 128) {
    Rgba l = Locked();
    auto tint = [k](int c) { return static_cast<uint8_t>(c + ((0 - c) * k >> 8)); };
    Rgba dark{tint(l.b), tint(l.g), tint(l.r), 255};
    return Over(Rgb(Back(list)), dark) & 0xFFFFFF;
  }
  static uint32_t ChipOver(int list, int y) { return Over(Rgb(Back(list)), ChipBand(y)) & 0xFFFFFF; }

  std::vector<uint32_t> Snapshot() const {
    return std::vector<uint32_t>(reinterpret_cast<const uint32_t*>(g_pVs4Bits),
                                 reinterpret_cast<const uint32_t*>(g_pVs4Bits) + 1280 * 720);
  }
  static uint32_t At(const std::vector<uint32_t>& s, int x, int y) { return s[y * 1280 + x] & 0xFFFFFF; }

  // Snapshots of the whole screen once the clock passes each time (ms after the call).
  void SnapshotsAt(std::vector<plat::DWORD> times) {
    plat::DWORD base = plat::GetTickCount();
    snaps.assign(times.size(), {});
    screensRec.onPump = [this, base, times] {
      for (size_t i = 0; i < times.size(); ++i)
        if (snaps[i].empty() && plat::GetTickCount() - base >= times[i]) snaps[i] = Snapshot();
    };
  }
  std::vector<std::vector<uint32_t>> snaps;
};

// True when want appears in seen in order (other values may come between).
inline bool InOrder(const std::vector<uint32_t>& seen, const std::vector<uint32_t>& want) {
  size_t j = 0;
  for (uint32_t v : seen)
    if (j < want.size() && v == want[j]) ++j;
  return j == want.size();
}

}  // namespace zor_test
