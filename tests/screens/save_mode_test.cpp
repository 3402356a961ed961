// The save and load screen over a started program, with the game saves doubled: the page of the
// newest save with its rows, mark and thumbnails, page tabs down to "No.00", the dialog with its
// comment field (default comment, cuts while typing and at the save, Tab, Return, the IME), the
// load and the quick row, the quick save, the runners' results, failures, and the typed comment
// following the display modes; and pictures of the screen before and after a save to look at.
#include "screens/CSaveMode.h"

#include <utime.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "app/CWindow.h"
#include "app/display_mode.h"
#include "platform/edit.h"
#include "platform/fault.h"
#include "platform/file.h"
#include "platform/ime.h"
#include "platform/menu_draw.h"
#include "platform/png_writer.h"
#include "script/cmd_system.h"
#include "save/game_save.h"
#include "screens/screen_runner.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/game_calls_double.h"
#include "tests/support/png_file.h"
#include "tests/support/save_writer.h"
#include "tests/support/text.h"

namespace {

using namespace zor_test;

// A slot's file on the disk.
std::string HostPath(int index, bool thumbnail) { return plat::ResolvePath(SlotFilePath(index, thumbnail).c_str()); }

// The game saves: a save writes a slot file with the header the screen reads (the memo, the
// comment field) and the thumbnail; a load answers as the test says.
class SaveDouble : public SilentSavedData {
 public:
  // One recorded SaveGame call. The entry is added before saveResult is looked at, so a save told
  // to fail is still counted, and pixels stays empty when the caller passed no picture.
  struct Saved {
    int slot;
    std::string comment;
    std::vector<uint8_t> pixels;
    int width, height;
  };
  std::vector<Saved> saves;
  std::vector<std::pair<int, int>> loads;  // slot, confirm
  int saveResult = 1;
  int loadResult = 1;

