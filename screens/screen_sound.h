#pragma once
// The sounds of the screens: the system voices "aa_sys00".."aa_sys07" play once on effect slot 0
// (channel 3), and StopSeSlot0 silences that slot and releases a script waiting on it.
constexpr int kSeSlot0Channel = 3;

// When the script waits for the end of the sound on effect slot 0 and the slot has a file, the
// pending state is cleared (a backlog kept); then channel 3 is stopped.
void StopSeSlot0();
// "se" on effect slot 0, once.
void PlaySystemVoice(const char* name);
// 1 while effect slot 0 has a file loaded.
int IsSePlaying();
// A loaded voice marked finished (its speakers' mouths rest), then the voice channel stopped.
void StopVoiceChannel();
