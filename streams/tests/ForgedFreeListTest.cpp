// A stored free list is a claim about which blocks are free; its directory
// digest only shows that it belongs to the directory, since anyone can
// compute one. Before the list is used to write, it is held against the
// chains of the streams, and a list that marks a live block free, or a file
// whose chains share blocks, is rebuilt from the blocks themselves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "UnpackingSourceSupport.h"
#include "streams/compound/BlockFile.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "streams/source/PureCompoundFileStreamSource.h"
#include "streams/testing/ForgedFreeList.h"

using namespace compoundtest;
using unpackingtest::MakeProject;
using unpackingtest::ReadProject;
using unpackingtest::Streams;
using Source = CompoundFileStreamSource;

namespace {

constexpr std::uint32_t kSlotFirstBlock = 309;

class ForgedFreeList : public unpackingtest::ProjectFixture {
public:
  std::unique_ptr<Source> OpenSourceOn(const std::string& file) { return OpenSource(file); }
};

// Each writer that works in place on a compound file; each writes new
// streams (and one replaces a stream) on a file whose list lies.
struct InPlaceWriter {
  const char* name;
  std::function<void(ForgedFreeList&, const std::string&, const std::string&)> write;
};

TEST_F(ForgedFreeList, NoInPlaceWriterPutsANewStreamOverTheStreamsTheListMarksFree) {
  const std::string added = Pattern(6000, 3);
  const InPlaceWriter writers[] = {
      {"direct source",
       [](ForgedFreeList&, const std::string& file, const std::string& bytes) {
         PureCompoundFileStreamSource source;
         ASSERT_TRUE(source.Open(file.c_str(), false));
         ASSERT_TRUE(WriteTo(source.GetOStream("added"), bytes));
         ASSERT_TRUE(WriteTo(source.GetTempOStream("scratch"), "scratch"));
       }},
      {"compound file, replacing and deleting",
       [](ForgedFreeList&, const std::string& file, const std::string& bytes) {
         CompoundFile cf;
         ASSERT_EQ(cf.Open(file.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
         ASSERT_TRUE(WriteStream(cf, "gone", "short-lived"));
         EXPECT_TRUE(cf.DeleteCFFile("gone"));
         ASSERT_TRUE(WriteStream(cf, "added", bytes));
         ASSERT_TRUE(WriteStream(cf, "scratch", "scratch"));
         EXPECT_EQ(cf.Close(), OvStreamE::Ok);
       }},
      {"unpacking source copying back in place",
       [](ForgedFreeList& test, const std::string& file, const std::string& bytes) {
         auto source = test.OpenSourceOn(file);
         // A second user of the file keeps it from being replaced by a copy.
         CompoundFile other;
         ASSERT_EQ(other.Open(file.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
         ASSERT_TRUE(WriteTo(source->GetOStream("added"), bytes));
         ASSERT_TRUE(WriteTo(source->GetOStream("scratch"), "scratch"));
         EXPECT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);
       }},
  };
  for (const InPlaceWriter& writer : writers) {
    SCOPED_TRACE(writer.name);
    const std::string file = dir.File(std::string("forged-") + std::to_string(&writer - writers) + ".otp");
    ASSERT_TRUE(forgedfreelist::CopyFixtureTo(file));
    ASSERT_EQ(ReadProject(file), (Streams{{"alpha", forgedfreelist::Alpha()}, {"beta", forgedfreelist::Beta()}}))
        << "the fixture reads whole";
    // Two sessions: the second works on the list the first one stored.
    for (int session = 0; session < 2; ++session) {
      SCOPED_TRACE("session " + std::to_string(session));
      writer.write(*this, file, added + std::to_string(session));
      EXPECT_EQ(ReadProject(file), (Streams{{"added", added + std::to_string(session)},
                                            {"alpha", forgedfreelist::Alpha()},
                                            {"beta", forgedfreelist::Beta()},
                                            {"scratch", "scratch"}}));
    }
  }
}

TEST_F(ForgedFreeList, ChainsSharingABlockUnderATrueListLoseNothingWhenOneIsDeleted) {
  const std::string keep = Pattern(3000, 1);
  MakeProject(path, {{"keep", keep}, {"drop", Pattern(3000, 2)}});
  std::string raw = ReadAll(path);
  // "drop" goes on in the blocks of "keep" after its first block: the list
  // marks every block used and its digest still matches the directory.
  const auto keepChain = Chain(raw, U32(raw, FindSlot(raw, "keep") + kSlotFirstBlock));
  const auto dropChain = Chain(raw, U32(raw, FindSlot(raw, "drop") + kSlotFirstBlock));
  ASSERT_EQ(keepChain.size(), 3u);
  ASSERT_EQ(dropChain.size(), 3u);
  PutU32(raw, BlockAt(dropChain[0]) + 15, keepChain[1]);
  WriteAll(path, raw);

  CompoundFile file;
  ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  EXPECT_TRUE(file.DeleteCFFile("drop"));
  ASSERT_TRUE(WriteStream(file, "added", Pattern(20 * 1024, 3)));
  EXPECT_EQ(file.Close(), OvStreamE::Ok);
  EXPECT_EQ(ReadProject(path), (Streams{{"added", Pattern(20 * 1024, 3)}, {"keep", keep}}));
}

TEST_F(ForgedFreeList, ATrueListIsKeptAndFreedBlocksAreReused) {
  MakeProject(path, {{"a", Pattern(5000, 1)}, {"b", Pattern(5000, 2)}});
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    EXPECT_TRUE(file.DeleteCFFile("a"));
    EXPECT_EQ(file.Close(), OvStreamE::Ok);
  }
  const std::size_t size = ReadAll(path).size();
  CompoundFile file;
  ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  ASSERT_TRUE(WriteStream(file, "c", Pattern(5000, 3)));
  EXPECT_EQ(file.Close(), OvStreamE::Ok);
  EXPECT_EQ(ReadAll(path).size(), size) << "the new stream took the blocks the list marks free";
  EXPECT_EQ(ReadProject(path), (Streams{{"b", Pattern(5000, 2)}, {"c", Pattern(5000, 3)}}));
}

}  // namespace
