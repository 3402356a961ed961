// The hover of a window's buttons at a prompt, pass after pass: each pass shows what the cursor,
// the buttons and the layers under them ask for, pixel for pixel, and a pass with nothing new
// leaves the screen as it is.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "base/heap.h"
#include "scene/message_input.h"
#include "scene/message_window.h"
#include "scene/scene_frame.h"
#include "scene/scene_links.h"
#include "tests/app/input_fixture.h"
#include "tests/scene/frame_over_layers_fixture.h"

namespace {

class WindowButtonHover : public zor_test::FrameOverLayers {
 protected:
  void SetUp() override {
    FrameOverLayers::SetUp();
    window_ = zor_test::MakeInputWindow();
    g_bAutoMode = 0;
    // A frame of 800 x 250 at 200/255 but its opaque top rows, as the sample's is a 32-bit picture.
    frame_.assign(800 * 250 * 4, 0);
    for (int i = 0; i < 800 * 250; ++i)
      frame_[i * 4] = 40, frame_[i * 4 + 1] = 30, frame_[i * 4 + 2] = 90, frame_[i * 4 + 3] = i < 800 * 3 ? 255 : 200;
    GrpImage& f = w_->m_Frame;
    std::strcpy(f.m_szName, "frame");
    f.m_nKind = 32;
    f.m_nWidth = 800;
    f.m_nHeight = 250;
    f.m_nCellsM1 = 0;
    f.m_pPixels = frame_.data();
    // Two buttons of three 61 x 20 cells, each cell its own colour with a transparent square, the
    // second with a tip of 121 x 30 that overlaps the first button.
    button_.assign(61 * 60 * 4, 0);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 61; ++x) {
        uint8_t* p = &button_[(static_cast<size_t>(y) * 61 + x) * 4];
        const bool hole = x >= 20 && x < 30 && y % 20 >= 5 && y % 20 < 12;
        p[0] = static_cast<uint8_t>(60 * (y / 20) + 50), p[1] = 200, p[2] = 30, p[3] = hole ? 0 : 230;
      }
    tip_.assign(121 * 30 * 4, 0);
    for (size_t i = 0; i < tip_.size(); i += 4) tip_[i] = 250, tip_[i + 1] = 240, tip_[i + 2] = 10, tip_[i + 3] = 180;
    first_ = Add("automode", 500, nullptr);
    second_ = Add("quicksave", 600, &tipImage_);
    tipImage_ = Picture(tip_, 121, 30, 0);
    tipImage_.m_nX = 450;
    tipImage_.m_nY = 30;  // over the first button's lower rows
    g_nPendState = PND_FPROMPT;
    std::memcpy(g_pVs4->m_pBits, g_pVs2->m_pBits, kVsPitch * kVsHeight);
    DrawMessageWindow(1, w_, 3);
  }
  void TearDown() override {
    GrpImage& f = w_->m_Frame;
    f.m_pPixels = nullptr;
    f.m_szName[0] = '\0';
    for (ButtonSlot* b = w_->m_pButtons; b; b = b->m_pNext) b->m_Image.m_pPixels = nullptr, b->m_pImage2 = nullptr;
    g_bAutoMode = 0;
    plat::DestroyWindow(window_);
    FrameOverLayers::TearDown();
  }

  GrpImage Picture(std::vector<uint8_t>& px, int w, int h, int cellsM1) {
    GrpImage im{};
    std::strcpy(im.m_szName, "pic");
    im.m_nKind = 32;
    im.m_nWidth = static_cast<int16_t>(w);
    im.m_nHeight = static_cast<int16_t>(h);
    im.m_nCellsM1 = static_cast<int8_t>(cellsM1);
    im.m_pPixels = px.data();
    return im;
  }
  ButtonSlot* Add(const char* action, int x, GrpImage* second) {
    auto* b = static_cast<ButtonSlot*>(ZorAlloc(sizeof(ButtonSlot)));
    std::strcpy(b->m_szAction, action);
    b->m_Image = Picture(button_, 61, 60, 2);
    b->m_Image.m_nX = static_cast<int16_t>(x);
    b->m_Image.m_nY = 20;
    b->m_pImage2 = second;
    ButtonSlot** tail = &w_->m_pButtons;
    while (*tail) tail = &(*tail)->m_pNext;
    *tail = b;
    return b;
  }
  void On(const ButtonSlot* b) { PutCursor(w_->m_nX + b->m_Image.m_nX + 3, w_->m_nY + b->m_Image.m_nY + 3); }
  void Off() { PutCursor(20, 20); }
  void Pass() { UpdateHover(window_); }
  std::vector<uint8_t> Screen() const { return {g_pVs4->m_pBits, g_pVs4->m_pBits + kVsPitch * kVsHeight}; }
  // What a pass draws from nothing: the buttons' rectangles scribbled over, so that every one of
  // them is drawn again.
  std::vector<uint8_t> DrawnAfresh() {
    for (const GrpImage* im : {&first_->m_Image, &second_->m_Image, &tipImage_}) {
      const int h = im == &tipImage_ ? im->m_nHeight : im->m_nHeight / 3;
      for (int y = w_->m_nY + im->m_nY; y < w_->m_nY + im->m_nY + h; ++y)
        std::memset(g_pVs4->m_pBits + (static_cast<size_t>(y) * kVsWidth + w_->m_nX + im->m_nX) * 4, 0x5A, im->m_nWidth * 4);
    }
    Pass();
    return Screen();
  }
  // The colour of a vs4 pixel (B, G, R).
  static uint32_t At(int x, int y) {
    uint32_t p;
    std::memcpy(&p, g_pVs4->m_pBits + (static_cast<size_t>(y) * kVsWidth + x) * 4, 4);
    return p & 0xFFFFFF;
  }
  uint32_t Cell(const ButtonSlot* b) const { return At(w_->m_nX + b->m_Image.m_nX + 1, w_->m_nY + b->m_Image.m_nY + 1); }

