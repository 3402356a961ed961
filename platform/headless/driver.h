#pragma once
// What a test sets and reads on the headless back end.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace plat::headless {

// Puts the layer back into the state of a freshly started headless process.
void Reset();

// Message boxes: every box asked is logged; answers come from a queue (IDOK when it runs out).
struct BoxRecord {
  std::string caption;  // CP932
  std::string text;     // CP932
  UINT type;
  int answer;
};
const std::vector<BoxRecord>& Boxes();
std::vector<BoxRecord> TakeBoxes();  // the log so far, which is then cleared
void ClearBoxes();
void QueueAnswers(std::initializer_list<int> answers);

// The virtual clock.
void SetClock(DWORD ms);
void SetTimerCaps(UINT periodMin, UINT periodMax);

}  // namespace plat::headless
