#pragma once
// Whole-file access under save\ beside the executable ("%s\save\<name>" with g_szBaseDir).
// Every write goes through the layer's safe writer (a temporary file, synced, renamed over the
// old one, the folder synced), so a failed or interrupted write leaves the previous file whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

std::string SaveFilePath(const char* name);

// Writes the image as the whole file. A failure of any step shows failText (captioned "確認"
// unless the caller names another caption) and returns false; the previous file is then
// unchanged.
bool WriteSaveFile(const char* name, const std::vector<uint8_t>& image, const char* failText,
                   const char* caption = "確認");
bool WriteSaveFile(const char* name, const void* data, size_t size, const char* failText,
                   const char* caption = "確認");

enum class SaveRead { kRead, kMissing, kFailed };
// Reads the file, at most maxBytes of it (0: the whole file, which fails when it is larger than
// the loaders' work buffers may grow). kMissing when there is none.
SaveRead ReadSaveFile(const char* name, std::vector<uint8_t>* out, size_t maxBytes = 0);

// A damaged file is moved aside as "<name>.bad" (an older one is replaced) before anything can
// write over it, so what it held stays on the disk. False when it could not be moved.
bool MoveSaveFileAside(const char* name);

// Removes the temporary files a write cut short left in save\: the safe writer's, and those of
// the names older writers of the program used ("<saved file>.tmp", "file%02d.dat.new"). Regular
// files only; anything else, links included, stays.
void RemoveSaveTemporaries();

// A reader's message: text captioned "エラー", owned by the main window.
void ShowSaveReadError(const char* text);
