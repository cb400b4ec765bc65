// The spectral point filter and its options block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fileimport/spectral/USDBase.h"
#include "fileimport/spectral/USDConstraints.h"
#include "utilities/typedstream/StreamException.h"

namespace {

// The intervals are collected in local vectors that end with this call, so the returned record
// relies on SetIntervals taking its own copy.
USDConstraints MakeConstraints(const std::vector<std::pair<float, float>>& intervals, int averageCount,
                               bool useAll = false) {
  USDConstraints constraints;
  constraints.useAllPoints = useAll;
  constraints.averageCount = averageCount;
  std::vector<float> starts, ends;
  for (const auto& [start, end] : intervals) {
    starts.push_back(start);
    ends.push_back(end);
  }
  constraints.SetIntervals(starts.data(), ends.data(), static_cast<int>(starts.size()));
  return constraints;
}

// The ordinals an ordinal-only pass keeps over first + k * step.
std::vector<float> KeptOrdinals(USDBase& filter, int n, double first, double step) {
  std::vector<float> kept;
  // Drops a group left half filled by an earlier pass, which would otherwise shift the averages of
  // this one.
  filter.ResetFilter();
  for (int k = 0; k < n; ++k) {
    float x = static_cast<float>(first + k * step);
    // AcceptOrdinal may replace x with the average of the group it closes, so x is stored after
    // the call and computed anew from k for each point.
    if (filter.AcceptOrdinal(x)) kept.push_back(x);
  }
  return kept;
}

// An evenly spaced run of expected averages: from 404.5 in steps of 10, ten values reach 494.5.
std::vector<float> AveragedRun(float from, float step, int count) {
  std::vector<float> values;
  for (int i = 0; i < count; ++i) values.push_back(from + step * static_cast<float>(i));
  return values;
}

TEST(USDFilter, AscendingAxisAveragesTenAndCarriesTheLeftoverIntoTheNextInterval) {
  USDBase filter;
  filter.SetConstraints(MakeConstraints({{400, 500}, {600, 700}}, 10));
  // The points 400 to 409 average to 404.5, and so on up to 490 to 499 with 494.5. Point 500 is
  // left over and closes with 600, the first point of the next interval: (500 + 600) / 2 = 550.
  // Point 600 counts again in its own group, 600 to 609, with 604.5. The final 700 fills no group
  // and is dropped, so 10 + 1 + 10 = 21 remain.
  std::vector<float> expected = AveragedRun(404.5f, 10, 10);
  expected.push_back(550);
  for (float v : AveragedRun(604.5f, 10, 10)) expected.push_back(v);
  const std::vector<float> kept = KeptOrdinals(filter, 301, 400, 1);
  ASSERT_EQ(kept.size(), 21u);
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_FLOAT_EQ(kept[i], expected[i]) << i;
  // The count alone must match what a real pass keeps, because the table's columns are sized from
  // it.
  EXPECT_EQ(filter.CountAcceptedPoints(301, 400, 1), 21);
}

TEST(USDFilter, DescendingAxisKeepsTheFirstPointAloneAndTwentyTwoInAll) {
  USDBase filter;
  filter.SetConstraints(MakeConstraints({{400, 500}, {600, 700}}, 10));
  // Going down, 700 comes out alone and is used again in the group 700 to 691, which averages
  // 695.5. The leftover 600 meets 500 and gives 550, and the final 400 is dropped, so 1 + 10 + 1 +
  // 10 = 22 remain, one more than on the ascending axis.
  std::vector<float> expected{700};
  for (float v : AveragedRun(695.5f, -10, 10)) expected.push_back(v);
  expected.push_back(550);
  for (float v : AveragedRun(495.5f, -10, 10)) expected.push_back(v);
  const std::vector<float> kept = KeptOrdinals(filter, 301, 700, -1);
  ASSERT_EQ(kept.size(), 22u);
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_FLOAT_EQ(kept[i], expected[i]) << i;
  EXPECT_EQ(filter.CountAcceptedPoints(301, 700, -1), 22);
}

TEST(USDFilter, DataPassesAverageResponsesAndKeepTheSameColumnsAsTheOrdinalPass) {
  USDBase filter;
  filter.SetConstraints(MakeConstraints({{400, 500}, {600, 700}}, 10));
  const int columns = filter.CountAcceptedPoints(301, 400, 1);
  for (int pass = 0; pass < 3; ++pass) {
    // One filter serves several spectra, so each pass has to start from a reset to give the same
    // columns as the one before.
    filter.ResetFilter();
    std::vector<float> responses;
    for (int k = 0; k < 301; ++k) {
      float x = 400.0f + static_cast<float>(k);
      float y = 2.0f * x;  // the averaged response is twice the averaged ordinal
      if (filter.AcceptPoint(x, y)) responses.push_back(y);
      // Unlike AcceptOrdinal, AcceptPoint averages only the response and leaves the ordinal as it
      // was passed in.
      EXPECT_FLOAT_EQ(x, 400.0f + static_cast<float>(k));
    }
    ASSERT_EQ(static_cast<int>(responses.size()), columns);
    // Twice the first averaged ordinal, 2 * 404.5. Index 10 is the group across the two intervals,
    // 2 * 550 = 1100.
    EXPECT_FLOAT_EQ(responses.front(), 809);
    EXPECT_FLOAT_EQ(responses[10], 1100);
  }
}

TEST(USDFilter, CountsOfTheDocumentedSettings) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, float>> intervals;
    int average;
    bool useAll;
    int n;
    double first, step;
    int expected;
  };
  // The axis is 400 to 700 in steps of 1, 301 points. Two intervals with both bounds included keep
  // 101 + 101 = 202. The tolerance at a bound is relative: 0.003 / 400 is 7.5e-6 and inside, 0.01
  // / 400 is 2.5e-5 and outside. A point in two overlapping intervals counts once.
  const Case cases[] = {
      {"use all ignores intervals", {{400, 500}}, 10, true, 301, 400, 1, 301},
      {"no intervals keeps everything", {}, 10, false, 301, 400, 1, 301},
      {"average 1 is no averaging", {{400, 500}, {600, 700}}, 1, false, 301, 400, 1, 202},
      {"average 0 is no averaging", {{400, 500}, {600, 700}}, 0, false, 301, 400, 1, 202},
      {"bounds are inclusive", {{400, 400}}, 0, false, 301, 400, 1, 1},
      {"within 1e-5 of a bound is inside", {{400.003f, 400.003f}}, 0, false, 301, 400, 1, 1},
      {"beyond 1e-5 of a bound is outside", {{400.01f, 400.01f}}, 0, false, 301, 400, 1, 0},
      {"outside every interval keeps nothing", {{10, 20}}, 0, false, 301, 400, 1, 0},
      {"first containing interval wins", {{400, 700}, {450, 460}}, 0, false, 301, 400, 1, 301},
  };
  for (const Case& c : cases) {
    USDBase filter;
    filter.SetConstraints(MakeConstraints(c.intervals, c.average, c.useAll));
    EXPECT_EQ(filter.CountAcceptedPoints(c.n, c.first, c.step), c.expected) << c.what;
  }
}

