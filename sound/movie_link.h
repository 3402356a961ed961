#pragma once
// The movie screen, which the screens above the sound install: `movie` runs it modally on a
// movie file at a position. Until they do, `movie` shows nothing.
using MovieModeRunner = void (*)(const char* path, int x, int y);
void SetMovieModeRunner(MovieModeRunner runner);  // null: none
MovieModeRunner GetMovieModeRunner();
