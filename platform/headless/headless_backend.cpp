// The headless back end: no display, a desktop and display modes from the test, presentation
// recorded, input from the driver's timeline.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/headless/driver.h"
#include "platform/headless/timeline.h"
#include "platform/ime.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/png_writer.h"
#include "platform/run_stats.h"
#include "platform/sync.h"
#include "platform/window_model.h"

namespace plat {
namespace headless {
namespace {

// Guards the desktop, the modes, the present log and count, the titles, the shell requests and
// transcript writes. It is not recursive, so callers of Transcript must have released it first.
// The pending events and the stop flag are used without it.
std::mutex g_mutex;
DisplayMode g_desktop{1920, 1080, 32, 60};
std::vector<DisplayMode> g_modes;
// Tells an empty list given by a test from no list given at all.
bool g_modesGiven = false;
std::vector<PresentRecord> g_presentLog;
int g_presentCount = 0;
std::vector<std::string> g_titles;
std::vector<std::string> g_shell;
bool g_stop = false;
// Set by ConfigureFromEnvironment; it makes RequestStop end the process instead of posting a quit
// message.
bool g_fromOutside = false;
FILE* g_transcript = nullptr;
// 0 means no limit.
uint64_t g_maxMs = 0;
DWORD g_runStart = 0;
bool g_finished = false;

struct Pending {
  DWORD due;       // virtual ms since the timeline was given
  TimelineEvent ev;
};
std::vector<Pending> g_pending;
// Tick count that all due times are measured from, including the releases that Click and
// ClickClient queue.
DWORD g_timelineStart = 0;

// Reads g_desktop without locking, so the caller must hold g_mutex, as Modes does.
std::vector<DisplayMode> DefaultModes() {
  static const int kSizes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1280, 720},  {1280, 768},
                                  {1280, 800},  {1280, 960},  {1280, 1024}, {1360, 768},  {1366, 768},
                                  {1440, 900},  {1600, 900},  {1600, 1200}, {1680, 1050}, {1920, 1080},
                                  {1920, 1200}, {2560, 1440}, {3840, 2160}};
  std::vector<DisplayMode> out;
  for (auto& s : kSizes) {
    // Both sides must fit: a 1366 x 768 desktop keeps 1360 x 768 but drops 1280 x 800, which is
    // too tall.
    if (s[0] > g_desktop.width || s[1] > g_desktop.height) continue;
    for (int hz : {60, 75}) {
      out.push_back({s[0], s[1], g_desktop.bpp, hz});
      out.push_back({s[0], s[1], 16, hz});
    }
  }
  bool listed = false;
  // A desktop of an unusual size, such as 1000 x 700, matches no entry and is added with its own
  // depth and refresh rate.
  for (auto& m : out) listed |= m.width == g_desktop.width && m.height == g_desktop.height;
  if (!listed) out.push_back(g_desktop);
  // Portrait modes exist on rotated displays; the program leaves them out.
  if (g_desktop.height >= 1280 && g_desktop.width >= 1024) out.push_back({1024, 1280, g_desktop.bpp, 60});
  return out;
}

// The unsigned subtraction stays right when the tick count wraps around.
DWORD Elapsed() { return GetTickCount() - g_timelineStart; }

// Turns a point of the 1280 x 720 game picture into screen coordinates; without a main window the
// point passes through unchanged.
void ClientToScreenPoint(int gx, int gy, int* sx, int* sy) {
  HWND w = MainWindow();
  if (!w) {
    *sx = gx;
    *sy = gy;
    return;
  }
  RECT pic = GetGamePictureRect(w);
  // Rounded up: the game maps a client point back with truncation, so the smallest client point
  // at or past the game point is the one that reads back as that point (on pictures at least as
  // large as the game's; rounding down lands one short wherever the scale is not whole).
  auto up = [](int64_t n, int64_t d) { return static_cast<LONG>(n >= 0 ? (n + d - 1) / d : -(-n / d)); };
  // On a picture 1920 wide at left 0, game x 101 gives 151.5, so 152, which maps back to 101.3 and
  // truncates to 101. Rounding down to 151 would read back as 100.
  POINT p{pic.left + up(int64_t{gx} * (pic.right - pic.left), 1280),
          pic.top + up(int64_t{gy} * (pic.bottom - pic.top), 720)};
  ClientToScreen(w, &p);
  *sx = p.x;
  *sy = p.y;
}

// Takes the position from the current cursor, so callers move the cursor before they post.
void PostMouse(UINT msg, WPARAM wParam) {
  HWND w = MainWindow();
  if (!w) return;
  int sx, sy;
  input::GetCursorScreen(&sx, &sy);
  POINT p{sx, sy};
  ScreenToClient(w, &p);
  PostMessage(w, msg, wParam, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

void Apply(const TimelineEvent& e) {
  switch (e.kind) {
    case TimelineEvent::kKeyDown: KeyDown(e.a); break;
    case TimelineEvent::kKeyUp: KeyUp(e.a); break;
    case TimelineEvent::kMove: MoveCursor(e.a, e.b); break;
    case TimelineEvent::kClick: Click(e.a, e.b, 0); break;
    case TimelineEvent::kRClick: Click(e.a, e.b, 1); break;
    case TimelineEvent::kRelease:
      input::SetButton(e.a, false);
      // A release queued by ClickClient goes to the client point of its press, even if the cursor
      // has moved since. One queued by Click goes to wherever the cursor is now.
      if (e.atPoint) {
        if (HWND w = MainWindow())
          PostMessage(w, e.a == 0 ? WM_LBUTTONUP : WM_RBUTTONUP, 0,
                      MAKELPARAM(static_cast<WORD>(e.x), static_cast<WORD>(e.y)));
      } else {
        PostMouse(e.a == 0 ? WM_LBUTTONUP : WM_RBUTTONUP, 0);
      }
      break;
    case TimelineEvent::kWheel: Wheel(e.a); break;
    case TimelineEvent::kClose: CloseBox(); break;
    case TimelineEvent::kMenu: MenuCommand(e.a); break;
    case TimelineEvent::kFocusIn: Focus(true); break;
    case TimelineEvent::kFocusOut: Focus(false); break;
    case TimelineEvent::kText: TypeText(e.text); break;
    case TimelineEvent::kCapture: CapturePng(e.text); break;
    case TimelineEvent::kQuit: RequestStop(); break;
  }
}

class Headless : public WindowBackend {
 public:
  DisplayMode Desktop() override {
    std::lock_guard<std::mutex> lk(g_mutex);
    return g_desktop;
  }
  std::vector<DisplayMode> Modes() override {
    std::lock_guard<std::mutex> lk(g_mutex);
    return g_modesGiven ? g_modes : DefaultModes();
  }
  bool CreateNative(Window* w) override {
    // There is no native window, so the window's own address serves as a non-null handle until
    // DestroyNative clears it.
    w->native = w;
    return true;
  }
  void DestroyNative(Window* w) override { w->native = nullptr; }
  void LayoutChanged(Window*) override {}
  void TitleChanged(Window* w) override {
    if (w != MainWindow()) return;
    std::string t = Cp932ToUtf8(w->title);
    {
      // The inner scope drops the lock before Transcript takes the same mutex.
      std::lock_guard<std::mutex> lk(g_mutex);
      g_titles.push_back(t);
    }
    Transcript("title " + t);
  }
  void Pump() override {
    // Due events in timeline order; an event may add more (a click adds its release).
    for (;;) {
      DWORD now = Elapsed();
      // min_element returns the first of equal elements, so events due at the same millisecond run
      // in the order they were added.
      auto it = std::min_element(g_pending.begin(), g_pending.end(),
                                 [](const Pending& a, const Pending& b) { return a.due < b.due; });
      if (it == g_pending.end() || it->due > now) break;
      // Copied and erased before it is applied: a click appends its release to g_pending, which
      // can invalidate the iterator.
      TimelineEvent e = it->ev;
      g_pending.erase(it);
      Apply(e);
    }
    // Tested after the due events, so those falling on the last millisecond still take effect.
    if (g_maxMs && GetTickCount() - g_runStart >= g_maxMs) RequestStop();
  }
  void Present(Window* w) override {
    std::lock_guard<std::mutex> lk(w->fbMutex);
    // Only one surface is considered: the scaled picture when it is active and exists, otherwise
    // the framebuffer. If that one is not dirty, nothing is logged or cleared.
    bool scaled = w->scaledActive && w->scaledExists;
    if (scaled ? !w->scaledDirty : !w->fbDirty) return;
    // Copies that changed nothing are logged but show nothing new.
    if (!(scaled ? w->scaledChanged : w->fbChanged).empty()) CountPresent();
    PresentRecord rec{GetTickCount(), scaled, scaled ? w->scaledRects : w->fbRects};
    // Clears the records of both surfaces, whichever was logged, so changes to the other one are
    // not presented later.
    w->scaledRects.clear();
    w->fbRects.clear();
    w->scaledChanged.clear();
    w->fbChanged.clear();
    w->scaledDirty = false;
    w->fbDirty = false;
    // Taken while fbMutex is held; code that needs both locks must keep this order to avoid a
    // deadlock.
    std::lock_guard<std::mutex> lk2(g_mutex);
    ++g_presentCount;
    // The log stops growing at 100000 entries, while g_presentCount goes on counting.
    if (g_presentLog.size() < 100000) g_presentLog.push_back(std::move(rec));
  }
  void WarpCursor(int, int) override {}
};

Headless g_backend;

}  // namespace

void SetDesktop(int width, int height, int bpp, int refresh) {
  std::lock_guard<std::mutex> lk(g_mutex);
  // The default modes are built at each query, so they follow a new desktop at once; a list set by
  // SetDisplayModes does not.
  g_desktop = {width, height, bpp, refresh};
}

void SetDisplayModes(const std::vector<DisplayMode>& modes) {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_modes = modes;
  g_modesGiven = true;
}

bool LoadTimeline(const std::string& text, std::string* error) {
  std::vector<TimelineEvent> events;
  if (!ParseTimeline(text, &events, error)) return false;
  g_timelineStart = GetTickCount();
  for (auto& e : events) g_pending.push_back({e.ms, e});
  return true;
}

// The key state changes even when no window has the focus; only the message needs a target.
void KeyDown(int dik) {
  input::SetKey(dik, true);
  if (HWND w = FocusTarget()) {
    bool alt = dik == DIK_LMENU || dik == DIK_RMENU;
    // Alt keeps its plain virtual key and goes out as a system key. Other keys pass through
    // ImeProcessKey, whose result is what the window receives.
    UINT vk = alt ? input::VirtualKeyOf(dik) : ImeProcessKey(input::VirtualKeyOf(dik));
    PostMessage(w, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, static_cast<LPARAM>(dik) << 16 | 1);
  }
}

void KeyUp(int dik) {
  input::SetKey(dik, false);
  if (HWND w = FocusTarget()) {
    bool alt = dik == DIK_LMENU || dik == DIK_RMENU;
    // The key code starts at bit 16, with a repeat count of 1. Bits 30 and 31 mark a key that was
    // down and is now released: code 0x1C gives 0xC01C0001.
    PostMessage(w, alt ? WM_SYSKEYUP : WM_KEYUP, input::VirtualKeyOf(dik),
                static_cast<LPARAM>(static_cast<uint32_t>(dik) << 16 | 0xC0000001u));
  }
}

void MoveCursor(int gx, int gy) {
  int sx, sy;
  ClientToScreenPoint(gx, gy, &sx, &sy);
  input::SetCursorScreen(sx, sy);
}

void Click(int gx, int gy, int button) {
  // The cursor moves first because PostMouse reads its position.
  MoveCursor(gx, gy);
  input::SetButton(button, true);
  PostMouse(button == 0 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, button == 0 ? 1 : 2);
  TimelineEvent rel;
  rel.kind = TimelineEvent::kRelease;
  rel.a = button;
  // Only queued here: the release happens in the first Pump that finds the virtual clock 50 ms
  // further on.
  g_pending.push_back({Elapsed() + 50, rel});
}

void Wheel(int notches) {
  // The signed distance sits in the high word: one notch down is -120, or 0xFF88, giving
  // 0xFF880000.
  if (HWND w = FocusTarget()) PostMessage(w, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(notches * 120)) << 16, 0);
}

void CloseBox() {
  if (HWND w = MainWindow()) PostMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void MenuCommand(int id) {
  HWND w = MainWindow();
  if (!w) return;
  // A greyed item stays inert; an id without an item (33003) is sent as it is.
  UINT state = w->menu ? GetMenuState(w->menu, static_cast<UINT>(id), MF_BYCOMMAND) : kMenuNotFound;
  if (state != kMenuNotFound && (state & (MF_GRAYED | MF_DISABLED))) return;
  // The id fills the low word; the zero high word marks the command as coming from a menu.
  PostMessage(w, WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF), 0);
}

void ClickClient(int clientX, int clientY, int button) {
  HWND w = MainWindow();
  if (!w) return;
  POINT p{clientX, clientY};
  ClientToScreen(w, &p);
  input::SetCursorScreen(p.x, p.y);
  input::SetButton(button, true);
  // A left press that the menu strip takes posts no button message to the window. The release
  // below is queued either way.
  if (!(button == 0 && RouteStripPress(w, clientX, clientY)))
    PostMouse(button == 0 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, button == 0 ? 1 : 2);
  TimelineEvent rel;
  rel.kind = TimelineEvent::kRelease;
  rel.a = button;
  rel.atPoint = true;
  rel.x = clientX;
  rel.y = clientY;
  g_pending.push_back({Elapsed() + 50, rel});
}

void Focus(bool in) {
  HWND w = MainWindow();
  // Sent rather than posted, so the window has handled the restore before the program is made
  // active.
  if (in && w && IsIconic(w)) SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);  // as a taskbar click does
  SetAppActive(in);
}

