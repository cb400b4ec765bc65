// Password encipherment of a compound file's streams.
//
// Enciphering or deciphering rewrites every data block of every stream. So
// that a failure part-way never leaves a file with some streams converted
// and others not, the conversion is done on a copy beside the file, which
// is synced and then renamed over the original; until the rename the
// original stays as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "streams/compound/BlockFile.h"
#include "streams/compound/FileSync.h"
#include "streams/compound/SaveTemporary.h"
#include "utilities/crypto/BlowFish.h"
#include "utilities/crypto/MD5.h"
#include "utilities/files/ShFStream.h"

using OvStreamE::Status;

namespace {

const char* PasswordText(const char* password) { return password ? password : ""; }

std::unique_ptr<BlowFish::Context> MakeKey(const char* password) {
  const char* text = PasswordText(password);
  return std::make_unique<BlowFish::Context>(reinterpret_cast<const unsigned char*>(text),
                                             static_cast<std::uint32_t>(std::strlen(text)));
}

void PasswordDigest(const char* password, std::uint8_t (&digest)[16]) {
  MD5 md5(PasswordText(password));
  std::memcpy(digest, md5.GetRawDigest(), sizeof(digest));
}

using filesync::DirectoryOf;
using filesync::SyncPath;

}  // namespace

bool BlockFile::IsEncrypted() const {
  if (m_status != OvStreamE::Ok || m_dirChain.empty()) return false;
  if ((m_dirChain.front()->flags & EncipheredFlag) == 0) return false;
  return CountEntries() > 0;
}

bool BlockFile::SetPassword(const char* password) {
  if (m_status != OvStreamE::Ok && m_status != OvStreamE::NeedPassword) return false;
  if (m_dirChain.empty() || (m_dirChain.front()->flags & EncipheredFlag) == 0) return true;
  std::uint8_t digest[16];
  PasswordDigest(password, digest);
  if (std::memcmp(digest, m_dirChain.front()->passwordDigest, sizeof(digest)) != 0) return false;
  m_key = MakeKey(password);
  if (m_status == OvStreamE::NeedPassword) m_status = OvStreamE::Ok;
  return true;
}

Status BlockFile::Encrypt(const char* password) {
  if (!IsOpen()) return OvStreamE::NotOpen;
  if (IsEncrypted()) {
    // A new password replaces the old one in a single pass over the streams.
    if (m_readOnly) {
      m_status = OvStreamE::Failed;
      return m_status;
    }
    if (!m_key) return OvStreamE::NeedPassword;
  }
  if (m_status != OvStreamE::Ok) return m_status;
  if (m_readOnly) {
    m_status = OvStreamE::Failed;
    return m_status;
  }
  // No directory block yet: there is nowhere to keep the password's marks,
  // and no block is written for one that does not exist.
  if (m_dirChain.empty() || password == nullptr) return OvStreamE::Failed;
  std::unique_ptr<BlowFish::Context> key = MakeKey(password);
  return RewriteStreams(key.get(), password);
}

Status BlockFile::Decrypt() {
  if (!IsOpen()) return OvStreamE::NotOpen;
  if (!IsEncrypted() || m_status != OvStreamE::Ok) return m_status;
  if (m_readOnly) {
    m_status = OvStreamE::Failed;
    return m_status;
  }
  if (!m_key) return OvStreamE::NeedPassword;
  return RewriteStreams(nullptr, nullptr);
}

// Every used slot's chain: each block read as it is now (deciphered when
// the file is marked and keyed), then written with the new key's
// encipherment or plain.
bool BlockFile::TransformAllChains(const BlowFish::Context* newKey) {
  // A block met twice (a loop, or two chains sharing a block) would be
  // converted twice: such a file is refused.
  std::unordered_set<std::uint32_t> seen;
  for (const auto& dir : m_dirChain) {
    for (const DirEntry& e : dir->entries) {
      if (e.firstBlock == 0) continue;
      DataBlock block;
      std::uint32_t number = e.firstBlock;
      while (number != 0) {
        if (!seen.insert(number).second) return false;
        if (ReadDataBlock(number, block) != OvStreamE::Ok) return false;
        if (newKey) newKey->Encrypt(block.payload, CipheredBytes(block.usedBytes));
        if (WriteDataBlockAs(block, false) != OvStreamE::Ok) return false;
        number = block.next;
      }
    }
  }
  return true;
}

