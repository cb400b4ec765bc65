// The block level and the directory of the compound file: the stored layout
// byte for byte, allocation, gap blocks, the free-list stream, and refusal of
// damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CompoundTestSupport.h"
#include "streams/compound/BlockFile.h"
#include "streams/compound/CompoundFile.h"
#include "utilities/crypto/MD5.h"

using namespace compoundtest;

namespace {

// The directory digest computed from the raw bytes of the file.
std::string RawDirectoryDigest(const std::string& bytes) {
  MD5 md5;
  std::uint32_t dir = 1;
  while (dir != 0) {
    const std::size_t at = BlockAt(dir);
    md5.Update(bytes.data() + at, 5);  // number, used
    md5.Update(bytes.data() + at + 5, static_cast<std::uint32_t>(strnlen(bytes.data() + at + 5, 10)));
    md5.Update(bytes.data() + at + 15, 4);
    for (int s = 0; s < 3; ++s) {
      const std::size_t slot = SlotAt(at, s);
      md5.Update(bytes.data() + slot, static_cast<std::uint32_t>(strnlen(bytes.data() + slot, 257)));
      md5.Update(bytes.data() + slot + 257,
                 static_cast<std::uint32_t>(strnlen(bytes.data() + slot + 257, 26)));
      md5.Update(bytes.data() + slot + 283,
                 static_cast<std::uint32_t>(strnlen(bytes.data() + slot + 283, 26)));
      md5.Update(bytes.data() + slot + 309, 8);
    }
    md5.Update(bytes.data() + at + 970, static_cast<std::uint32_t>(strnlen(bytes.data() + at + 970, 15)));
    md5.Update(bytes.data() + at + 985, 21 + 16 + 2);
    dir = U32(bytes, at + 15);
  }
  md5.Finalize();
  return std::string(reinterpret_cast<const char*>(md5.GetRawDigest()), 16);
}

// The whole content of a stream read from the raw bytes along its chain.
std::string RawStream(const std::string& bytes, std::size_t slot) {
  std::uint32_t size = U32(bytes, slot + 313);
  std::string out;
  for (std::uint32_t n : Chain(bytes, U32(bytes, slot + 309))) {
    std::size_t take = std::min<std::size_t>(1003, size - out.size());
    out.append(bytes, BlockAt(n) + 21, take);
    if (out.size() == size) break;
  }
  return out;
}

// A file with the given streams, closed.
void MakeFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& streams) {
  CompoundFile file;
  ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  for (const auto& [name, bytes] : streams) ASSERT_TRUE(WriteStream(file, name.c_str(), bytes));
  ASSERT_EQ(file.Close(), OvStreamE::Ok);
}

}  // namespace

