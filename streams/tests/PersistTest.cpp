/*
 * Pins the byte layout of streamed records and the state a stream is left in when reading or
 * writing fails. Small classes deriving virtually from UStreamBase are written to string streams
 * and compared with bytes built by Tag, Int32 and kUsb, then read back whole, cut short or with
 * altered tags. A start method handles its class's tag, then its bases, then its own fields, so
 * writer and reader must keep the same order. Where a class has a started flag, it ends repeated
 * visits within one pass and must be cleared before the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "streams/persist/UStreamBase.h"
#include "streams/persist/UStreamLight.h"
#include "streams/tests/PersistTestSupport.h"
#include "utilities/bytestream/ByteStream.h"

namespace {

using persisttest::Bytes;

// Builds the expected tag without the code under test: a two-byte length, the characters with no
// terminator, and a two-byte version, low bytes first. Tag("LEAF", 2) gives 4, 0, L, E, A, F, 2,
// 0. The high length byte is fixed at zero, so the magic must stay shorter than 256 characters.
std::string Tag(const std::string& magic, int version) {
  return Bytes({static_cast<int>(magic.size()), 0}) + magic + Bytes({version & 0xFF, version >> 8});
}

std::string Int32(std::int32_t v) {
  std::string s(4, '\0');
  // Lowest byte first, whatever the machine's own order. The cast to unsigned keeps the shift well
  // defined for negative values: -5 is 0xFFFFFFFB and becomes FB FF FF FF.
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

// A class with one 4-byte field that knows versions 1 and 2 of its record:
// version 1 stored the field only, version 2 adds a second one.
class Leaf : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()
  std::int32_t value = 0;
  // The same -1 that a version 1 record yields on reading, as such a record has no bytes for this
  // field.
  std::int32_t extra = -1;

protected:
  bool UStreamableStartWrite(std::ostream& os) override {
    // A repeated visit in the same pass counts as success and adds no bytes; returning false here
    // would break off the && chain of the class that called.
    if (m_started) return true;
    m_started = true;
    // The && chain fixes the order of the record and stops at the first part that fails, so
    // nothing is written behind a failed part.
    return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
  }
  bool UStreamableStartRead(std::istream& is) override {
    if (m_started) return true;
    m_started = true;
    // Check has to run first: it takes the stored version from the stream, and UStreamableRead
    // picks the layout by that number.
    return MyStreamableData.Check(is) && UStreamableRead(is);
  }
  void UStreamableReset() override {
    // Without this a second write or read of the same object would return true at once and move no
    // bytes. The base is reset too, since its record has to appear again in the next pass.
    m_started = false;
    UStreamBase::UStreamableReset();
  }
  bool UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }
  bool UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }
  bool UStreamableWrite(std::ostream& os) {
    return WriteFourBytes(&value, 1, os) && WriteFourBytes(&extra, 1, os);
  }
  bool UStreamableRead(std::istream& is) {
    // The version found in the stream by the last Check, kept per class and not per object. It is
    // tested before the base record is read, so a refused record leaves the stream right behind
    // Leaf's tag.
    const std::int16_t version = GetUStreamVersionNumber();
    if (version < 1 || version > GetMyUStreamVersionNumber()) return false;
    if (!UStreamableReadBases(is)) return false;
    // Fields go into locals first and reach the object only once all reads have succeeded; a
    // record cut inside the second field therefore leaves both members as they were.
    std::int32_t v = 0;
    if (!ReadFourBytes(&v, 1, is)) return false;
    // For version 1 this default overwrites whatever the object held: an object with extra 98 that
    // reads a version 1 record ends with -1.
    std::int32_t e = -1;
    if (version >= 2 && !ReadFourBytes(&e, 1, is)) return false;
    value = v;
    extra = e;
    return true;
  }

private:
  bool m_started = false;
};
OV_DEFINE_USTREAMABLE_DATA(Leaf, 2, "LEAF")

// Two streamable bases that share UStreamBase, and a class deriving from both.
#define SIMPLE_STREAMABLE(Name, Field)                                                         \
  class Name : public virtual UStreamBase {                                                    \
  public:                                                                                      \
    OV_DECLARE_USTREAMABLE_DATA()                                                              \
    std::int32_t Field = 0;                                                                    \
                                                                                               \
  protected:                                                                                   \
    bool UStreamableStartWrite(std::ostream& os) override {                                    \
      if (m_started) return true;                                                              \
      m_started = true;                                                                        \
      return MyStreamableData.Write(os) && UStreamBase::UStreamableStartWrite(os) &&           \
             WriteFourBytes(&Field, 1, os);                                                    \
    }                                                                                          \
    bool UStreamableStartRead(std::istream& is) override {                                     \
      if (m_started) return true;                                                              \
      m_started = true;                                                                        \
      return MyStreamableData.Check(is) && UStreamBase::UStreamableStartRead(is) &&            \
             ReadFourBytes(&Field, 1, is);                                                     \
    }                                                                                          \
    void UStreamableReset() override {                                                         \
      m_started = false;                                                                       \
      UStreamBase::UStreamableReset();                                                         \
    }                                                                                          \
                                                                                               \
  private:                                                                                     \
    bool m_started = false;                                                                    \
  };

SIMPLE_STREAMABLE(Left, left)
SIMPLE_STREAMABLE(Right, right)
OV_DEFINE_USTREAMABLE_DATA(Left, 1, "AAA")
OV_DEFINE_USTREAMABLE_DATA(Right, 3, "BB")

class Both : public Left, public Right {
public:
  OV_DECLARE_USTREAMABLE_DATA()
  std::int32_t both = 0;

protected:
  bool UStreamableStartWrite(std::ostream& os) override {
    if (m_started) return true;
    m_started = true;
    // Left and Right each go on to the one shared UStreamBase. The call through Left comes first
    // and writes the base record; the one through Right adds nothing, so swapping the two would
    // move the base record and change the format.
    return MyStreamableData.Write(os) && Left::UStreamableStartWrite(os) &&
           Right::UStreamableStartWrite(os) && WriteFourBytes(&both, 1, os);
  }
  bool UStreamableStartRead(std::istream& is) override {
    if (m_started) return true;
    m_started = true;
    // Mirrors the write order: the base record is expected inside Left's part and is not looked
    // for again inside Right's.
    return MyStreamableData.Check(is) && Left::UStreamableStartRead(is) &&
           Right::UStreamableStartRead(is) && ReadFourBytes(&both, 1, is);
  }
  void UStreamableReset() override {
    m_started = false;
    // Both branches have their own flag, so both must be reset; the shared base is simply reset
    // twice.
    Left::UStreamableReset();
    Right::UStreamableReset();
  }

private:
  bool m_started = false;
};
OV_DEFINE_USTREAMABLE_DATA(Both, 1, "DD")

// A class whose tag is the empty magic string.
class Untagged : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

protected:
  // No started flag here: a second visit in one pass would write the tag again. That does not
  // arise as long as Untagged is the outermost class and no other class derives from it.
  bool UStreamableStartWrite(std::ostream& os) override {
    return MyStreamableData.Write(os) && UStreamBase::UStreamableStartWrite(os);
  }
  bool UStreamableStartRead(std::istream& is) override {
    return MyStreamableData.Check(is) && UStreamBase::UStreamableStartRead(is);
  }
};
OV_DEFINE_USTREAMABLE_DATA(Untagged, 5, "")

std::string Written(const UStreamBase& object) {
  std::ostringstream os(std::ios::binary);
  os << object;
  EXPECT_TRUE(os.good());
  return os.str();
}

std::istringstream Input(const std::string& bytes) {
  return std::istringstream(bytes, std::ios::in | std::ios::binary);
}

// The seven bytes of the shared base's record, which has a tag and no fields; every complete
// record in these tests holds them once.
const std::string kUsb = Bytes({3, 0, 'U', 'S', 'B', 1, 0});

}  // namespace

TEST(PersistRecord, BaseRecordIsConstantDataOfTheLibrary) {
  EXPECT_STREQ(UStreamBase::MyStreamableData.GetMagicString(), "USB");
  EXPECT_EQ(UStreamBase::GetMyUStreamVersionNumber(), 1);
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(UStreamBase::MyStreamableData.Write(os));
  EXPECT_EQ(os.str(), kUsb);
}

// A tag record can be used by itself, without a streamable class around it. The first 4 is the
// length of the magic, the last one the version.
TEST(PersistRecord, TagRecordIsLengthMagicAndVersion) {
  UStreamableData data(4, "NCDM");
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(data.Write(os));
  EXPECT_EQ(os.str(), Bytes({4, 0, 'N', 'C', 'D', 'M', 4, 0}));
}

TEST(PersistRecord, ObjectIsTagThenBaseRecordThenFields) {
  Leaf leaf;
  leaf.value = 0x01020304;
  leaf.extra = 7;
  EXPECT_EQ(Written(leaf), Tag("LEAF", 2) + kUsb + Int32(0x01020304) + Int32(7));
}

TEST(PersistRecord, SharedBaseRecordIsWrittenOnceInTheFirstBase) {
  Both object;
  object.left = 1;
  object.right = 2;
  object.both = 3;
  // Adds up to 38 bytes: 6 for Both's tag, 7 for Left's, 7 for the base, 4 for left, 6 for Right's
  // tag, 4 for right and 4 for both.
  EXPECT_EQ(Written(object),
            Tag("DD", 1) + Tag("AAA", 1) + kUsb + Int32(1) + Tag("BB", 3) + Int32(2) + Int32(3));
}

TEST(PersistRecord, WritingTwiceGivesTwoIdenticalCompleteRecords) {
  Both object;
  object.left = 10;
  std::ostringstream os(std::ios::binary);
  os << object << object;
  const std::string bytes = os.str();
  // If the flags survived the first write, the second would add nothing and the total would still
  // be even, so the comparison of the halves is what catches it.
  ASSERT_EQ(bytes.size() % 2, 0u);
  EXPECT_EQ(bytes.substr(0, bytes.size() / 2), bytes.substr(bytes.size() / 2));
  EXPECT_EQ(bytes.substr(0, bytes.size() / 2), Written(object));
}

TEST(PersistRecord, RoundTripRestoresEveryBaseAndLeavesTheStreamBehindTheRecord) {
  Both object;
  object.left = -5;
  object.right = 1 << 20;
  object.both = 42;
  const std::string trailer = "next";
  auto is = Input(Written(object) + trailer);
  Both back;
  is >> back;
  ASSERT_TRUE(is.good());
  EXPECT_EQ(back.left, -5);
  EXPECT_EQ(back.right, 1 << 20);
  EXPECT_EQ(back.both, 42);
  // Right's stored version is kept apart from those of Both and Left, which were read as 1 in the
  // same pass.
  EXPECT_EQ(Right::GetUStreamVersionNumber(), 3);
  std::string rest(trailer.size(), '\0');
  is.read(rest.data(), static_cast<std::streamsize>(rest.size()));
  EXPECT_EQ(rest, trailer);

  // A second read of the same object in a new pass works the same way.
  auto again = Input(Written(object));
  Both second;
  again >> second;
  // This input has no trailer, so good() also shows that reading stops at the last byte without
  // trying to look past it.
  EXPECT_TRUE(again.good());
  EXPECT_EQ(second.both, 42);
}

// Each version the class knows is read in its own layout; a newer one is
// accepted by the tag check and refused by the class.
TEST(PersistRecord, VersionsAreCheckedByTheClass) {
  struct Case {
    int storedVersion;
    std::string fields;
    bool readable;
    std::int32_t value;
    std::int32_t extra;
  } cases[] = {
      {1, Int32(11), true, 11, -1},
      {2, Int32(12) + Int32(13), true, 12, 13},
      {3, Int32(14) + Int32(15), false, 99, 98},
      {0, Int32(16), false, 99, 98},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedVersion);
    auto is = Input(Tag("LEAF", c.storedVersion) + kUsb + c.fields);
    Leaf leaf;
    // Values found in none of the records, so that a refused read which still touched the object
    // would show.
    leaf.value = 99;
    leaf.extra = 98;
    is >> leaf;
    // Holds for refused versions as well: the tag matched and its version was noted before the
    // class turned it down.
    EXPECT_EQ(Leaf::GetUStreamVersionNumber(), c.storedVersion);
    // Leaf refuses a version by returning false and sets no stream flag itself; the read operator
    // has to turn that into badbit.
    EXPECT_EQ(!is.bad(), c.readable);
    EXPECT_EQ(leaf.value, c.value);
    EXPECT_EQ(leaf.extra, c.extra);
  }
}

TEST(PersistRecord, DifferentTagFailsWithBadbitAndReadsNoFields) {
  // The entry with the zero byte has length 5 and would equal "LEAF" if the strings were compared
  // only up to their first zero.
  const std::string tags[] = {
      Tag("leaf", 2),                                   // letter case differs
      Tag("LEA", 2),                                    // shorter
      Tag("LEAFS", 2),                                  // longer
      Bytes({5, 0, 'L', 'E', 'A', 'F', 0, 2, 0}),       // zero byte behind the tag
      Tag("USB", 1),                                    // another class's record
  };
  for (const std::string& tag : tags) {
    auto is = Input(tag + kUsb + Int32(5) + Int32(6));
    Leaf leaf;
    leaf.value = 77;
    is >> leaf;
    EXPECT_TRUE(is.bad());
    EXPECT_EQ(leaf.value, 77);
  }
}

TEST(PersistRecord, MismatchedTagLeavesStreamJustBehindTheStoredString) {
  UStreamableData data(1, "ABC");
  auto is = Input(Tag("ABD", 9) + "z");
  EXPECT_FALSE(data.Check(is));
  EXPECT_TRUE(is.good());
  // Two length bytes and three characters are consumed; the version 9 and the "z" are still
  // unread. A mismatch alone leaves the stream good, and badbit comes only from the object
  // operators.
  EXPECT_EQ(is.tellg(), std::streampos(5));
}

TEST(PersistRecord, EveryTruncationOfARecordFailsWithBadEofAndFail) {
  Both object;
  object.both = 3;
  const std::string record = Written(object);
  // Runs from an empty input to one byte short of the record, so the cuts fall in every tag, in
  // the base record and in all three fields.
  for (std::size_t cut = 0; cut < record.size(); ++cut) {
    SCOPED_TRACE(cut);
    auto is = Input(record.substr(0, cut));
    Both back;
    is >> back;
    EXPECT_TRUE(is.bad());
    EXPECT_TRUE(is.fail());
    EXPECT_TRUE(is.eof());
  }
}

TEST(PersistRecord, EmptyMagicIsTwoZeroBytesAndMatchesOnlyAnEmptyTag) {
  Untagged object;
  const std::string record = Written(object);
  EXPECT_EQ(record, Bytes({0, 0, 5, 0}) + kUsb);
  auto good = Input(record);
  Untagged back;
  good >> back;
  EXPECT_TRUE(good.good());
  // The reader with the empty magic is no wildcard: a stored tag of one character is refused.
  auto other = Input(Tag("X", 5) + kUsb);
  other >> back;
  EXPECT_TRUE(other.bad());
}

TEST(PersistRecord, FailedWriteAddsBadbitAndKeepsTheBytesWritten) {
  std::ostringstream os(std::ios::binary);
  // With eofbit set beforehand the stream is not good, so no byte goes out. The operator must add
  // badbit to the state and leave eofbit in place.
  os.setstate(std::ios::eofbit);
  Leaf leaf;
  os << leaf;
  EXPECT_TRUE(os.bad());
  EXPECT_TRUE(os.eof());
  EXPECT_EQ(os.str(), "");
}

TEST(PersistLightTag, SameBytesAsAClassTag) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(UStreamLight::WriteMagicStringAndVersionNumber(os, 7, "NCDM"));
  EXPECT_EQ(os.str(), Tag("NCDM", 7));
  std::ostringstream empty(std::ios::binary);
  // A null magic is written like an empty string: length zero, then the version 0x0102 as 2, 1.
  EXPECT_TRUE(UStreamLight::WriteMagicStringAndVersionNumber(empty, 0x0102, nullptr));
  EXPECT_EQ(empty.str(), Bytes({0, 0, 2, 1}));
}

TEST(PersistLightTag, CheckAgainstStoredTags) {
  // The positions show that characters are compared one by one and reading stops at the first that
  // differs: "NCdM" ends at 2 + 3 = 5, and "NCDMX" at 2 + 4 = 6 with its X unread.
  struct Case {
    const char* name;
    std::string stored;
    bool ok;
    std::streamoff positionAfter;  // -1: stream no longer good
  } cases[] = {
      {"match", Tag("NCDM", 7) + "z", true, 8},
      {"first three letters", Tag("NCD", 7) + "zzzz", false, 5},
      {"one letter more", Tag("NCDMX", 7), false, 6},
      {"differs in case", Tag("NCdM", 7), false, 5},
      {"empty stored tag", Tag("", 7), false, 2},
      {"ends inside the characters", Bytes({4, 0, 'N', 'C'}), false, -1},
      {"ends inside the version", Tag("NCDM", 7).substr(0, 7), false, -1},
      {"ends inside the length", Bytes({4}), false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto is = Input(c.stored);
    // A marker no stored tag here contains; it must survive every failure, even when the input
    // ends between the two version bytes.
    std::uint16_t version = 0xFFFF;
    EXPECT_EQ(UStreamLight::CheckMagicStringAndVersionNumber(is, version, "NCDM"), c.ok);
    if (c.ok) EXPECT_EQ(version, 7);
    else EXPECT_EQ(version, 0xFFFF);
    // tellg gives -1 on a failed stream, so for truncated input only the loss of good() is
    // checked.
    if (c.positionAfter < 0) EXPECT_FALSE(is.good());
    else EXPECT_EQ(is.tellg(), std::streampos(c.positionAfter));
  }
}

#undef SIMPLE_STREAMABLE
