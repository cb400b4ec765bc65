// Batch-level dataset descriptions: construction, comparison, the text log
// and the light-tagged stream records.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "dataset/batch/BatchLevelComponent.h"
#include "dataset/batch/BatchLevelInfo.h"
#include "dataset/tests/BatchTestSupport.h"
#include "dataset/tests/DataSetTestSupport.h"

namespace {

using C = BatchLevelComponent;

// A failed write is reported without ending the test, and whatever was written so far is still
// returned.
std::string WriteBytes(const CreateBatchLevelInfo& info) {
  std::ostringstream os;
  EXPECT_TRUE(info.WriteObject(os));
  return os.str();
}

}  // namespace

TEST(BatchLevelComponentTest, ConstructorsPutTheValueWhereTheTypeWantsIt) {
  // A default component means scores with no index. Other tests rely on this when they push C() to
  // make HasScores true or to fill a list before a read.
  const C plain;
  EXPECT_EQ(C::Scores, plain.GetType());
  EXPECT_EQ(-1, plain.GetIndex());
  EXPECT_EQ(0, plain.GetSummaryMask());

  // 20 is 4 + 16, the bits that the log names mean and std. dev.
  const C summary(C::Summary, 20);
  EXPECT_EQ(20, summary.GetSummaryMask());
  EXPECT_EQ(-1, summary.GetIndex());

  const C scores(C::Scores, 3);
  EXPECT_EQ(3, scores.GetIndex());
  EXPECT_EQ(0, scores.GetSummaryMask());

  // Only Summary takes the value as a mask; the excluded summary takes it as an index.
  const C excluded(C::SummaryExcluded, 4);
  EXPECT_EQ(4, excluded.GetIndex());
  EXPECT_EQ(0, excluded.GetSummaryMask());

  // With three arguments the order is type, mask, index, whatever the type. The unequal pairs
  // below differ in one part at a time, so type, mask and index must all take part in the
  // comparison.
  EXPECT_EQ(C(C::Summary, 20, 2), C(C::Summary, 20, 2));
  EXPECT_NE(C(C::Summary, 20, 2), C(C::Summary, 21, 2));
  EXPECT_NE(C(C::Summary, 20, 2), C(C::SummaryExcluded, 20, 2));
  EXPECT_NE(C(C::Summary, 20, 2), C(C::Summary, 20, 3));
}

