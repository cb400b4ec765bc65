// Typed reader and writer: byte layouts, failures with their messages, the
// positional directory and the defaulting proxy, over standard streams and
// archives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/classlib/CArchive.h"
#include "platform/classlib/CException.h"
#include "utilities/typedstream/StreamDirectory.h"
#include "utilities/typedstream/StreamException.h"
#include "utilities/typedstream/StreamReader.h"
#include "utilities/typedstream/StreamReaderProxy.h"
#include "utilities/typedstream/StreamWriter.h"
#include "utilities/tests/ByteTestSupport.h"

namespace {

using bytetest::Bytes;

// The loop variable is unsigned so that a byte such as 0xFE prints as FE and is not sign-extended.
// A piece is two digits, a space and the terminator, which fills the four characters exactly.
std::string Hex(const std::string& bytes) {
  std::string text;
  char piece[4];
  for (unsigned char c : bytes) {
    std::snprintf(piece, sizeof piece, "%02X ", c);
    text += piece;
  }
  return text;
}

// The message of the StreamException that body raises, or "" when none.
std::string MessageOf(const std::function<void()>& body) {
  // Only StreamException is turned into text; any other exception passes through and fails the
  // test. Since the expected messages are not empty, comparing with one also proves that something
  // was raised.
  try {
    body();
  } catch (const StreamException& e) {
    return e.Why().GetString();
  }
  return "";
}

}  // namespace

TEST(TypedStream, WrittenByteLayouts) {
  struct Case {
    const char* what;
    std::function<void(StreamWriter&)> write;
    std::string bytes;
  };
  // Numbers are stored low byte first: 0x1234 becomes 34 12. A string is a four-byte length
  // followed by its bytes without a terminator, so a zero inside it survives. Vectors write their
  // elements alone, with no count, so the reader has to know how many to ask for.
  const Case cases[] = {
      {"Int32 1", [](StreamWriter& w) { w.WriteInt32(1); }, Bytes({1, 0, 0, 0})},
      {"Int32 -2", [](StreamWriter& w) { w.WriteInt32(-2); }, Bytes({0xFE, 0xFF, 0xFF, 0xFF})},
      {"String ab", [](StreamWriter& w) { w.WriteString(CString("ab")); }, Bytes({2, 0, 0, 0, 'a', 'b'})},
      {"StdString empty", [](StreamWriter& w) { w.WriteStdString(""); }, Bytes({0, 0, 0, 0})},
      {"Bool", [](StreamWriter& w) { w.WriteBool(true); w.WriteBool(false); }, Bytes({1, 0})},
      {"Int16", [](StreamWriter& w) { w.WriteInt16(-2); }, Bytes({0xFE, 0xFF})},
      {"UInt16", [](StreamWriter& w) { w.WriteUInt16(0x1234); }, Bytes({0x34, 0x12})},
      {"UInt32", [](StreamWriter& w) { w.WriteUInt32(0xA1B2C3D4u); }, Bytes({0xD4, 0xC3, 0xB2, 0xA1})},
      {"Int64", [](StreamWriter& w) { w.WriteInt64(-1); }, std::string(8, '\xFF')},
      {"UInt64", [](StreamWriter& w) { w.WriteUInt64(0x0102030405060708ull); },
       Bytes({8, 7, 6, 5, 4, 3, 2, 1})},
      {"Float", [](StreamWriter& w) { w.WriteFloat(1.0f); }, Bytes({0, 0, 0x80, 0x3F})},
      {"Double", [](StreamWriter& w) { w.WriteDouble(-2.0); }, Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0})},
      {"Int16Vector", [](StreamWriter& w) { const short v[] = {1, 2}; w.WriteInt16Vector(v, 2); },
       Bytes({1, 0, 2, 0})},
      {"StringVector", [](StreamWriter& w) { const CString v[] = {"a", ""}; w.WriteStringVector(v, 2); },
       Bytes({1, 0, 0, 0, 'a', 0, 0, 0, 0})},
      {"Zero inside a string", [](StreamWriter& w) { w.WriteStdString(std::string("a\0b", 3)); },
       Bytes({3, 0, 0, 0, 'a', 0, 'b'})},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    StreamWriter writer(out);
    c.write(writer);
    EXPECT_EQ(Hex(out.str()), Hex(c.bytes)) << c.what;

    // The same bytes through a storing archive.
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    StreamWriter archived(archive);
    c.write(archived);
    // The archive is still open here, so the bytes have to reach the file without a close or an
    // explicit flush.
    EXPECT_EQ(Hex(std::string(file.Data().begin(), file.Data().end())), Hex(c.bytes)) << c.what;
  }
}

