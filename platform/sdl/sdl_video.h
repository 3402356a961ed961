#pragma once
// SDL's video subsystem, started on first use on the main thread.
namespace plat::sdl {
bool EnsureVideo();
bool VideoReady();
}
namespace plat::sdl {
void ShutdownVideo();  // after every window is gone
}
