#pragma once
// What the message text asks of the sound above it: a voice played by name (the voice escape of
// the text and the backlog's replay) and the voice channel stopped. The sound subsystem sets the
// members from its installer; until then they do nothing. Members are never null.
struct TextSoundLinks {
  // PlaySoundByKind with the kind "cv": the file name, looping flag.
  void (*PlayVoice)(const char* file, int loop);
  // The voice channel stopped, a loaded voice marked finished first so that the mouths close.
  void (*StopVoice)();
};
extern TextSoundLinks g_TextSoundLinks;
void ResetTextSoundLinks();