  // Copies the comment from g_szSaveComment at the moment of the call, because the screen hands it
  // over through that global and clears it afterwards. The tests read the copy in saves, not the
  // global.
  int SaveGame(int slot, const uint8_t* pixels, int width, int height) override {
    Saved s{slot, g_szSaveComment, {}, width, height};
    // Four bytes a pixel, so the 560 by 315 thumbnail of the screen gives 705600 bytes, which the
    // tests compare with kThumbBytes.
    if (pixels) s.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    saves.push_back(s);
    if (!saveResult) return 0;
    GameSaveHeader h;
    h.memo = g_szMemo;
    h.comment = g_szSaveComment;
    h.file = "START";
    WriteFileBytes(HostPath(slot, false), GameSaveFileBytes(h));
    if (pixels) WriteFileBytes(HostPath(slot, true), s.pixels);
    // The slot files have just appeared on the disk without the platform layer taking part, so its
    // cached path lookups are dropped before the screen reads the slot again.
    plat::InvalidatePathCache();
    return 1;
  }
  // Notes the slot and the confirm flag, then answers loadResult. A 1 ends the screen over the
  // loaded game, a 0 leaves the dialog open for another try.
  int LoadGame(int slot, int confirm) override {
    loads.push_back({slot, confirm});
    return loadResult;
  }
};

struct At {
  int x, y;
};
// The index runs over the whole button table, not just the slots: 0 to 9 are the slot rows of the
// page and 10 to 19 the page tabs, so Centre(19) is the tab of page 9.
At Centre(int row) {
  const ModeButton& b = g_SaveModeButtons[row];
  return {b.x + b.w / 2, b.y + b.h / 2};
}
// Inside a slot row's image, clear of its text.
At InRow(int row) { return {g_SaveModeButtons[row].x + 20, g_SaveModeButtons[row].y + 5}; }
// The newest mark sits 505 right and 3 down from the row's corner; ten pixels further in lands
// inside it. On a row without the mark the same point shows the plain row image.
At InMark(int row) { return {g_SaveModeButtons[row].x + 505 + 10, g_SaveModeButtons[row].y + 3 + 10}; }
// The thumbnail's corner is at (43, 157) and this point lies ten pixels inside. Taking the 10 off
// again gives its very first pixel, which one test compares with pixel (0, 0) of the scene.
constexpr At kInThumb{43 + 10, 157 + 10};
constexpr At kYes{576, 410}, kNo{748, 410};
// A point over no button. Moving here takes the hover off the rows, and Cancel right-clicks at the
// same place.
constexpr At kNowhere{300, 20};

std::string Move(int t, At p) { return std::to_string(t) + " move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }
// The cursor arrives 40 ms before the button goes down, so the screen has a chance to see the
// hover first. Click(100, p) therefore clicks at 140, and probes must be set later than that.
std::string Click(int t, At p) {
  return Move(t, p) + std::to_string(t + 40) + " click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}
// The text is given in UTF-8, while the edit field and the saved comment hold CP932. Comparisons
// therefore need the plain literal, not the string passed here.
std::string Text(int t, const std::string& utf8) { return std::to_string(t) + " text " + utf8 + "\n"; }
// The key is held for 60 ms. Leave more than that before the next use of the same key, or its
// press falls inside the one before.
std::string Key(int t, int dik) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", dik);
  return std::to_string(t) + " key down " + hex + "\n" + std::to_string(t + 60) + " key up " + hex + "\n";
}
std::string Cancel(int t) { return std::to_string(t) + " rclick 300 20\n"; }

// Drives a real CSaveMode through a timed input script, with only the saves behind it doubled. A
// test prepares slot files, queues probes with At_, arms them, and then blocks in RunScreen while
// the probes look at the screen from inside its message pump.
class SaveModeTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    g_GameCalls.save = &saves;
    g_szMemo[0] = '\0';
    g_szSaveComment[0] = '\0';
  }
  // The edit fields were made on the game's window, so they are destroyed before the base fixture
  // takes the rest down.
  void TearDown() override {
    screen.DestroyEditWindows();
    g_szMemo[0] = '\0';
    ScreensTest::TearDown();
  }
  // Needed before RunScreen. Start comes first because the edit fields need the game's window, and
  // the path cache is dropped last so the pictures and the save folder just made are found.
  void StartWithPictures() {
    Start();
    for (int d = 0; d < 2; ++d) {
      // The first index is the direction as RunScreen takes it: 0 for saving, 1 for loading. Each
      // direction has its own background colours, while the parts and the dialog picture are the
      // same for both.
      const char* names[2][3] = {{"save_bk.bmp", "save_cp.abm", "save_yn.abm"}, {"load_bk.bmp", "load_cp.abm", "load_yn.abm"}};
      WriteGrp(names[d][0], WriteSaveBack(d, colours));
      WriteGrp(names[d][1], WriteSaveParts(colours));
      WriteGrp(names[d][2], WriteYesNoPicture(yesNo));
    }
    std::filesystem::create_directories(dir / "save");
    screen.CreateEditWindows(zor->m_hWnd);
    plat::InvalidatePathCache();
  }
  void WriteSlot(int index, const std::string& memo, const std::string& comment) {
    GameSaveHeader h;
    h.memo = memo;
    h.comment = comment;
    h.file = "START";
    ASSERT_TRUE(WriteFileBytes(HostPath(index, false), GameSaveFileBytes(h)));
    plat::InvalidatePathCache();
  }
  // Fills the whole thumbnail with one 32-bit colour, so a single sampled pixel is enough to tell
  // which slot's picture is shown.
  void WriteThumb(int index, uint32_t colour) {
    std::vector<uint8_t> px(kThumbBytes);
    for (size_t i = 0; i < px.size(); i += 4) std::memcpy(&px[i], &colour, 4);
    ASSERT_TRUE(WriteFileBytes(HostPath(index, true), px));
    plat::InvalidatePathCache();
  }
  // Sets the write time to an hour ago plus the given seconds, so a larger number is a newer save:
  // Age(4, 10) is older than Age(23, 20). Call it after WriteSlot, since writing the file renews
  // its time. The thumbnail's time is left alone.
  void Age(int index, int seconds) {
    const time_t t = std::time(nullptr) - 3600 + seconds;
    utimbuf times{t, t};
    ASSERT_EQ(utime(plat::ResolvePath(SlotFilePath(index, false).c_str()).c_str(), &times), 0);
  }
  // Blocks until the screen ends. The result is 0 when it was left without a save or load, the
  // slot index plus one when something was done (slot 4 gives 5, the quick slot 101), and -1 when
  // the screen could not be set up.
  int RunScreen(int direction, const std::string& timeline) {
    Timeline(timeline);
    return screen.Run(direction, Vs4Desc(), SecondaryDesc(zor), Vs3Desc(), zor->m_hWnd, zor->m_pKeyManager,
                      &g_cApp.m_pWindow->Hooks());
  }
  // Calls f once, on the first pump after t ms from now.
  void At_(plat::DWORD t, std::function<void()> f) { probes.push_back({plat::GetTickCount() + t, std::move(f), false}); }
  // Runs the due probes from the pump hook, in the order they were queued. A probe must not call
  // At_ itself, because growing the vector would invalidate the loop that is running it.
  void ArmProbes() {
    screensRec.onPump = [this] {
      for (auto& p : probes)
        if (!p.done && static_cast<int32_t>(plat::GetTickCount() - p.at) >= 0) {
          // Marked before the call, so that a probe which pumps messages itself is not entered a
          // second time.
          p.done = true;
          p.f();
        }
    };
  }
  // The bare background pixel at a point, worked out from the same colours the picture file was
  // written with. The tests lay row, mark or dialog colours on it with Over to get the value
  // expected on the screen.
  uint32_t Back(int direction, At p) const {
    return Packed(SaveBackPixels(direction, colours)[static_cast<size_t>(p.y) * 1280 + p.x]);
  }
  // Asks the window itself for its text, so it sees what the user would see. The 256 bytes leave
  // ample room for a comment, which the field cuts at 32.
  std::string FieldText(CChildEditWnd& field) {
    char buf[256] = {};
    plat::SendMessage(field.m_hWnd, plat::WM_GETTEXT, sizeof buf, reinterpret_cast<plat::LPARAM>(buf));
    return buf;
  }

  struct Probe {
    plat::DWORD at;
    std::function<void()> f;
    bool done;
  };
  std::vector<Probe> probes;
  SaveColours colours;
  YesNoColours yesNo;
  SaveDouble saves;
  CSaveMode screen;
};

