#pragma once
// A path and its four parts (drive, folder, name, extension). Splitting
// fills the parts from the path, merging builds the path from the parts;
// the two are otherwise independent. Paths are taken with "/" or "\" and
// given back with "/".
#include "platform/classlib/CString.h"

class FNClass {
public:
  FNClass() = default;
  // Stores the path without splitting it; call Split() next.
  explicit FNClass(const char* path);
  FNClass(const FNClass&) = delete;
  FNClass& operator=(const FNClass&) = delete;

  void Split(const char* path);
  void Split();
  void Merge();
  // Builds the stored path from the given parts; the stored parts stay.
  void Merge(const char* drive, const char* directory, const char* name, const char* extension);

  CString GetNameAndExt() const;
  CString GetNameAndExt(const char* path);
  // Before the last "." becomes the name, from it on the extension; a text
  // without "." becomes the name and leaves the extension.
  void SetNameAndExt(const char* text);
  // The access test of the stored path (0 existence, 2 write, 4 read, 6 both).
  bool Access(int mode) const;

  // Replace the name, or the extension ("." put in front when missing), of a
  // path in place; drive and folder stay.
  static void ChangeFileInPath(CString& path, const char* name);
  static void ChangeExtInPath(CString& path, const char* extension);

  CString drive;      // drive letter and colon, "C:"; empty on this platform's own paths
  CString directory;  // folder with its leading and trailing "/"
  CString name;       // file name without extension
  CString extension;  // extension with its leading "."
  CString path;       // the whole path
};

// The split and make of a path into and from its four parts.
void OvSplitPath(const char* path, CString* drive, CString* directory, CString* name,
                 CString* extension);
CString OvMakePath(const char* drive, const char* directory, const char* name,
                   const char* extension);
