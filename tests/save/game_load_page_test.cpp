// The page a load puts back looks as it did when it was saved: a speaker's line keeps its name on
// the plate, and the choice list that follows it is laid out on the line below the text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/globals.h"
#include "platform/headless/driver.h"
#include "save/game_save.h"
#include "scene/choices.h"
#include "scene/message_text.h"
#include "scene/message_window.h"
#include "scene/effect_links.h"
#include "scene/scene_links.h"
#include "scene/scene_seams.h"
#include "scene/scene_tables.h"
#include "scene/text_install.h"
#include "scene/text_script_calls.h"
#include "script/scr_load.h"
#include "script/script_lists.h"
#include "tests/save/game_save_folder_fixture.h"
#include "tests/save/game_save_stage_fixture.h"
#include "tests/support/picture_writer.h"

namespace zor_test {
namespace {

constexpr const char kLine[] = "[トマス]行ってみようか。";
constexpr const char kScript[] =
    "::START\r\n"
    "[トマス]行ってみようか。\r\n"
    "/屋敷へ行く/村へ戻る//\r\n"
    "::END\r\n";

class GameLoadPage : public GameSaveFolderTest {
 protected:
  GameLoadPage() : GameSaveFolderTest(kScript) {}
  void SetUp() override {
    GameSaveFolderTest::SetUp();
    WriteScenePictures();
    // A scene in place through the loader itself, then the speaker's line as the typewriter leaves
    // it at its line prompt: the label and the line end in the page, the cursor on the next line.
    // The links the scene installer sets: a recomposed scene draws its windows and page, and the
    // cross-fade after the load redraws the page it finds.
    InstallTextLinks();
    ScrLoadFile("main", "START");
    GameSaveStage s = PictureFolderStage();
    s.pendState = PND_PPROMPT;
    s.logLine.clear();
    ApplyGameSave(s, 0);
    FinishCrossFade();
    const NamedNode* line = nullptr;
    for (const NamedNode* n = g_pLines->m_pHead; n; n = n->m_pNext)
      if (std::strcmp(NodeStr(n), kLine) == 0) line = n;
    ASSERT_NE(line, nullptr);
    g_RootContext.m_nLine = std::atoi(line->m_szName);
    g_RootContext.m_pLineNode = const_cast<NamedNode*>(line);
    std::strcpy(g_pTextBuffer, kLine);
    g_RootContext.m_pTextMark = g_pTextBuffer;
    g_RootContext.m_pTextPos = g_pTextBuffer + std::strlen(kLine);
    std::snprintf(g_pLogLine, kLogLineSize, "%s\\n", kLine);
    SetSpeakerNameText("トマス");
    g_nChoiceCount = 0;
    g_nPendState = PND_PPROMPT;
    window_ = CurrentWindow();
    ASSERT_NE(window_, nullptr);
    RedrawMessageText(nullptr, 0);
    plat::headless::ClearBoxes();
  }

  static void FinishCrossFade() {
    ASSERT_EQ(g_EffectQueue[0].code, EFC_AFTER_LOAD);
    StepsUntilGone(EFC_AFTER_LOAD);
    ASSERT_NE(g_EffectQueue[0].code, EFC_AFTER_LOAD);
  }

  // A rectangle of the composed picture, from the window's corner: the name plate, the text.
  std::vector<uint8_t> Pixels(int left, int top, int w, int h) const {
    std::vector<uint8_t> out;
    const int x0 = std::max(0, window_->m_nX + left), y0 = std::max(0, window_->m_nY + top);
    const int x1 = std::min(kVsWidth, window_->m_nX + left + w), y1 = std::min(kVsHeight, window_->m_nY + top + h);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c) out.push_back(g_pVs4->m_pBits[y * kVsPitch + x * 4 + c]);
    return out;
  }
  std::vector<uint8_t> Plate() const { return Pixels(kNamePlateX, kNamePlateY, kNamePlateW, kNamePlateH); }
  std::vector<uint8_t> TextLine() const {
    return Pixels(window_->m_nOriginX, window_->m_nOriginY, window_->m_nColumns * CharPitch(window_), LinePitch(window_));
  }

  MessageWindow* window_ = nullptr;
};

TEST_F(GameLoadPage, ASpeakersLineComesBackWithItsNameAndTheChoicesBelowIt) {
  const std::vector<uint8_t> plate = Plate(), text = TextLine();
  ASSERT_FALSE(plate.empty());
  const int choiceX = window_->m_nCurX, choiceY = window_->m_nCurY;
  ASSERT_EQ(SaveGame(kQuickSaveSlot, nullptr, 0, 0), 1);

  // Another page meanwhile, without a speaker.
  std::strcpy(g_pLogLine, "other");
  g_szSpeakerName[0] = '\0';
  ASSERT_EQ(LoadGame(kQuickSaveSlot, 0), 1);
  FinishCrossFade();
  EXPECT_STREQ(g_szSpeakerName, "トマス");
  EXPECT_EQ(std::string(g_pLogLine), std::string(kLine) + "\\n") << "the page with its label and line end";
  EXPECT_TRUE(Plate() == plate) << "the name on its plate";
  EXPECT_TRUE(TextLine() == text) << "the text on its line";

  // The click on the prompt runs the choice statement: its list starts on the line below.
  const char* items[] = {"屋敷へ行く", "村へ戻る"};
  g_nPendState = PND_SLCT;
  TextShowChoices(items, 2);
  SceneRect first{}, second{};
  ASSERT_TRUE(ChoiceItemRect(0, &first));
  ASSERT_TRUE(ChoiceItemRect(1, &second));
  EXPECT_EQ(first.left, choiceX);
  EXPECT_EQ(first.top, choiceY);
  EXPECT_EQ(second.top, choiceY + LinePitch(window_));
  EXPECT_EQ(plat::headless::TakeBoxes().size(), 0u);
}

}  // namespace
}  // namespace zor_test
