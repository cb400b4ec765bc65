#pragma once
// The class library's serialisation archive over a CFile: it either loads or
// stores, moves bytes, and exposes its file for telling and seeking. Bytes go
// straight to the file, so Flush only has the file flushed when storing.
#include "platform/classlib/CFile.h"
#include "platform/classlib/CString.h"
#include "platform/classlib/WinTypes.h"

class CArchive {
public:
  enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

  CArchive(CFile* file, UINT mode);
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;
  ~CArchive();

  BOOL IsLoading() const { return (m_mode & load) != 0; }
  BOOL IsStoring() const { return (m_mode & load) == 0; }
  CFile* GetFile() const { return m_file; }

  // The bytes read; fewer than asked at the end of the file. Raises
  // CArchiveException on a storing archive.
  UINT Read(void* buffer, UINT count);
  // Raises CArchiveException on a loading archive.
  void Write(const void* buffer, UINT count);
  // Text lines: WriteString writes the text as it is (no line end is
  // added); ReadString reads up to the next "\n" and returns the line
  // without "\n" and a "\r" before it, FALSE at the end of the file when
  // nothing was left to read.
  void WriteString(const char* text);
  BOOL ReadString(CString& line);
  void Flush();
  void Close();

private:
  CFile* m_file;
  UINT m_mode;
};
