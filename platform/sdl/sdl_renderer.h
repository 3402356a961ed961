#pragma once
// The renderer a window draws with. Where the only GL the display offers is a software one
// (Mesa's llvmpipe or softpipe, as on a display without a GPU, Xvfb included), SDL's own software
// renderer is taken instead: it presents the same frame for a fraction of the CPU, and the GL
// driver (about 70 MB resident) is never loaded. SDL_RENDER_DRIVER, when set, chooses as usual.
#include <SDL.h>

namespace plat::sdl {

SDL_Renderer* CreateWindowRenderer(SDL_Window* window);

// Whether the display's GL is a software rasteriser. Asked once, of a copy of the program
// started for it (platform/gl_probe.h), so that the GL driver is loaded there and not here;
// false when it cannot be told.
bool SoftwareGlOnly();

}  // namespace plat::sdl