TEST(TypedStream, RoundTripOverStreamsAndArchives) {
  // The data carries no type marks, so checkAll has to read in exactly this order with the same
  // types and counts. Several values lie beyond the signed range of their width, such as 60000 in
  // 16 bits and 4000000000 in 32, and would come back negative if read as signed.
  auto writeAll = [](StreamWriter& w) {
    w.WriteBool(true);
    w.WriteChar('x');
    w.WriteInt8(-5);
    w.WriteUInt8(250);
    w.WriteInt16(-30000);
    w.WriteUInt16(60000);
    w.WriteInt32(-2000000000);
    w.WriteUInt32(4000000000u);
    w.WriteInt64(-9000000000000000000ll);
    w.WriteUInt64(18000000000000000000ull);
    w.WriteFloat(1.5f);
    w.WriteDouble(-0.125);
    w.WriteString(CString("größe"));
    w.WriteStdString(std::string("a\0b", 3));
    const bool b[] = {true, false, true};
    w.WriteBoolVector(b, 3);
    const int i[] = {1, -1, 7};
    w.WriteInt32Vector(i, 3);
    const double d[] = {0.5, 1e300};
    w.WriteDoubleVector(d, 2);
    const std::string s[] = {"one", "", "three"};
    w.WriteStdStringVector(s, 3);
    std::vector<unsigned char> big(10000);
    // The pattern wraps at 256, so the last element is 9999 * 7 = 69993, which is stored as 105.
    // Checking that one element shows that the block arrived in full and in place.
    for (size_t k = 0; k < big.size(); ++k) big[k] = static_cast<unsigned char>(k * 7);
    w.WriteUInt8Vector(big.data(), static_cast<unsigned>(big.size()));
  };
  auto checkAll = [](StreamReader& r) {
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadChar(), 'x');
    EXPECT_EQ(r.ReadInt8(), -5);
    EXPECT_EQ(r.ReadUInt8(), 250);
    EXPECT_EQ(r.ReadInt16(), -30000);
    EXPECT_EQ(r.ReadUInt16(), 60000);
    EXPECT_EQ(r.ReadInt32(), -2000000000);
    EXPECT_EQ(r.ReadUInt32(), 4000000000u);
    EXPECT_EQ(r.ReadInt64(), -9000000000000000000ll);
    EXPECT_EQ(r.ReadUInt64(), 18000000000000000000ull);
    // Exact comparison is fine here: 1.5 and -0.125 have exact binary forms, and reading copies
    // the stored bits without any conversion.
    EXPECT_EQ(r.ReadFloat(), 1.5f);
    EXPECT_EQ(r.ReadDouble(), -0.125);
    EXPECT_EQ(r.ReadString(), "größe");
    EXPECT_EQ(r.ReadStdString(), std::string("a\0b", 3));
    bool b[3];
    r.ReadBoolVector(b, 3);
    EXPECT_TRUE(b[0] && !b[1] && b[2]);
    int i[3];
    r.ReadInt32Vector(i, 3);
    EXPECT_EQ(i[1], -1);
    EXPECT_EQ(i[2], 7);
    double d[2];
    r.ReadDoubleVector(d, 2);
    EXPECT_EQ(d[1], 1e300);
    std::string s[3];
    r.ReadStdStringVector(s, 3);
    EXPECT_EQ(s[2], "three");
    EXPECT_EQ(s[1], "");
    std::vector<unsigned char> big(10000);
    r.ReadUInt8Vector(big.data(), static_cast<unsigned>(big.size()));
    EXPECT_EQ(big[9999], static_cast<unsigned char>(9999 * 7));
  };

  std::stringstream stream;
  StreamWriter writer(stream);
  writeAll(writer);
  StreamReader reader(stream);
  checkAll(reader);

  CMemFile file;
  {
    // The inner scope ends the storing archive before the file is rewound and a loading one is put
    // on it.
    CArchive archive(&file, CArchive::store);
    StreamWriter archived(archive);
    writeAll(archived);
  }
  file.SeekToBegin();
  CArchive loading(&file, CArchive::load);
  StreamReader fromArchive(loading);
  checkAll(fromArchive);
  // The position equals the file's length, so the reads consumed exactly what was written, with
  // nothing left over.
  EXPECT_EQ(fromArchive.Tell(), static_cast<std::int64_t>(file.GetLength()));
}

