#pragma once
// The pixel work of one step of a screen transition, wipe or fade: which kernel runs over which
// picture with which parameter. The runner (screen_effect.h) decides when a step is drawn and how
// an effect ends; these only draw. Pictures are 1280 x 720 32-bit views: the target (vs4), the old
// picture (vs3) and the new one (vs1).
#include <cstdint>

#include "gfx/CBuffer.h"
#include "gfx/GrpImage.h"
#include "gfx/pix_rotate.h"

// What the zoom-out (19) and the closing iris (23) remember from one step to the next.
struct TransitionMemory {
  PixZoomRect zoomRect{0, 0, 0, 0};
  int boxSize = 0;
};

// The radius that covers the whole screen from its centre (the corners lie 734.3 away).
constexpr int kIrisFullRadius = 735;

// True when the mask is an 8-bit plane of the screen's size that the rule-mask kernel can read.
bool MaskUsable(const GrpImage* mask);

// One drawn step of a clock-driven code (6, 7, 17..37, 80) at progress q: q is 1..255 for the
// single-phase codes, and the two-phase value 0..511 for 7 and 29..36. The mask is read by code 7
// only; a mask it cannot use gives the plain cross-fade.
void DrawTimedTransition(int code, int32_t q, CBuffer* target, const CBuffer* oldPic, const CBuffer* newPic,
                         const GrpImage* mask, TransitionMemory* memory);
// The last step of the zooms that leave their picture standing: 17 and 21 the old picture at its
// largest, 19 the new picture whole (the old one has shrunk away).
void DrawZoomLastStep(int code, CBuffer* target, const CBuffer* oldPic, const CBuffer* newPic, TransitionMemory* memory);
// One step of a frame-counted wipe (9..16) at counter s: the columns or rows of that step copied
// from the new picture.
void DrawWipeStep(int code, int s, int period, CBuffer* target, const CBuffer* newPic);
// One step of a fade (71..74): the composed picture toned by -f (to black) or +f (to white).
void DrawFadeStep(int code, int32_t f, uint8_t* target, const uint8_t* composed);
