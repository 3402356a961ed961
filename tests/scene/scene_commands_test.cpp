// The scene-table commands against the records they fill, with their messages.
#include <gtest/gtest.h>

#include "gfx/pix_raster.h"
#include "script/command_table.h"
#include "script/commands.h"
#include "script/named_node.h"
#include "tests/scene/scene_test_util.h"

namespace zor_test {
namespace {

// Fixture for tests that run one script command at a time through Cmd, with its argument list as
// script text, and then read the global tables it changed. Messages are collected and taken with
// Boxes(), which hands over those raised since the last call, so a closing check for no boxes
// covers the commands run since the previous read.
class SceneCommands : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Solid pictures of a few sizes as loose files.
    WritePicture("w200.abm", WriteAbm32(200, 10, Pixels(200 * 10, Rgba{10, 20, 30, 255})));
    // Three square cells of 40 x 40 stacked vertically; the button tests expect m_nCellsM1 to come
    // out as 2 from this shape.
    WritePicture("w40.abm", WriteAbm32(40, 120, Pixels(40 * 120, Rgba{1, 2, 3, 255})));
    // Four square cells of 16 x 16, so a prompt icon cut from it has m_nCellsM1 of 3.
    WritePicture("icon.abm", WriteAbm32(16, 64, Pixels(16 * 64, Rgba{5, 5, 5, 255})));
    // Larger than the 600 x 200 window of WindowWords in both directions, which is what makes that
    // window grow.
    WritePicture("frame.abm", WriteAbm32(640, 240, Pixels(640 * 240, Rgba{9, 9, 9, 128})));
    WritePicture("bg.abm", WriteAbm32(64, 32, Pixels(64 * 32, Rgba{7, 7, 7, 255})));
  }
  // These accessors read the global table pointer afresh on each call, so they stay right after a
  // command has replaced the table, where a record pointer kept from before would dangle. They
  // check neither the table nor the index.
  static GrpImage* S(int i) { return g_ppSprites[i]; }
  static MessageWindow* W(int i) { return g_ppWindows[i]; }
  static ButtonSlot* B(int i) { return g_ppButtons[i]; }
  static Gauge* G(int i) { return g_ppGauges[i]; }
  static int Count(const void* const* table) { return SceneTableCount(table); }
};

TEST_F(SceneCommands, SprMakesTheTableAndChSetsItsWords) {
  Cmd(Cmd_spr, "(0)");
  EXPECT_EQ(g_ppSprites, nullptr);  // n < 1: nothing
  Cmd(Cmd_spr, "(4)");
  ASSERT_EQ(Count(reinterpret_cast<void* const*>(g_ppSprites)), 4);
  EXPECT_EQ(S(0)->m_szName[0], 0);

  // Each row runs on fresh words; the expected words are those of the sprite named.
  const struct {
    // The argument text is also the trace label, so a failing row names itself.
    const char* args;
    int sprite, x, y, cls, blend, align;
  } cases[] = {
      {"(1,POS,10,-20)", 1, 10, -20, 0, 0, 0},
      {"(2,SYS,3)", 2, 0, 0, 3, 0, 0},
      {"(2,SYS,7)", 2, 0, 0, 0, 0, 0},
      {"(2,5,4)", 2, 0, 0, 0, 4, 0},
      {"(2,5,6)", 2, 0, 0, 0, 0, 0},
      {"(3,PNT,2)", 3, 0, 0, 0, 0, 2},
      {"(3,PNT,1)", 3, 0, 0, 0, 0, 1},
      {"(3,PNT,5)", 3, 0, 0, 0, 0, 0},
      {"(1,TRANS,9)", 1, 0, 0, 0, 0, 0},  // sub-command 3 does nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    GrpImage* s = S(c.sprite);
    // The words are zeroed before each row because several rows name the same sprite; without
    // this, the 3 left by SYS,3 would still be there for the next row on sprite 2.
    s->m_nX = s->m_nY = 0;
    s->m_nClass = s->m_nBlend = s->m_nAlign = 0;
    Cmd(Cmd_ch, c.args);
    EXPECT_EQ(s->m_nX, c.x);
    EXPECT_EQ(s->m_nY, c.y);
    EXPECT_EQ(s->m_nClass, c.cls);
    EXPECT_EQ(s->m_nBlend, c.blend);
    EXPECT_EQ(s->m_nAlign, c.align);
  }
  EXPECT_TRUE(Boxes().empty());

  // With -1 every sprite but sprite 0; blend modes above 3 become 0 there.
  S(0)->m_nBlend = 9;
  // The two forms have different limits: blend 4 is accepted for a single sprite in the rows
  // above, but becomes 0 when given for ALL. The 9 planted in sprite 0 shows that ALL leaves the
  // background sprite alone.
  Cmd(Cmd_ch, "(ALL,5,4)");
  EXPECT_EQ(S(0)->m_nBlend, 9);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(S(i)->m_nBlend, 0);
  Cmd(Cmd_ch, "(ALL,5,2)");
  for (int i = 1; i < 4; ++i) EXPECT_EQ(S(i)->m_nBlend, 2);

  // SIZE gives a sprite its own pixel, alpha and palette buffers without loading a picture.
  Cmd(Cmd_ch, "(1,SIZE,6,3)");
  EXPECT_EQ(S(1)->m_nWidth, 6);
  EXPECT_EQ(S(1)->m_nHeight, 3);
  EXPECT_NE(S(1)->m_pPixels, nullptr);
  EXPECT_NE(S(1)->m_pAlpha, nullptr);
  EXPECT_NE(S(1)->m_pPalette, nullptr);

  // With four sprites, ch takes 1 to 3 and -1. Sprite 0 is refused here because it belongs to bg,
  // 4 is one past the end, and -5 shows that other negative numbers do not mean ALL.
  for (const char* args : {"(0,POS,1,1)", "(4,POS,1,1)", "(-5,POS,1,1)"}) {
    SCOPED_TRACE(args);
    Cmd(Cmd_ch, args);
    EXPECT_EQ(Boxes(), std::vector<Box2>{Debug("ch コマンドのスプライト指定が間違っています。")});
  }
  // bg takes no sprite number and works on sprite 0, which ch refuses.
  Cmd(Cmd_bg, "(POS,5,6)");
  EXPECT_EQ(S(0)->m_nX, 5);
  EXPECT_EQ(S(0)->m_nY, 6);
}