void TypeText(const std::string& utf8) {
  std::string cp = Utf8ToCp932(utf8);  // characters CP932 lacks are dropped
  HWND w = FocusTarget();
  if (!w) return;
  // A double-byte character arrives as two messages, lead byte first: U+3042 is posted as 0x82 and
  // then 0xA0. The unsigned type keeps such bytes from turning negative.
  for (unsigned char c : cp) PostMessage(w, WM_CHAR, c, 1);
}

Picture Presented() { return ComposeClient(MainWindow()); }

// Hashes the size before the pixels, so the same pixels in another shape give different input. The
// top byte of each pixel is masked out and cannot affect the result.
uint64_t PresentedHash() {
  Picture p = Presented();
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint32_t v) {
    // Feeds in the low byte first by shifting, so the hash does not depend on the machine's byte
    // order.
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  mix(static_cast<uint32_t>(p.width));
  mix(static_cast<uint32_t>(p.height));
  for (uint32_t px : p.pixels) mix(px & 0xFFFFFF);
  return h;
}

bool CapturePng(const std::string& path) { return WritePng(path, Presented()); }

std::vector<PresentRecord> TakePresentLog() {
  std::lock_guard<std::mutex> lk(g_mutex);
  std::vector<PresentRecord> out;
  // Swapping empties the log under the lock without copying it; g_presentCount keeps its value.
  out.swap(g_presentLog);
  return out;
}

