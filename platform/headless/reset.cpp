/*
 * Puts the headless platform back to a known start by running the resets of its separate parts in
 * a fixed sequence, ending with the process state: core first, then system stores.
 */
#include "platform/dsound.h"
#include "platform/fault.h"
#include "platform/headless/driver.h"
#include "platform/input.h"
#include "platform/window_model.h"

namespace plat::headless {

void ResetDriver();
void ResetProcess();

void Reset() {
  ClearBoxes();
  SetClock(0);
  SetTimerCaps(1, 1000000);
  ClearFaults();
  SetSoundDevice(SoundDeviceKind::kNull);
  ForgetAllWindows();
  input::Clear();
  ResetDriver();
  ResetProcess();
}

}  // namespace plat::headless

namespace plat::headless {
void ResetProcessCore();
void ResetSystemStores();
void ResetProcess() {
  ResetProcessCore();
  ResetSystemStores();
}
}  // namespace plat::headless