TEST_F(SceneCommands, ReplacingATableFreesItsPictures) {
  Cmd(Cmd_spr, "(2)");
  // Gives sprite 1 a loaded picture, so that the next spr has something to free.
  Cmd(Cmd_chon, "(1,\"w200\",0,0,0,0)");
  ASSERT_STREQ(S(1)->m_szName, "w200");
  Cmd(Cmd_spr, "(3)");  // the sanitizer's leak check sees a picture that was not freed
  EXPECT_EQ(Count(reinterpret_cast<void* const*>(g_ppSprites)), 3);
  EXPECT_EQ(S(1)->m_szName[0], 0);
  Cmd(Cmd_wnd, "(1)");
  // A window owns its list of buttons, so replacing the window table has to free the list and its
  // pictures too. The null list checked below belongs to the new window 0.
  Cmd(Cmd_wnd, "(0,BTN,\"icon\",\"save\",1,2)");
  Cmd(Cmd_wnd, "(2)");
  EXPECT_EQ(W(0)->m_pButtons, nullptr);
}

TEST_F(SceneCommands, GaugeWords) {
  Cmd(Cmd_gg, "(3)");
  ASSERT_EQ(Count(reinterpret_cast<void* const*>(g_ppGauges)), 3);
  Cmd(Cmd_gg, "(1,MAX,300)");
  // PER turns a percentage of the maximum into a value: 300 * 50 / 100 = 150. The maximum must
  // therefore be set first.
  Cmd(Cmd_gg, "(1,PER,50)");
  EXPECT_EQ(G(1)->m_nValue, 150);
  Cmd(Cmd_gg, "(1,MAX,-7)");
  Cmd(Cmd_gg, "(1,PER,50)");
  // -7 * 50 / 100 is -3.5, which gives -3 and not -4. A negative maximum is stored as given.
  EXPECT_EQ(G(1)->m_nValue, -3);  // truncated toward zero
  // The colour is one number in 0xRRGGBB order, split into three bytes.
  Cmd(Cmd_gg, "(2,COLOR,0x102030)");
  EXPECT_EQ(G(2)->m_nR, 0x10);
  EXPECT_EQ(G(2)->m_nG, 0x20);
  EXPECT_EQ(G(2)->m_nB, 0x30);
  Cmd(Cmd_gg, "(2,SIZE,100,8)");
  Cmd(Cmd_gg, "(2,TRANS,40)");
  Cmd(Cmd_gg, "(2,DIR,1)");
  Cmd(Cmd_gg, "(2,VALUE,\"x\")");  // not an integer: 0
  EXPECT_EQ(G(2)->m_nW, 100);
  EXPECT_EQ(G(2)->m_nH, 8);
  EXPECT_EQ(G(2)->m_nTint, 40);
  EXPECT_EQ(G(2)->m_nDir, 1);
  EXPECT_EQ(G(2)->m_nValue, 0);
  // For gauges ALL includes number 0, unlike ch, which keeps sprite 0 out.
  Cmd(Cmd_gg, "(ALL,POS,7,9)");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(G(i)->m_nX, 7);
    EXPECT_EQ(G(i)->m_nY, 9);
  }
  EXPECT_TRUE(Boxes().empty());
  // Three gauges are numbered 0 to 2, so 3 is the first number refused.
  Cmd(Cmd_gg, "(3,POS,1,1)");
  Cmd(Cmd_ggoff, "(9)");
  EXPECT_EQ(Boxes(), (std::vector<Box2>{Debug("gg コマンドのゲージ番号指定が間違っています。"),
                                        Debug("ggoff コマンドのゲージ番号指定が間違っています。")}));
  Cmd(Cmd_gg, "(1.5)");  // a count that is not an integer counts as 0
  EXPECT_EQ(Count(reinterpret_cast<void* const*>(g_ppGauges)), 0);
}

