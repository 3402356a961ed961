#include "script/read_already.h"

#include <cstdio>
#include <cstring>

#include "script/named_node.h"
#include "script/script_context.h"
#include "script/script_lists.h"

void FormReadAlreadyKey(char* key) {
  std::snprintf(key, kReadKeySize, "%s,%s,%s", g_szScriptFile, g_szLabel, g_szSubLabel);
}

namespace {
// The key of the last mark and the parts it was formed from: the parts change only at jumps,
// labels and conditional blocks, while a mark is made before every statement.
struct KeyCache {
  char file[32], label[32], subLabel[32];
  char key[kReadKeySize];
  bool valid;
};
KeyCache s_cache;

const char* CurrentKey() {
  KeyCache& c = s_cache;
  if (!c.valid || std::strcmp(c.file, g_szScriptFile) != 0 || std::strcmp(c.label, g_szLabel) != 0 ||
      std::strcmp(c.subLabel, g_szSubLabel) != 0) {
    std::memcpy(c.file, g_szScriptFile, sizeof c.file);
    std::memcpy(c.label, g_szLabel, sizeof c.label);
    std::memcpy(c.subLabel, g_szSubLabel, sizeof c.subLabel);
    FormReadAlreadyKey(c.key);
    c.valid = true;
  }
  return c.key;
}
}  // namespace

void MarkReadAlready() {
  const char* key = CurrentKey();
  NamedNode* node = g_RootContext.m_pReadNode;
  const int32_t line = g_RootContext.m_nLine;
  if (node == nullptr || std::strcmp(node->m_szName, key) != 0) {
    node = NamedListFind(g_pReadAlready, key);
    if (node == nullptr) {
      g_RootContext.m_pReadNode = NamedListAppend(key, g_pReadAlready, '%', &line);
      return;
    }
    g_RootContext.m_pReadNode = node;
  }
  if (NodeInt(node) < line) NodeSetInt(node, line);
}
