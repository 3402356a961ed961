#pragma once
// The packed form shared by .cmp pictures and .scr scripts: the unpacked size N (u32
// little-endian), then a bit stream read most significant bit first: a static Huffman code tree
// in pre-order (1 = inner node followed by its 0-child and its 1-child; 0 = leaf followed by its
// 8-bit value), then N codes. There is no end marker; decoding stops after N bytes.
#include <cstddef>
#include <cstdint>

// The N a packed file announces (0 when it is shorter than its size word), so that callers can
// size the output before unpacking.
uint32_t HuffUnpackedSize(const uint8_t* packed, size_t packedSize);

// Unpacks into out and returns N. Returns 0 (and the output is not to be used) when N is 0, when N
// is larger than outCap, when the stream ends before the tree or the N codes are complete, or when
// the tree has more inner nodes than a tree over 256 byte values can have (255).
// Safe to call from several threads at once: the decoder keeps its state on the stack, and for
// outputs of 64 KiB or more in buffers of its own per calling thread, made on the first such
// unpacking of the thread and kept (576 KiB; for outputs of 512 KiB or more, which are unpacked
// in parts on the work pool's threads as well, up to about 10 MB more).
uint32_t HuffDecode(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t outCap);
