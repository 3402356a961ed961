#pragma once
// Whole-file reads of game data: a loose file (resolved case-insensitively under the folder the
// caller names) beats the archive member of the same name; the archive is used only when the
// loose file cannot be opened.
#include <cstdint>

#include "base/globals.h"

class CArc;

// Reads the loose file at loosePath, or else member `name` of arc (which may be null), whole into
// buf. The byte count, or -1 when neither can be read or the data is larger than a work buffer.
int64_t ReadResourceFile(const char* loosePath, CArc* arc, const char* name, WorkBuffer* buf);
