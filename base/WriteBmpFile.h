#pragma once
// Stores a picture file exported by the script command `bmp` in save\bmp\ beside the executable.
#include <cstdint>

// exeDir is the folder of the executable with its trailing '\\'; null means the base folder
// (both name the same folder in the running game).
// 1 when the file is stored or a file of that name exists already (an exported picture is never
// overwritten); 0 after the error box. Only the last component of the name is used; "", "." and
// ".." are refused. A file that cannot be written whole is deleted.
int WriteBmpFile(const char* exeDir, const char* name, const void* bytes, uint32_t size);
