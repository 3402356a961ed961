/*
 * Keeps named values in doubly linked lists whose nodes own their value blocks. Appending makes
 * the node and its value, links it at the tail and enters it in the list's hash index, which is
 * built once the list passes a threshold and then stays until the list is freed. Removal takes the
 * node out of the index and the links before its memory goes, since the index keys point into node
 * names. The value's type character decides how it is freed, so it must not change while the old
 * value is still held.
 */
#include "script/named_node.h"

#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>

#include "base/heap.h"
#include "script/scr_sjis.h"

namespace {
// Below this length a walk is as quick as hashing.
constexpr size_t kIndexThreshold = 16;
constexpr size_t kMinBlock = 8;

// Nodes of one name in list order: first is what a lookup returns, last lets another duplicate
// join without a walk.
struct SameNameChain {
  NamedNode* first;
  NamedNode* last;
};
}  // namespace

class NamedListIndex {
 public:
  // Node names live in the nodes, which never move, so the keys can view them.
  std::unordered_map<std::string_view, SameNameChain> map;

  // Nodes must come in list order with null same-name links. NamedListAppend does not set those
  // links, so this relies on ZorAlloc returning zeroed memory. For a repeated name the map keeps
  // its old key, which still views the first node's name.
  void Add(NamedNode* node) {
    auto [it, inserted] = map.try_emplace(std::string_view(node->m_szName), SameNameChain{node, node});
    if (!inserted) {
      node->m_pPrevSame = it->second.last;
      it->second.last->m_pNextSame = node;
      it->second.last = node;
    }
  }
  void Drop(NamedNode* node) {
    auto it = map.find(std::string_view(node->m_szName));
    if (it == map.end()) return;
    if (node->m_pPrevSame) node->m_pPrevSame->m_pNextSame = node->m_pNextSame;
    if (node->m_pNextSame) node->m_pNextSame->m_pPrevSame = node->m_pPrevSame;
    // A copy, because erasing the entry below destroys the original. With nodes A1, A2, A3 of one
    // name, dropping A1 enters the chain A2..A3 under A2's own name; dropping A3 instead just
    // moves last back to A2.
    SameNameChain chain = it->second;
    if (chain.last == node) chain.last = node->m_pPrevSame;
    if (chain.first == node) {
      // The key views the first node's name: it goes with that node.
      map.erase(it);
      if (node->m_pNextSame) map.emplace(std::string_view(node->m_pNextSame->m_szName), SameNameChain{node->m_pNextSame, chain.last});
    } else {
      it->second = chain;
    }
    node->m_pPrevSame = node->m_pNextSame = nullptr;
  }
};

NamedList::~NamedList() { NamedListFree(this); }

namespace {

void* MakeBlock(size_t n, size_t* size) {
  if (n < kMinBlock) n = kMinBlock;
  *size = n;
  return ZorAlloc(n);
}

// Deleting a sub-list runs its destructor, which frees its nodes in turn, so nested lists go
// recursively.
void FreeValue(NamedNode* node) {
  if (node->m_cType == '*') {
    delete static_cast<NamedList*>(node->m_pValue);
  } else {
    ZorFree(node->m_pValue);
  }
  node->m_pValue = nullptr;
  node->m_nValueSize = 0;
}

// Overwrites the value fields without freeing them, so a node that already holds a value must go
// through FreeValue first.
void MakeValue(NamedNode* node, char type, const void* value, const void* record, size_t recordSize) {
  node->m_cType = type;
  node->m_pValue = nullptr;
  node->m_nValueSize = 0;
  switch (type) {
    case '%':
    case '!':
      node->m_pValue = MakeBlock(4, &node->m_nValueSize);
      if (value) std::memcpy(node->m_pValue, value, 4);
      break;
    case '$': {
      const char* s = value ? static_cast<const char*>(value) : "";
      size_t len = std::strlen(s);
      // No terminator is copied; it comes from the zeroed bytes behind the text. "abcdefg" asks
      // for 10 bytes, 7 of text and 3 zeros, while an empty string asks for 3 and gets the minimum
      // of 8.
      node->m_pValue = MakeBlock(len + 3, &node->m_nValueSize);
      std::memcpy(node->m_pValue, s, len);
      break;
    }
    case '*':
      node->m_pValue = new NamedList();
      break;
    case '@': {
      const char* s = value ? static_cast<const char*>(value) : "";
      size_t len = std::strlen(s);
      // The text starts right at recordSize, so NodeRecordText must be given the same size that
      // was used here.
      auto* block = static_cast<char*>(MakeBlock(recordSize + len + 3, &node->m_nValueSize));
      if (record && recordSize) std::memcpy(block, record, recordSize);
      std::memcpy(block + recordSize, s, len);
      node->m_pValue = block;
      break;
    }
    default:
      break;
  }
}

void Unlink(NamedNode* node) {
  NamedList* list = node->m_pOwner;
  if (list->m_pIndex) list->m_pIndex->Drop(node);
  if (node->m_pPrev) node->m_pPrev->m_pNext = node->m_pNext;
  else list->m_pHead = node->m_pNext;
  if (node->m_pNext) node->m_pNext->m_pPrev = node->m_pPrev;
  else list->m_pTail = node->m_pPrev;
  --list->m_nCount;
}

void FreeNode(NamedNode* node) {
  FreeValue(node);
  ZorFree(node);
}

void BuildIndex(NamedList* list) {
  list->m_pIndex = new NamedListIndex();
  for (NamedNode* n = list->m_pHead; n; n = n->m_pNext) list->m_pIndex->Add(n);
}

}  // namespace