TEST(TypedStream, AnyNonZeroByteReadsAsTrue) {
  std::istringstream in(Bytes({2, 0, 0xFF}));
  StreamReader reader(in);
  EXPECT_TRUE(reader.ReadBool());
  EXPECT_FALSE(reader.ReadBool());
  EXPECT_TRUE(reader.ReadBool());
}

TEST(TypedStream, ArchiveModeMustMatch) {
  CMemFile file;
  CArchive storing(&file, CArchive::store);
  CArchive loading(&file, CArchive::load);
  // The mode is checked on construction, so a mismatch shows up before any value is read or
  // written.
  EXPECT_EQ(MessageOf([&] { StreamReader r(storing); }), "Wrong CArchive mode");
  EXPECT_EQ(MessageOf([&] { StreamWriter w(loading); }), "Wrong CArchive mode");
}

TEST(TypedStream, ShortSourcesRaiseTheOperationsMessage) {
  struct Case {
    std::string bytes;
    std::function<void(StreamReader&)> read;
    const char* message;
  };
  // The vector cases capture these buffers by reference, so they are declared ahead of the table
  // and outlive every call made through it.
  char c[4];
  short sh[4];
  float f[4];
  CString strings[2];
  std::string stdStrings[2];
  // The numeric sources stop one byte short: three bytes for a four-byte value, seven for an
  // eight-byte one. A compound read reports the step that failed, so a string whose length is cut
  // short names ReadUInt32, while a complete length with too few bytes after it names the string
  // read. In the last two cases the first string is read well and the second one fails.
  const Case cases[] = {
      {"", [](StreamReader& r) { r.ReadBool(); }, "ReadBool failed"},
      {"", [](StreamReader& r) { r.ReadChar(); }, "ReadChar failed"},
      {"", [](StreamReader& r) { r.ReadInt8(); }, "ReadInt8 failed"},
      {"", [](StreamReader& r) { r.ReadUInt8(); }, "ReadUInt8 failed"},
      {"a", [](StreamReader& r) { r.ReadInt16(); }, "ReadInt16 failed"},
      {"a", [](StreamReader& r) { r.ReadUInt16(); }, "ReadUInt16 failed"},
      {"abc", [](StreamReader& r) { r.ReadInt32(); }, "ReadInt32 failed"},
      {"abc", [](StreamReader& r) { r.ReadUInt32(); }, "ReadUInt32 failed"},
      {"abcdefg", [](StreamReader& r) { r.ReadInt64(); }, "ReadInt64 failed"},
      {"abcdefg", [](StreamReader& r) { r.ReadUInt64(); }, "ReadUInt64 failed"},
      {"abc", [](StreamReader& r) { r.ReadFloat(); }, "ReadFloat failed"},
      {"abcdefg", [](StreamReader& r) { r.ReadDouble(); }, "ReadDouble failed"},
      {"abc", [&](StreamReader& r) { r.ReadCharVector(c, 4); }, "ReadCharVector failed"},
      {"abcdefg", [&](StreamReader& r) { r.ReadInt16Vector(sh, 4); }, "ReadInt16Vector failed"},
      {"abcdefg", [&](StreamReader& r) { r.ReadFloatVector(f, 2); }, "ReadFloatVector failed"},
      // The count itself cut short, then a count beyond the bytes present.
      {"ab", [](StreamReader& r) { r.ReadString(); }, "ReadUInt32 failed"},
      {Bytes({5, 0, 0, 0, 'a'}), [](StreamReader& r) { r.ReadString(); }, "ReadString failed"},
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a'}), [](StreamReader& r) { r.ReadString(); }, "ReadString failed"},
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF}), [](StreamReader& r) { r.ReadStdString(); }, "ReadStdString failed"},
      // A failing element raises its own message.
      {Bytes({1, 0, 0, 0, 'a', 9, 0, 0, 0}), [&](StreamReader& r) { r.ReadStringVector(strings, 2); },
       "ReadString failed"},
      {Bytes({1, 0, 0, 0, 'a', 9}), [&](StreamReader& r) { r.ReadStdStringVector(stdStrings, 2); },
       "ReadUInt32 failed"},
  };
  for (const Case& k : cases) {
    // Each case gets a fresh source, since a failed read leaves a standard stream in an error
    // state that would make later reads fail too.
    std::istringstream in(k.bytes);
    StreamReader reader(in);
    EXPECT_EQ(MessageOf([&] { k.read(reader); }), k.message) << k.message;

    CMemFile file(k.bytes.data(), static_cast<UINT>(k.bytes.size()));
    CArchive archive(&file, CArchive::load);
    StreamReader archived(archive);
    EXPECT_EQ(MessageOf([&] { k.read(archived); }), k.message) << k.message << " (archive)";
  }
}

