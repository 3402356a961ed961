#pragma once
// The scene runtime's answers to the interpreter (script/scene_calls.h): the pending, skip and
// wait states, the next-statement flag, the frame routine and the start of a text's output. The
// window, text, choice, backlog and font calls are the text part's: they go to the calls it
// installs with SetSceneTextCalls (the scene installer does both).
class ScrSceneCalls;

void InstallSceneScriptCalls();
void SetSceneTextCalls(ScrSceneCalls* text);  // null: none installed
