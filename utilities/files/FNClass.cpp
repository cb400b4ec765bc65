#include "utilities/files/FNClass.h"

#include <unistd.h>

#include <cctype>

#include "utilities/files/NativePath.h"

namespace {

bool IsSeparator(char ch) { return ch == '/' || ch == '\\'; }

using nativepath::Native;

}  // namespace

void OvSplitPath(const char* path, CString* drive, CString* directory, CString* name,
                 CString* extension) {
  std::string s = Native(path);
  std::string d, dir, n, ext;
  std::size_t pos = 0;
  if (s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]))) {
    d = s.substr(0, 2);
    pos = 2;
  }
  std::size_t lastSep = s.find_last_of('/');
  if (lastSep != std::string::npos && lastSep >= pos) {
    dir = s.substr(pos, lastSep + 1 - pos);
    pos = lastSep + 1;
  }
  std::string rest = s.substr(pos);
  std::size_t dot = rest.find_last_of('.');
  if (dot != std::string::npos) {
    n = rest.substr(0, dot);
    ext = rest.substr(dot);
  } else {
    n = rest;
  }
  if (drive) *drive = d;
  if (directory) *directory = dir;
  if (name) *name = n;
  if (extension) *extension = ext;
}

CString OvMakePath(const char* drive, const char* directory, const char* name,
                   const char* extension) {
  std::string out;
  if (drive && *drive) {
    out += drive[0];
    out += ':';
  }
  std::string dir = Native(directory);
  if (!dir.empty()) {
    out += dir;
    if (!IsSeparator(dir.back())) out += '/';
  }
  if (name) out += name;
  if (extension && *extension) {
    if (extension[0] != '.') out += '.';
    out += extension;
  }
  return CString(out);
}

FNClass::FNClass(const char* p) : path(p) {}

void FNClass::Split(const char* p) {
  path = p;
  Split();
}

void FNClass::Split() {
  // Parts are computed from a copy: path may be one of this object's fields.
  const CString whole = path;
  OvSplitPath(whole, &drive, &directory, &name, &extension);
}

void FNClass::Merge() { path = OvMakePath(drive, directory, name, extension); }

void FNClass::Merge(const char* d, const char* dir, const char* n, const char* ext) {
  path = OvMakePath(d, dir, n, ext);
}

CString FNClass::GetNameAndExt() const { return name + extension; }

CString FNClass::GetNameAndExt(const char* p) {
  Split(p);
  return GetNameAndExt();
}

void FNClass::SetNameAndExt(const char* text) {
  const CString t(text);
  const int dot = t.ReverseFind('.');
  if (dot < 0) {
    name = t;
    return;
  }
  name = t.Left(dot);
  extension = t.Mid(dot);
}

bool FNClass::Access(int mode) const { return ::access(path, mode) == 0; }

void FNClass::ChangeFileInPath(CString& p, const char* newName) {
  CString d, dir, n, ext;
  OvSplitPath(p, &d, &dir, &n, &ext);
  p = OvMakePath(d, dir, newName, ext);
}

void FNClass::ChangeExtInPath(CString& p, const char* newExtension) {
  CString d, dir, n, ext;
  OvSplitPath(p, &d, &dir, &n, &ext);
  CString e(newExtension);
  if (e.IsEmpty() || e[0] != '.') e.Insert(0, '.');
  p = OvMakePath(d, dir, n, e);
}