// Slot 23 is the newer of the two, so the screen must open on page 2 with the mark on row 3 (23 =
// 2 * 10 + 3). The first probe looks while the cursor rests on that row, the second after it has
// moved away.
TEST_F(SaveModeTest, OpensOnThePageOfTheNewestSaveWithItsMarkAndTheThumbnailUnderTheCursor) {
  StartWithPictures();
  WriteSlot(4, "t", "older");
  WriteSlot(23, "t", "新しい");
  Age(4, 10);
  Age(23, 20);
  WriteThumb(23, 0xFF123456u);
  uint32_t rowHover = 0, rowNormal = 0, mark = 0, noMark = 0, thumb = 0, thumbAfter = 0;
  At_(300, [&] {
    rowHover = Vs4At(InRow(3).x, InRow(3).y);
    rowNormal = Vs4At(InRow(4).x, InRow(4).y);
    mark = Vs4At(InMark(3).x, InMark(3).y);
    noMark = Vs4At(InMark(4).x, InMark(4).y);
    thumb = Vs4At(kInThumb.x, kInThumb.y);
  });
  At_(600, [&] { thumbAfter = Vs4At(kInThumb.x, kInThumb.y); });
  ArmProbes();
  EXPECT_EQ(RunScreen(CSaveMode::kLoad, Move(100, Centre(3)) + Move(400, kNowhere) + Cancel(800)), 0);
  EXPECT_EQ(screen.m_nPage, 2);
  EXPECT_EQ(screen.m_nNewest, 23);
  // Labels count from one, so index 23 reads "No.24". Row 4 next to it is index 24, which has no
  // file and shows dashes for its date.
  EXPECT_EQ(std::string(screen.m_aSlots[3].szLine).substr(0, 6), "No.24 ");
  EXPECT_EQ(std::string(screen.m_aSlots[3].szComment), "新しい");
  EXPECT_EQ(std::string(screen.m_aSlots[4].szLine), "No.25 ----/--/-- --:--");
  const uint32_t back = Back(1, InRow(3));
  EXPECT_EQ(rowHover, Over(back, colours.slot[1]));
  EXPECT_EQ(rowNormal, Over(Back(1, InRow(4)), colours.slot[0]));
  // The blending order matters: background, then the row image in its hover colour, then the mark
  // on top. Row 4 below has neither hover nor mark.
  EXPECT_EQ(mark, Over(Over(Back(1, InMark(3)), colours.slot[1]), colours.mark));
  EXPECT_EQ(noMark, Over(Back(1, InMark(4)), colours.slot[0]));
  EXPECT_EQ(thumb, 0xFF123456u);
  // The top byte is masked off, since only the colour is of interest here.
  EXPECT_EQ(thumbAfter & 0xFFFFFF, Back(1, kInThumb) & 0xFFFFFF);  // no slot under the cursor
  // The game comes back as the screen found it.
  EXPECT_EQ(Vs4At(400, 300), ScenePixel(400, 300));
}

// Clicking button 19 opens page 9, whose rows are the indexes 90 to 99. The first reads "No.91",
// and the last wraps from 100 to "No.00".
TEST_F(SaveModeTest, WithoutSavesTheFirstPageOpensUnmarkedAndTheTenthEndsWithNoZero) {
  StartWithPictures();
  uint32_t mark0 = 0;
  int pageAfterTab = -1;
  At_(200, [&] { mark0 = Vs4At(InMark(0).x, InMark(0).y); });
  At_(600, [&] { pageAfterTab = screen.m_nPage; });
  ArmProbes();
  EXPECT_EQ(RunScreen(CSaveMode::kSave, Move(100, kNowhere) + Click(300, Centre(19)) + Cancel(800)), 0);
  EXPECT_EQ(mark0, Over(Back(0, InMark(0)), colours.slot[0]));
  EXPECT_EQ(screen.m_nNewest, CSaveMode::kNone);
  EXPECT_EQ(pageAfterTab, 9);
  EXPECT_EQ(std::string(screen.m_aSlots[0].szLine), "No.91 ----/--/-- --:--");
  EXPECT_EQ(std::string(screen.m_aSlots[9].szLine), "No.00 ----/--/-- --:--");
  EXPECT_EQ(std::string(screen.m_Quick.szLine), "QSave: ----/--/-- --:--");
}

// The whole save path: the click at 140 opens the dialog, the probe at 400 sees the offered
// comment, the text at 500 replaces it, and Yes at 740 saves. The screen stays open afterwards and
// shows the new row, until the cancel at 1300 ends it with the slot's result.
TEST_F(SaveModeTest, ASaveStoresTheTypedCommentAndTheGameAsTheThumbnail) {
  StartWithPictures();
  std::snprintf(g_szMemo, kMemoSize, "%s", "Chapter");
  std::string offered;
  int selStart = -1, selEnd = -1, visible = 0;
  At_(400, [&] {
    offered = FieldText(screen.m_EditWnd);
    // EM_GETSEL packs the selection into one value, the start in the low word and the end in the
    // high word.
    plat::LRESULT sel = plat::SendMessage(screen.m_EditWnd.m_hWnd, plat::EM_GETSEL, 0, 0);
    selStart = plat::LOWORD(sel);
    selEnd = plat::HIWORD(sel);
    visible = screen.m_EditWnd.IsVisible();
  });
  uint32_t thumbShown = 0, markShown = 0;
  At_(1100, [&] {
    thumbShown = Vs4At(kInThumb.x - 10, kInThumb.y - 10);
    markShown = Vs4At(InMark(4).x, InMark(4).y);
  });
  ArmProbes();
  const int result = RunScreen(CSaveMode::kSave, Click(100, Centre(4)) + Text(500, Utf8(u8"森の館")) +
                                                      Click(700, kYes) + Move(1000, Centre(4)) + Cancel(1300));
  // Slot 4 plus one. The later cancel does not turn the result back to 0, because a save had
  // already been done.
  EXPECT_EQ(result, 5);
  EXPECT_EQ(offered, "Chapter");  // the slot had none: the scene title
  EXPECT_EQ(selStart, 0);
  // All seven letters of "Chapter" are selected, which is why the typed text replaces the offer
  // and is not added to it.
  EXPECT_EQ(selEnd, 7);
  EXPECT_EQ(visible, 1);
  ASSERT_EQ(saves.saves.size(), 1u);
  const SaveDouble::Saved& s = saves.saves[0];
  EXPECT_EQ(s.slot, 4);
  EXPECT_EQ(s.comment, "森の館");
  EXPECT_EQ(s.width, 560);
  EXPECT_EQ(s.height, 315);
  ASSERT_EQ(s.pixels.size(), kThumbBytes);
  uint32_t first;
  std::memcpy(&first, s.pixels.data(), 4);
  EXPECT_EQ(first & 0xFFFFFF, ScenePixel(0, 0) & 0xFFFFFF);  // the game, not the save screen
  // The global is emptied once the save is done, so the comment cannot leak into a later save.
  EXPECT_EQ(g_szSaveComment[0], '\0');
  EXPECT_EQ(Voices(), (std::vector<std::string>{"aa_sys05", "aa_sys06"}));
  EXPECT_EQ(screen.m_nNewest, 4);
  EXPECT_EQ(std::string(screen.m_aSlots[4].szComment), "森の館");
  EXPECT_EQ(screen.m_aSlots[4].bExists, 1);
  EXPECT_EQ(thumbShown & 0xFFFFFF, ScenePixel(0, 0) & 0xFFFFFF);
  EXPECT_EQ(markShown, Over(Over(Back(0, InMark(4)), colours.slot[1]), colours.mark));
  EXPECT_EQ(screen.m_EditWnd.IsVisible(), 0);
  EXPECT_EQ(FieldText(screen.m_EditWnd), "");
}

