#pragma once
// The handle through which the system uses a compound file of named
// streams: open and close it, list and test its entries, delete a stream,
// open a stream as a standard iostream, and manage its password. A handle
// is light: the open file is a CompoundFileServer shared by every handle
// and stream of the process that use the same file.
#include <iosfwd>

#include "streams/compound/OvStreamE.h"

class CompoundFileServer;
struct DirEntry;

class CompoundFile {
public:
  CompoundFile();
  // A further handle on the same open file (one more reference).
  CompoundFile(const CompoundFile& other);
  CompoundFile& operator=(const CompoundFile& other);
  ~CompoundFile();

  // Shares the open server of the same file when there is one (in the mode
  // of its first opener); otherwise opens the file, creating a missing one.
  // NotOpen when the file is not a compound file.
  OvStreamE::Status Open(const char* path, OvStreamE::OpenMode mode);
  OvStreamE::Status Close();
  void Flush();
  OvStreamE::Status GetStatus() const;
  // The system's error number of the first write the open file refused; 0
  // when none was refused.
  int GetWriteError() const;
  bool IsReadOnly() const;
  const char* GetCompoundFileName() const;

  // Enumeration in directory order with a caller-kept cursor; free slots
  // are skipped. The pointers stay valid until the file is closed.
  const DirEntry* GetFirstDirEntry(unsigned long* cursor) const;
  const DirEntry* GetNextDirEntry(unsigned long* cursor) const;
  const char* GetFirstDirName(unsigned long* cursor) const;
  const char* GetNextDirName(unsigned long* cursor) const;
  int GetNumDirEntrys() const;
  int GetNumUsedBlocks() const;

  // Names compare without regard to the case of ASCII letters.
  bool Exists(const char* name) const;
  bool DeleteCFFile(const char* name) const;
  // mode: "rb" reads, "r+b" reads and writes, "wb" creates or replaces the
  // stream. The caller owns the stream; deleting it closes it. Null when the
  // stream cannot be given.
  std::iostream* GetIOStream(const char* name, const char* mode) const;

  bool IsEncrypted() const;
  OvStreamE::Status Encrypt(const char* password);
  OvStreamE::Status Decrypt();
  bool SetPassword(const char* password);

private:
  OvStreamE::Status ReleaseServer();

  CompoundFileServer* m_server = nullptr;
};
