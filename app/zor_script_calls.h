#pragma once
// What the interpreter asks of the game object: its save, load and read-already flags, the window
// caption, the quit request, the shell and the screens of `float`. Installed by the game object's
// Init and taken back by its destructor.
class CZorBase;

void InstallZorScriptCalls(CZorBase* zor);
void RemoveZorScriptCalls(CZorBase* zor);
