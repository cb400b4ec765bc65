// The compound file handle: sharing one open file among handles, streams
// opened by name and mode, and password encipherment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "CompoundTestSupport.h"
#include "streams/compound/BlockFile.h"
#include "streams/compound/CompoundFile.h"
#include "streams/compound/CompoundFileServer.h"
#include "utilities/crypto/BlowFish.h"
#include "utilities/crypto/MD5.h"
#include "utilities/files/ShFStream.h"

using namespace compoundtest;

namespace {

// Counts the live server objects in the whole process. Tests compare it with a value taken at
// their start, so servers that are alive for other reasons do not disturb them.
int OpenServers() { return GetNumberOfObjects(CompoundFileServer::GetClassID()); }

// True while some holder keeps the file from others.
bool IsHeld(const std::string& path) {
  // The probe asks for reading only and shares both ways, so on an existing file it fails when a
  // holder denies access. A missing file would fail as well, so the path must exist. The probe
  // closes itself on return.
  ShFStream probe;
  probe.open(path.c_str(), static_cast<int>(std::ios_base::in | std::ios_base::binary),
             ShFStream::ShareReadWrite);
  return probe.fail();
}

}  // namespace

TEST(CompoundFileHandle, SpellingsOfOnePathShareOneServer) {
  TempDir dir;
  const std::string path = dir.File("shared.otp");
  std::filesystem::create_directory(dir.File("sub"));
  // The link points to a file that does not exist until the first Open creates it.
  std::filesystem::create_symlink(path, dir.File("sub/link.otp"));
  const int before = OpenServers();

  CompoundFile first;
  ASSERT_EQ(first.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  ASSERT_TRUE(WriteStream(first, "data", "shared bytes"));

  // Some of the spellings are relative, so the working directory has to be the temporary one while
  // they are opened. It is put back afterwards for the tests that follow.
  const std::string cwd = std::filesystem::current_path().string();
  ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
  // The spellings cover a bare name, a dot, a step up out of a subfolder, a symbolic link, a
  // doubled slash and a backslash used as separator.
  const std::vector<std::string> spellings = {"shared.otp", "./shared.otp", "sub/../shared.otp",
                                              dir.File("sub/link.otp"), dir.Path() + "//shared.otp",
                                              dir.Path() + "\\shared.otp"};
  std::vector<CompoundFile> others(spellings.size());
  for (std::size_t i = 0; i < spellings.size(); ++i) {
    SCOPED_TRACE(spellings[i]);
    ASSERT_EQ(others[i].Open(spellings[i].c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    // The reported name is that of the shared file and does not echo the spelling passed to Open.
    EXPECT_STREQ(others[i].GetCompoundFileName(), first.GetCompoundFileName());
    EXPECT_EQ(ReadStream(others[i], "data"), "shared bytes");
  }
  ASSERT_EQ(::chdir(cwd.c_str()), 0);
  // Seven handles are open here, first and the six others, but the count has grown by one server.
  EXPECT_EQ(OpenServers(), before + 1);

  // Closing one handle leaves the others working; the file closes with the last.
  EXPECT_EQ(first.Close(), OvStreamE::Ok);
  EXPECT_EQ(first.GetStatus(), OvStreamE::NotOpen);
  EXPECT_TRUE(WriteStream(others[0], "more", "after close"));
  EXPECT_TRUE(IsHeld(path));
  for (CompoundFile& other : others) EXPECT_EQ(other.Close(), OvStreamE::Ok);
  EXPECT_EQ(OpenServers(), before);
  EXPECT_FALSE(IsHeld(path));

  // With the last handle closed the server is gone, so this Open has to find the bytes on disk.
  CompoundFile again;
  ASSERT_EQ(again.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
  EXPECT_EQ(ReadStream(again, "more"), "after close");
}

TEST(CompoundFileHandle, NamesDifferingInCaseAreDifferentFiles) {
  TempDir dir;
  CompoundFile lower, upper;
  ASSERT_EQ(lower.Open(dir.File("case.otp").c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  ASSERT_EQ(upper.Open(dir.File("CASE.otp").c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  ASSERT_TRUE(WriteStream(lower, "x", "lower"));
  // Had both names led to one server, the stream written through lower would be visible through
  // upper.
  EXPECT_FALSE(upper.Exists("x"));
}

TEST(CompoundFileHandle, CopiesAndStreamsHoldTheFileOpen) {
  TempDir dir;
  const std::string path = dir.File("refs.otp");
  const int before = OpenServers();
  std::unique_ptr<std::iostream> stream;
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    CompoundFile copy(file);
    CompoundFile assigned;
    // Assigning to a handle that was never opened makes it one more holder of the same server,
    // just as the copy constructor does.
    assigned = copy;
    EXPECT_EQ(OpenServers(), before + 1);
    stream.reset(file.GetIOStream("late", "wb"));
    ASSERT_TRUE(stream);
    // Each Close gives up that handle's own hold and reports Ok, although the stream keeps the
    // file open beyond all three.
    EXPECT_EQ(file.Close(), OvStreamE::Ok);
    EXPECT_EQ(copy.Close(), OvStreamE::Ok);
    EXPECT_EQ(assigned.Close(), OvStreamE::Ok);
  }
  EXPECT_EQ(OpenServers(), before + 1) << "the stream still uses the file";
  stream->write("written late", 12);
  // Deleting the stream releases the last hold, which closes the file. The read below then gets
  // the 12 bytes from disk.
  stream.reset();
  EXPECT_EQ(OpenServers(), before);
  CompoundFile check;
  ASSERT_EQ(check.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
  EXPECT_EQ(ReadStream(check, "late"), "written late");
}

TEST(CompoundFileHandle, FirstOpenerDecidesTheMode) {
  TempDir dir;
  const std::string path = dir.File("mode.otp");
  {
    // This handle must be gone before the reader opens the file, or it would count as the first
    // opener and the file would stay writable.
    CompoundFile make;
    ASSERT_EQ(make.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_TRUE(WriteStream(make, "s", "content"));
  }
  CompoundFile reader, writer;
  ASSERT_EQ(reader.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
  // Open answers Ok even though writing was asked for and not granted. A caller that means to
  // write has to ask IsReadOnly.
  ASSERT_EQ(writer.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  EXPECT_TRUE(writer.IsReadOnly());
  EXPECT_EQ(writer.GetIOStream("s", "wb"), nullptr);
  EXPECT_FALSE(writer.DeleteCFFile("s"));
  EXPECT_EQ(ReadStream(writer, "s"), "content");
}

TEST(CompoundFileHandle, StreamsByNameAndMode) {
  TempDir dir;
  CompoundFile file;
  ASSERT_EQ(file.Open(dir.File("modes.otp").c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  ASSERT_TRUE(WriteStream(file, "Existing.Stream", Pattern(4000, 3)));
  // A block carries 1003 bytes of payload, so 4000 bytes take four blocks (3 * 1003 = 3009, with
  // 991 left for the fourth).
  const int usedWithOld = file.GetNumUsedBlocks();

  struct Case {
    const char* name;
    const char* mode;
    bool given;
  };
  // Names match without regard to case. Both "rb" and "r+b" need an existing stream, appending is
  // not offered, and an empty or null name or mode gives null.
  const Case cases[] = {
      {"Existing.Stream", "rb", true},  {"EXISTING.stream", "rb", true}, {"missing", "rb", false},
      {"Existing.Stream", "r+b", true}, {"missing", "r+b", false},       {"", "rb", false},
      {nullptr, "rb", false},           {"Existing.Stream", "ab", false}, {"Existing.Stream", "", false},
      {"Existing.Stream", nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name ? c.name : "<null>") + " " + (c.mode ? c.mode : "<null>"));
    std::unique_ptr<std::iostream> s(file.GetIOStream(c.name, c.mode));
    EXPECT_EQ(s != nullptr, c.given);
  }
  EXPECT_TRUE(file.Exists("existing.STREAM"));
  // The whole name has to match; a leading part is not enough.
  EXPECT_FALSE(file.Exists("existing"));
  // The refused requests above, "missing" with "r+b" among them, must not have added an entry.
  EXPECT_EQ(file.GetNumDirEntrys(), 1);

  // "wb" on an existing stream replaces it: the old blocks become free.
  {
    std::unique_ptr<std::iostream> s(file.GetIOStream("existing.stream", "wb"));
    ASSERT_TRUE(s);
  }
  EXPECT_EQ(ReadStream(file, "Existing.Stream"), "");
  EXPECT_EQ(file.GetNumDirEntrys(), 1);
  // An empty stream still keeps one block, so replacing four blocks frees three.
  EXPECT_EQ(file.GetNumUsedBlocks(), usedWithOld - 3);

  // A stream asked for without binary mode is bad from the start.
  std::unique_ptr<std::iostream> text(file.GetIOStream("Existing.Stream", "r"));
  // Unlike the refused modes, "r" gives a stream object, so a null check alone does not reveal the
  // failure.
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->bad());
  EXPECT_TRUE(file.DeleteCFFile("EXISTING.STREAM"));
  EXPECT_FALSE(file.DeleteCFFile("EXISTING.STREAM"));
}

TEST(CompoundFileHandle, HandleThatIsNotOpenAnswersWithDefaults) {
  CompoundFile file;
  // The enumeration calls take a cursor even on a closed handle, and have to answer null whatever
  // it holds.
  unsigned long cursor = 5;
  EXPECT_EQ(file.Close(), OvStreamE::NotOpen);
  EXPECT_EQ(file.GetStatus(), OvStreamE::NotOpen);
  EXPECT_FALSE(file.IsReadOnly());
  EXPECT_EQ(file.GetCompoundFileName(), nullptr);
  EXPECT_EQ(file.GetFirstDirEntry(&cursor), nullptr);
  EXPECT_EQ(file.GetNextDirEntry(&cursor), nullptr);
  EXPECT_EQ(file.GetFirstDirName(&cursor), nullptr);
  EXPECT_EQ(file.GetNextDirName(&cursor), nullptr);
  EXPECT_EQ(file.GetNumDirEntrys(), 0);
  EXPECT_EQ(file.GetNumUsedBlocks(), 0);
  EXPECT_FALSE(file.Exists("x"));
  EXPECT_FALSE(file.DeleteCFFile("x"));
  EXPECT_EQ(file.GetIOStream("x", "wb"), nullptr);
  EXPECT_FALSE(file.IsEncrypted());
  EXPECT_EQ(file.Encrypt("pw"), OvStreamE::NotOpen);
  EXPECT_EQ(file.Decrypt(), OvStreamE::NotOpen);
  // With nothing enciphered there is no password to fail, so the answer is true, as it is for an
  // open plain file.
  EXPECT_TRUE(file.SetPassword("pw"));
  // Flush has no result to check; the call just has to return on a closed handle.
  file.Flush();
}

TEST(CompoundFileHandle, EnumerationListsEveryStreamOnceInDirectoryOrder) {
  TempDir dir;
  const std::string path = dir.File("list.otp");
  std::vector<std::string> names;
  for (int i = 0; i < 8; ++i) names.push_back("stream" + std::to_string(i));
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    for (const auto& n : names) ASSERT_TRUE(WriteStream(file, n.c_str(), n));
    // Frees a slot in the first directory block, so that a free slot there competes with the one
    // at the end when the free list gets its entry.
    ASSERT_TRUE(file.DeleteCFFile("stream1"));
  }
  names.erase(names.begin() + 1);
  CompoundFile file;
  ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
  std::vector<std::string> seen;
  unsigned long cursor = 0;
  // The cursor carries the position from one call to the next, and null ends the walk.
  for (const char* n = file.GetFirstDirName(&cursor); n; n = file.GetNextDirName(&cursor)) seen.push_back(n);
  // The free-list stream took the free slot of the last directory block
  // that had one, not the slot freed in the first.
  std::vector<std::string> expected = names;
  // A directory block has three slots. The eight streams fill two blocks and two slots of the
  // third, so the free list takes the ninth slot and is listed last.
  expected.push_back("nordveil_block_file_free_list");
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(file.GetNumDirEntrys(), static_cast<int>(expected.size()));
  const DirEntry* entry = file.GetFirstDirEntry(&cursor);
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->name, "stream0");
  // Each stream holds its own name as content, and "stream0" is seven bytes long.
  EXPECT_EQ(entry->size, 7u);
}

// ---------------------------------------------------------------------------
// Encipherment

namespace {

// The sizes sit at the edges of the cipher rule: 5 rounds up to 8, 1001 and 1003 hit the limit of
// 1000, 5000 spreads over five blocks (4 * 1003 = 4012, with 988 left), and an empty stream has
// nothing to encipher.
struct CipherFixture {
  TempDir dir;
  std::string path = dir.File("secret.otp");
  std::vector<std::pair<std::string, std::string>> streams = {{"five", Pattern(5, 11)},
                                                               {"s1001", Pattern(1001, 12)},
                                                               {"s1003", Pattern(1003, 13)},
                                                               {"big", Pattern(5000, 14)},
                                                               {"empty", ""}};
  // The handle closes when Make returns, so tests can read the finished file from disk afterwards.
  void Make() {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    for (const auto& [name, bytes] : streams) ASSERT_TRUE(WriteStream(file, name.c_str(), bytes));
  }
};

}  // namespace

TEST(CompoundFileCipher, EncipheredFileNeedsTheRightPassword) {
  CipherFixture f;
  f.Make();
  const std::string plain = ReadAll(f.path);
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(f.path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    EXPECT_FALSE(file.IsEncrypted());
    EXPECT_TRUE(file.SetPassword("anything")) << "a plain file takes any password";
    EXPECT_FALSE(file.IsEncrypted());
    ASSERT_EQ(file.Encrypt("Secret"), OvStreamE::Ok);
    EXPECT_TRUE(file.IsEncrypted());
    // The handle that enciphered the file goes on reading without SetPassword, since the key stays
    // in use after Encrypt.
    for (const auto& [name, bytes] : f.streams) EXPECT_EQ(ReadStream(file, name.c_str()), bytes) << name;
  }
  EXPECT_EQ(f.dir.CountFiles(), 1) << "no copy left beside the file";

  const std::string raw = ReadAll(f.path);
  // Enciphering does not change any length, so blocks keep their size and place.
  EXPECT_EQ(raw.size(), plain.size());
  // The marks stand at the end of the first directory block: the 16-byte digest of the password at
  // 1006 to 1021, then the flags at 1022, whose low bit says that the file is enciphered.
  EXPECT_EQ(U16(raw, 1022) & 1, 1);
  EXPECT_EQ(raw.substr(1006, 16), std::string(reinterpret_cast<const char*>(MD5("Secret").GetRawDigest()), 16));
  // Names and sizes stay readable.
  for (const auto& [name, bytes] : f.streams) {
    const std::size_t slot = FindSlot(raw, name);
    ASSERT_NE(slot, std::string::npos) << name;
    // The stream size is at offset 313 of a slot, right after the four-byte number of its first
    // block at 309. Both must stay readable, or a file could not be listed before its password is
    // given.
    EXPECT_EQ(U32(raw, slot + 313), bytes.size());
  }

  CompoundFile file;
  ASSERT_EQ(file.Open(f.path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  EXPECT_TRUE(file.IsEncrypted());
  EXPECT_EQ(ReadStream(file, "big"), "<bad>");
  // Opening the file succeeds without a password. The need for one shows in the status after a
  // read has been refused.
  EXPECT_EQ(file.GetStatus(), OvStreamE::NeedPassword);
  // The password is compared by its exact bytes, so case counts. A wrong one leaves the status as
  // it was, and the right one sets it back to Ok.
  EXPECT_FALSE(file.SetPassword("secret"));
  EXPECT_FALSE(file.SetPassword(""));
  EXPECT_EQ(file.GetStatus(), OvStreamE::NeedPassword);
  EXPECT_TRUE(file.SetPassword("Secret"));
  EXPECT_EQ(file.GetStatus(), OvStreamE::Ok);
  for (const auto& [name, bytes] : f.streams) EXPECT_EQ(ReadStream(file, name.c_str()), bytes) << name;
  // New streams are enciphered as they are written.
  ASSERT_TRUE(WriteStream(file, "later", Pattern(2100, 15)));
  // Without this Close the next handle would join the open server, and would neither read from
  // disk nor need the password.
  file.Close();
  CompoundFile again;
  ASSERT_EQ(again.Open(f.path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
  EXPECT_TRUE(again.SetPassword("Secret"));
  EXPECT_EQ(ReadStream(again, "later"), Pattern(2100, 15));
}

// Only the first usedBytes rounded up to 8, at most 1000, of each payload
// are enciphered, with the password's own bytes as the key.
TEST(CompoundFileCipher, EncipheredBytesAreExactlyThePayloadsLeadingPart) {
  CipherFixture f;
  f.Make();
  const std::string plain = ReadAll(f.path);
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(f.path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_EQ(file.Encrypt("k3y"), OvStreamE::Ok);
  }
  const std::string raw = ReadAll(f.path);
  // The key is the three characters of the password, without the closing zero.
  BlowFish::Context key(reinterpret_cast<const unsigned char*>("k3y"), 3);
  for (const auto& [name, bytes] : f.streams) {
    SCOPED_TRACE(name);
    const std::size_t slot = FindSlot(plain, name);
    // Follows the stream's blocks from its first block number. The numbers come from the plain
    // file and are used on both, because enciphering does not move blocks.
    for (std::uint32_t n : Chain(plain, U32(plain, slot + 309))) {
      const std::size_t at = BlockAt(n);
      EXPECT_EQ(raw.substr(at, 21), plain.substr(at, 21)) << "header and fill level stay plain";
      // The fill level is a 16-bit value at offset 19 and the payload follows at 21, which gives
      // 21 + 1003 = 1024 bytes for a block.
      const std::uint32_t e = BlockFile::CipheredBytes(U16(plain, at + 19));
      std::string expected = plain.substr(at + 21, 1003);
      // Enciphers just the first e bytes of the whole payload, so the comparison also proves that
      // the bytes behind them are untouched. A full block keeps its last three bytes plain.
      key.Encrypt(reinterpret_cast<unsigned char*>(expected.data()), e);
      EXPECT_EQ(raw.substr(at + 21, 1003), expected) << "block " << n;
      // For the empty stream e is 0, and two empty strings would never differ.
      if (e > 0) {
        EXPECT_NE(raw.substr(at + 21, e), plain.substr(at + 21, e));
      }
    }
  }
  EXPECT_EQ(BlockFile::CipheredBytes(5), 8u);
  // Rounding 1001 up gives 1008, which is more than the payload of 1003 can hold. The limit of
  // 1000 is the largest multiple of 8 that fits.
  EXPECT_EQ(BlockFile::CipheredBytes(1001), 1000u);
  EXPECT_EQ(BlockFile::CipheredBytes(1003), 1000u);
  EXPECT_EQ(BlockFile::CipheredBytes(0), 0u);
  // The directory block changes only in its marks.
  EXPECT_EQ(raw.substr(0, 1006), plain.substr(0, 1006));
}

TEST(CompoundFileCipher, DecryptRestoresEveryByteAndPasswordsCanChange) {
  CipherFixture f;
  f.Make();
  const std::string plain = ReadAll(f.path);
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(f.path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_EQ(file.Encrypt("first"), OvStreamE::Ok);
  }
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(f.path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    // The file has to be read in clear before it can be enciphered anew, so a change of password
    // starts with the current one.
    EXPECT_EQ(file.Encrypt("second"), OvStreamE::NeedPassword) << "the current password is needed";
    EXPECT_EQ(file.Decrypt(), OvStreamE::NeedPassword);
    ASSERT_TRUE(file.SetPassword("first"));
    ASSERT_EQ(file.Encrypt("second"), OvStreamE::Ok);
  }
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(f.path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    // After the change the digest belongs to "second", so the former password no longer matches.
    EXPECT_FALSE(file.SetPassword("first"));
    ASSERT_TRUE(file.SetPassword("second"));
    for (const auto& [name, bytes] : f.streams) EXPECT_EQ(ReadStream(file, name.c_str()), bytes) << name;
    ASSERT_EQ(file.Decrypt(), OvStreamE::Ok);
    EXPECT_FALSE(file.IsEncrypted());
  }
  const std::string raw = ReadAll(f.path);
  // Decrypt clears the digest as well as the flag, so nothing of the password remains in the
  // directory block.
  EXPECT_EQ(U16(raw, 1022), 0);
  EXPECT_EQ(raw.substr(1006, 16), std::string(16, '\0'));
  for (const auto& [name, bytes] : f.streams) {
    const std::size_t slot = FindSlot(plain, name);
    // Compares whole blocks, header and unused tail included, at the positions they had in the
    // plain file.
    for (std::uint32_t n : Chain(plain, U32(plain, slot + 309)))
      EXPECT_EQ(raw.substr(BlockAt(n), 1024), plain.substr(BlockAt(n), 1024)) << name << " block " << n;
  }
}

TEST(CompoundFileCipher, RefusalsLeaveTheFileAsItWas) {
  TempDir dir;
  // A file with no entries is never enciphered, whatever its flags.
  {
    const std::string path = dir.File("empty.otp");
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    EXPECT_EQ(file.Encrypt("pw"), OvStreamE::Failed) << "no directory block to mark";
    // A refusal is reported by the return value alone, and the handle stays usable.
    EXPECT_EQ(file.GetStatus(), OvStreamE::Ok);
    file.Close();
    EXPECT_EQ(ReadAll(path), "");
  }
  {
    const std::string path = dir.File("flags.otp");
    CompoundFile make;
    ASSERT_EQ(make.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_TRUE(WriteStream(make, "only", "x"));
    ASSERT_TRUE(make.DeleteCFFile("only"));
    make.Close();
    std::string raw = ReadAll(path);
    // Leave only the directory block, every slot free, and mark it.
    raw.resize(1024);
    // Zero as the first block number marks a slot as free, so clearing this field in the three
    // slots empties the directory.
    for (int s = 0; s < 3; ++s) PutU32(raw, SlotAt(0, s) + 309, 0);
    raw[1022] = 1;
    WriteAll(path, raw);
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    // The low flag bit is set, but with no entry in the directory the file counts as plain and
    // asks for no password.
    EXPECT_FALSE(file.IsEncrypted());
  }
  // Read-only files are neither enciphered nor deciphered.
  {
    CipherFixture f;
    f.Make();
    // Taken before the attempt, so that even a changed mark in the directory block would show up
    // in the comparison.
    const std::string before = ReadAll(f.path);
    CompoundFile file;
    ASSERT_EQ(file.Open(f.path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
    EXPECT_EQ(file.Encrypt("pw"), OvStreamE::Failed);
    file.Close();
    EXPECT_EQ(ReadAll(f.path), before);
  }
}

// A failure part-way through enciphering must not leave some streams
// converted and others not: the file on disk stays exactly as it was.
TEST(CompoundFileCipher, FailurePartWayLeavesTheOriginalUntouched) {
  CipherFixture f;
  f.Make();
  std::string raw = ReadAll(f.path);
  // The last stream's chain runs past the end of the file.
  const std::size_t big = FindSlot(raw, "big");
  const auto chain = Chain(raw, U32(raw, big + 309));
  ASSERT_EQ(chain.size(), 5u);
  // Offset 15 of a block holds the number of the next one. Block 4000 lies far beyond the end, so
  // four blocks of "big" can be followed before the fifth fails.
  PutU32(raw, BlockAt(chain[3]) + 15, 4000);
  WriteAll(f.path, raw);

  for (const char* operation : {"encrypt", "decrypt"}) {
    SCOPED_TRACE(operation);
    std::string start = raw;
    // Encrypt would fail on this damaged file, so the enciphered starting state has to be put
    // together in the raw bytes.
    if (std::string(operation) == "decrypt") {
      // Encipher the first stream by hand and mark the file.
      BlowFish::Context key(reinterpret_cast<const unsigned char*>("pw"), 2);
      const std::size_t five = FindSlot(start, "five");
      // Eight is the enciphered length for five bytes of data. The payload starts 21 bytes into
      // the block.
      key.Encrypt(reinterpret_cast<unsigned char*>(start.data() + BlockAt(U32(start, five + 309)) + 21), 8);
      start[1022] = 1;
      const std::string digest(reinterpret_cast<const char*>(MD5("pw").GetRawDigest()), 16);
      // SetPassword checks against this digest, so it must be in place for the password to be
      // accepted below.
      start.replace(1006, 16, digest);
      WriteAll(f.path, start);
    }
    CompoundFile file;
    ASSERT_EQ(file.Open(f.path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    OvStreamE::Status result;
    if (std::string(operation) == "encrypt") {
      result = file.Encrypt("pw");
    } else {
      ASSERT_TRUE(file.SetPassword("pw"));
      // This read succeeds, which shows that the hand-made state is valid and that the failure to
      // come is due to the broken chain.
      EXPECT_EQ(ReadStream(file, "five"), Pattern(5, 11));
      result = file.Decrypt();
    }
    EXPECT_EQ(result, OvStreamE::Failed);
    // A failure in the middle of the work stays visible in the status, unlike the refusal of an
    // empty file.
    EXPECT_EQ(file.GetStatus(), OvStreamE::Failed);
    file.Close();
    // Comparing with start covers both passes: the plain bytes for encrypting and the hand-made
    // ones for decrypting.
    EXPECT_EQ(ReadAll(f.path), start);
    EXPECT_EQ(f.dir.CountFiles(), 1) << "the copy beside the file is removed";
  }
}

// A stream asked for before the password is given is refused and leaves no
// trace in the directory.
TEST(CompoundFileCipher, StreamCreatedWithoutTheKeyLeavesNoEntry) {
  CipherFixture f;
  f.Make();
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(f.path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_EQ(file.Encrypt("pw"), OvStreamE::Ok);
  }
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(f.path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    // The key has to be asked for before the directory entry is made, or a refused request would
    // leave an entry without content.
    EXPECT_EQ(file.GetIOStream("new", "wb"), nullptr);
    EXPECT_EQ(file.GetStatus(), OvStreamE::NeedPassword);
    // Names are not enciphered, so Exists can answer while the password is still outstanding.
    EXPECT_FALSE(file.Exists("new"));
    ASSERT_TRUE(file.SetPassword("pw"));
    // Closing writes out what the file keeps, so the handle below checks the directory as it
    // stands on disk.
    EXPECT_EQ(file.Close(), OvStreamE::Ok);
  }
  CompoundFile file;
  ASSERT_EQ(file.Open(f.path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
  ASSERT_TRUE(file.SetPassword("pw"));
  EXPECT_FALSE(file.Exists("new"));
  // The extra entry is the free-list stream, which also counts as a directory entry once the file
  // has been closed.
  EXPECT_EQ(file.GetNumDirEntrys(), static_cast<int>(f.streams.size()) + 1);
  for (const auto& [name, bytes] : f.streams) EXPECT_EQ(ReadStream(file, name.c_str()), bytes) << name;
}

TEST(CompoundFileHandle, FolderIsNotACompoundFile) {
  TempDir dir;
  CompoundFile file;
  // Neither mode may open a folder, even though the path exists.
  EXPECT_EQ(file.Open(dir.Path().c_str(), OvStreamE::ReadWrite), OvStreamE::NotOpen);
  EXPECT_EQ(file.Open(dir.Path().c_str(), OvStreamE::ReadOnly), OvStreamE::NotOpen);
  // A missing parent folder is not created on the way; ReadWrite creates the file alone.
  EXPECT_EQ(file.Open((dir.Path() + "/missing/deeper.otp").c_str(), OvStreamE::ReadWrite),
            OvStreamE::NotOpen);
  // Empty and null names get the same answer as a path that cannot be opened, so callers need no
  // check of their own.
  EXPECT_EQ(file.Open("", OvStreamE::ReadWrite), OvStreamE::NotOpen);
  EXPECT_EQ(file.Open(nullptr, OvStreamE::ReadWrite), OvStreamE::NotOpen);
}