NamedNode* NamedListAppend(const char* name, NamedList* list, char type, const void* value,
                           const void* record, size_t recordSize) {
  auto* node = static_cast<NamedNode*>(ZorAlloc(sizeof(NamedNode)));
  ScrCopyCut(node->m_szName, sizeof node->m_szName, name ? name : "");
  MakeValue(node, type, value, record, recordSize);
  node->m_pOwner = list;
  node->m_pPrev = list->m_pTail;
  if (list->m_pTail) list->m_pTail->m_pNext = node;
  else list->m_pHead = node;
  list->m_pTail = node;
  ++list->m_nCount;
  // The 17th node triggers the build, which walks the whole list and so includes the new node;
  // adding it again would link it to itself.
  if (list->m_pIndex) list->m_pIndex->Add(node);
  else if (list->m_nCount > kIndexThreshold) BuildIndex(list);
  return node;
}

void NamedListRemove(NamedNode* node) {
  if (!node) return;
  Unlink(node);
  FreeNode(node);
}

// The key is cut like the stored names, so an overlong name still matches. The copy also stays
// valid when name points into a node that this loop frees.
NamedNode* NamedListPopBackTo(NamedList* list, const char* name) {
  char key[kNodeNameMax + 1];
  ScrCopyCut(key, sizeof key, name);
  while (NamedNode* last = list->m_pTail) {
    if (std::strcmp(last->m_szName, key) == 0) return last;
    NamedListRemove(last);
  }
  return nullptr;
}

NamedNode* NamedListLast(const NamedNode* node) { return node ? node->m_pOwner->m_pTail : nullptr; }

// The index is deleted whole instead of dropping nodes one by one, and next is read before its
// node is freed.
void NamedListFree(NamedList* list) {
  NamedNode* n = list->m_pHead;
  while (n) {
    NamedNode* next = n->m_pNext;
    FreeNode(n);
    n = next;
  }
  list->m_pHead = list->m_pTail = nullptr;
  list->m_nCount = 0;
  delete list->m_pIndex;
  list->m_pIndex = nullptr;
}

NamedNode* NamedListFind(const NamedList* list, const char* name) {
  char cut[kNodeNameMax + 1];
  if (std::strlen(name) > kNodeNameMax) {
    ScrCopyCut(cut, sizeof cut, name);
    name = cut;
  }
  if (list->m_pIndex) {
    auto it = list->m_pIndex->map.find(std::string_view(name));
    return it == list->m_pIndex->map.end() ? nullptr : it->second.first;
  }
  for (NamedNode* n = list->m_pHead; n; n = n->m_pNext) {
    if (std::strcmp(n->m_szName, name) == 0) return n;
  }
  return nullptr;
}

// A null entry ends the table as well as an empty string. An empty word gives -1, and a repeated
// word gives its lowest index.
int FindStringInTable(const char* const* table, const char* word) {
  for (int i = 0; table[i] && table[i][0] != '\0'; ++i) {
    if (std::strcmp(table[i], word) == 0) return i;
  }
  return -1;
}

// No conversion takes place: a string node holding "1" reads as 49, the code of its first
// character followed by zeros.
int32_t NodeInt(const NamedNode* node) {
  if (!node || node->m_cType == '*' || !node->m_pValue) return 0;
  int32_t v;
  std::memcpy(&v, node->m_pValue, 4);
  return v;
}

float NodeFloat(const NamedNode* node) {
  if (!node || node->m_cType == '*' || !node->m_pValue) return 0.0f;
  float v;
  std::memcpy(&v, node->m_pValue, 4);
  return v;
}

// The pointer leads into the node's own block and is good until the value is replaced or the node
// freed.
const char* NodeStr(const NamedNode* node) {
  if (!node || node->m_cType == '*' || !node->m_pValue) return "";
  return static_cast<const char*>(node->m_pValue);
}

NamedList* NodeList(const NamedNode* node) {
  return node && node->m_cType == '*' ? static_cast<NamedList*>(node->m_pValue) : nullptr;
}

const void* NodeRecord(const NamedNode* node) { return node && node->m_cType == '@' ? node->m_pValue : nullptr; }

const char* NodeRecordText(const NamedNode* node, size_t recordSize) {
  if (!node || node->m_cType != '@') return "";
  return static_cast<const char*>(node->m_pValue) + recordSize;
}

// The type must be '%' or '!', as these get a block of the right kind. When the type already
// matches, the block is reused and its address stays the same.
void NodeSetBits(NamedNode* node, char type, uint32_t bits) {
  if (node->m_cType != type || !node->m_pValue) {
    FreeValue(node);
    MakeValue(node, type, nullptr, nullptr, 0);
  }
  std::memcpy(node->m_pValue, &bits, 4);
}

void NodeSetInt(NamedNode* node, int32_t v) { NodeSetBits(node, '%', static_cast<uint32_t>(v)); }

void NodeSetFloat(NamedNode* node, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  NodeSetBits(node, '!', bits);
}

void NodeSetString(NamedNode* node, const char* s) {
  // A string value may be the node's own; copy before the old block goes.
  size_t len = std::strlen(s);
  size_t size;
  char* block = static_cast<char*>(MakeBlock(len + 3, &size));
  std::memcpy(block, s, len);
  // Must run while m_cType still names the old type, so that a '*' node's sub-list is deleted as a
  // list.
  FreeValue(node);
  node->m_cType = '$';
  node->m_pValue = block;
  node->m_nValueSize = size;
}
