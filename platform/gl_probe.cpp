#include "platform/gl_probe.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

extern char** environ;

namespace plat {

namespace {

// An argument, not a variable: nothing the copy starts can inherit it.
constexpr char kProbeArg[] = "--gl-renderer-probe";

std::atomic<bool> g_answers{false};

// The leading fields of Xlib's XVisualInfo, whose layout is fixed by the X ABI.
struct VisualInfoHead {
  void* visual;
  unsigned long visualid;
  int screen;
  int depth;
};

// The GL_RENDERER string of a GLX context on the display, or "" (runs in the probe's copy).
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

}  // namespace

void AnswerGlProbe(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], kProbeArg) == 0) {
    const std::string name = GlRendererName();
    for (size_t at = 0; at < name.size();) {
      const ssize_t n = write(STDOUT_FILENO, name.data() + at, name.size() - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    // No exit handlers: the display and the GL driver's threads and blocks simply end with the
    // process, unreported.
    _exit(0);
  }
  g_answers.store(true);
}

std::string AskGlRenderer() {
  if (!g_answers.load()) return "";
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  char exe[] = "/proc/self/exe";
  char arg[sizeof kProbeArg];
  std::memcpy(arg, kProbeArg, sizeof kProbeArg);
  char* args[] = {exe, arg, nullptr};
  pid_t pid = -1;
  // The environment as it is: the copy needs $DISPLAY and the GL driver's own variables.
  const int failed = posix_spawn(&pid, exe, &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (failed != 0) {
    close(fds[0]);
    return "";
  }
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

}  // namespace plat
