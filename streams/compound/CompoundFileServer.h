#pragma once
// The one open compound file of a path within the process, shared by every
// CompoundFile handle and every stream that uses it. Servers are found
// through the object registry by class and path; the file is closed when the
// last handle or stream releases its server.
#include "streams/compound/BlockFile.h"
#include "utilities/registry/ConstructDestructMessage.h"

class CompoundFileServer : public ConstructDestructMessage {
public:
  // A server with one reference and no file open.
  CompoundFileServer();
  ~CompoundFileServer() override;
  CompoundFileServer(const CompoundFileServer&) = delete;
  CompoundFileServer& operator=(const CompoundFileServer&) = delete;

  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;

  BlockFile& GetBlockFile() { return m_blockFile; }
  const BlockFile& GetBlockFile() const { return m_blockFile; }

  void AddReference() { ++m_references; }
  // Lowers the count; at zero the server closes its file and is destroyed.
  // Gives the result of that close, or the file's status while others still
  // use it.
  OvStreamE::Status Release();
  int GetReferenceCount() const { return m_references; }

  // The open server of the file at path (its canonical form, or the same
  // file under another name), or null.
  static CompoundFileServer* Find(const char* path);

private:
  BlockFile m_blockFile;
  int m_references = 1;
};
