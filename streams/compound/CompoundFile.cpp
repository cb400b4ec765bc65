/*
 * Forwards the calls of a handle to the BlockFile inside a reference-counted server, and answers
 * with a fixed value when the handle holds none. Open either joins the server that already has the
 * file or makes a new one, and each handle and stream owns one reference. The file is closed by
 * whichever of them releases last, so a stream from GetIOStream keeps working after its handle is
 * closed. Status lives in the shared BlockFile, so a failure met through one handle shows in the
 * others.
 */
#include "streams/compound/CompoundFile.h"

#include <cstring>

#include "streams/compound/BlockFile.h"
#include "streams/compound/CompoundFileServer.h"
#include "streams/compound/OvIOStream.h"

using OvStreamE::Status;

CompoundFile::CompoundFile() = default;

CompoundFile::CompoundFile(const CompoundFile& other) : m_server(other.m_server) {
  if (m_server) m_server->AddReference();
}

// Handles on the same server, or both empty, return early with the count unchanged. Otherwise the
// old server loses a reference, which closes its file if this was the last one.
CompoundFile& CompoundFile::operator=(const CompoundFile& other) {
  if (this == &other || m_server == other.m_server) return *this;
  if (other.m_server) other.m_server->AddReference();
  ReleaseServer();
  m_server = other.m_server;
  return *this;
}

CompoundFile::~CompoundFile() { ReleaseServer(); }

Status CompoundFile::ReleaseServer() {
  if (!m_server) return OvStreamE::NotOpen;
  CompoundFileServer* server = m_server;
  // Cleared before the release, because Release may delete the server and the handle must not keep
  // pointing at it.
  m_server = nullptr;
  return server->Release();
}

Status CompoundFile::Open(const char* path, OvStreamE::OpenMode mode) {
  // Let go before the search: a handle that alone held this file closes it and opens it afresh in
  // the new mode. If another user remains, Find returns the shared server and mode has no effect.
  ReleaseServer();
  if (path == nullptr || *path == 0) return OvStreamE::NotOpen;
  if (CompoundFileServer* shared = CompoundFileServer::Find(path)) {
    shared->AddReference();
    m_server = shared;
    return m_server->GetBlockFile().GetStatus();
  }
  auto* server = new CompoundFileServer();
  server->GetBlockFile().Open(path, mode);
  server->IAmCreated();
  // Only Failed drops the new server, whose single reference goes from 1 to 0. With NeedPassword
  // the handle keeps it, so that SetPassword can follow.
  if (server->GetBlockFile().GetStatus() == OvStreamE::Failed) {
    server->Release();
    return OvStreamE::NotOpen;
  }
  m_server = server;
  return m_server->GetBlockFile().GetStatus();
}

Status CompoundFile::Close() {
  if (!m_server) return OvStreamE::NotOpen;
  // Read before the release, since the server may be gone afterwards. With two handles the count
  // falls from 2 to 1 and the file stays open.
  Status before = m_server->GetBlockFile().GetStatus();
  Status released = ReleaseServer();
  // When this was the last user the file is closed now; a failure to store
  // its directory is not reported as success.
  return before == OvStreamE::Ok ? released : before;
}

// Gives no result; a caller that needs the outcome reads GetStatus afterwards.
void CompoundFile::Flush() {
  if (m_server) m_server->GetBlockFile().Flush();
}

Status CompoundFile::GetStatus() const {
  return m_server ? m_server->GetBlockFile().GetStatus() : OvStreamE::NotOpen;
}

int CompoundFile::GetWriteError() const { return m_server ? m_server->GetBlockFile().GetWriteError() : 0; }

bool CompoundFile::IsReadOnly() const {
  return m_server ? m_server->GetBlockFile().IsReadOnly() : false;
}

const char* CompoundFile::GetCompoundFileName() const {
  return m_server ? m_server->GetBlockFile().GetPath() : nullptr;
}

const DirEntry* CompoundFile::GetFirstDirEntry(unsigned long* cursor) const {
  if (!m_server || cursor == nullptr) return nullptr;
  *cursor = 0xFFFFFFFFul;
  return GetNextDirEntry(cursor);
}