TEST(BlockFileLayout, StreamsOfEveryChainLengthRoundTripAndLieAtTheirOffsets) {
  TempDir dir;
  const std::string path = dir.File("layout.otp");
  const std::vector<std::pair<std::string, std::string>> streams = {
      {"empty", ""},           {"five", Pattern(5, 1)},   {"s1001", Pattern(1001, 2)},
      {"s1003", Pattern(1003, 3)}, {"s5000", Pattern(5000, 4)}, {"sixth", Pattern(17, 5)},
      {"seventh", Pattern(2006, 6)}};
  MakeFile(path, streams);

  const std::string raw = ReadAll(path);
  ASSERT_EQ(raw.size() % 1024, 0u);

  // Block 1: the first directory block.
  EXPECT_EQ(U32(raw, 0), 1u);
  EXPECT_EQ(raw[4], 1);
  EXPECT_EQ(std::string(raw.data() + 5, 10), std::string("BlockFile\0", 10));
  EXPECT_EQ(std::string(raw.data() + 970, 15), std::string("OvCompoundFile\0", 15));
  EXPECT_EQ(raw.substr(985, 21), std::string(21, '\0'));
  EXPECT_EQ(raw.substr(1006, 16), std::string(16, '\0'));
  EXPECT_EQ(U16(raw, 1022), 0);
  // The first entry's slot at offset 19, its data block the block after.
  EXPECT_STREQ(raw.c_str() + 19, "empty");
  EXPECT_EQ(U32(raw, 19 + 309), 2u);
  EXPECT_EQ(U32(raw, 19 + 313), 0u);
  EXPECT_STREQ(raw.c_str() + 336, "five");
  EXPECT_STREQ(raw.c_str() + 653, "s1001");
  // Times: 24 characters of asctime text, a line feed and the zero byte.
  const std::string created = raw.substr(19 + 257, 26);
  EXPECT_EQ(created[24], '\n');
  EXPECT_EQ(created[25], '\0');
  EXPECT_EQ(created[3], ' ');
  EXPECT_EQ(created[13], ':');
  // Data block 2: header, usedBytes, payload.
  EXPECT_EQ(U32(raw, 1024), 2u);
  EXPECT_EQ(raw[1028], 1);
  EXPECT_EQ(std::string(raw.data() + 1029, 10), std::string("BlockFile\0", 10));

  // The fourth entry lives in a second directory block linked from the first.
  const std::uint32_t secondDir = U32(raw, 15);
  ASSERT_NE(secondDir, 0u);
  EXPECT_STREQ(raw.c_str() + SlotAt(BlockAt(secondDir), 0), "s1003");

  for (const auto& [name, bytes] : streams) {
    SCOPED_TRACE(name);
    const std::size_t slot = FindSlot(raw, name);
    ASSERT_NE(slot, std::string::npos);
    EXPECT_EQ(U32(raw, slot + 313), bytes.size());
    // floor(s / 1003) + 1 blocks: a full last block is followed by an empty one.
    const auto chain = Chain(raw, U32(raw, slot + 309));
    EXPECT_EQ(chain.size(), bytes.size() / 1003 + 1);
    for (std::size_t i = 0; i < chain.size(); ++i) {
      const std::size_t at = BlockAt(chain[i]);
      EXPECT_EQ(U32(raw, at), chain[i]);
      const std::size_t fill = std::min<std::size_t>(1003, bytes.size() - i * 1003);
      EXPECT_EQ(U16(raw, at + 19), fill) << "usedBytes of block " << i;
    }
    EXPECT_EQ(RawStream(raw, slot), bytes);
  }

  CompoundFile again;
  ASSERT_EQ(again.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
  for (const auto& [name, bytes] : streams) EXPECT_EQ(ReadStream(again, name.c_str()), bytes) << name;
}

TEST(BlockFileLayout, DeletedAndRecreatedStreamsRoundTripAndTheMapAgreesWithAScan) {
  TempDir dir;
  const std::string path = dir.File("churn.otp");
  std::map<std::string, std::string> expected;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    for (const auto& [name, bytes] : expected) ASSERT_EQ(ReadStream(file, name.c_str()), bytes) << name;
    // Delete every other stream, rewrite some under the same name in another
    // case, and add new ones.
    int i = 0;
    for (auto it = expected.begin(); it != expected.end(); ++i) {
      if (i % 2 == 0) {
        ASSERT_TRUE(file.DeleteCFFile(it->first.c_str()));
        it = expected.erase(it);
      } else {
        ++it;
      }
    }
    for (int k = 0; k < 5; ++k) {
      const std::string name = "r" + std::to_string(round) + "s" + std::to_string(k);
      const std::string bytes = Pattern(static_cast<std::size_t>(k * 997 + round * 13), 100u * round + k);
      ASSERT_TRUE(WriteStream(file, name.c_str(), bytes));
      expected[name] = bytes;
    }
    if (!expected.empty()) {
      auto& [name, bytes] = *expected.begin();
      bytes = Pattern(1500, 999u + round);
      std::string upper = name;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      ASSERT_TRUE(WriteStream(file, upper.c_str(), bytes));
    }
    EXPECT_EQ(file.GetNumDirEntrys(), static_cast<int>(expected.size()) + (round > 0 ? 1 : 0));
    ASSERT_EQ(file.Close(), OvStreamE::Ok);

    // The map kept in the free-list stream and the map from scanning agree.
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    const int fromList = file.GetNumUsedBlocks();
    file.Close();
    std::string raw = ReadAll(path);
    raw[19 + 257] ^= 1;  // a changed directory makes the list stale
    WriteAll(path, raw);
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    EXPECT_EQ(file.GetNumUsedBlocks(), fromList);
    int inUse = 0;
    for (std::uint32_t n = 1; n <= raw.size() / 1024; ++n) inUse += raw[BlockAt(n) + 4] != 0;
    EXPECT_EQ(fromList, inUse);
    file.Close();
  }
  CompoundFile file;
  ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
  for (const auto& [name, bytes] : expected) EXPECT_EQ(ReadStream(file, name.c_str()), bytes) << name;
}

