#include "script/scene_calls.h"

namespace {
// Empty until the subsystems install their parts: the program root installs every one before the
// interpreter first runs.
ScrCalls s_calls = {};
}  // namespace

const ScrCalls& ScrGetCalls() { return s_calls; }

void ScrSetCalls(const ScrCalls& calls) { s_calls = calls; }
