// Directory level and life of the compound file: open with its checks, the
// directory chain, entries, the free-list stream that keeps the used-block
// map between sessions, flush and close.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <unordered_set>
#include <vector>

#include "streams/compound/BlockFile.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/crypto/BlowFish.h"
#include "utilities/crypto/MD5.h"
#include "utilities/datetime/OvTime.h"
#include "utilities/files/OvPath.h"
#include "utilities/files/ShFStream.h"
#include "utilities/log/Log.h"

using OvStreamE::Status;

namespace {

bool EqualsNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}

void DigestText(MD5& md5, const char* text, std::size_t width) {
  md5.Update(reinterpret_cast<const unsigned char*>(text),
             static_cast<std::uint32_t>(strnlen(text, width)));
}

void DigestWord(MD5& md5, std::uint32_t value) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(value),
                                  static_cast<unsigned char>(value >> 8),
                                  static_cast<unsigned char>(value >> 16),
                                  static_cast<unsigned char>(value >> 24)};
  md5.Update(bytes, 4);
}

}  // namespace

void BlockFile::CurrentTimeText(char (&text)[DirEntry::TimeSize]) {
  // A stream being written asks for the time with every block it fills:
  // the text of the second is formed once.
  thread_local std::int64_t formedAt = -1;
  thread_local char formed[DirEntry::TimeSize] = {};
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  if (now != formedAt) {
    std::memset(formed, 0, sizeof(formed));
    std::tm local{};
    if (ovlocaltime_r(&now, &local) != nullptr) ovasctime_r(&local, formed);
    formed[sizeof(formed) - 1] = 0;
    formedAt = now;
  }
  std::memcpy(text, formed, sizeof(text));
}

bool BlockFile::IsSameFile(const char* path) const {
  if (!m_stream || path == nullptr) return false;
  struct stat st {};
  if (::stat(path, &st) != 0) return false;
  return static_cast<std::uint64_t>(st.st_dev) == m_device &&
         static_cast<std::uint64_t>(st.st_ino) == m_inode;
}

// ---------------------------------------------------------------------------
// Open and close

Status BlockFile::Open(const char* path, OvStreamE::OpenMode mode) {
  if (IsOpen()) Close();
  Release();
  m_status = OvStreamE::Ok;
  m_writeError = 0;
  if (path == nullptr || *path == 0) {
    m_status = OvStreamE::Failed;
    return m_status;
  }
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');

  auto fail = [this]() {
    Release();
    m_status = OvStreamE::Failed;
    return m_status;
  };

  m_readOnly = mode != OvStreamE::ReadWrite;
  m_stream = std::make_unique<ShFStream>();
  m_standsAt = 0;
  const int openMode = m_readOnly ? static_cast<int>(std::ios_base::in | std::ios_base::binary)
                                  : static_cast<int>(std::ios_base::in | std::ios_base::out |
                                                     std::ios_base::binary);
  // A reader lets other readers in and keeps writers out; a writer has the
  // file to itself.
  m_stream->open(native.c_str(), openMode, m_readOnly ? ShFStream::ShareReadOnly : ShFStream::ShareNone);
  if (m_stream->fail() || !m_stream->is_open()) return fail();

  m_stream->seekg(0, std::ios_base::end);
  const std::streamoff length = m_stream->tellg();
  if (length < 0 || length % BlockSize != 0 ||
      static_cast<std::uint64_t>(length) > static_cast<std::uint64_t>(MaxBlockNumber) * BlockSize)
    return fail();
  m_size = static_cast<std::uint64_t>(length);

  if (m_size != 0) {
    char tag[10];
    m_stream->seekg(5);
    if (!ReadBytes(tag, sizeof(tag), *m_stream) ||
        std::strncmp(tag, "BlockFile", sizeof(tag)) != 0 || strnlen(tag, sizeof(tag)) != 9)
      return fail();
    m_stream->seekg(0);
  }

  std::shared_ptr<DirBlock> first = LoadDirBlock(1);
  if (!first) {
    if (m_status != OvStreamE::PastEnd) return fail();
    m_stream->clear();
    m_status = OvStreamE::Ok;
  } else {
    m_dirChain.push_back(first);
    m_dirNumbers.insert(1);
    // Follow the chain; a directory block met twice is a loop, and there can
    // be no more directory blocks than blocks in the file.
    std::uint32_t next = first->next;
    while (next != 0) {
      if (m_dirNumbers.count(next) != 0 || m_dirChain.size() >= BlocksInFile()) return fail();
      std::shared_ptr<DirBlock> block = LoadDirBlock(next);
      if (!block) return fail();
      m_dirChain.push_back(block);
      m_dirNumbers.insert(next);
      next = block->next;
    }
  }

  m_directoryChanged = false;
  if (!m_readOnly && !BuildUsedBlockMap()) return fail();

  struct stat st {};
  if (::stat(native.c_str(), &st) == 0) {
    m_device = static_cast<std::uint64_t>(st.st_dev);
    m_inode = static_cast<std::uint64_t>(st.st_ino);
  }
  const CString canonical = OvGetCanonicalPath(native.c_str());
  m_path = canonical.IsEmpty() ? native : canonical.str();
  m_writtenSinceOpen = false;
  return m_status;
}