TEST(TypedStream, FailedWritesAndPositions) {
  // A stream without a buffer starts out with its bad bit set, so every write to it fails without
  // a real device being involved.
  std::ostream broken(nullptr);
  StreamWriter writer(broken);
  EXPECT_EQ(MessageOf([&] { writer.WriteInt32(1); }), "WriteInt32 failed");
  // A string writes its length first, so the failure carries the name of the length's write and
  // not of the string's.
  EXPECT_EQ(MessageOf([&] { writer.WriteString(CString("x")); }), "WriteUInt32 failed");
  const double d[] = {1};
  EXPECT_EQ(MessageOf([&] { writer.WriteDoubleVector(d, 1); }), "WriteDoubleVector failed");
  EXPECT_EQ(MessageOf([&] { writer.Tell(); }), "Tell failed.");

  std::istream none(nullptr);
  StreamReader reader(none);
  EXPECT_EQ(MessageOf([&] { reader.Tell(); }), "Tell failed.");

  std::istringstream in("abcdef");
  StreamReader good(in);
  good.ReadChar();
  // A refused seek must leave the reader usable and where it was: after one character the position
  // is still 1, and the later seek to 4 reads the fifth character, 'e'.
  EXPECT_EQ(MessageOf([&] { good.Seek(-1); }), "Seek failed.");
  EXPECT_EQ(good.Tell(), 1);
  good.Seek(4);
  EXPECT_EQ(good.ReadChar(), 'e');

  CMemFile file(Bytes({1, 2, 3}).data(), 3);
  CArchive archive(&file, CArchive::load);
  StreamReader archived(archive);
  EXPECT_EQ(MessageOf([&] { archived.Seek(-1); }), "Seek failed.");
  archived.Seek(2);
  EXPECT_EQ(archived.Tell(), 2);
  EXPECT_EQ(archived.ReadUInt8(), 3);
}

