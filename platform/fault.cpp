/*
 * Keeps one atomic flag for each fault, so threads can test a fault without taking a lock.
 */
#include "platform/fault.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<bool> g_faults[static_cast<int>(Fault::kCount)];
}

void SetFault(Fault f, bool on) { g_faults[static_cast<int>(f)].store(on); }
bool FaultActive(Fault f) { return g_faults[static_cast<int>(f)].load(std::memory_order_relaxed); }
void ClearFaults() {
  for (auto& f : g_faults) f.store(false);
}

}  // namespace plat
