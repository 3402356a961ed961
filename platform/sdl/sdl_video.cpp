#include "platform/sdl/sdl_video.h"

#include <SDL.h>

namespace plat::sdl {

namespace {
int g_state = 0;  // 0 not tried, 1 ready, -1 failed
}

bool EnsureVideo() {
  if (g_state == 0) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program ends on its own close request
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    g_state = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? 1 : -1;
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
