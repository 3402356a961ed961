#pragma once
// A process-wide text scene for the fuzz targets of the message text: the headless back end, the
// four virtual screens with vs4's font from the deterministic test glyph source, the scene tables
// and one message window, made the current one. Made on the first call; later calls do nothing.
namespace zor_test {

void PrepareTextScene();

}  // namespace zor_test
