#include "streams/compound/OvIOStreamDevice.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "streams/compound/BlockFile.h"
#include "streams/compound/CompoundFileServer.h"
#include "streams/compound/OvIOStream.h"

namespace {

const char* const kReadError = "Error in OvIOStreamDevice::read";
const char* const kWriteError = "Error in OvIOStreamDevice::write";
const char* const kSeekError = "Error in OvIOStreamDevice::seek";
const char* const kFlushError = "Error in OvIOStreamDevice::flush";

constexpr std::uint32_t kPayload = DataBlock::PayloadSize;
constexpr std::int64_t kMaxPosition = std::numeric_limits<std::uint32_t>::max();

}  // namespace

OvIOStreamDevice::OvIOException::OvIOException(const char* message)
    : std::ios_base::failure(message) {}

// The state shared by every copy of a device.
struct OvIOStreamDevice::Data {
  Data(CompoundFileServer* server, DirEntry* entry, int mode, std::vector<std::uint32_t> chain);
  ~Data();
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;

  BlockFile& File() { return m_server->GetBlockFile(); }
  bool IsOk() { return File().GetStatus() == OvStreamE::Ok; }
  void SaveBlock();
  void NextBlock();
  // After the last block of the chain: a new block linked to it.
  void ExtendChain();
  void SeekBlock(std::uint32_t k);

  CompoundFileServer* m_server;
  DirEntry* m_entry;
  std::unique_ptr<DataBlock> m_current;  // null when the first block could not be read
  std::unique_ptr<DataBlock> m_spare;
  std::uint32_t m_position = 0;
  std::uint32_t m_blockIndex = 1;  // counting from 1
  std::uint32_t m_blockOffset = 0;
  std::vector<std::uint32_t> m_knownBlocks;
  bool m_blockChanged = false;
  // Past the end of a stream on a read-only file: the position moved, the
  // blocks did not, since the chain cannot be extended there.
  bool m_detached = false;
  int m_mode;
};

OvIOStreamDevice::Data::Data(CompoundFileServer* server, DirEntry* entry, int mode, std::vector<std::uint32_t> chain)
    : m_server(server), m_entry(entry), m_mode(mode) {
  m_server->AddReference();
  m_current = File().LoadDataBlock(m_entry->firstBlock);
  // A seek far into a stream otherwise reads every block before it, and
  // readers that look at a record's end first read a large stream twice.
  if (m_current && !chain.empty() && chain.front() == m_current->number)
    m_knownBlocks = std::move(chain);
  else if (m_current)
    m_knownBlocks.push_back(m_current->number);
  m_spare = std::make_unique<DataBlock>();
}

OvIOStreamDevice::Data::~Data() {
  if (m_blockChanged && m_current) SaveBlock();
  m_current.reset();
  m_spare.reset();
  File().Flush();
  m_server->Release();
}

void OvIOStreamDevice::Data::SaveBlock() {
  if (!m_blockChanged || !m_current) return;
  BlockFile::CurrentTimeText(m_entry->modified);
  File().WriteDataBlock(*m_current);
  File().SetDirectoryChanged();
  m_blockChanged = false;
}

void OvIOStreamDevice::Data::NextBlock() {
  if (!m_current) return;
  if (IsOk() && m_current->next == 0) {
    ExtendChain();
    return;
  }
  SaveBlock();
  if (!IsOk()) return;
  // No chain is longer than the file: a longer walk is a loop.
  if (m_blockIndex >= File().GetSize() / BlockFile::BlockSize) {
    File().SetFailed();
    return;
  }
  if (File().ReadDataBlock(m_current->next, *m_current) != OvStreamE::Ok) return;
  ++m_blockIndex;
  if (m_knownBlocks.size() < m_blockIndex) m_knownBlocks.push_back(m_current->number);
}

void OvIOStreamDevice::Data::ExtendChain() {
  // Bytes of the stream lie beyond this block, yet the chain ends: it is
  // damaged, and extending it would allocate whatever a damaged size claims.
  if (static_cast<std::uint64_t>(m_blockIndex) * kPayload < m_entry->size) {
    SaveBlock();
    File().SetFailed();
    return;
  }
  // The block goes to the file once, with its link: written before the link
  // as well, it was sought back to and written again, and each seek sent
  // the file stream's buffer to the disk a block at a time.
  if (!File().TakeDataBlock(*m_spare)) {
    SaveBlock();
    File().SetFailed();
    return;
  }
  if (m_blockChanged) {
    BlockFile::CurrentTimeText(m_entry->modified);
    File().SetDirectoryChanged();
  }
  m_current->next = m_spare->number;
  if (File().WriteDataBlock(*m_current) != OvStreamE::Ok) return;
  std::swap(m_current, m_spare);
  m_blockChanged = true;  // the new, empty block is not on disk yet
  ++m_blockIndex;
  if (m_knownBlocks.size() < m_blockIndex) m_knownBlocks.push_back(m_current->number);
}