TEST_F(SceneCommands, GgonDrawsOnlyDirectionZero) {
  // No gauge table exists yet, so even number 0 is out of range.
  Cmd(Cmd_ggon, "(0,0)");
  EXPECT_EQ(Boxes(), std::vector<Box2>{Debug("gg コマンドのゲージ番号指定が間違っています。")});
  Cmd(Cmd_gg, "(3)");
  // Direction 1 is accepted in silence but draws nothing and leaves the gauge unmarked as shown;
  // direction 5, further down, is reported as invalid.
  Cmd(Cmd_gg, "(2,DIR,1)");
  // A background of 1s differs from both 0 and the gauge colours, so a pixel the gauge touched can
  // be told from one it left alone.
  Fill(g_pVs2, {1, 1, 1, 0});
  Cmd(Cmd_ggon, "(2,0)");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(G(2)->m_bShown, 0);
  Cmd(Cmd_gg, "(2,DIR,5)");
  Cmd(Cmd_ggon, "(2,0)");
  EXPECT_EQ(Boxes(), std::vector<Box2>{Debug("ゲージ番号2のゲージに設定された方向が不正です。")});

  // Direction 0: half of a 100 x 4 gauge filled opaquely in vs2 and shown in vs4.
  Cmd(Cmd_gg, "(1,POS,10,20)");
  Cmd(Cmd_gg, "(1,SIZE,100,4)");
  Cmd(Cmd_gg, "(1,MAX,10)");
  Cmd(Cmd_gg, "(1,VALUE,5)");
  Cmd(Cmd_gg, "(1,COLOR,0xFF8000)");
  Cmd(Cmd_ggon, "(1,500)");  // a duration draws at once as well
  EXPECT_EQ(G(1)->m_bShown, 1);
  // Pixels are compared in blue, green, red order, so the colour 0xFF8000 reads as 00, 80, FF.
  EXPECT_EQ(At(g_pVs2, 10, 20), (Px{0x00, 0x80, 0xFF, 0}));
  // The filled width is 100 * 5 / 10 = 50, so columns 10 to 59 and rows 20 to 23 are painted. This
  // is the last painted pixel; the checks after it look just outside the right, bottom and top
  // edges.
  EXPECT_EQ(At(g_pVs2, 59, 23), (Px{0x00, 0x80, 0xFF, 0}));
  EXPECT_EQ(At(g_pVs2, 60, 20), (Px{1, 1, 1, 0}));
  EXPECT_EQ(At(g_pVs2, 10, 24), (Px{1, 1, 1, 0}));
  EXPECT_EQ(At(g_pVs2, 10, 19), (Px{1, 1, 1, 0}));
  EXPECT_EQ(At(g_pVs4, 30, 21), (Px{0x00, 0x80, 0xFF, 0}));
  // A tint adds the colour at its percent; a maximum of 0 fills nothing.
  Cmd(Cmd_gg, "(1,TRANS,50)");
  // 0x64 is 100 in blue alone. At 50 percent it adds 50 to the background's 1, which gives the 51
  // expected below, while green and red stay at 1.
  Cmd(Cmd_gg, "(1,COLOR,0x000064)");
  // The tint adds to what is already in the buffer, so the background has to be restored before
  // each drawing that is checked.
  Fill(g_pVs2, {1, 1, 1, 0});
  Cmd(Cmd_ggon, "(1,0)");
  EXPECT_EQ(At(g_pVs2, 12, 21), (Px{51, 1, 1, 0}));
  // The value is still 5 here, so this also covers a division by a zero maximum.
  Cmd(Cmd_gg, "(1,MAX,0)");
  Fill(g_pVs2, {1, 1, 1, 0});
  Cmd(Cmd_ggon, "(1,0)");
  EXPECT_EQ(At(g_pVs2, 12, 21), (Px{1, 1, 1, 0}));
  // A gauge partly off the screen is cut to it.
  Cmd(Cmd_gg, "(1,MAX,10)");
  // The filled half would span columns 1250 to 1299, of which 1250 to 1279 are on the 1280-wide
  // screen. Rows 716 to 719 just fit, so the pixel checked is the very last one of the screen.
  Cmd(Cmd_gg, "(1,POS,1250,716)");
  Cmd(Cmd_ggon, "(1,0)");
  EXPECT_EQ(At(g_pVs2, 1279, 719), (Px{51, 1, 1, 0}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SceneCommands, ButtonCommands) {
  Cmd(Cmd_btn, "(2)");
  ASSERT_EQ(Count(reinterpret_cast<void* const*>(g_ppButtons)), 2);
  Cmd(Cmd_btn, "(1,POS,3,4)");
  EXPECT_EQ(B(1)->m_Image.m_nX, 3);
  EXPECT_EQ(B(1)->m_Image.m_nY, 4);
  Cmd(Cmd_btn, "(ALL,POS,8,9)");
  EXPECT_EQ(B(0)->m_Image.m_nX, 8);
  EXPECT_EQ(B(1)->m_Image.m_nY, 9);
  Cmd(Cmd_btn, "(2,POS,1,1)");
  EXPECT_EQ(Boxes(), std::vector<Box2>{Debug("btn コマンドのボタン番号指定が間違っています。")});

  // The cell count comes from the picture's shape: 120 / 40 = 3 square cells, stored as 2. Setting
  // a button also puts it in its active cell.
  Cmd(Cmd_btnset, "(1,\"w40\",100,200,\"はい\",5,6)");
  EXPECT_STREQ(B(1)->m_Image.m_szName, "w40");
  EXPECT_EQ(B(1)->m_Image.m_nCellsM1, 2);
  EXPECT_EQ(B(1)->m_Image.m_nCurCell, kBtnActive);
  EXPECT_EQ(B(1)->m_Image.m_nX, 100);
  EXPECT_EQ(B(1)->m_Image.m_nY, 200);
  EXPECT_EQ(std::string(B(1)->m_szCaption), "はい");
  EXPECT_EQ(B(1)->m_nCaptionX, 5);
  EXPECT_EQ(B(1)->m_nCaptionY, 6);
  Cmd(Cmd_btnset, "(1,\"w40\",1,2)");  // no caption argument: the caption stays
  EXPECT_EQ(std::string(B(1)->m_szCaption), "はい");
  EXPECT_TRUE(Boxes().empty());

  // A button number that is not an integer ends the command with a single message, since there is
  // no slot to work on.
  Cmd(Cmd_btnset, "(\"x\",\"w40\",1,2)");
  EXPECT_EQ(Boxes(), std::vector<Box2>{Debug("btnsetコマンドの第1引数に不正な値が渡されました。")});
  // With a valid button number each bad argument is reported separately and the command carries
  // on. The two coordinates share one message text, which is why it is expected twice.
  Cmd(Cmd_btnset, "(1,7,\"a\",\"b\",8,\"c\",\"d\")");
  EXPECT_EQ(Boxes(), (std::vector<Box2>{Debug("btnsetコマンドの第2引数に不正な値が渡されました。"),
                                        Debug("btnsetコマンドの第3引数に不正な値が渡されました。"),
                                        Debug("btnsetコマンドの第3引数に不正な値が渡されました。"),
                                        Debug("btnsetコマンドの第4引数に不正な値が渡されました。"),
                                        Debug("btnsetコマンドの第5引数に不正な値が渡されました。"),
                                        Debug("btnsetコマンドの第6引数に不正な値が渡されました。")}));
  // Coordinates that were not integers take the button number; the old picture and caption stay.
  EXPECT_EQ(B(1)->m_Image.m_nX, 1);
  // The y coordinate was 2 and the caption offsets were 5 and 6, so these three words show the
  // replacement by the button number 1; x was already 1.
  EXPECT_EQ(B(1)->m_Image.m_nY, 1);
  EXPECT_EQ(B(1)->m_nCaptionX, 1);
  EXPECT_EQ(B(1)->m_nCaptionY, 1);
  EXPECT_STREQ(B(1)->m_Image.m_szName, "w40");
  EXPECT_EQ(std::string(B(1)->m_szCaption), "はい");

  Cmd(Cmd_btnset, "(5,\"w40\",1,2)");
  EXPECT_EQ(Boxes(), std::vector<Box2>{Debug("btnset コマンドのボタン番号 5 はテーブルにありません。")});

  // btnon puts a hovered button back to its active cell, but with ALL it does not bring up a
  // button that is off.
  B(1)->m_Image.m_nCurCell = kBtnHover;
  Cmd(Cmd_btnon, "(1)");
  EXPECT_EQ(B(1)->m_Image.m_nCurCell, kBtnActive);
  B(0)->m_Image.m_nCurCell = kBtnOff;
  Cmd(Cmd_btnon, "(ALL)");
  EXPECT_EQ(B(0)->m_Image.m_nCurCell, kBtnOff);  // not shown: stays off

  Cmd(Cmd_btnreset, "(\"a\")");
  EXPECT_EQ(Boxes(), std::vector<Box2>{Debug("btnresetコマンドに不正な値が渡されました。")});
  // Turning a button off clears its picture name and caption as well as its cell, so it has to be
  // set again with btnset before it can be shown.
  Cmd(Cmd_btnoff, "(1)");
  EXPECT_EQ(B(1)->m_Image.m_szName[0], 0);
  EXPECT_EQ(B(1)->m_Image.m_nCurCell, kBtnOff);
  EXPECT_EQ(B(1)->m_szCaption[0], 0);

  // The pending and skip states are read from the recorder here. Enabling with 0 sets the pending
  // state to 64 and turns a skip state of 8 into 1, while a skip state of 0 is left as it is.
  ScrRecorder& calls = ScrGetRecorder();
  calls.skipState = 8;
  Cmd(Cmd_btnenable, "(0)");
  EXPECT_EQ(calls.pendState, 64u);
  EXPECT_EQ(calls.skipState, 1);
  calls.skipState = 0;
  Cmd(Cmd_btnenable, "(0)");
  EXPECT_EQ(calls.skipState, 0);
  Cmd(Cmd_btndisable, "()");
  EXPECT_EQ(calls.pendState, 0u);
  // Run after btndisable has cleared the pending state, so a 0 here means that an argument of 1
  // does not set it.
  Cmd(Cmd_btnenable, "(1)");
  EXPECT_EQ(calls.pendState, 0u);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SceneCommands, WindowWords) {
  // A count below 1 is reported, yet the table still holds one window afterwards and window 0 is
  // current.
  Cmd(Cmd_wnd, "(0)");
  EXPECT_EQ(Boxes(), std::vector<Box2>{Debug("wnd 数指定に 0 以下は渡せません。")});
  ASSERT_EQ(Count(reinterpret_cast<void* const*>(g_ppWindows)), 1);
  EXPECT_EQ(g_nCurWindow, 0);
  Cmd(Cmd_wnd, "(2)");
  ASSERT_EQ(Count(reinterpret_cast<void* const*>(g_ppWindows)), 2);
  EXPECT_EQ(W(0)->m_nState, kWndErased);
  EXPECT_EQ(W(1)->m_nState, kWndErased);

  Cmd(Cmd_wnd, "(0,SIZE,600,200)");
  Cmd(Cmd_wnd, "(0,POS,40,500)");
  // The order is text origin x and y, line gap, character gap, lines, columns. The cursor is moved
  // to the new origin as well.
  Cmd(Cmd_wnd, "(0,TXT,20,30,4,2,3,28)");
  // No opacity is given after the tone colour, and the window ends up with 70.
  Cmd(Cmd_wnd, "(0,ADD,1,2,300,40,0x112233)");
  // This pointer is used through the whole test, which holds because no command before the last
  // one replaces the window table.
  const MessageWindow* w = W(0);
  EXPECT_EQ(w->m_nW, 600);
  EXPECT_EQ(w->m_nH, 200);
  EXPECT_EQ(w->m_nX, 40);
  EXPECT_EQ(w->m_nY, 500);
  EXPECT_EQ(w->m_nOriginX, 20);
  EXPECT_EQ(w->m_nOriginY, 30);
  EXPECT_EQ(w->m_nCurX, 20);
  EXPECT_EQ(w->m_nCurY, 30);
  EXPECT_EQ(w->m_nLineGap, 4);
  EXPECT_EQ(w->m_nCharGap, 2);
  EXPECT_EQ(w->m_nLines, 3);
  EXPECT_EQ(w->m_nColumns, 28);
  EXPECT_EQ(w->m_nAreaLeft, 1);
  EXPECT_EQ(w->m_nAreaTop, 2);
  EXPECT_EQ(w->m_nAreaW, 300);
  EXPECT_EQ(w->m_nAreaH, 40);
  EXPECT_EQ(w->m_nToneR, 0x11);
  EXPECT_EQ(w->m_nToneG, 0x22);
  EXPECT_EQ(w->m_nToneB, 0x33);
  EXPECT_EQ(w->m_nOpacity, 70);

  // The frame grows the window to its size where it is larger; an empty name releases it.
  Cmd(Cmd_wnd, "(0,FRM,\"frame\",5,6)");
  EXPECT_STREQ(w->m_Frame.m_szName, "frame");
  EXPECT_EQ(w->m_Frame.m_nX, 5);
  // The window was 600 x 200 and the frame picture is 640 x 240, so both sizes grow.
  EXPECT_EQ(w->m_nW, 640);
  EXPECT_EQ(w->m_nH, 240);
  Cmd(Cmd_wnd, "(0,FRM,\"\",0,0)");
  EXPECT_EQ(w->m_Frame.m_szName[0], 0);
  EXPECT_EQ(w->m_Frame.m_pPixels, nullptr);

  Cmd(Cmd_wnd, "(0,FP,\"icon\",-1,8)");
  EXPECT_EQ(w->m_PagePrompt.m_Image.m_nCellsM1, 3);  // 64 / 16 square cells
  // A first coordinate of -1 is kept as the placement word; an ordinary coordinate such as 4 sets
  // the placement to 0 and becomes the icon's x.
  EXPECT_EQ(w->m_PagePrompt.m_nPlacement, -1);
  Cmd(Cmd_wnd, "(0,FP,\"icon\",4,8)");
  EXPECT_EQ(w->m_PagePrompt.m_nPlacement, 0);
  EXPECT_EQ(w->m_PagePrompt.m_Image.m_nX, 4);
  Cmd(Cmd_wnd, "(0,PP,\"icon\")");
  EXPECT_EQ(w->m_LinePrompt.m_Image.m_nCellsM1, 3);

  Cmd(Cmd_wnd, "(0,BTN,\"w40\",\"save\",10,11)");
  // Buttons are appended, so the list keeps the order of the commands. The second picture and its
  // position are optional, and m_pImage2 stays null without them.
  Cmd(Cmd_wnd, "(0,BTN,\"w40\",\"load\",20,21,\"icon\",30,31)");
  Cmd(Cmd_wnd, "(ALL,BTN,\"w40\",\"x\",0,0)");  // -1 does nothing here
  ASSERT_NE(w->m_pButtons, nullptr);
  ASSERT_NE(w->m_pButtons->m_pNext, nullptr);
  EXPECT_EQ(w->m_pButtons->m_pNext->m_pNext, nullptr);
  EXPECT_STREQ(w->m_pButtons->m_szAction, "save");
  EXPECT_EQ(w->m_pButtons->m_Image.m_nX, 10);
  EXPECT_EQ(w->m_pButtons->m_pImage2, nullptr);
  const ButtonSlot* second = w->m_pButtons->m_pNext;
  EXPECT_STREQ(second->m_szAction, "load");
  ASSERT_NE(second->m_pImage2, nullptr);
  EXPECT_EQ(second->m_pImage2->m_nX, 30);
  EXPECT_EQ(second->m_pImage2->m_nY, 31);
  // An empty picture name removes the window's whole button list, not one entry.
  Cmd(Cmd_wnd, "(0,BTN,\"\")");
  EXPECT_EQ(w->m_pButtons, nullptr);

  Cmd(Cmd_wnd, "(ALL,POS,1,2)");
  EXPECT_EQ(W(1)->m_nX, 1);
  EXPECT_EQ(W(0)->m_nY, 2);
  EXPECT_TRUE(Boxes().empty());
  Cmd(Cmd_wnd, "(5,POS,1,2)");
  EXPECT_EQ(Boxes(), std::vector<Box2>{Debug("wnd コマンドのウィンドウ番号 5 はテーブルにありません。")});
  // A sub-command word of 0, 3 or above 9 is the table form.
  Cmd(Cmd_wnd, "(3,10)");
  EXPECT_EQ(Count(reinterpret_cast<void* const*>(g_ppWindows)), 3);
}

TEST_F(SceneCommands, BacklogWindowWords) {
  MessageWindow* w = BacklogWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_nW, 1280);
  EXPECT_EQ(w->m_nLines, 20);
  EXPECT_EQ(w->m_nDim, 32);
  // The backlog takes no line count from the script; TXT works it out from the window height and
  // the font height, so both are set before it.
  ScrGetRecorder().fontHeight = 24;
  Cmd(Cmd_wbl, "(SIZE,900,600)");
  Cmd(Cmd_wbl, "(TXT,20,30,8,2,40)");
  // 600 less the top margin of 30 counted twice leaves 540, and 540 / 32 is 16.875, cut to 16
  // whole lines.
  EXPECT_EQ(w->m_nLines, 16);  // (600 - 60) / (8 + 24)
  EXPECT_EQ(w->m_nColumns, 40);
  EXPECT_EQ(w->m_nCurX, 20);
  EXPECT_EQ(w->m_nCharGap, 2);
  Cmd(Cmd_wbl, "(ADD,0,0,900,600,0x808080,55)");
  EXPECT_EQ(w->m_nOpacity, 55);
  EXPECT_EQ(w->m_nToneR, 0x80);
  Cmd(Cmd_wbl, "(BTN,\"w40\",3,10,20)");
  EXPECT_STREQ(BacklogButton(BL_BTM)->m_Image.m_szName, "w40");
  EXPECT_EQ(BacklogButton(BL_BTM)->m_Image.m_nX, 10);
  EXPECT_EQ(BacklogButton(BL_BTM)->m_Image.m_nCellsM1, 2);
  Cmd(Cmd_wbl, "(BTN,\"w40\",7,10,20)");  // no such button: nothing
  // For wnd these sub-command words mean the table form. The backlog has a single window, and here
  // they must pass without a message.
  Cmd(Cmd_wbl, "(10,1)");
  Cmd(Cmd_wbl, "(3,1)");
  Cmd(Cmd_wbl, "(FRM,\"frame\",0,0)");
  EXPECT_STREQ(w->m_Frame.m_szName, "frame");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SceneCommands, ChonPlacesBySpriteAlignment) {
  Cmd(Cmd_spr, "(4)");
  const struct {
    const char* args;
    int align;
    int x;
  } cases[] = {
      {"(1,\"w200\",CENTER,5,0,0)", 1, 540},
      {"(1,\"w200\",RIGHT,5,0,0)", 2, 759},
      {"(1,\"w200\",LEFT,5,0,0)", 0, 320},
      {"(1,\"w200\",LEFT,5,0,0)", 1, 220},
      {"(1,\"w200\",33,5,0,0)", 0, 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // The word picks an anchor on the screen and the alignment decides which part of the 200-wide
    // picture sits there. LEFT is 320: alignment 0 starts at 320, alignment 1 at 320 - 100 = 220.
    // CENTER with alignment 1 gives 640 - 100 = 540, and RIGHT with alignment 2 gives 959 - 200 =
    // 759. A plain number such as 33 is used as it is.
    S(1)->m_nAlign = static_cast<uint8_t>(c.align);
    Cmd(Cmd_chon, c.args);
    EXPECT_EQ(S(1)->m_nX, c.x);
    EXPECT_EQ(S(1)->m_nY, 5);
  }
  // NON keeps x and stores y; on a hidden sprite it also warns, and still loads.
  Cmd(Cmd_chon, "(1,\"w200\",NON,77,0,0)");
  // 33 is what the last row of the table left in sprite 1.
  EXPECT_EQ(S(1)->m_nX, 33);
  EXPECT_EQ(S(1)->m_nY, 77);
  EXPECT_TRUE(Boxes().empty());
  S(2)->m_nX = 12;
  Cmd(Cmd_chon, "(2,\"w200\",NON,3,0,0)");
  EXPECT_EQ(Boxes(), std::vector<Box2>{Zor("表示されていないスプライトに【NON】コマンドを指定しています。")});
  EXPECT_STREQ(S(2)->m_szName, "w200");
  EXPECT_EQ(S(2)->m_nX, 12);

  // Cells: a 120-high picture in 4 cells, showing cell 3; counts past the rows are cut.
  Cmd(Cmd_chon, "(3,\"w40\",0,0,3,3)");
  EXPECT_EQ(S(3)->m_nCellsM1, 3);
  EXPECT_EQ(S(3)->m_nCurCell, 3);
  Cmd(Cmd_chon, "(3,\"w40\",0,0,9,500)");
  // The last argument is the cell count less one. The picture has 120 rows, so 500 is cut to 119,
  // and cell 9 is then still in range. Negative numbers for either become 0.
  EXPECT_EQ(S(3)->m_nCellsM1, 119);
  EXPECT_EQ(S(3)->m_nCurCell, 9);
  Cmd(Cmd_chon, "(3,\"w40\",0,0,-4,-2)");
  EXPECT_EQ(S(3)->m_nCellsM1, 0);
  EXPECT_EQ(S(3)->m_nCurCell, 0);

  // A class-3 sprite is hidden instead.
  S(3)->m_nClass = 3;
  Cmd(Cmd_chon, "(3,\"w40\",0,0,0,0)");
  // An empty name is what marks a sprite as hidden.
  EXPECT_EQ(S(3)->m_szName[0], 0);

  Cmd(Cmd_chon, "(1,5,0,0,0,0)");
  Cmd(Cmd_chon, "(9,\"w200\",0,0,0,0)");
  // The doubled escaping leaves backslashes in the script's string. The name leads out of the
  // pictures folder, so it is refused with a message, of which just the caption is compared.
  Cmd(Cmd_chon, "(1,\"..\\\\save\\\\system\",0,0,0,0)");
  const std::vector<Box2> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], Debug("chonコマンドに不正な引数が渡されました。"));
  EXPECT_EQ(boxes[1], Debug("chon コマンドのスプライト番号 9 はテーブルにありません。"));
  EXPECT_EQ(boxes[2].caption, std::string("デバッグ"));
  EXPECT_STREQ(S(1)->m_szName, "w200");  // nothing was loaded
}

