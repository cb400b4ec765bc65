/*
 * Checks the exact bytes and the reading rules of two formats that pack several entries into one
 * stream: a numbered directory with its header in front, and a named one with its table behind the
 * data. Helpers write a directory into a string stream, and the tests compare the bytes with
 * hand-built ones or read them back. Writer and reader work on the caller's own stream, which
 * GetOutput and GetInput place at an entry, so Close must run before the bytes are taken or the
 * enclosing stream goes on. Damaged input is made by patching a good directory at a known offset.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "streams/persist/OldStreamDirectory.h"
#include "streams/persist/StreamDirectory.h"
#include "streams/tests/PersistTestSupport.h"
#include "utilities/bytestream/ByteStream.h"

namespace {

using persisttest::Bytes;

// Low byte first, whatever the byte order of the host: U16(258) gives the bytes 2, 1.
std::string U16(std::uint16_t v) { return Bytes({v & 0xFF, v >> 8}); }
std::string U32(std::uint32_t v) {
  return Bytes({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF), static_cast<int>(v >> 24)});
}

using persisttest::Stream;

// A read that runs out gives a marker instead of partial text, so the comparison fails; the stream
// keeps its failbit, which later reads run into.
std::string Text(std::istream& is, std::size_t n) {
  std::string s(n, '\0');
  is.read(s.data(), static_cast<std::streamsize>(n));
  return is ? s : std::string("<short>");
}

// A numbered directory with the given (id, data) entries in writing order.
std::string Directory(unsigned short capacity,
                      const std::vector<std::pair<unsigned short, std::string>>& entries,
                      const std::string& prefix = std::string()) {
  auto ss = Stream();
  ss << prefix;
  // The directory starts behind the prefix, which shows whether its positions count from the start
  // of the stream or of the directory.
  OutputStreamDirectory dir(ss, capacity);
  for (const auto& [id, data] : entries) dir.GetOutput(id) << data;
  dir.Close();
  EXPECT_TRUE(ss.good());
  return ss.str();
}

}  // namespace

TEST(StreamDirectoryLayout, TwoEntriesAtPositionHundred) {
  const std::string prefix(100, '.');
  const std::string bytes = Directory(2, {{1, "DATA"}, {0, "dd"}}, prefix);
  // The header takes 10 + 6 * 2 = 22 bytes from 100 on, so data starts at 122. DATA was written
  // first and takes 122 to 125, dd takes 126 and 127, and 128 is the end. Ids and positions stand
  // in id order, hence 126 (id 0) before 122 (id 1), while the data keeps its writing order.
  const std::string expected = prefix + "xA" + U16(2) + U16(2) + U16(0) + U16(1) + U32(126) +
                               U32(122) + U32(128) + "DATA" + "dd";
  EXPECT_EQ(bytes, expected);
}

TEST(StreamDirectoryLayout, StreamStandsBehindTheDataAfterClose) {
  auto ss = Stream();
  {
    OutputStreamDirectory dir(ss, 2);
    dir.GetOutput(1) << "abc";
    dir.Close();
    // Mark, capacity, count, two ids, two positions, end and three data bytes make 25. Close must
    // leave the write position here, or the next text would overwrite the directory.
    EXPECT_EQ(ss.tellp(), std::streampos(2 + 2 + 2 + 4 + 8 + 4 + 3));
    ss << "after";
  }
  EXPECT_EQ(ss.str().substr(ss.str().size() - 5), "after");
}

TEST(StreamDirectoryLayout, HeaderHasFullCapacityWhateverTheCount) {
  struct Case {
    unsigned short capacity;
    std::size_t entries;
  } cases[] = {{3, 3}, {10, 3}, {60, 1}, {0, 0}};
  for (const Case& c : cases) {
    std::vector<std::pair<unsigned short, std::string>> entries;
    for (std::size_t i = 0; i < c.entries; ++i) entries.push_back({static_cast<unsigned short>(i), "x"});
    const std::string bytes = Directory(c.capacity, entries);
    // Unused slots take their room too, as data is written behind the header before the final
    // count is known: capacity 10 with 3 one-byte entries gives 6 + 60 + 4 + 3 = 73.
    EXPECT_EQ(bytes.size(), 2 + 2 + 2 + 6u * c.capacity + 4 + c.entries) << c.capacity;
    EXPECT_EQ(bytes.substr(4, 2), U16(static_cast<std::uint16_t>(c.entries)));
  }
}

TEST(StreamDirectoryLayout, EmptyEntriesAreDroppedOrReused) {
  auto ss = Stream();
  OutputStreamDirectory dir(ss, 4);
  dir.GetOutput(5);  // nothing written: taken over by entry 6
  dir.GetOutput(6) << "six";
  dir.GetOutput(7);  // nothing written: dropped by Close
  dir.Close();
  const std::string bytes = ss.str();
  EXPECT_EQ(bytes.substr(4, 2), U16(1));
  EXPECT_EQ(bytes.substr(6, 2), U16(6));

  auto in = Stream(bytes);
  InputStreamDirectory reader(in);
  EXPECT_EQ(reader.GetInput(5), nullptr);
  EXPECT_EQ(reader.GetInput(7), nullptr);
  ASSERT_NE(reader.GetInput(6), nullptr);
  EXPECT_EQ(Text(in, 3), "six");
}

TEST(StreamDirectoryLayout, OverCapacityIsRefused) {
  {
    auto ss = Stream();
    OutputStreamDirectory dir(ss, 61);
    EXPECT_TRUE(ss.bad());
  }
  {
    auto ss = Stream();
    OutputStreamDirectory dir(ss, 2);
    dir.GetOutput(0) << "a";
    dir.GetOutput(1) << "b";
    EXPECT_TRUE(ss.good());
    // Both slots hold data by now, so there is no empty entry whose slot the third could take
    // over.
    dir.GetOutput(2) << "c";
    EXPECT_TRUE(ss.bad());
  }
}

TEST(StreamDirectoryRead, EntriesWrittenOutOfOrderAreFoundById) {
  const std::string bytes = Directory(3, {{2, "two!"}, {0, "zero"}, {1, "one."}});
  EXPECT_EQ(bytes.substr(6, 6), U16(0) + U16(1) + U16(2));
  EXPECT_EQ(bytes.substr(28, 4), "two!");  // the header is 28 bytes
  auto is = Stream(bytes);
  InputStreamDirectory dir(is);
  // This is the reverse of the data order, so GetInput has to seek backwards, from 36 to 32 to 28.
  for (auto [id, data] : {std::pair{1, "one."}, {0, "zero"}, {2, "two!"}}) {
    std::istream* in = dir.GetInput(static_cast<unsigned short>(id));
    ASSERT_NE(in, nullptr) << id;
    EXPECT_EQ(Text(*in, 4), data);
  }
}

TEST(StreamDirectoryRead, MissingIdGivesNullAndLeavesTheStreamAlone) {
  auto is = Stream(Directory(3, {{0, "a"}, {4, "b"}}));
  InputStreamDirectory dir(is);
  const std::streampos before = is.tellg();
  for (unsigned short id : {1, 3, 5, 0xFFFF}) EXPECT_EQ(dir.GetInput(id), nullptr) << id;
  EXPECT_TRUE(is.good());
  EXPECT_EQ(is.tellg(), before);
}

TEST(StreamDirectoryRead, CloseSkipsUnreadEntriesSoTheEnclosingReaderContinues) {
  auto is = Stream(Directory(3, {{0, "first"}, {1, "second"}, {2, "third"}}) + "TAIL");
  InputStreamDirectory dir(is);
  ASSERT_NE(dir.GetInput(0), nullptr);
  EXPECT_EQ(Text(is, 5), "first");
  // Close jumps over the unread second and third to the recorded end, so the outer reader need not
  // know what was left.
  dir.Close();
  EXPECT_EQ(Text(is, 4), "TAIL");
  EXPECT_EQ(dir.GetInput(0), nullptr);  // closed
}

TEST(StreamDirectoryRead, NestedDirectoriesRoundTrip) {
  auto ss = Stream();
  {
    OutputStreamDirectory outer(ss, 2);
    WriteBinaryString("outer", outer.GetOutput(0));
    // The inner directory is the data of outer entry 1, on the same stream. It has to be closed
    // first, as the outer end position must lie behind the complete inner data.
    OutputStreamDirectory inner(outer.GetOutput(1), 2);
    WriteBinaryString("deep", inner.GetOutput(1));
    inner.Close();
    outer.Close();
  }
  ss << "!";
  ss.seekg(0);
  InputStreamDirectory outer(ss);
  // Entry 1 stands behind entry 0 but is read first. Inner positions also count from the start of
  // ss, so they need no correction.
  std::istream* in = outer.GetInput(1);
  ASSERT_NE(in, nullptr);
  {
    InputStreamDirectory inner(*in);
    std::istream* deep = inner.GetInput(1);
    ASSERT_NE(deep, nullptr);
    std::string text;
    EXPECT_TRUE(ReadBinaryString(text, *deep));
    EXPECT_EQ(text, "deep");
  }
  std::string text;
  ASSERT_NE(outer.GetInput(0), nullptr);
  EXPECT_TRUE(ReadBinaryString(text, ss));
  EXPECT_EQ(text, "outer");
  outer.Close();
  EXPECT_EQ(Text(ss, 1), "!");
}

TEST(StreamDirectoryRead, OpenTwiceIsRefusedWithoutTouchingTheStream) {
  const std::string bytes = Directory(1, {{0, "x"}});
  auto is = Stream(bytes + bytes);
  InputStreamDirectory dir(is);
  const std::streampos before = is.tellg();
  EXPECT_FALSE(dir.Open(is));
  EXPECT_TRUE(is.good());
  EXPECT_EQ(is.tellg(), before);
}

// Headers that no writer produces: every one is refused with badbit, and no
// reader is sent outside the directory's stretch.
TEST(StreamDirectoryRead, CorruptHeadersAreRefused) {
  // Offsets for the patches: 0 mark, 2 capacity, 4 count, 6 ids, 10 positions, 18 end, 22 data;
  // the whole is 26 bytes.
  const std::string good = Directory(2, {{0, "ab"}, {1, "cd"}});
  auto patched = [&](std::size_t at, const std::string& bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  // The capacity case brings all 61 * 6 + 4 bytes that such a header needs, so it is refused for
  // its capacity and not for running short.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"wrong magic", patched(0, "xa")},
      {"capacity above 60", "xA" + U16(61) + U16(0) + std::string(61 * 6 + 4, '\0')},
      {"count above capacity", patched(4, U16(3))},
      {"ids descending", patched(6, U16(1) + U16(0))},
      {"offset behind the end", patched(10, U32(1000))},
      {"offset inside the header", patched(10, U32(3))},
      {"end before the data", patched(18, U32(5))},
      {"empty stream", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto is = Stream(c.bytes);
    InputStreamDirectory dir(is);
    EXPECT_TRUE(is.bad());
    EXPECT_EQ(dir.GetInput(0), nullptr);
  }
  // The header is 22 bytes, so a cut from 0 to 21 ends inside it.
  for (std::size_t cut = 0; cut < 22; ++cut) {
    auto is = Stream(good.substr(0, cut));
    InputStreamDirectory dir(is);
    EXPECT_TRUE(is.bad()) << cut;
  }
}

TEST(StreamDirectoryRead, EntryReadThatRunsShortFailsTheStream) {
  auto is = Stream(Directory(1, {{0, "ab"}}));
  InputStreamDirectory dir(is);
  std::istream* in = dir.GetInput(0);
  ASSERT_NE(in, nullptr);
  std::uint32_t value = 0;
  EXPECT_FALSE(ReadFourBytes(&value, 1, *in));
  EXPECT_EQ(dir.GetInput(0), nullptr);  // the stream is no longer good
}

// ---------------------------------------------------------------------------
// Named directories

namespace {

const std::string kOldTag = Bytes({1, 'S', 't', 'r', 'e', 'a', 'm', 2, 'D', 'i', 'r', 0});

// Pads with zeros to 12 bytes. A name longer than 12 would wrap the unsigned subtraction and make
// the string constructor throw.
std::string Name12(const std::string& name) { return name + std::string(12 - name.size(), '\0'); }

std::string OldDirectory(const std::vector<std::pair<std::string, std::string>>& entries) {
  auto ss = Stream();
  OldOutputStreamDirectory dir(ss);
  for (const auto& [name, data] : entries) dir.GetOutput(name.c_str()) << data;
  dir.Close();
  EXPECT_TRUE(ss.good());
  return ss.str();
}

}  // namespace

// Table order from tests/reference/named_directory_hashes.py.
TEST(NamedDirectoryLayout, TableIsSortedByNameHash) {
  // The header is 12 + 4 + 4 = 20 bytes; the table is a count and 16 bytes per entry, position
  // then name. The positions 24, 20, 25, 21, 23 follow neither names nor writing order, so a
  // change to the hash changes these bytes.
  const std::string bytes = OldDirectory(
      {{"alpha", "A"}, {"beta", "BB"}, {"gamma", "C"}, {"delta", "D"}, {"\xC3\xA5r", "E"}});
  // data: alpha 20, beta 21-22, gamma 23, delta 24, the last 25; table at 26
  const std::string expected = kOldTag + U32(26) + U32(0) + "A" + "BB" + "C" + "D" + "E" +
                               U32(5) + U32(24) + Name12("delta") + U32(20) + Name12("alpha") +
                               U32(25) + Name12("\xC3\xA5r") + U32(21) + Name12("beta") + U32(23) +
                               Name12("gamma");
  EXPECT_EQ(bytes, expected);
}

TEST(NamedDirectoryRead, EntriesAreFoundByNameAndCloseSkipsTheTable) {
  auto is = Stream(OldDirectory({{"alpha", "A"}, {"beta", "BB"}, {"\xC3\xA5r", "E"}}) + "tail");
  OldInputStreamDirectory dir(is);
  for (auto [name, data] : {std::pair{"beta", "BB"}, {"\xC3\xA5r", "E"}, {"alpha", "A"}}) {
    std::istream* in = dir.GetInput(name);
    ASSERT_NE(in, nullptr) << name;
    EXPECT_EQ(Text(*in, std::string(data).size()), data);
  }
  for (const char* missing : {"Alpha", "gamma", "", "alph"}) EXPECT_EQ(dir.GetInput(missing), nullptr);
  EXPECT_TRUE(is.good());
  dir.Close();
  EXPECT_EQ(Text(is, 4), "tail");
}

TEST(NamedDirectoryRead, NamesAreCutToElevenCharacters) {
  const std::string bytes = OldDirectory({{"ExtraordinaryLongName", "long"}});
  EXPECT_NE(bytes.find(Name12("Extraordina")), std::string::npos);
  auto is = Stream(bytes);
  OldInputStreamDirectory dir(is);
  // The name asked for is cut like the stored one, so names that differ from the twelfth character
  // on reach the same entry. Extraordin has ten characters and stays different.
  for (const char* name : {"ExtraordinaryLongName", "Extraordina", "ExtraordinaXYZ"}) {
    std::istream* in = dir.GetInput(name);
    ASSERT_NE(in, nullptr) << name;
    EXPECT_EQ(Text(*in, 4), "long");
  }
  EXPECT_EQ(dir.GetInput("Extraordin"), nullptr);
}

TEST(NamedDirectoryLayout, EmptyLastEntryIsDroppedAndEmptyEntriesReplaced) {
  auto ss = Stream();
  OldOutputStreamDirectory dir(ss);
  // Without data, gone gives its place to kept; trailing has no follower and is dropped by Close.
  dir.GetOutput("gone");
  dir.GetOutput("kept") << "k";
  dir.GetOutput("trailing");
  dir.Close();
  auto is = Stream(ss.str());
  OldInputStreamDirectory reader(is);
  EXPECT_NE(reader.GetInput("kept"), nullptr);
  EXPECT_EQ(reader.GetInput("gone"), nullptr);
  EXPECT_EQ(reader.GetInput("trailing"), nullptr);
  // The header is 20 bytes and k is at 20, so the table starts at 21.
  EXPECT_EQ(ss.str().substr(21, 4), U32(1));  // count behind the one data byte
}

TEST(NamedDirectoryRead, IsStreamDirectoryLeavesTheStreamAsFound) {
  const std::string dirBytes = OldDirectory({{"a", "1"}});
  // The last two cases run out of bytes inside the 12-byte tag; the check must clear that state
  // and go back to 2, so the caller can read on from there.
  struct Case {
    std::string bytes;
    bool expected;
  } cases[] = {{"ab" + dirBytes, true}, {"ab" + Directory(1, {{0, "x"}}), false}, {"ab", false},
               {"ab" + kOldTag.substr(0, 11), false}};
  for (const Case& c : cases) {
    auto is = Stream(c.bytes);
    is.seekg(2);
    EXPECT_EQ(OldInputStreamDirectory::IsStreamDirectory(is), c.expected);
    EXPECT_TRUE(is.good());
    EXPECT_EQ(is.tellg(), std::streampos(2));
  }
}

TEST(NamedDirectoryRead, CorruptDirectoriesAreRefused) {
  const std::string good = OldDirectory({{"alpha", "AAAA"}, {"beta", "B"}});
  // 20 header bytes and 5 data bytes put the count at 25 and the first entry's position at 29.
  const std::size_t table = 20 + 5;
  auto patched = [&](std::size_t at, const std::string& bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  // Two entries leave 32 bytes behind the count, while a count of 3 needs 48. Data lies from 20 up
  // to the table at 25, so positions 2 and 4000 are both refused.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"wrong tag", patched(1, "s")},
      {"table beyond the end", patched(12, U32(5000))},
      {"table inside the header", patched(12, U32(4))},
      {"huge count", patched(table, U32(0xFFFFFFFFu))},
      {"count one too many", patched(table, U32(3))},
      {"entry inside the header", patched(table + 4, U32(2))},
      {"entry behind the table", patched(table + 4, U32(4000))},
      {"table cut short", good.substr(0, good.size() - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto is = Stream(c.bytes);
    OldInputStreamDirectory dir;
    EXPECT_FALSE(dir.Open(is));
    EXPECT_TRUE(is.bad());
    EXPECT_EQ(dir.GetInput("alpha"), nullptr);
  }
  auto is = Stream(good);
  OldInputStreamDirectory dir(is);
  // Being open already is not damage: the stream stays good and the open directory keeps working.
  EXPECT_FALSE(dir.Open(is));  // already open
  EXPECT_TRUE(is.good());
  EXPECT_NE(dir.GetInput("alpha"), nullptr);
}
