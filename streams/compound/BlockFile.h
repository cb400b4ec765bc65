#pragma once
// The compound file of named streams on 1024-byte blocks: the blocks as they
// lie in the file, and BlockFile, the object that reads, writes, allocates
// and frees them, keeps the directory and opens and closes the file.
//
// Every block begins with the same 19-byte header (number, used, tag, next).
// A directory block holds three directory entries and, in the first
// directory block only, the password digest and the enciphered flag. A data
// block holds 1003 payload bytes of one stream. All integers in the file are
// little-endian and unsigned.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "streams/compound/OvStreamE.h"

class ShFStream;
namespace BlowFish {
class Context;
}

// One directory slot. A slot is in use exactly when firstBlock is not 0.
struct DirEntry {
  static constexpr int NameSize = 257;  // at most 256 characters and the zero byte
  static constexpr int TimeSize = 26;   // asctime text, line feed and zero byte

  char name[NameSize];
  char created[TimeSize];
  char modified[TimeSize];
  std::uint32_t firstBlock;
  std::uint32_t size;
};

// The header every block begins with.
struct BlockHeader {
  std::uint32_t number;
  std::uint8_t used;
  char tag[10];
  std::uint32_t next;
};

struct DirBlock : BlockHeader {
  static constexpr int NumEntries = 3;

  // Zero-filled, tag and file tag preset.
  DirBlock();

  DirEntry entries[NumEntries];
  char fileTag[15];
  std::uint8_t reserved[21];
  std::uint8_t passwordDigest[16];
  std::uint16_t flags;
};

struct DataBlock : BlockHeader {
  static constexpr int PayloadSize = 1003;

  // Zero-filled, tag preset.
  DataBlock();

  std::uint16_t usedBytes;
  std::uint8_t payload[PayloadSize];
};

class BlockFile {
public:
  static constexpr std::uint32_t BlockSize = 1024;
  static constexpr std::uint32_t HeaderSize = 19;
  // Files of 4 GiB and more are not supported: block numbers stay below this.
  static constexpr std::uint32_t MaxBlockNumber = 4194303;
  static constexpr std::uint16_t EncipheredFlag = 1;
  static const char* const FreeListName;  // "nordveil_block_file_free_list"

  BlockFile();
  ~BlockFile();  // closes
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;

  // Block level. While the status is not Ok these return at once with it
  // (or with null).
  OvStreamE::Status ReadDirBlock(std::uint32_t number, DirBlock& block);
  std::unique_ptr<DirBlock> LoadDirBlock(std::uint32_t number);
  OvStreamE::Status WriteDirBlock(const DirBlock& block);
  OvStreamE::Status ReadDataBlock(std::uint32_t number, DataBlock& block);
  std::unique_ptr<DataBlock> LoadDataBlock(std::uint32_t number);
  OvStreamE::Status WriteDataBlock(const DataBlock& block);
  // Allocate the lowest free block number and give a fresh block for it;
  // null (false) and Failed when no block can be allocated.
  std::shared_ptr<DirBlock> NewDirBlock();
  std::unique_ptr<DataBlock> NewDataBlock();
  bool NewDataBlock(DataBlock& buffer);
  // As NewDataBlock, but false leaves the status as it was, so that the
  // caller can still write what it holds before it fails the file.
  bool TakeDataBlock(DataBlock& buffer);
  int CountUsedBlocks() const;

  // Directory level and life cycle.
  OvStreamE::Status Open(const char* path, OvStreamE::OpenMode mode);
  OvStreamE::Status Close();
  void Flush();
  DirEntry* FindEntry(const char* name);
  DirEntry* CreateEntry(const char* name);
  bool DeleteEntry(DirEntry* entry);
  bool DeleteStream(const char* name);
  // Follows the chain that starts at block first by its block headers alone,
  // without changing the status: false when it leaves the file, runs into a
  // directory block, meets a block twice or a block that is not where its
  // header says. blocks (when given) receives the blocks met in order, also
  // those before a fault.
  bool WalkChain(std::uint32_t first, std::vector<std::uint32_t>* blocks);
  // Whether a stream of the entry can be used: its chain is sound and long
  // enough for its stored size. With dataOnly, a fault past the blocks that
  // hold the stored size is allowed: the stream's data is intact and can be
  // read, though the stream must not be written or freed. chain (when
  // given) receives, for a usable stream, the blocks met in order: a reader
  // then finds any position's block without following the chain again.
  bool IsChainSound(const DirEntry& entry, bool dataOnly = false, std::vector<std::uint32_t>* chain = nullptr);
  // A cursor with all 32 bits set starts the enumeration.
  DirEntry* GetNextEntry(unsigned long& cursor);
  int CountEntries() const;

  // Password encipherment of the streams' bytes.
  bool IsEncrypted() const;
  OvStreamE::Status Encrypt(const char* password);
  OvStreamE::Status Decrypt();
  bool SetPassword(const char* password);

