/*
 * Runs the effect words of the script language by name through their installed handlers and checks
 * what each leaves behind: the records in the global effect queue, the pending state, the window
 * states and the message boxes. Most tests are tables of calls with the head record expected from
 * each. The queue, the pending state and the windows are shared globals that outlive a call, so a
 * loop over rows has to put them back before each one. Sprites, windows and a stopped clock come
 * from the fixture, which lets start ticks be compared exactly.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/headless/driver.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/scene_tables.h"
#include "tests/scene/effect_fixture.h"

namespace {

using zor_test::Arg;
using zor_test::EffectTest;
using zor_test::RunCommand;
using P = std::array<int32_t, 8>;
constexpr int32_t T = static_cast<int32_t>(EffectTest::kNow);  // the start tick of a timed record
// Given to efex as a coordinate, this keeps the sprite's own value: sprite 1 stands at x 40, so
// the queued target x is 40.
constexpr int32_t kNon = 0xFFF3;

// One call and the head record it should queue. Elements left out of p are zero, and the rows for
// refused calls carry code 0 only as a filler.
struct Row {
  const char* word;
  std::vector<Arg> args;
  int32_t code;
  P p;
};

class EffectCommandTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // The three sprites share place and width and differ only in alignment, so a differing x in a
    // record comes from the alignment alone. A given x of 100 becomes 100, 50 or 0: less nothing,
    // half the width or the whole width of 100.
    Sprite(1, 40, 60, 100, 0);  // left-aligned
    Sprite(2, 40, 60, 100, 1);  // centred
    Sprite(3, 40, 60, 100, 2);  // right-aligned
    // The windows start shown because an erase could not be noticed otherwise.
    for (int w = 0; w < 2; ++w) WindowAt(w)->m_nState = kWndShown;
  }
  // Clears the queue and the pending state first, so a record left by the row before cannot pass
  // for this one's. It does not touch the windows; a test that checks them sets them itself.
  void Run(const Row& r) {
    ClearEffectQueue();
    g_nPendState = PND_NONE;
    SetArgsAndRun(r.word, r.args);
  }
  // An initializer_list cannot be built from a vector whose size is known only at run time, hence
  // one case for each count. The default case reads eight elements, so a row may hold at most
  // eight arguments.
  static void SetArgsAndRun(const char* word, const std::vector<Arg>& args) {
    // The list form of the fixture's helper.
    switch (args.size()) {
      case 0: RunCommand(word, {}); break;
      case 1: RunCommand(word, {args[0]}); break;
      case 2: RunCommand(word, {args[0], args[1]}); break;
      case 3: RunCommand(word, {args[0], args[1], args[2]}); break;
      case 4: RunCommand(word, {args[0], args[1], args[2], args[3]}); break;
      case 5: RunCommand(word, {args[0], args[1], args[2], args[3], args[4]}); break;
      case 6: RunCommand(word, {args[0], args[1], args[2], args[3], args[4], args[5]}); break;
      case 7: RunCommand(word, {args[0], args[1], args[2], args[3], args[4], args[5], args[6]}); break;
      default: RunCommand(word, {args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]}); break;
    }
  }
  // Names the failing row in a message, with strings in quotes and a comma after each argument, as
  // in ef(1,12,).
  static std::string Describe(const Row& r) {
    std::string s = std::string(r.word) + "(";
    for (const Arg& a : r.args) {
      if (const int32_t* v = std::get_if<int32_t>(&a))
        s += std::to_string(*v) + ",";
      else
        s += "\"" + std::get<std::string>(a) + "\",";
    }
    return s + ")";
  }
  // Fits only calls that leave nothing behind the head, since the other slots must be empty.
  // Parameters are printed counting from 1, so p1 in a message is p[0].
  static void ExpectHead(const Row& r) {
    EXPECT_EQ(g_EffectQueue[0].code, r.code) << Describe(r);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g_EffectQueue[0].p[i], r.p[i]) << Describe(r) << " p" << i + 1;
    for (int i = 1; i < kEffectQueueSize; ++i) EXPECT_EQ(g_EffectQueue[i].code, 0) << Describe(r);
    EXPECT_EQ(g_nPendState, PND_EFFECT) << Describe(r) << ": the script waits for the effect";
  }
};

TEST_F(EffectCommandTest, EveryEfTypeQueuesItsRecord) {
  // Moves store a distance, not a target: sprite 2 sent to x 200 is aligned to 150 and stands at
  // 40, which gives 110. The step counts of the shakes are whole divisions, so 100 / 33 gives 3
  // and 70 / 33 gives 2. The start tick follows the duration, but the slot of that pair differs
  // from effect to effect.
  const std::vector<Row> rows = {
      // Slides: x by the alignment, a4 the distance, a duration of 0 or less means 1000.
      {"ef", {1, 1, 100, 50, 200, 0}, 39, {1, 100, 50, 200, 1000, T, 0, 0}},
      {"ef", {2, 2, 100, 50, 200, 300}, 40, {2, 50, 50, 200, 300, T, 0, 0}},
      {"ef", {3, 3, 100, 50, 200, -5}, 41, {3, 0, 50, 200, 1000, T, 0, 0}},
      {"ef", {1, 4, 100, 50, 200, 90}, 42, {1, 100, 50, 200, 90, T, 0, 0}},
      // Moves from where the sprite is by the distance to the aligned target.
      {"ef", {1, 5, 200, 100, 0, 400}, 43, {1, 40, 60, 160, 40, 400, T, 0}},
      {"ef", {2, 7, 200, 100, 0, 0}, 45, {2, 40, 60, 110, 40, 1000, T, 0}},
      {"ef", {1, 9, 0, 0, 0, 250, 30}, 47, {1, 40, 60, 30, 0, 250, T, 0}},
      // Whole-screen forms take -1.
      {"ef", {-1, 11}, 48, {-1, 0, 0, 0, 0, 0, 0, 0}},
      {"ef", {1, 12}, 49, {1, 0, 0, 0, 0, 0, 0, 0}},
      {"ef", {1, 16}, 50, {1, 0, 0, 0, 0, 0, 0, 0}},
      {"ef", {-1, 17}, 51, {-1, 0, 0, 0, 0, 0, 0, 0}},
      // Shakes: amplitudes, steps = a4 / 33, a4 ms.
      {"ef", {-1, 18, 8, 4, 100}, 52, {-1, 8, 4, 3, 100, T, 0, 0}},
      {"ef", {1, 19, 8, 4, 70}, 53, {1, 8, 4, 2, 70, T, 0, 0}},
      {"ef", {1, 20}, 54, {1, 0, 0, 0, 0, 0, 0, 0}},
      {"ef", {-1, 27}, 61, {-1, 0, 0, 0, 0, 0, 0, 0}},
      {"ef", {1, 28}, 62, {1, 0, 0, 0, 0, 0, 0, 0}},
      {"ef", {-1, 29, 5, 6, 99}, 63, {-1, 5, 6, 3, 99, T, 0, 0}},
      // The one whose alignment is added, a4 its direction.
      {"ef", {2, 30, 100, 50, 1, 0}, 64, {2, 150, 50, 1000, T, 1, 0, 0}},
  };
  for (const Row& r : rows) {
    Run(r);
    ExpectHead(r);
  }
}

TEST_F(EffectCommandTest, ShakesKeepTheCurrentWindowShownAndTheOthersEraseEveryWindow) {
  // Window 1 is made current so that the last check can tell the current window from window 0.
  g_nCurWindow = 1;
  RunCommand("ef", {-1, 18, 8, 4, 100});
  EXPECT_EQ(WindowAt(0)->m_nState, kWndShown);
  EXPECT_EQ(WindowAt(1)->m_nState, kWndShown);
  RunCommand("ef", {1, 1, 100, 50, 200, 0});
  EXPECT_EQ(WindowAt(0)->m_nState, kWndErased);
  EXPECT_EQ(WindowAt(1)->m_nState, kWndErased);
  WindowAt(0)->m_nState = kWndErased;
  // The slide has just erased window 1, so finding it shown means this command set the state and
  // did not merely leave it alone.
  RunCommand("ef", {1, 12});
  EXPECT_EQ(WindowAt(1)->m_nState, kWndShown) << "the text is redrawn over the moving picture";
}

TEST_F(EffectCommandTest, EfexAddsMovesWithoutWaitingAndStartsThemWithTypesOneToThree) {
  // Moves line up from slot 1, as slot 0 is kept for the head that starts them.
  RunCommand("efex", {1, 11, 300, 200});
  RunCommand("efex", {1, 11, kNon, 210});
  RunCommand("efex", {2, 13, 300, 200});
  EXPECT_EQ(g_nPendState, PND_NONE) << "a move alone does not wait";
  EXPECT_EQ(g_EffectQueue[0].code, 0);
  // An efex move holds the sprite, its present place and the absolute target, where an ef move
  // holds a distance.
  const P move1 = {1, 40, 60, 300, 200, 0, 0, 0};
  const P keepX = {1, 40, 60, 40, 210, 0, 0, 0};
  // Target x 300 less half the width of 100 gives 250.
  const P move2 = {2, 40, 60, 250, 200, 0, 0, 0};
  EXPECT_EQ(g_EffectQueue[1].code, 68);
  EXPECT_EQ(std::to_array(g_EffectQueue[1].p), move1);
  EXPECT_EQ(std::to_array(g_EffectQueue[2].p), keepX) << "NON keeps the sprite's x";
  EXPECT_EQ(g_EffectQueue[3].code, 70);
  EXPECT_EQ(std::to_array(g_EffectQueue[3].p), move2) << "the centred sprite's target is aligned";

  // Queues the head in slot 0, and only now does the script wait. The duration of 0 is stored as
  // 1000.
  RunCommand("efex", {0, 2, 0});
  EXPECT_EQ(g_EffectQueue[0].code, 66);
  const P head = {1000, T, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::to_array(g_EffectQueue[0].p), head);
  EXPECT_EQ(g_EffectQueue[1].code, 68) << "the moves stay in line behind the head";
  EXPECT_EQ(g_EffectQueue[3].code, 70);
  EXPECT_EQ(g_nPendState, PND_EFFECT);
  EXPECT_EQ(WindowAt(0)->m_nState, kWndErased);
}

TEST_F(EffectCommandTest, TheEighthParallelMoveIsDropped) {
  for (int i = 0; i < 8; ++i) RunCommand("efex", {1, 11, 100 + i, 0});
  // Sprite 1 is left-aligned, so p[3] is the x as given: slots 1 to 7 hold 100 to 106, and the
  // eighth call's 107 is nowhere.
  for (int i = 1; i < kEffectQueueSize; ++i) EXPECT_EQ(g_EffectQueue[i].p[3], 100 + i - 1);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty()) << "a dropped move is not reported";
}

TEST_F(EffectCommandTest, EveryUdTypeQueuesItsTransition) {
  // The first four parameters are the whole screen. The fifth is a duration with a start tick
  // after it for codes 6, 17 and 37, and a period without a tick for codes 9 to 16. A period of 0
  // or less becomes 12, and 5000 is cut to the screen's width of 1280 for type 11 and to its
  // height of 720 for type 12.
  const std::vector<Row> rows = {
      {"ud", {1, 0}, 6, {0, 0, 1280, 720, 1000, T, 0, 0}},
      {"ud", {1, 250}, 6, {0, 0, 1280, 720, 250, T, 0, 0}},
      {"ud", {10, 0}, 9, {0, 0, 1280, 720, 12, 0, 0, 0}},
      {"ud", {11, 5000}, 10, {0, 0, 1280, 720, 1280, 0, 0, 0}},
      {"ud", {12, 5000}, 11, {0, 0, 1280, 720, 720, 0, 0, 0}},
      {"ud", {13, -3}, 12, {0, 0, 1280, 720, 12, 0, 0, 0}},
      {"ud", {15, 8}, 13, {0, 0, 1280, 720, 8, 0, 0, 0}},
      {"ud", {16, 8}, 14, {0, 0, 1280, 720, 8, 0, 0, 0}},
      {"ud", {17, 8}, 15, {0, 0, 1280, 720, 8, 0, 0, 0}},
      {"ud", {18, 8}, 16, {0, 0, 1280, 720, 8, 0, 0, 0}},
      {"ud", {19, 0}, 17, {0, 0, 1280, 720, 1000, T, 0, 0}},
      {"ud", {39, 300}, 37, {0, 0, 1280, 720, 300, T, 0, 0}},
      // Types without a transition update at once.
      {"ud", {3, 500}, 5, {0, 0, 1280, 720, 0, 0, 0, 0}},
      {"ud", {14, 500}, 5, {0, 0, 1280, 720, 0, 0, 0, 0}},
      {"ud", {40, 500}, 5, {0, 0, 1280, 720, 0, 0, 0, 0}},
      {"ud", {-1, 500}, 5, {0, 0, 1280, 720, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    // The row before has erased the window, so it must be shown again for the check below to mean
    // anything.
    WindowAt(0)->m_nState = kWndShown;
    Run(r);
    ExpectHead(r);
    EXPECT_EQ(WindowAt(0)->m_nState, kWndErased) << Describe(r);
  }
}

TEST_F(EffectCommandTest, UdCutLeavesTheWindowsAlone) {
  // Type 0 queues the same code 5 as the types without a transition, but those erase the windows
  // and this one does not.
  RunCommand("ud", {0});
  ExpectHead({"ud", {0}, 5, {0, 0, 1280, 720, 0, 0, 0, 0}});
  EXPECT_EQ(WindowAt(0)->m_nState, kWndShown);
}

TEST_F(EffectCommandTest, UdMaskLoadsTheNameWithItsExtensionAndTakesTheThirdArgumentAsTheDuration) {
  RunCommand("ud", {2, std::string("rule01"), 0});
  // The record is queued although the picture cannot be loaded. The empty argument list only
  // affects the text of a failure.
  ExpectHead({"ud", {}, 7, {0, 0, 1280, 720, 1000, T, 0, 0}});
  // No such picture in this folder: the loader's own message names the file it looked for.
  const auto boxes = plat::headless::TakeBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes[0].text.find("rule01.msk"), std::string::npos) << boxes[0].text;
}

TEST_F(EffectCommandTest, TheFadesEraseTheShownWindowsAndQueueTheirCode) {
  // A duration of 0 or less becomes 1000, while 1 is kept as the smallest valid value.
  const std::vector<Row> rows = {
      {"bout", {0}, 71, {1000, T, 0, 0, 0, 0, 0, 0}},
      {"bin", {300}, 72, {300, T, 0, 0, 0, 0, 0, 0}},
      {"wout", {-20}, 73, {1000, T, 0, 0, 0, 0, 0, 0}},
      {"win", {1}, 74, {1, T, 0, 0, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    WindowAt(1)->m_nState = kWndShown;
    AddEffect(68, 1);
    Run(r);
    ExpectHead(r);
    EXPECT_EQ(WindowAt(1)->m_nState, kWndErased) << Describe(r);
  }
}

TEST_F(EffectCommandTest, BadArgumentsQueueNothingAndWaitForNothing) {
  // A sprite of -1 is valid only for some types, so it is refused for a slide and for type 28.
  // Picture names holding a path separator or a drive colon are refused before anything is queued,
  // unlike a plain name whose file is absent.
  const std::vector<Row> rows = {
      {"ef", {9, 1, 0, 0, 0, 0}, 0, {}},     // no such sprite
      {"ef", {-2, 11}, 0, {}},
      {"ef", {-1, 1, 0, 0, 0, 0}, 0, {}},    // a slide needs a sprite
      {"ef", {-1, 28}, 0, {}},
      {"ef", {1, 10}, 0, {}},                // types without an effect
      {"ef", {1, 13}, 0, {}},
      {"ef", {1, 15}, 0, {}},
      {"ef", {1, 0}, 0, {}},
      {"ef", {1, 31}, 0, {}},
      {"ef", {1, 6, 0, 0, std::string("..\\secret"), 0, 0, 0}, 0, {}},
      {"ef", {1, 8, 0, 0, std::string("c:pic"), 0, 0, 0}, 0, {}},
      {"efex", {9, 11, 0, 0}, 0, {}},
      {"efex", {-1, 13, 0, 0}, 0, {}},
      {"efex", {1, 5, 0, 0}, 0, {}},
      {"efex", {1, 0, 0, 0}, 0, {}},
      {"efex", {1, 12, 0, 0, std::string("a/b"), 0, 0}, 0, {}},
      {"ud", {2, std::string("..\\rule"), 0}, 0, {}},
      {"ud", {2, std::string("sub/rule"), 0}, 0, {}},
  };
  for (const Row& r : rows) {
    for (int w = 0; w < 2; ++w) WindowAt(w)->m_nState = kWndShown;
    Run(r);
    // The whole queue is searched because a wrongly accepted efex move would land in slot 1, not
    // in the head.
    for (const EffectRecord& rec : g_EffectQueue) EXPECT_EQ(rec.code, 0) << Describe(r);
    EXPECT_EQ(g_nPendState, PND_NONE) << Describe(r);
    EXPECT_EQ(WindowAt(0)->m_nState, kWndShown) << Describe(r) << ": the windows stay";
    const auto boxes = plat::headless::TakeBoxes();
    // Must be an ASSERT, since the next line reads the first box.
    ASSERT_EQ(boxes.size(), 1u) << Describe(r);
    EXPECT_EQ(boxes[0].caption, "デバッグ");
  }
}

}  // namespace