int PresentCount() {
  std::lock_guard<std::mutex> lk(g_mutex);
  return g_presentCount;
}

RECT ScaledDestination() {
  HWND w = MainWindow();
  return w && w->scaledExists ? w->scaledDst : RECT{0, 0, 0, 0};
}

std::vector<std::string> Titles() {
  std::lock_guard<std::mutex> lk(g_mutex);
  return g_titles;
}

std::vector<std::string> ShellRequests() {
  std::lock_guard<std::mutex> lk(g_mutex);
  return g_shell;
}

void LogShell(const std::string& target) {
  {
    std::lock_guard<std::mutex> lk(g_mutex);
    g_shell.push_back(target);
  }
  Transcript("shell " + target);
}

bool StopRequested() { return g_stop; }

void RequestStop() {
  g_stop = true;
  if (g_fromOutside) {
    // This path does not return. _Exit runs no exit handlers and need not flush streams, so the
    // transcript is finished and all output flushed before it.
    FinishRun(0);
    std::fflush(nullptr);
    std::_Exit(0);
  }
  PostQuitMessage(0);
}

void Transcript(const std::string& line) {
  std::lock_guard<std::mutex> lk(g_mutex);
  if (!g_transcript) return;
  std::fputs(line.c_str(), g_transcript);
  std::fputc('\n', g_transcript);
  // Flushed line by line, so the lines written so far survive if the process is killed.
  std::fflush(g_transcript);
}

