// One stream of a compound file read, written and sought as a standard
// iostream, and its device used directly.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CompoundTestSupport.h"
#include "streams/compound/BlockFile.h"
#include "streams/compound/CompoundFile.h"
#include "streams/compound/CompoundFileServer.h"
#include "streams/compound/OvIOStreamDevice.h"
#include "platform/testing/TestRounds.h"

using namespace compoundtest;

namespace {

// Drives streams of a compound file through std::iostream and checks them against plain strings,
// the raw bytes on disk and, in one test, the device itself. Most tests write through a stream,
// let it go so that its pending data reaches the file, then read back, often after Reopen so that
// the content comes from a fresh open. OpenFile supplies the temporary folder and a file opened
// for writing.
struct OpenFile {
  TempDir dir;
  // Member order matters: path needs dir, and file, declared last, is destroyed before the folder
  // it lies in.
  std::string path = dir.File("device.otp");
  CompoundFile file;
  OpenFile() { EXPECT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok); }
  void Reopen(OvStreamE::OpenMode mode) {
    EXPECT_EQ(file.Close(), OvStreamE::Ok);
    EXPECT_EQ(file.Open(path.c_str(), mode), OvStreamE::Ok);
  }
  // The caller owns the stream; the result is null when it could not be opened.
  std::unique_ptr<std::iostream> Stream(const char* name, const char* mode) {
    return std::unique_ptr<std::iostream>(file.GetIOStream(name, mode));
  }
};

// Returns only what arrived: asking for 100 of 10 bytes gives 10. Such a short read leaves eof and
// fail set, so the caller must clear before going on.
std::string Read(std::istream& s, std::size_t n) {
  std::string out(n, '\0');
  s.read(out.data(), static_cast<std::streamsize>(n));
  out.resize(static_cast<std::size_t>(s.gcount()));
  return out;
}

}  // namespace

TEST(StreamDevice, StreamOfExactlyOneFullBlock) {
  OpenFile f;
  const std::string bytes = Pattern(1003, 9);
  {
    auto s = f.Stream("full", "wb");
    ASSERT_TRUE(s);
    s->write(bytes.data(), 1003);
  }
  f.Reopen(OvStreamE::ReadOnly);
  auto s = f.Stream("full", "rb");
  ASSERT_TRUE(s);
  EXPECT_EQ(Read(*s, 2000), bytes);
  EXPECT_TRUE(s->eof());
  EXPECT_FALSE(s->bad());
  f.file.Close();
  const std::string raw = ReadAll(f.path);
  const std::size_t slot = FindSlot(raw, "full");
  // The directory slot keeps the stream's size at offset 313 and its first block at 309. The 1003
  // bytes fill one block, yet the chain has a second, empty one.
  EXPECT_EQ(U32(raw, slot + 313), 1003u);
  const auto chain = Chain(raw, U32(raw, slot + 309));
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(U16(raw, BlockAt(chain[1]) + 19), 0) << "the second block holds nothing";
}

// Random reads, writes and seeks (past the end too) against a plain string
// that models the stream.
TEST(StreamDevice, RandomAccessMatchesAModel) {
  // Four seeds in the ordinary run, sixty-four under the full_rounds label.
  const unsigned seeds = static_cast<unsigned>(TestRounds(4, 64));
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE(seed);
    OpenFile f;
    std::mt19937 rng(seed);
    std::string model;
    // One position serves reads and writes, as in the stream, whichever of seekp and seekg moved
    // it.
    std::size_t pos = 0;
    {
      auto s = f.Stream("model", "wb");
      ASSERT_TRUE(s);
      for (int step = 0; step < 200; ++step) {
        const int op = static_cast<int>(rng() % 3);
        if (op == 0) {  // seek, sometimes past the end
          pos = rng() % (model.size() + 2500);
          // Half of the seeks count from the end, which also checks the stream's idea of its size:
          // position 100 in 400 bytes is -300, and position 500 is +100.
          if (rng() % 2)
            s->seekp(static_cast<std::streamoff>(pos));
          else
            s->seekg(static_cast<std::streamoff>(pos) - static_cast<std::streamoff>(model.size()),
                     std::ios_base::end);
          ASSERT_FALSE(s->fail()) << "step " << step;
        } else if (op == 1) {
          const std::string bytes = Pattern(1 + rng() % 2500, static_cast<unsigned>(step));
          s->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
          ASSERT_TRUE(s->good()) << "step " << step;
          // A write past the end fills the gap with zeros: 10 bytes at 3000 in a model of 1000
          // make it 3010 long, with zeros from 1000 to 2999.
          if (model.size() < pos + bytes.size()) model.resize(pos + bytes.size(), '\0');
          model.replace(pos, bytes.size(), bytes);
          pos += bytes.size();
        } else {
          const std::size_t n = 1 + rng() % 2500;
          const std::string got = Read(*s, n);
          // substr throws for a start past the end, so that case is answered with an empty string.
          const std::string want = pos < model.size() ? model.substr(pos, n) : std::string();
          ASSERT_EQ(got, want) << "step " << step;
          // Advances by what was really read, so a read past the end leaves the position there and
          // a following write starts at that place.
          pos += want.size();
          if (got.size() < n) {
            EXPECT_FALSE(s->bad());
            // Without this the fail bit of the short read would make the next seek or write fail.
            s->clear();
          }
        }
      }
      // Seeks past the end that no write followed must not have counted towards the size.
      EXPECT_EQ(static_cast<std::size_t>(s->seekg(0, std::ios_base::end).tellg()), model.size());
    }
    f.Reopen(OvStreamE::ReadOnly);
    EXPECT_EQ(ReadStream(f.file, "model"), model);
  }
}

