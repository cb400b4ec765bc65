// Integral vectors: sharing, growth, insertion and removal, search, order,
// statistics, the free helpers and the "NCIV" record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/tests/RecordTestSupport.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/bytestream/ByteStream.h"

using recordtest::ReadFrom;
using recordtest::Written;

namespace {

// Three element widths run through the same template: signed with -99 as its second argument,
// unsigned long and bool with 0. In the tests below operator[] and operator() count positions from
// 1, while begin() and end() work as ordinary iterators.
typedef NCIntegralVector<int, -99> IntVec;
typedef NCIntegralVector<unsigned long, 0> IdVec;
typedef NCIntegralVector<bool, 0> FlagVec;

// Builds the vector by push_back, so its capacity follows the growth rule and not the length:
// three values leave a capacity of 4, five leave 8. V cannot be deduced from a braced list, so
// callers name it.
template <class V>
V MakeIntegral(std::initializer_list<typename V::value_type> values) {
  V v;
  for (auto x : values) v.push_back(x);
  return v;
}

// Copies what lies between begin() and end() into a std::vector, which gtest can compare and print
// whole. Spare capacity therefore never takes part in a comparison.
template <class V>
std::vector<typename V::value_type> IntegralElements(const V& v) {
  return std::vector<typename V::value_type>(v.begin(), v.end());
}

// ---------------------------------------------------------------------------
// Sharing and copy-on-write

TEST(IntegralVectorSharing, ChangingACopyLeavesTheSourceAlone) {
  // Every changing operation, applied to an assigned copy.
  struct Case {
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything; each case
    // builds its own arguments.
    void (*change)(IntVec&);
  };
  const Case cases[] = {
      {"element", [](IntVec& v) { v(1) = 100; }},
      {"SetAllValues", [](IntVec& v) { v.SetAllValues(7); }},
      {"SetRange", [](IntVec& v) { v.SetRange(2, 2, 0); }},
      {"GenerateIndex", [](IntVec& v) { v.GenerateIndex(10, 2); }},
      {"InsertValues", [](IntVec& v) { v.InsertValues(2, 3, 9); }},
      {"push_back", [](IntVec& v) { v.push_back(42); }},
      {"RemoveValues", [](IntVec& v) { v.RemoveValues(1, 2); }},
      {"Remove", [](IntVec& v) { v.Remove(MakeIntegral<IntVec>({1, 3})); }},
      {"Reduce", [](IntVec& v) { v.Reduce(MakeIntegral<IntVec>({4, 4})); }},
      {"Sort", [](IntVec& v) { v.Sort(true, true); }},
      {"SortWithOriginalIndex",
       [](IntVec& v) {
         // SortWithOriginalIndex needs somewhere to put the positions; only the effect on the
         // source vector matters here.
         std::vector<int> p;
         v.SortWithOriginalIndex(false, false, p);
       }},
      {"Scramble", [](IntVec& v) { v.Scramble(); }},
      {"plus", [](IntVec& v) { v += 3; }},
      {"resize grow", [](IntVec& v) { v.resize(20, 1); }},
      {"resize in place", [](IntVec& v) {
         // Shrinking to 2 and growing back to 4 stays within the old capacity, so no new
         // allocation forces a separation. The second call fills positions 3 and 4, which the
         // source still uses.
         v.resize(2, 0);
         v.resize(4, 5);
       }},
      {"Concat", [](IntVec& v) { v.Concat(MakeIntegral<IntVec>({8, 9})); }},
      {"CopyContent", [](IntVec& v) { v.CopyContent(MakeIntegral<IntVec>({1})); }},
      {"Clear", [](IntVec& v) { v.Clear(); }},
      {"SetNumValues", [](IntVec& v) { v.SetNumValues(2, 0); }},
      {"insert", [](IntVec& v) { v.insert(v.begin(), 11); }},
      {"erase", [](IntVec& v) { v.erase(v.begin(), v.begin() + 2); }},
      {"reserve", [](IntVec& v) {
         // A reserve alone changes no element, so a write follows it: the enlarged storage must
         // belong to the copy alone.
         v.reserve(100);
         v(2) = 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The source is built anew for each case, so a case that does damage it cannot make the
    // following ones fail.
    const IntVec source = MakeIntegral<IntVec>({5, -99, 3, 1});
    IntVec copy;
    // Goes through assignment to an existing vector; the tests that follow use the copy
    // constructor.
    copy = source;
    c.change(copy);
    EXPECT_EQ(IntegralElements(source), (std::vector<int>{5, -99, 3, 1}));
    // The size is checked as well as the elements, since a length shared by mistake would change
    // along with the copy.
    EXPECT_EQ(source.size(), 4);
  }
}

TEST(IntegralVectorSharing, ResizeOfACopyKeepsTheSourcesTail) {
  IntVec source(10, 0);
  // Start 1 and step 1 make the value at position i equal to i, which the loop below relies on.
  source.GenerateIndex(1, 1);
  IntVec copy(source);
  copy.resize(5, 0);
  // Positions 6 to 10 come back into use with the fill value 7. The copy must not show the old 6
  // to 10 there, and the source must not receive the sevens.
  copy.resize(10, 7);
  for (int i = 6; i <= 10; ++i) {
    EXPECT_EQ(source[i], i);
    EXPECT_EQ(copy[i], 7);
  }
}

TEST(IntegralVectorSharing, ACopyComparesEqualAndAShortenedCopyDoesNot) {
  IntVec a = MakeIntegral<IntVec>({1, 2, 3});
  IntVec b(a);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a < b);
  // A shrinking resize keeps the shared array; equality must still see the
  // sizes differ.
  b.resize(2, 0);
  EXPECT_FALSE(a == b);
  // The shorter vector orders first, although the two elements it still has equal those of the
  // longer one.
  EXPECT_TRUE(b < a);
}

// ---------------------------------------------------------------------------
// Size and capacity

TEST(IntegralVectorSize, GrowthFollowsTheSharedRule) {
  IntVec v;
  v.push_back(1);
  EXPECT_EQ(v.size(), 1);
  EXPECT_EQ(v.Capacity(), 4);
  // Values 2 to 4 fill the four slots that the first push_back allocated; the fifth finds them
  // full and doubles the capacity to 8.
  for (int i = 2; i <= 5; ++i) v.push_back(i);
  EXPECT_EQ(v.Capacity(), 8);
  EXPECT_EQ(IntegralElements(v), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(IntegralVectorSize, SetSizeDropsValuesResizeKeepsThem) {
  IntVec a = MakeIntegral<IntVec>({1, 2, 3, 4});  // capacity 4
  // Six does not fit the capacity of 4, so this growth has to carry the four old values over to
  // new storage before filling positions 5 and 6 with 9.
  a.resize(6, 9);
  EXPECT_EQ(IntegralElements(a), (std::vector<int>{1, 2, 3, 4, 9, 9}));

  IntVec b = MakeIntegral<IntVec>({1, 2, 3, 4});
  // The size asked for is the one the vector already has, and in that case the values stay.
  b.SetSize(4);
  EXPECT_EQ(IntegralElements(b), (std::vector<int>{1, 2, 3, 4}));
  // Beyond the capacity only size and capacity are checked, not the contents. The new capacity is
  // exactly the requested 100, not a size from the push_back growth rule.
  b.SetSize(100);
  EXPECT_EQ(b.size(), 100);
  EXPECT_EQ(b.Capacity(), 100);
}

TEST(IntegralVectorSize, ClearAndEmptyConstruction) {
  // The filling constructor allocates exactly what is asked for, 3, where three push_back calls
  // would leave 4.
  IntVec v(3, 2);
  EXPECT_EQ(v.Capacity(), 3);
  // Clear gives the storage back instead of only setting the size to zero: the capacity drops to 0
  // and the pointer becomes null.
  v.Clear();
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(v.Capacity(), 0);
  EXPECT_EQ(v.GetPtr(), nullptr);
  // The constructor takes an array whose values start at index 1, so three values need four
  // entries; the 0 in front is skipped and does not appear in the result.
  const int source[] = {0, 4, 5, 6};
  IntVec w(source, 3);
  EXPECT_EQ(IntegralElements(w), (std::vector<int>{4, 5, 6}));
}

// ---------------------------------------------------------------------------
// Insertion and removal

TEST(IntegralVectorEdit, InsertionCases) {
  struct Case {
    const char* name;
    void (*edit)(IntVec&);
    std::vector<int> expected;
  };
  // Positions count from 1, and one past the end (100 here) is clamped to an append. Where a
  // vector is inserted into itself, {1, 2, 3} at position 2 gives 1, then 1 2 3, then 2 3: the
  // inserted values must be those from before the tail moved.
  const Case cases[] = {
      {"clamped past end", [](IntVec& v) { v.InsertValues(100, 2, 9); }, {1, 2, 3, 9, 9}},
      {"front", [](IntVec& v) { v.InsertValues(1, 1, 0); }, {0, 1, 2, 3}},
      {"middle", [](IntVec& v) { v.InsertValues(2, 2, 7); }, {1, 7, 7, 2, 3}},
      {"none", [](IntVec& v) { v.InsertValues(1, 0, 5); }, {1, 2, 3}},
      {"vector", [](IntVec& v) { v.InsertValues(3, MakeIntegral<IntVec>({8, 9})); }, {1, 2, 8, 9, 3}},
      {"itself", [](IntVec& v) { v.InsertValues(2, v); }, {1, 1, 2, 3, 2, 3}},
      {"insert pointer", [](IntVec& v) { EXPECT_EQ(*v.insert(v.begin() + 1, 5), 5); }, {1, 5, 2, 3}},
      {"insert at end", [](IntVec& v) { v.insert(v.end(), 4); }, {1, 2, 3, 4}},
      {"Concat", [](IntVec& v) { v.Concat(MakeIntegral<IntVec>({4})); }, {1, 2, 3, 4}},
      {"Concat itself", [](IntVec& v) { v.Concat(v); }, {1, 2, 3, 1, 2, 3}},
      {"RemoveValues", [](IntVec& v) { v.RemoveValues(2, 1); }, {1, 3}},
      {"RemoveValues none", [](IntVec& v) { v.RemoveValues(2, 0); }, {1, 2, 3}},
      {"erase", [](IntVec& v) { v.erase(v.begin(), v.begin() + 2); }, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Three values in a capacity of 4 leave one free slot. Cases that add a single value have room
    // for it, while those that add two or more must reallocate, so the table covers both ways.
    IntVec v = MakeIntegral<IntVec>({1, 2, 3});
    c.edit(v);
    EXPECT_EQ(IntegralElements(v), c.expected);
  }
}

TEST(IntegralVectorEdit, RemoveAndReduceByPositions) {
  IntVec v = MakeIntegral<IntVec>({10, 20, 30, 40, 50});
  const int capacity = v.Capacity();
  // The list needs no order, and its positions refer to the vector before anything is removed: 4
  // and 2 take out 40 and 20. The capacity stays as it was.
  v.Remove(MakeIntegral<IntVec>({4, 2}));
  EXPECT_EQ(IntegralElements(v), (std::vector<int>{10, 30, 50}));
  EXPECT_EQ(v.Capacity(), capacity);

  IntVec w = MakeIntegral<IntVec>({10, 20, 30});
  // Reduce selects instead of removing: the result follows the list's order and repeats a position
  // named twice, so 3, 1, 3 gives 30, 10, 30. Its storage is sized to the list, 3, not the 4 that
  // push_back had left.
  w.Reduce(MakeIntegral<IntVec>({3, 1, 3}));
  EXPECT_EQ(IntegralElements(w), (std::vector<int>{30, 10, 30}));
  EXPECT_EQ(w.Capacity(), 3);

  IdVec ids = MakeIntegral<IdVec>({7, 8, 9});
  // Positions are given as an int vector whatever the element type, and an empty list selects
  // nothing.
  ids.Reduce(IntVec());
  EXPECT_TRUE(ids.empty());

  IntVec self = MakeIntegral<IntVec>({2, 1});
  // The vector is its own position list. Position 2 holds 1 and position 1 holds 2, hence {1, 2};
  // overwriting in place would turn the second position into 1 before it is read and give {1, 1}.
  self.Reduce(self);
  EXPECT_EQ(IntegralElements(self), (std::vector<int>{1, 2}));
}

// NCDataVector also keeps a count of its missing values (-99), which has to follow each removal
// and selection.
TEST(IntegralVectorEdit, DataVectorRemoveAndReduceByPositionsKeepCounts) {
  auto make = [](std::initializer_list<float> values) {
    NCDataVector<float> v;
    for (float x : values) v.push_back(x);
    return v;
  };
  auto elements = [](const NCDataVector<float>& v) { return std::vector<float>(v.begin(), v.end()); };
  const NCDataVector<float> source = make({1, -99, 3, -99, 5});

  NCDataVector<float> removed(source);
  // Both missing values sit at the removed positions, so the count goes from 2 to 0.
  removed.Remove(MakeIntegral<IntVec>({4, 2}));
  EXPECT_EQ(elements(removed), (std::vector<float>{1, 3, 5}));
  EXPECT_EQ(removed.GetNumMisVal(), 0);

  NCDataVector<float> reduced(source);
  // Position 2 is missing and is chosen twice, so it counts twice; a count taken over from the
  // source would happen to be 2 as well, which is why the other cases expect 0.
  reduced.Reduce(MakeIntegral<IntVec>({2, 1, 2}));
  EXPECT_EQ(elements(reduced), (std::vector<float>{-99, 1, -99}));
  EXPECT_EQ(reduced.GetNumMisVal(), 2);
  EXPECT_EQ(reduced.GetCapacity(), 3);

  NCDataVector<float> none(source);
  none.Reduce(IntVec());
  EXPECT_EQ(none.size(), 0);
  EXPECT_EQ(none.GetNumMisVal(), 0);

  // All three vectors were copied from this one, so neither its values nor its count may have
  // changed with theirs.
  EXPECT_EQ(elements(source), (std::vector<float>{1, -99, 3, -99, 5}));
  EXPECT_EQ(source.GetNumMisVal(), 2);
}

// ---------------------------------------------------------------------------
// Search and order

TEST(IntegralVectorSearch, FindCases) {
  struct Case {
    std::vector<int> values;
    int value;
    SortType type;
    // Both ends of the range are included, and a to of -1 means up to the last element. In {7, 5,
    // 7} a search for 7 from position 2 passes over the first one and returns 3; -1 as a result
    // means not found.
    int from, to;
    int expected;
  };
  const Case cases[] = {
      {{7, 5, 7}, 7, Unsorted, 2, -1, 3},
      {{7, 5, 7}, 7, Unsorted, 1, 2, 1},
      {{7, 5, 7}, 6, Unsorted, 1, -1, -1},
      {{5, 7, 9}, 5, Ascending, 2, 3, 1},  // binary search ignores the range
      {{5, 7, 9}, 8, Ascending, 1, -1, -1},
      {{5, 7, 9}, 10, Ascending, 1, -1, -1},
      {{9, 7, 5}, 5, Descending, 1, -1, 3},
      {{9, 7, 5}, 6, Descending, 1, -1, -1},
      {{}, 1, Unsorted, 1, -1, -1},
      {{}, 1, Ascending, 1, -1, -1},
  };
  for (const Case& c : cases) {
    IntVec v;
    for (int x : c.values) v.push_back(x);
    EXPECT_EQ(v.Find(c.value, c.type, c.from, c.to), c.expected) << c.value << " type " << c.type;
  }
}

TEST(IntegralVectorSearch, LowerBoundAndIsSorted) {
  const IntVec up = MakeIntegral<IntVec>({1, 3, 3, 8});
  // Gives the first position whose value does not come before the one sought, so the first of two
  // equal threes. Where every value comes before it the result is the size plus one: 5 for 9 here,
  // 4 for 0 in the descending vector, and 1 for an empty vector.
  EXPECT_EQ(up.LowerBound(3, true), 2);
  EXPECT_EQ(up.LowerBound(0, true), 1);
  EXPECT_EQ(up.LowerBound(9, true), 5);
  const IntVec down = MakeIntegral<IntVec>({8, 3, 1});
  EXPECT_EQ(down.LowerBound(3, false), 2);
  EXPECT_EQ(down.LowerBound(0, false), 4);
  // Equal neighbours, the two threes, do not break the order. Vectors of no or one element count
  // as sorted in either direction.
  EXPECT_TRUE(up.IsSorted(true));
  EXPECT_FALSE(up.IsSorted(false));
  EXPECT_TRUE(down.IsSorted(false));
  EXPECT_TRUE(IntVec().IsSorted(true));
  EXPECT_TRUE(MakeIntegral<IntVec>({4}).IsSorted(false));
  EXPECT_EQ(IntVec().LowerBound(1, true), 1);
}

TEST(IntegralVectorOrder, SortCases) {
  struct Case {
    bool ascending, missingLast;
    std::vector<int> expected;
  };
  // The missing-last flag makes a difference in ascending order only: descending, -99 is the
  // smallest value here and ends up last anyway.
  const Case cases[] = {
      {true, true, {1, 3, -99}},
      {true, false, {-99, 1, 3}},
      {false, true, {3, 1, -99}},
      {false, false, {3, 1, -99}},
  };
  for (const Case& c : cases) {
    IntVec v = MakeIntegral<IntVec>({3, -99, 1});
    v.Sort(c.ascending, c.missingLast);
    EXPECT_EQ(IntegralElements(v), c.expected) << c.ascending << c.missingLast;
  }
  // Unsigned elements never equal -99: the missing-last order is plain.
  IdVec ids = MakeIntegral<IdVec>({3, static_cast<unsigned long>(-99), 1});
  ids.Sort(true, true);
  EXPECT_EQ(ids[1], 1ul);
  EXPECT_EQ(ids[3], static_cast<unsigned long>(-99));
}

TEST(IntegralVectorOrder, SortWithOriginalIndexAppendsFormerPositions) {
  IntVec v = MakeIntegral<IntVec>({2, 5, 2});
  std::vector<int> positions;
  v.SortWithOriginalIndex(false, false, positions);
  EXPECT_EQ(IntegralElements(v), (std::vector<int>{5, 2, 2}));
  // The two twos keep their former order when ascending (1 before 3, below) but come out reversed
  // when descending, 3 before 1.
  EXPECT_EQ(positions, (std::vector<int>{2, 3, 1}));

  IntVec w = MakeIntegral<IntVec>({2, 5, 2});
  // The entry already present shows that positions are appended: the 99 stays in front, and a
  // caller who reuses a vector has to clear it first.
  std::vector<int> more{99};
  w.SortWithOriginalIndex(true, false, more);
  EXPECT_EQ(IntegralElements(w), (std::vector<int>{2, 2, 5}));
  EXPECT_EQ(more, (std::vector<int>{99, 1, 3, 2}));
}

TEST(IntegralVectorOrder, ScrambleIsAPermutation) {
  IntVec v(200, 0);
  v.GenerateIndex(1, 1);
  v.Scramble();
  std::vector<int> seen = IntegralElements(v);
  // Sorting brings back 1 to 200 only if no value was lost or doubled. Whether the order changed
  // is not tested, since a shuffle may leave it as it was.
  std::sort(seen.begin(), seen.end());
  for (int i = 0; i < 200; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i + 1);
}

TEST(IntegralVectorOrder, Comparisons) {
  const IntVec a = MakeIntegral<IntVec>({1, 2});
  const IntVec longer = MakeIntegral<IntVec>({0, 0, 0});
  const IntVec b = MakeIntegral<IntVec>({1, 3});
  // Length decides before any element does: {1, 2} is less than {0, 0, 0} although its first value
  // is larger. Only vectors of equal length are compared value by value.
  EXPECT_TRUE(a < longer);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(a <= b);
  EXPECT_TRUE(b > a);
  EXPECT_TRUE(b >= a);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a == MakeIntegral<IntVec>({1, 2}));
  EXPECT_TRUE(a >= MakeIntegral<IntVec>({1, 2}));
}

// ---------------------------------------------------------------------------
// Statistics and arithmetic

TEST(IntegralVectorStatistics, Cases) {
  // With no values the mean is -99 but the sum is 0; variance and standard deviation need at least
  // two values and give -99 for one.
  EXPECT_EQ(IntVec().GetMean(), -99);
  EXPECT_EQ(IntVec().GetSum(), 0);
  EXPECT_EQ(MakeIntegral<IntVec>({4}).GetVariance(), -99);
  EXPECT_EQ(MakeIntegral<IntVec>({4}).GetStdDev(), -99);
  // The divisor is n - 1: the mean of 1 and 3 is 2, the squared deviations add up to 2, and 2 / 1
  // leaves a variance of 2.
  EXPECT_DOUBLE_EQ(MakeIntegral<IntVec>({1, 3}).GetStdDev(), std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(MakeIntegral<IntVec>({1, 2, 6}).GetMean(), 3.0);
  // A genuine mean of -99 still has a variance.
  EXPECT_DOUBLE_EQ(MakeIntegral<IntVec>({-98, -100}).GetVariance(), 2.0);
  EXPECT_DOUBLE_EQ(MakeIntegral<FlagVec>({true, false, true, true}).GetSum(), 3.0);
}

TEST(IntegralVectorStatistics, SumsDoNotWrap) {
  const int big = std::numeric_limits<int>::max();
  const IntVec v = MakeIntegral<IntVec>({big, big, big});
  // The expected value is computed in double as well; three times the largest int does not fit an
  // int, so an integer sum would wrap.
  EXPECT_DOUBLE_EQ(v.GetSum(), 3.0 * big);
  EXPECT_DOUBLE_EQ(v.GetMean(), static_cast<double>(big));
  // Each value fits 32 bits but their sum does not, which matters where unsigned long is 32 bits
  // wide.
  const IdVec ids = MakeIntegral<IdVec>({4000000000ul, 4000000000ul});
  EXPECT_DOUBLE_EQ(ids.GetSum(), 8e9);
}

TEST(IntegralVectorStatistics, PlusAddsToASharedCopyOnly) {
  IntVec a = MakeIntegral<IntVec>({1, 2});
  IntVec b(a);
  b += 3;
  EXPECT_EQ(IntegralElements(b), (std::vector<int>{4, 5}));
  EXPECT_EQ(IntegralElements(a), (std::vector<int>{1, 2}));
}

// ---------------------------------------------------------------------------
// Free helpers

TEST(IntegralVectorHelpers, IndexLookup) {
  // For each value of the first vector the result holds its position in the second: 5 is found at
  // 2, the first of its two places, 9 at 1, and 4 is absent and gives -1.
  const IntVec r = GetIndexLookupVector(MakeIntegral<IdVec>({5, 9, 5, 4}), MakeIntegral<IdVec>({9, 5, 5}));
  EXPECT_EQ(IntegralElements(r), (std::vector<int>{2, 1, 2, -1}));
  EXPECT_TRUE(GetIndexLookupVector(IdVec(), MakeIntegral<IdVec>({1})).empty());
}

TEST(IntegralVectorHelpers, Complement) {
  struct Case {
    std::vector<int> list;
    // The upper end comes first, in the order ComplementVector takes its arguments. The result is
    // every number from first to last that the list does not hold.
    int last, first;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{2, 4}, 5, 1, {1, 3, 5}},
      {{}, 3, 1, {1, 2, 3}},
      {{1, 2, 3}, 3, 1, {}},
      {{2}, 1, 3, {}},  // empty range
      {{5, 6}, 7, 5, {7}},
  };
  for (const Case& c : cases) {
    IntVec list;
    for (int x : c.list) list.push_back(x);
    // The function returns a vector that the caller owns; the unique_ptr frees it even when an
    // expectation fails.
    std::unique_ptr<IntVec> r(NCMatUtilities::ComplementVector(&list, c.last, c.first));
    EXPECT_EQ(IntegralElements(*r), c.expected);
  }
  EXPECT_TRUE(std::isnan(NCMatUtilities::NCGetQuietNaN()));
}

// ---------------------------------------------------------------------------
// The "NCIV" record

// The record head of an older version: tag, version and the base record.
std::string Head(short version) {
  std::ostringstream out(std::ios::binary);
  WriteBinaryString("NCIV", out);
  WriteTwoBytes(&version, 1, out);
  WriteBinaryString("USB", out);
  // The base record is a tag and a version as well. With the two-byte length before each tag the
  // head comes to 8 + 7 = 15 bytes.
  const short one = 1;
  WriteTwoBytes(&one, 1, out);
  return out.str();
}

// Lays the values out as 4 bytes each in the machine's own byte order, to build counts and
// elements of a record by hand.
std::string Int32Bytes(std::initializer_list<std::int32_t> values) {
  std::string bytes;
  for (std::int32_t v : values) bytes.append(reinterpret_cast<const char*>(&v), 4);
  return bytes;
}

TEST(IntegralVectorStream, RoundTripsEveryInstantiation) {
  const IntVec ints = MakeIntegral<IntVec>({3, -99, 7});
  // The target already holds a value, so the read must replace what is there and not append to it.
  IntVec intsBack = MakeIntegral<IntVec>({1});
  ASSERT_TRUE(ReadFrom(Written(ints), intsBack));
  EXPECT_EQ(intsBack, ints);
  // The storage read back is sized to the stored count, 3, while the vector written had a capacity
  // of 4.
  EXPECT_EQ(intsBack.Capacity(), 3);

  // The largest value that fits the 4 stored bytes: where unsigned long is wider it must come back
  // without sign extension.
  const IdVec ids = MakeIntegral<IdVec>({1, 4294967295ul, 17});
  IdVec idsBack;
  ASSERT_TRUE(ReadFrom(Written(ids), idsBack));
  EXPECT_EQ(idsBack, ids);

  const FlagVec flags = MakeIntegral<FlagVec>({true, false, true});
  FlagVec flagsBack;
  ASSERT_TRUE(ReadFrom(Written(flags), flagsBack));
  EXPECT_EQ(flagsBack, flags);

  IntVec emptyBack = MakeIntegral<IntVec>({1, 2});
  ASSERT_TRUE(ReadFrom(Written(IntVec()), emptyBack));
  EXPECT_TRUE(emptyBack.empty());
}

TEST(IntegralVectorStream, StoredWidthsAreFixed) {
  // An identifier takes 4 bytes and a flag 1, whatever the build's widths:
  // tag 8, base 7, directory header 2+2+2+2+4+4, count 4, values.
  EXPECT_EQ(Written(MakeIntegral<IdVec>({1, 2, 3})).size(), 8u + 7u + 16u + 4u + 12u);
  EXPECT_EQ(Written(MakeIntegral<FlagVec>({true, false, true})).size(), 8u + 7u + 16u + 4u + 3u);
  EXPECT_EQ(Written(MakeIntegral<IntVec>({1, 2, 3})).size(), 8u + 7u + 16u + 4u + 12u);
  // The last 8 bytes are the count and the single identifier, so nothing follows the values in a
  // record.
  const std::string bytes = Written(MakeIntegral<IdVec>({0x01020304ul}));
  EXPECT_EQ(bytes.substr(bytes.size() - 8), Int32Bytes({1, 0x01020304}));
}

TEST(IntegralVectorStream, OlderVersionsRead) {
  // Version 2 carries one extra string between the head and the count, which the reader has to
  // skip to find the count in its place.
  std::string v2 = Head(2);
  {
    std::ostringstream s(std::ios::binary);
    WriteBinaryString("discarded", s);
    v2 += s.str();
  }
  // The first number is the count and the other three are the values. Versions 1 to 3 store them
  // straight after the head, without the directory header of version 4.
  v2 += Int32Bytes({3, 4, 5, 6});
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"version 1", Head(1) + Int32Bytes({3, 4, 5, 6})},
      {"version 2", v2},
      {"version 3", Head(3) + Int32Bytes({3, 4, 5, 6})},
      {"version 4", Written(MakeIntegral<IntVec>({4, 5, 6}))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IntVec v;
    ASSERT_TRUE(ReadFrom(c.bytes, v));
    EXPECT_EQ(IntegralElements(v), (std::vector<int>{4, 5, 6}));
  }
}

TEST(IntegralVectorStream, DamagedRecordsFailAndLeaveTheVectorEmpty) {
  // The damage ranges from a record cut inside its last value or its count to counts that are
  // negative or far beyond the bytes that follow.
  const std::string good = Written(MakeIntegral<IntVec>({4, 5, 6}));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated values", good.substr(0, good.size() - 2)},
      {"truncated count", Head(1) + std::string("\x03\x00", 2)},
      {"huge count", Head(1) + Int32Bytes({std::numeric_limits<std::int32_t>::max(), 1, 2})},
      {"count 2^31", Head(3) + Int32Bytes({std::numeric_limits<std::int32_t>::min()})},
      {"negative count", Head(1) + Int32Bytes({-1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IntVec v = MakeIntegral<IntVec>({1, 2});
    EXPECT_FALSE(ReadFrom(c.bytes, v));
    // Once the tag and version are accepted, a failed read leaves neither the old values nor part
    // of the new ones, and gives the storage back.
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.Capacity(), 0);
  }
}

TEST(IntegralVectorStream, NewerVersionAndForeignTagAreRefused) {
  std::string newer = Written(MakeIntegral<IntVec>({4, 5, 6}));
  newer[6] = 5;  // the version follows the 6 bytes of the tag string
  IntVec v = MakeIntegral<IntVec>({1, 2});
  EXPECT_FALSE(ReadFrom(newer, v));
  // A refusal by version or tag comes before the vector is touched, so its old values stay, unlike
  // after a damaged record.
  EXPECT_EQ(IntegralElements(v), (std::vector<int>{1, 2}));

  std::string foreign = Written(MakeIntegral<IntVec>({4}));
  // Index 2 is the first letter of the tag, after its two-byte length.
  foreign[2] = 'X';
  EXPECT_FALSE(ReadFrom(foreign, v));
  EXPECT_EQ(IntegralElements(v), (std::vector<int>{1, 2}));
}

TEST(IntegralVectorStream, VersionsOfTheRecord) {
  EXPECT_EQ(IntVec().GetMyUStreamVersionNumber(), 4);
  EXPECT_EQ(IdVec().GetMyUStreamVersionNumber(), 4);
  EXPECT_EQ(FlagVec().GetMyUStreamVersionNumber(), 4);
  IntVec v;
  ASSERT_TRUE(ReadFrom(Head(3) + Int32Bytes({0}), v));
  // After a read this number is the version of the record that was read, 3, while
  // GetMyUStreamVersionNumber gives the version the class writes, 4.
  EXPECT_EQ(v.GetUStreamVersionNumber(), 3);
}

// A record whose values read whole but whose directory's end offset is
// damaged (as the fuzzer found it: the values 1 and -99, then an end offset
// of 0) is not read, and none of its values stay.
TEST(IntegralVectorStream, ValuesBeforeADamagedDirectoryEndAreNotKept) {
  // The length is passed because the literal contains zero bytes, at which a plain C string would
  // end. The 43 bytes are the head of 15, the directory header of 16, the count of 4 and two
  // values of 4.
  const std::string damaged("\x04\x00NCIV\x04\x00\x03\x00USB\x01\x00xA\x01\x00\x01\x00\x00\x00\x1f\x00\x00\x00"
                            "\x00\x00\x00\x2b\x02\x00\x00\x00\x01\x00\x00\x00\x9d\xff\xff\xff",
                            43);
  NCIntegralVector<int, -99> v;
  // With a value present beforehand, an empty vector afterwards shows that the old contents are
  // gone as well as the values just read.
  v.push_back(7);
  EXPECT_FALSE(ReadFrom(damaged, v));
  EXPECT_TRUE(v.empty());
}

}  // namespace