TEST(TypedStream, DirectoryLayoutAndReadingBack) {
  std::stringstream stream;
  StreamWriter writer(stream);
  {
    // The header holds the offset size code, the entry count, one offset per entry and an end
    // offset. With two entries and one-byte offsets that is five bytes, so the stray byte lands at
    // 5 and the entry starts at 6.
    StreamDirectoryWriter directory(writer, 2, StreamHelperDirectory::Offset8Bit);
    writer.WriteUInt8(0xAA);  // the first data byte, part of no entry
    StreamWriter& entry = directory.GetStream(1);
    EXPECT_EQ(entry.Tell(), 6);
    entry.WriteUInt8(1);
    entry.WriteUInt8(2);
    entry.WriteUInt8(3);
  }
  // The directory writer has gone out of scope by now, its offsets are filled in and the stream
  // stands after the data, so this byte follows the directory instead of overwriting it.
  writer.WriteUInt8(0x55);
  // Offsets count from 1 at the first data byte, which leaves 0 free to mean an entry that was
  // never opened. Here entry 0 is absent, entry 1 has offset 2 because of the stray byte, and the
  // four data bytes give the end offset 5.
  EXPECT_EQ(Hex(stream.str()), Hex(Bytes({0, 2, 0, 2, 5, 0xAA, 1, 2, 3, 0x55})));

  // The same directory without the stray byte: the layout the readers see.
  std::stringstream plain;
  StreamWriter plainWriter(plain);
  {
    StreamDirectoryWriter directory(plainWriter, 2, StreamHelperDirectory::Offset8Bit);
    StreamWriter& entry = directory.GetStream(1);
    EXPECT_EQ(entry.Tell(), 5);
    const unsigned char three[] = {7, 8, 9};
    entry.WriteUInt8Vector(three, 3);
  }
  EXPECT_EQ(Hex(plain.str()), Hex(Bytes({0, 2, 0, 1, 4, 7, 8, 9})));

  // Read back after a 1-byte prefix so positions are not the offsets.
  std::istringstream in(std::string("P") + plain.str() + "Z");
  StreamReader reader(in);
  EXPECT_EQ(reader.ReadChar(), 'P');
  {
    StreamDirectoryReader directory(reader);
    EXPECT_EQ(directory.GetCount(), 2u);
    // Entry 0 was never written and index 2 is beyond the count; both give null in the nothrow
    // form, while the plain form raises.
    EXPECT_EQ(directory.GetStream(0, std::nothrow), nullptr);
    EXPECT_EQ(directory.GetStream(2, std::nothrow), nullptr);
    EXPECT_EQ(MessageOf([&] { directory.GetStream(0); }), "Invalid stream.");
    StreamReader& entry = directory.GetStream(1);
    // The entry starts at position 5 within the directory, and the prefix moves it to 6: offsets
    // are relative to where the directory begins, not to the start of the stream.
    EXPECT_EQ(entry.Tell(), 6);
    EXPECT_EQ(entry.ReadUInt8(), 7);
  }
  // Only one of the entry's three bytes was read, yet the reader now stands after the whole
  // directory: 1 byte of prefix plus 8. Whatever follows a directory can thus be read without
  // using up its entries.
  EXPECT_EQ(reader.Tell(), 9);
  EXPECT_EQ(reader.ReadChar(), 'Z');
}

TEST(TypedStream, DirectoryEdgeCases) {
  {
    std::stringstream s;
    StreamWriter w(s);
    { StreamDirectoryWriter d(w, 3, StreamHelperDirectory::Offset16Bit); }
    // Size code 1 means two-byte offsets: three zero offsets for entries never opened, then the
    // end offset 1, which stands for no data at all.
    EXPECT_EQ(Hex(s.str()), Hex(Bytes({1, 3, 0, 0, 0, 0, 0, 0, 1, 0})));
  }
  {
    std::stringstream s;
    StreamWriter w(s);
    EXPECT_EQ(MessageOf([&] { StreamDirectoryWriter d(w, 255, StreamHelperDirectory::Offset8Bit); }),
              "Invalid stream count.");
    EXPECT_EQ(MessageOf([&] {
                StreamDirectoryWriter d(w, 1, static_cast<StreamHelperDirectory::OffsetSize>(4));
              }),
              "Invalid offset size.");
    // Both refusals come before the first byte is written, so a bad argument leaves the stream
    // untouched.
    EXPECT_TRUE(s.str().empty());
  }
  {
    std::stringstream s;
    StreamWriter w(s);
    StreamDirectoryWriter d(w, 2, StreamHelperDirectory::Offset32Bit);
    d.GetStream(0).WriteInt32(5);
    // An entry can be opened for writing only once, so the second request for 0 is refused just
    // like index 2, which is beyond the count.
    EXPECT_EQ(MessageOf([&] { d.GetStream(0); }), "Invalid stream.");
    EXPECT_EQ(MessageOf([&] { d.GetStream(2); }), "Invalid stream.");
  }
  {
    // More data than 1-byte offsets can address.
    std::stringstream s;
    StreamWriter w(s);
    StreamDirectoryWriter d(w, 1, StreamHelperDirectory::Offset8Bit);
    // With offsets counted from 1, 255 data bytes need the end offset 256, one more than a single
    // byte holds.
    const std::vector<unsigned char> data(255, 1);
    d.GetStream(0).WriteUInt8Vector(data.data(), 255);
    EXPECT_EQ(MessageOf([&] { d.Finish(); }), "Write8BitOffset failed.");
    // The failed Finish leaves the stream after the data: four header bytes (size code, count, one
    // offset, end offset) and the 255 bytes written.
    EXPECT_EQ(w.Tell(), 4 + 255);
    // The reserved header stays, and readers refuse it.
    std::istringstream in(s.str());
    StreamReader r(in);
    EXPECT_EQ(MessageOf([&] { StreamDirectoryReader bad(r); }), "Invalid end offset.");
  }
  {
    // Just fits: 254 bytes give the end offset 255.
    std::stringstream s;
    StreamWriter w(s);
    {
      StreamDirectoryWriter d(w, 1, StreamHelperDirectory::Offset8Bit);
      const std::vector<unsigned char> data(254, 1);
      d.GetStream(0).WriteUInt8Vector(data.data(), 254);
    }
    // With one entry the end offset is the fourth byte. The cast is needed because plain char may
    // be signed, and 0xFF would then compare as -1.
    EXPECT_EQ(static_cast<unsigned char>(s.str()[3]), 255);
  }
}