TEST(USDFilter, TwoFiltersWithTheSameSettingsCountAlikeWhateverRanBefore) {
  const USDConstraints constraints = MakeConstraints({{400, 500}, {600, 700}}, 10);
  USDBase used, fresh;
  used.SetConstraints(constraints);
  fresh.SetConstraints(constraints);
  // Leave the first filter in the middle of a group.
  float x = 400, y = 1;
  // Two points of a group of ten are now pending; the count below must neither include them nor
  // start from them.
  used.AcceptPoint(x, y);
  x = 401;
  used.AcceptOrdinal(x);
  EXPECT_EQ(used.CountAcceptedPoints(301, 400, 1), fresh.CountAcceptedPoints(301, 400, 1));
  // A copy filters alike too, and owns its own intervals.
  USDBase copy(fresh);
  // Default settings keep all 301 points. The copy still gives 21, so it does not share the
  // intervals of the filter it was made from.
  fresh.SetConstraints(USDConstraints());
  EXPECT_EQ(copy.CountAcceptedPoints(301, 400, 1), 21);
  EXPECT_EQ(fresh.CountAcceptedPoints(301, 400, 1), 301);
}

std::string StoredBytes(const USDConstraints& constraints) {
  std::ostringstream out(std::ios::binary);
  constraints.Write(out);
  return out.str();
}

