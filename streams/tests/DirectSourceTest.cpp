// The stream source that reads and writes a compound file's streams
// directly.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "CompoundTestSupport.h"
#include "streams/source/PureCompoundFileStreamSource.h"

using namespace compoundtest;

// The writing source stays open to the end of the test, so each read through the second one shows
// that a stream is visible once it is closed, with no close of the file in between.
TEST(DirectSource, WrittenStreamsAreSeenAtOnceBySecondSourceOnTheFile) {
  TempDir dir;
  const std::string path = dir.File("direct.otp");
  PureCompoundFileStreamSource source;
  // Before Open the two getters differ: one gives a null pointer, the other an empty string
  // object.
  EXPECT_EQ(source.GetStreamFileName(), nullptr);
  EXPECT_TRUE(source.GetSourceFileName().IsEmpty());
  ASSERT_TRUE(source.Open(path.c_str(), false));
  EXPECT_FALSE(source.IsReadOnly());
  EXPECT_FALSE(source.StreamExists("model"));
  EXPECT_EQ(source.GetIStream("model"), nullptr);
  EXPECT_EQ(source.GetIOStream("model"), nullptr) << "only existing streams";
  // GetOStream creates the stream that GetIOStream just refused. WriteTo deletes it before
  // returning, so it is closed when the next line looks for it; 2500 bytes need more than two
  // 1024-byte blocks, so a chain is written too.
  ASSERT_TRUE(WriteTo(source.GetOStream("model"), Pattern(2500, 4)));
  // Names are matched without regard to case.
  EXPECT_TRUE(source.StreamExists("MODEL"));

  PureCompoundFileStreamSource second;
  ASSERT_TRUE(second.Open(path.c_str(), true));
  EXPECT_EQ(ReadAllFrom(second.GetIStream("model")), Pattern(2500, 4));
  EXPECT_STREQ(second.GetStreamFileName(), source.GetStreamFileName());
  EXPECT_EQ(std::string(second.GetSourceFileName().GetString()), source.GetStreamFileName());
  EXPECT_STREQ(second.GetCompoundFileName(), source.GetStreamFileName());
  EXPECT_FALSE(source.CleanUp());

  // Reading and writing an existing stream from its start keeps the rest.
  {
    // The inner scope closes this stream before the second source reads, so no written bytes are
    // still waiting in its buffer.
    std::unique_ptr<std::iostream> s(source.GetIOStream("model"));
    ASSERT_TRUE(s);
    s->write("ABC", 3);
  }
  // Only bytes 0 to 2 change; bytes 3 to 2499 must survive, which a truncating open would lose.
  std::string expected = Pattern(2500, 4);
  expected.replace(0, 3, "ABC");
  EXPECT_EQ(ReadAllFrom(second.GetIStream("model")), expected);

  // Scratch streams are kept like any other.
  ASSERT_TRUE(WriteTo(source.GetTempOStream("scratch"), "temp"));
  std::unique_ptr<std::iostream> temp(source.GetTempIOStream("scratch"));
  ASSERT_TRUE(temp);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(*temp)), std::istreambuf_iterator<char>()), "temp");
}

TEST(DirectSource, ReadOnlySourceRefusesEveryChange) {
  TempDir dir;
  const std::string path = dir.File("ro.otp");
  {
    PureCompoundFileStreamSource writer;
    ASSERT_TRUE(writer.Open(path.c_str(), false));
    ASSERT_TRUE(WriteTo(writer.GetOStream("s"), "kept"));
  }
  // Taken after the writer is gone, so the snapshot holds the finished file.
  const std::string before = ReadAll(path);
  PureCompoundFileStreamSource source;
  ASSERT_TRUE(source.Open(path.c_str(), true));
  EXPECT_TRUE(source.IsReadOnly());
  EXPECT_EQ(source.GetOStream("s"), nullptr);
  // "s" exists, so the null comes from the read-only mode and not from a missing name.
  EXPECT_EQ(source.GetIOStream("s"), nullptr);
  EXPECT_EQ(source.GetTempOStream("t"), nullptr);
  EXPECT_EQ(source.GetTempIOStream("s"), nullptr);
  source.DeleteSource("s");
  EXPECT_TRUE(source.StreamExists("s"));
  EXPECT_EQ(ReadAllFrom(source.GetIStream("s")), "kept");
  // Closing comes before the comparison so that anything written on close would show as well.
  source.Close();
  EXPECT_EQ(ReadAll(path), before);
}

