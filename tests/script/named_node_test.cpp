/*
 * Checks the lists of named, typed nodes: a lookup gives the first node of a name, removals and
 * pops keep the links whole, and the type letter decides which value block a node gets. The tests
 * build a list with NamedListAppend, change it through the list functions and then compare its
 * names or walk its links. Lookups in a longer list are held against a plain walk from the head.
 * Setting a new value may change a node's type but keeps the node itself, so pointers to it stay
 * good. The last test covers the separate search in a table of strings.
 */
#include "script/named_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/command_table.h"

namespace {

std::vector<std::string> Names(const NamedList& list) {
  std::vector<std::string> out;
  for (const NamedNode* n = list.m_pHead; n; n = n->m_pNext) out.push_back(n->m_szName);
  return out;
}

// Checks the links both ways and the tail.
void ExpectLinked(const NamedList& list) {
  const NamedNode* prev = nullptr;
  size_t count = 0;
  for (const NamedNode* n = list.m_pHead; n; n = n->m_pNext, ++count) {
    EXPECT_EQ(n->m_pPrev, prev);
    prev = n;
  }
  // For an empty list prev is still null, so the tail has to be null as well.
  EXPECT_EQ(list.m_pTail, prev);
  EXPECT_EQ(list.m_nCount, count);
}

TEST(NamedList, FirstMatchCaseSensitive) {
  NamedList list;
  int32_t one = 1, two = 2;
  NamedNode* a = NamedListAppend("x", &list, '%', &one);
  NamedListAppend("x", &list, '%', &two);
  NamedListAppend("reg", &list, '$', "v");
  EXPECT_EQ(NamedListFind(&list, "x"), a);
  EXPECT_EQ(NodeInt(NamedListFind(&list, "x")), 1);
  EXPECT_EQ(NamedListFind(&list, "Reg"), nullptr);
  // The whole name has to match; a beginning of it is not enough.
  EXPECT_EQ(NamedListFind(&list, "re"), nullptr);
  EXPECT_STREQ(NodeStr(NamedListFind(&list, "reg")), "v");
  // Removing the first "x" uncovers the second.
  NamedListRemove(a);
  EXPECT_EQ(NodeInt(NamedListFind(&list, "x")), 2);
  ExpectLinked(list);
}

// The index a long list keeps must answer exactly as a walk from the head would, through
// appends, removals of first, middle and last nodes of a name, and pops.
TEST(NamedList, IndexedLookupsMatchAWalk) {
  NamedList list;
  // 200 nodes share 37 names, so each name occurs five or six times and a removal usually uncovers
  // a later node.
  for (int i = 0; i < 200; ++i) {
    int32_t v = i;
    NamedListAppend(("n" + std::to_string(i % 37)).c_str(), &list, '%', &v);
  }
  auto walk = [&](const std::string& name) -> NamedNode* {
    for (NamedNode* n = list.m_pHead; n; n = n->m_pNext)
      if (name == n->m_szName) return n;
    return nullptr;
  };
  auto check = [&] {
    // n37 to n39 are never appended, so unknown names are compared too.
    for (int k = 0; k < 40; ++k) {
      std::string name = "n" + std::to_string(k);
      ASSERT_EQ(NamedListFind(&list, name.c_str()), walk(name)) << name;
    }
  };
  check();
  NamedListRemove(NamedListFind(&list, "n3"));           // first of its name
  // After n5 come n6 and n7, so this takes out the first n7 and the lookup must move on to the
  // next one, 37 places later.
  NamedListRemove(walk("n5")->m_pNext->m_pNext);          // some middle node
  NamedListRemove(list.m_pTail);                          // the last
  NamedListRemove(list.m_pHead);                          // the head
  check();
  // The search runs from the tail: the nodes named n13, n12 and n11 go, and the last n10 stays
  // although earlier ones exist.
  NamedListPopBackTo(&list, "n10");
  EXPECT_STREQ(list.m_pTail->m_szName, "n10");
  check();
  ExpectLinked(list);
  // Removing every node of a name leaves it unknown.
  while (NamedNode* n = NamedListFind(&list, "n7")) NamedListRemove(n);
  EXPECT_EQ(walk("n7"), nullptr);
  check();
  int32_t v = 9;
  NamedNode* again = NamedListAppend("n7", &list, '%', &v);
  // The name had vanished completely, so the new node has to be found as its first.
  EXPECT_EQ(NamedListFind(&list, "n7"), again);
  ExpectLinked(list);
}

TEST(NamedList, PopBackTo) {
  NamedList list;
  int32_t z = 0;
  NamedListAppend("top", &list, '%', &z);
  NamedNode* gsb = NamedListAppend("gsb", &list, '*', nullptr);
  NamedListAppend("wh", &list, '%', &z);
  EXPECT_EQ(NamedListPopBackTo(&list, "gsb"), gsb);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"top", "gsb"}));
  // Popping to a name that is not in the list empties it and returns null, so a caller that wants
  // to keep its nodes has to know the name is there.
  EXPECT_EQ(NamedListPopBackTo(&list, "jsb"), nullptr);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.m_pTail, nullptr);
}

