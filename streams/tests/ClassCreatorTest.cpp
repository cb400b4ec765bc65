/*
 * Sends objects through streams by their dynamic class and checks what comes back.
 * WriteObjectToStream puts the registered stream name in front of the object's record;
 * ReadObjectFromStream takes that name, asks the registry for a creator and lets the new object
 * read its own record. The registrators at file scope fill the one shared ClassCreatorRegistry
 * before the tests run, and their order matters because the first registration wins. The small
 * classes differ in how they are registered and in how their record reads end: whole, short or
 * with an exception.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "streams/persist/ClassCreatorRegistry.h"
#include "streams/persist/UStreamBase.h"
#include "streams/tests/PersistTestSupport.h"
#include "utilities/bytestream/ByteStream.h"

namespace {

// A polymorphic family: a segment base and two registered segment classes.
class Segment : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()
  std::int32_t width = 0;

protected:
  bool UStreamableStartWrite(std::ostream& os) override {
    // The flag makes a second call within one record a successful no-op. UStreamableReset clears
    // it; without that, writing the same object again would leave this class's part out.
    if (m_started) return true;
    m_started = true;
    // The order is the record layout: this class's header, the base part, then the field.
    // UStreamableStartRead must take them in the same order, and && stops at the first step that
    // fails.
    return MyStreamableData.Write(os) && UStreamBase::UStreamableStartWrite(os) &&
           WriteFourBytes(&width, 1, os);
  }
  bool UStreamableStartRead(std::istream& is) override {
    if (m_started) return true;
    m_started = true;
    return MyStreamableData.Check(is) && UStreamBase::UStreamableStartRead(is) &&
           ReadFourBytes(&width, 1, is);
  }
  void UStreamableReset() override {
    m_started = false;
    UStreamBase::UStreamableReset();
  }

private:
  bool m_started = false;
};
OV_DEFINE_USTREAMABLE_DATA(Segment, 1, "SEG")

class ScaleSegment : public Segment {
public:
  OV_DECLARE_USTREAMABLE_DATA()
  std::string label;

protected:
  bool UStreamableStartWrite(std::ostream& os) override {
    // This flag is separate from the private one in Segment, so marking this level as started does
    // not keep the base part from being written.
    if (m_started) return true;
    m_started = true;
    return MyStreamableData.Write(os) && Segment::UStreamableStartWrite(os) &&
           WriteBinaryString(label.c_str(), os);
  }
  bool UStreamableStartRead(std::istream& is) override {
    if (m_started) return true;
    m_started = true;
    return MyStreamableData.Check(is) && Segment::UStreamableStartRead(is) &&
           ReadBinaryString(label, is);
  }
  void UStreamableReset() override {
    m_started = false;
    // The call must go up the chain, since Segment's own flag can be cleared only there.
    Segment::UStreamableReset();
  }

private:
  bool m_started = false;
};
OV_DEFINE_USTREAMABLE_DATA(ScaleSegment, 2, "SCALE")

class CenterSegment : public Segment {};           // registered under a name already taken
class UnregisteredSegment : public ScaleSegment {};  // derived from a registered class

// The creators hand out a bare pointer that the receiver must delete.
UStreamBase* CreateScaleSegment() { return new ScaleSegment; }
UStreamBase* CreateCenterSegment() { return new CenterSegment; }

// The type is keyed by typeid name. Objects at file scope in one source file are constructed in
// the order they are written, so this registration comes before the two that compete with it.
const ClassCreatorRegistrator s_scale(typeid(ScaleSegment).name(), "ScaleSegment", &CreateScaleSegment);
// Both keep the first registration: the stream name stays with ScaleSegment,
// and ScaleSegment's type stays with its first stream name.
const ClassCreatorRegistrator s_taken(typeid(CenterSegment).name(), "ScaleSegment", &CreateCenterSegment);
// Type and name are settled separately: ScaleSegment still writes "ScaleSegment", but "OtherName"
// was free and now leads to CreateCenterSegment.
const ClassCreatorRegistrator s_retyped(typeid(ScaleSegment).name(), "OtherName", &CreateCenterSegment);

using persisttest::Stream;

// Gives the bytes of a name as they stand in a stream: a two-byte length, low byte first, then the
// characters without a closing zero.
std::string Name(const std::string& name) {
  std::ostringstream os(std::ios::binary);
  WriteBinaryString(name.c_str(), os);
  return os.str();
}

}  // namespace

TEST(ClassCreator, RoundTripRecreatesTheDynamicClassWithItsState) {
  ScaleSegment segment;
  segment.width = 17;
  segment.label = "autoscale";
  auto ss = Stream();
  EXPECT_TRUE(WriteObjectToStream(&segment, ss));
  // Streaming the same object a second time also shows that its started flags were cleared after
  // the first write.
  std::ostringstream record(std::ios::binary);
  record << segment;
  EXPECT_EQ(ss.str(), Name("ScaleSegment") + record.str());

  std::unique_ptr<UStreamBase> back(ReadObjectFromStream(ss));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(ss.good());
  auto* scale = dynamic_cast<ScaleSegment*>(back.get());
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(typeid(*back), typeid(ScaleSegment));
  EXPECT_EQ(scale->width, 17);
  EXPECT_EQ(scale->label, "autoscale");
}

TEST(ClassCreator, ExactDynamicClassMustBeRegistered) {
  struct Case {
    const char* name;
    std::unique_ptr<UStreamBase> object;
  };
  // UnregisteredSegment could pass for its registered parent and Segment has stream data of its
  // own, yet neither exact type is in the registry. Writing one under a relative's name would
  // bring back another class.
  Case cases[] = {{"derived from a registered class", std::make_unique<UnregisteredSegment>()},
                  {"base of a registered class", std::make_unique<Segment>()}};
  for (const Case& c : cases) {
    auto ss = Stream();
    EXPECT_FALSE(WriteObjectToStream(c.object.get(), ss)) << c.name;
    EXPECT_TRUE(ss.bad()) << c.name;
    // The lookup has to come before the first byte is written, or a name or half a record would be
    // left behind.
    EXPECT_EQ(ss.str(), "") << c.name;
  }
}

TEST(ClassCreator, UnknownNamesGiveNullAndLeaveTheStreamBehindTheName) {
  for (const std::string name :
       {"NoSuchSegment", "scalesegment", "SCALESEGMENT", "ScaleSegment ", ""}) {
    auto ss = Stream(Name(name) + "rest");
    EXPECT_EQ(ReadObjectFromStream(ss), nullptr) << name;
    EXPECT_TRUE(ss.good()) << name;
    // For "scalesegment" the position is 2 + 12 = 14, so "rest" is still unread and a caller can
    // go on from there.
    EXPECT_EQ(ss.tellg(), std::streampos(2 + name.size())) << name;
  }
  // A registered name followed by a zero byte is another name.
  auto ss = Stream(std::string("\x0D\x00", 2) + std::string("ScaleSegment\0", 13));
  // The length 0x0D is 13: twelve letters and the zero byte. A lookup that stopped at the zero
  // would wrongly find ScaleSegment.
  EXPECT_EQ(ReadObjectFromStream(ss), nullptr);
}

TEST(ClassCreator, EndOfStreamGivesNull) {
  // The input ends before the length, in the middle of the length, and after two of the five
  // letters of "Scale".
  for (const std::string& bytes : {std::string(), std::string("\x05", 1), Name("Scale").substr(0, 4)}) {
    auto ss = Stream(bytes);
    EXPECT_EQ(ReadObjectFromStream(ss), nullptr);
    EXPECT_FALSE(ss.good());
  }
}

TEST(ClassCreator, FirstRegistrationOfANameWins) {
  EXPECT_EQ(ClassCreatorRegistry::Instance().FindCreator("ScaleSegment"), &CreateScaleSegment);
  EXPECT_STREQ(ClassCreatorRegistry::Instance().FindStreamName(typeid(ScaleSegment).name()),
               "ScaleSegment");
  // The losing type still maps to the taken name, so a CenterSegment would be written as
  // "ScaleSegment" and come back as that class.
  EXPECT_STREQ(ClassCreatorRegistry::Instance().FindStreamName(typeid(CenterSegment).name()),
               "ScaleSegment");
  EXPECT_EQ(ClassCreatorRegistry::Instance().FindCreator("OtherName"), &CreateCenterSegment);
}

TEST(ClassCreator, FailedRecordReadReturnsTheObjectWithBadbit) {
  ScaleSegment segment;
  segment.label = "cut here";
  auto full = Stream();
  ASSERT_TRUE(WriteObjectToStream(&segment, full));
  const std::string bytes = full.str();
  // Dropping three bytes at the end keeps the name whole, so the creator runs and the failure
  // falls in the record. A caller must therefore check the stream as well as the pointer.
  auto ss = Stream(bytes.substr(0, bytes.size() - 3));
  std::unique_ptr<UStreamBase> back(ReadObjectFromStream(ss));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(ss.bad());
}

// A class whose record read raises (as a plug-in member does whose library
// cannot be bound), counting how many of it are alive.
class RaisingSegment : public Segment {
public:
  static inline int alive = 0;
  RaisingSegment() { ++alive; }
  ~RaisingSegment() override { --alive; }

protected:
  bool UStreamableStartRead(std::istream&) override { throw std::runtime_error("cannot bind"); }
};
UStreamBase* CreateRaisingSegment() { return new RaisingSegment; }
const ClassCreatorRegistrator s_raising(typeid(RaisingSegment).name(), "RaisingSegment",
                                        &CreateRaisingSegment);

TEST(ClassCreator, AnObjectWhoseReadRaisesIsFreed) {
  auto ss = Stream();
  // The name alone is enough here, because the read override throws before it takes a byte.
  WriteBinaryString("RaisingSegment", ss);
  ss.seekg(0);
  EXPECT_THROW(ReadObjectFromStream(ss), std::runtime_error);
  // The exception leaves the caller without a pointer, so ReadObjectFromStream itself has to
  // delete the object it created.
  EXPECT_EQ(RaisingSegment::alive, 0);
}

TEST(ClassCreator, DuplicateObjectCopiesThePersistentState) {
  ScaleSegment segment;
  segment.width = -3;
  segment.label = "copy me";
  std::unique_ptr<UStreamBase> copy(DuplicateObject(segment));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(typeid(*copy), typeid(ScaleSegment));
  auto* scale = dynamic_cast<ScaleSegment*>(copy.get());
  // A different address rules out that the source itself was handed back.
  ASSERT_NE(scale, &segment);
  EXPECT_EQ(scale->width, -3);
  EXPECT_EQ(scale->label, "copy me");

  UnregisteredSegment unregistered;
  // Duplication needs the registration too, and an unregistered class gives null rather than a
  // copy of its parent class.
  EXPECT_EQ(DuplicateObject(unregistered), nullptr);
}

namespace {

// A class whose record reads back short: it writes its width but expects a
// label after it, as a newer writer's record would, counting the living.
class ShortRecordSegment : public Segment {
public:
  static inline int alive = 0;
  ShortRecordSegment() { ++alive; }
  ~ShortRecordSegment() override { --alive; }

protected:
  bool UStreamableStartRead(std::istream& is) override {
    std::string label;
    // Writing is inherited from Segment, so the record ends after the width and the label read
    // finds nothing to take.
    return Segment::UStreamableStartRead(is) && ReadBinaryString(label, is);
  }
};
UStreamBase* CreateShortRecordSegment() { return new ShortRecordSegment; }
const ClassCreatorRegistrator s_shortRecord(typeid(ShortRecordSegment).name(), "ShortRecordSegment",
                                            &CreateShortRecordSegment);

}  // namespace

// The caller never sees the copy's stream: a copy whose read failed would
// be a half-filled object that looks whole, so there is no copy instead.
TEST(ClassCreator, ACopyThatCannotBeReadBackIsNoCopy) {
  {
    ShortRecordSegment segment;
    segment.width = 12;
    // Read from a stream the caller holds, the object comes back and the
    // stream tells of the failure.
    auto ss = Stream();
    ASSERT_TRUE(WriteObjectToStream(&segment, ss));
    ss.seekg(0);
    std::unique_ptr<UStreamBase> read(ReadObjectFromStream(ss));
    EXPECT_NE(read, nullptr);
    EXPECT_TRUE(ss.bad());
    // Deleting the object that was read brings the count back to the local segment alone, so the
    // next count measures DuplicateObject by itself.
    read.reset();
    EXPECT_EQ(ShortRecordSegment::alive, 1);
    EXPECT_EQ(DuplicateObject(segment), nullptr);
    EXPECT_EQ(ShortRecordSegment::alive, 1) << "the half-read copy is freed";
  }
  EXPECT_EQ(ShortRecordSegment::alive, 0);
}
