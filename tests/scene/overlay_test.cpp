// The scrolling overlay's fades and wrap-around, the colour filter of `mono`, and the name-window
// and message-cell pictures.
#include <gtest/gtest.h>

#include "script/commands.h"
#include "scene/scene_pictures.h"
#include "tests/scene/scene_test_util.h"

namespace zor_test {
namespace {

using Overlay = SceneTest;

// Column c of the picture has blue c % 251 and green c / 251, fully opaque.
Pixels ColumnCoded(int w, int h) {
  // Blue and green together identify a column: 1290 gives blue 35 and green 5, since 5 * 251 + 35
  // = 1290. Red only tells rows apart within a run of seven, which is enough to catch a seam that
  // is a few rows off.
  Pixels p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[y * w + x] = Rgba{uint8_t(x % 251), uint8_t(x / 251), uint8_t(y % 7), 255};
  return p;
}

// Each step in adds a quarter of what is missing to 255, rounded down: 1 + 254 / 4 = 64, then 64 +
// 191 / 4 = 111. Each step out takes off a quarter of the alpha itself: 252 - 63 = 189, then 189 -
// 47 = 142.
TEST_F(Overlay, FadesInByQuartersAndOutToOff) {
  WritePicture("ov.abm", WriteAbm32(1280, 720, ColumnCoded(1280, 720)));
  g_cOverlay.Open("ov");
  ASSERT_EQ(g_cOverlay.m_nState, 1);
  ASSERT_EQ(g_cOverlay.m_nAlpha, 1);
  CBuffer* target = ScreenPixels(g_pVs2);
  std::vector<int> in;
  for (int i = 0; i < 16; ++i) {
    g_cOverlay.Update(target, 1);
    in.push_back(g_cOverlay.m_nAlpha);
  }
  EXPECT_EQ(in, (std::vector<int>{64, 111, 147, 174, 194, 209, 220, 228, 234, 239, 243, 246, 248, 249, 250, 251}));
  for (int i = 0; i < 10; ++i) g_cOverlay.Update(target, 1);
  EXPECT_EQ(g_cOverlay.m_nAlpha, 252);  // a quarter of the remaining 3 is 0
  g_cOverlay.Update(target, 0);          // without the update flag the alpha stays
  EXPECT_EQ(g_cOverlay.m_nAlpha, 252);

  // State 2 is the fade out, and it starts from the alpha reached above, 252.
  g_cOverlay.m_nState = 2;
  std::vector<int> out;
  // The limit of 40 steps keeps a fade that never ends from hanging the test.
  while (g_cOverlay.m_nState != 0 && out.size() < 40) {
    g_cOverlay.Update(target, 1);
    out.push_back(g_cOverlay.m_nAlpha);
  }
  // After 16 a quarter less would be 12, but the overlay goes straight to 0 and switches itself
  // off in the same step.
  EXPECT_EQ(out, (std::vector<int>{189, 142, 107, 81, 61, 46, 35, 27, 21, 16, 0}));
  EXPECT_EQ(g_cOverlay.m_nState, 0);
}

TEST_F(Overlay, WrapsAroundInUpToFourPieces) {
  WritePicture("ov.abm", WriteAbm32(1300, 730, ColumnCoded(1300, 730)));
  g_cOverlay.Open("ov");
  // Full alpha is set by hand and the update flag stays 0 below, so no fade step disturbs the
  // expected colours.
  g_cOverlay.m_nAlpha = 255;
  CBuffer* target = ScreenPixels(g_pVs2);
  // At 1290, 725 the last 10 columns and 5 rows of the picture fill the screen's top left corner
  // and the other three pieces start again from column 0 or row 0. The sampled points 9, 10 and 4,
  // 5 lie on both sides of those seams. The other cases cover negative offsets and offsets of
  // several picture sizes.
  const struct {
    int ox, oy;
  } cases[] = {{0, 0}, {1290, 725}, {-5, -3}, {1300 * 3 + 7, 730 * 2 + 1}, {-1282, -721}};
  // The % operator keeps the sign of its left side, so -5 % 1300 is -5; adding 1300 and reducing
  // again gives column 1295.
  auto mod = [](int v, int m) { return ((v % m) + m) % m; };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ox << ", " << c.oy);
    // Black again for each case, so pixels left by the previous one cannot pass for a piece that
    // was not drawn.
    Fill(g_pVs2, {0, 0, 0, 0});
    g_cOverlay.m_nOffsetX = c.ox;
    g_cOverlay.m_nOffsetY = c.oy;
    g_cOverlay.Update(target, 0);
    for (int x : {0, 9, 10, 11, 640, 1279})
      for (int y : {0, 4, 5, 719}) {
        // With offset 1290, x = 9 shows column 1299 (blue 44, drawn as 43) and x = 10 shows column
        // 0.
        const int px = mod(x + c.ox, 1300), py = mod(y + c.oy, 730);
        const Px got = At(g_pVs2, x, y);
        // Opaque over black at 255: each byte comes out as s * 255 >> 8.
        EXPECT_EQ(got[0], (px % 251) * 255 >> 8) << x << "," << y;
        EXPECT_EQ(got[1], (px / 251) * 255 >> 8) << x << "," << y;
        EXPECT_EQ(got[2], (py % 7) * 255 >> 8) << x << "," << y;
      }
  }
}

