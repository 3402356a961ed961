/*
 * One flag per AppObject, initially false; while it is set, NewAppObject returns null without
 * constructing anything.
 */
#include "app/object_faults.h"

namespace {
bool g_abFault[static_cast<int>(AppObject::kCount)];
}

void SetObjectFault(AppObject which, bool on) { g_abFault[static_cast<int>(which)] = on; }
bool ObjectFaultActive(AppObject which) { return g_abFault[static_cast<int>(which)]; }
void ClearObjectFaults() {
  for (bool& f : g_abFault) f = false;
}
