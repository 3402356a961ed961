#include "platform/sdl/sdl_renderer.h"

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string>

namespace plat::sdl {

namespace {

// The leading fields of Xlib's XVisualInfo, whose layout is fixed by the X ABI.
struct VisualInfoHead {
  void* visual;
  unsigned long visualid;
  int screen;
  int depth;
};

// The GL_RENDERER string of a GLX context on the display, or "" (runs in the child).
std::string GlRendererName() {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  void* gl = dlopen("libGL.so.1", RTLD_NOW);
  if (!x11 || !gl) return "";
  auto openDisplay = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
  auto defaultScreen = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XDefaultScreen"));
  auto rootWindow = reinterpret_cast<unsigned long (*)(void*, int)>(dlsym(x11, "XRootWindow"));
  auto createPixmap =
      reinterpret_cast<unsigned long (*)(void*, unsigned long, unsigned, unsigned, unsigned)>(dlsym(x11, "XCreatePixmap"));
  auto chooseVisual = reinterpret_cast<VisualInfoHead* (*)(void*, int, int*)>(dlsym(gl, "glXChooseVisual"));
  auto createContext = reinterpret_cast<void* (*)(void*, VisualInfoHead*, void*, int)>(dlsym(gl, "glXCreateContext"));
  auto createGlxPixmap =
      reinterpret_cast<unsigned long (*)(void*, VisualInfoHead*, unsigned long)>(dlsym(gl, "glXCreateGLXPixmap"));
  auto makeCurrent = reinterpret_cast<int (*)(void*, unsigned long, void*)>(dlsym(gl, "glXMakeCurrent"));
  auto getString = reinterpret_cast<const unsigned char* (*)(unsigned)>(dlsym(gl, "glGetString"));
  if (!openDisplay || !defaultScreen || !rootWindow || !createPixmap || !chooseVisual || !createContext ||
      !createGlxPixmap || !makeCurrent || !getString)
    return "";
  void* d = openDisplay(nullptr);
  if (!d) return "";
  int screen = defaultScreen(d);
  int attrs[] = {4 /* GLX_RGBA */, 0};
  VisualInfoHead* vi = chooseVisual(d, screen, attrs);
  if (!vi) return "";
  void* ctx = createContext(d, vi, nullptr, 1);
  if (!ctx) return "";
  unsigned long pixmap = createPixmap(d, rootWindow(d, screen), 4, 4, static_cast<unsigned>(vi->depth));
  unsigned long drawable = createGlxPixmap(d, vi, pixmap);
  if (!makeCurrent(d, drawable, ctx)) return "";
  const unsigned char* name = getString(0x1F01 /* GL_RENDERER */);
  return name ? reinterpret_cast<const char*>(name) : "";
}

// The child's answer through a pipe; a child that does not answer within 3 s is ended.
std::string AskChild() {
  int fds[2];
  if (pipe(fds) != 0) return "";
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return "";
  }
  if (pid == 0) {
    close(fds[0]);
    std::string name = GlRendererName();
    ssize_t ignored = write(fds[1], name.data(), name.size());
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 3000) <= 0) {
      kill(pid, SIGKILL);
      out.clear();
      break;
    }
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return out;
}

}  // namespace

bool SoftwareGlOnly() {
  static int known = -1;
  if (known < 0) {
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver && std::strcmp(driver, "x11") == 0 ? AskChild() : "";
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