void BlockFile::Release() {
  if (m_stream) m_stream->close();
  m_stream.reset();
  m_standsAt = 0;
  m_size = 0;
  m_path.clear();
  m_device = 0;
  m_inode = 0;
  ClearMap();
  m_dirChain.clear();
  m_dirNumbers.clear();
  m_directoryChanged = false;
  m_key.reset();
  m_writtenSinceOpen = false;
  m_readOnly = true;
  m_freeListTrusted = false;
  m_mapChecked = false;
  m_ownersCounted = false;
  m_owners.clear();
  m_status = OvStreamE::NotOpen;
}

Status BlockFile::Close() {
  if (!IsOpen()) {
    Status before = m_status;
    Release();
    return before;
  }
  Status result = m_status;
  if (m_status == OvStreamE::Ok) {
    Flush();
    if (m_writtenSinceOpen && m_status == OvStreamE::Ok) WriteFreeList();
    // The directory or the map that did not reach the file is a failure of
    // the close, not a success.
    if (m_status != OvStreamE::Ok) result = m_status;
    if (!m_readOnly) {
      errno = 0;
      m_stream->flush();
      if (m_stream->fail()) {
        result = OvStreamE::Failed;
        if (m_writeError == 0) m_writeError = errno;
      }
    }
  }
  Release();
  return result;
}

void BlockFile::Flush() {
  if (!IsOpen()) return;
  if (!m_readOnly && m_directoryChanged) {
    for (const auto& block : m_dirChain) WriteDirBlock(*block);
    // Changes that could not be written stay pending.
    if (m_status == OvStreamE::Ok) m_directoryChanged = false;
  }
  if (m_status == OvStreamE::Ok && !m_readOnly) {
    errno = 0;
    m_stream->flush();
    if (m_stream->fail()) WriteRefused();
  }
}

// ---------------------------------------------------------------------------
// Used-block map at open: from the free-list stream, or by scanning

bool BlockFile::BuildUsedBlockMap() {
  if (ReadFreeList()) return true;
  return ScanBlockHeaders(false);
}

bool BlockFile::ScanBlockHeaders(bool lenient) {
  ClearMap();
  m_status = OvStreamE::Ok;
  const std::uint32_t blocks = BlocksInFile();
  GrowMap(blocks);
  for (std::uint32_t n = 1; n <= blocks; ++n) {
    BlockHeader header{};
    const bool read = SeekToBlock(n) && ReadHeader(header);
    if (!read || header.number != n || std::memcmp(header.tag, "BlockFile", sizeof(header.tag)) != 0) {
      if (lenient) {
        // A block nobody can vouch for is never handed to a new stream.
        SetMapEntry(n, 1);
        continue;
      }
      m_status = OvStreamE::Failed;
      return false;
    }
    SetMapEntry(n, header.used);
    PassRestOfBlock(n);
  }
  m_stream->clear();
  // Directory blocks are in use whatever their header says, and so is every
  // block a stream's chain holds: a damaged header must not let a new
  // stream take it.
  for (const auto& block : m_dirChain) SetMapEntry(block->number, 1);
  m_freeListTrusted = false;
  m_ownersCounted = false;
  CountOwners();
  for (std::uint32_t n = 1; n < m_owners.size(); ++n)
    if (m_owners[n] != 0) SetMapEntry(n, 1);
  m_stream->clear();
  m_stream->seekg(0);
  m_standsAt = 0;
  m_mapChecked = true;
  return true;
}

