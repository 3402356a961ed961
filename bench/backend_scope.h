#pragma once
// The back end a benchmark runs on, for the length of its run: at its end the back end and the
// clock it found are restored. The headless clock moves only when every thread sleeps, so a
// benchmark that waits on the clock (the movie's) never ends after one that left it selected.
#include "platform/backend.h"
#include "platform/win32.h"

namespace zor_bench {

class BackendScope {
 public:
  explicit BackendScope(plat::BackendKind kind);
  ~BackendScope();
  BackendScope(const BackendScope&) = delete;
  BackendScope& operator=(const BackendScope&) = delete;

 private:
  plat::BackendKind found_;
  plat::DWORD virtualTicks_;
};

}  // namespace zor_bench