// The field takes 32 bytes but a save keeps 31. With "ab" and two-byte kana the field holds 2 + 30
// = 32 bytes; cutting at 31 would halve the last kana, so the save keeps 30. With a single "a" the
// field already stops at 31, and the save changes nothing.
TEST_F(SaveModeTest, TheCommentIsCutTo32BytesWhileTypedAnd31AtTheSaveNeverInsideACharacter) {
  StartWithPictures();
  const std::string kana = Utf8(u8"あいうえおかきくけこさしすせそたちつてと");  // typed as UTF-8
  const std::string kanaCp = "あいうえおかきくけこさしすせそたちつてと";     // 40 bytes in CP932
  struct Case {
    std::string typed;        // UTF-8
    std::string field, saved;  // CP932
  } cases[] = {
      {std::string(40, 'x'), std::string(32, 'x'), std::string(31, 'x')},
      {"a" + kana, "a" + kanaCp.substr(0, 30), "a" + kanaCp.substr(0, 30)},
      {"ab" + kana, "ab" + kanaCp.substr(0, 30), "ab" + kanaCp.substr(0, 28)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    saves.saves.clear();
    // The probes of the previous pass refer to its local string, which no longer exists, so they
    // are dropped before new ones are queued.
    probes.clear();
    std::string field;
    At_(600, [&] { field = FieldText(screen.m_EditWnd); });
    ArmProbes();
    // The save of the previous pass would otherwise still fill slot 0 and offer its comment, so
    // each pass starts from an empty folder.
    std::filesystem::remove_all(dir / "save");
    std::filesystem::create_directories(dir / "save");
    plat::InvalidatePathCache();
    EXPECT_EQ(RunScreen(CSaveMode::kSave, Click(100, Centre(0)) + Text(400, c.typed) + Click(800, kYes) + Cancel(1200)), 1);
    EXPECT_EQ(field, c.field);
    ASSERT_EQ(saves.saves.size(), 1u);
    EXPECT_EQ(saves.saves[0].comment, c.saved);
  }
}

// Slot 0 has a comment of its own, which is offered. Slot 1's comment is only its title in
// capitals, which counts as no comment, so the current scene title "Now" is offered instead.
// Answering No both times must save nothing.
TEST_F(SaveModeTest, TheFieldOffersTheSlotsCommentOrTheSceneTitle) {
  StartWithPictures();
  std::snprintf(g_szMemo, kMemoSize, "%s", "Now");
  WriteSlot(0, "Chapter", "my note");
  WriteSlot(1, "Chapter", "CHAPTER");
  std::string first, second;
  At_(400, [&] { first = FieldText(screen.m_EditWnd); });
  At_(1000, [&] { second = FieldText(screen.m_EditWnd); });
  ArmProbes();
  EXPECT_EQ(RunScreen(CSaveMode::kSave, Click(100, Centre(0)) + Click(500, kNo) + Click(700, Centre(1)) +
                                            Click(1100, kNo) + Cancel(1400)),
            0);
  EXPECT_EQ(first, "my note");
  EXPECT_EQ(second, "Now");
  EXPECT_TRUE(saves.saves.empty());
}

// The focus decides what the cancel key means. Space at 300 meets a focused field and leaves the
// dialog open. Tab at 500 takes the focus away, at 700 gives it back, and at 900 takes it away
// again, so Space at 1100 closes the dialog.
TEST_F(SaveModeTest, CancelTypesWhileTheFieldHasTheFocusAndTabGivesItBack) {
  StartWithPictures();
  std::string typed;
  // The -1 values are answers no probe can give, so a probe that never ran fails the test and does
  // not pass by chance.
  int openAfterCancel = 0, focusedAfterTab = -1, focusedAgain = -1;
  At_(450, [&] {
    openAfterCancel = screen.m_bEditActive;
    typed = FieldText(screen.m_EditWnd);
  });
  At_(650, [&] { focusedAfterTab = screen.m_EditWnd.HasFocus(); });
  At_(850, [&] { focusedAgain = screen.m_EditWnd.HasFocus(); });
  uint32_t thumb = 0;
  int closed = -1;
  At_(1300, [&] {
    thumb = Vs4At(kInThumb.x, kInThumb.y);
    closed = screen.m_nDlgResult;
  });
  ArmProbes();
  WriteSlot(2, "t", "old");
  WriteThumb(2, 0xFF00AA00u);
  // Space is the cancel key: in the field it types.
  const int result = RunScreen(CSaveMode::kSave, Click(100, Centre(2)) + Key(300, plat::DIK_SPACE) +
                                                      Key(500, plat::DIK_TAB) + Key(700, plat::DIK_TAB) +
                                                      Key(900, plat::DIK_TAB) + Key(1100, plat::DIK_SPACE) + Cancel(1600));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(openAfterCancel, 1);
  EXPECT_EQ(typed, "old");  // the slot's comment, the dialog still open
  EXPECT_EQ(focusedAfterTab, 0);
  EXPECT_EQ(focusedAgain, 1);
  // The dialog's result after a cancel. It stays 0 while the dialog is undecided, as the IME test
  // relies on.
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(saves.saves.empty());
  // Closing the dialog shows the slot's own thumbnail again.
  EXPECT_EQ(thumb, 0xFF00AA00u);
}

// Return only takes the focus from the field. The probe at 700 must find no save yet; the one save
// comes from the click on Yes at 840 and carries the text typed before Return.
TEST_F(SaveModeTest, ReturnInTheFieldEndsTheTypingWithoutSaving) {
  StartWithPictures();
  int focusedAfterReturn = -1;
  size_t savesAfterReturn = 99;
  At_(700, [&] {
    focusedAfterReturn = screen.m_EditWnd.HasFocus();
    savesAfterReturn = saves.saves.size();
  });
  ArmProbes();
  const int result = RunScreen(CSaveMode::kSave, Click(100, Centre(0)) + Text(300, "ab") + Key(400, plat::DIK_RETURN) +
                                                      Click(800, kYes) + Cancel(1200));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(focusedAfterReturn, 0);
  EXPECT_EQ(savesAfterReturn, 0u);
  ASSERT_EQ(saves.saves.size(), 1u);
  EXPECT_EQ(saves.saves[0].comment, "ab");
}

// The composition lasts from 300 to 750. The click on No, the Tab and the cancel inside that time
// must all leave the dialog open; the same click on No at 940 closes it, and the last cancel
// leaves the screen.
TEST_F(SaveModeTest, WhileTheImeComposesTheDialogIgnoresItsInputs) {
  StartWithPictures();
  int openWhileComposing = 0;
  At_(300, [] { plat::headless::Compose(Utf8(u8"かな").c_str()); });
  At_(700, [&] { openWhileComposing = screen.m_bEditActive && screen.m_nDlgResult == 0; });
  At_(750, [] { plat::headless::EndComposition(); });
  ArmProbes();
  const int result =
      RunScreen(CSaveMode::kSave, Click(100, Centre(0)) + Click(400, kNo) + Key(550, plat::DIK_TAB) + Cancel(600) +
                                      Click(900, kNo) + Cancel(1200));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(openWhileComposing, 1);
  EXPECT_TRUE(saves.saves.empty());
}

TEST_F(SaveModeTest, LoadingASlotEndsTheScreenOverTheLoadedGame) {
  StartWithPictures();
  WriteSlot(4, "t", "c");
  // Both flags start at 0 so that finding them at 1 afterwards shows the load path set them.
  zor->m_bSaveEnabled = zor->m_bLoadEnabled = 0;
  // Forgets the calls made while starting, so the StopChannel found below belongs to this run.
  screensRec.log.clear();
  int editShown = -1;
  At_(400, [&] { editShown = screen.m_bEditActive; });
  ArmProbes();
  // An empty slot is not offered; the saved one opens the dialog.
  const int result = RunScreen(CSaveMode::kLoad, Click(100, Centre(3)) + Click(300, Centre(4)) + Click(600, kYes) +
                                                      Cancel(1500));
  EXPECT_EQ(result, 5);
  EXPECT_EQ(editShown, 0);
  // One load only, although an empty row was clicked first. The confirm flag is 0 because the
  // screen's own dialog has already asked.
  EXPECT_EQ(saves.loads, (std::vector<std::pair<int, int>>{{4, 0}}));
  EXPECT_EQ(Voices(), std::vector<std::string>{"aa_sys07"});
  EXPECT_EQ(zor->m_bSaveEnabled, 1);
  EXPECT_EQ(zor->m_bLoadEnabled, 1);
  EXPECT_NE(screensRec.IndexOf("StopChannel 3"), -1);
  // vs3 holds the old picture for the cross-fade: the screen with its dialog.
  EXPECT_EQ(PixelAt(g_pVs3Bits, 300, 200), Over(Back(1, At{300, 200}), yesNo.box));
  // After a load the picture from before the screen would be the wrong game, so the restore done
  // on a cancel must not happen here.
  EXPECT_NE(Vs4At(300, 200), ScenePixel(300, 200));  // the screen does not put the old game back
}

// A slot file that is not a save (here only a header, with a garbled comment) shows as an empty
// row without a thumbnail, is not offered for loading and never carries the newest mark; it and
// its thumbnail are kept as "<name>.bad", and the other slots stay as they were.
TEST_F(SaveModeTest, ADamagedSlotIsListedEmptyAndKeptAside) {
  StartWithPictures();
  WriteSlot(4, "t", "older");
  Age(4, 10);
  GameSaveHeader h;
  h.memo = "t";
  // 0x81 opens a double-byte character in CP932, but 0x7F is never a valid second byte, so this
  // comment is not proper text.
  h.comment = "\x81\x7f\x81\x7f";
  // GameSaveHeaderBytes gives the header alone, while WriteSlot writes a full save file. That
  // missing rest is what makes this slot damaged.
  const std::vector<uint8_t> damaged = GameSaveHeaderBytes(h);
  ASSERT_TRUE(WriteFileBytes(HostPath(5, false), damaged));
  plat::InvalidatePathCache();
  // Newer than slot 4, so the mark would land here if damaged files were counted.
  Age(5, 20);
  WriteThumb(5, 0xFF654321u);
  uint32_t thumb = 0;
  At_(300, [&] { thumb = Vs4At(kInThumb.x, kInThumb.y); });
  ArmProbes();
  EXPECT_EQ(RunScreen(CSaveMode::kLoad, Move(100, Centre(5)) + Click(400, Centre(5)) + Click(700, kYes) + Cancel(1000)),
            0);
  EXPECT_EQ(screen.m_nNewest, 4);
  EXPECT_EQ(std::string(screen.m_aSlots[5].szLine), "No.06 ----/--/-- --:--");
  EXPECT_EQ(screen.m_aSlots[5].szComment[0], '\0');
  EXPECT_EQ(std::string(screen.m_aSlots[4].szComment), "older");
  EXPECT_EQ(thumb & 0xFFFFFF, Back(1, kInThumb) & 0xFFFFFF);
  EXPECT_TRUE(saves.loads.empty());
  EXPECT_FALSE(std::filesystem::exists(HostPath(5, false)));
  EXPECT_FALSE(std::filesystem::exists(HostPath(5, true)));
  std::ifstream in(HostPath(5, false) + ".bad", std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), damaged);
  EXPECT_EQ(std::filesystem::file_size(HostPath(5, true) + ".bad"), kThumbBytes);
  EXPECT_TRUE(std::filesystem::exists(HostPath(4, false)));
}