TEST(USDConstraintsBlock, WritesTheDocumentedLittleEndianLayoutAndReadsItBack) {
  USDConstraints constraints = MakeConstraints({{400, 500}, {600, 700}}, 10);
  constraints.includeOrdinalValues = false;
  const std::string bytes = StoredBytes(constraints);
  ASSERT_EQ(bytes.size(), 26u);
  // In order: the ordinal flag, the use-all flag, the interval count 2 and the average count 10,
  // both as 4-byte integers. Two intervals of two 4-byte floats follow, so the block has 10 + 2 *
  // 8 = 26 bytes.
  const unsigned char head[10] = {0, 0, 2, 0, 0, 0, 10, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bytes.data(), head, 10), 0);
  // 400.0f = 0x43C80000, stored low byte first.
  const unsigned char firstStart[4] = {0x00, 0x00, 0xC8, 0x43};
  EXPECT_EQ(std::memcmp(bytes.data() + 10, firstStart, 4), 0);

  std::istringstream in(bytes, std::ios::binary);
  USDConstraints back;
  back.Read(in);
  EXPECT_FALSE(back.includeOrdinalValues);
  EXPECT_FALSE(back.useAllPoints);
  EXPECT_EQ(back.averageCount, 10);
  ASSERT_EQ(back.numIntervals, 2);
  EXPECT_EQ(back.intervalStarts[0], 400);
  EXPECT_EQ(back.intervalEnds[0], 500);
  EXPECT_EQ(back.intervalStarts[1], 600);
  EXPECT_EQ(back.intervalEnds[1], 700);
  // Writing the record that was read must give the same bytes again, which also covers the fields
  // not compared one by one.
  EXPECT_EQ(StoredBytes(back), bytes);
}

TEST(USDConstraintsBlock, TenBytesWithNoIntervalsReadAsARecordWithoutIntervals) {
  // The length is given because the bytes contain nulls; without it the string would end after the
  // first byte.
  const std::string bytes("\x01\x00\x00\x00\x00\x00\x05\x00\x00\x00", 10);
  std::istringstream in(bytes, std::ios::binary);
  // Starts with an interval and other values, so the read has to clear the old intervals and not
  // merely leave them alone.
  USDConstraints constraints = MakeConstraints({{1, 2}}, 3, true);
  constraints.Read(in);
  EXPECT_TRUE(constraints.includeOrdinalValues);
  EXPECT_FALSE(constraints.useAllPoints);
  EXPECT_EQ(constraints.numIntervals, 0);
  EXPECT_EQ(constraints.intervalStarts, nullptr);
  EXPECT_EQ(constraints.averageCount, 5);
}

// Read must take in and check the whole block before it changes the record, so that a failure
// halfway leaves the old settings usable.
TEST(USDConstraintsBlock, DamagedBlocksRaiseAndLeaveTheRecordAsItWas) {
  const std::string full = StoredBytes(MakeConstraints({{400, 500}, {600, 700}}, 10));
  std::string hugeCount = full;
  // Bytes 2 to 5 become the count 2147483647, far more than the 16 bytes of intervals that follow
  // can hold.
  hugeCount[2] = '\xff';
  hugeCount[3] = '\xff';
  hugeCount[4] = '\xff';
  hugeCount[5] = '\x7f';
  std::string negativeCount = full;
  // Sets only the highest byte of the count, and with it the sign bit, so the count is negative.
  negativeCount[5] = '\xff';
  // The cuts fall at nothing at all, after the first flag, one byte short of the 10-byte head, and
  // one byte short of the last interval value.
  const std::string blocks[] = {std::string(), full.substr(0, 1), full.substr(0, 9), full.substr(0, 25),
                                hugeCount, negativeCount};
  for (const std::string& bytes : blocks) {
    std::istringstream in(bytes, std::ios::binary);
    USDConstraints constraints = MakeConstraints({{1, 2}}, 3);
    EXPECT_THROW(constraints.Read(in), StreamException) << bytes.size();
    ASSERT_EQ(constraints.numIntervals, 1);
    EXPECT_EQ(constraints.intervalEnds[0], 2);
    EXPECT_EQ(constraints.averageCount, 3);
  }
}

TEST(USDConstraintsBlock, CopiesOwnTheirIntervals) {
  USDConstraints original = MakeConstraints({{400, 500}}, 2);
  USDConstraints copy(original);
  USDConstraints assigned;
  assigned = original;
  // Clears the original after both copies were made; copies that shared its arrays would lose
  // their intervals here or be left pointing at released memory.
  original.SetIntervals(nullptr, nullptr, 0);
  ASSERT_EQ(copy.numIntervals, 1);
  ASSERT_EQ(assigned.numIntervals, 1);
  EXPECT_EQ(copy.intervalStarts[0], 400);
  EXPECT_EQ(assigned.intervalEnds[0], 500);
  EXPECT_EQ(original.intervalStarts, nullptr);
}

}  // namespace
