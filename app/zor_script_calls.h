#pragma once
// What the interpreter asks of the game object: its save, load and read-already flags, the window
// caption, the quit request, the shell and the screens of `float`; and the two idle-refresh holds
// (screen changing, faded out) that the command reader sets and clears. Installed by the game
// object's Init and taken back by its destructor.
class CZorBase;

void InstallZorScriptCalls(CZorBase* zor);
void RemoveZorScriptCalls(CZorBase* zor);
