#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display.h"

namespace plat::sdl {

namespace {
int g_state = 0;  // 0 not tried, 1 ready, -1 failed
bool g_noDisplay = false;

bool Named(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

void NoDisplay(const char* why) {
  std::fprintf(stderr,
               "zor: no display to show the window on: %s; run it on a desktop (SDL_VIDEODRIVER names a video driver "
               "to use all the same)\n",
               why);
  g_noDisplay = true;
}

// A driver that shows nothing, which SDL falls back to when no display can be opened.
bool Blind(const char* driver) {
  for (const char* blind : {"offscreen", "dummy", "evdev"})
    if (driver && std::strcmp(driver, blind) == 0) return true;
  return false;
}
}  // namespace

// Without a display the game would run unseen for ever: it ends instead, saying why. A driver
// that shows nothing serves only when it was asked for by name.
bool EnsureVideo() {
  if (g_state == 0) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program ends on its own close request
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    const bool asked = Named("SDL_VIDEODRIVER");
    g_state = -1;
    if (!asked && !Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) {
      NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      char why[200];
      std::snprintf(why, sizeof why, "SDL cannot open it (%s)", SDL_GetError());
      NoDisplay(why);
    } else if (!asked && Blind(SDL_GetCurrentVideoDriver())) {
      char why[160];
      std::snprintf(why, sizeof why, "the display cannot be opened and SDL's video driver \"%s\" shows nothing",
                    SDL_GetCurrentVideoDriver());
      NoDisplay(why);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    } else {
      g_state = 1;
    }
  }
  return g_state == 1;
}

bool VideoReady() { return g_state == 1; }

}  // namespace plat::sdl

namespace plat::sdl {
void ShutdownVideo() {
  if (g_state == 1) SDL_Quit();
  g_state = 0;
}
}  // namespace plat::sdl

namespace plat {
bool NoUsableDisplay() { return sdl::g_noDisplay; }
}  // namespace plat
