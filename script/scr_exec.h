#pragma once
// The statement executor: one statement of a script context per call. The frame routine of the
// scene calls it on the innermost context while nothing is pending, and again within the same
// pass while the statement just executed needed no wait (ScrSceneCalls::SetNextStatement).
#include "script/script_context.h"
#include "script/named_node.h"

// Advances the context by one statement and executes it. A stopped context executes nothing and
// reports that it needs a wait, so the frame routine stops calling it.
void ScrExecStatement(ScriptContext* ctx);

// The context whose statement is being executed (the root when none is).
ScriptContext* ScrRunningContext();
// From the root, the last context of the child links: the one the frame routine runs.
ScriptContext* ScrInnermostContext();

// A context stops after a fault that leaves it nowhere to go on (a ^ret, ^endw, ^cont or ^brk
// without its frame, a missing label, a block whose end is never found, the end of the file).
// A stopped macro context is ended at once, so its caller goes on; the root stays stopped until
// the script is loaded again from outside (ScrRestartContexts).
bool ScrContextStopped(const ScriptContext* ctx);
void ScrStopContext(ScriptContext* ctx, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Ends every macro context. During a statement the contexts are ended when it is done.
void ScrDropMacroContexts();
// The return to the title, a game load and backtitle reload the root: this drops the macro
// contexts and lets a stopped root run again.
void ScrRestartContexts();

// Cuts the root's call stack back to its bottom node "top".
void ScrCutCallStackToTop();

// Block skipping: walks forward from *node (inclusive) over the statements that begin with "^"
// to the end word of the block whose start word is given (if/endi, sw/ends, wh/endw,
// for/endf, do/untl, macro/endm), passing nested blocks of the same kind whole; with stopAtElse
// and "if", an "else" or "elif" also ends the walk. Returns 1 with *node on the statement found,
// 0 with *node null when the lines end first.
int ScrSkipBlock(NamedNode** node, const char* startWord, int stopAtElse);

// Installs the handlers of the variable, system and value commands into the handler table.
void ScrInstallCommandHandlers();
