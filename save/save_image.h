#pragma once
// The pieces every file under save\ is made of: little-endian 32-bit words and padded strings
// (the bytes, the NUL, then zero bytes up to whole words: (length + 4) / 4 words). Writers
// append to a growing image; readers take pieces from a bounded cursor.
#include <cstddef>
#include <cstdint>
#include <vector>

// (length + 4) / 4: the words of a padded string of that many bytes.
constexpr size_t PaddedWords(size_t length) { return (length + 4) / 4; }

void PutWord(std::vector<uint8_t>* image, uint32_t value);
// The string's first `length` bytes, a NUL, and zero bytes to whole words.
void PutPaddedString(std::vector<uint8_t>* image, const char* s, size_t length);

// A read position inside a file's bytes; every take fails rather than pass the end.
class SaveCursor {
 public:
  SaveCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Pos() const { return pos_; }
  size_t Left() const { return size_ - pos_; }
  const uint8_t* Here() const { return data_ + pos_; }
  bool TakeWord(uint32_t* value);
  // A padded string: its bytes run to a NUL within the file and, with the zero fill, to whole
  // words inside it. On success *s points at the text in the data and *length is its length.
  bool TakePaddedString(const char** s, size_t* length);
  bool Skip(size_t bytes);

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};
