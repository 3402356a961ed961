#pragma once
// save\readal.dat: the read-already marks g_pReadAlready between runs. Records one after another,
// then one zero word: the key ("file,label,sub-label") as a padded string, the type word ('%'),
// and the highest statement number reached under that key. Little-endian words throughout.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "script/named_node.h"

// The file image of a list, in list order. A node with an empty key is left out: its padded
// key would be the zero word that ends the file.
std::vector<uint8_t> BuildReadAlreadyImage(const NamedList* list);
// Appends a '%' node for every record of a file's bytes (whatever type word the record holds),
// all of them or, when the bytes break before the zero word (a cut record, a key without its
// NUL, empty or longer than a node holds), none; false then. An empty file holds no marks.
bool ParseReadAlreadyImage(const uint8_t* data, size_t size, NamedList* list);

// MarkReadAlready, then the file from g_pReadAlready; a failure shows
// "既読情報のセーブに失敗しました。" captioned "確認" and keeps the old file. 1/0.
int SaveReadAlready();
// Replaces g_pReadAlready with the marks of the file. A missing file is created empty and the
// list kept. A file that cannot be read or is damaged shows "既読情報のロードに失敗しました。"
// captioned "エラー", leaves the list as it was and is moved aside as readal.dat.bad before
// anything writes the file again (when it cannot be moved, this run writes no readal.dat). 1/0.
int LoadReadAlready();