// Both clicks on Yes must reach LoadGame, which shows that the dialog was still open after the
// first failure. No then closes it, and the cancel puts the game's picture back.
TEST_F(SaveModeTest, AFailedLoadKeepsTheDialogOpen) {
  StartWithPictures();
  WriteSlot(0, "t", "c");
  saves.loadResult = 0;
  const int result = RunScreen(CSaveMode::kLoad, Click(100, Centre(0)) + Click(400, kYes) + Click(700, kYes) +
                                                      Click(1000, kNo) + Cancel(1300));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(saves.loads, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));
  EXPECT_EQ(Vs4At(400, 300), ScenePixel(400, 300));
}

// Three runs on the same row. Saving draws nothing there and ignores the click, loading without
// the file ignores it too, and loading with the file gives 101, the quick slot's index 100 plus
// one.
TEST_F(SaveModeTest, TheQuickRowAnswersOnlyInTheLoadDirectionAndWhenItsFileExists) {
  StartWithPictures();
  const At quick = Centre(CSaveMode::kQuickRow);
  uint32_t inSave = 0;
  // Well off the centre, where a drawn row would cover the background but its text would not be
  // hit.
  At_(200, [&] { inSave = Vs4At(quick.x - 200, quick.y - 20); });
  ArmProbes();
  EXPECT_EQ(RunScreen(CSaveMode::kSave, Click(100, quick) + Cancel(500)), 0);
  EXPECT_EQ(inSave, Back(0, At{quick.x - 200, quick.y - 20}));
  EXPECT_TRUE(saves.saves.empty());
  EXPECT_EQ(RunScreen(CSaveMode::kLoad, Click(100, quick) + Click(400, kYes) + Cancel(700)), 0);
  EXPECT_TRUE(saves.loads.empty());
  WriteSlot(kQuickSlotIndex, "t", "");
  EXPECT_EQ(RunScreen(CSaveMode::kLoad, Click(100, quick) + Click(400, kYes) + Cancel(900)), 101);
  EXPECT_EQ(saves.loads, (std::vector<std::pair<int, int>>{{100, 0}}));
}

