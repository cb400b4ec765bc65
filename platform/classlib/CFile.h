#pragma once
// The class library's binary file: a POSIX file descriptor, and CMemFile, a
// growable block of memory with the same interface. Failures raise
// CFileException.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/classlib/WinTypes.h"

class CFile {
public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoTruncate = 0x2000,
    modeCreate = 0x1000,
    typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile();
  // Opens the file; raises CFileException when it cannot.
  CFile(const char* fileName, UINT openFlags);
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  virtual ~CFile();

  // False when the file cannot be opened. Share flags are accepted and not
  // enforced.
  virtual BOOL Open(const char* fileName, UINT openFlags);
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  ULONGLONG SeekToBegin() { return Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void Flush();
  virtual void Close();
  const CString& GetFilePath() const { return m_path; }

protected:
  int m_fd;
  CString m_path;
};

class CMemFile : public CFile {
public:
  CMemFile() = default;
  // Starts with a copy of the bytes, positioned at the start.
  CMemFile(const void* data, UINT size);

  BOOL Open(const char*, UINT) override { return FALSE; }
  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override { return m_position; }
  ULONGLONG GetLength() const override { return m_data.size(); }
  void Flush() override {}
  void Close() override {}

  const std::vector<BYTE>& Data() const { return m_data; }

private:
  std::vector<BYTE> m_data;
  ULONGLONG m_position = 0;
};
