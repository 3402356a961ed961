/*
 * Builds the message-text scene once per process, inside the initialiser of a function-local
 * static; the back end and glyph source are chosen before the screens and font are made.
 */
#include "tests/support/text_scene.h"

#include "gfx/VirtualScreen.h"
#include "gfx/vs_text.h"
#include "platform/backend.h"
#include "platform/font_test_source.h"
#include "scene/frame_state.h"
#include "scene/scene_tables.h"

namespace zor_test {

void PrepareTextScene() {
  static const bool made = [] {
    plat::SelectBackend(plat::BackendKind::kHeadless);
    plat::UseTestGlyphSource();
    vsInitScreens(nullptr, nullptr);
    vsSetFont(g_pVs4, "TestGothic", 16);
    MakeSceneTables();
    MakeWindowTable(1);
    g_nCurWindow = 0;
    return true;
  }();
  (void)made;
}

}  // namespace zor_test
