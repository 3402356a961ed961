#include "script/read_already.h"

#include <cstdio>
#include <cstring>

#include "script/named_node.h"
#include "script/script_context.h"
#include "script/script_lists.h"

void FormReadAlreadyKey(char* key) {
  std::snprintf(key, kReadKeySize, "%s,%s,%s", g_szScriptFile, g_szLabel, g_szSubLabel);
}

void MarkReadAlready() {
  char key[kReadKeySize];
  FormReadAlreadyKey(key);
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
