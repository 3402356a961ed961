// The SDL back end: one SDL window per top-level window, presented with one streaming texture of
// the client framebuffer (or, in display mode 1, the 1280 x 720 picture scaled linearly), blend
// none, black around it (platform/sdl/sdl_present.h). The menu strip is drawn above the client area.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/cp932.h"
#include "platform/dialog.h"
#include "platform/edit.h"
#include "platform/ime.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/menu_draw.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_video.h"
#include "platform/window_model.h"

namespace plat {
namespace {

// What SDL holds for one top-level window, owned through Window::native. The strip is the menu
// height last seen by LayoutChanged; drawing and mouse mapping both use this copy, so they agree.
struct Native {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  sdl::Presenter present;
  Uint32 id = 0;
  int strip = 0;
};

// Null before CreateNative succeeds and after DestroyNative, so callers must check it unless
// FindBySdlId gave them the window.
Native* N(Window* w) { return static_cast<Native*>(w->native); }

// Returns null for an id without a live window, such as an event still queued after its window was
// destroyed.
Window* FindBySdlId(Uint32 id) {
  for (Window* w : TopLevelWindows())
    if (w->native && N(w)->id == id) return w;
  return nullptr;
}

// Client coordinates of a point in the SDL window.
void SdlToScreen(Window* w, int x, int y, int* sx, int* sy) {
  // SDL counts y from the top of the strip, the program from the client area below it. With the
  // client origin at (100, 200) and a strip of 20, SDL point (5, 30) becomes screen point (105,
  // 210).
  int ox, oy;
  ClientOrigin(w, &ox, &oy);
  *sx = ox + x;
  *sy = oy + y - N(w)->strip;
}

// Uses the stored cursor, not an event's own coordinates, so the position must be set before this
// is called. Negative values survive as 16-bit words: -1 is packed as 0xFFFF.
LPARAM ClientLParam(Window* w) {
  int sx, sy;
  input::GetCursorScreen(&sx, &sy);
  POINT p{sx, sy};
  ScreenToClient(w, &p);
  return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// Carries window changes out to SDL and brings its events back. Pump first updates the input
// state, then posts messages for the program to handle later. Per-window state lives in Native;
// the class itself keeps only the pump's timing.
class Sdl : public WindowBackend {
 public:
  DisplayMode Desktop() override {
    DisplayMode d{1920, 1080, 32, 60};
    if (!sdl::EnsureVideo()) return d;
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) == 0) {
      d.width = m.w;
      d.height = m.h;
      // A 24-bit format such as XRGB is stored in 32 bits and is reported so; an unknown format,
      // with 0 bits, also becomes 32.
      d.bpp = SDL_BITSPERPIXEL(m.format) == 24 ? 32 : static_cast<int>(SDL_BITSPERPIXEL(m.format));
      if (d.bpp < 8) d.bpp = 32;
      d.refresh = m.refresh_rate ? m.refresh_rate : 60;
    }
    return d;
  }

  std::vector<DisplayMode> Modes() override {
    std::vector<DisplayMode> out;
    if (!sdl::EnsureVideo()) return out;
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
      int bpp = SDL_BITSPERPIXEL(m.format) == 24 ? 32 : static_cast<int>(SDL_BITSPERPIXEL(m.format));
      out.push_back({m.w, m.h, bpp, m.refresh_rate});
    }
    // Without video the list stays empty; with video but no readable mode, the desktop's mode
    // stands in.
    if (out.empty()) out.push_back(Desktop());
    return out;
  }

