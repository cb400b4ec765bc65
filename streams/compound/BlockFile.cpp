// Block level of the compound file: reading and writing single blocks at
// their offsets, gap blocks, and the map of the blocks in use.
#include "streams/compound/BlockFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "utilities/bytestream/ByteStream.h"
#include "utilities/crypto/BlowFish.h"
#include "utilities/files/ShFStream.h"

using OvStreamE::Status;

namespace {

const char kBlockTag[10] = "BlockFile";
const char kFileTag[15] = "OvCompoundFile";

}  // namespace

std::uint32_t BlockFile::CipheredBytes(std::uint16_t usedBytes) {
  std::uint32_t n = (static_cast<std::uint32_t>(usedBytes) + 7u) & ~7u;
  return std::min<std::uint32_t>(n, 1000u);
}

const char* const BlockFile::FreeListName = "nordveil_block_file_free_list";

DirBlock::DirBlock() {
  std::memset(static_cast<BlockHeader*>(this), 0, sizeof(BlockHeader));
  std::memset(entries, 0, sizeof(entries));
  std::memset(reserved, 0, sizeof(reserved));
  std::memset(passwordDigest, 0, sizeof(passwordDigest));
  flags = 0;
  std::memcpy(tag, kBlockTag, sizeof(tag));
  std::memcpy(fileTag, kFileTag, sizeof(fileTag));
}

DataBlock::DataBlock() {
  std::memset(static_cast<BlockHeader*>(this), 0, sizeof(BlockHeader));
  usedBytes = 0;
  std::memset(payload, 0, sizeof(payload));
  std::memcpy(tag, kBlockTag, sizeof(tag));
}

BlockFile::BlockFile() = default;

BlockFile::~BlockFile() {
  if (IsOpen()) Close();
}

// ---------------------------------------------------------------------------
// Used-block map

void BlockFile::GrowMap(std::uint32_t index) {
  if (index < m_map.size()) return;
  std::size_t capacity = m_map.size();
  std::size_t grown = capacity > 10000 ? capacity + 10000 : capacity * 2;
  grown = std::max<std::size_t>(grown, static_cast<std::size_t>(index) + 10);
  m_map.resize(grown, 0);
}

void BlockFile::MoveHint() {
  std::uint32_t n = m_hint + 1;
  while (n <= m_mapHighest && m_map[n] != 0) ++n;
  m_hint = n;
}

void BlockFile::SetMapEntry(std::uint32_t number, std::uint8_t value) {
  if (m_readOnly || number == 0) return;  // a read-only file keeps no map
  GrowMap(number);
  if (number > m_mapHighest) m_mapHighest = number;
  m_map[number] = value ? 1 : 0;
  if (value == 0 && number < m_hint) m_hint = number;
  if (value != 0 && number == m_hint) MoveHint();
}

std::uint32_t BlockFile::AllocateBlock() {
  if (m_readOnly || !IsOpen()) return 0;
  if (!CheckMapBeforeWriting()) return 0;
  if (m_hint == 0) m_hint = 1;
  std::uint32_t number = m_hint;
  if (number > MaxBlockNumber) return 0;
  SetMapEntry(number, 1);
  return number;
}

void BlockFile::ClearMap() {
  m_map.clear();
  m_mapHighest = 0;
  m_hint = 1;
}

int BlockFile::CountUsedBlocks() const {
  int count = 0;
  for (std::uint32_t n = 1; n <= m_mapHighest && n < m_map.size(); ++n)
    if (m_map[n] != 0) ++count;
  return count;
}

// ---------------------------------------------------------------------------
// Reading and writing blocks

std::uint32_t BlockFile::BlocksInFile() const {
  return static_cast<std::uint32_t>(m_size / BlockSize);
}

bool BlockFile::IsDirBlockNumber(std::uint32_t number) const {
  return m_dirNumbers.count(number) != 0;
}

bool BlockFile::SeekToBlock(std::uint32_t number) {
  m_stream->clear();
  // A stream that stands there already keeps what its buffer has read
  // ahead: a stream's blocks mostly follow one another, and every seek of a
  // file stream drops its buffer (and asks the system where it stands), so
  // that each block of 1 KB was read as a buffer of 8 KB.
  const bool there = number != 0 && number == m_standsAt;
  m_standsAt = 0;
  if (there) return true;
  // One file buffer serves reading and writing: one seek places both.
  m_stream->seekg(static_cast<std::streamoff>(number - 1) * BlockSize);
  return !m_stream->fail();
}

void BlockFile::StandsAtBlockAfter(std::uint32_t number) {
  m_standsAt = m_stream->good() ? number + 1 : 0;
}

void BlockFile::PassRestOfBlock(std::uint32_t number) {
  m_stream->ignore(static_cast<std::streamsize>(BlockSize - HeaderSize));
  StandsAtBlockAfter(number);
}

bool BlockFile::ReadHeader(BlockHeader& header) {
  return ReadFourBytes(&header.number, 1, *m_stream) && ReadBytes(&header.used, 1, *m_stream) &&
         ReadBytes(header.tag, sizeof(header.tag), *m_stream) &&
         ReadFourBytes(&header.next, 1, *m_stream);
}

