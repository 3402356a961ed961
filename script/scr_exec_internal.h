#pragma once
// What the executor's files share: statement kinds, positioning and variable lookup.
#include <cstdint>

#include "script/named_node.h"
#include "script/script_context.h"

// The statement kinds the executor dispatches to (scr_text.cpp, scr_flow.cpp).
void ScrExecText(ScriptContext* ctx, const char* text);
void ScrExecEmpty(ScriptContext* ctx);
void ScrExecChoice(ScriptContext* ctx, const char* text);
void ScrExecDirective(ScriptContext* ctx, const char* text);

// Ends a macro context (when its statement is done) so that its caller goes on.
void ScrEndMacroContext(ScriptContext* ctx);

// Positions a context on statement n of its own lines (g_pLines for the root, the macro body
// for a child); false when there is no such statement.
bool ScrPositionContext(ScriptContext* ctx, int32_t n);
// Ends a macro context (when its statement is done) so that its caller goes on.
void ScrEndMacroContext(ScriptContext* ctx);

// Positions a context on a node of its lines (the node's name is its number).
void ScrPositionOnNode(ScriptContext* ctx, NamedNode* node);
// The lines a context runs.
const NamedList* ScrContextLines(const ScriptContext* ctx);

// A variable of the context, then of the root.
NamedNode* ScrFindVar(const ScriptContext* ctx, const char* name);
// The value of a string variable (context, then root), or null when there is none.
const char* ScrStringVar(const ScriptContext* ctx, const char* name);

// The name after \s in text: the bytes up to a lead byte, "\", "@", "[", "]" or the end, as
// the statement reader takes them (at most 255 bytes).
const char* ScrReadTextVarName(const char* p, char* name);

// Copies into a 32-byte key part, cut at a character boundary.
void ScrSetKeyPart(char* part, const char* value);