bool BlockFile::CheckMapBeforeWriting() {
  if (m_mapChecked) return true;
  if (m_status != OvStreamE::Ok || !m_stream) return false;
  // A digest over the directory shows only that the list belongs to this
  // directory, not that its map tells the truth: anyone can compute it.
  // Every chain is walked once, as the scan would, and every block it holds
  // must be marked used, each by one chain only.
  CountOwners();
  bool agrees = true;
  for (std::uint32_t n = 1; n < m_owners.size() && agrees; ++n) {
    if (m_owners[n] == 0) continue;
    if (n > m_mapHighest || n >= m_map.size() || m_map[n] == 0) agrees = false;
    if (m_owners[n] > 1 && !IsDirBlockNumber(n)) agrees = false;
  }
  if (agrees) {
    m_mapChecked = true;
    return true;
  }
  Log::WriteMessage("BlockFile", "CheckMapBeforeWriting",
                    ("The list of free blocks stored in " + m_path +
                     " marks blocks of its streams as free; it was rebuilt from the blocks themselves.")
                        .c_str(),
                    Log::Warning);
  return ScanBlockHeaders(true);
}

DirEntry* BlockFile::FindExact(const char* name) {
  for (const auto& block : m_dirChain)
    for (DirEntry& e : block->entries)
      if (e.firstBlock != 0 && std::strcmp(e.name, name) == 0) return &e;
  return nullptr;
}

bool BlockFile::ReadFreeList() {
  DirEntry* entry = FindExact(FreeListName);
  if (entry == nullptr) return false;
  DataBlock block;
  if (ReadDataBlock(entry->firstBlock, block) != OvStreamE::Ok) return false;

  std::uint8_t digest[16];
  ComputeDirectoryDigest(digest);
  if (std::memcmp(digest, block.payload, sizeof(digest)) != 0) return false;

  std::uint32_t highest = 0;
  std::memcpy(&highest, block.payload + 16, 4);
  // The map covers the blocks of this file and no more; its stream holds
  // exactly the head and one byte per block number.
  if (highest == 0 || highest > BlocksInFile() ||
      entry->size != static_cast<std::uint64_t>(highest) + 21)
    return false;

  // A list whose blocks are another stream's is not this file's list.
  std::unordered_set<std::uint32_t> firstBlocks;
  for (const auto& dir : m_dirChain)
    for (const DirEntry& e : dir->entries)
      if (e.firstBlock != 0 && &e != entry) firstBlocks.insert(e.firstBlock);
  if (firstBlocks.count(entry->firstBlock) != 0) return false;

  std::vector<std::uint8_t> map(static_cast<std::size_t>(highest) + 1 + 10, 0);
  std::size_t wanted = static_cast<std::size_t>(highest) + 1;
  std::size_t have = 0;
  std::size_t offset = 20;
  for (;;) {
    std::size_t piece = std::min<std::size_t>(wanted - have, DataBlock::PayloadSize - offset);
    std::memcpy(map.data() + have, block.payload + offset, piece);
    have += piece;
    if (have == wanted) break;
    if (block.next == 0) return false;
    if (firstBlocks.count(block.next) != 0) return false;
    if (ReadDataBlock(block.next, block) != OvStreamE::Ok) return false;
    offset = 0;
  }
  map[0] = 0;
  for (std::uint32_t n = 1; n <= highest; ++n) map[n] = map[n] ? 1 : 0;
  for (const auto& dir : m_dirChain)
    if (dir->number > highest || map[dir->number] == 0) return false;

  m_map = std::move(map);
  m_mapHighest = highest;
  m_hint = 1;
  while (m_hint <= m_mapHighest && m_map[m_hint] != 0) ++m_hint;
  m_freeListTrusted = true;
  m_mapChecked = false;  // held against the chains before the first write
  return true;
}