bool BlockFile::WriteHeader(const BlockHeader& header) {
  return WriteFourBytes(&header.number, 1, *m_stream) &&
         WriteBytes(&header.used, 1, *m_stream) &&
         WriteBytes(header.tag, sizeof(header.tag), *m_stream) &&
         WriteFourBytes(&header.next, 1, *m_stream);
}

// Common start of a block read: sticky status, block beyond the end.
bool BlockFile::CheckReadable(std::uint32_t number) {
  if (m_status != OvStreamE::Ok) return false;
  if (!m_stream) {
    m_status = OvStreamE::NotOpen;
    return false;
  }
  if (number == 0 || number > MaxBlockNumber) {
    m_status = OvStreamE::Failed;  // a block reference no file can hold
    return false;
  }
  if (static_cast<std::uint64_t>(number) * BlockSize > m_size) {
    m_status = OvStreamE::PastEnd;
    return false;
  }
  errno = 0;
  if (!SeekToBlock(number)) {
    // The seek writes out what the stream's buffer still held: a refusal of
    // that write is the reason, kept as for a write of the block's own.
    if (!m_readOnly && errno != 0)
      WriteRefused();
    else
      m_status = OvStreamE::Failed;
    return false;
  }
  return true;
}

Status BlockFile::ReadDirBlock(std::uint32_t number, DirBlock& block) {
  if (!CheckReadable(number)) return m_status;
  bool ok = ReadHeader(block);
  for (DirEntry& e : block.entries) {
    ok = ok && ReadBytes(e.name, sizeof(e.name), *m_stream) &&
         ReadBytes(e.created, sizeof(e.created), *m_stream) &&
         ReadBytes(e.modified, sizeof(e.modified), *m_stream) &&
         ReadFourBytes(&e.firstBlock, 1, *m_stream) && ReadFourBytes(&e.size, 1, *m_stream);
    // Texts of a damaged file may lack their zero byte.
    e.name[sizeof(e.name) - 1] = 0;
    e.created[sizeof(e.created) - 1] = 0;
    e.modified[sizeof(e.modified) - 1] = 0;
  }
  ok = ok && ReadBytes(block.fileTag, sizeof(block.fileTag), *m_stream) &&
       ReadBytes(block.reserved, sizeof(block.reserved), *m_stream) &&
       ReadBytes(block.passwordDigest, sizeof(block.passwordDigest), *m_stream) &&
       ReadTwoBytes(&block.flags, 1, *m_stream);
  // A block must say where it lies: a block that names another number would
  // be written back over that other block.
  if (!ok || block.number != number || std::memcmp(block.tag, kBlockTag, sizeof(kBlockTag)) != 0 ||
      std::memcmp(block.fileTag, kFileTag, sizeof(kFileTag)) != 0)
    m_status = OvStreamE::Failed;
  else
    StandsAtBlockAfter(number);
  return m_status;
}

std::unique_ptr<DirBlock> BlockFile::LoadDirBlock(std::uint32_t number) {
  auto block = std::make_unique<DirBlock>();
  if (ReadDirBlock(number, *block) != OvStreamE::Ok) return nullptr;
  return block;
}

Status BlockFile::ReadDataBlock(std::uint32_t number, DataBlock& block) {
  if (m_status == OvStreamE::Ok && IsDirBlockNumber(number)) {
    m_status = OvStreamE::Failed;  // a chain that runs into the directory
    return m_status;
  }
  if (!CheckReadable(number)) return m_status;
  bool ok = ReadHeader(block) && ReadTwoBytes(&block.usedBytes, 1, *m_stream) &&
            ReadBytes(block.payload, sizeof(block.payload), *m_stream);
  if (!ok || block.number != number || std::memcmp(block.tag, kBlockTag, sizeof(kBlockTag)) != 0 ||
      block.usedBytes > DataBlock::PayloadSize) {
    m_status = OvStreamE::Failed;
    return m_status;
  }
  StandsAtBlockAfter(number);
  if (IsEncrypted()) {
    if (!m_key) {
      m_status = OvStreamE::NeedPassword;
      return m_status;
    }
    m_key->Decrypt(block.payload, CipheredBytes(block.usedBytes));
  }
  return m_status;
}

std::unique_ptr<DataBlock> BlockFile::LoadDataBlock(std::uint32_t number) {
  auto block = std::make_unique<DataBlock>();
  if (ReadDataBlock(number, *block) != OvStreamE::Ok) return nullptr;
  return block;
}

// Common start of a block write: read-only file, gap blocks up to the
// block's position, stream placed at the block.
void BlockFile::WriteRefused() {
  m_status = OvStreamE::Failed;
  if (m_writeError == 0) m_writeError = errno;
}