TEST(TypedStream, DamagedDirectoriesAreRefused) {
  struct Case {
    std::string bytes;
    const char* message;
  };
  // In order: size code 4 is past the last known one; an end offset of 0 is impossible, since even
  // an empty directory has 1; the highest bit makes a 64-bit end offset negative; code 2 asks for
  // four-byte offsets but two bytes remain; and an empty source fails at its first byte.
  const Case cases[] = {
      {Bytes({4, 0, 1}), "Invalid offset size."},
      {Bytes({0, 1, 1, 0}), "Invalid end offset."},
      {Bytes({3, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}), "Invalid end offset."},
      {Bytes({2, 1, 1, 0}), "ReadUInt32 failed"},
      {Bytes({}), "ReadUInt8 failed"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.bytes);
    StreamReader r(in);
    EXPECT_EQ(MessageOf([&] { StreamDirectoryReader d(r); }), c.message) << Hex(c.bytes);
  }
  // An entry pointing past the directory's end counts as absent.
  std::istringstream in(Bytes({0, 1, 9, 2, 'x'}));
  StreamReader r(in);
  StreamDirectoryReader d(r);
  // The directory itself opens, since its end offset 2 fits the single data byte. Only the entry
  // is dropped, because its offset 9 lies beyond that end.
  EXPECT_EQ(d.GetStream(0, std::nothrow), nullptr);
}

TEST(TypedStream, ProxyFallsBackToDefaults) {
  std::stringstream s;
  StreamWriter w(s);
  {
    StreamDirectoryWriter d(w, 3, StreamHelperDirectory::Offset8Bit);
    StreamWriter& e = d.GetStream(2);
    e.WriteInt32(42);
    e.WriteString(CString("set"));
  }
  std::istringstream in(s.str());
  StreamReader r(in);
  StreamDirectoryReader d(r);
  // Kept to show that reads answered by defaults do not move the underlying reader.
  const std::int64_t before = r.Tell();
  StreamReaderProxy absent(d, 0);
  EXPECT_EQ(absent.GetStream(), nullptr);
  EXPECT_EQ(absent.ReadInt32(-1), -1);
  EXPECT_EQ(absent.ReadString(CString("dflt")), "dflt");
  EXPECT_EQ(absent.ReadStdString("std"), "std");
  EXPECT_EQ(absent.ReadDouble(2.5), 2.5);
  EXPECT_TRUE(absent.ReadBool(true));
  EXPECT_EQ(absent.ReadUInt64(7u), 7u);
  // An index beyond the count of 3 is treated like an entry that was never written.
  EXPECT_EQ(StreamReaderProxy(d, 9).GetStream(), nullptr);
  EXPECT_EQ(r.Tell(), before);

  StreamReaderProxy present(d, 2);
  ASSERT_NE(present.GetStream(), nullptr);
  EXPECT_EQ(present.ReadInt32(-1), 42);
  EXPECT_EQ(present.ReadString(CString("dflt")), "set");
  // Defaults stand in for a missing entry only. This one exists but its data is used up after the
  // number and the string, so the read raises instead of returning the 0 passed in.
  EXPECT_EQ(MessageOf([&] { present.ReadInt64(0); }), "ReadInt64 failed");

  // A proxy made without a directory answers with defaults as well.
  StreamReaderProxy none;
  EXPECT_EQ(none.ReadFloat(1.25f), 1.25f);
}