TEST(BlockFileLayout, FreeListStreamHoldsDigestAndMapOfUsedBlocks) {
  TempDir dir;
  const std::string path = dir.File("freelist.otp");
  MakeFile(path, {{"a", Pattern(3000, 1)}, {"b", Pattern(10, 2)}});
  const std::string raw = ReadAll(path);
  const std::size_t slot = FindSlot(raw, "nordveil_block_file_free_list");
  ASSERT_NE(slot, std::string::npos);
  const std::string list = RawStream(raw, slot);
  ASSERT_GE(list.size(), 21u);
  const std::uint32_t highest = U32(list, 16);
  EXPECT_EQ(list.size(), highest + 21u);
  EXPECT_EQ(highest, raw.size() / 1024);
  EXPECT_EQ(list.substr(0, 16), RawDirectoryDigest(raw));
  EXPECT_EQ(list[20], 0) << "entry 0 of the map";
  for (std::uint32_t n = 1; n <= highest; ++n)
    EXPECT_EQ(list[20 + n], raw[BlockAt(n) + 4]) << "map entry of block " << n;
  // The list's own blocks are never enciphered: their fill level stays 0.
  for (std::uint32_t n : Chain(raw, U32(raw, slot + 309))) EXPECT_EQ(U16(raw, BlockAt(n) + 19), 0);

  // Every block is in use: directory, 4 + 1 data blocks and the list's block.
  CompoundFile file;
  ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  EXPECT_EQ(file.GetNumUsedBlocks(), static_cast<int>(highest));
  EXPECT_EQ(file.GetNumUsedBlocks(), 1 + 3 + 1 + 1);
  file.Close();
  CompoundFile readOnly;
  ASSERT_EQ(readOnly.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
  EXPECT_EQ(readOnly.GetNumUsedBlocks(), 0);
}

TEST(BlockFileLayout, StaleFreeListIsIgnoredAndTheMapRebuiltByScanning) {
  TempDir dir;
  const std::string path = dir.File("stale.otp");
  MakeFile(path, {{"keep", Pattern(2500, 7)}});
  const std::string raw = ReadAll(path);
  const std::size_t keep = FindSlot(raw, "keep");
  const std::size_t listSlot = FindSlot(raw, "nordveil_block_file_free_list");
  ASSERT_NE(listSlot, std::string::npos);
  const std::uint32_t keepFirst = U32(raw, keep + 309);
  const std::size_t listPayload = BlockAt(U32(raw, listSlot + 309)) + 21;

  // The map claims the first block of "keep" is free.
  std::string lying = raw;
  lying[listPayload + 20 + keepFirst] = 0;
  int usedBlocks = 0;
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    usedBlocks = file.GetNumUsedBlocks();
  }

  struct Case {
    const char* what;
    bool changeDirectory;
    bool listRead;
  };
  for (const Case& c : {Case{"digest matches: the list is read, then held against the chains", false, true},
                        Case{"a time text changed: the blocks are scanned", true, false}}) {
    SCOPED_TRACE(c.what);
    std::string bytes = lying;
    if (c.changeDirectory) bytes[keep + 257] = bytes[keep + 257] == 'M' ? 'T' : 'M';
    WriteAll(path, bytes);
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    EXPECT_EQ(file.GetNumUsedBlocks(), c.listRead ? usedBlocks - 1 : usedBlocks);
    // Whether read or scanned, the map the write uses knows the block is
    // in use: the chain of "keep" stays whole.
    ASSERT_TRUE(WriteStream(file, "new", "x"));
    EXPECT_EQ(ReadStream(file, "keep"), Pattern(2500, 7));
    EXPECT_EQ(file.Close(), OvStreamE::Ok);
  }
}

TEST(BlockFileBlocks, GapBlocksFillTheSpaceBeforeABlockWrittenPastTheEnd) {
  TempDir dir;
  const std::string path = dir.File("gap.otp");
  MakeFile(path, {{"a", "1"}, {"b", "2"}});  // directory, two streams, free list: 4 blocks
  ASSERT_EQ(ReadAll(path).size(), 4u * 1024);

  BlockFile file;
  ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  DataBlock block;
  block.number = 7;
  block.used = 1;
  block.usedBytes = 3;
  std::memcpy(block.payload, "xyz", 3);
  ASSERT_EQ(file.WriteDataBlock(block), OvStreamE::Ok);
  EXPECT_EQ(file.GetSize(), 7u * 1024);
  DataBlock back;
  ASSERT_EQ(file.ReadDataBlock(7, back), OvStreamE::Ok);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back.payload), 3), "xyz");
  file.Close();

  const std::string raw = ReadAll(path);
  ASSERT_GE(raw.size(), 7u * 1024);
  for (std::uint32_t gap : {5u, 6u}) {
    const std::size_t at = BlockAt(gap);
    EXPECT_EQ(U32(raw, at), gap);
    EXPECT_EQ(raw[at + 4], 0);
    EXPECT_EQ(std::string(raw.data() + at + 5, 10), std::string("BlockFile\0", 10));
    EXPECT_EQ(U32(raw, at + 15), 0u);
    EXPECT_EQ(raw.substr(at + 19, 1005), std::string(1005, '\0'));
  }
}

TEST(BlockFileBlocks, AllocationTakesTheLowestFreeNumber) {
  TempDir dir;
  BlockFile file;
  ASSERT_EQ(file.Open(dir.File("alloc.otp").c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  auto first = file.NewDirBlock();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->number, 1u);
  ASSERT_EQ(file.WriteDirBlock(*first), OvStreamE::Ok);
  std::vector<DataBlock> blocks(5);
  for (std::uint32_t i = 0; i < 5; ++i) {
    ASSERT_TRUE(file.NewDataBlock(blocks[i]));
    EXPECT_EQ(blocks[i].number, i + 2);
    ASSERT_EQ(file.WriteDataBlock(blocks[i]), OvStreamE::Ok);
  }
  EXPECT_EQ(file.CountUsedBlocks(), 6);
  for (std::uint32_t freed : {2u, 5u}) {
    blocks[freed - 2].used = 0;
    ASSERT_EQ(file.WriteDataBlock(blocks[freed - 2]), OvStreamE::Ok);
  }
  EXPECT_EQ(file.CountUsedBlocks(), 4);
  for (std::uint32_t expected : {2u, 5u, 7u}) {
    auto block = file.NewDataBlock();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->number, expected);
  }
  file.Close();
}

