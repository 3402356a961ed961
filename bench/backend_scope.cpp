#include "bench/backend_scope.h"

#include "platform/clock.h"
#include "platform/headless/driver.h"

namespace zor_bench {

BackendScope::BackendScope(plat::BackendKind kind) : found_(plat::CurrentBackend()) {
  // The virtual clock is read through the headless back end, whichever was selected.
  plat::SelectBackend(plat::BackendKind::kHeadless);
  virtualTicks_ = plat::GetTickCount();
  plat::SelectBackend(kind);
}

BackendScope::~BackendScope() {
  plat::headless::SetClock(virtualTicks_);
  plat::SelectBackend(found_);
}

}  // namespace zor_bench
