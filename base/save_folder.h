#pragma once
// The save folder beside the executable, and its sub-folders, made on demand.

// Makes <exeDir>save or <exeDir>save\<subFolder> unless it exists (a file of that name counts as
// existing). exeDir ends with '\'; null means the base folder. 1 when it exists afterwards; 0
// after the error box naming the folder.
int EnsureSaveFolderIn(const char* exeDir, const char* subFolder);