// A name is refused for a slash, a backslash, a colon or two dots in a row; a single dot and an
// empty name pass. The scan has to step over double-byte characters as units: in the last row the
// first 0x5C belongs to a character and the one after it is a real separator.
TEST_F(SceneCommands, PictureNamesStayInThePicturesFolder) {
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"bg01", true},   {"ev/x", false},   {"ev\\x", false}, {"..", false},  {"a..b", false},
      {"C:x", false},   {"a:b", false},    {"a.b", true},    {"", true},
      {"\x95\x5C", true},  // a double-byte character whose second byte is a backslash
      {"\x95\x5C\\", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSafePictureName(c.name), c.safe);
  }
}

TEST_F(SceneCommands, ChoffAndTheBackgroundCommands) {
  Cmd(Cmd_spr, "(4)");
  // Writing a name straight into the record is enough to make a sprite count as shown, so no
  // picture needs loading.
  for (int i = 0; i < 4; ++i) std::snprintf(S(i)->m_szName, sizeof S(i)->m_szName, "s%d", i);
  S(2)->m_nClass = 1;
  // ALL passes over sprite 0 and over sprites whose class is 1; naming such a sprite by number, as
  // below, hides it all the same.
  Cmd(Cmd_choff, "(ALL)");
  EXPECT_STREQ(S(0)->m_szName, "s0");
  EXPECT_EQ(S(1)->m_szName[0], 0);
  EXPECT_STREQ(S(2)->m_szName, "s2");
  EXPECT_EQ(S(3)->m_szName[0], 0);
  Cmd(Cmd_choff, "(2)");
  EXPECT_EQ(S(2)->m_szName[0], 0);

  // A leftover fill colour, to show that bgon resets it to 0.
  g_nFillColor = 5;
  Cmd(Cmd_bgon, "(\"bg\",3,4)");
  EXPECT_STREQ(S(0)->m_szName, "bg");
  EXPECT_EQ(S(0)->m_nX, 3);
  EXPECT_EQ(S(0)->m_nY, 4);
  EXPECT_EQ(g_nFillColor, 0u);
  // Each component is limited to a byte, so 0x1FF becomes 0xFF and the result is 0xFF0203. Filling
  // also hides the background picture.
  Cmd(Cmd_fill, "(0x1FF,2,3)");
  EXPECT_EQ(S(0)->m_szName[0], 0);
  EXPECT_EQ(g_nFillColor, 0xFF0203u);
  Cmd(Cmd_bgon, "(\"bg\",0,0)");
  Cmd(Cmd_bgoff, "()");
  EXPECT_EQ(S(0)->m_szName[0], 0);

  // cgon shows the picture as bgon does and also records it as seen: an integer global named after
  // the picture is set to 1 and the globals are saved.
  Cmd(Cmd_cgon, "(\"bg\",1,2)");
  EXPECT_STREQ(S(0)->m_szName, "bg");
  const NamedNode* seen = NamedListFind(g_pGlobalVars, "bg");
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->m_cType, '%');
  EXPECT_EQ(NodeInt(seen), 1);
  EXPECT_TRUE(ScrGetRecorder().Logged("SaveGlobalVars"));
  EXPECT_TRUE(Boxes().empty());

  Cmd(Cmd_bgon, "(1,0,0)");
  Cmd(Cmd_cgon, "(1,0,0)");
  Cmd(Cmd_bmp, "(1)");
  EXPECT_EQ(Boxes(), (std::vector<Box2>{Debug("bgonコマンドに不正な引数が渡されました。"),
                                        Debug("cgonコマンドに不正な引数が渡されました。"),
                                        Debug("bmpコマンドに不正な引数が渡されました。")}));
}

