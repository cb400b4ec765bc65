/*
 * Checks the numeric vector on its values, its missing-value counter, its capacity and the storage
 * that copies share, for both float and double, and then the integer-cell pool under threads.
 * Elements are numbered from 1 and -99 marks a missing one, so the tests mostly build a vector
 * with V, change it, read it back as doubles with Values, and compare the counter with an expected
 * number or a fresh count. Copies may share storage until one is written, which is why many tests
 * keep a second vector and look at it again after the change. The pool tests take cells on several
 * threads and check that no cell is handed out twice at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "numeric/containers/IntPool.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/tests/DataVectorTestSupport.h"
#include "numeric/containers/NCIntegralVector.h"

namespace {

using vectortest::TrueMisCount;
using vectortest::V;
using vectortest::Values;

// Holds no state: it exists so that the typed tests below run once per element type, with
// TypeParam standing for float or double.
template <typename T>
class DataVector : public ::testing::Test {};
using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(DataVector, ElementTypes);

}  // namespace

// Below 3000 the capacity doubles and above it grows by 3000; at 3000 both give 6000. So 2999
// becomes 5998, while 4096 becomes 7096. A request beyond that step wins outright (5 asked for 100
// gives 100), the first allocation is at least 4, and a request that already fits changes nothing,
// which keeps 0 at 0 when nothing is required.
TEST(DataVectorCapacity, GrowthRule) {
  struct Case { int capacity, required, want; } cases[] = {
      {0, 2, 4},       {5, 100, 100},   {2999, 3000, 5998}, {3000, 3001, 6000},
      {10, 3, 10},     {0, 0, 0},       {4, 5, 8},          {2048, 2049, 4096},
      {4096, 4097, 7096}, {7096, 7097, 10096},
      {2147483000, 2147483001, 2147483647},  // saturates instead of wrapping
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetNewCapacity(c.capacity, c.required), c.want) << c.capacity << "," << c.required;
}

TYPED_TEST(DataVector, AppendingGrowsCapacityByTheRule) {
  NCDataVector<TypeParam> v;
  std::vector<int> seen;
  // 11000 elements pass 10096, so the last growth step to 13096 is reached as well.
  for (int i = 0; i < 11000; ++i) {
    v.push_back(static_cast<TypeParam>(i));
    // Notes a capacity only when it differs from the last one, so the list holds the growth steps
    // and not one entry per append.
    if (seen.empty() || seen.back() != v.GetCapacity()) seen.push_back(v.GetCapacity());
  }
  const std::vector<int> want = {4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 7096, 10096, 13096};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(v.GetNumMisVal(), 0);
  // Indexing starts at 1, so element 11000 holds the value appended when i was 10999.
  EXPECT_EQ(v[11000], 10999);
}

TYPED_TEST(DataVector, Construction) {
  using T = TypeParam;
  // A size without a fill value gives missing cells, already counted. The capacity of 4 for three
  // elements agrees with the minimum in the growth rule.
  NCDataVector<T> three(3);
  EXPECT_EQ(three.Size(), 3);
  EXPECT_EQ(three.GetNumMisVal(), 3);
  EXPECT_EQ(three.GetCapacity(), 4);
  EXPECT_EQ(Values(three), (std::vector<double>{-99, -99, -99}));
  // Neither a size of 0 nor the default constructor allocates, so the pointer is null and begin
  // must still equal end for loops to run zero times.
  NCDataVector<T> none(0), empty;
  EXPECT_EQ(none.GetVector(), nullptr);
  EXPECT_EQ(empty.GetVector(), nullptr);
  EXPECT_EQ(empty.begin(), empty.end());
  NCDataVector<T> filled(5, T(2.5));
  EXPECT_EQ(filled.GetNumMisVal(), 0);
  EXPECT_EQ(Values(filled), (std::vector<double>{2.5, 2.5, 2.5, 2.5, 2.5}));
  // Filling with the marker itself has to raise the counter, or the vector would report no missing
  // cells while holding two.
  NCDataVector<T> missing(2, NCMisVal<T>);
  EXPECT_EQ(missing.GetNumMisVal(), 2);
}

TYPED_TEST(DataVector, ElementOneIsSixteenByteAligned) {
  // Mixes odd and even lengths, so the alignment cannot come merely from a convenient size.
  for (int n : {1, 2, 3, 5, 17, 100}) {
    NCDataVector<TypeParam> v(n);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(v.begin()) % 16, 0u) << n;
    v.ForceUnlink();
    NCDataVector<TypeParam> c(v);
    c.push_back(1);  // un-shares into a new exact-size array, then grows
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c.begin()) % 16, 0u) << n;
  }
}

// Every changing operation on an assigned copy leaves the source as it was,
// and leaves the copy's missing count equal to its true count.
TYPED_TEST(DataVector, ChangesToACopyLeaveTheSourceAndKeepCountsExact) {
  using T = TypeParam;
  using Vec = NCDataVector<T>;
  // Seven elements, like the source below, so element-wise operations pair up fully. Its missing
  // cells at 2 and 5 coincide with the source's.
  const Vec other = V<T>({2, -99, 0, 4, -99, 1, 3});
  const T raw[] = {7, -99, 8};
  // The lambdas that capture by reference use other and raw, which must therefore outlive the
  // loop. Several cases pass the vector to itself as argument or target, where it is read and
  // written in one operation.
  struct Case { const char* name; std::function<void(Vec&)> change; } cases[] = {
      {"set element to missing", [](Vec& v) { v(1, T(-99)); }},
      {"set missing element", [](Vec& v) { v(2, T(5)); }},
      {"SetAndReturn_dMisVal", [](Vec& v) { v.SetAndReturn_dMisVal(3, T(-99)); }},
      {"SetRange from array", [&](Vec& v) { v.SetRange(2, raw, 3); }},
      {"SetRange from vector", [&](Vec& v) { v.SetRange(1, other, 2, 4); }},
      {"SetRange from itself", [](Vec& v) { v.SetRange(2, v, 1, 5); }},
      {"SetAllValues 0", [](Vec& v) { v.SetAllValues(0); }},
      {"SetAllValues missing", [](Vec& v) { v.SetAllValues(T(-99)); }},
      {"CopyZeroBasedVector", [&](Vec& v) { v.CopyZeroBasedVector(raw, 3); }},
      {"CopyVector", [&](Vec& v) { v.CopyVector(other.GetVector(), 5); }},
      {"CopyContent", [&](Vec& v) { v.CopyContent(other); }},
      {"Reserve", [](Vec& v) { v.Reserve(100); }},
      {"SetSize", [](Vec& v) { v.SetSize(9); }},
      {"Resize down", [](Vec& v) { v.Resize(3, T(1)); }},
      {"Resize up", [](Vec& v) { v.Resize(12, T(-99)); }},
      {"push_back", [](Vec& v) { v.push_back(T(-99)); }},
      {"InsertValues", [](Vec& v) { v.InsertValues(2, 3, T(-99)); }},
      {"InsertValues vector", [&](Vec& v) { v.InsertValues(4, other); }},
      {"InsertValues itself", [](Vec& v) { v.InsertValues(2, v); }},
      {"RemoveValues", [](Vec& v) { v.RemoveValues(2, 3); }},
      {"Remove missing", [](Vec& v) { v.Remove(T(-99)); }},
      {"Remove value", [](Vec& v) { v.Remove(T(5)); }},
      {"Lag", [](Vec& v) { v.Lag(2); }},
      {"Lag all", [](Vec& v) { v.Lag(7); }},
      {"Clear", [](Vec& v) { v.Clear(); }},
      {"ForceUnlink", [](Vec& v) { v.ForceUnlink(); }},
      {"+= vector", [&](Vec& v) { v += other; }},
      {"-= vector", [&](Vec& v) { v -= other; }},
      {"*= constant", [](Vec& v) { v *= 2.0; }},
      {"-= constant", [](Vec& v) { v -= 1.0; }},
      {"+= constant", [](Vec& v) { v += 1.0; }},
      {"+= missing", [](Vec& v) { v += -99.0; }},
      {"TransformTo_Sub_d_x_Vt", [&](Vec& v) { v.TransformTo_Sub_d_x_Vt(2, other); }},
      {"TransformTo_Add_d_x_Vt", [&](Vec& v) { v.TransformTo_Add_d_x_Vt(2, other); }},
      {"Abs", [](Vec& v) { v.Abs(); }},
      {"Sqrt", [](Vec& v) { v.Sqrt(); }},
      {"result target", [&](Vec& v) { other.Result(&v) + other; }},
      {"own result target", [&](Vec& v) { v.Result(&v) - other; }},
      {"sum of itself", [](Vec& v) { v += v; }},
      {"DetrendMean", [](Vec& v) { double m; v.DetrendMean(m); }},
      {"DetrendLinear", [](Vec& v) { double a, b; v.DetrendLinear(a, b); }},
      {"Normalise", [](Vec& v) { v.Normalise(); }},
      {"SNV into itself", [](Vec& v) { v.Result(&v).SNV(); }},
      {"Sort", [](Vec& v) { v.Sort(nullptr, true); }},
      {"Sort into itself", [](Vec& v) { v.Sort(&v, false); }},
      {"InterpolateMisVals", [](Vec& v) { v.InterpolateMisVals(nullptr); }},
  };
  for (const auto& c : cases) {
    // Built anew for each case so that no change carries over. It has two missing cells and the
    // value 5 twice, so removing either must take out more than one element.
    Vec source = V<T>({5, -99, 1, -4, -99, 9, 5});
    const std::vector<double> before = Values(source);
    Vec copy;
    copy = source;
    EXPECT_TRUE(copy == source);
    c.change(copy);
    EXPECT_EQ(Values(source), before) << c.name;
    EXPECT_EQ(source.GetNumMisVal(), 2) << c.name;
    // TrueMisCount compares each element with the marker, so a counter that an operation failed to
    // update shows up here even though no expected number is listed.
    EXPECT_EQ(copy.GetNumMisVal(), TrueMisCount(copy)) << c.name;
    EXPECT_LE(copy.Size(), copy.GetCapacity()) << c.name;
  }
}

TYPED_TEST(DataVector, SizeChanges) {
  using T = TypeParam;
  auto v = V<T>({1, 2, 3});
  // Setting the size it already has keeps the contents; a different size, even a smaller one,
  // discards them and leaves missing cells. Resize in the table below differs: it keeps the
  // leading elements and fills only the added ones.
  v.SetSize(3);
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 3}));
  v.SetSize(2);
  EXPECT_EQ(Values(v), (std::vector<double>{-99, -99}));
  EXPECT_EQ(v.GetNumMisVal(), 2);

  // Positions count from 1, and an insert position past the end is taken as an append: Size() + 10
  // on three elements puts the new values at 4 and 5. Inserting or removing zero elements changes
  // nothing.
  struct Case { std::function<void(NCDataVector<T>&)> change; std::vector<double> want; int misVal; } cases[] = {
      {[](auto& x) { x.InsertValues(x.Size() + 10, 2, T(7)); }, {1, 2, 3, 7, 7}, 0},
      {[](auto& x) { x.InsertValues(1, 0, T(7)); }, {1, 2, 3}, 0},
      {[](auto& x) { x.InsertValues(2, 2, T(-99)); }, {1, -99, -99, 2, 3}, 2},
      {[](auto& x) { x.InsertValues(4, V<T>({-99, 8})); }, {1, 2, 3, -99, 8}, 1},
      {[](auto& x) { x.InsertValues(1, NCDataVector<T>()); }, {1, 2, 3}, 0},
      {[](auto& x) { x.RemoveValues(2, 2); }, {1}, 0},
      {[](auto& x) { x.RemoveValues(2, 0); }, {1, 2, 3}, 0},
      {[](auto& x) { x.Resize(5, T(-99)); }, {1, 2, 3, -99, -99}, 2},
      {[](auto& x) { x.Resize(1, T(-99)); }, {1}, 0},
      {[](auto& x) { x.resize(4, T(0)); }, {1, 2, 3, 0}, 0},
  };
  for (const auto& c : cases) {
    // Starting from {1, 2, 3} each time lets the wanted values be read directly against the
    // operation.
    auto x = V<T>({1, 2, 3});
    const int capacity = x.GetCapacity();
    c.change(x);
    EXPECT_EQ(Values(x), c.want);
    EXPECT_EQ(x.GetNumMisVal(), c.misVal);
    EXPECT_GE(x.GetCapacity(), capacity);  // storage never shrinks
  }
}

TYPED_TEST(DataVector, RemoveAndLag) {
  using T = TypeParam;
  // Remove takes out all matches and closes the gaps. Lag keeps the size: values move towards the
  // end, those pushed past it are lost, and missing cells enter at the front. In the last row two
  // missing cells fall off the end, two enter at the front and the one at position 2 moves to 4,
  // so the count stays 3.
  struct Case {
    std::vector<double> in;
    std::function<void(NCDataVector<T>&)> change;
    std::vector<double> want;
    int misVal;
  } cases[] = {
      {{1, -99, 2, -99, 3}, [](auto& x) { x.Remove(T(-99)); }, {1, 2, 3}, 0},
      {{5, -99, 5}, [](auto& x) { x.Remove(T(5)); }, {-99}, 1},
      {{1, 2}, [](auto& x) { x.Remove(T(-99)); }, {1, 2}, 0},
      {{1, 2, 3, 4, 5}, [](auto& x) { x.Lag(2); }, {-99, -99, 1, 2, 3}, 2},
      {{1, 2, 3, 4, 5}, [](auto& x) { x.Lag(5); }, {-99, -99, -99, -99, -99}, 5},
      {{1, 2, 3, 4, 5}, [](auto& x) { x.Lag(0); }, {1, 2, 3, 4, 5}, 0},
      {{1, -99, 3, -99, -99}, [](auto& x) { x.Lag(2); }, {-99, -99, 1, -99, 3}, 3},
  };
  for (const auto& c : cases) {
    NCDataVector<T> x;
    for (double d : c.in) x.push_back(static_cast<T>(d));
    c.change(x);
    EXPECT_EQ(Values(x), c.want);
    EXPECT_EQ(x.GetNumMisVal(), c.misVal);
  }
}

TYPED_TEST(DataVector, ClearLeavesAnEmptyVectorAndSpareTheSharer) {
  using T = TypeParam;
  auto a = V<T>({1, -99});
  auto b = a;
  // Clear gives up the storage altogether, so capacity drops to 0, unlike the size changes above,
  // which keep it. The sharer must still own its values.
  b.Clear();
  EXPECT_EQ(b.Size(), 0);
  EXPECT_EQ(b.GetCapacity(), 0);
  EXPECT_EQ(b.GetNumMisVal(), 0);
  EXPECT_EQ(b.GetVector(), nullptr);
  EXPECT_EQ(Values(a), (std::vector<double>{1, -99}));
  // Appending after Clear has to start on storage of its own; writing into the former array would
  // alter a.
  b.push_back(3);
  EXPECT_EQ(Values(b), (std::vector<double>{3}));
  EXPECT_EQ(Values(a), (std::vector<double>{1, -99}));
}

TYPED_TEST(DataVector, ElementWiseArithmetic) {
  using T = TypeParam;
  using Vec = NCDataVector<T>;
  // A missing operand on either side makes the result missing, and so does division by zero. A
  // constant of -99 counts as missing too: 1 - (-99) yields a missing cell, not 100.
  struct Case { const char* name; Vec got; std::vector<double> want; int misVal; } cases[] = {
      {"sum", V<T>({1, -99}) + V<T>({2, 3}), {3, -99}, 1},
      {"difference", V<T>({5, 1, -99}) - V<T>({2, -99, 1}), {3, -99, -99}, 2},
      {"product", V<T>({2, 3}).DotMultiplication(V<T>({4, -99})), {8, -99}, 1},
      {"quotient", V<T>({4, 2}).DotDivide(V<T>({2, 0})), {2, -99}, 1},
      {"times constant", V<T>({1, -99, 3}) * 2.0, {2, -99, 6}, 1},
      {"minus constant", V<T>({1, -99, 3}) - 1.0, {0, -99, 2}, 1},
      {"minus missing", V<T>({1, 2}) - (-99.0), {-99, -99}, 2},
      {"constant over", V<T>({2, -99, 4}).VectorDivide(8.0), {4, -99, 2}, 1},
      // a computed value that equals the marker is missing, and counted
      {"sum lands on marker", V<T>({-100, 1}) + V<T>({1, 1}), {-99, 2}, 1},
      {"scaled onto marker", V<T>({-49.5, 1}) * 2.0, {-99, 2}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Values(c.got), c.want) << c.name;
    EXPECT_EQ(c.got.GetNumMisVal(), c.misVal) << c.name;
  }

  // The in-place forms follow the same rules and must also refresh the counter. With d = 2, the
  // subtraction gives 5 - 2 * 1 = 3, while 6 meets a missing cell and becomes missing.
  struct InPlace { const char* name; std::function<void(Vec&)> op; std::vector<double> in, want; int misVal; } inPlace[] = {
      {"-= missing", [](Vec& v) { v -= -99.0; }, {1, 2}, {-99, -99}, 2},
      {"+= missing", [](Vec& v) { v += -99.0; }, {1, 2}, {-99, -99}, 2},
      {"+= constant", [](Vec& v) { v += 1.5; }, {1, -99}, {2.5, -99}, 1},
      {"*= constant", [](Vec& v) { v *= -1.0; }, {1, -99}, {-1, -99}, 1},
      {"sub d x v", [](Vec& v) { v.TransformTo_Sub_d_x_Vt(2, V<T>({1, -99})); }, {5, 6}, {3, -99}, 1},
      {"add d x v", [](Vec& v) { v.TransformTo_Add_d_x_Vt(2, V<T>({1, 2})); }, {5, -99}, {7, -99}, 1},
      {"+= vector", [](Vec& v) { v += V<T>({1, 1, -99}); }, {1, -99, 3}, {2, -99, -99}, 2},
      {"abs", [](Vec& v) { v.Abs(); }, {-2, -99, 3}, {2, -99, 3}, 1},
      {"sqrt", [](Vec& v) { v.Sqrt(); }, {4, -99, 9}, {2, -99, 3}, 1},
  };
  for (const auto& c : inPlace) {
    Vec v;
    for (double d : c.in) v.push_back(static_cast<T>(d));
    c.op(v);
    EXPECT_EQ(Values(v), c.want) << c.name;
    EXPECT_EQ(v.GetNumMisVal(), c.misVal) << c.name;
  }
}

// Results that are no finite number land where -99 means missing.
TYPED_TEST(DataVector, NonFiniteResultsBecomeMissing) {
  using T = TypeParam;
  // The largest finite value of the element type. For float, ten times this still fits a double,
  // so a result has to be judged in the range of T and not in that of the double constant.
  const double huge = static_cast<double>(std::numeric_limits<T>::max());
  struct Case { const char* name; NCDataVector<T> got; std::vector<double> want; } cases[] = {
      {"constant over zero", V<T>({0, 2}).VectorDivide(1.0), {-99, 0.5}},
      {"overflow", V<T>({huge, 1}) * 10.0, {-99, 10}},
      {"overflowing sum", V<T>({huge, 1}) + V<T>({huge, 1}), {-99, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Values(c.got), c.want) << c.name;
    EXPECT_EQ(c.got.GetNumMisVal(), 1) << c.name;
  }
  auto v = V<T>({-4, 4});
  // The root of -4 is NaN, which must turn into a counted missing cell; the root of 4 stays 2.
  v.Sqrt();
  EXPECT_EQ(Values(v), (std::vector<double>{-99, 2}));
  EXPECT_EQ(v.GetNumMisVal(), 1);
}

TYPED_TEST(DataVector, ResultTarget) {
  using T = TypeParam;
  auto a = V<T>({1, 2, -99});
  auto b = V<T>({10, 20, 30});
  NCDataVector<T> c(3, T(0));
  auto cShare = c;  // the target is shared: it must be un-shared, not this one
  // Result(&c) names the vector that the next operation writes to. The returned sum and c then
  // share one array, which the pointer comparison below confirms.
  auto sum = a.Result(&c) + b;
  EXPECT_EQ(Values(c), (std::vector<double>{11, 22, -99}));
  EXPECT_EQ(c.GetNumMisVal(), 1);
  EXPECT_TRUE(sum == c);
  EXPECT_EQ(sum.GetVector(), c.GetVector());
  EXPECT_EQ(Values(cShare), (std::vector<double>{0, 0, 0}));
  // The target was consumed: the next operation makes a new vector.
  auto next = a + b;
  // A target that stayed attached to a would be overwritten here, and c would lose its earlier
  // result.
  EXPECT_NE(next.GetVector(), c.GetVector());
  EXPECT_EQ(Values(c), (std::vector<double>{11, 22, -99}));
  // A target too short for the result is given the result's size.
  NCDataVector<T> shortTarget(1);
  // The returned vector is dropped on purpose, since the result is read through the target.
  a.Result(&shortTarget) * 2.0;
  EXPECT_EQ(Values(shortTarget), (std::vector<double>{2, 4, -99}));
  EXPECT_EQ(shortTarget.GetNumMisVal(), 1);
}

TYPED_TEST(DataVector, Equality) {
  using T = TypeParam;
  // The built-in comparison calls 0.0 and -0.0 equal, but vector equality tells them apart, so
  // equal vectors here means more than numerically equal elements.
  EXPECT_FALSE(V<T>({0.0}) == V<T>({-0.0}));
  EXPECT_TRUE(NCDataVector<T>() == NCDataVector<T>());
  EXPECT_TRUE(V<T>({1, -99}) == V<T>({1, -99}));
  EXPECT_TRUE(V<T>({1, 2}) != V<T>({1, 2, 3}));
  auto a = V<T>({1, 2});
  auto b = a;
  b(1, 5);
  EXPECT_TRUE(a != b);
  EXPECT_EQ(a[1], 1);
  // Writing 5 gave b its own array, so once the old value is back the two must compare equal by
  // content and not by shared storage.
  b(1, 1);
  EXPECT_TRUE(a == b);
}

// A thread keeps a few cells of its own and hands them back when it ends:
// the cells it still lent out must not come back with them.
TEST(DataVectorIntPool, AnEndedThreadGivesBackOnlyItsFreeCells) {
  std::vector<int*> lent;
  std::thread worker([&lent] {
    std::vector<int*> taken;
    for (int i = 0; i < 1000; ++i) taken.push_back(IntPool::GetInt());
    for (int i = 0; i < 1000; ++i) {
      // Even positions stay lent out, 500 cells, and the other 500 are released before the thread
      // ends.
      if (i % 2 == 0)
        lent.push_back(taken[static_cast<std::size_t>(i)]);
      else
        IntPool::ReleaseInt(taken[static_cast<std::size_t>(i)]);
    }
  });
  // After the join the worker has ended and its writes to lent are visible, so the list can be
  // read without a lock.
  worker.join();
  const std::set<int*> stillLent(lent.begin(), lent.end());
  std::vector<int*> taken;
  // Takes far more cells than the 500 released, giving a wrongly returned cell ample chance to
  // turn up.
  for (int i = 0; i < 40000; ++i) {
    taken.push_back(IntPool::GetInt());
    ASSERT_EQ(stillLent.count(taken.back()), 0u) << "cell " << i << " is still lent out";
  }
  for (int* cell : taken) IntPool::ReleaseInt(cell);
  // These cells are released by a thread other than the one that took them.
  for (int* cell : lent) IntPool::ReleaseInt(cell);
}

TEST(DataVectorIntPool, CellsAreDistinctAcrossThreads) {
  constexpr int kThreads = 4, kPerThread = 20000;
  // Sized before the threads start and not resized afterwards, so each thread can append to its
  // own inner list without locking.
  std::vector<std::vector<int*>> taken(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&taken, t] {
      for (int i = 0; i < kPerThread; ++i) taken[t].push_back(IntPool::GetInt());
      // Releasing and retaking every second cell makes the pool recycle cells while the other
      // threads do the same.
      for (int i = 0; i < kPerThread; i += 2) IntPool::ReleaseInt(taken[t][i]);
      for (int i = 0; i < kPerThread; i += 2) taken[t][i] = IntPool::GetInt();
    });
  for (auto& th : threads) th.join();
  std::set<int*> all;
  for (auto& list : taken) all.insert(list.begin(), list.end());
  // A set keeps one copy of each pointer, so 4 * 20000 = 80000 entries are reached only if no cell
  // is held twice.
  EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kPerThread));
  for (auto& list : taken)
    for (int* cell : list) IntPool::ReleaseInt(cell);
}