Status BlockFile::RewriteStreams(const BlowFish::Context* newKey, const char* password) {
  Flush();
  if (m_status != OvStreamE::Ok) return m_status;

  DirBlock& first = *m_dirChain.front();
  const std::uint16_t oldFlags = first.flags;
  std::uint8_t oldDigest[16];
  std::memcpy(oldDigest, first.passwordDigest, sizeof(oldDigest));

  // The copy beside the file, in the same folder so that the rename is
  // atomic, with the original's permissions; recorded for the file, so that
  // its next open removes the copy should this process be stopped.
  SaveTemporary made;
  int fd = made.CreateBeside(DirectoryOf(m_path), m_path.substr(m_path.find_last_of('/') + 1), {m_path});
  if (fd < 0) {
    m_status = OvStreamE::Failed;
    return m_status;
  }
  const std::string tempPath = made.Path();
  struct stat st {};
  if (::stat(m_path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  ::close(fd);

  auto copy = std::make_unique<ShFStream>();
  copy->open(tempPath.c_str(),
             static_cast<int>(std::ios_base::in | std::ios_base::out | std::ios_base::binary),
             ShFStream::ShareNone);
  bool ok = copy->is_open() && !copy->fail();
  if (ok) {
    m_standsAt = 0;
    m_stream->clear();
    m_stream->seekg(0);
    std::vector<char> buffer(64 * 1024);
    std::uint64_t left = m_size;
    while (ok && left > 0) {
      std::streamsize piece = static_cast<std::streamsize>(std::min<std::uint64_t>(left, buffer.size()));
      m_stream->read(buffer.data(), piece);
      copy->write(buffer.data(), piece);
      ok = m_stream->gcount() == piece && !copy->fail();
      left -= static_cast<std::uint64_t>(piece);
    }
    copy->flush();
    ok = ok && !copy->fail();
  }

  if (ok) {
    // From here on the blocks are read from and written to the copy.
    m_stream.swap(copy);
    m_standsAt = 0;
    ok = TransformAllChains(newKey);
    if (ok) {
      if (newKey) {
        first.flags = static_cast<std::uint16_t>(first.flags | EncipheredFlag);
        PasswordDigest(password, first.passwordDigest);
      } else {
        first.flags = static_cast<std::uint16_t>(first.flags & ~EncipheredFlag);
        std::memset(first.passwordDigest, 0, sizeof(first.passwordDigest));
      }
      ok = WriteDirBlock(first) == OvStreamE::Ok;
    }
    if (ok) {
      m_stream->flush();
      ok = !m_stream->fail() && SyncPath(tempPath, false);
      // The file may itself be a temporary of a save under way (the new
      // file of a Save As being enciphered): its record learns the copy
      // before the copy takes its place.
      if (ok) SaveTemporary::NoteReplacement(m_path, tempPath);
      ok = ok && ::rename(tempPath.c_str(), m_path.c_str()) == 0;
    }
    if (!ok) m_stream.swap(copy);  // back to the untouched original
    m_standsAt = 0;
  }

  if (!ok) {
    copy->close();
    made.Finish();
    first.flags = oldFlags;
    std::memcpy(first.passwordDigest, oldDigest, sizeof(oldDigest));
    m_status = OvStreamE::Failed;
    return m_status;
  }

  // The renamed copy is the file now; the old stream holds the replaced one.
  SyncPath(DirectoryOf(m_path), true);
  made.Finish();
  copy->close();
  struct stat now {};
  if (::stat(m_path.c_str(), &now) == 0) {
    m_device = static_cast<std::uint64_t>(now.st_dev);
    m_inode = static_cast<std::uint64_t>(now.st_ino);
  }
  if (newKey)
    m_key = std::make_unique<BlowFish::Context>(*newKey);
  else
    m_key.reset();
  m_directoryChanged = true;
  return m_status;
}