void BlockFile::ComputeDirectoryDigest(std::uint8_t (&digest)[16]) const {
  MD5 md5;
  for (const auto& block : m_dirChain) {
    DigestWord(md5, block->number);
    md5.Update(&block->used, 1);
    DigestText(md5, block->tag, sizeof(block->tag));
    DigestWord(md5, block->next);
    for (const DirEntry& e : block->entries) {
      DigestText(md5, e.name, sizeof(e.name));
      DigestText(md5, e.created, sizeof(e.created));
      DigestText(md5, e.modified, sizeof(e.modified));
      DigestWord(md5, e.firstBlock);
      DigestWord(md5, e.size);
    }
    DigestText(md5, block->fileTag, sizeof(block->fileTag));
    md5.Update(block->reserved, sizeof(block->reserved));
    md5.Update(block->passwordDigest, sizeof(block->passwordDigest));
    const unsigned char flags[2] = {static_cast<unsigned char>(block->flags),
                                    static_cast<unsigned char>(block->flags >> 8)};
    md5.Update(flags, 2);
  }
  md5.Finalize();
  std::memcpy(digest, md5.GetRawDigest(), sizeof(digest));
}

DirBlock* BlockFile::DirBlockOf(const DirEntry* entry, std::size_t* index) {
  for (std::size_t i = 0; i < m_dirChain.size(); ++i) {
    DirBlock* block = m_dirChain[i].get();
    if (entry >= block->entries && entry < block->entries + DirBlock::NumEntries) {
      if (index) *index = i;
      return block;
    }
  }
  return nullptr;
}

void BlockFile::WriteFreeList() {
  DirEntry* entry = FindExact(FreeListName);
  if (entry != nullptr) {
    // The old list's chain is dropped even when it is damaged; only its own
    // blocks are freed.
    if (!FreeChain(entry, false)) return;
    entry->firstBlock = 0;
    entry->size = 0;
    m_directoryChanged = true;
  } else {
    entry = CreateEntry(FreeListName);
    if (entry == nullptr) return;
  }
  std::strncpy(entry->name, FreeListName, sizeof(entry->name) - 1);

  std::vector<DataBlock> blocks(1);
  if (entry->firstBlock != 0) {
    if (ReadDataBlock(entry->firstBlock, blocks[0]) != OvStreamE::Ok) return;
  } else {
    if (!NewDataBlock(blocks[0])) return;
    entry->firstBlock = blocks[0].number;
  }
  while (static_cast<std::uint64_t>(blocks.size()) * DataBlock::PayloadSize <=
         static_cast<std::uint64_t>(m_mapHighest) + 20) {
    DataBlock next;
    if (!NewDataBlock(next)) return;
    blocks.back().next = next.number;
    blocks.push_back(next);
  }
  if (m_status != OvStreamE::Ok) return;

  entry->size = m_mapHighest + 21;
  std::uint8_t digest[16];
  ComputeDirectoryDigest(digest);

  std::vector<std::uint8_t> content;
  content.reserve(static_cast<std::size_t>(m_mapHighest) + 21);
  content.insert(content.end(), digest, digest + 16);
  for (int i = 0; i < 4; ++i) content.push_back(static_cast<std::uint8_t>(m_mapHighest >> (8 * i)));
  content.push_back(0);
  for (std::uint32_t n = 1; n <= m_mapHighest; ++n) content.push_back(m_map[n]);

  std::size_t at = 0;
  for (DataBlock& block : blocks) {
    std::size_t piece = std::min<std::size_t>(content.size() - at, DataBlock::PayloadSize);
    std::memcpy(block.payload, content.data() + at, piece);
    at += piece;
    block.usedBytes = 0;  // the list is never enciphered
  }
  for (const DataBlock& block : blocks)
    if (WriteDataBlock(block) != OvStreamE::Ok) return;

  std::size_t index = 0;
  DirBlock* dir = DirBlockOf(entry, &index);
  if (dir == nullptr) return;
  WriteDirBlock(*dir);
  if (index > 0) WriteDirBlock(*m_dirChain[index - 1]);
}