int FinishRun(int status) {
  // Statistics and the exit line are written once; a later call only returns its own status.
  if (!g_finished) {
    g_finished = true;
    WriteRunStats();
    Transcript("exit " + std::to_string(status));
  }
  return status;
}

// Carries on after a bad variable, so one start reports every faulty setting before false is
// returned.
bool ConfigureFromEnvironment() {
  if (!IsHeadless()) return true;
  g_fromOutside = true;
  g_runStart = GetTickCount();
  bool ok = true;
  if (const char* d = std::getenv("ZOR_DESKTOP")) {
    int w = 0, h = 0, bpp = 0, used = 0;
    // %n stores how many characters were read and is not counted in the 3. The test on d[used]
    // then rejects trailing text, as in 1920x1080x32abc.
    if (std::sscanf(d, "%dx%dx%d%n", &w, &h, &bpp, &used) == 3 && d[used] == '\0' && w > 0 && h > 0 && (bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) {
      SetDesktop(w, h, bpp);
    } else {
      std::fprintf(stderr, "ZOR_DESKTOP: expected WxHxBPP, got \"%s\"\n", d);
      ok = false;
    }
  }
  if (const char* t = std::getenv("ZOR_TRANSCRIPT")) {
    g_transcript = std::fopen(t, "w");
    if (!g_transcript) {
      std::fprintf(stderr, "ZOR_TRANSCRIPT: cannot write %s\n", t);
      ok = false;
    }
  }
  if (const char* a = std::getenv("ZOR_ANSWERS")) {
    std::string words = a;
    // Commas and white space both separate answers, and case does not matter. Words ahead of an
    // unknown one are already queued when the error is printed.
    for (char& c : words)
      if (c == ',') c = ' ';
    std::istringstream in(words);
    std::string word;
    while (in >> word) {
      for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (word == "ok") {
        QueueAnswers({IDOK});
      } else if (word == "cancel") {
        QueueAnswers({IDCANCEL});
      } else {
        std::fprintf(stderr, "ZOR_ANSWERS: expected ok or cancel, got \"%s\"\n", word.c_str());
        ok = false;
      }
    }
  }
  if (const char* m = std::getenv("ZOR_MAX_MS")) {
    char* end = nullptr;
    g_maxMs = std::strtoull(m, &end, 10);
    // strtoull accepts -5 and wraps it to a huge number, so a leading minus is refused here, along
    // with an empty value and trailing text.
    if (!*m || *end || *m == '-') {
      std::fprintf(stderr, "ZOR_MAX_MS: expected virtual milliseconds, got \"%s\"\n", m);
      g_maxMs = 0;
      ok = false;
    }
  }
  if (const char* f = std::getenv("ZOR_TIMELINE")) {
    FILE* in = std::fopen(f, "rb");
    std::string text, error;
    if (in) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) text.append(buf, n);
      std::fclose(in);
    }
    // An empty file is not an error here: its empty text still goes to LoadTimeline.
    if (!in) {
      std::fprintf(stderr, "ZOR_TIMELINE: cannot read %s\n", f);
      ok = false;
    } else if (!LoadTimeline(text, &error)) {
      std::fprintf(stderr, "ZOR_TIMELINE: %s\n", error.c_str());
      ok = false;
    }
  }
  return ok;
}

// Leaves the transcript file, g_fromOutside and g_finished as they are; they belong to the
// process, not to a single test.
void ResetDriver() {
  {
    std::lock_guard<std::mutex> lk(g_mutex);
    g_desktop = {1920, 1080, 32, 60};
    g_modes.clear();
    g_modesGiven = false;
    g_presentLog.clear();
    g_presentCount = 0;
    g_titles.clear();
    g_shell.clear();
  }
  g_stop = false;
  g_pending.clear();
  g_timelineStart = 0;
  g_maxMs = 0;
  ResetPresentsCounted();
}

}  // namespace headless

// The back end is a static object, so callers must not delete the pointer.
WindowBackend* HeadlessBackend() { return &headless::g_backend; }

}  // namespace plat