// ArrowTarget needs only the direction, page and hover, so they are set directly without running
// the screen. Up from the first row goes to the tab of the current page, so page 3 gives 10 + 3 =
// 13, and down from a tab returns to row 0. Target 23 is reached only when loading. With nothing
// hovered, an arrow starts at row 0.
TEST_F(SaveModeTest, ArrowsMoveBetweenRowsTabsBackAndTheQuickRow) {
  struct Row {
    int direction, page, hover, mask, target;
  } rows[] = {
      {0, 3, 0, KM_UP, 13},      {0, 3, 0, KM_DOWN, 1},     {0, 3, 0, KM_LEFT, CSaveMode::kNone},
      {1, 3, 0, KM_LEFT, 23},    {0, 0, 5, KM_UP, 4},       {0, 0, 5, KM_RIGHT, CSaveMode::kNone},
      {0, 0, 9, KM_DOWN, 20},    {0, 0, 10, KM_LEFT, CSaveMode::kNone}, {0, 0, 12, KM_LEFT, 11},
      {0, 0, 19, KM_RIGHT, CSaveMode::kNone}, {0, 0, 14, KM_DOWN, 0}, {0, 0, 14, KM_UP, CSaveMode::kNone},
      {0, 0, 20, KM_UP, 9},      {0, 0, 20, KM_DOWN, CSaveMode::kNone}, {1, 6, 23, KM_UP, 16},
      {1, 6, 23, KM_RIGHT, 0},   {1, 6, 23, KM_LEFT, CSaveMode::kNone}, {0, 0, CSaveMode::kNone, KM_RIGHT, 0},
  };
  for (const Row& r : rows) {
    screen.m_nDirection = r.direction;
    screen.m_nPage = r.page;
    screen.m_nHover = r.hover;
    EXPECT_EQ(screen.ArrowTarget(r.mask), r.target) << r.hover << " " << r.mask;
  }
}