TEST(BatchLevelComponentTest, CountSummaryTypes) {
  // Only the lowest eight bits count: 20 has two of them set, 255 all eight, and 128 + 256 gives 1
  // because 256 lies outside. A negative mask counts as 0, although the low eight bits of -1 are
  // all set, so it needs a check of its own.
  const struct {
    int mask;
    int count;
  } cases[] = {{20, 2}, {255, 8}, {256, 0}, {-1, 0}, {0, 0}, {1, 1}, {128 + 256, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(c.count, CreateBatchLevelUtilities::CountSummaryTypes(c.mask)) << c.mask;
}

TEST(BatchLevelInfoTest, FindHasScoresAndOrderedEquality) {
  CreateBatchLevelInfo empty;
  EXPECT_FALSE(empty.HasScores());
  // A type that is not in the list gives null, so callers have to test the result before using it.
  EXPECT_EQ(nullptr, empty.Find(C::Duration));

  CreateBatchLevelInfo a;
  a.push_back(C(C::Duration, -1));
  a.push_back(C(C::Summary, 20, 2));
  // The second Summary has index 3, so the index of the result shows which of the two Find
  // returned.
  a.push_back(C(C::Summary, 1, 3));
  EXPECT_FALSE(a.HasScores());
  ASSERT_NE(nullptr, a.Find(C::Summary));
  EXPECT_EQ(2, a.Find(C::Summary)->GetIndex());  // the first of its type
  EXPECT_EQ(nullptr, a.Find(C::EndPoint));

  // The same three components in another order make an unequal list.
  CreateBatchLevelInfo b;
  b.push_back(C(C::Summary, 20, 2));
  b.push_back(C(C::Duration, -1));
  b.push_back(C(C::Summary, 1, 3));
  EXPECT_FALSE(a == b);
  CreateBatchLevelInfo copy(a);
  EXPECT_TRUE(copy == a);
  copy.push_back(C());
  EXPECT_TRUE(copy.HasScores());
  EXPECT_FALSE(copy == a);
}

TEST(BatchLevelInfoTest, LogNamesEveryComponentWithVariablesAndStatistics) {
  datasettest::Fixture f;  // variables X1, X2, X3
  datasettest::DataSetHolder dataSet(f.Make());
  // An index counts variables from 1, so 2 is X2, and -1 means all of them; for scores 0 means all
  // as well. Statistics are named from the lowest mask bit upwards, with commas and a final "and":
  // 7 gives "min, max and mean". A mask of 255 has its own wording, and 0 leaves nothing after the
  // colon.
  const struct {
    C component;
    const char* line;
  } cases[] = {
      {C(C::Duration, -1), "* Duration\n"},
      {C(C::EndPoint, -1), "* End point\n"},
      {C(C::Scores, -1), "* Scores (all components)\n"},
      {C(C::Scores, 0), "* Scores (all components)\n"},
      {C(C::Scores, 3), "* Scores (component 3)\n"},
      {C(C::RawData, -1), "* Raw data for all variables\n"},
      {C(C::RawData, 2), "* Raw data: variable X2\n"},
      {C(C::RawDataExcluded, -1), "* Raw data for all excluded variables\n"},
      {C(C::RawDataExcluded, 3), "* Raw data: excluded variable X3\n"},
      {C(C::Summary, 20, 2), "* Summary: variable X2: mean and std. dev.\n"},
      {C(C::Summary, 1, 1), "* Summary: variable X1: min\n"},
      {C(C::Summary, 3, 1), "* Summary: variable X1: min and max\n"},
      {C(C::Summary, 7, 1), "* Summary: variable X1: min, max and mean\n"},
      {C(C::Summary, 255, -1), "* Summary for all variables: all summary types\n"},
      {C(C::Summary, 0, -1), "* Summary for all variables: \n"},
      {C(C::SummaryExcluded, 8 + 32 + 64 + 128, -1),
       "* Summary for all excluded variables: median, robust std. dev., interquartile and slope\n"},
      {C(C::SummaryExcluded, 16, 3), "* Summary: excluded variable X3: std. dev.\n"},
  };
  CreateBatchLevelInfo all;
  std::string expected;
  for (const auto& c : cases) {
    // Each component is logged alone first, so a wrong line is reported for its own case. The
    // joined log must then be the plain sequence of these lines, with no heading or separator.
    CreateBatchLevelInfo one;
    one.push_back(c.component);
    EXPECT_EQ(std::string(c.line), one.GetLog(dataSet.get()).GetString());
    all.push_back(c.component);
    expected += c.line;
  }
  EXPECT_EQ(expected, all.GetLog(dataSet.get()).GetString());
}

TEST(BatchLevelStreamTest, DescriptionsRoundTripIncludingEmpty) {
  CreateBatchLevelInfo empty;
  const std::string emptyBytes = WriteBytes(empty);
  CreateBatchLevelInfo readEmpty;
  // The component put in beforehand must be gone after the read, which shows that reading replaces
  // the list even when the stream holds no components.
  readEmpty.push_back(C());
  std::istringstream is(emptyBytes);
  ASSERT_TRUE(readEmpty.ReadObject(is));
  EXPECT_TRUE(readEmpty.GetComponents().empty());
  // The version comes from the tag of the record that was read.
  EXPECT_EQ(1, readEmpty.GetVersionRead());

  CreateBatchLevelInfo full;
  full.push_back(C(C::Duration, -1));
  full.push_back(C(C::Scores, 2));
  full.push_back(C(C::Summary, 255, 7));
  full.push_back(C(C::SummaryExcluded, 20, -1));
  const std::string bytes = WriteBytes(full);
  CreateBatchLevelInfo back;
  // tellg gives -1 on a failed stream, so the position check below also requires that the reader
  // did not fail at the end of the data.
  std::istringstream in(bytes);
  ASSERT_TRUE(back.ReadObject(in));
  EXPECT_TRUE(back == full);
  // The reader stops behind the record.
  EXPECT_EQ(static_cast<std::streamoff>(bytes.size()), static_cast<std::streamoff>(in.tellg()));
}

TEST(BatchLevelStreamTest, ComponentBytesAndAbsentEntriesKeepValues) {
  std::ostringstream os;
  ASSERT_TRUE(C(C::RawData, 0, 5).WriteObject(os));
  // The type is stored in 16 bits and is 3 for RawData; mask and index take 32 bits each. A mask
  // of 0 is written like any other.
  const std::string expected =
      batchtest::Bytes()
          .tag("BLC", 1)
          .directory(3, {{0, [](batchtest::Bytes& b) { b.i16(3); }},
                         {1, [](batchtest::Bytes& b) { b.i32(0); }},
                         {2, [](batchtest::Bytes& b) { b.i32(5); }}})
          .data();
  EXPECT_EQ(expected, os.str());

  // Without entry 1 the mask stays as it was.
  const std::string partial = batchtest::Bytes()
                                  .tag("BLC", 7)
                                  .directory(3, {{0, [](batchtest::Bytes& b) { b.i16(5); }},
                                                 {2, [](batchtest::Bytes& b) { b.i32(4); }}})
                                  .data();
  // The mask starts at 20 so that its survival can be seen, while type and index start with values
  // that the stream replaces by 5 and 4.
  C component(C::Scores, 20, 1);
  std::istringstream is(partial);
  ASSERT_TRUE(component.ReadObject(is));
  EXPECT_EQ(C::Summary, component.GetType());
  EXPECT_EQ(20, component.GetSummaryMask());
  EXPECT_EQ(4, component.GetIndex());
  // Version 7 is accepted and remembered, as the component does not refuse newer versions.
  EXPECT_EQ(7, component.GetVersionRead());

  // A short entry after a good one fails and changes nothing.
  const std::string damaged = batchtest::Bytes()
                                  .tag("BLC", 1)
                                  .directory(3, {{0, [](batchtest::Bytes& b) { b.i16(5); }},
                                                 {1, [](batchtest::Bytes& b) { b.i16(9); }}})
                                  .data();
  // Entry 1 has two bytes where the mask needs four.
  std::istringstream bad(damaged);
  EXPECT_FALSE(component.ReadObject(bad));
  EXPECT_EQ(C(C::Summary, 20, 4), component);
  // The damaged stream carries version 1, yet 7 remains: the version too is taken over only when
  // the whole read succeeds.
  EXPECT_EQ(7, component.GetVersionRead());
}

TEST(BatchLevelStreamTest, DamagedStreamsFail) {
  auto component = [](std::uint16_t type) {
    // The type is captured by value because the returned lambda is called after the outer one has
    // ended. Entries 1 and 2 can be left out, as a component reads without them.
    return [type](batchtest::Bytes& b) {
      b.tag("BLC", 1).directory(3, {{0, [type](batchtest::Bytes& x) { x.i16(static_cast<std::int16_t>(type)); }}});
    };
  };
  const struct {
    const char* name;
    std::string bytes;
    // A failed list read is not rolled back: components read before the damage stay in the list.
    // This differs from a single component, which remains unchanged when its read fails.
    size_t componentsKept;
  } cases[] = {
      {"wrong tag", batchtest::Bytes().tag("CBLX", 1).directory(1, {{0, [](batchtest::Bytes& b) { b.u32(0); }}}).data(),
       0},
      {"shorter tag", batchtest::Bytes().tag("CBL", 1).directory(1, {{0, [](batchtest::Bytes& b) { b.u32(0); }}}).data(),
       0},
      {"no entry 0", batchtest::Bytes().tag("CBLI", 1).directory(1, {}).data(), 0},
      {"component with a wrong tag",
       batchtest::Bytes()
           .tag("CBLI", 1)
           .directory(1, {{0, [&](batchtest::Bytes& b) {
                             // Two components are announced. The first is good and is kept, the
                             // second fails on its tag, which leaves one.
                             b.u32(2);
                             component(0)(b);
                             b.tag("BLX", 1);
                           }}})
           .data(),
       1},
      // A count far beyond what the stream holds fails without building the list first.
      {"count beyond the stream",
       batchtest::Bytes()
           .tag("CBLI", 1)
           .directory(1, {{0, [&](batchtest::Bytes& b) {
                             // One component follows this count, so it is read and kept before the
                             // next one runs into the end of the stream.
                             b.u32(0x7FFFFFFF);
                             component(1)(b);
                           }}})
           .data(),
       1},
  };
  for (const auto& c : cases) {
    CreateBatchLevelInfo info;
    std::istringstream is(c.bytes);
    EXPECT_FALSE(info.ReadObject(is)) << c.name;
    EXPECT_EQ(c.componentsKept, info.GetComponents().size()) << c.name;
  }
}