// ---------------------------------------------------------------------------
// Entries

DirEntry* BlockFile::FindEntry(const char* name) {
  if (name == nullptr) return nullptr;
  for (const auto& block : m_dirChain)
    for (DirEntry& e : block->entries)
      if (e.firstBlock != 0 && EqualsNoCase(e.name, name)) return &e;
  return nullptr;
}

DirEntry* BlockFile::CreateEntry(const char* name) {
  if (name == nullptr || !IsOpen() || m_status != OvStreamE::Ok || m_readOnly) return nullptr;
  // A longer name does not fit its field; cutting it could make it collide
  // with another stream's name, so it is refused.
  if (std::strlen(name) > DirEntry::NameSize - 1) return nullptr;
  m_directoryChanged = true;

  DirEntry* slot = nullptr;
  for (const auto& block : m_dirChain) {
    for (DirEntry& e : block->entries) {
      if (e.firstBlock == 0) {
        slot = &e;
        break;
      }
    }
  }
  if (slot == nullptr) {
    std::shared_ptr<DirBlock> block = NewDirBlock();
    if (!block) return nullptr;
    if (!m_dirChain.empty()) m_dirChain.back()->next = block->number;
    m_dirChain.push_back(block);
    slot = &block->entries[0];
  }

  std::memset(slot->name, 0, sizeof(slot->name));
  std::memcpy(slot->name, name, std::strlen(name));
  CurrentTimeText(slot->created);
  std::memcpy(slot->modified, slot->created, sizeof(slot->modified));
  // A free slot of a damaged file may still carry a size.
  slot->size = 0;

  DataBlock first;
  if (!NewDataBlock(first)) return nullptr;
  slot->firstBlock = first.number;
  if (WriteDataBlock(first) != OvStreamE::Ok) {
    // A slot naming a block that never reached the file would be stored by
    // the next flush: the slot stays free and the block unused.
    slot->firstBlock = 0;
    SetMapEntry(first.number, 0);
    return nullptr;
  }
  return slot;
}

bool BlockFile::DeleteEntry(DirEntry* entry) {
  if (entry == nullptr || m_readOnly || m_status != OvStreamE::Ok || entry->firstBlock == 0)
    return false;
  // A stream whose chain cannot be followed is left as it is: freeing part
  // of it could free blocks it does not own.
  if (!FreeChain(entry, true)) return false;
  entry->firstBlock = 0;
  entry->size = 0;
  m_directoryChanged = true;
  return true;
}

namespace {

// The blocks' headers of a long chain, looked at through a read-only mapping
// of the file a window at a time instead of through the file stream: a walk
// through the stream read every block whole (1 KB for 19 bytes of header),
// so that a stream walked and then read passed through the process twice.
// The window keeps the resident pages it adds to 1 MB.
class HeaderWindow {
 public:
  static constexpr std::uint64_t kWindowBytes = std::uint64_t{1} << 20;

