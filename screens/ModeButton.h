#pragma once
// One row of a screen's static button table: the rectangle on the 1280 x 720 screen and where
// its four images lie in the screen's parts picture.
#include <cstdint>

#include "platform/win32.h"

struct ModeButton {
  int32_t x, y, w, h;
  int32_t normalX, normalY;
  int32_t hoverX, hoverY;
  int32_t pressedX, pressedY;
  int32_t fourthX, fourthY;  // selected, active or unavailable, as each screen uses it
  int32_t nState;
  int32_t nFlag;
};

// Both edges count as inside.
inline bool ModeButtonHit(const ModeButton& b, const plat::POINT& p) {
  return p.x >= b.x && p.x <= b.x + b.w && p.y >= b.y && p.y <= b.y + b.h;
}
