#include "utilities/files/OvFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "utilities/files/FileErrorText.h"
#include "utilities/files/NativePath.h"
#include "utilities/files/OvPath.h"

namespace fs = std::filesystem;

namespace OvFile {

namespace {

const std::size_t kErrorTextLimit = 4096;

using nativepath::Native;

void SetError(CString* errorText, int error, const std::string& path) {
  if (errorText == nullptr) return;
  CString text = OvFileErrorText(error, path.c_str());
  if (text.GetLength() > static_cast<int>(kErrorTextLimit)) text.Truncate(kErrorTextLimit);
  *errorText = text;
}

// The folder of the first file in the path library's generic form: "/"
// separators and no trailing one, except at a root.
std::string GenericFolder(const std::string& file) {
  std::string folder = fs::path(Native(file.c_str())).parent_path().generic_string();
  // A bare name lies in the current folder; an empty folder would end the
  // buffer before its names.
  if (folder.empty()) return ".";
  if (folder.size() > 1 && folder.back() == '/' && !(folder.size() == 3 && folder[1] == ':'))
    folder.pop_back();
  return folder;
}

std::string NameOf(const std::string& file) { return OvGetFileName(file.c_str()).str(); }

char* Allocate(const std::string& content, std::size_t minimum) {
  const std::size_t size = std::max(content.size(), minimum);
  char* buffer = new char[size];
  std::memset(buffer, 0, size);
  std::memcpy(buffer, content.data(), content.size());
  return buffer;
}

}  // namespace

bool FileExists(const char* path) {
  return path != nullptr && ::access(Native(path).c_str(), F_OK) == 0;
}

bool Remove(const char* path, CString* errorText) {
  if (!FileExists(path)) return true;
  const std::string s = Native(path);
  if (::unlink(s.c_str()) == 0) return true;
  SetError(errorText, errno, s);
  return false;
}

bool Rename(const char* oldPath, const char* newPath, CString* errorText) {
  const std::string from = Native(oldPath), to = Native(newPath);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  const int error = errno;
  SetError(errorText, error, error == EEXIST ? to : from);
  return false;
}

bool IsValidFileName(const char* name) {
  return name == nullptr || std::strpbrk(name, "*\\/?<>:\"|") == nullptr;
}

CString GetTempFileNameA(const char* path) {
  const CString folder = OvGetDirectory(path);
  const CString title = OvGetFileTitle(path);
  const CString extension = OvGetFileExtension(path);
  CString candidate;
  CString base = folder;
  if (folder.IsEmpty()) {
    base = OvGetTempFolder();
    candidate = OvPathAppend(base, path);
  } else {
    candidate = Native(path);
  }
  for (unsigned long n = 2; FileExists(candidate); ++n) {
    CString name;
    name.Format("%s%lu.%s", title.GetString(), n, extension.GetString());
    candidate = OvPathAppend(base, name);
  }
  return candidate;
}

CString SetFileExtension(const char* path, const char* extension) {
  CString result(path);
  const int dot = result.ReverseFind('.');
  if (dot >= 0) result.Truncate(dot);
  result += '.';
  result += extension ? extension : "";
  return result;
}

bool IsTextFile(const char* path, bool wholeFile) {
  if (path == nullptr) return false;
  FILE* f = std::fopen(Native(path).c_str(), "rb");
  if (f == nullptr) return false;
  static const std::size_t kBlock = 0x7830;
  std::string block(kBlock, '\0');
  bool text = true;
  for (;;) {
    const std::size_t n = std::fread(block.data(), 1, kBlock, f);
    if (std::memchr(block.data(), '\0', n) != nullptr) {
      text = false;
      break;
    }
    if (n < kBlock) {
      if (std::ferror(f)) text = false;
      break;
    }
    if (!wholeFile) break;
  }
  std::fclose(f);
  return text;
}

ETextFileEncoding GetEncoding(const char* path, bool testText) {
  if (!FileExists(path)) return EncodingUnknown;
  FILE* f = std::fopen(Native(path).c_str(), "rb");
  if (f == nullptr) return EncodingUnknown;
  unsigned char b[4] = {1, 1, 1, 1};
  const std::size_t n = std::fread(b, 1, 4, f);
  std::fclose(f);
  if (n < 2) return EncodingUnknown;
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return EncodingUtf8;
  if (b[0] == 0xFF && b[1] == 0xFE && b[2] != 0) return EncodingUtf16LE;
  if (b[0] == 0xFE && b[1] == 0xFF) return EncodingUtf16BE;
  if (n == 4) {
    if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) return EncodingUtf32LE;
    if (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) return EncodingUtf32BE;
  }
  if (testText) return IsTextFile(path, false) ? EncodingAnsi : EncodingUnknown;
  return EncodingUnknown;
}

char* GetFileNames(const std::vector<std::string>& files) {
  if (files.empty()) return Allocate(std::string(), 2);
  if (files.size() == 1) return Allocate(files[0] + '\0', files[0].size() + 1);
  std::string content = GenericFolder(files[0]) + '\0';
  for (const auto& file : files) content += NameOf(file) + '\0';
  content += '\0';
  return Allocate(content, 260 * files.size());
}

char* GetFileNames(const std::vector<std::string>& files, char separator) {
  if (files.empty()) return Allocate(std::string(), 2);
  if (files.size() == 1) return Allocate(files[0] + '\0', files[0].size() + 1);
  std::string content = GenericFolder(files[0]);
  for (const auto& file : files) content += separator + NameOf(file);
  content += '\0';
  return Allocate(content, 260 * files.size());
}

void GetFileNames(const char* buffer, std::vector<std::string>& files) {
  if (buffer == nullptr || *buffer == '\0') return;
  const std::string first = buffer;
  struct stat st;
  if (::stat(Native(first.c_str()).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    files.push_back(first);
    return;
  }
  const std::string folder = Native(first.c_str());
  const char* p = buffer + first.size() + 1;
  while (*p != '\0') {
    const std::string name = p;
    files.push_back(OvPathAppend(folder.c_str(), name.c_str()).str());
    p += name.size() + 1;
  }
}

void GetFileNames(const std::string& text, std::vector<std::string>& files, char separator) {
  std::size_t pos = text.find(separator);
  if (pos == std::string::npos) {
    files.push_back(text);
    return;
  }
  const fs::path folder(Native(text.substr(0, pos).c_str()));
  while (pos != std::string::npos) {
    const std::size_t next = text.find(separator, pos + 1);
    const std::string name =
        text.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
    // An empty part (a doubled or trailing separator) names no file.
    if (!name.empty()) files.push_back((folder / Native(name.c_str())).string());
    pos = next;
  }
}

}  // namespace OvFile