  // The file at path when it is still the one of device and inode; not
  // usable (Usable() false) otherwise.
  HeaderWindow(const std::string& path, std::uint64_t device, std::uint64_t inode) {
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) return;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != device ||
        static_cast<std::uint64_t>(st.st_ino) != inode || st.st_size <= 0) {
      ::close(m_fd);
      m_fd = -1;
      return;
    }
    m_fileBytes = static_cast<std::uint64_t>(st.st_size);
  }
  ~HeaderWindow() {
    Unmap();
    if (m_fd >= 0) ::close(m_fd);
  }
  HeaderWindow(const HeaderWindow&) = delete;
  HeaderWindow& operator=(const HeaderWindow&) = delete;

  bool Usable() const { return m_fd >= 0; }

  // Block number's header; false where the file (as the system has it) does
  // not hold the whole block or the window cannot be mapped.
  bool Read(std::uint32_t number, BlockHeader& header) {
    const std::uint64_t at = static_cast<std::uint64_t>(number - 1) * BlockFile::BlockSize;
    if (m_fd < 0 || number == 0 || at + BlockFile::BlockSize > m_fileBytes) return false;
    if (m_base == nullptr || at < m_from || at + BlockFile::HeaderSize > m_from + m_length) {
      Unmap();
      const std::uint64_t from = at / kWindowBytes * kWindowBytes;
      const std::uint64_t length = std::min(kWindowBytes, m_fileBytes - from);
      void* base = ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED, m_fd,
                          static_cast<off_t>(from));
      if (base == MAP_FAILED) {
        ::close(m_fd);
        m_fd = -1;
        return false;
      }
      m_base = static_cast<const unsigned char*>(base);
      m_from = from;
      m_length = length;
    }
    const unsigned char* h = m_base + (at - m_from);
    header.number = LittleEndian(h);
    header.used = h[4];
    std::memcpy(header.tag, h + 5, sizeof(header.tag));
    header.next = LittleEndian(h + 15);
    return true;
  }

 private:
  static std::uint32_t LittleEndian(const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  }
  void Unmap() {
    if (m_base != nullptr) ::munmap(const_cast<unsigned char*>(m_base), static_cast<std::size_t>(m_length));
    m_base = nullptr;
  }

  int m_fd = -1;
  std::uint64_t m_fileBytes = 0;
  const unsigned char* m_base = nullptr;
  std::uint64_t m_from = 0;
  std::uint64_t m_length = 0;
};

// The blocks of a chain whose headers are read through the file stream
// before the rest goes through a HeaderWindow: a short stream costs no
// mapping, and its blocks stay in the stream's buffer for its reader.
constexpr int kBlocksWalkedByStream = 64;

}  // namespace

bool BlockFile::WalkChain(std::uint32_t first, std::vector<std::uint32_t>* blocks) {
  if (!m_stream || m_status != OvStreamE::Ok) return false;
  const std::uint32_t count = BlocksInFile();
  std::vector<std::uint32_t> own;
  std::vector<std::uint32_t>& met = blocks ? *blocks : own;
  const std::size_t begin = met.size();
  // Only a step back can close a loop: a chain that only moves on (as the
  // chains written in one go do) is followed without marking every block,
  // which for a large stream cost a set node per kilobyte.
  std::vector<bool> seen;
  std::uint32_t previous = 0;
  bool sound = true;
  std::unique_ptr<HeaderWindow> window;
  for (std::uint32_t n = first; n != 0;) {
    if (n > count || IsDirBlockNumber(n)) {
      sound = false;
      break;
    }
    if (n <= previous && seen.empty()) {
      seen.assign(static_cast<std::size_t>(count) + 1, false);
      for (std::size_t k = begin; k < met.size(); ++k) seen[met[k]] = true;
    }
    if (!seen.empty()) {
      if (seen[n]) {
        sound = false;
        break;
      }
      seen[n] = true;
    }
    BlockHeader header{};
    if (!window && met.size() - begin >= static_cast<std::size_t>(kBlocksWalkedByStream) && !m_path.empty()) {
      // What the stream's buffer holds of the file's blocks reaches the
      // system first, so that the mapping sees every block as the stream does.
      m_stream->flush();
      if (m_stream->good()) window = std::make_unique<HeaderWindow>(m_path, m_device, m_inode);
      m_stream->clear();
      m_standsAt = 0;
    }
    const bool mapped = window && window->Usable() && window->Read(n, header);
    if (!mapped && (!SeekToBlock(n) || !ReadHeader(header))) {
      sound = false;
      break;
    }
    if (header.number != n || std::memcmp(header.tag, "BlockFile", sizeof(header.tag)) != 0) {
      sound = false;
      break;
    }
    met.push_back(n);
    previous = n;
    // The next header of a chain in order is read on from the buffer.
    if (!mapped && header.next == n + 1) PassRestOfBlock(n);
    n = header.next;
  }
  m_stream->clear();
  return sound;
}