TEST(BlockFileBlocks, ReadingPastTheEndIsStickyUntilClose) {
  TempDir dir;
  const std::string path = dir.File("pastend.otp");
  MakeFile(path, {{"a", "1"}, {"b", "2"}});
  BlockFile file;
  ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  DataBlock block;
  EXPECT_EQ(file.ReadDataBlock(5, block), OvStreamE::PastEnd);
  EXPECT_EQ(file.ReadDataBlock(2, block), OvStreamE::PastEnd);
  EXPECT_EQ(file.WriteDataBlock(block), OvStreamE::PastEnd);
  EXPECT_EQ(file.CreateEntry("c"), nullptr);
  file.Close();
  EXPECT_EQ(file.GetStatus(), OvStreamE::NotOpen);
  ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  EXPECT_EQ(file.ReadDataBlock(2, block), OvStreamE::Ok);
}

TEST(BlockFileBlocks, ReadOnlyFileRefusesEveryWrite) {
  TempDir dir;
  const std::string path = dir.File("ro.otp");
  MakeFile(path, {{"a", "1"}});
  const std::string before = ReadAll(path);
  BlockFile file;
  ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
  EXPECT_EQ(file.CreateEntry("b"), nullptr);
  EXPECT_FALSE(file.DeleteStream("a"));
  DataBlock block;
  ASSERT_EQ(file.ReadDataBlock(2, block), OvStreamE::Ok);
  EXPECT_EQ(file.WriteDataBlock(block), OvStreamE::Failed);
  file.Close();
  EXPECT_EQ(ReadAll(path), before);
}

TEST(BlockFileDirectory, MissingPathOpensAsAnEmptyFile) {
  for (OvStreamE::OpenMode mode : {OvStreamE::ReadWrite, OvStreamE::ReadOnly}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    const std::string path = dir.File("new.otp");
    BlockFile file;
    ASSERT_EQ(file.Open(path.c_str(), mode), OvStreamE::Ok);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(file.CountEntries(), 0);
    EXPECT_EQ(file.CountUsedBlocks(), 0);
    unsigned long cursor = 0xFFFFFFFFul;
    EXPECT_EQ(file.GetNextEntry(cursor), nullptr);
    if (mode == OvStreamE::ReadWrite) {
      DirEntry* entry = file.CreateEntry("first");
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->firstBlock, 2u);
      EXPECT_EQ(file.CountUsedBlocks(), 2);
    }
    EXPECT_EQ(file.Close(), OvStreamE::Ok);
    const std::string raw = ReadAll(path);
    if (mode == OvStreamE::ReadOnly) {
      EXPECT_TRUE(raw.empty());
    } else {
      ASSERT_GE(raw.size(), 2048u);
      EXPECT_EQ(U32(raw, 0), 1u);
      EXPECT_STREQ(raw.c_str() + 19, "first");
    }
  }
}