void OvIOStreamDevice::Data::SeekBlock(std::uint32_t k) {
  if (k == m_blockIndex) return;
  SaveBlock();
  if (!IsOk()) return;
  if (k == 1) {
    if (File().ReadDataBlock(m_entry->firstBlock, *m_current) != OvStreamE::Ok) return;
    if (m_knownBlocks.empty()) m_knownBlocks.push_back(m_current->number);
  } else if (m_knownBlocks.size() >= k) {
    if (File().ReadDataBlock(m_knownBlocks[k - 1], *m_current) != OvStreamE::Ok) return;
  } else {
    SeekBlock(m_knownBlocks.empty() ? 1 : static_cast<std::uint32_t>(m_knownBlocks.size()));
    while (IsOk() && m_blockIndex < k) NextBlock();
    if (!IsOk()) return;
  }
  m_blockIndex = k;
}

// ---------------------------------------------------------------------------

OvIOStreamDevice::OvIOStreamDevice(CompoundFileServer* server, DirEntry* entry, int mode,
                                   std::vector<std::uint32_t> chain)
    : m_data(std::make_shared<Data>(server, entry, mode, std::move(chain))) {}

std::streamsize OvIOStreamDevice::read(char* destination, std::streamsize count) {
  Data& d = *m_data;
  if (!d.IsOk()) throw OvIOException(kReadError);
  if (d.m_position >= d.m_entry->size) return -1;
  if (count <= 0) return 0;
  if (!d.m_current || d.m_detached) throw OvIOException(kReadError);
  std::uint32_t n = static_cast<std::uint32_t>(
      std::min<std::int64_t>(count, static_cast<std::int64_t>(d.m_entry->size) - d.m_position));
  std::uint32_t done = 0;
  while (done < n) {
    std::uint32_t piece = std::min(n - done, kPayload - d.m_blockOffset);
    std::memcpy(destination + done, d.m_current->payload + d.m_blockOffset, piece);
    done += piece;
    d.m_blockOffset += piece;
    d.m_position += piece;
    if (d.m_blockOffset == kPayload) {
      d.NextBlock();
      d.m_blockOffset = 0;
      if (!d.IsOk()) throw OvIOException(kReadError);
    }
  }
  return n;
}

std::streamsize OvIOStreamDevice::write(const char* source, std::streamsize count) {
  Data& d = *m_data;
  if (!d.IsOk() || d.m_detached) throw OvIOException(kWriteError);
  if (!d.m_current) return 0;
  if (count <= 0) return 0;
  // Stream lengths and positions are 32-bit.
  if (count > kMaxPosition - d.m_position) throw OvIOException(kWriteError);
  const std::uint32_t n = static_cast<std::uint32_t>(count);
  std::uint32_t done = 0;
  while (done < n) {
    std::uint32_t piece = std::min(n - done, kPayload - d.m_blockOffset);
    std::memcpy(d.m_current->payload + d.m_blockOffset, source + done, piece);
    d.m_blockChanged = true;
    done += piece;
    d.m_blockOffset += piece;
    d.m_position += piece;
    if (d.m_current->usedBytes < d.m_blockOffset)
      d.m_current->usedBytes = static_cast<std::uint16_t>(d.m_blockOffset);
    if (d.m_entry->size < d.m_position) {
      d.m_entry->size = d.m_position;
      d.File().SetDirectoryChanged();
    }
    if (d.m_blockOffset == kPayload) {
      d.NextBlock();
      d.m_blockOffset = 0;
      if (!d.IsOk()) throw OvIOException(kWriteError);
    }
  }
  return n;
}

std::streampos OvIOStreamDevice::seek(boost::iostreams::stream_offset offset,
                                      std::ios_base::seekdir direction) {
  Data& d = *m_data;
  if (!d.IsOk()) throw OvIOException(kSeekError);
  std::int64_t target;
  if (direction == std::ios_base::beg)
    target = offset;
  else if (direction == std::ios_base::cur)
    target = offset + static_cast<std::int64_t>(d.m_position);
  else if (direction == std::ios_base::end)
    target = offset + static_cast<std::int64_t>(d.m_entry->size);
  else
    return std::streampos(d.m_position);
  if (target == static_cast<std::int64_t>(d.m_position)) return std::streampos(d.m_position);
  if (target < 0 || target > kMaxPosition || !d.m_current) throw OvIOException(kSeekError);

  const std::uint32_t position = static_cast<std::uint32_t>(target);
  if (d.File().IsReadOnly() && position >= d.m_entry->size) {
    d.m_position = position;
    d.m_detached = true;
    return std::streampos(target);
  }
  d.SeekBlock(position / kPayload + 1);
  if (!d.IsOk()) throw OvIOException(kSeekError);
  d.m_blockOffset = position % kPayload;
  d.m_position = position;
  d.m_detached = false;
  return std::streampos(target);
}

bool OvIOStreamDevice::flush() {
  Data& d = *m_data;
  if (!d.IsOk()) throw OvIOException(kFlushError);
  d.SaveBlock();
  if (!d.IsOk()) throw OvIOException(kFlushError);
  return true;
}

// ---------------------------------------------------------------------------

OvIOStream::OvIOStream(CompoundFileServer* server, DirEntry* entry, int mode, std::vector<std::uint32_t> chain) {
  open(OvIOStreamDevice(server, entry, mode, std::move(chain)), BufferSize);
  if ((mode & OvIOStreamDevice::ModeBinary) == 0 ||
      server->GetBlockFile().GetStatus() != OvStreamE::Ok)
    setstate(std::ios_base::badbit);
}

OvIOStream::~OvIOStream() = default;
