/*
 * Appends words and padded strings to a byte image and takes them back through a cursor. Pieces
 * carry no tag, so a reader must take them in the order they were put; a failed take leaves the
 * position where it was.
 */
#include "save/save_image.h"

#include <cstring>

void PutWord(std::vector<uint8_t>* image, uint32_t value) {
  for (int i = 0; i < 4; ++i) image->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutPaddedString(std::vector<uint8_t>* image, const char* s, size_t length) {
  image->insert(image->end(), s, s + length);
  // One to four zero bytes, so a NUL follows even a text of whole words: length 4 takes 8 bytes.
  image->insert(image->end(), PaddedWords(length) * 4 - length, 0);
}

bool SaveCursor::TakeWord(uint32_t* value) {
  if (Left() < 4) return false;
  const uint8_t* p = Here();
  *value = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
  pos_ += 4;
  return true;
}

bool SaveCursor::TakePaddedString(const char** s, size_t* length) {
  const void* nul = std::memchr(Here(), 0, Left());
  if (nul == nullptr) return false;
  const size_t n = static_cast<size_t>(static_cast<const uint8_t*>(nul) - Here());
  if (PaddedWords(n) * 4 > Left()) return false;
  *s = reinterpret_cast<const char*>(Here());
  *length = n;
  pos_ += PaddedWords(n) * 4;
  return true;
}

bool SaveCursor::Skip(size_t bytes) {
  if (bytes > Left()) return false;
  pos_ += bytes;
  return true;
}
