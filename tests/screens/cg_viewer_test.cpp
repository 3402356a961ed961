// The picture gallery's viewer: the cross-fade from black, the scroll of each mode, an animated
// picture playing over its first frame, a small picture centred on black, the stepping through
// a group's unlocked pictures and the way back to the grid.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "screens/CCGMode.h"
#include "screens/screen_runner.h"
#include "tests/screens/gallery_fixture.h"
#include "tests/support/open_watch.h"
#include "tests/support/png_file.h"

namespace {

using namespace zor_test;

// A picture whose every pixel tells its position: blue the column, green the row (mod 256).
Rgba Coded(int x, int y) { return {static_cast<uint8_t>(x & 255), static_cast<uint8_t>(y & 255), 99, 0}; }
Pixels CodedPixels(int w, int h) {
  Pixels p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[y * w + x] = Coded(x, y);
  return p;
}
std::string Hex(const std::vector<uint32_t>& v) {
  std::string out;
  char b[16];
  for (uint32_t x : v) {
    std::snprintf(b, sizeof b, "%06X ", x);
    out += b;
  }
  return out;
}
uint32_t CodedAt(int x, int y) { return Rgb(Coded(x, y)); }

// Frame f's pixel over frame 0's (o = b + ((s - b) * a >> 8), alpha 255).
uint32_t OverFrame(const Rgba& s, const Rgba& b) {
  int sc[3] = {s.b, s.g, s.r}, bc[3] = {b.b, b.g, b.r};
  uint32_t out = 0;
  for (int i = 0; i < 3; ++i) out |= static_cast<uint32_t>(bc[i] + ((sc[i] - bc[i]) * 255 >> 8)) << (8 * i);
  return out;
}

class CGViewerTest : public GalleryTest {
 protected:
  // One group of the records given (group id `group`), its unlocked names, the pictures.
  void OpenGroup(const std::vector<CGListEntry>& recs, std::initializer_list<const char*> unlocked) {
    WriteList("cglist00.dat", WriteCGList(recs));
    for (const char* n : unlocked) Unlock(n);
    WriteGridPictures("cgm", 1, 1);
  }
  // The distinct values of (x, y) over every pump, and a snapshot at a time.
  void Track(std::vector<std::pair<int, int>> points, plat::DWORD snapAt = 0) {
    plat::DWORD base = plat::GetTickCount();
    seen.assign(points.size(), {});
    snap.clear();
    screensRec.onPump = [this, points, base, snapAt] {
      for (size_t i = 0; i < points.size(); ++i) {
        uint32_t v = Vs4At(points[i].first, points[i].second) & 0xFFFFFF;
        if (seen[i].empty() || seen[i].back() != v) seen[i].push_back(v);
      }
      if (snapAt && snap.empty() && plat::GetTickCount() - base >= snapAt) snap = Snapshot();
    };
  }
  // Slot 0 chosen at 700 ms, the viewer left by cancel at `leave`, the gallery 800 ms later.
  void ChooseSlot0(int leave) {
    Timeline("600 move 300 200\n700 click 300 200\n" + std::to_string(leave) + " rclick 300 200\n" +
             std::to_string(leave + 800) + " rclick 300 200\n");
  }
  std::vector<std::vector<uint32_t>> seen;
  std::vector<uint32_t> snap;
};

TEST_F(CGViewerTest, APictureCrossFadesInFromBlackAndScrollsByItsGroupsMode) {
  struct Case {
    const char* what;
    uint32_t group;
    std::vector<uint32_t> (*positions)();  // the top-left pixel's values in order
  } cases[] = {
      // Group 1 is not in the scroll table: top to bottom, 4 pixels a step.
      {"top down", 1, [] {
         std::vector<uint32_t> v;
         for (int y = 0; y <= 40; y += 4) v.push_back(CodedAt(0, y));
         return v;
       }},
      {"bottom up", 101, [] {
         std::vector<uint32_t> v;
         for (int y = 40; y >= 0; y -= 4) v.push_back(CodedAt(0, y));
         return v;
       }},
      {"150 is not in the table", 150, [] {
         std::vector<uint32_t> v;
         for (int y = 0; y <= 40; y += 4) v.push_back(CodedAt(0, y));
         return v;
       }},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenGroup({{"cgv_1", c.group}}, {"cgv_1"});
    WriteGrp("cgv_1.bmp", WriteBmp24(1280, 760, CodedPixels(1280, 760)));
    ChooseSlot0(2500);
    Track({{0, 0}});
    ScreenCalls()->RunCGMode(zor);
    // The grid goes to black, the picture's start window cross-fades in step by step.
    const uint32_t start = c.positions()[0];
    std::vector<uint32_t> fade = {0};
    uint32_t prev = 0;
    for (int a = 32; a <= 224; a += 32) fade.push_back(prev = CrossFade(a, start, prev) & 0xFFFFFF);
    if (fade.back() != start) fade.push_back(start);
    EXPECT_TRUE(InOrder(seen[0], fade)) << ::testing::PrintToString(seen[0]) << " want " << ::testing::PrintToString(fade);
    EXPECT_TRUE(InOrder(seen[0], c.positions()));
    EXPECT_TRUE(plat::headless::TakeBoxes().empty());
  }
}

TEST_F(CGViewerTest, EachScrollModeMovesFourPixelsAStepToItsFarEdge) {
  struct Case {
    int mode;
    int x0, y0, dx, dy, steps;
  } cases[] = {{0, 0, 0, 0, 4, 10}, {1, 0, 40, 0, -4, 10}, {2, 0, 0, 4, 0, 10}, {3, 40, 0, -4, 0, 10}};
  Start();
  const std::vector<uint8_t> file = WriteBmp24(1320, 760, CodedPixels(1320, 760));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CCGMode cg;
    cg.m_hWnd = g_hWnd;
    cg.m_bLoop = 1;
    cg.m_nResult = 0;
    cg.m_pFadeTable = &zor->m_byFadeTable[0][0];
    ASSERT_TRUE(AttachView(&cg.m_ScreenView, Vs4Desc()));
    ASSERT_EQ(cg.m_AlbumSurface.Create(1, 1280, 720, nullptr), 0);
    auto* copy = static_cast<uint8_t*>(std::malloc(file.size()));
    std::memcpy(copy, file.data(), file.size());
    ASSERT_EQ(AnimImageDecode(&cg.m_ViewImage, copy, file.size()), 1);
    cg.m_nScrollMode = c.mode;
    Track({{0, 0}});
    cg.ScrollPicture(false);
    std::vector<uint32_t> want;
    for (int k = 1; k <= c.steps; ++k) want.push_back(CodedAt(c.x0 + k * c.dx, c.y0 + k * c.dy));
    EXPECT_EQ(seen[0].back(), want.back());
    EXPECT_TRUE(InOrder(seen[0], want));
    EXPECT_EQ(seen[0].size(), want.size() + 1);  // every step seen once, nothing in between
    cg.m_AlbumSurface.Release();
  }
}

