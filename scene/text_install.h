#pragma once
// The message text's part of the scene installer: its answers to the interpreter's window, text,
// choice, backlog and font calls, and the drawing links the scene tables call.
void InstallTextCalls();
