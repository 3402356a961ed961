// The script loader over arbitrary text: the first byte chooses the script mode (0 or 2), the
// rest is the file. The text is loaded twice (the second time its macros are known), the
// statements must be numbered 1, 2, ... with no gap, and every label must name a statement.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/globals.h"
#include "platform/backend.h"
#include "platform/headless/driver.h"
#include "script/builtin_vars.h"
#include "script/named_node.h"
#include "script/scr_load.h"
#include "script/script_context.h"
#include "script/script_lists.h"

namespace {

size_t CountLines() {
  size_t n = 0;
  char name[16];
  for (const NamedNode* node = g_pLines->m_pHead; node; node = node->m_pNext) {
    std::snprintf(name, sizeof name, "%zu", ++n);
    if (std::strcmp(node->m_szName, name) != 0) std::abort();
  }
  return n;
}

void Load(const uint8_t* text, size_t len) {
  uint8_t* buf = g_WorkBufB.Reserve(len + 1);
  std::memcpy(buf, text, len);
  ScrLoadText(len, "FUZZ", nullptr);
  CountLines();
  for (const NamedNode* l = g_pLabels->m_pHead; l; l = l->m_pNext) {
    char name[16];
    std::snprintf(name, sizeof name, "%d", NodeInt(l));
    if (!NamedListFind(g_pLines, name)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    plat::SelectBackend(plat::BackendKind::kHeadless);
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  ScrFreeLists();
  ScrCreateBuiltins();
  g_nScriptMode = (data[0] & 1) ? 2 : 0;
  Load(data + 1, size - 1);
  size_t first = CountLines();
  Load(data + 1, size - 1);
  // A reload reads the known macro bodies silently: the numbering cannot change.
  if (CountLines() != first) std::abort();
  plat::headless::ClearBoxes();
  ScrFreeLists();
  g_nScriptMode = 0;
  return 0;
}