  bool CreateNative(Window* w) override {
    if (!sdl::EnsureVideo()) return false;
    auto* n = new Native;
    int cw, ch;
    ClientSize(w, &cw, &ch);
    // Stays hidden until LayoutChanged has given it its border, size and place. The size is kept
    // to at least 1 x 1 for an empty client area.
    n->window = SDL_CreateWindow(Cp932ToUtf8(w->title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 std::max(cw, 1), std::max(ch, 1), SDL_WINDOW_HIDDEN);
    if (!n->window) {
      delete n;
      return false;
    }
    n->renderer = sdl::CreateWindowRenderer(n->window);
    if (!n->renderer) {
      SDL_DestroyWindow(n->window);
      delete n;
      return false;
    }
    n->id = SDL_GetWindowID(n->window);  // the renderer may have re-created the X window
    n->present.renderer = n->renderer;
    // Attached only once everything exists, so a failure above leaves the window without a native
    // part.
    w->native = n;
    return true;
  }

  void DestroyNative(Window* w) override {
    Native* n = N(w);
    if (!n) return;
    // Textures go first: destroying the renderer frees its textures too, and dropping them
    // afterwards would free them twice.
    sdl::DropTextures(&n->present);
    SDL_DestroyRenderer(n->renderer);
    SDL_DestroyWindow(n->window);
    delete n;
    w->native = nullptr;
  }

  void LayoutChanged(Window* w) override {
    Native* n = N(w);
    if (!n) return;
    n->strip = MenuStripOf(w);
    int cw, ch;
    ClientSize(w, &cw, &ch);
    if (!w->visible()) {
      SDL_HideWindow(n->window);
      return;
    }
    if (w->iconic()) {
      SDL_ShowWindow(n->window);
      SDL_MinimizeWindow(n->window);
      return;
    }
    Uint32 flags = SDL_GetWindowFlags(n->window);
    if (flags & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(n->window);
    // WS_CAPTION is made of two bits, so a window with only WS_BORDER must not pass as captioned.
    bool captioned = (w->style & WS_CAPTION) == WS_CAPTION;
    SDL_SetWindowBordered(n->window, captioned ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(n->window, w->topmost() ? SDL_TRUE : SDL_FALSE);
    int ox, oy;
    ClientOrigin(w, &ox, &oy);
    // The window grows upwards by the strip, so the client area keeps its origin: a 640 x 480
    // client with a strip of 20 gives a 640 x 500 window placed 20 higher.
    SDL_SetWindowSize(n->window, std::max(cw, 1), std::max(ch + n->strip, 1));
    SDL_SetWindowPosition(n->window, ox, oy - n->strip);
    SDL_ShowWindow(n->window);
    n->present.redraw = true;
  }

  void TitleChanged(Window* w) override {
    if (N(w)) SDL_SetWindowTitle(N(w)->window, Cp932ToUtf8(w->title).c_str());
  }

  void Pump() override {
    SDL_Event e;
    bool closeSeen = false;
    // The display is asked for its events at most every kPumpPeriodMs: the main loop peeks about
    // a thousand times a second and each ask is a round of system calls, while a click or a key
    // waits at most that long, well within a frame. Events already queued are taken at every peek.
    const Uint32 now = SDL_GetTicks();
    // The flag lets the first call through whatever the clock says. The unsigned difference stays
    // right when the tick count wraps: 2 - 0xFFFFFFFE is 4.
    if (!pumped_ || now - lastPump_ >= kPumpPeriodMs) {
      pumped_ = true;
      lastPump_ = now;
      // Comes before the queue is read, so that a queued motion event has the last word on the
      // cursor.
      TrackCursorOutside();
      SDL_PumpEvents();
    }
    // SDL_PeepEvents does not pump by itself as SDL_PollEvent does, which is what keeps the limit
    // above effective.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      switch (e.type) {
        case SDL_QUIT:
          // Closing the last window yields both a close event and SDL_QUIT; the shared flag turns
          // the pair into one SC_CLOSE per pump.
          if (!closeSeen)
            if (HWND m = MainWindow()) PostMessage(m, WM_SYSCOMMAND, SC_CLOSE, 0);
          closeSeen = true;
          break;
        case SDL_WINDOWEVENT: OnWindowEvent(e.window, &closeSeen); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: OnKey(e.key); break;
        case SDL_MOUSEMOTION:
          if (Window* w = FindBySdlId(e.motion.windowID)) {
            int sx, sy;
            SdlToScreen(w, e.motion.x, e.motion.y, &sx, &sy);
            input::SetCursorScreen(sx, sy);
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: OnButton(e.button); break;
        case SDL_MOUSEWHEEL:
          if (HWND f = FocusTarget()) {
            int y = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            // The high word holds a signed delta: one notch back is -120, packed as 0xFF88.
            PostMessage(f, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(y * 120)) << 16, ClientLParam(f));
          }
          break;
        case SDL_TEXTEDITING:
          // A composition runs while its text is not empty; the committed text follows as input.
          if (HWND f = FocusTarget()) {
            bool now = e.edit.text[0] != '\0';
            // Composing() still holds the state from the previous event here, so SetComposing must
            // come last. First text posts start and composition, further text only composition,
            // and empty text the end.
            if (now && !Composing()) PostMessage(f, WM_IME_STARTCOMPOSITION, 0, 0);
            if (now) PostMessage(f, WM_IME_COMPOSITION, 0, 0);
            if (!now && Composing()) PostMessage(f, WM_IME_ENDCOMPOSITION, 0, 0);
            SetComposing(now);
          }
          break;
        case SDL_TEXTINPUT:
          if (HWND f = FocusTarget())
            for (unsigned char c : Utf8ToCp932(e.text.text)) PostMessage(f, WM_CHAR, c, 1);
          break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          // The device was lost: the textures are made again and every pixel uploaded.
          for (Window* w : TopLevelWindows())
            if (N(w)) sdl::DropTextures(&N(w)->present);
          break;
      }
    }
  }

  void Present(Window* w) override {
    if (Native* n = N(w)) sdl::Present(&n->present, w, n->strip);
  }

  void WarpCursor(int sx, int sy) override {
    Window* w = MainWindow();
    if (!w || !N(w)) return;
    int ox, oy;
    ClientOrigin(w, &ox, &oy);
    // The inverse of SdlToScreen, so the strip is added back.
    SDL_WarpMouseInWindow(N(w)->window, sx - ox, sy - oy + N(w)->strip);
  }

  void TextInput(bool on, const RECT& r) override {
    if (!sdl::VideoReady()) return;
    if (on) {
      SDL_Rect rr{r.left, r.top, r.right - r.left, r.bottom - r.top};
      SDL_SetTextInputRect(&rr);
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }

  void CursorVisible(bool on) override {
    if (sdl::VideoReady()) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
  }

 private:
  // Outside the window no motion arrives: read the desktop's cursor and place it relative to the
  // window, so that client coordinates go out of range as they do on the desktop.
  static constexpr Uint32 kPumpPeriodMs = 4;
  bool pumped_ = false;
  Uint32 lastPump_ = 0;

  static void TrackCursorOutside() {
    Window* w = MainWindow();
    // While the mouse is over the window its motion events suffice.
    if (!w || !N(w) || SDL_GetMouseFocus() == N(w)->window) return;
    int gx, gy, wx, wy;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(N(w)->window, &wx, &wy);
    int sx, sy;
    SdlToScreen(w, gx - wx, gy - wy, &sx, &sy);
    input::SetCursorScreen(sx, sy);
  }

  void OnWindowEvent(const SDL_WindowEvent& e, bool* closeSeen) {
    Window* w = FindBySdlId(e.windowID);
    if (!w) return;
    switch (e.event) {
      case SDL_WINDOWEVENT_CLOSE:
        if (!*closeSeen) PostMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
        *closeSeen = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: SetAppActive(true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: SetAppActive(false); break;
      case SDL_WINDOWEVENT_EXPOSED:
        // Two repaints are needed: the flag redraws the SDL frame even with no changed pixels, and
        // the invalidation reaches the program's window.
        N(w)->present.redraw = true;
        InvalidateRect(w, nullptr, 0);
        break;
      case SDL_WINDOWEVENT_MAXIMIZED:
        // The layout belongs to the program: undo the window manager's maximise and ask instead.
        SDL_RestoreWindow(N(w)->window);
        PostMessage(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        // SDL has already minimised the window, so only the style has to catch up.
        if (!w->iconic()) {
          w->style |= WS_MINIMIZE;
        }
        break;
      case SDL_WINDOWEVENT_RESTORED:
        // A restore made by LayoutChanged finds the window no longer iconic and posts nothing, so
        // the two do not chase each other.
        if (w->iconic()) PostMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
        break;
    }
  }

  void OnKey(const SDL_KeyboardEvent& k) {
    int dik = sdl::DikOfScancode(k.keysym.scancode);
    bool down = k.type == SDL_KEYDOWN;
    // Recorded before the focus check, so a release counts even when no window takes the message.
    // Repeats leave the state alone but are still posted below.
    if (dik && !k.repeat) input::SetKey(dik, down);
    HWND f = FocusTarget();
    if (!f) return;
    UINT vk = dik ? input::VirtualKeyOf(dik) : 0;
    // Virtual key codes of letters equal their capital ASCII codes.
    if (!vk && k.keysym.sym >= 'a' && k.keysym.sym <= 'z') vk = static_cast<UINT>(k.keysym.sym - 'a' + 'A');
    if (!vk) return;
    // Alt itself is tested by key as well, since its release may come with the modifier already
    // cleared.
    bool sys = (k.keysym.mod & KMOD_ALT) || vk == VK_MENU || k.keysym.scancode == SDL_SCANCODE_F10;
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    if (!sys) vk = ImeProcessKey(vk);
    // Repeat count 1, scan code in bits 16 to 23, and bits 30 and 31 set on release: A (0x1E)
    // gives 0x001E0001 down and 0xC01E0001 up.
    LPARAM lp = static_cast<LPARAM>(static_cast<uint32_t>(dik & 0xFF) << 16 | 1u | (down ? 0u : 0xC0000000u));
    PostMessage(f, msg, vk, lp);
  }

  void OnButton(const SDL_MouseButtonEvent& b) {
    Window* w = FindBySdlId(b.windowID);
    int idx = b.button == SDL_BUTTON_LEFT ? 0 : b.button == SDL_BUTTON_RIGHT ? 1 : b.button == SDL_BUTTON_MIDDLE ? 2 : -1;
    if (idx < 0) return;
    bool down = b.type == SDL_MOUSEBUTTONDOWN;
    if (w) {
      int sx, sy;
      SdlToScreen(w, b.x, b.y, &sx, &sy);
      input::SetCursorScreen(sx, sy);
    }
    // Done even for an unknown window, so that a release is not lost and the button left held.
    input::SetButton(idx, down);
    if (!w) return;
    int clientY = b.y - N(w)->strip;
    // clientY is negative on the strip. The menu is offered the press before the program sees any
    // message.
    if (down && RouteStripPress(w, b.x, clientY)) return;  // the press opens the menu
    // While a menu loop runs, strip clicks are still posted.
    if (clientY < 0 && !MenuLoopActive()) return;          // elsewhere on the strip
    static const UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONDOWN + 1};
    // Only the left button reports double clicks; a third quick click counts as one too.
    UINT msg = down ? (b.clicks >= 2 && idx == 0 ? WM_LBUTTONDBLCLK : kDown[idx]) : kUp[idx];
    PostMessage(w, msg, 0, ClientLParam(w));
  }
};

// Constructing it makes no SDL call, so it can exist before SDL starts. SdlBackend hands out its
// address, which callers must not delete.
Sdl g_sdl;

}  // namespace

WindowBackend* SdlBackend() { return &g_sdl; }

}  // namespace plat