TEST(NamedList, RemoveHeadOfOneNodeList) {
  NamedList list;
  NamedListAppend("a", &list, '$', "x");
  // The node is head and tail at once, so both ends have to be cleared.
  NamedListRemove(list.m_pHead);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.m_pTail, nullptr);
  NamedListRemove(nullptr);  // nothing
}

TEST(NamedList, ValueBlocks) {
  NamedList list;
  NamedNode* s = NamedListAppend("s", &list, '$', "");
  ASSERT_NE(s->m_pValue, nullptr);
  EXPECT_STREQ(NodeStr(s), "");
  EXPECT_EQ(NodeInt(s), 0);  // the first 4 bytes of an empty string are defined
  EXPECT_GE(s->m_nValueSize, 8u);
  // A "*" node gets an empty list of its own even though no value is passed.
  NamedNode* q = NamedListAppend("q", &list, '*', nullptr);
  ASSERT_NE(NodeList(q), nullptr);
  EXPECT_TRUE(NodeList(q)->empty());
  int32_t v = 5;
  NamedListAppend("que", NodeList(q), '%', &v);
  EXPECT_EQ(NodeInt(NodeList(q)->m_pHead), 5);
  float f = 1.5f;
  EXPECT_EQ(NodeFloat(NamedListAppend("f", &list, '!', &f)), 1.5f);
  // An unknown type letter takes no value, and reading it as a number gives 0 instead of following
  // the null pointer.
  NamedNode* other = NamedListAppend("o", &list, 'Z', &v);
  EXPECT_EQ(other->m_pValue, nullptr);
  EXPECT_EQ(NodeInt(other), 0);
  struct Rec {
    int32_t a, b;
  } rec{7, 8};
  // The record lies in front and the text behind it, so reading the text needs the same record
  // size that was used for the append.
  NamedNode* log = NamedListAppend("1", &list, '@', "text", &rec, sizeof rec);
  EXPECT_EQ(static_cast<const Rec*>(NodeRecord(log))->b, 8);
  EXPECT_STREQ(NodeRecordText(log, sizeof rec), "text");
}

TEST(NamedList, LongNamesAreCutAlikeOnAppendAndFind) {
  NamedList list;
  std::string longName(300, 'a');
  NamedNode* n = NamedListAppend(longName.c_str(), &list, '$', "v");
  EXPECT_EQ(std::string(n->m_szName), std::string(kNodeNameMax, 'a'));
  // The search has to cut the name just as the append did, or a long name could be stored but
  // never found again.
  EXPECT_EQ(NamedListFind(&list, longName.c_str()), n);
  // A double-byte character is never cut in half.
  std::string sjis(241, 'b');
  sjis += "\x82\xa0";
  EXPECT_EQ(std::string(NamedListAppend(sjis.c_str(), &list, '%', nullptr)->m_szName), std::string(241, 'b'));
}

TEST(NamedList, RetypeKeepsNodeAndChangesBlock) {
  NamedList list;
  NamedNode* reg = NamedListAppend("reg", &list, '$', "");
  NodeSetInt(reg, -1);
  EXPECT_EQ(reg->m_cType, '%');
  EXPECT_EQ(NodeInt(reg), -1);
  NodeSetFloat(reg, 2.5f);
  EXPECT_EQ(reg->m_cType, '!');
  EXPECT_EQ(NodeFloat(reg), 2.5f);
  NodeSetString(reg, "abc");
  EXPECT_EQ(reg->m_cType, '$');
  EXPECT_STREQ(NodeStr(reg), "abc");
  // The source lies in the block being replaced, so it has to be copied before that block is
  // released.
  NodeSetString(reg, NodeStr(reg));  // its own value
  EXPECT_STREQ(NodeStr(reg), "abc");
  EXPECT_EQ(list.m_pHead, reg);
}

TEST(NamedList, FindStringInTable) {
  const char* const empty[] = {""};
  EXPECT_EQ(FindStringInTable(empty, "a"), -1);
  // The empty string ends the table, so a table must have one and the empty string itself is never
  // found, as the -1 below shows.
  const char* const t[] = {"a", "b", "a", ""};
  EXPECT_EQ(FindStringInTable(t, "a"), 0);
  EXPECT_EQ(FindStringInTable(t, "b"), 1);
  EXPECT_EQ(FindStringInTable(t, ""), -1);
  // Pins a position in the real command table; an entry inserted before "dummy" would shift it.
  EXPECT_EQ(FindStringInTable(g_apszCommandNames, "dummy"), 17);
}

}  // namespace