TEST(BlockFileDirectory, SlotsAreReusedFromTheLastDirectoryBlockWithOne) {
  TempDir dir;
  BlockFile file;
  ASSERT_EQ(file.Open(dir.File("slots.otp").c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  std::vector<DirEntry*> entries;
  for (const char* name : {"e0", "e1", "e2", "e3", "e4"}) entries.push_back(file.CreateEntry(name));
  for (DirEntry* e : entries) ASSERT_NE(e, nullptr);
  // A slot free in each directory block: the later block's slot is taken.
  ASSERT_TRUE(file.DeleteEntry(entries[1]));
  ASSERT_TRUE(file.DeleteEntry(entries[3]));
  EXPECT_EQ(file.CountEntries(), 3);
  DirEntry* reused = file.CreateEntry("again");
  EXPECT_EQ(reused, entries[3]);
  DirEntry* more = file.CreateEntry("more");
  EXPECT_EQ(more, entries[4] + 1) << "the second block's last slot";
  DirEntry* back = file.CreateEntry("back");
  EXPECT_EQ(back, entries[1]) << "only the first block has a free slot";
  // All slots in use: a third directory block.
  DirEntry* third = file.CreateEntry("third");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(file.CountEntries(), 7);

  // Enumeration: directory order, free slots skipped.
  ASSERT_TRUE(file.DeleteStream("more"));
  std::vector<std::string> names;
  unsigned long cursor = 0xFFFFFFFFul;
  for (DirEntry* e = file.GetNextEntry(cursor); e; e = file.GetNextEntry(cursor)) names.push_back(e->name);
  EXPECT_EQ(names, (std::vector<std::string>{"e0", "back", "e2", "again", "e4", "third"}));
  file.Close();
}

TEST(BlockFileDirectory, NamesCompareWithoutCaseAndLongNamesAreRefused) {
  TempDir dir;
  BlockFile file;
  ASSERT_EQ(file.Open(dir.File("names.otp").c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  ASSERT_NE(file.CreateEntry("Model.Data"), nullptr);
  EXPECT_NE(file.FindEntry("MODEL.data"), nullptr);
  EXPECT_EQ(file.FindEntry("Model.Dat"), nullptr);
  EXPECT_EQ(file.FindEntry(nullptr), nullptr);
  EXPECT_NE(file.CreateEntry(std::string(256, 'n').c_str()), nullptr);
  EXPECT_EQ(file.CreateEntry(std::string(257, 'n').c_str()), nullptr);
  EXPECT_EQ(file.CountEntries(), 2);
  EXPECT_FALSE(file.DeleteStream("no such"));
  file.Close();
}

// Damaged files are refused with Failed, never crash, and are left as
// they were.
TEST(BlockFileOpen, DamagedFilesAreRefusedAndLeftAsTheyWere) {
  TempDir dir;
  const std::string good = dir.File("good.otp");
  MakeFile(good, {{"a", Pattern(1500, 1)}, {"b", Pattern(20, 2)}});
  const std::string raw = ReadAll(good);
  const std::uint32_t blocks = static_cast<std::uint32_t>(raw.size() / 1024);

  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"1025 bytes", std::string(raw).append(1, '\0').substr(0, 1025)});
  cases.push_back({"truncated inside a block", raw.substr(0, raw.size() - 100)});
  {
    std::string b = raw;
    b[7] = 'X';
    cases.push_back({"bad tag of block 1", b});
  }
  {
    std::string b = raw;
    b[970] = 'X';
    cases.push_back({"no file tag", b});
  }
  {
    std::string b = raw;
    PutU32(b, 15, blocks + 5);
    cases.push_back({"directory chain past the end", b});
  }
  {
    std::string b = raw;
    PutU32(b, 15, 1);
    cases.push_back({"directory chain loops", b});
  }
  {
    std::string b = raw;
    PutU32(b, 0, 9);
    cases.push_back({"block 1 names another number", b});
  }
  {
    // A later block with a wrong number, found by the scan that a changed
    // directory forces.
    std::string b = raw;
    b[19 + 257] = 'Q';
    PutU32(b, BlockAt(3), 77);
    cases.push_back({"scan meets a wrong block number", b});
  }
  {
    std::string b = raw;
    b[19 + 257] = 'Q';
    b[BlockAt(blocks) + 6] = 'x';
    cases.push_back({"scan meets a wrong tag", b});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("bad.otp");
    WriteAll(path, c.bytes);
    for (OvStreamE::OpenMode mode : {OvStreamE::ReadWrite, OvStreamE::ReadOnly}) {
      BlockFile file;
      const OvStreamE::Status opened = file.Open(path.c_str(), mode);
      if (std::string(c.what).rfind("scan", 0) == 0 && mode == OvStreamE::ReadOnly) {
        // No map is built for a read-only file, so the scan does not run.
        EXPECT_EQ(opened, OvStreamE::Ok);
      } else {
        EXPECT_EQ(opened, OvStreamE::Failed);
        EXPECT_FALSE(file.IsOpen());
      }
      file.Close();
      EXPECT_EQ(ReadAll(path), c.bytes);
    }
    CompoundFile handle;
    if (std::string(c.what).rfind("scan", 0) != 0) {
      EXPECT_EQ(handle.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::NotOpen);
      EXPECT_EQ(handle.GetStatus(), OvStreamE::NotOpen);
    }
  }
}

// Chains read from the file are checked: a stream whose chain loops or runs
// into the directory is never read round and round, written in place,
// deleted in part or written over the directory; data that lies before the
// fault can still be read, and the file's other streams stay usable.
TEST(BlockFileOpen, DamagedChainsFailWithoutHangingOrTouchingTheDirectory) {
  TempDir dir;
  const std::string path = dir.File("chain.otp");
  MakeFile(path, {{"loop", Pattern(3000, 1)}, {"intodir", Pattern(10, 2)}});
  std::string raw = ReadAll(path);
  const std::size_t loop = FindSlot(raw, "loop");
  const std::size_t intodir = FindSlot(raw, "intodir");
  const auto chain = Chain(raw, U32(raw, loop + 309));
  ASSERT_EQ(chain.size(), 3u);
  PutU32(raw, BlockAt(chain[2]) + 15, chain[0]);  // last block back to the first
  PutU32(raw, intodir + 309, 1);                   // first block is the directory
  WriteAll(path, raw);

  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    EXPECT_EQ(ReadStream(file, "loop"), Pattern(3000, 1));  // the loop starts past the data
    EXPECT_EQ(std::unique_ptr<std::iostream>(file.GetIOStream("loop", "r+b")), nullptr);
    EXPECT_FALSE(file.DeleteCFFile("loop"));
    EXPECT_EQ(file.GetStatus(), OvStreamE::Ok);
    EXPECT_TRUE(file.Exists("loop"));
    file.Close();
  }
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    EXPECT_FALSE(file.DeleteCFFile("intodir"));
    file.Close();
  }
  const std::string after = ReadAll(path);
  EXPECT_EQ(after.substr(0, 1024), raw.substr(0, 1024));
}

