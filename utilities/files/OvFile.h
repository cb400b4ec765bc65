#pragma once
// Helpers over whole files: existence, removal and renaming with the text
// for the user, file-name checks, free names for copies, extensions, text
// and encoding detection, and the multiple-file buffer in which several
// selected files are handed on. None throws; each reports by its result.
#include <string>
#include <vector>

#include "platform/classlib/CString.h"

namespace OvFile {

enum ETextFileEncoding {
  EncodingUnknown = 0,
  EncodingAnsi = 1,
  EncodingUtf8 = 2,
  EncodingUtf16BE = 3,
  EncodingUtf16LE = 4,
  EncodingUtf32BE = 5,
  EncodingUtf32LE = 6,
};

bool FileExists(const char* path);
// True when the file was removed or was not there; otherwise errorText
// (when given) receives the reason.
bool Remove(const char* path, CString* errorText = nullptr);
// Never replaces an existing file at newPath.
bool Rename(const char* oldPath, const char* newPath, CString* errorText = nullptr);
// False when the name holds any of * \ / ? < > : " |
bool IsValidFileName(const char* name);
// path itself when it is free, else the first free "title<n>.extension"
// beside it (n from 2); a bare name is placed in the temporary folder. No
// file is created.
CString GetTempFileNameA(const char* path);
// path cut at its last "." (when it has one), then "." and extension.
CString SetFileExtension(const char* path, const char* extension);
// False for a missing file or a zero byte in the first block (wholeFile
// false) or anywhere (wholeFile true).
bool IsTextFile(const char* path, bool wholeFile);
// From the byte-order mark; without one, EncodingAnsi when testText is set
// and the file reads as text, else EncodingUnknown.
ETextFileEncoding GetEncoding(const char* path, bool testText);

// The multiple-file buffer of files: one file as its path and a zero byte;
// several as the folder of the first, then each name, each followed by a
// zero byte, and one more zero byte. Allocated with new[]; the caller
// frees it with delete[].
char* GetFileNames(const std::vector<std::string>& files);
// The same with separator in place of the inner zero bytes.
char* GetFileNames(const std::vector<std::string>& files, char separator);
// Appends the full paths held in a multiple-file buffer.
void GetFileNames(const char* buffer, std::vector<std::string>& files);
// Appends the full paths of a separated list (folder, then names).
void GetFileNames(const std::string& text, std::vector<std::string>& files, char separator);

}  // namespace OvFile
