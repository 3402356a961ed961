#pragma once
// The input timeline of the headless driver: one event a line, each starting with its virtual
// millisecond. Blank lines and lines starting with '#' are skipped.
#include <string>
#include <vector>

#include "platform/win32.h"

namespace plat::headless {

struct TimelineEvent {
  enum Kind { kKeyDown, kKeyUp, kMove, kClick, kRClick, kRelease, kWheel, kClose, kMenu, kFocusIn, kFocusOut, kText,
              kCapture, kQuit } kind = kQuit;
  DWORD ms = 0;
  int a = 0, b = 0;
  std::string text;  // text (UTF-8) or capture path
  bool atPoint = false;  // a release at a client point of its own (x, y) rather than the cursor's
  int x = 0, y = 0;
};

bool ParseTimeline(const std::string& text, std::vector<TimelineEvent>* out, std::string* error);

}  // namespace plat::headless