TEST(DirectSource, OutputStreamReplacesContentAndDeleteRemovesTheStream) {
  TempDir dir;
  PureCompoundFileStreamSource source;
  ASSERT_TRUE(source.Open(dir.File("replace.otp").c_str(), false));
  ASSERT_TRUE(WriteTo(source.GetOStream("s"), Pattern(3000, 1)));
  // Opening for output already empties the stream: the 3000 bytes are gone though nothing is
  // written. The caller owns the pointer, and deleting it closes the stream.
  delete source.GetOStream("s");  // opened and closed without writing
  EXPECT_TRUE(source.StreamExists("s"));
  // An empty result means a stream of length zero; a missing one would read as "<null>".
  EXPECT_EQ(ReadAllFrom(source.GetIStream("s")), "");
  source.DeleteSource("S");
  EXPECT_FALSE(source.StreamExists("s"));
  source.DeleteSource("never there");
}

TEST(DirectSource, EnumerationNamesEveryStreamOnce) {
  TempDir dir;
  const std::string path = dir.File("names.otp");
  {
    PureCompoundFileStreamSource source;
    ASSERT_TRUE(source.Open(path.c_str(), false));
    EXPECT_EQ(source.GetFirstStreamName(), nullptr);
    // Each stream holds its own name, so reading "c" later proves that the right stream was found.
    for (const char* name : {"a", "b", "c", "d", "e"}) ASSERT_TRUE(WriteTo(source.GetOStream(name), name));
  }
  PureCompoundFileStreamSource source;
  ASSERT_TRUE(source.Open(path.c_str(), true));
  PureCompoundFileStreamSource copy(source);
  // A multiset keeps duplicates, so a name given twice makes the comparison fail.
  std::multiset<std::string> names;
  for (const char* n = source.GetFirstStreamName(); n; n = source.GetNextStreamName()) names.insert(n);
  // The sixth name was not written by the test: the file's own free list is enumerated like the
  // other streams.
  EXPECT_EQ(names, (std::multiset<std::string>{"a", "b", "c", "d", "e", "nordveil_block_file_free_list"}));
  // A copy shares the file and keeps its own cursor.
  EXPECT_TRUE(copy.IsReadOnly());
  EXPECT_STREQ(copy.GetFirstStreamName(), "a");
  EXPECT_STREQ(copy.GetNextStreamName(), "b");
  EXPECT_EQ(ReadAllFrom(copy.GetIStream("c")), "c");
}

TEST(DirectSource, SourceOverAnotherFileIsGivenEvenWhenItCannotOpen) {
  TempDir dir;
  PureCompoundFileStreamSource source;
  // No file of this name exists yet, and opening it read-only is still expected to succeed.
  ASSERT_TRUE(source.Open(dir.File("main.otp").c_str(), true));
  // One byte more than a 1024-byte block, so the file is not a whole number of blocks.
  WriteAll(dir.File("broken.otp"), std::string(1025, 'x'));

  std::unique_ptr<OvStreamSource> good(source.GetStreamSource(dir.File("other.otp").c_str()));
  ASSERT_TRUE(good);
  EXPECT_TRUE(good->IsReadOnly());
  EXPECT_NE(good->GetStreamFileName(), nullptr);

  std::unique_ptr<OvStreamSource> bad(source.GetStreamSource(dir.File("broken.otp").c_str()));
  ASSERT_TRUE(bad);
  // The object is handed out even on failure; a null file name is how the caller can tell, and
  // lookups on it answer null or false.
  EXPECT_EQ(bad->GetStreamFileName(), nullptr);
  EXPECT_EQ(bad->GetIStream("x"), nullptr);
  EXPECT_FALSE(bad->StreamExists("x"));

  PureCompoundFileStreamSource direct;
  // Asking for write access must not make the source repair or overwrite a file it cannot read.
  EXPECT_FALSE(direct.Open(dir.File("broken.otp").c_str(), false));
  EXPECT_EQ(ReadAll(dir.File("broken.otp")), std::string(1025, 'x'));
}
