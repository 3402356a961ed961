/*
 * Holds the back-end choice in one atomic that threads may read freely; SDL applies until another
 * is stored.
 */
#include "platform/backend.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {
std::atomic<BackendKind> g_kind{BackendKind::kSdl};
}

void SelectBackendFromEnvironment() {
  const char* v = std::getenv("ZOR_PLATFORM");
  // An unset variable gives null, which strcmp must not receive.
  SelectBackend(v && std::strcmp(v, "headless") == 0 ? BackendKind::kHeadless : BackendKind::kSdl);
}

void SelectBackend(BackendKind kind) { g_kind.store(kind); }
BackendKind CurrentBackend() { return g_kind.load(std::memory_order_relaxed); }

}  // namespace plat