// Streams written side by side lie in alternating blocks, a stream written
// after another was shortened takes the freed blocks out of order, and
// reads follow writes in the same open file: every stream reads back as
// written, in the open file and after it is opened again.
TEST(BlockFileLayout, ChainsOutOfOrderReadBackWhileTheFileIsOpenAndAfter) {
  TempDir dir;
  const std::string path = dir.File("interleaved.otp");
  std::map<std::string, std::string> want = {{"a", Pattern(9 * 1003 + 11, 21)}, {"b", Pattern(7 * 1003, 22)}};
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    {
      std::unique_ptr<std::iostream> a(file.GetIOStream("a", "wb")), b(file.GetIOStream("b", "wb"));
      ASSERT_TRUE(a && b);
      for (std::size_t at = 0; at < want["a"].size() || at < want["b"].size(); at += 1003)
        for (const auto& [s, name] : {std::pair<std::iostream*, const char*>{a.get(), "a"}, {b.get(), "b"}}) {
          const std::string& bytes = want[name];
          if (at >= bytes.size()) continue;
          s->write(bytes.data() + at, static_cast<std::streamsize>(std::min<std::size_t>(1003, bytes.size() - at)));
          s->flush();
        }
      ASSERT_TRUE(a->good() && b->good());
    }
    for (const auto& [name, bytes] : want) EXPECT_EQ(ReadStream(file, name.c_str()), bytes) << name;
    // "a" again, shorter: its blocks are freed and "c" takes them, lowest
    // first, between blocks of "b".
    want["a"] = Pattern(2 * 1003 + 5, 23);
    ASSERT_TRUE(WriteStream(file, "a", want["a"]));
    want["c"] = Pattern(12 * 1003 + 1, 24);
    ASSERT_TRUE(WriteStream(file, "c", want["c"]));
    for (const auto& [name, bytes] : want) EXPECT_EQ(ReadStream(file, name.c_str()), bytes) << name;
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
  }
  const std::string raw = ReadAll(path);
  const auto chainOfB = Chain(raw, U32(raw, FindSlot(raw, "b") + 309));
  ASSERT_GE(chainOfB.size(), 2u);
  EXPECT_NE(chainOfB[1], chainOfB[0] + 1) << "the blocks of the streams written side by side alternate";
  CompoundFile again;
  ASSERT_EQ(again.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
  for (const auto& [name, bytes] : want) EXPECT_EQ(ReadStream(again, name.c_str()), bytes) << name;
}

