#pragma once
// save\system.dat: the settings between runs. Always 1292 bytes of little-endian words: eleven
// settings, the font face as a padded string of F = (length + 4) / 4 words, thirteen more
// settings, the 128 per-speaker attenuations and the 128 per-speaker switches, zeros to the end.
// No version, checksum or end mark.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kSystemDatSize = 1292;

// The file image of the live settings.
std::vector<uint8_t> BuildSystemDataImage();
// Sets the live settings from a file's bytes (only the first kSystemDatSize count). A field that
// the bytes do not hold whole, a face without its NUL within 32 bytes (and then every field after
// it, whose place is unknown), or a value outside its range takes its default. False when any
// field did; g_nFontWidth := g_nFontHeight either way.
bool ParseSystemDataImage(const uint8_t* data, size_t size);

// Start-up: the live settings from the file. A missing file gives the defaults and is written at
// once. A file that cannot be read leaves the defaults in place and is not written over at
// shutdown; a damaged one keeps what it holds intact, is moved aside as system.dat.bad, and the
// rest takes the defaults. Both show "システム情報のロードに失敗しました。" captioned "エラー".
// Returns 1 when the file was read whole and intact (or made), else 0.
int LoadSystemData();
// Shutdown: the file from the live settings ("システム情報のセーブに失敗しました。" captioned
// "確認" on a failure). Nothing is written after a load that could not read the file. 1/0.
int SaveSystemData();
