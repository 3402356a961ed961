#pragma once
// Which back end the layer runs on: the real one over SDL2, or the headless one for tests.
namespace plat {

enum class BackendKind { kSdl, kHeadless };

// Chosen once at start: ZOR_PLATFORM=headless selects the headless back end, anything else SDL.
void SelectBackendFromEnvironment();
void SelectBackend(BackendKind kind);
BackendKind CurrentBackend();
inline bool IsHeadless() { return CurrentBackend() == BackendKind::kHeadless; }

}  // namespace plat
