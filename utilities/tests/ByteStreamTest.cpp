/*
 * Checks the binary reading and writing functions down to the single byte: numbers at fixed
 * little-endian widths, strings as a two-byte length followed by their bytes, and the positions
 * told and sought in between. Success is judged by the returned bool and by the state left on the
 * stream, since a failure must stick and stop later calls. TightBuffer and ScantBuffer stand in
 * for devices that run short or throw, and the same checks are repeated on plain, tied and raising
 * streams because these take different routes to the buffer. The string tests compare four reading
 * forms whose results differ on embedded zeros and on failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/tests/ByteTestSupport.h"

namespace {

using bytetest::Bytes;

// Returned by value, which moves the stream. It keeps its own copy of the bytes, so a temporary
// may be passed in.
std::istringstream Input(const std::string& bytes) {
  return std::istringstream(bytes, std::ios::in | std::ios::binary);
}

}  // namespace

TEST(ByteStreamNumbers, StoredLittleEndianAtFixedWidths) {
  std::ostringstream os(std::ios::out | std::ios::binary);
  const std::int32_t one = 1;
  const std::uint16_t word = 0x1234;
  const double half = 0.5;
  const std::int64_t big = -2;
  const char flag = 1;
  EXPECT_TRUE(WriteFourBytes(&one, 1, os));
  EXPECT_TRUE(WriteTwoBytes(&word, 1, os));
  EXPECT_TRUE(WriteEightBytes(&half, 1, os));
  EXPECT_TRUE(WriteEightBytes(&big, 1, os));
  EXPECT_TRUE(WriteBytes(&flag, 1, os));
  // 0x1234 is stored as 34 12. The double 0.5 has the bit pattern 3FE0000000000000, so it gives
  // six zero bytes and then E0 3F, and -2 gives FE followed by seven FF. The widths 4, 2, 8, 8 and
  // 1 add up to 23 bytes with nothing between them.
  EXPECT_EQ(os.str(), Bytes({0x01, 0, 0, 0, 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 0xFE,
                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
}

TEST(ByteStreamNumbers, RunsRoundTripWithoutCountsOrPadding) {
  const std::int16_t shorts[3] = {-1, 2, 300};
  const float floats[2] = {1.5f, -0.25f};
  const std::uint8_t record[6] = {1, 2, 3, 4, 5, 6};
  std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
  EXPECT_TRUE(WriteTwoBytes(shorts, 3, ss));
  EXPECT_TRUE(WriteFourBytes(floats, 2, ss));
  EXPECT_TRUE(WriteArray(record, 3, 2, ss));
  // 6 bytes of shorts, 8 of floats and 6 of records make 20. Any count or padding in the output
  // would raise this number, so the reader must know the counts beforehand.
  EXPECT_EQ(ss.str().size(), 3u * 2 + 2u * 4 + 6u);

  std::int16_t shortsBack[3] = {};
  float floatsBack[2] = {};
  std::uint8_t recordBack[6] = {};
  EXPECT_TRUE(ReadTwoBytes(shortsBack, 3, ss));
  EXPECT_TRUE(ReadFourBytes(floatsBack, 2, ss));
  EXPECT_TRUE(ReadArray(recordBack, 3, 2, ss));
  EXPECT_EQ(std::vector<std::int16_t>(shortsBack, shortsBack + 3), std::vector<std::int16_t>({-1, 2, 300}));
  // Exact comparison is right here because 1.5 and -0.25 have exact binary forms and the bytes are
  // copied unchanged.
  EXPECT_EQ(floatsBack[0], 1.5f);
  EXPECT_EQ(floatsBack[1], -0.25f);
  EXPECT_EQ(std::vector<int>(recordBack, recordBack + 6), std::vector<int>({1, 2, 3, 4, 5, 6}));
}

TEST(ByteStreamNumbers, ZeroCountTransfersNothingAndKeepsState) {
  std::ostringstream os(std::ios::binary);
  // A null pointer is acceptable when the count is zero, as nothing is read through it.
  EXPECT_TRUE(WriteFourBytes(nullptr, 0, os));
  EXPECT_EQ(os.str().size(), 0u);
  auto is = Input("");
  EXPECT_TRUE(ReadEightBytes(nullptr, 0, is));
  // The stream is empty, so even an attempt to read would have set the end-of-file state. Staying
  // good shows that none was made.
  EXPECT_TRUE(is.good());
}

TEST(ByteStreamNumbers, NegativeCountFailsTheStream) {
  std::ostringstream os(std::ios::binary);
  char c = 0;
  EXPECT_FALSE(WriteBytes(&c, -1, os));
  EXPECT_EQ(os.str().size(), 0u);
  auto is = Input("abcd");
  // The stream holds four bytes, so the failure comes from the negative count and not from a lack
  // of data.
  EXPECT_FALSE(ReadArray(&c, 1, -4, is));
  EXPECT_FALSE(is.good());
}

TEST(ByteStreamNumbers, ShortReadFailsAndEveryLaterReadFails) {
  auto is = Input(Bytes({1, 2, 3}));
  std::uint32_t value = 0;
  // Three of the four bytes are there, which is not enough for a value: the read sets both the eof
  // and the fail state.
  EXPECT_FALSE(ReadFourBytes(&value, 1, is));
  EXPECT_TRUE(is.eof());
  EXPECT_TRUE(is.fail());
  char c = 0;
  // A zero count succeeds on a good stream but not on a failed one, so the result reports the
  // state of the stream as well as the transfer. A chain of reads can therefore be judged by its
  // last result.
  EXPECT_FALSE(ReadBytes(&c, 0, is));
  EXPECT_FALSE(ReadBytes(&c, 1, is));
}

TEST(ByteStreamNumbers, FailedOutputStreamRefusesFurtherWrites) {
  std::ostringstream os(std::ios::binary);
  // With failbit alone set the buffer itself would still accept bytes, so the empty output shows
  // that the functions look at the stream's state before they write.
  os.setstate(std::ios::failbit);
  const std::int32_t one = 1;
  EXPECT_FALSE(WriteFourBytes(&one, 1, os));
  EXPECT_FALSE(WriteBinaryString("abc", os));
  EXPECT_EQ(os.str().size(), 0u);
  EXPECT_TRUE(os.fail());
}

namespace {

// Takes `room` bytes and refuses the rest, or throws on the first write;
// counts the flushes it is asked for.
class TightBuffer : public std::streambuf {
public:
  TightBuffer(std::streamsize room, bool throws) : room(room), throws(throws) {}
  std::string taken;
  int flushes = 0;

protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (throws) throw std::runtime_error("no room");
    // With room for 6 bytes and a first block of 8, put is 6 and the caller is told that 2 were
    // refused. Once full, put is 0 and nothing is appended.
    const std::streamsize put = std::min(n, room - static_cast<std::streamsize>(taken.size()));
    taken.append(s, static_cast<std::size_t>(std::max<std::streamsize>(put, 0)));
    return std::max<std::streamsize>(put, 0);
  }
  int sync() override {
    // Returning 0 reports success, so counting the flushes does not itself put the stream into a
    // failed state.
    ++flushes;
    return 0;
  }

private:
  std::streamsize room;
  bool throws;
};

}  // namespace

// The writes go straight to a plain stream's buffer; a tied stream, one that
// flushes after every write and one that raises go through the stream's own
// write. Either way a buffer that takes less, or throws, leaves the stream
// bad and no exception escapes unless the stream asked for it.
TEST(ByteStreamNumbers, ABufferThatTakesLessOrThrowsLeavesTheStreamBad) {
  enum Kind { Plain, Tied, UnitBuffered, Raising };
  for (Kind kind : {Plain, Tied, UnitBuffered, Raising})
    for (bool throws : {false, true}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << (throws ? ", throwing" : ", taking 6 bytes"));
      // The tie's buffer has ample room and does not throw, so whatever fails must come from the
      // buffer under test.
      TightBuffer buffer(6, throws), tieBuffer(100, false);
      std::ostream os(&buffer), tie(&tieBuffer);
      if (kind == Tied) os.tie(&tie);
      if (kind == UnitBuffered) os.setf(std::ios::unitbuf);
      if (kind == Raising) os.exceptions(std::ios::badbit);
      // Two values need 8 bytes, 2 more than the buffer takes, so the write breaks off in the
      // middle of the second value.
      const std::int32_t values[2] = {1, 2};
      if (kind == Raising) {
        // The type is left open because it may differ: a short write raises the stream's own
        // failure exception, while a throwing buffer may pass on its runtime_error.
        EXPECT_ANY_THROW(WriteFourBytes(values, 2, os));
      } else {
        EXPECT_FALSE(WriteFourBytes(values, 2, os));
      }
      EXPECT_TRUE(os.bad());
      EXPECT_EQ(buffer.taken.size(), throws ? 0u : 6u);
      // A tied stream must be flushed once before the write. Writing straight to the buffer would
      // skip that, which is why tied streams take the other route.
      EXPECT_EQ(tieBuffer.flushes, kind == Tied ? 1 : 0);
      // On a stream that is already bad the answer is a plain false, even for the raising kind,
      // with no second exception.
      EXPECT_FALSE(WriteFourBytes(values, 1, os));
    }
}

namespace {

// Gives `room` bytes and then nothing, or throws on the first read.
class ScantBuffer : public std::streambuf {
public:
  ScantBuffer(std::streamsize room, bool throws) : bytes(static_cast<std::size_t>(room), 'x'), throws(throws) {
    // The get area covers the object's own string, so the bytes are served from there and
    // underflow is reached when they run out. The string must not be resized afterwards, or the
    // pointers would dangle.
    setg(bytes.data(), bytes.data(), bytes.data() + bytes.size());
  }

protected:
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    if (throws) throw std::runtime_error("nothing there");
    // The standard version copies the 6 bytes, asks underflow for more, gets end of file and
    // returns the short count.
    return std::streambuf::xsgetn(s, n);
  }
  int_type underflow() override {
    if (throws) throw std::runtime_error("nothing there");
    return traits_type::eof();
  }

private:
  std::string bytes;
  bool throws;
};

}  // namespace

// The reads take from a plain stream's buffer straight; a tied stream and one
// that raises go through the stream's own read. Either way a short read
// leaves the stream at its end and failed, a buffer that throws leaves it
// bad, and no exception escapes unless the stream asked for it.
TEST(ByteStreamNumbers, ABufferThatGivesLessOrThrowsFailsTheRead) {
  enum Kind { Plain, Tied, Raising };
  for (Kind kind : {Plain, Tied, Raising})
    for (bool throws : {false, true}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << (throws ? ", throwing" : ", giving 6 bytes"));
      ScantBuffer buffer(6, throws);
      TightBuffer tieBuffer(100, false);
      std::istream is(&buffer);
      std::ostream tie(&tieBuffer);
      if (kind == Tied) is.tie(&tie);
      if (kind == Raising) is.exceptions(std::ios::badbit);
      std::int32_t values[2] = {0, 0};
      // Just badbit is in the exception mask. A short read sets eof and fail, so it returns false
      // even on the raising stream; a throwing buffer sets bad and does raise.
      if (kind == Raising && throws) {
        EXPECT_ANY_THROW(ReadFourBytes(values, 2, is));
      } else {
        EXPECT_FALSE(ReadFourBytes(values, 2, is));
      }
      EXPECT_TRUE(is.fail());
      // The two causes can be told apart afterwards: bad means that the buffer threw, eof that the
      // bytes ran out.
      EXPECT_EQ(is.bad(), throws);
      EXPECT_EQ(is.eof(), !throws);
      EXPECT_EQ(tieBuffer.flushes, kind == Tied ? 1 : 0);
      EXPECT_FALSE(ReadFourBytes(values, 1, is));
    }
}

TEST(ByteStreamNumbers, TellOfAReadStreamAgreesWithItsOwn) {
  for (bool tied : {false, true}) {
    SCOPED_TRACE(tied ? "tied" : "plain");
    // Six bytes hold one whole four-byte value and half of another, so the first read succeeds and
    // the second falls short.
    std::istringstream is(Bytes({1, 2, 3, 4, 5, 6}), std::ios::binary);
    std::ostringstream tie;
    if (tied) is.tie(&tie);
    std::int32_t value = 0;
    EXPECT_EQ(TellGet(is), std::streampos(0));
    ASSERT_TRUE(ReadFourBytes(&value, 1, is));
    EXPECT_EQ(TellGet(is), std::streampos(4));
    // Compared with the stream's own tellg as well as with the number, since a plain stream and a
    // tied one may get their answer in different ways.
    EXPECT_EQ(TellGet(is), is.tellg());
    // At the end of the bytes the stream cannot tell where it stands.
    EXPECT_FALSE(ReadFourBytes(&value, 1, is));
    EXPECT_EQ(TellGet(is), std::streampos(-1));
    // Asking for the position must not clear the failure that the short read left behind.
    EXPECT_TRUE(is.fail());
  }
}

TEST(ByteStreamNumbers, TellAndSeekAgreeWithTheStreamsOwn) {
  for (bool tied : {false, true}) {
    SCOPED_TRACE(tied ? "tied" : "plain");
    std::ostringstream os(std::ios::binary), tie;
    if (tied) os.tie(&tie);
    const std::int32_t values[2] = {0x01020304, 0x05060708};
    WriteFourBytes(values, 2, os);
    EXPECT_EQ(TellPut(os), std::streampos(8));
    EXPECT_TRUE(SeekPut(os, 2));
    const std::int16_t two = 0x0A0B;
    WriteTwoBytes(&two, 1, os);
    EXPECT_EQ(TellPut(os), std::streampos(4));
    // The two values are stored as 4 3 2 1 8 7 6 5. The two-byte write at offset 2 replaces 2 1
    // with 0B 0A, so the position afterwards is 4 while the length stays 8.
    EXPECT_EQ(os.str(), Bytes({4, 3, 0x0B, 0x0A, 8, 7, 6, 5}));
    // A seek the buffer refuses fails the stream, and a failed stream
    // cannot tell where it stands.
    EXPECT_FALSE(SeekPut(os, 100));
    EXPECT_TRUE(os.fail());
    EXPECT_EQ(TellPut(os), std::streampos(-1));
    // Offset 0 would be valid on a good stream; it is refused because the stream has already
    // failed.
    EXPECT_FALSE(SeekPut(os, 0));
  }
}

// Null and "" give the same two zero bytes, so a reader cannot tell them apart. The length counts
// the bytes of the text, low byte first, and no terminator is stored: "abc" takes 5 bytes.
TEST(ByteStreamBinaryString, NullEmptyAndTextAreStoredAsLengthThenBytes) {
  struct Case {
    const char* text;
    std::string stored;
  } cases[] = {
      {nullptr, Bytes({0, 0})},
      {"", Bytes({0, 0})},
      {"abc", Bytes({3, 0, 'a', 'b', 'c'})},
  };
  for (const Case& c : cases) {
    std::ostringstream os(std::ios::binary);
    EXPECT_TRUE(WriteBinaryString(c.text, os));
    EXPECT_EQ(os.str(), c.stored) << (c.text ? c.text : "(null)");
  }
}

// Every reading form on the same stored bytes; the expected text for each.
TEST(ByteStreamBinaryString, EveryReadingFormAgreesOnStoredTexts) {
  struct Case {
    std::string stored;
    std::string asCString;  // ends at the first zero byte
    std::string asStdString;  // keeps every byte
  } cases[] = {
      {Bytes({0, 0}), "", ""},
      {Bytes({3, 0, 'a', 'b', 'c'}), "abc", "abc"},
      {Bytes({3, 0, 'a', 0, 'b'}), "a", std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asStdString);
    {
      auto is = Input(c.stored);
      // The old array is handed over to the call, which is why the test deletes just the one it
      // gets back. It must come from new[], as must be assumed of the result.
      char* text = new char[4]{'o', 'l', 'd', 0};
      EXPECT_TRUE(ReadBinaryString(&text, is));
      ASSERT_NE(text, nullptr);
      // Size plus one characters are compared, so the terminator is checked too and a zero inside
      // the text does not end the comparison early.
      EXPECT_EQ(std::string(text, c.asStdString.size() + 1), c.asStdString + std::string(1, '\0'));
      delete[] text;
    }
    {
      auto is = Input(c.stored);
      // Null with capacity 0 is a valid start for the reusable form; it allocates and reports the
      // length plus 1 for the terminator, so "abc" gives 4.
      char* buffer = nullptr;
      int capacity = 0;
      EXPECT_TRUE(ReadBinaryString(&buffer, &capacity, is));
      ASSERT_NE(buffer, nullptr);
      EXPECT_EQ(capacity, static_cast<int>(c.asStdString.size()) + 1);
      EXPECT_EQ(std::string(buffer, c.asStdString.size() + 1), c.asStdString + std::string(1, '\0'));
      delete[] buffer;
    }
    {
      auto is = Input(c.stored);
      // Starting with a longer text shows that it is replaced and that no tail of it survives.
      CString text("previous longer text");
      EXPECT_TRUE(ReadBinaryString(text, is));
      EXPECT_EQ(text.str(), c.asCString);
    }
    {
      auto is = Input(c.stored);
      std::string text = "previous";
      EXPECT_TRUE(ReadBinaryString(text, is));
      EXPECT_EQ(text, c.asStdString);
    }
  }
}

TEST(ByteStreamBinaryString, ReusableBufferGrowsOnlyWhenTooSmall) {
  char* buffer = new char[10];
  char* const original = buffer;
  int capacity = 10;
  // Nine characters and the terminator fill the 10 exactly, so the array must be kept; taking the
  // terminator into account is what makes this the boundary.
  auto nine = Input(Bytes({9, 0}) + "123456789");
  EXPECT_TRUE(ReadBinaryString(&buffer, &capacity, nine));
  EXPECT_EQ(buffer, original);
  EXPECT_EQ(capacity, 10);
  EXPECT_STREQ(buffer, "123456789");

  // Ten characters need 11 places, one more than there are. The array grows to exactly that size,
  // and from here on `original` must not be used.
  auto ten = Input(Bytes({10, 0}) + "0123456789");
  EXPECT_TRUE(ReadBinaryString(&buffer, &capacity, ten));
  EXPECT_EQ(capacity, 11);
  EXPECT_STREQ(buffer, "0123456789");

  auto shorter = Input(Bytes({2, 0}) + "ab");
  EXPECT_TRUE(ReadBinaryString(&buffer, &capacity, shorter));
  // The capacity describes the array and not the text, so it stays at 11 when a two-character
  // string is read into it.
  EXPECT_EQ(capacity, 11);
  EXPECT_STREQ(buffer, "ab");
  delete[] buffer;
}

TEST(ByteStreamBinaryString, MissingLengthLeavesEachFormAsTheFailureRulesSay) {
  // One byte is half of a length, so the read fails before any text is known. What happens to the
  // old value then depends on the form, and callers may rely on the difference.
  const std::string oneByte = Bytes({3});
  {
    auto is = Input(oneByte);
    char* text = new char[2]{'x', 0};
    EXPECT_FALSE(ReadBinaryString(&text, is));
    // The replacing form gives up the old array and leaves null, so there is nothing to delete
    // after this failure.
    EXPECT_EQ(text, nullptr);
  }
  {
    auto is = Input(oneByte);
    char* buffer = new char[4]{'k', 'e', 'p', 0};
    char* const original = buffer;
    int capacity = 4;
    EXPECT_FALSE(ReadBinaryString(&buffer, &capacity, is));
    // The reusable form leaves pointer, capacity and text alone, so the caller still owns a usable
    // buffer and must delete it.
    EXPECT_EQ(buffer, original);
    EXPECT_EQ(capacity, 4);
    EXPECT_STREQ(buffer, "kep");
    delete[] buffer;
  }
  {
    auto is = Input(oneByte);
    CString text("kept");
    EXPECT_FALSE(ReadBinaryString(text, is));
    // CString keeps its old text on this failure whereas std::string, below, is emptied. Code
    // moved from one type to the other must allow for that.
    EXPECT_EQ(text.str(), "kept");
  }
  {
    auto is = Input(oneByte);
    std::string text = "cleared";
    EXPECT_FALSE(ReadBinaryString(text, is));
    EXPECT_TRUE(text.empty());
  }
}

// A length that claims more than the stream holds: every form fails, the
// array forms still hand back a terminated array of L + 1 characters and the
// string forms hold no more than the bytes that were there.
TEST(ByteStreamBinaryString, TextCutShortFailsInEveryForm) {
  // The length claims 65535 bytes and three follow.
  const std::string stored = Bytes({0xFF, 0xFF}) + "abc";
  {
    auto is = Input(stored);
    char* text = nullptr;
    EXPECT_FALSE(ReadBinaryString(&text, is));
    ASSERT_NE(text, nullptr);
    // The array has 65536 places, so index 65535 is its last and holds the terminator even though
    // the text broke off after three characters.
    EXPECT_EQ(text[0xFFFF], '\0');
    EXPECT_EQ(std::string(text, 3), "abc");
    // The call failed but still handed over an array, so the caller has to delete it in this case
    // too.
    delete[] text;
  }
  {
    auto is = Input(stored);
    char* buffer = nullptr;
    int capacity = 0;
    EXPECT_FALSE(ReadBinaryString(&buffer, &capacity, is));
    // 65535 characters plus the terminator. The capacity follows the claimed length, not the
    // number of bytes that arrived.
    EXPECT_EQ(capacity, 0x10000);
    EXPECT_EQ(buffer[0xFFFF], '\0');
    delete[] buffer;
  }
  {
    auto is = Input(stored);
    CString text;
    EXPECT_FALSE(ReadBinaryString(text, is));
    // An upper bound, since how much of the partial text is kept is left open. The string must not
    // be filled up to the claimed 65535.
    EXPECT_LE(text.GetLength(), 3);
  }
  {
    auto is = Input(stored);
    std::string text;
    EXPECT_FALSE(ReadBinaryString(text, is));
    EXPECT_LE(text.size(), 3u);
  }
}

TEST(ByteStreamBinaryString, OverlongTextIsCutToAWellFormedRecord) {
  struct Case {
    std::string text;
    std::size_t storedLength;
  } cases[] = {
      {std::string(65535, 'x'), 65535},
      {std::string(65536, 'y'), 65535},
      {std::string(70000, 'z'), 65535},
      // A two-byte character straddling the limit is dropped whole.
      {std::string(65534, 'a') + "\xC3\xA9" + "tail", 65534},
  };
  // 65535 is the largest length two bytes can hold. Without the cut, 65536 would wrap to 0 and
  // 70000 to 4464, and the bytes after the record would be misread. In the last case the
  // character's first byte would be number 65535 and its second would fall outside, so the text
  // ends at 65534.
  for (const Case& c : cases) {
    std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
    EXPECT_TRUE(WriteBinaryString(c.text.c_str(), ss));
    // The two bytes of the length come on top, and the stored length has to match the bytes that
    // really follow, or the next record would start in the wrong place.
    EXPECT_EQ(ss.str().size(), 2 + c.storedLength);
    std::string back;
    EXPECT_TRUE(ReadBinaryString(back, ss));
    EXPECT_EQ(back, c.text.substr(0, c.storedLength));
  }
}

TEST(ByteStreamBinaryString, ConsecutiveStringsReadBackInOrder) {
  std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
  // The last text has 8 characters but 10 bytes in UTF-8, which shows that the length must count
  // bytes.
  const char* texts[] = {"first", "", "third text", nullptr, "\xC3\xA5ngstr\xC3\xB6m"};
  for (const char* t : texts) ASSERT_TRUE(WriteBinaryString(t, ss));
  // Nothing separates the records, so each read must consume exactly its own length and bytes for
  // the next one to start correctly.
  for (const char* t : texts) {
    CString back;
    ASSERT_TRUE(ReadBinaryString(back, ss));
    // The null written comes back as an empty text.
    EXPECT_EQ(back.str(), t ? t : "");
  }
  std::string end;
  // One read too many fails, which shows that the five reads used up all the bytes.
  EXPECT_FALSE(ReadBinaryString(end, ss));
}
