/*
 * Builds the menu pictures in memory: a layout from the tests' writers, or a Sky gradient, is
 * wrapped in a Canvas, given its words by Label and packed into bytes. Backgrounds are packed as
 * 24-bit bitmaps, while button sheets and the yes/no box keep their alpha in the 32-bit format.
 * Words go on last, because Label picks its ink from the mean of the pixels already there. Label's
 * result is dropped throughout, so failures show only in AnyLabelFailed.
 */
#include "tools/sample_screens.h"

#include <string>
#include <utility>

#include "screens/CBGMMode.h"
#include "screens/CStigmaMode.h"
#include "tests/support/config_picture_writer.h"
#include "tests/support/screen_picture_writer.h"
#include "tools/sample_canvas.h"
#include "tools/sample_text.h"

namespace sample {

namespace {

struct Words {
  int x, y, w, h;
  std::u8string_view text;
  int size;
};

void Write(Canvas& c, const std::vector<Words>& words, Align align) {
  for (const Words& t : words) Label(c, t.x, t.y, t.w, t.h, t.text, t.size, align);
}

// Every image of a table row (normal, hover, pressed) with the same words.
void LabelImages(Canvas& c, const ModeButton& b, std::u8string_view text, int size) {
  // A state whose image lies where the previous one did is skipped: a second pass would measure a
  // mean changed by the words and blend their soft rims again, making them heavier.
  Label(c, b.normalX, b.normalY, b.w, b.h, text, size);
  if (b.hoverX != b.normalX || b.hoverY != b.normalY) Label(c, b.hoverX, b.hoverY, b.w, b.h, text, size);
  if (b.pressedX != b.hoverX || b.pressedY != b.hoverY) Label(c, b.pressedX, b.pressedY, b.w, b.h, text, size);
}

}  // namespace

std::vector<uint8_t> YesNoBox(std::u8string_view question) {
  // Deep blue for the box; the answers dark enough for white words in every state, the hovered
  // one lighter, the pressed one darker.
  zor_test::YesNoColours colours;
  colours.box = Opaque(28, 34, 66);
  // Blend raises a pixel's alpha to the word's coverage and never lowers it, so the question's
  // strokes come out solid on this translucent box.
  colours.box.a = 235;
  colours.yes[0] = Opaque(40, 90, 150), colours.yes[1] = Opaque(30, 110, 190), colours.yes[2] = Opaque(20, 50, 90);
  colours.no[0] = Opaque(120, 60, 60), colours.no[1] = Opaque(170, 50, 40), colours.no[2] = Opaque(70, 30, 30);
  // The box takes 408 rows and the answers three rows of 48, 552 in all. Canvas does not compare
  // the pixel count with its sides, so these sizes must match the writer's.
  Canvas c(1016, 552, zor_test::YesNoPartsPixels(colours));
  c.Border(0, 0, 1016, 408, 4, Opaque(220, 200, 160));
  Label(c, 0, 80, 1016, 64, question, 32);
  // Rows follow the index of the colour arrays: s = 1, the hovered state, spans 456 to 504. The
  // frames come before the words and so count in the mean that Label measures.
  for (int s = 0; s < 3; ++s) {
    c.Border(0, 408 + 48 * s, 104, 456 + 48 * s, 2, Opaque(220, 200, 160));
    c.Border(104, 408 + 48 * s, 184, 456 + 48 * s, 2, Opaque(220, 200, 160));
    Label(c, 0, 408 + 48 * s, 104, 48, u8"はい", 24);
    Label(c, 104, 408 + 48 * s, 80, 48, u8"いいえ", 22);
  }
  return zor_test::WriteAbm32(c.w, c.h, c.px);
}

std::vector<uint8_t> SaveBack(int direction) {
  Canvas c(1280, 720, zor_test::SaveBackPixels(direction));
  Label(c, 40, 40, 600, 80, direction ? u8"ロード" : u8"セーブ", 48, Align::kLeft);
  Label(c, 40, 500, 568, 40, direction ? u8"ロードするデータを選んでください" : u8"セーブする場所を選んでください", 24,
        Align::kLeft);
  Label(c, 560, 41, 140, 48, u8"ページ", 24);
  return zor_test::WriteBmp24(c.w, c.h, c.px);
}

std::vector<uint8_t> SaveParts() {
  // The writer and the repainting below share these colours, so the patch under a page number
  // matches its button.
  const zor_test::SaveColours colours;
  Canvas c(680, 312, zor_test::SavePartsPixels(colours));
  for (int s = 0; s < 3; ++s) {
    // Ten buttons of 48 end at x 480, where the back button starts. The patch leaves 2 pixels of
    // each button untouched on every side: the tenth is filled from 434 to 478.
    for (int k = 0; k < 10; ++k) {
      // The page's number in place of its dots.
      c.Rect(48 * k + 2, 168 + 48 * s + 2, 48 * k + 46, 168 + 48 * s + 46, colours.button[s]);
      // The u8string copies the digits before the temporary from to_string dies at the end of the
      // statement; a view here would dangle.
      const std::u8string n = reinterpret_cast<const char8_t*>(std::to_string(k + 1).c_str());
      Label(c, 48 * k, 168 + 48 * s, 48, 48, n, 24);
    }
    Label(c, 480, 168 + 48 * s, 128, 48, u8"戻る", 26);
  }
  Label(c, 608, 168, 72, 32, u8"NEW", 20);
  return zor_test::WriteAbm32(c.w, c.h, c.px);
}

std::vector<uint8_t> ConfigBack(int page) {
  Canvas c(1280, 720, zor_test::ConfigBackPixels(page));
  // The page's own tab, shown selected by the background.
  if (page == 0) Label(c, 32, 27, 232, 64, u8"基本設定", 28);
  else Label(c, 1016, 27, 232, 64, u8"音声設定", 28);
  constexpr int kHead = 22, kWord = 20;
  if (page == 0) {
    // An entry's width is a limit as well as a place: a label that exceeds it, edge included, is
    // not drawn at all, so longer words need a wider entry.
    Write(c,
          {{128, 118, 400, 32, u8"画面モード", kHead},
           {765, 118, 440, 32, u8"文字送りで音声を止める", kHead},
           {175, 213, 400, 32, u8"画面効果の省略", kHead},
           {788, 213, 440, 32, u8"カーソルの自動移動", kHead},
           {97, 306, 400, 32, u8"文字速度", kHead},
           {788, 306, 440, 32, u8"既読のみスキップ", kHead},
           {174, 406, 400, 32, u8"オートモードの速さ", kHead},
           {109, 498, 400, 32, u8"フォント", kHead},
           {754, 414, 400, 32, u8"ウインドウの濃さ", kHead},
           {180, 154, 150, 48, u8"ウインドウ", kWord},
           {390, 154, 170, 48, u8"フルスクリーン", kWord},
           {817, 154, 140, 48, u8"止める", kWord},
           {1027, 154, 140, 48, u8"止めない", kWord},
           {227, 249, 140, 48, u8"しない", kWord},
           {437, 249, 140, 48, u8"する", kWord},
           {840, 249, 140, 48, u8"する", kWord},
           {1050, 249, 140, 48, u8"しない", kWord},
           {149, 342, 80, 48, u8"遅い", kWord},
           {288, 342, 76, 48, u8"普通", kWord},
           {420, 342, 60, 48, u8"速い", kWord},
           {534, 342, 80, 48, u8"瞬間", kWord},
           {840, 342, 140, 48, u8"しない", kWord},
           {1050, 342, 140, 48, u8"する", kWord},
           {1113, 539, 80, 40, u8"濃い", kWord}},
          Align::kLeft);
    // Before the sliders' left ends: the slow and the light end.
    Write(c, {{110, 442, 60, 40, u8"遅い", kWord}, {727, 539, 56, 40, u8"薄い", kWord}}, Align::kCentre);
    Write(c, {{504, 442, 80, 40, u8"速い", kWord}}, Align::kLeft);
  } else {
    // The 43-pixel choices use size 18 to fit: two full-width glyphs take 36 and a white label's
    // edge adds 2 on either side, 40 in all, where kWord would need 44.
    Write(c,
          {{300, 40, 700, 40, u8"□にチェックを入れると消音します", kWord},
           {93, 114, 400, 32, u8"音楽の音量", kHead},
           {93, 211, 400, 32, u8"音声の音量", kHead},
           {93, 305, 400, 32, u8"効果音の音量", kHead},
           {808, 114, 400, 32, u8"キャラクター1の声", kHead},
           {808, 211, 400, 32, u8"キャラクター2の声", kHead},
           {808, 305, 400, 32, u8"その他の声", kHead},
           {119, 403, 500, 32, u8"音声の間は音楽を小さく", kHead},
           {171, 437, 140, 48, u8"する", kWord},
           {399, 437, 140, 48, u8"しない", kWord},
           {56, 497, 240, 32, u8"声の組A", kHead},
           {329, 497, 240, 32, u8"声の組B", kHead},
           {104, 531, 43, 48, u8"あり", 18},
           {199, 531, 100, 48, u8"なし", 18},
           {377, 531, 43, 48, u8"あり", 18},
           {472, 531, 100, 48, u8"なし", 18}},
          Align::kLeft);
  }
  return zor_test::WriteBmp24(c.w, c.h, c.px);
}

std::vector<uint8_t> ConfigParts() {
  Canvas c(464, 560, zor_test::ConfigPartsPixels());
  // For the tabs and the lower buttons s is the row, but for the arrows it is the column: their
  // states lie side by side at x 0, 40 and 80.
  for (int s = 0; s < 3; ++s) {
    Label(c, 0, 64 * s, 232, 64, u8"基本設定", 28);
    Label(c, 232, 64 * s, 232, 64, u8"音声設定", 28);
    Label(c, 0, 368 + 64 * s, 128, 64, u8"戻る", 28);
    Label(c, 128, 368 + 64 * s, 248, 64, u8"初期設定に戻す", 26);
    Label(c, 40 * s, 288, 40, 40, u8"←", 24);
    Label(c, 40 * s, 328, 40, 40, u8"→", 24);
  }
  return zor_test::WriteAbm32(c.w, c.h, c.px);
}

std::vector<uint8_t> BgmBack() {
  Canvas c = Sky(Opaque(30, 25, 60), Opaque(90, 60, 110));
  Label(c, 40, 40, 300, 64, u8"音楽鑑賞", 40, Align::kLeft);
  return zor_test::WriteBmp24(c.w, c.h, c.px);
}

std::vector<uint8_t> BgmChips() {
  Canvas c(712, 168, zor_test::BgmChipPixels());
  const std::u8string_view words[4] = {u8"連続再生", u8"リピート", u8"停止", u8"戻る"};
  // The words must follow the table's order: its first four rows are these buttons, and BgmTracks
  // takes the eight after them.
  for (int i = 0; i < 4; ++i) LabelImages(c, g_BgmButtons[i], words[i], 26);
  return zor_test::WriteAbm32(c.w, c.h, c.px);
}

std::vector<uint8_t> BgmTracks() {
  Canvas c(960, 600, zor_test::BgmTrackPixels());
  const std::u8string_view names[8] = {u8"01 霧の荒野",   u8"02 古い屋敷", u8"03 扉の奥",     u8"04 村の灯り",
                                       u8"05 雨の宿",     u8"06 揺れる灯", u8"07 褪せた写真", u8"08 夜明け"};
  for (int i = 0; i < 8; ++i) {
    const ModeButton& b = g_BgmButtons[4 + i];
    // Only the first pair names its type, and the later braces convert to it. Start and width both
    // shift by 16, so the indented name still ends at the button's right edge.
    for (auto [x, y] : {std::pair{b.normalX, b.normalY}, {b.hoverX, b.hoverY}, {b.pressedX, b.pressedY}})
      Label(c, x + 16, y, b.w - 16, b.h, names[i], 24, Align::kLeft);
  }
  return zor_test::WriteAbm32(c.w, c.h, c.px);
}

std::vector<uint8_t> StigmaBack(int which) {
  Canvas c = which ? Sky(Opaque(70, 40, 50), Opaque(150, 110, 120)) : Sky(Opaque(40, 50, 70), Opaque(110, 120, 140));
  Label(c, 40, 30, 400, 64, u8"ステータス", 40, Align::kLeft);
  // Each gauge's name by its place on the screen.
  Write(c,
        {{72, 460, 124, 28, u8"ティスク", 20},
         {240, 432, 124, 28, u8"メロク", 20},
         {387, 454, 124, 28, u8"パシェル", 20},
         {667, 229, 120, 28, u8"ドヴライ", 20},
         {785, 547, 208, 28, u8"ケルト", 20}},
        Align::kCentre);
  return zor_test::WriteBmp24(c.w, c.h, c.px);
}

std::vector<uint8_t> StigmaChips() {
  Canvas c(1664, 456, zor_test::StigmaChipPixels());
  LabelImages(c, g_StigmaButtons[kStigmaOk], u8"OK", 22);
  return zor_test::WriteAbm32(c.w, c.h, c.px);
}

}  // namespace sample