TEST_F(SceneCommands, AnmnumCutsTheSequence) {
  Cmd(Cmd_spr, "(2)");
  AnimSpec spec;
  spec.kind = 3;
  spec.width = 2;
  spec.height = 2;
  spec.frames = {Pixels(4, Rgba{1, 0, 0, 255}), Pixels(4, Rgba{2, 0, 0, 255})};
  // Three sequences of 2, 1 and 1 steps, which are the lengths checked at the end.
  spec.steps = {{0, {0, 1}}, {0, {1}}, {0, {0}}};
  Decode(S(1), WriteAbmAnim(spec), "anim");
  ASSERT_EQ(S(1)->m_nSequences, 3);
  // Starts in the middle of a sequence, to show that changing the sequence goes back to step 0.
  S(1)->m_nCurStep = 1;
  // The number is cut to the sequences present, so 99 gives 2, the last of three, and -3 gives 0.
  // A bad sprite number is reported instead.
  Cmd(Cmd_anmnum, "(1,99)");
  EXPECT_EQ(S(1)->m_nCurSeq, 2);
  EXPECT_EQ(S(1)->m_nCurStep, 0);
  Cmd(Cmd_anmnum, "(1,-3)");
  EXPECT_EQ(S(1)->m_nCurSeq, 0);
  Cmd(Cmd_anmnum, "(7,1)");
  EXPECT_EQ(Boxes(), std::vector<Box2>{Debug("anmnum コマンドのスプライト番号 7 はテーブルにありません。")});
  EXPECT_EQ(GetAnimStepLength(S(1), 0), 2);
  EXPECT_EQ(GetAnimStepLength(S(1), 2), 1);
  // A sequence index past the last one has length 0 and is not read.
  EXPECT_EQ(GetAnimStepLength(S(1), 3), 0);
}

