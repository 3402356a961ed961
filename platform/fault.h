#pragma once
// Faults a test can inject into the layer (headless runs only; the real back end never sets one).
namespace plat {

enum class Fault {
  kWindowClass,     // registering the window class fails
  kWindowCreate,    // creating a window fails
  kDisplay,         // the display object cannot be made
  kInputDevice,     // the keyboard or mouse device cannot be opened
  kThreadCreate,    // a thread cannot be started
  kEventCreate,     // an event cannot be made
  kFileOpen,        // opening a file for reading fails
  kFileRead,        // reading an open file fails
  kFileWrite,       // creating or writing a file fails
  kAllocation,      // the private heap cannot allocate
  kSound,           // the sound device cannot be opened
  kCount
};

void SetFault(Fault f, bool on);
bool FaultActive(Fault f);
void ClearFaults();

}  // namespace plat
