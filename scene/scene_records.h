#pragma once
// The records of the scene tables: the sprite (a GrpImage, gfx/GrpImage.h), the message window,
// the button slot and the gauge; the scrolling overlay and the picture holders of the name window
// and the message cells. Every record comes zero-filled from the private heap; a zeroed record is
// a valid empty one (hidden sprite or button, erased window once its state is set to 2).
#include <cstdint>

#include "gfx/CBuffer.h"
#include "gfx/GrpImage.h"

// Sub-command and index words of the scene commands (named constants of the scripts).
constexpr int SC_ALL = -1;
constexpr int SC_NUM = 0;
constexpr int SC_SIZE = 1;
constexpr int SC_POS = 2;
constexpr int SC_TRANS = 3;
constexpr int SC_SYS = 4;  // also TXT and MAX
constexpr int SC_TXT = 4;
constexpr int SC_MAX = 4;
constexpr int SC_ADD = 5;  // also DIR, and the blend-mode word of `ch`
constexpr int SC_DIR = 5;
constexpr int SC_PNT = 6;  // also FRM and COLOR
constexpr int SC_FRM = 6;
constexpr int SC_COLOR = 6;
constexpr int SC_FP = 7;  // also VALUE
constexpr int SC_VALUE = 7;
constexpr int SC_PP = 8;  // also PER
constexpr int SC_PER = 8;
constexpr int SC_BTN = 9;
constexpr int BL_BCK = 0;
constexpr int BL_FWD = 1;
constexpr int BL_TOP = 2;
constexpr int BL_BTM = 3;
constexpr int BL_EXT = 4;
constexpr int kBacklogButtonCount = 5;
constexpr int SC_LEFT = 0xFFF0;
constexpr int SC_CENTER = 0xFFF1;
constexpr int SC_RIGHT = 0xFFF2;
constexpr int SC_NON = 0xFFF3;

// Window states.
constexpr uint8_t kWndHidden = 0;  // hidden by the player (windows toggled off)
constexpr uint8_t kWndShown = 1;
constexpr uint8_t kWndErased = 2;  // not shown; the state a window starts in

// Button states of the button table (the drawn cell is the state).
constexpr int8_t kBtnActive = 0;
constexpr int8_t kBtnHover = 1;
constexpr int8_t kBtnPressed = 2;
constexpr int8_t kBtnOff = 3;  // disabled or hidden

// A button: the button table, the window buttons and the five backlog buttons.
struct ButtonSlot {
  ButtonSlot* m_pNext;   // window-button lists only
  GrpImage m_Image;      // position relative to the screen (to the window for window buttons)
  char m_szAction[204];  // window buttons: the action name
  uint8_t m_nPress;      // window and backlog buttons: 2 while pressed, else 0
  GrpImage* m_pImage2;   // drawn beside a window button while it is hovered, or null
  int16_t m_nCaptionX, m_nCaptionY;  // relative to the button
  char m_szCaption[256];             // empty: no caption
};

// A prompt icon of a window: the picture and, for the page prompt, the placement word (-1: the
// icon follows the text; 0: at its own x, y relative to the window).
struct PromptIcon {
  GrpImage m_Image;
  int32_t m_nPlacement;
};

struct MessageWindow {
  int16_t m_nX, m_nY;      // top-left corner on the screen
  int16_t m_nW, m_nH;
  int8_t m_nDim;           // percent by which the backlog darkens its area (backlog window: 32)
  uint8_t m_nState;        // kWndHidden, kWndShown, kWndErased
  int16_t m_nCurX, m_nCurY;     // text cursor relative to the window
  int8_t m_nColumn, m_nLine;    // characters on the current line; lines used on the page
  uint8_t m_nCharGap;
  uint8_t m_nLineGap;
  uint8_t m_nColumns;
  uint8_t m_nLines;
  int16_t m_nOriginX, m_nOriginY;  // text origin relative to the window
  uint8_t m_nToneR, m_nToneG, m_nToneB;
  int16_t m_nAreaLeft, m_nAreaTop, m_nAreaW, m_nAreaH;  // relative to the window
  uint8_t m_nOpacity;
  GrpImage m_Frame;  // x, y relative to the window
  PromptIcon m_PagePrompt;  // FP
  PromptIcon m_LinePrompt;  // PP (placed by the typewriter)
  ButtonSlot* m_pButtons;   // the window's system buttons, in the order added
};

struct Gauge {
  uint8_t m_nR, m_nG, m_nB;
  int16_t m_nX, m_nY;
  int16_t m_nW, m_nH;
  int8_t m_nTint;   // 0 opaque fill; otherwise the colour added at this percent
  uint8_t m_bShown;
  int16_t m_nDir;   // only 0 is drawn
  int16_t m_nMax;
  int16_t m_nValue;
};

// The scrolling overlay: one picture at least 1280 x 720, blended over the layers with wrap-around,
// faded in and out by quarter steps. A member of the game object in spirit; it lives here as
// g_cOverlay because the game object sits below the scene runtime.
class COverlay {
 public:
  // Loads the picture; on success the overlay is on (state 1), alpha 1, the offsets at the
  // picture's size, the name stored.
  void Open(const char* name);
  // Releases the old picture and decodes the new one (also used by the game loader).
  void Load(const char* name);
  int DecodePicture(const char* name);  // 1 or 0
  // The per-composition step over a 1280 x 720 32-bit target.
  void Update(CBuffer* target, int update);
  void Release();

  int m_nState = 0;  // 0 off, 1 on or fading in, 2 fading out
  int m_nAlpha = 0;  // 0..255
  CBuffer* m_pcPixFr = nullptr;
  int m_nOffsetX = 0, m_nOffsetY = 0;  // the picture point at the screen's top-left corner
  int m_nStepX = 0, m_nStepY = 0;      // added to the offsets at each drawing
  int* m_pbSkipEffects = nullptr;      // nothing is drawn while it reads 1
  char m_szName[261] = {};
};
extern COverlay g_cOverlay;

// A picture of the game object outside the tables: the name window and the two message cells.
struct PictureHolder {
  CBuffer m_cView;                // over vs4's pixels
  CBuffer* m_pPicture = nullptr;  // 32-bit
  uint8_t m_FileHeader[14] = {};
  uint8_t m_InfoHeader[40] = {};  // its width and height give the picture's size
  int m_bLoaded = 0;              // cell holders: 1 after a successful load
  int Width() const;
  int Height() const;
};