// An offset runs between plus and minus the picture's size. Landing exactly on the edge is
// allowed; only a step past it jumps to the opposite edge.
TEST_F(Overlay, OffsetsRunAndJumpBack) {
  WritePicture("ov.abm", WriteAbm32(1280, 720, ColumnCoded(1280, 720)));
  Cmd(Cmd_filter, "(1,\"ov\",-2,0)");
  CBuffer* target = ScreenPixels(g_pVs2);
  EXPECT_EQ(g_cOverlay.m_nOffsetX, 1280);
  g_cOverlay.Update(target, 0);
  EXPECT_EQ(g_cOverlay.m_nOffsetX, 1278);
  g_cOverlay.m_nOffsetX = -1278;  // 1279 drawings later
  g_cOverlay.Update(target, 0);
  EXPECT_EQ(g_cOverlay.m_nOffsetX, -1280);
  g_cOverlay.Update(target, 0);  // -1282 is past the edge: back to the picture's width
  EXPECT_EQ(g_cOverlay.m_nOffsetX, 1280);
  // The other direction: 1278 + 5 = 1283 is past 1280, and the jump lands on -1280 exactly,
  // without carrying over the 3 extra.
  g_cOverlay.m_nStepX = 5;
  g_cOverlay.m_nOffsetX = 1278;
  g_cOverlay.Update(target, 0);
  EXPECT_EQ(g_cOverlay.m_nOffsetX, -1280);
  // The vertical offset follows the same rule with the height: -718 - 4 = -722 is past -720, so it
  // returns to 720.
  g_cOverlay.m_nStepY = -4;
  g_cOverlay.m_nOffsetY = -718;
  g_cOverlay.Update(target, 0);
  EXPECT_EQ(g_cOverlay.m_nOffsetY, 720);
}

TEST_F(Overlay, ASmallPictureOrEffectsOffDrawNothing) {
  WritePicture("small.abm", WriteAbm32(640, 720, ColumnCoded(640, 720)));
  g_cOverlay.Open("small");
  ASSERT_EQ(g_cOverlay.m_nState, 1);
  Fill(g_pVs2, {3, 3, 3, 3});
  const std::vector<uint8_t> before = Bytes(g_pVs2);
  // Thirty updates are more than the 17 that take a fade from 1 to 252, so a picture that was
  // drawn would be plainly visible by now.
  for (int i = 0; i < 30; ++i) g_cOverlay.Update(ScreenPixels(g_pVs2), 1);
  EXPECT_EQ(Bytes(g_pVs2), before);
  EXPECT_EQ(g_cOverlay.m_nState, 1);
  EXPECT_EQ(g_cOverlay.m_nOffsetX, 640);  // not drawn: not moved

  WritePicture("ov.abm", WriteAbm32(1280, 720, ColumnCoded(1280, 720)));
  g_cOverlay.Open("ov");
  // The picture now fits the screen, so only this flag can keep the target unchanged. It is a
  // global and is cleared again before the next part.
  g_bSkipEffects = 1;
  g_cOverlay.Update(ScreenPixels(g_pVs2), 1);
  EXPECT_EQ(Bytes(g_pVs2), before);
  g_bSkipEffects = 0;

  g_cOverlay.Release();
  // Off by hand first, so the 0 expected after the failed open means that it did not switch the
  // overlay on.
  g_cOverlay.m_nState = 0;
  g_cOverlay.Open("missing");
  EXPECT_EQ(g_cOverlay.m_nState, 0);
  EXPECT_EQ(g_cOverlay.m_pcPixFr, nullptr);
  EXPECT_TRUE(Boxes().empty());
  // A picture whose buffer cannot be made (32767 x 32767 x 4 bytes) is reported; it stays off.
  WritePicture("vast.abm", PictureHeaderBytes(32, 32767, 32767, 54, 54));
  g_cOverlay.Open("vast");
  EXPECT_EQ(Boxes(), std::vector<Box2>{Zor("m_pcPixFr の作成に失敗しました。")});
  EXPECT_EQ(g_cOverlay.m_nState, 0);
  EXPECT_EQ(g_cOverlay.m_pcPixFr, nullptr);
}

