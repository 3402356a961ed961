/*
 * HuffPack counts the bytes, merges the two lightest nodes until one tree is left, writes that
 * tree and then the code of each input byte through a BitWriter, and HuffFrame puts the length in
 * front. WriteTree and CollectCodes walk the same nodes, so the codes match the tree a reader
 * rebuilds.
 */
#include "tests/support/huff_packer.h"

#include <algorithm>
#include <queue>
#include <tuple>

namespace zor_test {

void BitWriter::Bit(int b) {
  // A byte is added only when a bit needs it, so the output never ends in an unused byte.
  if (bits_ % 8 == 0) bytes_.push_back(0);
  if (b) bytes_.back() |= static_cast<uint8_t>(0x80 >> (bits_ % 8));
  ++bits_;
}

void BitWriter::Bits(uint32_t value, int count) {
  // A byte's worth at a time: the large fixtures write hundreds of millions of bits.
  while (count > 0) {
    if (bits_ % 8 == 0) bytes_.push_back(0);
    const int room = 8 - static_cast<int>(bits_ % 8);
    const int take = count < room ? count : room;
    // Takes the highest bits not yet written. With 6 bits already in the last byte, the 8 bits of
    // 0x5A split into 01, which fills that byte, and 011010, which starts the next as 0x68. Count
    // may be at most 32, which keeps the shift below the value's width.
    const uint32_t chunk = (value >> (count - take)) & ((1u << take) - 1);
    bytes_.back() |= static_cast<uint8_t>(chunk << (room - take));
    bits_ += static_cast<size_t>(take);
    count -= take;
  }
}

std::vector<uint8_t> HuffFrame(uint32_t n, const std::vector<uint8_t>& stream) {
  std::vector<uint8_t> out = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                              static_cast<uint8_t>(n >> 24)};
  out.resize(4 + stream.size());
  std::copy(stream.begin(), stream.end(), out.begin() + 4);
  return out;
}

namespace {

// Children are indexes and not pointers, so they stay valid while the vector grows.
struct Node {
  int value = -1;  // a leaf's byte, -1 for an inner node
  int child[2] = {-1, -1};
};

void WriteTree(const std::vector<Node>& nodes, int at, BitWriter* w) {
  const Node& n = nodes[at];
  if (n.value >= 0) {
    w->Bit(0);
    w->Bits(static_cast<uint32_t>(n.value), 8);
    return;
  }
  w->Bit(1);
  WriteTree(nodes, n.child[0], w);
  WriteTree(nodes, n.child[1], w);
}

// Path holds the branches from the root to this node and is restored after each child. A root that
// is a leaf gets an empty code.
void CollectCodes(const std::vector<Node>& nodes, int at, std::vector<bool>* path, std::vector<std::vector<bool>>* codes) {
  const Node& n = nodes[at];
  if (n.value >= 0) {
    (*codes)[n.value] = *path;
    return;
  }
  for (int b = 0; b < 2; ++b) {
    path->push_back(b != 0);
    CollectCodes(nodes, n.child[b], path, codes);
    path->pop_back();
  }
}

}  // namespace

std::vector<uint8_t> HuffPack(const uint8_t* data, size_t size) {
  uint64_t freq[256] = {};
  for (size_t i = 0; i < size; ++i) ++freq[data[i]];

  std::vector<Node> nodes;
  // (weight, creation order, node): the order makes the tree the same on every run.
  using Item = std::tuple<uint64_t, int, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
  for (int v = 0; v < 256; ++v) {
    if (!freq[v]) continue;
    nodes.push_back(Node{v, {-1, -1}});
    queue.emplace(freq[v], static_cast<int>(nodes.size()) - 1, static_cast<int>(nodes.size()) - 1);
  }
  // Without this leaf an empty input would leave the queue empty, and the root could not be read
  // from it.
  if (nodes.empty()) nodes.push_back(Node{0, {-1, -1}}), queue.emplace(0, 0, 0);
  // For "aaabbc" c and b merge to weight 3, which ties with a. The older a comes out first and
  // becomes the 0-child, so the codes are a = 0, c = 10, b = 11.
  while (queue.size() > 1) {
    auto [w0, o0, n0] = queue.top();
    queue.pop();
    auto [w1, o1, n1] = queue.top();
    queue.pop();
    nodes.push_back(Node{-1, {n0, n1}});
    int id = static_cast<int>(nodes.size()) - 1;
    queue.emplace(w0 + w1, id, id);
  }
  int root = std::get<2>(queue.top());

  BitWriter w;
  WriteTree(nodes, root, &w);
  std::vector<std::vector<bool>> codes(256);
  std::vector<bool> path;
  CollectCodes(nodes, root, &path, &codes);
  // Codes of up to 32 bits as one value each.
  uint32_t value[256] = {};
  // Leading zeros vanish in the value, so the length still has to come from the code.
  for (int v = 0; v < 256; ++v)
    if (codes[v].size() <= 32)
      for (bool b : codes[v]) value[v] = value[v] << 1 | (b ? 1u : 0u);
  for (size_t i = 0; i < size; ++i) {
    const std::vector<bool>& code = codes[data[i]];
    if (code.size() <= 32)
      w.Bits(value[data[i]], static_cast<int>(code.size()));
    else
      for (bool b : code) w.Bit(b);
  }
  return HuffFrame(static_cast<uint32_t>(size), w.Bytes());
}

}  // namespace zor_test