TEST_F(CGViewerTest, AnAnimatedPictureStepsItsFramesOverFrameZeroEvery33Ms) {
  Start();
  const Rgba colours[4] = {{10, 20, 30, 255}, {200, 20, 30, 255}, {10, 200, 30, 255}, {10, 20, 200, 255}};
  AnimSpec spec;
  spec.kind = 3;
  spec.width = 1280;
  spec.height = 720;
  for (const Rgba& c : colours) spec.frames.push_back(Solid(1280, 720, c));
  // A frame number past the four frames shows the first frame.
  spec.steps = {{0, {0, 1, 2, 3, 9}}};
  OpenGroup({{"cgan", 4}}, {"cgan"});
  WriteGrp("cgan.abm", WriteAbmAnim(spec));
  ChooseSlot0(2500);
  Track({{5, 5}});
  ScreenCalls()->RunCGMode(zor);
  const uint32_t f0 = Rgb(colours[0]);
  std::vector<uint32_t> cycle;
  for (int round = 0; round < 3; ++round)
    for (int f : {0, 1, 2, 3, 0}) cycle.push_back(f == 0 ? f0 : OverFrame(colours[f], colours[0]));
  EXPECT_TRUE(InOrder(seen[0], cycle));
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

TEST_F(CGViewerTest, TheViewerStartsAtTheFirstUnlockedPictureStepsByDecideAndReturnsToTheGrid) {
  Start();
  // The group's first two pictures are locked (their files need not exist); the third is
  // smaller than the screen and stands centred on black; the fourth is locked; the fifth fills
  // the screen.
  OpenGroup({{"cgs_1", 5}, {"cgs_2", 5}, {"cgs_3", 5}, {"cgs_4", 5}, {"cgs_5", 5}}, {"cgs_3", "cgs_5"});
  WriteGrp("cgs_3.bmp", WriteBmp24(640, 360, Solid(640, 360, {50, 60, 70, 0})));
  WriteGrp("cgs_5.bmp", WriteBmp24(1280, 720, Solid(1280, 720, {150, 160, 170, 0})));
  Timeline("600 move 300 200\n700 click 300 200\n1800 click 300 200\n3200 click 300 200\n4400 rclick 300 200\n");
  Track({{0, 0}, {640, 360}, {SlotX(0) + 20, SlotY(0) + 100}}, 1500);
  ScreenCalls()->RunCGMode(zor);
  ASSERT_FALSE(snap.empty());
  ASSERT_TRUE(WritePng(dir / "gallery_viewer.png",
                       reinterpret_cast<const uint8_t*>(snap.data()), 1280, 720, 5120));
  EXPECT_EQ(At(snap, 0, 0), 0u);
  EXPECT_EQ(At(snap, 319, 179), 0u);
  EXPECT_EQ(At(snap, 320, 180), 0x46'3C'32u);
  EXPECT_EQ(At(snap, 959, 539), 0x46'3C'32u);
  EXPECT_EQ(At(snap, 960, 540), 0u);
  // Then the fifth picture, then (no further picture) through black back to the grid.
  EXPECT_TRUE(InOrder(seen[1], {0x46'3C'32u, 0xAA'A0'96u, Rgb(GalleryTest::Back(0))})) << Hex(seen[1]);
  const uint32_t hovered = UnlockedTile(0, 0, 0, 64);  // the cursor stays on the slot
  EXPECT_TRUE(InOrder(seen[2], {hovered, 0xAA'A0'96u, hovered})) << Hex(seen[2]);
  EXPECT_EQ(Vs4At(SlotX(0) + 20, SlotY(0) + 100) & 0xFFFFFF, ScenePixel(SlotX(0) + 20, SlotY(0) + 100) & 0xFFFFFF);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

TEST_F(CGViewerTest, AnUnlockedPictureWithoutItsFileEndsTheGallery) {
  Start();
  OpenGroup({{"cgm_1", 1}}, {"cgm_1"});
  Timeline("600 move 300 200\n700 click 300 200\n");
  ScreenCalls()->RunCGMode(zor);
  EXPECT_EQ(zor->m_bModalRunning, 0);
  EXPECT_EQ(Vs4At(300, 200), ScenePixel(300, 200));
}

TEST_F(CGViewerTest, ALockedSlotOpensNothing) {
  Start();
  OpenGroup({{"cgl_1", 1}}, {});
  Timeline("600 move 300 200\n700 click 300 200\n1500 rclick 300 200\n");
  Track({{SlotX(0) + 20, SlotY(0) + 100}}, 1400);
  ScreenCalls()->RunCGMode(zor);
  // The grid is redrawn with the slot hovered; it never went to black.
  ASSERT_FALSE(snap.empty());
  EXPECT_EQ(At(snap, SlotX(0) + 20, SlotY(0) + 100), LockedTile(0, 64));
  EXPECT_EQ(At(snap, 640, 20), Rgb(GalleryTest::Back(0)));
}

// A record of a list file naming a picture outside the pictures folder through bytes that do not
// convert (".<0xFF>." would become "..") is never opened: the files beside grp\ stay unread.
TEST_F(CGViewerTest, AListRecordLeadingOutOfThePicturesFolderOpensNothingThere) {
  Start();
  for (const char* ext : {"", ".bmp", ".abm", ".cmp"})
    ASSERT_TRUE(WriteFileBytes(dir / (std::string("SECRET") + ext), WriteBmp24(8, 8, Solid(8, 8, {1, 2, 3, 255}))));
  const std::string name = ".\xFF.\\SECRET";
  OpenGroup({{name, 1}, {name + ".bmp", 1}}, {name.c_str(), (name + ".bmp").c_str()});
  OpenWatch watch(dir.path());
  ASSERT_TRUE(watch.Ready());
  Timeline("600 move 300 200\n700 click 300 200\n1500 rclick 300 200\n2300 rclick 300 200\n");
  ScreenCalls()->RunCGMode(zor);
  for (const std::string& opened : watch.Opened()) EXPECT_NE(opened.rfind("SECRET", 0), 0u) << opened;
  EXPECT_EQ(zor->m_bModalRunning, 0);
}

}  // namespace
