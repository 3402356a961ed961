/*
 * Picks an SDL renderer by a chain of attempts: SDL's software one first when no driver was asked
 * for and the display's GL is itself software, then SDL's own choice, then software once more as
 * the last resort.
 */
#include "platform/sdl/sdl_renderer.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/gl_probe.h"

namespace plat::sdl {

bool SoftwareGlOnly() {
  static int known = -1;
  if (known < 0) {
    const char* driver = SDL_GetCurrentVideoDriver();
    // GL is probed under the x11 driver only, and the static keeps the answer for the rest of the
    // run.
    std::string name = driver && std::strcmp(driver, "x11") == 0 ? AskGlRenderer() : "";
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    known = 0;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
      if (name.find(soft) != std::string::npos) known = 1;
  }
  return known == 1;
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window) {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if ((!asked || !*asked) && SoftwareGlOnly()) {
    // The window surface must not be emulated through a GL texture either.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return r;
  }
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0)) return r;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace plat::sdl
