#pragma once
// The state of a running script and the process-wide script values around it.
#include <cstddef>
#include <cstdint>

#include "script/named_node.h"

struct ScriptContext {
  NamedList m_Frames;          // the call stack ("top", "jsb", "gsb", "wh" nodes, newest last)
  NamedList m_Vars;            // the variables; in the root the first node is "reg"
  char m_szFile[32] = {};      // the root's is g_szScriptFile
  int32_t m_nLine = 0;         // statement number of the current statement
  char* m_pTextMark = nullptr; // start of the page being built in g_pTextBuffer
  char* m_pTextPos = nullptr;  // write position of text; raw-text position of variable commands
  NamedNode* m_pLineNode = nullptr;  // the g_pLines node (or macro item) of the current statement
  NamedNode* m_pReadNode = nullptr;  // the cached read-already node
  ScriptContext* m_pChild = nullptr; // a child running a macro, or null
};

extern ScriptContext g_RootContext;

// Read-already key parts (cut and terminated copies, 31 bytes at most). The file name is the
// root context's own field.
extern char (&g_szScriptFile)[32];
extern char g_szLabel[32];
extern char g_szSubLabel[32];

// 0 at start, set by the `mode` command. Mode 2 does not join text lines.
extern int32_t g_nScriptMode;

// The message text buffer (65,536 bytes).
constexpr size_t kTextBufferSize = 65536;
extern char* const g_pTextBuffer;

// Positions a context on statement n of g_pLines (the node may be null past the end).
void ScrPositionOn(ScriptContext* ctx, int32_t n);

// The result register: the first node of the root variables (null before the built-ins exist).
NamedNode* ScrReg();
// A command's result into "reg": its value block is made anew when the type changes.
void ScrSetRegInt(int32_t v);
void ScrSetRegFloat(float v);
void ScrSetRegString(const char* s);