// A loop that a chain enters only after running forward through blocks in
// order (the blocks then marked as met only from its first step back), and
// one that closes on a block in the middle: both are found, the data before
// the fault still reads, and the stream is neither written in place nor freed.
TEST(BlockFileOpen, LoopsEnteredAfterARunInOrderAreFound) {
  struct Case {
    const char* what;
    std::size_t from;  // the block whose link is bent
    std::size_t to;    // back to this block of the chain
  };
  for (const Case& c : {Case{"last to middle", 5, 2}, Case{"middle to itself", 3, 3}, Case{"last to first", 5, 0}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File("bent.otp");
    MakeFile(path, {{"bent", Pattern(5 * 1003 + 7, 3)}, {"other", Pattern(20, 4)}});
    std::string raw = ReadAll(path);
    const std::size_t slot = FindSlot(raw, "bent");
    const auto chain = Chain(raw, U32(raw, slot + 309));
    ASSERT_EQ(chain.size(), 6u);
    ASSERT_EQ(chain[5], chain[0] + 5) << "a stream written in one go lies in blocks in order";
    PutU32(raw, BlockAt(chain[c.from]) + 15, chain[c.to]);
    // The size claims the blocks up to the bent one; beyond, the loop.
    PutU32(raw, slot + 313, static_cast<std::uint32_t>(c.from * 1003 + 1));
    WriteAll(path, raw);
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    EXPECT_EQ(ReadStream(file, "bent"), Pattern(5 * 1003 + 7, 3).substr(0, c.from * 1003 + 1));
    EXPECT_EQ(std::unique_ptr<std::iostream>(file.GetIOStream("bent", "r+b")), nullptr);
    EXPECT_FALSE(file.DeleteCFFile("bent"));
    EXPECT_EQ(ReadStream(file, "other"), Pattern(20, 4));
    EXPECT_EQ(file.GetStatus(), OvStreamE::Ok);
  }
}

// A reader that looks at the end of a stream first and then moves about in
// it (as the readers of stored records do) gets the bytes at each position,
// on a chain in order and on chains whose blocks alternate with another
// stream's, and also while it writes on after reading (r+b).
TEST(BlockFileLayout, SeeksFarAndBackReadTheBytesAtEachPosition) {
  TempDir dir;
  const std::string path = dir.File("seeks.otp");
  const std::string inOrder = Pattern(40 * 1003 + 17, 31);
  const std::string a = Pattern(30 * 1003 + 5, 32), b = Pattern(30 * 1003 + 9, 33);
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_TRUE(WriteStream(file, "inorder", inOrder));
    std::unique_ptr<std::iostream> sa(file.GetIOStream("a", "wb")), sb(file.GetIOStream("b", "wb"));
    ASSERT_TRUE(sa && sb);
    for (std::size_t at = 0; at < a.size() || at < b.size(); at += 1003) {
      if (at < a.size()) sa->write(a.data() + at, static_cast<std::streamsize>(std::min<std::size_t>(1003, a.size() - at)));
      if (at < b.size()) sb->write(b.data() + at, static_cast<std::streamsize>(std::min<std::size_t>(1003, b.size() - at)));
      sa->flush();
      sb->flush();
    }
    ASSERT_TRUE(sa->good() && sb->good());
    sa.reset();
    sb.reset();
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
  }
  const auto readAt = [](std::istream& s, std::size_t at, std::size_t n) {
    std::string out(n, '\0');
    s.clear();
    s.seekg(static_cast<std::streamoff>(at));
    s.read(out.data(), static_cast<std::streamsize>(n));
    out.resize(static_cast<std::size_t>(s.gcount()));
    return out;
  };
  for (const OvStreamE::OpenMode mode : {OvStreamE::ReadOnly, OvStreamE::ReadWrite}) {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), mode), OvStreamE::Ok);
    for (const auto& [name, bytes] : {std::pair<const char*, const std::string*>{"inorder", &inOrder}, {"a", &a}, {"b", &b}}) {
      SCOPED_TRACE(name);
      std::unique_ptr<std::iostream> s(file.GetIOStream(name, "rb"));
      ASSERT_TRUE(s);
      const std::size_t size = bytes->size();
      for (const std::size_t at : {size - 10, std::size_t{0}, size / 2, std::size_t{1003}, size - 1003, std::size_t{2005}, size - 1})
        EXPECT_EQ(readAt(*s, at, 1500), bytes->substr(at, 1500)) << "at " << at;
    }
    if (mode == OvStreamE::ReadWrite) {
      std::unique_ptr<std::iostream> s(file.GetIOStream("a", "r+b"));
      ASSERT_TRUE(s);
      EXPECT_EQ(readAt(*s, a.size() - 3, 3), a.substr(a.size() - 3));
      const std::string more = Pattern(2500, 34);
      s->clear();
      s->seekp(0, std::ios::end);
      s->write(more.data(), static_cast<std::streamsize>(more.size()));
      s->flush();
      EXPECT_EQ(readAt(*s, a.size() - 1003, 4000), (a + more).substr(a.size() - 1003, 4000));
      s.reset();
      EXPECT_EQ(ReadStream(file, "a"), a + more);
      EXPECT_EQ(ReadStream(file, "b"), b);
    }
  }
}