const DirEntry* CompoundFile::GetNextDirEntry(unsigned long* cursor) const {
  if (!m_server || cursor == nullptr) return nullptr;
  return m_server->GetBlockFile().GetNextEntry(*cursor);
}

const char* CompoundFile::GetFirstDirName(unsigned long* cursor) const {
  const DirEntry* entry = GetFirstDirEntry(cursor);
  return entry ? entry->name : nullptr;
}

const char* CompoundFile::GetNextDirName(unsigned long* cursor) const {
  const DirEntry* entry = GetNextDirEntry(cursor);
  return entry ? entry->name : nullptr;
}

int CompoundFile::GetNumDirEntrys() const {
  return m_server ? m_server->GetBlockFile().CountEntries() : 0;
}

int CompoundFile::GetNumUsedBlocks() const {
  return m_server ? m_server->GetBlockFile().CountUsedBlocks() : 0;
}

bool CompoundFile::Exists(const char* name) const {
  return m_server && name != nullptr && m_server->GetBlockFile().FindEntry(name) != nullptr;
}

// Const because the handle itself does not change, though the shared file does.
bool CompoundFile::DeleteCFFile(const char* name) const {
  if (!m_server || name == nullptr || m_server->GetBlockFile().IsReadOnly()) return false;
  return m_server->GetBlockFile().DeleteStream(name);
}

// The first letter of mode chooses reading or writing, and any other gives null. Without a 'b' the
// stream returned is already bad.
std::iostream* CompoundFile::GetIOStream(const char* name, const char* mode) const {
  if (!m_server || mode == nullptr) return nullptr;
  BlockFile& file = m_server->GetBlockFile();
  const bool binary = std::strchr(mode, 'b') != nullptr;
  const bool read = mode[0] == 'r';
  const bool write = mode[0] == 'w';
  // Tested before the old stream of that name could be deleted.
  if (write && file.IsReadOnly()) return nullptr;
  if (name == nullptr || *name == 0) return nullptr;
  const int binaryBit = binary ? OvIOStreamDevice::ModeBinary : 0;

  if (read) {
    DirEntry* entry = file.FindEntry(name);
    if (entry == nullptr) return nullptr;
    // A chain that loops, leaves the file or is too short for the stored
    // size would be followed for as many bytes as the size claims. A fault
    // past the stream's data still lets it be read (nothing the analyst
    // stored is lost), but not written in place.
    const bool readOnly = std::strchr(mode, '+') == nullptr;
    // Filled by the check and handed to the stream, whose seeks can then go straight to a block
    // instead of walking there. It stays empty when the file's status is not Ok, and that stream
    // is bad from the start.
    std::vector<std::uint32_t> chain;
    if (file.GetStatus() == OvStreamE::Ok && !file.IsChainSound(*entry, readOnly, &chain)) return nullptr;
    return new OvIOStream(m_server, entry, OvIOStreamDevice::ModeRead | binaryBit, std::move(chain));
  }
  if (write) {
    // Replacing a stream that cannot be deleted would leave two of one name.
    if (DirEntry* old = file.FindEntry(name))
      if (!file.DeleteEntry(old)) return nullptr;
    DirEntry* entry = file.CreateEntry(name);
    if (entry == nullptr) return nullptr;
    return new OvIOStream(m_server, entry, OvIOStreamDevice::ModeWrite | binaryBit);
  }
  return nullptr;
}

bool CompoundFile::IsEncrypted() const {
  return m_server ? m_server->GetBlockFile().IsEncrypted() : false;
}

Status CompoundFile::Encrypt(const char* password) {
  return m_server ? m_server->GetBlockFile().Encrypt(password) : OvStreamE::NotOpen;
}

Status CompoundFile::Decrypt() {
  return m_server ? m_server->GetBlockFile().Decrypt() : OvStreamE::NotOpen;
}

bool CompoundFile::SetPassword(const char* password) {
  // True without a file, just as BlockFile answers for one that is not enciphered: no password is
  // needed.
  return m_server ? m_server->GetBlockFile().SetPassword(password) : true;
}
