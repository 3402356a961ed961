#pragma once
// The layer's own record of a window and the interface each back end implements. Internal to
// platform/.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/window.h"

namespace plat {

struct MenuItem {
  std::string text;    // CP932
  UINT id = 0;
  UINT flags = 0;      // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP (platform/menu.h)
  Menu* popup = nullptr;  // owned
};

struct Menu {
  int resourceId = 0;
  std::vector<MenuItem> items;
  Menu() = default;
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  ~Menu() {
    for (MenuItem& i : items) delete i.popup;
  }
};

struct Window {
  std::string className;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  LONG style = 0;
  DWORD exStyle = 0;
  std::string title;           // CP932 bytes as given
  int x = 0, y = 0, w = 0, h = 0;  // outer rectangle (screen for top level, parent client otherwise)
  LONG_PTR userData = 0;
  std::vector<LONG_PTR> extra;
  HMENU menu = nullptr;
  HWND parent = nullptr;
  bool alive = true;
  bool destroying = false;
  bool needsPaint = false;
  bool needsErase = false;
  bool enabled = true;
  RECT picture = {0, 0, 1280, 720};
  void* native = nullptr;      // the back end's object for a top-level window
  std::shared_ptr<void> widget;  // the state of a layer widget (the edit field), freed with the record

  // The client framebuffer (B, G, R, X), client size; any thread may copy into it.
  std::mutex fbMutex;
  int fbW = 0, fbH = 0;
  std::vector<uint32_t> fb;
  bool fbDirty = false;
  std::vector<RECT> fbRects;   // copied since the last presentation
  std::vector<RECT> fbChanged; // where those copies changed pixels (platform/dirty_rects.h)

  // The scaled picture (display mode 1): a 1280 x 720 frame drawn into dst, black around it.
  bool scaledActive = false;
  bool scaledExists = false;
  RECT scaledDst = {0, 0, 0, 0};
  std::vector<uint32_t> scaled;
  std::vector<RECT> scaledRects;
  std::vector<RECT> scaledChanged;
  bool scaledDirty = false;

  // The layer's own overlay (the in-window message box), drawn last at a client rectangle.
  bool overlayOn = false;
  RECT overlayRect = {0, 0, 0, 0};
  std::vector<uint32_t> overlay;
  bool overlayDirty = false;

  bool topLevel() const { return parent == nullptr; }
  bool iconic() const { return (style & WS_MINIMIZE) != 0; }
  bool visible() const { return (style & WS_VISIBLE) != 0; }
  bool topmost() const { return (exStyle & WS_EX_TOPMOST) != 0; }
};

// Layout arithmetic of the captioned window: frame, caption and menu strip around the client.
int FrameOf(LONG style);
int CaptionOf(LONG style);
int MenuStripOf(const Window* w);
void ClientSize(const Window* w, int* cw, int* ch);
void ClientOrigin(const Window* w, int* sx, int* sy);  // screen position of client (0, 0)
void ResizeFramebuffer(Window* w);                       // to the client size, keeping pixels

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  virtual DisplayMode Desktop() = 0;
  virtual std::vector<DisplayMode> Modes() = 0;
  virtual bool CreateNative(Window* w) = 0;   // top-level windows
  virtual void DestroyNative(Window* w) = 0;
  virtual void LayoutChanged(Window* w) = 0;  // style, place, size, visibility, menu
  virtual void TitleChanged(Window* w) = 0;
  virtual void Pump() = 0;                    // events into messages and input state
  virtual void Present(Window* w) = 0;        // shows what changed
  virtual void WarpCursor(int sx, int sy) = 0;
  virtual void CursorVisible(bool on) { (void)on; }
  // Text input and composition on or off; r: the focused field (screen) for the candidate list.
  virtual void TextInput(bool on, const RECT& r) { (void)on; (void)r; }
};

WindowBackend* Backend();
WindowBackend* HeadlessBackend();
WindowBackend* SdlBackend();

// Every live top-level window (main thread).
std::vector<Window*> TopLevelWindows();
// The live children of a window, in creation order.
std::vector<Window*> ChildWindows(HWND parent);
// Activation from the back end: the program gains or loses the foreground.
void SetAppActive(bool active);
// Posts on behalf of the back end, with the cursor position of now.
void PostFromBackend(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
HWND FocusTarget();   // focus window, else the active one, else the first top-level window
HWND MainWindow();    // the first live top-level window
void ForgetAllWindows();  // reset: drops every window and class
// Takes the first queued message the predicate accepts (the modal box's own input).
bool TakeQueuedMessage(bool (*accept)(const MSG&), MSG* out);
// Pumps the back end and presents, without taking any message.
void PumpAndPresent();

}  // namespace plat
