// The picture gallery over a started program: its grid of locked and unlocked slots with their
// counts, pages and tabs, the list files' places and damage, and its ends.
#include <filesystem>

#include "base/globals.h"
#include "gfx/CArc.h"
#include "app/cursor_game_pos.h"
#include "screens/CCGMode.h"
#include "tests/screens/gallery_fixture.h"
#include "tests/support/arc_writer.h"
#include "tests/support/png_file.h"

namespace {

using namespace zor_test;

class CGModeTest : public GalleryTest {
 protected:
  // List 0: eleven groups (two pages); group 0 has two pictures of which one is unlocked, group
  // 10 (page 1, slot 1) one unlocked. Lists 1..4: one unlocked group each.
  void WriteLists(int lists = 5) {
    std::vector<CGListEntry> recs = {{"cga_1", 1}, {"cga_2", 1}};
    for (int g = 1; g <= 10; ++g) recs.push_back({"cg" + std::string(1, static_cast<char>('a' + g)) + "_1", static_cast<uint32_t>(g + 1)});
    WriteList("cglist00.dat", WriteCGList(recs));
    for (int l = 1; l < lists; ++l) WriteList("cglist0" + std::to_string(l) + ".dat", WriteCGList({{"cgz_1", 7}}));
    Unlock("CGA_1");  // letter case does not matter
    Unlock("cgk_1");
    Unlock("cgz_1");
  }
};

TEST_F(CGModeTest, TheGridShowsLockedAndUnlockedSlotsWithCountsAcrossPagesAndTabs) {
  Start();
  WriteLists();
  WriteGridPictures("cgm", 2, 2);
  // Page button 1 at (862, 65); tab 1 at (116, 328).
  Timeline("800 move 862 65\n900 click 862 65\n1500 move 116 328\n1600 click 116 328\n2200 move 640 20\n2500 rclick 640 20\n");
  SnapshotsAt({750, 1400, 2400});
  ScreenCalls()->RunCGMode(zor);
  ASSERT_FALSE(snaps[2].empty());
  const auto& a = snaps[0];
  // Page 0: slot 0 unlocked (tinted to half), slot 1 locked, slot 8 locked.
  EXPECT_EQ(At(a, SlotX(0) + 20, SlotY(0) + 100), UnlockedTile(0, 0, 0));
  EXPECT_EQ(At(a, SlotX(1) + 20, SlotY(1) + 100), LockedTile(0));
  EXPECT_EQ(At(a, SlotX(8) + 20, SlotY(8) + 100), LockedTile(0));
  // "1/2" in white ends 4 pixels inside the tile's right edge; a locked slot has no count.
  auto whiteIn = [&](const std::vector<uint32_t>& s, int slot) {
    int right = SlotX(slot) + 256 - 4;
    for (int y = SlotY(slot) + 2; y < SlotY(slot) + 22; ++y)
      for (int x = right - 27; x < right + 4; ++x)
        if ((At(s, x, y) & 0xF0F0F0) == 0xF0F0F0) return x < right;
    return false;
  };
  EXPECT_TRUE(whiteIn(a, 0));
  EXPECT_FALSE(whiteIn(a, 1));
  // Two pages: the current one pressed, the other normal, no third; the tabs likewise.
  EXPECT_EQ(At(a, 800, 60), ChipOver(0, 480));
  EXPECT_EQ(At(a, 848, 60), ChipOver(0, 384));
  EXPECT_EQ(At(a, 900, 60), Rgb(GalleryTest::Back(0)));
  EXPECT_EQ(At(a, 10, 150), ChipOver(0, 256));
  EXPECT_EQ(At(a, 10, 300), ChipOver(0, 0));
  // Tab 3's images run past the parts picture's right edge and tab 4's lie wholly outside it:
  // what lies outside is not drawn.
  EXPECT_EQ(At(a, 10, 470), ChipOver(0, 0));
  EXPECT_EQ(At(a, 100, 470), Rgb(GalleryTest::Back(0)));
  EXPECT_EQ(At(a, 10, 590), Rgb(GalleryTest::Back(0)));
  ASSERT_TRUE(WritePng(dir / "gallery_page.png",
                       reinterpret_cast<const uint8_t*>(a.data()), 1280, 720, 5120));

  // Page 1: group 9 locked, group 10 unlocked, the rest of the page empty.
  const auto& b = snaps[1];
  EXPECT_EQ(At(b, SlotX(0) + 20, SlotY(0) + 100), LockedTile(0));
  EXPECT_EQ(At(b, SlotX(1) + 20, SlotY(1) + 100), UnlockedTile(0, 1, 1));
  EXPECT_EQ(At(b, SlotX(2) + 20, SlotY(2) + 100), Rgb(GalleryTest::Back(0)));
  EXPECT_EQ(At(b, 848, 60), ChipOver(0, 480));
  EXPECT_TRUE(whiteIn(b, 1));

  // List 1: its own background and thumbnails, one page and so no page buttons.
  const auto& c = snaps[2];
  EXPECT_EQ(At(c, 1200, 700), Rgb(GalleryTest::Back(1)));
  EXPECT_EQ(At(c, SlotX(0) + 20, SlotY(0) + 100), UnlockedTile(1, 0, 0));
  EXPECT_EQ(At(c, 800, 60), Rgb(GalleryTest::Back(1)));
  EXPECT_EQ(At(c, 10, 300), ChipOver(1, 256));
  EXPECT_EQ(At(c, 10, 150), ChipOver(1, 0));

  // Cancel fades back to the game's picture.
  EXPECT_EQ(Vs4At(300, 200), ScenePixel(300, 200));
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
  EXPECT_EQ(zor->m_bModalRunning, 0);
}

TEST_F(CGModeTest, WithOneListAndOnePageNoTabOrPageButtonIsDrawnOrHit) {
  Start();
  WriteList("cglist00.dat", WriteCGList({{"cga_1", 1}, {"cga_2", 2}}));
  Unlock("cga_2");
  WriteGridPictures("cgm", 1, 1);
  // A click on where tab 0 and page button 0 would be changes nothing; the return button ends.
  Timeline("600 move 100 150\n700 click 100 150\n900 move 800 60\n1000 click 800 60\n1300 move 95 638\n1400 click 95 638\n");
  SnapshotsAt({550, 1250});
  ScreenCalls()->RunCGMode(zor);
  ASSERT_FALSE(snaps[1].empty());
  EXPECT_EQ(At(snaps[0], 10, 150), Rgb(GalleryTest::Back(0)));
  EXPECT_EQ(At(snaps[0], 800, 60), Rgb(GalleryTest::Back(0)));
  EXPECT_EQ(snaps[0], snaps[1]);
  EXPECT_EQ(At(snaps[0], SlotX(1) + 20, SlotY(1) + 100), UnlockedTile(0, 0, 1));
  EXPECT_EQ(At(snaps[0], SlotX(2) + 20, SlotY(2) + 100), Rgb(GalleryTest::Back(0)));
  EXPECT_EQ(Vs4At(300, 200), ScenePixel(300, 200));
}

TEST_F(CGModeTest, ListsComeFromTheScriptArchiveWhenNoLooseFileExists) {
  Start();
  WriteGridPictures("cgm", 1, 1);
  // The game folder's archive holds list 0; a loose list 1 beside the program counts as a tab.
  ASSERT_TRUE(WriteArchiveFile(dir / "SCR.QVA", {{"cglist00.dat", WriteCGList({{"cga_1", 1}})}}));
  CArc arc;
  ASSERT_EQ(arc.Open((std::string(g_szBaseDir) + "\\SCR.QVA").c_str(), 0), 1);
  CArc* kept = g_pScrArc;
  g_pScrArc = &arc;
  WriteList("cglist01.dat", WriteCGList({{"cga_1", 1}}));
  Unlock("cga_1");
  Timeline("600 rclick 640 20\n");
  SnapshotsAt({550});
  ScreenCalls()->RunCGMode(zor);
  ASSERT_FALSE(snaps[0].empty());
  EXPECT_EQ(At(snaps[0], SlotX(0) + 20, SlotY(0) + 100), UnlockedTile(0, 0, 0));
  EXPECT_EQ(At(snaps[0], 10, 150), ChipOver(0, 256));  // two tabs
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
  g_pScrArc = kept;
}

TEST_F(CGModeTest, AMissingListOrPictureEndsTheScreenAndTheGameGoesOn) {
  struct Case {
    const char* what;
    bool list;
    const char* removed;     // a picture taken away
    const char* message;     // the box shown, or null
  } cases[] = {
      {"no list", false, nullptr, "cglist.datのファイルデータ取得に失敗しました。"},
      {"no background", true, "cgm_bk0.bmp", nullptr},
      {"no thumbnails", true, "cgm000.bmp", nullptr},
      {"no locked tile", true, "cgm_no.abm", nullptr},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir / "cglist00.dat");
    if (c.list) WriteList("cglist00.dat", WriteCGList({{"cga_1", 1}}));
    WriteGridPictures("cgm", 1, 1);
    if (c.removed) std::filesystem::remove(dir / ("grp/" + std::string(c.removed)));
    plat::headless::TakeBoxes();
    ScreenCalls()->RunCGMode(zor);
    auto boxes = plat::headless::TakeBoxes();
    if (c.message) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].caption, "メッセージ");
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(zor->m_bModalRunning, 0);
    EXPECT_EQ(Vs4At(300, 200), ScenePixel(300, 200));
  }
}

