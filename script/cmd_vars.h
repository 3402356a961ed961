#pragma once
// The variable commands: debug, def, var, array, the containers (que, stack, pool with enque,
// deque, push, pop) and global. Their handlers are declared in script/commands.h.

// The body of `global`: the text after its "(": a prefixed name and an optional value
// ("%name)", "%name,5)", "$name,\"text\")", "!name,%v)"); blanks are allowed around the parts.
// A value of -1 (all 32 bits set) for '%' and '!' queries the global into "reg"; otherwise the
// global is declared or rewritten ("reg" gets -1 or its previous value) and save\global.dat is
// written. The game object calls this to keep %Mode01 in step with its content flag.
void DeclareGlobalVar(const char* text);