TEST_F(Overlay, MonoFiltersTheShownNormalSpritesInPlace) {
  Pixels pic = PatternPixels(16, 8, 4);
  WritePicture("a.abm", WriteAbm32(16, 8, pic));
  Cmd(Cmd_spr, "(3)");
  Cmd(Cmd_chon, "(1,\"a\",0,0,0,0)");
  Cmd(Cmd_ch, "(2,SYS,1)");
  Cmd(Cmd_chon, "(2,\"a\",0,0,0,0)");
  // Both sprites load the same file, so this copy serves as the reference for sprite 2 as well. It
  // has to be a copy because the filter overwrites the sprite's own pixels.
  const std::vector<uint8_t> original(g_ppSprites[1]->m_pPixels, g_ppSprites[1]->m_pPixels + 16 * 8 * 4);
  Cmd(Cmd_mono, "(4)");  // negative
  // The filter is kept as the argument plus one: 4 becomes 5, and -1 becomes 0, which is off.
  EXPECT_EQ(g_nColorFilter, 5);
  const std::vector<uint8_t> once(g_ppSprites[1]->m_pPixels, g_ppSprites[1]->m_pPixels + 16 * 8 * 4);
  EXPECT_NE(once, original);
  const std::vector<uint8_t> system(g_ppSprites[2]->m_pPixels, g_ppSprites[2]->m_pPixels + 16 * 8 * 4);
  EXPECT_EQ(system, original);  // system sprites are not filtered
  // The second run works on the pixels already filtered, not on a kept original, and a negative of
  // a negative is the starting picture: 255 - (255 - v) = v.
  Cmd(Cmd_mono, "(4)");
  const std::vector<uint8_t> twice(g_ppSprites[1]->m_pPixels, g_ppSprites[1]->m_pPixels + 16 * 8 * 4);
  EXPECT_EQ(twice, original);
  // Switched off for later loads only.
  Cmd(Cmd_mono, "(-1)");
  EXPECT_EQ(g_nColorFilter, 0);
  const std::vector<uint8_t> after(g_ppSprites[1]->m_pPixels, g_ppSprites[1]->m_pPixels + 16 * 8 * 4);
  EXPECT_EQ(after, original);
}

// Missing files are passed over silently, while a file that is there but cannot be made into a
// picture raises a message box; both leave the holder without a picture.
TEST_F(Overlay, NameWindowAndMessageCells) {
  PictureHolder name, msg, cell;
  // Missing files: no picture, no message.
  LoadNameWindow(&name, g_pVs4Bits);
  LoadMessageCells("msgcell1.bmp", &msg, g_pVs4Bits);
  EXPECT_EQ(name.m_pPicture, nullptr);
  EXPECT_EQ(msg.m_pPicture, nullptr);
  EXPECT_EQ(msg.m_bLoaded, 0);
  EXPECT_TRUE(Boxes().empty());

  WritePicture("namewnd1.abm", WriteAbm32(300, 60, PatternPixels(300, 60, 2)));
  WritePicture("msgcell1.bmp", WriteBmp24(20, 10, PatternPixels(20, 10, 1)));
  WritePicture("namecell1.bmp", WriteBmp24(30, 12, PatternPixels(30, 12, 1), BmpOptions{false, true}));
  LoadNameWindow(&name, g_pVs4Bits);
  LoadMessageCells("msgcell1.bmp", &msg, g_pVs4Bits);
  LoadMessageCells("namecell1.bmp", &cell, g_pVs4Bits);
  EXPECT_EQ(Boxes(), std::vector<Box2>{});
  ASSERT_NE(name.m_pPicture, nullptr);
  EXPECT_EQ(name.Width(), 300);
  EXPECT_EQ(name.Height(), 60);
  EXPECT_EQ(name.m_pPicture->Width(), 300);
  // The view points at the very bits passed in, not at a copy of them.
  EXPECT_EQ(name.m_cView.m_pBits, g_pVs4Bits);
  EXPECT_EQ(msg.m_bLoaded, 1);
  EXPECT_EQ(msg.Width(), 20);
  EXPECT_EQ(cell.Height(), 12);
  EXPECT_TRUE(Boxes().empty());
  // The holders are emptied before name and msg are used again, so the checks at the end cannot be
  // met or spoiled by a picture from this part.
  for (PictureHolder* h : {&name, &msg, &cell}) {
    ReleasePictureHolder(h);
    EXPECT_EQ(h->m_pPicture, nullptr);
  }

  // Headers naming a picture too large to make.
  WritePicture("namewnd1.abm", PictureHeaderBytes(32, 40000, 10, 54, 54));
  WritePicture("msgcell1.bmp", PictureHeaderBytes(24, 40000, 10, 54, 54));
  LoadNameWindow(&name, g_pVs4Bits);
  LoadMessageCells("msgcell1.bmp", &msg, g_pVs4Bits);
  EXPECT_EQ(Boxes(), (std::vector<Box2>{{"メッセージ", "NameWnd Surface の作成に失敗しました。"},
                                        {"メッセージ", "セル Surface の作成に失敗しました。"}}));
  EXPECT_EQ(name.m_pPicture, nullptr);
  EXPECT_EQ(msg.m_bLoaded, 0);
}

}  // namespace
}  // namespace zor_test
