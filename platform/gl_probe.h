#pragma once
// The display's GL renderer name, asked of a fresh copy of this program (/proc/self/exe) started
// for that alone: the GL driver is loaded there and not here, and nothing runs in a forked copy
// of this threaded process.
#include <string>

namespace plat {

// Called first thing by main. In the copy AskGlRenderer starts (told by its one argument) it
// prints the renderer's name to stdout and ends the process, before anything of the program
// runs; otherwise it notes that this program answers the question, and returns.
void AnswerGlProbe(int argc, char** argv);

// The GL_RENDERER name of a GLX context on $DISPLAY, or "" when it cannot be told: the copy
// gave no answer within 3 s (it is killed then), or this program's main does not answer (a
// binary with a main of its own would otherwise run whole for the question).
std::string AskGlRenderer();

}  // namespace plat
