#pragma once
// A file path and its parts: drive ("C:"), directory (with its trailing '\'), name, extension
// (with its leading '.'). The parts are derived from the full path by Split and the full path
// from the parts by Rebuild. Paths are CP932: a trail byte 0x5C is never a separator.
#include <string>

class CPathObj {
 public:
  CPathObj();
  // The full path only; the parts are split the first time one is asked for.
  explicit CPathObj(const char* path);

  void SetPath(const char* path);
  void SetPath(const std::string& path);
  void Split();
  void Rebuild();

  // Drive + directory (ending with '\'), and name + extension. The text lives in the object's
  // scratch string: valid until the next of these two calls on the same object.
  const char* GetDirectory();
  const char* GetFileName();
  // A name with extension: its name and extension replace this path's; a leading '.' is added
  // to a non-empty extension that lacks one.
  void SetFileName(const char* nameWithExt);
  void SetExtension(const char* ext);
  // Appends a sub-folder to the directory, ending it with '\' when the sub-folder is not empty.
  void AppendDirectory(const char* sub);

  const std::string& Path() const { return m_strPath; }
  const std::string& Drive() const { return m_strDrive; }
  const std::string& Dir() const { return m_strDir; }
  const std::string& Name() const { return m_strName; }
  const std::string& Ext() const { return m_strExt; }

 private:
  std::string m_strPath;
  std::string m_strDrive;
  std::string m_strDir;
  std::string m_strName;
  std::string m_strExt;
  std::string m_strScratch;
};

// The parts of a path as the C runtime's splitter gives them; each part is cut to the 256-byte
// buffer it is read into (the drive to 2 bytes), at a character boundary.
void SplitPath(const char* path, std::string* drive, std::string* dir, std::string* name, std::string* ext);
