/*
 * Fills the sound links with functions that do nothing, at start and on reset.
 */
#include "scene/text_links.h"

namespace {
void NoVoice(const char*, int) {}
void NoStop() {}
}  // namespace

TextSoundLinks g_TextSoundLinks = {NoVoice, NoStop};
void ResetTextSoundLinks() { g_TextSoundLinks = {NoVoice, NoStop}; }