bool BlockFile::PrepareWrite(std::uint32_t number) {
  if (m_status != OvStreamE::Ok) return false;
  // A seek writes what the stream's buffer holds: its refusal is known by
  // the number it leaves, not one left by something before.
  errno = 0;
  if (!m_stream) {
    m_status = OvStreamE::NotOpen;
    return false;
  }
  if (m_readOnly || number == 0 || number > MaxBlockNumber) {
    m_status = OvStreamE::Failed;
    return false;
  }
  m_writtenSinceOpen = true;
  const std::uint64_t offset = static_cast<std::uint64_t>(number - 1) * BlockSize;
  if (offset > m_size) {
    const std::uint32_t first = BlocksInFile() + 1;
    if (!SeekToBlock(first)) {
      WriteRefused();
      return false;
    }
    static const std::uint8_t zeros[BlockSize - HeaderSize] = {};
    for (std::uint32_t gap = first; gap < number; ++gap) {
      BlockHeader header{};
      header.number = gap;
      header.used = 0;
      std::memcpy(header.tag, kBlockTag, sizeof(kBlockTag));
      header.next = 0;
      if (!WriteHeader(header) || !WriteBytes(zeros, sizeof(zeros), *m_stream)) {
        WriteRefused();
        return false;
      }
      m_size = std::max<std::uint64_t>(m_size, static_cast<std::uint64_t>(gap) * BlockSize);
    }
  } else if (!SeekToBlock(number)) {
    WriteRefused();
    return false;
  }
  return true;
}

Status BlockFile::WriteDirBlock(const DirBlock& block) {
  if (!PrepareWrite(block.number)) return m_status;
  SetMapEntry(block.number, block.used);
  bool ok = WriteHeader(block);
  for (const DirEntry& e : block.entries) {
    ok = ok && WriteBytes(e.name, sizeof(e.name), *m_stream) &&
         WriteBytes(e.created, sizeof(e.created), *m_stream) &&
         WriteBytes(e.modified, sizeof(e.modified), *m_stream) &&
         WriteFourBytes(&e.firstBlock, 1, *m_stream) && WriteFourBytes(&e.size, 1, *m_stream);
  }
  ok = ok && WriteBytes(block.fileTag, sizeof(block.fileTag), *m_stream) &&
       WriteBytes(block.reserved, sizeof(block.reserved), *m_stream) &&
       WriteBytes(block.passwordDigest, sizeof(block.passwordDigest), *m_stream) &&
       WriteTwoBytes(&block.flags, 1, *m_stream);
  m_size = std::max<std::uint64_t>(m_size, static_cast<std::uint64_t>(block.number) * BlockSize);
  if (!ok)
    WriteRefused();
  else
    StandsAtBlockAfter(block.number);
  return m_status;
}

Status BlockFile::WriteDataBlock(const DataBlock& block) { return WriteDataBlockAs(block, true); }

Status BlockFile::WriteDataBlockAs(const DataBlock& block, bool encipher) {
  if (m_status != OvStreamE::Ok) return m_status;
  if (IsDirBlockNumber(block.number) || block.usedBytes > DataBlock::PayloadSize) {
    m_status = OvStreamE::Failed;
    return m_status;
  }
  const DataBlock* toWrite = &block;
  // (A block of its own only for the enciphered copy: a plain block is
  // written as it is.)
  std::unique_ptr<DataBlock> copy;
  if (encipher && IsEncrypted()) {
    if (!m_key) {
      m_status = OvStreamE::NeedPassword;
      return m_status;
    }
    copy = std::make_unique<DataBlock>(block);
    m_key->Encrypt(copy->payload, CipheredBytes(copy->usedBytes));
    toWrite = copy.get();
  }
  if (!PrepareWrite(block.number)) return m_status;
  SetMapEntry(block.number, block.used);
  bool ok = WriteHeader(*toWrite) && WriteTwoBytes(&toWrite->usedBytes, 1, *m_stream) &&
            WriteBytes(toWrite->payload, sizeof(toWrite->payload), *m_stream);
  m_size = std::max<std::uint64_t>(m_size, static_cast<std::uint64_t>(block.number) * BlockSize);
  if (!ok)
    WriteRefused();
  else
    StandsAtBlockAfter(block.number);
  return m_status;
}

std::shared_ptr<DirBlock> BlockFile::NewDirBlock() {
  std::uint32_t number = AllocateBlock();
  if (number == 0) {
    if (m_status == OvStreamE::Ok) m_status = OvStreamE::Failed;
    return nullptr;
  }
  auto block = std::make_shared<DirBlock>();
  block->number = number;
  block->used = 1;
  m_dirNumbers.insert(number);
  return block;
}

bool BlockFile::NewDataBlock(DataBlock& buffer) {
  if (TakeDataBlock(buffer)) return true;
  SetFailed();
  return false;
}

bool BlockFile::TakeDataBlock(DataBlock& buffer) {
  std::uint32_t number = AllocateBlock();
  if (number == 0) return false;
  buffer = DataBlock();
  buffer.number = number;
  buffer.used = 1;
  NoteOwnedBlock(number);
  return true;
}

std::unique_ptr<DataBlock> BlockFile::NewDataBlock() {
  auto block = std::make_unique<DataBlock>();
  if (!NewDataBlock(*block)) return nullptr;
  return block;
}