bool BlockFile::IsChainSound(const DirEntry& entry, bool dataOnly, std::vector<std::uint32_t>* chain) {
  if (entry.firstBlock == 0) return false;
  std::vector<std::uint32_t> blocks;
  const bool sound = WalkChain(entry.firstBlock, &blocks) || dataOnly;
  if (!sound || static_cast<std::uint64_t>(entry.size) >
                    static_cast<std::uint64_t>(blocks.size()) * DataBlock::PayloadSize)
    return false;
  if (chain) chain->swap(blocks);
  return true;
}

void BlockFile::CountOwners() {
  if (m_ownersCounted) return;
  m_owners.assign(static_cast<std::size_t>(std::max(BlocksInFile(), m_mapHighest)) + 1, 0);
  for (const auto& dir : m_dirChain)
    if (dir->number < m_owners.size()) m_owners[dir->number] = 2;
  for (const auto& dir : m_dirChain) {
    for (const DirEntry& e : dir->entries) {
      if (e.firstBlock == 0) continue;
      std::vector<std::uint32_t> blocks;
      WalkChain(e.firstBlock, &blocks);
      for (std::uint32_t n : blocks)
        if (m_owners[n] < 2) ++m_owners[n];
    }
  }
  m_ownersCounted = true;
}

void BlockFile::NoteOwnedBlock(std::uint32_t number) {
  if (!m_ownersCounted) return;
  if (number >= m_owners.size()) m_owners.resize(static_cast<std::size_t>(number) + 1, 0);
  m_owners[number] = 1;
}

// Marks the blocks of the entry's chain unused (their contents stay). A
// block that another chain also holds stays in use: on a file whose free
// list did not match its directory, chains are not known to be apart.
bool BlockFile::FreeChain(DirEntry* entry, bool keepEntryOnFault) {
  if (!CheckMapBeforeWriting()) return false;
  std::vector<std::uint32_t> blocks;
  const bool sound = WalkChain(entry->firstBlock, &blocks);
  if (!sound && keepEntryOnFault) return false;
  if (!m_freeListTrusted || !sound) CountOwners();
  for (std::uint32_t n : blocks) {
    if (m_ownersCounted && n < m_owners.size()) {
      if (m_owners[n] > 1) {
        --m_owners[n];
        continue;
      }
      m_owners[n] = 0;
    }
    if (!PrepareWrite(n)) return false;
    static const std::uint8_t unused = 0;
    m_standsAt = 0;
    m_stream->seekp(static_cast<std::streamoff>(n - 1) * BlockSize + 4);
    if (m_stream->fail() || !WriteBytes(&unused, 1, *m_stream)) {
      WriteRefused();
      return false;
    }
    SetMapEntry(n, 0);
  }
  return true;
}

bool BlockFile::DeleteStream(const char* name) {
  DirEntry* entry = FindEntry(name);
  if (entry == nullptr) return false;
  return DeleteEntry(entry);
}

DirEntry* BlockFile::GetNextEntry(unsigned long& cursor) {
  // The cursor is 32 bits wide: all bits set wraps to slot 0.
  std::uint64_t slot = static_cast<std::uint32_t>(static_cast<std::uint32_t>(cursor) + 1u);
  const std::uint64_t slots = static_cast<std::uint64_t>(m_dirChain.size()) * DirBlock::NumEntries;
  for (; slot < slots; ++slot) {
    DirEntry& e = m_dirChain[slot / DirBlock::NumEntries]->entries[slot % DirBlock::NumEntries];
    if (e.firstBlock != 0) {
      cursor = static_cast<unsigned long>(slot);
      return &e;
    }
  }
  return nullptr;
}

int BlockFile::CountEntries() const {
  int count = 0;
  for (const auto& block : m_dirChain)
    for (const DirEntry& e : block->entries)
      if (e.firstBlock != 0) ++count;
  return count;
}