TEST(StreamDevice, EndOfStreamAndSeeksPastIt) {
  for (OvStreamE::OpenMode mode : {OvStreamE::ReadWrite, OvStreamE::ReadOnly}) {
    SCOPED_TRACE(mode);
    OpenFile f;
    ASSERT_TRUE(WriteStream(f.file, "s", "0123456789"));
    f.Reopen(mode);
    const int used = f.file.GetNumUsedBlocks();
    auto s = f.Stream("s", "rb");
    ASSERT_TRUE(s);
    EXPECT_EQ(Read(*s, 100), "0123456789");
    EXPECT_TRUE(s->eof());
    EXPECT_FALSE(s->bad());
    // seekg itself drops only eof; with fail still set it would not move.
    s->clear();
    s->seekg(5000);
    EXPECT_FALSE(s->fail());
    EXPECT_EQ(Read(*s, 10), "");
    EXPECT_TRUE(s->eof());
    EXPECT_FALSE(s->bad());
    s->clear();
    s->seekg(3);
    EXPECT_EQ(Read(*s, 3), "345");
    EXPECT_EQ(f.file.GetStatus(), OvStreamE::Ok);
    // Ten bytes take one block. At 1003 bytes a block, position 5000 lies in the fifth, so four
    // are added.
    if (mode == OvStreamE::ReadWrite) {
      // The chain is extended at once, the size only by writing.
      EXPECT_EQ(f.file.GetNumUsedBlocks(), used + 4);
    }
  }
}

TEST(StreamDevice, WritingAtTheEndAppendsAndRewritingKeepsTheSize) {
  OpenFile f;
  const std::string start = Pattern(3000, 2);
  ASSERT_TRUE(WriteStream(f.file, "s", start));
  {
    auto s = f.Stream("s", "r+b");
    ASSERT_TRUE(s);
    // "r+b" keeps the 3000 bytes, so the end is at 3000 and "tail" makes 3004; "HEAD" then
    // overwrites without growing it.
    s->seekp(0, std::ios_base::end);
    s->write("tail", 4);
    s->seekp(0);
    s->write("HEAD", 4);
    EXPECT_TRUE(s->good());
  }
  std::string expected = start + "tail";
  expected.replace(0, 4, "HEAD");
  EXPECT_EQ(ReadStream(f.file, "s"), expected);
  // Writing past the end leaves zero bytes between.
  {
    auto s = f.Stream("s", "r+b");
    s->seekp(5000);
    s->write("far", 3);
  }
  expected.resize(5000, '\0');
  expected += "far";
  f.Reopen(OvStreamE::ReadOnly);
  EXPECT_EQ(ReadStream(f.file, "s"), expected);
}

TEST(StreamDevice, NegativeSeekFailsWithTheSeekMessage) {
  OpenFile f;
  ASSERT_TRUE(WriteStream(f.file, "s", "abc"));
  auto s = f.Stream("s", "rb");
  s->seekg(-1);
  EXPECT_TRUE(s->fail());

  CompoundFileServer* server = CompoundFileServer::Find(f.path.c_str());
  ASSERT_NE(server, nullptr);
  DirEntry* entry = server->GetBlockFile().FindEntry("s");
  ASSERT_NE(entry, nullptr);
  // The iostream reports a bad seek only through its fail bit, so the message is checked on a
  // device built directly on the open file's server and entry.
  OvIOStreamDevice device(server, entry, OvIOStreamDevice::ModeRead | OvIOStreamDevice::ModeBinary);
  OvIOStreamDevice copy = device;  // copies share one position
  try {
    device.seek(-1, std::ios_base::beg);
    FAIL() << "no exception";
  } catch (const OvIOStreamDevice::OvIOException& e) {
    EXPECT_NE(std::string(e.what()).find("Error in OvIOStreamDevice::seek"), std::string::npos);
  }
  EXPECT_EQ(static_cast<std::streamoff>(device.seek(1, std::ios_base::beg)), 1);
  char buffer[8];
  // The seek on device moved copy too: from position 1 of "abc" two bytes remain of the eight
  // asked for. The next read, at the end, gives -1 and not 0.
  EXPECT_EQ(copy.read(buffer, 8), 2);
  EXPECT_EQ(std::string(buffer, 2), "bc");
  EXPECT_EQ(device.read(buffer, 8), -1);
  EXPECT_EQ(static_cast<std::streamoff>(copy.seek(-3, std::ios_base::end)), 0);
  EXPECT_EQ(static_cast<std::streamoff>(copy.seek(2, std::ios_base::cur)), 2);
}