TEST(TypedStream, DirectoryThroughAnArchive) {
  CMemFile file;
  {
    CArchive archive(&file, CArchive::store);
    StreamWriter w(archive);
    w.WriteUInt8(9);
    StreamDirectoryWriter d(w, 2, StreamHelperDirectory::Offset16Bit);
    // Entries may be written in any order. Entry 1 comes first in the data and takes 10 bytes, so
    // entry 0 gets the higher offset, 11.
    d.GetStream(1).WriteStdString("second");
    d.GetStream(0).WriteDouble(0.5);
    // Called explicitly because the directory writer is still in scope when the next byte is
    // written; the header has to be completed and the position be back at the end before that.
    d.Finish();
    w.WriteUInt8(0xEE);
  }
  file.SeekToBegin();
  CArchive archive(&file, CArchive::load);
  StreamReader r(archive);
  EXPECT_EQ(r.ReadUInt8(), 9);
  {
    StreamDirectoryReader d(r);
    EXPECT_EQ(d.GetStream(0).ReadDouble(), 0.5);
    EXPECT_EQ(d.GetStream(1).ReadStdString(), "second");
  }
  // Reading entry 1 last leaves the position at 19, in front of the double of entry 0. Leaving the
  // directory's scope has to skip those 8 bytes, or this read would return part of the number.
  EXPECT_EQ(r.ReadUInt8(), 0xEE);
}

TEST(TypedStream, ExceptionValue) {
  StreamException plain;
  EXPECT_STREQ(plain.Why(), "StreamException");
  StreamException message(CString("ReadBool failed"));
  std::unique_ptr<StreamException> copy(message.Clone());
  EXPECT_STREQ(copy->Why(), "ReadBool failed");
  const Exception& base = message;
  // Cloning through the base reference has to keep the derived type, otherwise a copied exception
  // would no longer be caught as a StreamException.
  std::unique_ptr<Exception> clone(base.Clone());
  EXPECT_NE(dynamic_cast<StreamException*>(clone.get()), nullptr);
}

TEST(TypedStream, ArchiveOverAFileOnDisk) {
  const char* base = std::getenv("TMPDIR");
  std::string folder = std::string(base && *base ? base : "/tmp") + "/oz-typed-XXXXXX";
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string path = folder + "/values.bin";
  {
    // The file is declared before the archive, so the archive is destroyed first, while the file
    // it writes to is still open.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive archive(&file, CArchive::store);
    StreamWriter w(archive);
    w.WriteInt32(7);
    w.WriteString(CString("disk"));
    // Four bytes for the number, four for the string's length and four for its text. Going back to
    // 0 then replaces the number alone and leaves the string intact, as the reading part confirms.
    EXPECT_EQ(w.Tell(), 12);
    w.Seek(0);
    w.WriteInt32(8);
  }
  {
    CFile file(path.c_str(), CFile::modeRead);
    CArchive archive(&file, CArchive::load);
    StreamReader r(archive);
    EXPECT_EQ(r.ReadInt32(), 8);
    EXPECT_EQ(r.ReadString(), "disk");
    EXPECT_EQ(MessageOf([&] { r.ReadBool(); }), "ReadBool failed");
  }
  EXPECT_THROW(CFile((folder + "/missing/x").c_str(), CFile::modeRead), CFileException);
  // The file goes first, since rmdir removes only an empty directory.
  std::remove(path.c_str());
  ::rmdir(folder.c_str());
}
