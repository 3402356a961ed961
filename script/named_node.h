#pragma once
// Named-value lists: every collection of the interpreter (statements, labels, macros, variables,
// constants, the call stack, queues, global variables, read-already marks, the backlog) is a
// doubly linked list of NamedNode records, each a name, a one-character type and an owned value.
//
// Lookups return the first node from the head whose name equals the key byte for byte (case
// matters, nothing is trimmed); appending never checks for an existing name. A list keeps its
// tail, so appends are O(1), and once it grows past a few nodes it keeps a hash index beside it
// (name -> the nodes of that name in list order), so lookups give exactly the node a walk from
// the head would give, without the walk.
#include <cstddef>
#include <cstdint>

struct NamedList;
class NamedListIndex;

constexpr size_t kNodeNameMax = 242;  // bytes of a name; longer names are cut (keys too)

struct NamedNode {
  char m_szName[kNodeNameMax + 1];
  char m_cType;      // '%' int, '!' float, '$' string, '*' sub-list, '@' backlog entry
  void* m_pValue;    // the owned value block; for '*' the sub-list (a NamedList)
  NamedNode* m_pPrev;
  NamedNode* m_pNext;
  // Our bookkeeping: the list the node is in, its neighbours of the same name (index chain) and
  // the size of the value block.
  NamedList* m_pOwner;
  NamedNode* m_pPrevSame;
  NamedNode* m_pNextSame;
  size_t m_nValueSize;
};

struct NamedList {
  NamedNode* m_pHead = nullptr;
  NamedNode* m_pTail = nullptr;
  size_t m_nCount = 0;
  NamedListIndex* m_pIndex = nullptr;  // made once the list is longer than a walk is worth

  NamedList() = default;
  NamedList(const NamedList&) = delete;
  NamedList& operator=(const NamedList&) = delete;
  ~NamedList();
  bool empty() const { return m_pHead == nullptr; }
};

// Appends a node at the tail. The value block is made by type: '%' copies the int32 at value,
// '!' the float at value, '$' the string at value (null = empty), '*' an empty sub-list, '@' the
// record (recordSize bytes) followed by the string at value. Other types get no block. Every
// block is zero-filled and at least 8 bytes long, so reading the first 4 bytes of any block
// (an empty string's included) is defined.
NamedNode* NamedListAppend(const char* name, NamedList* list, char type, const void* value,
                           const void* record = nullptr, size_t recordSize = 0);

// Unlinks the node from its list and frees it with its value (a '*' node's sub-list too).
// A null node does nothing. NamedListRemove(list->m_pHead) removes the first node.
void NamedListRemove(NamedNode* node);

// Frees nodes from the tail until the last node bears the name; that node stays and is returned.
// When none bears it the list is left empty and the result is null.
NamedNode* NamedListPopBackTo(NamedList* list, const char* name);

// The last node of the list the node belongs to (null for null).
NamedNode* NamedListLast(const NamedNode* node);

// Frees every node with its value and leaves the list empty.
void NamedListFree(NamedList* list);

// The first node, from the head, whose name equals the given one, or null.
NamedNode* NamedListFind(const NamedList* list, const char* name);

// Index of the first entry equal to word in a table ended by an empty string, or -1.
int FindStringInTable(const char* const* table, const char* word);

// Values. Reading follows the block's bytes whatever the type: the int or float is the block's
// first 4 bytes (0 when the node has no block), the string is the block as text.
int32_t NodeInt(const NamedNode* node);
float NodeFloat(const NamedNode* node);
const char* NodeStr(const NamedNode* node);  // "" when the node has no block
NamedList* NodeList(const NamedNode* node);  // the sub-list of a '*' node, else null
// For '@' nodes: the record copied at append, and the string behind it.
const void* NodeRecord(const NamedNode* node);
const char* NodeRecordText(const NamedNode* node, size_t recordSize);

// Stores a value in a node, changing its type when it differs: the old block is freed, a new
// one made for the new type and the type character changed (the result register works so).
void NodeSetInt(NamedNode* node, int32_t v);
void NodeSetFloat(NamedNode* node, float v);
void NodeSetString(NamedNode* node, const char* s);
// The int or float bits of an integer or float node, written unchanged into its 4 bytes.
void NodeSetBits(NamedNode* node, char type, uint32_t bits);