// Many streams changed in a long run of replacements, appends, overwrites
// in the middle, reads and deletions in one open file (so that reads follow
// writes, chains grow out of order and freed blocks are taken again), the
// file closed and opened again now and then, and once enciphered: every
// stream reads back as a plain model of it says, at every step.
TEST(BlockFileLayout, ALongRunOfChangesReadsBackAsItsModelSays) {
  TempDir dir;
  const std::string path = dir.File("run.otp");
  std::map<std::string, std::string> model;
  Choices choices(12345u);
  const auto next = [&choices](std::uint32_t below) { return choices.Below(below); };
  for (int round = 0; round < 4; ++round) {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    if (round == 3) {
      ASSERT_EQ(file.Encrypt("a password"), OvStreamE::Ok);
    }
    for (int step = 0; step < 120; ++step) {
      const std::string name = "s" + std::to_string(next(6));
      const std::uint32_t action = next(5);
      SCOPED_TRACE(testing::Message() << "round " << round << ", step " << step << ", " << name << ", action " << action);
      std::string& want = model[name];
      if (action == 0 || !file.Exists(name.c_str())) {
        want = Pattern(next(4) == 0 ? next(40) : next(9000), choices.Seed());
        ASSERT_TRUE(WriteStream(file, name.c_str(), want));
      } else if (action == 1 || action == 2) {
        // Append (1) or overwrite from a position inside (2).
        std::unique_ptr<std::iostream> s(file.GetIOStream(name.c_str(), "r+b"));
        ASSERT_TRUE(s);
        const std::size_t at = action == 1 ? want.size() : next(static_cast<std::uint32_t>(want.size()) + 1);
        const std::string bytes = Pattern(next(3000), choices.Seed());
        s->seekp(static_cast<std::streamoff>(at));
        s->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        s->flush();
        ASSERT_TRUE(s->good());
        want.replace(at, std::min(bytes.size(), want.size() - at), bytes);
      } else if (action == 3) {
        ASSERT_TRUE(file.DeleteCFFile(name.c_str()));
        model.erase(name);
        continue;
      }
      for (const auto& [other, bytes] : model) ASSERT_EQ(ReadStream(file, other.c_str()), bytes) << other;
    }
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
    CompoundFile again;
    ASSERT_EQ(again.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
    if (again.IsEncrypted()) {
      ASSERT_TRUE(again.SetPassword("a password"));
    }
    for (const auto& [name, bytes] : model) EXPECT_EQ(ReadStream(again, name.c_str()), bytes) << name;
  }
}

// Long chains have their headers looked at through a mapping of the file a
// MB at a time rather than through the file stream: the faults the walk
// finds are found there too, past the first blocks and past a window's end,
// and a stream written in the open file is seen whole before it is flushed
// by anything but the walk itself.
TEST(BlockFileOpen, FaultsDeepInLongChainsAreFound) {
  // 4,300 blocks: longer than several windows of 1 MB.
  const std::size_t blocks = 4300;
  const std::string bytes = Pattern(blocks * 1003 - 17, 7);
  struct Case {
    const char* what;
    std::size_t block;  // the chain's block whose header is spoilt
    int how;            // 0 link back to the first, 1 link into the directory, 2 wrong number, 3 wrong tag,
                        // 4 link past the end of the file
  };
  for (const Case& c : {Case{"loop after the stream's first blocks", 200, 0}, Case{"loop past the first window", 1100, 0},
                        Case{"into the directory", 3000, 1}, Case{"wrong number", 90, 2},
                        Case{"wrong number past a window", 4200, 2}, Case{"wrong tag", 1500, 3},
                        Case{"past the end", 4299, 4}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File("long.otp");
    MakeFile(path, {{"long", bytes}, {"other", Pattern(30, 8)}});
    std::string raw = ReadAll(path);
    const std::size_t slot = FindSlot(raw, "long");
    const auto chain = Chain(raw, U32(raw, slot + 309));
    ASSERT_EQ(chain.size(), blocks);
    {
      // Sound, it reads back whole and can be opened for writing.
      CompoundFile file;
      ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
      EXPECT_EQ(ReadStream(file, "long"), bytes);
      EXPECT_NE(std::unique_ptr<std::iostream>(file.GetIOStream("long", "r+b")), nullptr);
    }
    const std::size_t at = BlockAt(chain[c.block]);
    switch (c.how) {
      case 0: PutU32(raw, at + 15, chain[0]); break;
      case 1: PutU32(raw, at + 15, 1); break;
      case 2: PutU32(raw, at, chain[c.block] + 1); break;
      case 3: raw[at + 5] = 'X'; break;
      default: PutU32(raw, at + 15, static_cast<std::uint32_t>(raw.size() / 1024 + 10)); break;
    }
    WriteAll(path, raw);
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    // A spoilt header within the stored size: the stream is not read at all.
    // A spoilt link of the block that holds the last bytes: the data reads,
    // but the stream is not written in place.
    const bool dataIntact = c.how != 2 && c.how != 3 && c.block == blocks - 1;
    if (dataIntact)
      EXPECT_EQ(ReadStream(file, "long"), bytes);
    else
      EXPECT_EQ(std::unique_ptr<std::iostream>(file.GetIOStream("long", "rb")), nullptr);
    EXPECT_EQ(std::unique_ptr<std::iostream>(file.GetIOStream("long", "r+b")), nullptr);
    EXPECT_FALSE(file.DeleteCFFile("long"));
    EXPECT_EQ(ReadStream(file, "other"), Pattern(30, 8));
    EXPECT_EQ(file.GetStatus(), OvStreamE::Ok);
  }

  // Written and read back in one open file, without a close between.
  TempDir dir;
  const std::string path = dir.File("fresh.otp");
  CompoundFile file;
  ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  ASSERT_TRUE(WriteStream(file, "first", Pattern(300 * 1003, 9)));
  ASSERT_TRUE(WriteStream(file, "long", bytes));
  EXPECT_EQ(ReadStream(file, "long"), bytes);
  EXPECT_EQ(ReadStream(file, "first"), Pattern(300 * 1003, 9));
  EXPECT_NE(std::unique_ptr<std::iostream>(file.GetIOStream("long", "r+b")), nullptr);
  EXPECT_EQ(file.Close(), OvStreamE::Ok);
}
