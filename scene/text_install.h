#pragma once
// The message text's part of the scene installer: its answers to the interpreter's window, text,
// choice, backlog and font calls, and the drawing links the scene tables call.
void InstallTextCalls();
// Only the drawing links: the scene tables' window and page drawing, and what the effect runners
// ask of the text and the choices (the page after a load, the choice list, the text speed).
void InstallTextLinks();
