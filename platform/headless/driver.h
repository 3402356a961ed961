#pragma once
// What a test sets and reads on the headless back end. The same driver runs a whole program
// from outside (ZOR_PLATFORM=headless with the ZOR_* variables; see ConfigureFromEnvironment).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/compose.h"
#include "platform/display.h"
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

// The desktop (default 1920 x 1080 x 32 at 60 Hz) and the display modes it lists (default: the
// common modes up to the desktop size, each at 60 and 75 Hz, also in 16 bits).
void SetDesktop(int width, int height, int bpp = 32, int refresh = 60);
void SetDisplayModes(const std::vector<DisplayMode>& modes);

// The input timeline, in virtual milliseconds from the moment it is given, applied at every pump.
// Lines as in ZOR_TIMELINE: "<ms> key down|up <scan>", "<ms> move <x> <y>" (game coordinates),
// "<ms> click <x> <y>", "<ms> rclick <x> <y>", "<ms> wheel <notches>", "<ms> close",
// "<ms> menu <id>", "<ms> focus in|out", "<ms> text <utf-8>", "<ms> capture <png>", "<ms> quit".
// False with a message naming the line when a line cannot be read (nothing is added then).
bool LoadTimeline(const std::string& text, std::string* error = nullptr);
// The same events at once (without waiting for a pump).
void KeyDown(int dik);
void KeyUp(int dik);
void MoveCursor(int gameX, int gameY);
void Click(int gameX, int gameY, int button = 0);  // press now, release 50 ms later
void Wheel(int notches);
void CloseBox();
// The command of a menu item, as choosing it does; a greyed item does nothing.
void MenuCommand(int id);
// A click at a client point (negative y lies on the menu strip, where a press opens the menu).
void ClickClient(int clientX, int clientY, int button = 0);
void Focus(bool in);
void TypeText(const std::string& utf8);

// What the window shows (the main window, client area), its hash and a PNG of it.
Picture Presented();
uint64_t PresentedHash();
bool CapturePng(const std::string& path);
// The rectangles presented so far (client coordinates for copies to the window, picture
// coordinates for uploads of the scaled picture), then cleared.
struct PresentRecord {
  DWORD time;
  bool scaled;
  std::vector<RECT> rects;
};
std::vector<PresentRecord> TakePresentLog();
int PresentCount();
// The rectangle of the scaled picture in the client area (empty when none was made).
RECT ScaledDestination();

// Every title the main window showed (UTF-8) and every shell request (target as given).
std::vector<std::string> Titles();
std::vector<std::string> ShellRequests();
void LogShell(const std::string& target);

// The run's end: a "quit" line (or ZOR_MAX_MS) asks for it. In a process driven from outside the
// transcript then gets "exit 0" and the process ends; in a test StopRequested() turns true.
bool StopRequested();
void RequestStop();

// From outside: ZOR_TIMELINE, ZOR_ANSWERS, ZOR_TRANSCRIPT, ZOR_DESKTOP and ZOR_MAX_MS. Does nothing
// on the SDL back end. Returns false (after a line on stderr) when a variable cannot be read.
bool ConfigureFromEnvironment();
// One line of the transcript (UTF-8); nothing without ZOR_TRANSCRIPT.
void Transcript(const std::string& line);
// Ends the transcript with "exit <status>", after the run's counts (platform/run_stats.h), and
// returns the status (main's last step, on either back end).
int FinishRun(int status);

}  // namespace plat::headless