  OvStreamE::Status GetStatus() const { return m_status; }
  // The operating system's error number of the first write the file
  // refused since it was opened (a full disk, a bound on file sizes); 0
  // when none was refused or the failure left no number.
  int GetWriteError() const { return m_writeError; }
  bool IsReadOnly() const { return m_readOnly; }
  bool IsOpen() const { return m_stream != nullptr; }
  // The canonical path of the open file; null when closed.
  const char* GetPath() const { return m_stream ? m_path.c_str() : nullptr; }
  std::uint64_t GetSize() const { return m_size; }
  // True when path names the open file (same device and inode).
  bool IsSameFile(const char* path) const;
  void SetDirectoryChanged() { m_directoryChanged = true; }
  // A damaged stream found by a caller of the block operations: Failed,
  // sticky until close, like any failed block operation.
  void SetFailed() {
    if (m_status == OvStreamE::Ok) m_status = OvStreamE::Failed;
  }
  bool IsDirectoryChanged() const { return m_directoryChanged; }

  // How many payload bytes of a data block are enciphered: the fill level
  // rounded up to whole cipher blocks, at most 1000.
  static std::uint32_t CipheredBytes(std::uint16_t usedBytes);

  // The current local time as the 26-byte asctime text of directory entries.
  static void CurrentTimeText(char (&text)[DirEntry::TimeSize]);

private:
  // Used-block map.
  void GrowMap(std::uint32_t index);
  void SetMapEntry(std::uint32_t number, std::uint8_t value);
  void MoveHint();
  std::uint32_t AllocateBlock();
  void ClearMap();

  bool SeekToBlock(std::uint32_t number);
  // From behind block number's header to the next block, reading on.
  void PassRestOfBlock(std::uint32_t number);
  // The stream, if good, stands at the start of the block after number.
  void StandsAtBlockAfter(std::uint32_t number);
  bool ReadHeader(BlockHeader& header);
  bool WriteHeader(const BlockHeader& header);
  bool CheckReadable(std::uint32_t number);
  bool PrepareWrite(std::uint32_t number);
  // A write the file refused: Failed, with the system's error number kept.
  void WriteRefused();
  OvStreamE::Status WriteDataBlockAs(const DataBlock& block, bool encipher);
  bool IsDirBlockNumber(std::uint32_t number) const;
  std::uint32_t BlocksInFile() const;

  bool BuildUsedBlockMap();
  // Sets every block's entry from its header; with lenient, a block whose
  // header cannot be read or does not say where it lies counts as used
  // instead of failing the scan.
  bool ScanBlockHeaders(bool lenient);
  bool ReadFreeList();
  // Before the map is used to allocate or free a block: a map read from the
  // free-list stream must mark every block of every chain used, and chains
  // must not share blocks. A map that disagrees is dropped and rebuilt from
  // the block headers and the chains. False only when the status is not Ok.
  bool CheckMapBeforeWriting();
  void WriteFreeList();
  bool FreeChain(DirEntry* entry, bool keepEntryOnFault);
  void CountOwners();
  void NoteOwnedBlock(std::uint32_t number);
  void ComputeDirectoryDigest(std::uint8_t (&digest)[16]) const;
  DirEntry* FindExact(const char* name);
  DirBlock* DirBlockOf(const DirEntry* entry, std::size_t* index);

  OvStreamE::Status RewriteStreams(const BlowFish::Context* newKey, const char* password);
  bool TransformAllChains(const BlowFish::Context* newKey);
  void Release();

  std::uint64_t m_size = 0;
  std::string m_path;
  std::unique_ptr<ShFStream> m_stream;
  std::uint64_t m_device = 0;
  std::uint64_t m_inode = 0;

  std::vector<std::uint8_t> m_map;   // one byte per block number, index 0 unused
  std::uint32_t m_mapHighest = 0;    // M: the highest number the map covers
  std::uint32_t m_hint = 1;          // lowest number that may be free

  bool m_readOnly = true;
  std::vector<std::shared_ptr<DirBlock>> m_dirChain;
  std::unordered_set<std::uint32_t> m_dirNumbers;
  bool m_directoryChanged = false;
  std::unique_ptr<BlowFish::Context> m_key;
  OvStreamE::Status m_status = OvStreamE::NotOpen;
  int m_writeError = 0;
  bool m_writtenSinceOpen = false;
  // The block at whose start the file stream stands after the last whole
  // block it read or wrote; 0 once anything else moved it or when unknown.
  std::uint32_t m_standsAt = 0;
  // The free-list stream read at open matched the directory, so the chains
  // of the file are those this code wrote. Otherwise chains may share
  // blocks, and a block is freed only when no other chain holds it.
  bool m_freeListTrusted = false;
  // The map has been held against the chains (or was rebuilt from them), so
  // no live block is marked free in it.
  bool m_mapChecked = false;
  bool m_ownersCounted = false;
  std::vector<std::uint8_t> m_owners;  // chains holding each block, at most 2
};