TEST_F(CGModeTest, ADamagedListIsReportedAndShownAsFarAsItHolds) {
  Start();
  WriteGridPictures("cgm", 1, 1);
  // Three records claimed, two present, five groups claimed; the second name leaves grp\.
  std::vector<uint8_t> bytes = WriteCGList({{"cga_1", 1}, {"../cgb", 2}}, 5);
  bytes[bytes.size() - 8] = 3;
  WriteList("cglist00.dat", bytes);
  Unlock("cga_1");
  Unlock("../cgb");
  Timeline("600 rclick 640 20\n");
  SnapshotsAt({550});
  ScreenCalls()->RunCGMode(zor);
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "cglist00.dat の内容が壊れています。読めた部分だけを表示します。");
  ASSERT_FALSE(snaps[0].empty());
  EXPECT_EQ(At(snaps[0], SlotX(0) + 20, SlotY(0) + 100), UnlockedTile(0, 0, 0));
  EXPECT_EQ(At(snaps[0], SlotX(1) + 20, SlotY(1) + 100), LockedTile(0));  // never unlocked
  EXPECT_EQ(At(snaps[0], SlotX(2) + 20, SlotY(2) + 100), Rgb(GalleryTest::Back(0)));
}

}  // namespace

namespace {

using namespace zor_test;

TEST_F(CGModeTest, TheArrowKeysWarpTheCursorToTheirTargetsCentre) {
  Start();
  struct Case {
    const char* what;
    int pages, page, items;
    int from;        // the hovered row (255 none)
    void (CCGMode::*key)();
    int to;          // the row whose centre the cursor reaches, or -1: it stays
  } cases[] = {
      {"none to slot 1", 2, 0, 13, 255, &CCGMode::OnRight, 21},
      {"first tab up", 2, 0, 13, 0, &CCGMode::OnUp, -1},
      {"tab down", 2, 0, 13, 0, &CCGMode::OnDown, 1},
      {"last tab down to return", 2, 0, 13, 2, &CCGMode::OnDown, 20},
      {"tab right", 2, 0, 13, 1, &CCGMode::OnRight, 21},
      {"tab left", 2, 0, 13, 1, &CCGMode::OnLeft, -1},
      {"first page left", 2, 0, 13, 10, &CCGMode::OnLeft, -1},
      {"page right", 2, 0, 13, 10, &CCGMode::OnRight, 11},
      {"last page right", 2, 0, 13, 11, &CCGMode::OnRight, -1},
      {"page down", 2, 0, 13, 11, &CCGMode::OnDown, 21},
      {"return up, full page", 2, 0, 13, 20, &CCGMode::OnUp, 29},
      {"return up, four slots", 2, 1, 13, 20, &CCGMode::OnUp, 23},
      {"return right", 2, 1, 13, 20, &CCGMode::OnRight, 21},
      {"top slot up to the page", 2, 1, 13, 21, &CCGMode::OnUp, 11},
      {"top slot up, one page", 1, 0, 5, 21, &CCGMode::OnUp, -1},
      {"slot up", 2, 0, 13, 24, &CCGMode::OnUp, 21},
      {"slot down", 2, 0, 13, 21, &CCGMode::OnDown, 24},
      {"slot down to a missing slot", 2, 1, 13, 22, &CCGMode::OnDown, 20},
      {"bottom slot down", 2, 0, 13, 27, &CCGMode::OnDown, 20},
      {"left column left", 2, 0, 13, 24, &CCGMode::OnLeft, -1},
      {"slot right", 2, 0, 13, 22, &CCGMode::OnRight, 23},
      {"right column right", 2, 0, 13, 23, &CCGMode::OnRight, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCGMode cg;
    cg.m_nListCount = 3;
    cg.m_nPageCount = c.pages;
    cg.m_nPage = c.page;
    cg.m_nItems = c.items;
    cg.ScanButtons();
    cg.m_nHover = c.from;
    SetCursorGamePosXY(&g_cApp, 5, 5);
    (cg.*c.key)();
    int x = 0, y = 0;
    GetCursorGamePosXY(&g_cApp, &x, &y);
    if (c.to < 0) {
      EXPECT_EQ(x, 5);
      EXPECT_EQ(y, 5);
    } else {
      const ModeButton& b = cg.m_Buttons[c.to];
      EXPECT_EQ(x, b.x + b.w / 2);
      EXPECT_EQ(y, b.y + b.h / 2);
    }
  }
}

}  // namespace