TEST_F(SceneCommands, RasterFallAndFilter) {
  Cmd(Cmd_spr, "(1)");
  // The argument is one more than the kind stored, since 0 asks for the end of the distortion. The
  // 9 after it is out of range and leaves both words as they were.
  Cmd(Cmd_raster, "(2)");
  EXPECT_EQ(RasterState(), 1);
  EXPECT_EQ(RasterKind(), 1);
  Cmd(Cmd_raster, "(9)");
  EXPECT_EQ(RasterState(), 1);
  EXPECT_EQ(RasterKind(), 1);
  g_nRasterAmp = 20;
  g_nRasterPhase = 7;
  Cmd(Cmd_raster, "(0)");  // sprite 0 hidden: both words zeroed, no wait
  EXPECT_EQ(RasterState(), 3);
  EXPECT_EQ(g_nRasterAmp, 0);
  EXPECT_EQ(g_nRasterPhase, 0);
  // With a background the command waits for the distortion to run down in the animation steps.
  WritePicture("bgr.abm", WriteAbm32(8, 8, Pixels(64, Rgba{1, 1, 1, 255})));
  Cmd(Cmd_bgon, "(\"bgr\",0,0)");
  // Static, so that the lambda without captures can reach it; being static, it also has to be
  // reset by hand before each use.
  static int steps;
  steps = 0;
  // Stands in for the animation step and ends the distortion on its third call, so the command
  // should return after exactly three steps.
  g_SceneLinks.AnimateScene = [] {
    if (++steps == 3) RasterState() = 0;
  };
  Cmd(Cmd_raster, "(0)");
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(RasterState(), 0);
  // ... and gives up after 151 steps when it never does.
  g_SceneLinks.AnimateScene = [] { ++steps; };
  steps = 0;
  Cmd(Cmd_raster, "(0)");
  EXPECT_EQ(steps, 151);
  // Giving up leaves the state at 3, still running down, so the test clears it by hand through the
  // reference RasterState returns.
  EXPECT_EQ(RasterState(), 3);
  RasterState() = 0;

  struct Weather {
    int state = 0, alpha = 0, kind = -1, sizes = 0, resets = 0;
  };
  // Plays the weather's part behind the scene links. It is static for the same reason as the step
  // counter, and counts calls so that a command that should do nothing can be told from one that
  // starts the weather again.
  static Weather weather;
  weather = {};
  g_SceneLinks.WeatherState = [] { return weather.state; };
  g_SceneLinks.SetWeather = [](int s, int a, int k) { weather.state = s, weather.alpha = a, weather.kind = k; };
  g_SceneLinks.SetWeatherState = [](int s) { weather.state = s; };
  g_SceneLinks.SetParticleSizes = [] { ++weather.sizes; };
  g_SceneLinks.ResetParticles = [] { ++weather.resets; };
  Cmd(Cmd_fall, "(2)");
  EXPECT_EQ(weather.state, 1);
  EXPECT_EQ(weather.alpha, 255);
  // As with raster, the kind is the argument less one, since 0 asks for the fade out.
  EXPECT_EQ(weather.kind, 1);
  EXPECT_EQ(weather.sizes, 1);
  EXPECT_EQ(weather.resets, 1);
  Cmd(Cmd_fall, "(0)");
  EXPECT_EQ(weather.state, 2);
  Cmd(Cmd_fall, "(0)");  // only a running weather fades
  EXPECT_EQ(weather.state, 2);
  Cmd(Cmd_fall, "(7)");
  // The count is still 1, so the out-of-range kind did not start anything.
  EXPECT_EQ(weather.sizes, 1);

  WritePicture("over.abm", WriteAbm32(1280, 720, Pixels(1280 * 720, Rgba{0, 0, 200, 255})));
  Cmd(Cmd_filter, "(1,\"over\",-2,3)");
  EXPECT_EQ(g_cOverlay.m_nState, 1);
  EXPECT_EQ(g_cOverlay.m_nAlpha, 1);
  // The offsets start at the full size of the 1280 x 720 picture, while the steps are stored with
  // their signs.
  EXPECT_EQ(g_cOverlay.m_nOffsetX, 1280);
  EXPECT_EQ(g_cOverlay.m_nOffsetY, 720);
  EXPECT_EQ(g_cOverlay.m_nStepX, -2);
  EXPECT_EQ(g_cOverlay.m_nStepY, 3);
  EXPECT_STREQ(g_cOverlay.m_szName, "over");
  Cmd(Cmd_filter, "(0)");
  // Filter 0 moves a running overlay to state 2, as fall 0 does with the weather, and does not
  // switch it off at once.
  EXPECT_EQ(g_cOverlay.m_nState, 2);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SceneCommands, WindowFadesNeedACurrentErasedWindow) {
  // With no current window both fades report it and return before touching the table.
  g_nCurWindow = -1;
  Cmd(Cmd_wndon, "(0)");
  Cmd(Cmd_wndoff, "(0)");
  EXPECT_EQ(Boxes(), (std::vector<Box2>{Debug("カレントウィンドウが指定されていません。"),
                                        Debug("カレントウィンドウが指定されていません。")}));
  Cmd(Cmd_wnd, "(1)");
  W(0)->m_nState = kWndShown;
  // Cleared first, so that a pending change made by wndon on a window already shown would be seen.
  ScrGetRecorder().pendState = 0;
  Cmd(Cmd_wndon, "(0)");  // already shown: nothing, no pending change
  EXPECT_EQ(W(0)->m_nState, kWndShown);
  EXPECT_EQ(ScrGetRecorder().pendState, 0u);
  Cmd(Cmd_wndoff, "(0)");  // at once: erased, vs1 shown
  EXPECT_EQ(W(0)->m_nState, kWndErased);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SceneCommands, ClsReturnsTheCursor) {
  Cmd(Cmd_wnd, "(2)");
  Cmd(Cmd_wnd, "(1,TXT,20,30,4,2,3,28)");
  // Moves the cursor words away from the start, so that the checks below can only pass if cls puts
  // them back to the origin 20, 30 set by TXT.
  W(1)->m_nCurX = 300;
  W(1)->m_nCurY = 90;
  W(1)->m_nColumn = 7;
  W(1)->m_nLine = 2;
  // Static for the lambda below, and cleared so that an earlier run cannot satisfy the check.
  static MessageWindow* drawn;
  drawn = nullptr;
  g_SceneLinks.DrawMessageWindow = [](int src, MessageWindow* w, int dst) {
    EXPECT_EQ(src, 1);
    EXPECT_EQ(dst, 3);
    drawn = w;
  };
  Cmd(Cmd_cls, "(1)");
  EXPECT_EQ(W(1)->m_nCurX, 20);
  EXPECT_EQ(W(1)->m_nCurY, 30);
  EXPECT_EQ(W(1)->m_nColumn, 0);
  EXPECT_EQ(W(1)->m_nLine, 0);
  EXPECT_EQ(drawn, W(1));
  EXPECT_EQ(g_nCommandId, -1);
  Cmd(Cmd_cls, "(4)");
  EXPECT_EQ(Boxes(), std::vector<Box2>{Debug("cls コマンドのウィンドウ番号 4 はテーブルにありません。")});
}

}  // namespace
}  // namespace zor_test