// The first call is refused while saving is disabled and must not reach the double. The second
// must clear the comment left in the global, since a quick save has none.
TEST_F(SaveModeTest, TheQuickSaveWritesSlot100WithTheScreenAsItsThumbnail) {
  StartWithPictures();
  std::snprintf(g_szSaveComment, sizeof g_szSaveComment, "%s", "left over");
  zor->m_bSaveEnabled = 0;
  ScreenCalls()->QuickSave(zor);
  EXPECT_TRUE(saves.saves.empty());
  zor->m_bSaveEnabled = 1;
  ScreenCalls()->QuickSave(zor);
  ASSERT_EQ(saves.saves.size(), 1u);
  EXPECT_EQ(saves.saves[0].slot, 100);
  EXPECT_EQ(saves.saves[0].comment, "");
  EXPECT_EQ(saves.saves[0].width, 560);
  uint32_t px;
  // The bytes lie row by row, so row 100, column 280 starts at (100 * 560 + 280) * 4.
  std::memcpy(&px, saves.saves[0].pixels.data() + (static_cast<size_t>(100) * 560 + 280) * 4, 4);
  // Nearest neighbour: row 100 of 315 and column 280 of 560 take a pixel of the screen near
  // (640, 228), not an average.
  bool found = false;
  // Scaled up, row 100 is 100 * 720 / 315, about 228.6, and column 280 is 280 * 1280 / 560 = 640.
  // Three pixels of play to each side leave the exact rounding open, while a blended colour would
  // normally match none of them.
  for (int y = 225; y <= 231; ++y)
    for (int x = 637; x <= 643; ++x) found = found || (px & 0xFFFFFF) == (ScenePixel(x, y) & 0xFFFFFF);
  EXPECT_TRUE(found) << std::hex << px;
  EXPECT_EQ(std::filesystem::file_size(HostPath(100, true)), kThumbBytes);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

// The two runners answer differently: the save menu gives 1 even when it is cancelled, the load
// menu gives 1 only after a load. Both give 0 at once when their flag is off, which is why those
// calls need no timeline.
TEST_F(SaveModeTest, TheRunnersRefuseWhenNotAllowedAndReportWhatWasDone) {
  StartWithPictures();
  WriteSlot(0, "t", "c");
  zor->m_bSaveEnabled = zor->m_bLoadEnabled = 0;
  EXPECT_EQ(ScreenCalls()->RunSaveMenu(zor), 0);
  EXPECT_EQ(ScreenCalls()->RunLoadMenu(zor), 0);
  zor->m_bSaveEnabled = zor->m_bLoadEnabled = 1;
  Timeline(Cancel(200));
  EXPECT_EQ(ScreenCalls()->RunSaveMenu(zor), 1);
  Timeline(Cancel(200));
  EXPECT_EQ(ScreenCalls()->RunLoadMenu(zor), 0);
  Timeline(Click(100, Centre(0)) + Click(400, kYes));
  EXPECT_EQ(ScreenCalls()->RunLoadMenu(zor), 1);
  EXPECT_FALSE(Greyed(112));
  // The display-mode switch reaches the runners' save screen until the game object ends.
  EXPECT_NE(g_pfnSwapEditText, nullptr);
  Stop();
  EXPECT_EQ(g_pfnSwapEditText, nullptr);
}

TEST_F(SaveModeTest, AMissingPictureEndsTheScreenQuietlyAndASurfaceThatCannotBeMadeIsNamed) {
  StartWithPictures();
  std::filesystem::remove(dir / "grp/save_cp.abm");
  plat::InvalidatePathCache();
  EXPECT_EQ(RunScreen(CSaveMode::kSave, ""), -1);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
  EXPECT_EQ(Vs4At(400, 300), ScenePixel(400, 300));
  // Makes allocations fail for the one run below. It is switched off straight after, before the
  // message boxes are fetched, so nothing later in the test fails with it.
  plat::SetFault(plat::Fault::kAllocation, true);
  EXPECT_EQ(RunScreen(CSaveMode::kLoad, ""), -1);
  plat::SetFault(plat::Fault::kAllocation, false);
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "メッセージ");
  EXPECT_EQ(boxes[0].text, "Back Surface の作成に失敗しました。");
  EXPECT_EQ(Vs4At(400, 300), ScenePixel(400, 300));
}

TEST_F(SaveModeTest, ADisplayModeSwitchMovesTheTypedTextToTheOtherField) {
  StartWithPictures();
  // The argument names the field to move to: 0 the full-screen one, 1 the windowed one.
  screen.SwapEditText(0);  // nothing while no field is shown
  EXPECT_EQ(screen.m_EditWndFull.IsVisible(), 0);
  screen.m_EditWnd.Show(plat::SW_SHOW);
  // No dialog is running here, so the state SwapEditText looks at is set by hand: the field shown
  // and the edit marked active.
  screen.m_bEditActive = 1;
  plat::SendMessage(screen.m_EditWnd.m_hWnd, plat::WM_SETTEXT, 0, reinterpret_cast<plat::LPARAM>("abc"));
  screen.SwapEditText(0);
  EXPECT_EQ(screen.m_EditWnd.IsVisible(), 0);
  EXPECT_EQ(screen.m_EditWndFull.IsVisible(), 1);
  EXPECT_EQ(FieldText(screen.m_EditWndFull), "abc");
  plat::LRESULT sel = plat::SendMessage(screen.m_EditWndFull.m_hWnd, plat::EM_GETSEL, 0, 0);
  EXPECT_EQ(plat::LOWORD(sel), 0);
  // All three letters arrive selected, as when the dialog first offers a comment.
  EXPECT_EQ(plat::HIWORD(sel), 3);
  screen.SwapEditText(1);
  EXPECT_EQ(screen.m_EditWnd.IsVisible(), 1);
  EXPECT_EQ(screen.m_EditWndFull.IsVisible(), 0);
  EXPECT_EQ(FieldText(screen.m_EditWnd), "abc");
  // Source and target are the same field here, so moving the text must not empty it.
  screen.SwapEditText(1);  // from mode 0 to mode 2: the same field keeps its text
  EXPECT_EQ(FieldText(screen.m_EditWnd), "abc");
}

