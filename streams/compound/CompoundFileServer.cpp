#include "streams/compound/CompoundFileServer.h"

#include "utilities/files/OvPath.h"

CompoundFileServer::CompoundFileServer() = default;

CompoundFileServer::~CompoundFileServer() { m_blockFile.Close(); }

ClassID* CompoundFileServer::GetClassID() {
  static ClassID id("CompoundFileServer");
  return &id;
}

ClassID* CompoundFileServer::IsClass(int level) const {
  if (level <= 0) return GetClassID();
  return ConstructDestructMessage::IsClass(level - 1);
}

OvStreamE::Status CompoundFileServer::Release() {
  if (--m_references > 0) return m_blockFile.GetStatus();
  OvStreamE::Status closed = m_blockFile.Close();
  delete this;
  return closed;
}

CompoundFileServer* CompoundFileServer::Find(const char* path) {
  if (path == nullptr || *path == 0) return nullptr;
  const CString canonical = OvGetCanonicalPath(path);
  if (canonical.IsEmpty()) return nullptr;  // nothing exists there: no server has it open

  // Paths are compared exactly: on a file system that tells case apart, two
  // names that differ in case are two files. The same file reached through a
  // hard link is found by its identity.
  for (ConstructDestructMessage* object = FindFirstObject(GetClassID()); object != nullptr;
       object = FindNextObject(GetClassID(), object)) {
    auto* server = dynamic_cast<CompoundFileServer*>(object);
    if (server == nullptr) continue;
    const BlockFile& file = server->GetBlockFile();
    const char* open = file.GetPath();
    if (open != nullptr && (canonical.str() == open || file.IsSameFile(canonical.GetString())))
      return server;
  }
  return nullptr;
}