TEST(StreamDevice, ReadWriteStreamWritesOnlyOnAWritableFile) {
  OpenFile f;
  ASSERT_TRUE(WriteStream(f.file, "s", "original"));
  {
    auto s = f.Stream("s", "r+b");
    s->write("ORIG", 4);
  }
  EXPECT_EQ(ReadStream(f.file, "s"), "ORIGinal");

  f.Reopen(OvStreamE::ReadOnly);
  {
    auto s = f.Stream("s", "r+b");
    ASSERT_TRUE(s);
    s->write("xx", 2);
    // The write may only reach the stream's buffer; the flush forces it to the file, where the
    // refusal shows.
    s->flush();
    EXPECT_TRUE(s->bad());
  }
  EXPECT_EQ(f.file.GetStatus(), OvStreamE::Failed);
  f.file.Close();
  CompoundFile check;
  ASSERT_EQ(check.Open(f.path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
  EXPECT_EQ(ReadStream(check, "s"), "ORIGinal");
}

TEST(StreamDevice, TwoStreamsWrittenTogetherKeepTheirSizes) {
  OpenFile f;
  const std::string a = Pattern(4100, 1), b = Pattern(2900, 2);
  {
    auto sa = f.Stream("a", "wb");
    auto sb = f.Stream("b", "wb");
    // Flushing after every 100 bytes makes the two streams grow in turns, so their blocks mix in
    // the file. From 2900 on only a grows.
    for (std::size_t at = 0; at < 4100; at += 100) {
      sa->write(a.data() + at, 100);
      if (at < 2900) sb->write(b.data() + at, 100);
      sa->flush();
      sb->flush();
    }
  }
  f.Reopen(OvStreamE::ReadOnly);
  EXPECT_EQ(ReadStream(f.file, "a"), a);
  EXPECT_EQ(ReadStream(f.file, "b"), b);
}

// Deleting a stream writes what is pending: the data is in the file while
// the file itself is still open.
TEST(StreamDevice, DeletingTheStreamStoresItsData) {
  OpenFile f;
  auto s = f.Stream("s", "wb");
  s->write("pending", 7);
  s.reset();
  CompoundFile other;
  ASSERT_EQ(other.Open(f.path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  EXPECT_EQ(ReadStream(other, "s"), "pending");
  // Read from disk, so the answer cannot come from memory that the two open CompoundFiles might
  // share.
  const std::string raw = ReadAll(f.path);
  const std::size_t slot = FindSlot(raw, "s");
  ASSERT_NE(slot, std::string::npos);
  EXPECT_EQ(U32(raw, slot + 313), 7u);
}

// A size that claims more than the chain holds is a damaged stream: it is
// not opened, so nothing reads or seeks there or grows the file to the
// claimed size.
TEST(StreamDevice, ChainShorterThanItsSizeFails) {
  TempDir dir;
  const std::string path = dir.File("short.otp");
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_TRUE(WriteStream(file, "s", "short"));
  }
  std::string raw = ReadAll(path);
  // Only the size is changed; the chain still holds the five bytes of "short".
  PutU32(raw, FindSlot(raw, "s") + 313, 50000000);
  WriteAll(path, raw);
  const std::size_t before = raw.size();

  for (auto mode : {OvStreamE::ReadWrite, OvStreamE::ReadOnly}) {
    SCOPED_TRACE(static_cast<int>(mode));
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), mode), OvStreamE::Ok);
    EXPECT_EQ(std::unique_ptr<std::iostream>(file.GetIOStream("s", "r+b")), nullptr);
    // The damage concerns one stream: the file opens, and refusing the stream leaves its status
    // Ok.
    EXPECT_EQ(file.GetStatus(), OvStreamE::Ok);
    file.Close();
    // before is measured once, so the small allowance covers both opens together, far below the
    // claimed 50000000.
    EXPECT_LE(ReadAll(path).size(), before + 2048);
  }
}