// In the 1280 by 720 picture the field spans (384, 336) to (896, 376). At 1920 by 1080 everything
// grows by 1.5, so left is 576. At 1280 by 1024 the scale is 1 and the bar above is 152 high, so
// top is 488. At 2560 by 1080 the scale is 1.5 again with side bars of 320, so left is 896.
TEST(SaveEditFullRect, LiesOverTheCommentRowOfTheScaledPicture) {
  struct Row {
    int w, h;
    plat::RECT r;
  } rows[] = {{1920, 1080, {576, 504, 1344, 564}}, {1280, 1024, {384, 488, 896, 528}}, {2560, 1080, {896, 504, 1664, 564}}};
  for (const Row& r : rows) {
    plat::RECT got = SaveEditFullRect(r.w, r.h);
    EXPECT_EQ(got.left, r.r.left) << r.w;
    EXPECT_EQ(got.top, r.r.top) << r.w;
    EXPECT_EQ(got.right, r.r.right) << r.w;
    EXPECT_EQ(got.bottom, r.r.bottom) << r.w;
  }
}

TEST_F(SaveModeTest, PicturesBeforeAndAfterASave) {
  StartWithPictures();
  WriteSlot(1, "t", "古い記録");
  std::snprintf(g_szMemo, kMemoSize, "%s", "第一章");
  const std::string out = dir / "save_screen";
  // The window as the player sees it, the comment field over the dialog included.
  At_(800, [&] { plat::WritePng(out + "_field.png", plat::ComposeWindowWithMenu(g_hWnd)); });
  ArmProbes();
  RunScreen(CSaveMode::kSave, Move(100, kNowhere) + "200 capture " + out + "_before.png\n" + Click(300, Centre(4)) +
                                  Text(600, Utf8(u8"森の館にて")) + "800 capture " + out + "_dialog.png\n" +
                                  Click(900, kYes) + Move(1300, Centre(4)) + "1500 capture " + out + "_after.png\n" +
                                  Cancel(1700));
  for (const char* which : {"_before", "_dialog", "_field", "_after"}) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    const std::string path = out + which + ".png";
    ASSERT_TRUE(ReadPng(path, &rgb, &w, &h)) << path;
    EXPECT_EQ(w, 1280);
    if (std::string(which) == "_field") {
      // The field's text on its white ground, below the menu strip.
      const int strip = h - 720;
      int dark = 0;
      // Counts pixels with a dark red channel inside the field, whose inner area this range
      // covers. More than 30 of them means that text was really drawn there.
      for (int y = 340; y < 372; ++y)
        for (int x = 390; x < 600; ++x) dark += rgb[((static_cast<size_t>(y + strip) * 1280) + x) * 3] < 80;
      EXPECT_GT(dark, 30);
    }
    // With this variable set, the pictures are copied to that folder to be looked at; otherwise
    // they stay in the test's own directory.
    if (const char* keep = std::getenv("ZOR_KEEP_PICTURES"))
      std::filesystem::copy_file(path, std::string(keep) + "/save_screen" + which + ".png",
                                 std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace

namespace {

using namespace zor_test;

// The display-mode hook is a plain function pointer and cannot carry an object, so the screen
// under test is reached through this global.
CSaveMode* g_pSwapTarget = nullptr;
void SwapIntoTestScreen(int windowed) {
  if (g_pSwapTarget) g_pSwapTarget->SwapEditText(windowed);
}

class SaveModeDisplayTest : public SaveModeTest {
 protected:
  // The target goes first, so that the switch back to mode 0 finds no screen to move text in. The
  // hook is cleared after that switch, and the base fixture destroys the fields last.
  void TearDown() override {
    g_pSwapTarget = nullptr;
    if (g_hWnd) SetScreenMode(g_hWnd, 0, 0);
    g_pfnSwapEditText = nullptr;
    SaveModeTest::TearDown();
  }
};

// Text typed in window mode must survive the switch to mode 1 at 500, which uses the other field,
// and to mode 2 at 2600, which returns to the first. The long gaps give each switch time to finish
// before its probe, and Yes at 5240 saves what has come through.
TEST_F(SaveModeDisplayTest, TheTypedCommentFollowsTheFieldOfEachDisplayMode) {
  plat::headless::SetDesktop(1920, 1080);
  StartWithPictures();
  g_pSwapTarget = &screen;
  g_pfnSwapEditText = SwapIntoTestScreen;
  std::string inFull, inWindow;
  int fullShown = 0, windowHidden = 0, selected = -1;
  plat::RECT placed = {};
  At_(500, [] { SetScreenMode(g_hWnd, 1, 0); });
  At_(2500, [&] {
    inFull = FieldText(screen.m_EditWndFull);
    fullShown = screen.m_EditWndFull.IsVisible() && screen.ActiveEdit() == &screen.m_EditWndFull;
    windowHidden = !screen.m_EditWnd.IsVisible();
    plat::LRESULT sel = plat::SendMessage(screen.m_EditWndFull.m_hWnd, plat::EM_GETSEL, 0, 0);
    selected = plat::LOWORD(sel) == 0 && plat::HIWORD(sel) == 3;
  });
  At_(2600, [] { SetScreenMode(g_hWnd, 2, 0); });
  At_(5000, [&] {
    inWindow = FieldText(screen.m_EditWnd);
    screen.m_EditWnd.GetWindowRect(&placed);
  });
  ArmProbes();
  const int result =
      RunScreen(CSaveMode::kSave, Click(100, Centre(0)) + Text(300, "abc") + Click(5200, kYes) + Cancel(5800));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(inFull, "abc");
  EXPECT_EQ(fullShown, 1);
  EXPECT_EQ(windowHidden, 1);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(inWindow, "abc");
  // Centred full screen: the field at the picture's offsets.
  EXPECT_EQ(placed.left, 384 + (1920 - 1280) / 2);
  // Mode 2 shows the picture unscaled in the middle of the desktop, so the field's corner (384,
  // 336) moves by 320 and 180 to (704, 516).
  EXPECT_EQ(placed.top, 336 + (1080 - 720) / 2);
  ASSERT_EQ(saves.saves.size(), 1u);
  EXPECT_EQ(saves.saves[0].comment, "abc");
}

}  // namespace