  plat::HWND window_ = nullptr;
  std::vector<uint8_t> frame_, button_, tip_;
  GrpImage tipImage_{};
  ButtonSlot *first_ = nullptr, *second_ = nullptr;
};

// The cursor on a button lights it and shows its tip; off it, the tip's rectangle shows the window
// exactly as it was first drawn.
TEST_P(WindowButtonHover, TheCursorLightsAButtonAndLeavingItGivesTheWindowBack) {
  const std::vector<uint8_t> window = Screen();
  Off();
  Pass();
  EXPECT_EQ(Screen(), window) << "the window's own drawing already shows the buttons at rest";
  const uint32_t rest = Cell(second_);
  On(second_);
  Pass();
  EXPECT_NE(Cell(second_), rest) << "the lit cell";
  const size_t inTip = (static_cast<size_t>(w_->m_nY + 50) * kVsWidth + w_->m_nX + 460) * 4;
  EXPECT_NE(std::memcmp(g_pVs4->m_pBits + inTip, &window[inTip], 3), 0) << "the tip";
  Off();
  Pass();
  EXPECT_EQ(Screen(), window);
}

// Whatever changes what a pass draws shows on the next pass, as a pass drawing everything anew
// would show it: ink over a button, the layers under it, auto mode, the window's opacity.
TEST_P(WindowButtonHover, EachChangeShowsOnTheNextPass) {
  // Bytes put straight into a screen at a place in the window.
  auto put = [this](VirtualScreen* vs, int x, int y, int value, int bytes) {
    std::memset(vs->m_pBits + (static_cast<size_t>(w_->m_nY + y) * kVsWidth + w_->m_nX + x) * 4, value, bytes);
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"ink over a button", [&] { put(g_pVs4, 505, 25, 0xFF, 40); }},
      {"the layers under the tip", [&] { put(g_pVs2, 470, 50, 0x11, 400); }},
      {"the layers under a button", [&] { put(g_pVs2, 600, 30, 0x77, 200); }},
      {"auto mode", [] { g_bAutoMode = 1; }},
      {"the opacity", [] { g_nWindowOpacity = 40; }},
      {"the cursor onto the other button", [&] { On(first_); }},
  };
  for (const Case& c : cases) {
    On(second_);
    Pass();
    Pass();
    c.change();
    Pass();
    const std::vector<uint8_t> next = Screen();
    EXPECT_EQ(next, DrawnAfresh()) << c.what;
    g_bAutoMode = 0;
    g_nWindowOpacity = 70;
  }
}

// A pass with nothing new draws nothing: a picture's pixels, which stay as loaded, are not even read
// again, so pixels changed behind the game's back show only once something else changes.
TEST_P(WindowButtonHover, APassWithNothingNewDrawsNothing) {
  On(second_);
  Pass();
  const std::vector<uint8_t> lit = Screen();
  for (size_t i = 0; i < button_.size(); i += 4) button_[i + 3] = 0;  // every cell transparent
  Pass();
  EXPECT_EQ(Screen(), lit);
  Off();
  Pass();  // the cursor moved: drawn, with the cells as they are now
  EXPECT_NE(Screen(), lit);
  EXPECT_EQ(Screen(), DrawnAfresh());
}

INSTANTIATE_TEST_SUITE_P(KernelPaths, WindowButtonHover, ::testing::Values(0, 1), zor_test::KernelPathName);

}  // namespace
