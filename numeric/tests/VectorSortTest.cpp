/*
 * Checks sorting, gap filling and linear interpolation of numeric vectors in which -99 marks a
 * missing element, along with a tolerant comparison of doubles and the assignment of
 * cross-validation groups. Most tests walk a table of cases, run one operation and compare the
 * contents read back through Values or Ints. Vectors are indexed from 1, and the positions
 * returned by a sort use the same base. Two tests copy a vector before changing it, since the copy
 * must keep the old contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "numeric/containers/NCDataVector.h"
#include "numeric/tests/DataVectorTestSupport.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/stats/CompareWithTolerance.h"

namespace {

using vectortest::TrueMisCount;
using vectortest::V;
using vectortest::Values;

std::vector<int> Ints(const NCIntegralVector<int, -99>& v) {
  std::vector<int> out;
  for (int i = 1; i <= v.Size(); ++i) out.push_back(v[i]);
  return out;
}

template <typename T>
class VectorSort : public ::testing::Test {};
using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(VectorSort, ElementTypes);

}  // namespace

TEST(VectorSortTolerance, CompareWithTolerance) {
  const double eps = 1.1920928955078125e-7;
  // The tolerance is epsilon times the power of two above the operand of larger magnitude. For 1.0
  // and 1.0 + 1e-6 that is eps * 2, about 2.4e-7: the gap of 1e-6 exceeds it and orders the pair,
  // while 1e-8 counts as equal.
  struct Case { double a, b, epsilon; int want; } cases[] = {
      {1.0, 1.0, eps, 0},
      {1.0, 1.0 + 1e-8, eps, 0},
      {1.0, 1.0 + 1e-6, eps, -1},
      {1.0 + 1e-6, 1.0, eps, 1},
      {0.0, 0.0, eps, 0},
      {0.0, 1e-300, eps, -1},             // the tolerance scales down with 1e-300
      {1e-300, 1.0000000001e-300, eps, 0},
      {0.0, 1e-3, eps, -1},
      {1000.0, 1000.0001, eps, 0},        // 2^10 * 2^-23 ~ 1.2e-4
      {1000.0, 1000.001, eps, -1},
      {-5.0, -5.0000001, eps, 0},
      {-5.0, 5.0, eps, -1},
      {3.0, 2.0, 0.3, 0},                 // m = 3 = 0.75 * 2^2: d = 0.3 * 4 = 1.2
      {3.0, 2.0, 0.2, 1},                 // d = 0.8
      {2.0, 3.0, 0.2, -1},                // m is b, the larger
      {-3.0, 2.0, 1.0, -1},               // m = -3: d = 4, a - b = -5
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareWithTolerance(c.a, c.b, c.epsilon), c.want) << c.a << " vs " << c.b;
}

TYPED_TEST(VectorSort, SortsWithPositionsBeforeSorting) {
  using T = TypeParam;
  // Element i of sorted came from element positions[i] of the input. Ascending, the two 3s keep
  // their input order (1, then 4); descending, it is reversed (4, then 1). Missing elements go
  // last in both directions and stay in input order.
  struct Case {
    std::vector<double> in;
    bool descending;
    std::vector<double> sorted;
    std::vector<int> positions;
  } cases[] = {
      {{3, -99, 1, 3}, false, {1, 3, 3, -99}, {3, 1, 4, 2}},
      {{3, -99, 1, 3}, true, {3, 3, 1, -99}, {4, 1, 3, 2}},
      {{2, 1}, false, {1, 2}, {2, 1}},
      {{-99, -99, 5}, true, {5, -99, -99}, {3, 1, 2}},
      {{-1, -98, -100, 0}, false, {-100, -98, -1, 0}, {3, 2, 1, 4}},
  };
  for (const auto& c : cases) {
    NCDataVector<T> v;
    for (double d : c.in) v.push_back(static_cast<T>(d));
    const NCDataVector<T> sharer = v;
    const auto positions = v.Sort(nullptr, c.descending);
    EXPECT_EQ(Values(v), c.sorted);
    EXPECT_EQ(Ints(positions), c.positions);
    EXPECT_EQ(v.GetNumMisVal(), TrueMisCount(v));
    EXPECT_EQ(Values(sharer), c.in);  // the sort un-shared first
  }
}

TYPED_TEST(VectorSort, SortIntoATarget) {
  using T = TypeParam;
  auto v = V<T>({3, -99, 1});
  NCDataVector<T> target(3, T(0));
  // With a target the source stays as it was, and the positions refer to the source: 1 stood at
  // position 3.
  const auto positions = v.Sort(&target, false);
  EXPECT_EQ(Values(v), (std::vector<double>{3, -99, 1}));
  EXPECT_EQ(Values(target), (std::vector<double>{1, 3, -99}));
  EXPECT_EQ(target.GetNumMisVal(), 1);
  EXPECT_EQ(Ints(positions), (std::vector<int>{3, 1, 2}));

  // A target of another size is refused as a whole: the returned positions are empty, and the 7s
  // show that nothing was written.
  NCDataVector<T> wrongSize(2, T(7));
  EXPECT_EQ(v.Sort(&wrongSize, false).Size(), 0);
  EXPECT_EQ(Values(wrongSize), (std::vector<double>{7, 7}));
  EXPECT_EQ(Values(v), (std::vector<double>{3, -99, 1}));

  // Fewer than two elements give an empty position vector rather than {1}.
  for (auto small : {V<T>({}), V<T>({4})}) {
    EXPECT_EQ(small.Sort(nullptr, false).Size(), 0);
  }
}

// Values that are no number must not break the sort's order: they go last.
TYPED_TEST(VectorSort, NotANumberSortsLikeMissing) {
  using T = TypeParam;
  NCDataVector<T> v;
  const T nan = std::numeric_limits<T>::quiet_NaN();
  for (int i = 0; i < 200; ++i) v.push_back(i % 3 == 0 ? nan : static_cast<T>((i * 37) % 101));
  v.Sort(nullptr, false);
  // One past the end stands for no NaN found, so the order loop would then cover the whole vector.
  int firstAbsent = v.Size() + 1;
  for (int i = 1; i <= v.Size(); ++i)
    if (std::isnan(v[i])) {
      firstAbsent = i;
      break;
    }
  // Stops before the first NaN because a comparison with NaN is false and would fail EXPECT_LE.
  for (int i = 2; i < firstAbsent; ++i) EXPECT_LE(v[i - 1], v[i]);
  for (int i = firstAbsent; i <= v.Size(); ++i) EXPECT_TRUE(std::isnan(v[i]));
}

TYPED_TEST(VectorSort, InterpolatesMissingValues) {
  using T = TypeParam;
  // Inner gaps are filled along the line between their neighbours: 2 and 8 three steps apart give
  // 4 and 6. Gaps at the ends copy the nearest value. The result is true when nothing is missing
  // afterwards; false does not mean untouched, since gaps that can be filled still are.
  struct Case {
    std::vector<double> in;
    std::vector<double> x;  // empty: positions
    bool result;
    std::vector<double> want;
    int misVal;
  } cases[] = {
      {{-99, 2, -99, -99, 8, -99}, {}, true, {2, 2, 4, 6, 8, 8}, 0},
      {{1, -99, 7}, {0, 1, 3}, true, {1, 3, 7}, 0},
      {{1, -99, 7}, {0, -99, 3}, false, {1, -99, 7}, 1},
      {{1, 2, 3}, {}, true, {1, 2, 3}, 0},
      {{-99, -99}, {}, false, {-99, -99}, 2},
      // the first gap is filled, the second fails on a missing abscissa
      {{-99, 0, -99, 4, -99, 8, -99}, {1, 2, 3, 4, 5, -99, 7}, false, {0, 0, 2, 4, -99, 8, 8}, 1},
      // equal abscissas around a gap give no line: the gap stays missing
      {{1, -99, 3}, {2, 2, 2}, false, {1, -99, 3}, 1},
  };
  for (const auto& c : cases) {
    NCDataVector<T> v, x;
    for (double d : c.in) v.push_back(static_cast<T>(d));
    for (double d : c.x) x.push_back(static_cast<T>(d));
    const NCDataVector<T> sharer = v;
    EXPECT_EQ(v.InterpolateMisVals(c.x.empty() ? nullptr : &x), c.result);
    EXPECT_EQ(Values(v), c.want);
    EXPECT_EQ(v.GetNumMisVal(), c.misVal);
    EXPECT_EQ(Values(sharer), c.in);
  }
}

TEST(VectorSortInterpolate, BetweenTwoAbscissas) {
  using NCDataVectorUtilities::InterPolate;
  // The flag holds results at the end values: x = 4 on the line (1, 10) to (3, 30) extrapolates to
  // 40 without it and stops at 30 with it. When one point is incomplete, the other still answers
  // at its own abscissa.
  struct Case { float x1, x2; double y1, y2; float x; bool flag; double want; } cases[] = {
      {1, 3, 10, 30, 2, false, 20},
      {1, 3, 10, 30, 4, false, 40},
      {1, 3, 10, 30, 4, true, 30},
      {1, 3, 10, 30, 0, true, 10},
      {3, 1, 30, 10, 4, true, 30},   // reversed order: the larger abscissa's value
      {3, 1, 30, 10, 0, true, 10},
      {1, 1, 10, 30, 1, false, 10},
      {1, 1.00000001f, 10, 30, 5, false, 10},  // equal within the tolerance
      {1, 3, -99, 30, 3, false, 30},
      {1, 3, -99, 30, 2, false, -99},
      {1, 3, -99, 30, 1, false, -99},
      {-99, 3, 10, 30, 3, false, 30},
  };
  for (const auto& c : cases) {
    const auto got = InterPolate(c.x1, c.x2, V<float>({c.y1}), V<float>({c.y2}), c.x, c.flag);
    ASSERT_EQ(got.Size(), 1);
    EXPECT_FLOAT_EQ(got[1], static_cast<float>(c.want)) << c.x1 << " " << c.x2 << " " << c.x;
    EXPECT_EQ(got.GetNumMisVal(), c.want == -99 ? 1 : 0);
  }
  const auto several = InterPolate(0, 10, V<float>({0, -99, 100}), V<float>({10, 5, 0}), 5, false);
  EXPECT_EQ(Values(several), (std::vector<double>{5, -99, 50}));
  EXPECT_EQ(several.GetNumMisVal(), 1);
}

TEST(VectorSortInterpolate, OntoANewGrid) {
  using NCDataVectorUtilities::InterPolate;
  // An empty result means the input was refused: x and y differ in size, or there is a single new
  // or known point. Known points without any y instead give a full-length result of missing
  // values. In the unordered case 1.5 lies between (1, 10) and (3, 30), as the point at 2 has no
  // y: 10 + 20 * 0.5 / 2 = 15.
  struct Case {
    NCDataVector<float> xNew, x, y;
    std::vector<double> want;
  } cases[] = {
      {V<float>({1, 2, 3}), V<float>({1, 3}), V<float>({10, 30}), {10, 20, 30}},
      {V<float>({1, 2}), V<float>({1, 3, 5}), V<float>({10, 30}), {}},  // sizes differ
      {V<float>({1}), V<float>({1, 3}), V<float>({10, 30}), {}},
      {V<float>({1, 2}), V<float>({1}), V<float>({10}), {}},
      // outside the known range: the outermost known value
      {V<float>({0, 2, 6}), V<float>({1, 3, 5}), V<float>({10, 30, 50}), {10, 20, 50}},
      // unordered known points, a missing y skipped
      {V<float>({1.5, 4}), V<float>({5, 1, 2, 3}), V<float>({50, 10, -99, 30}), {15, 40}},
      // equal known abscissas: the earlier position wins
      {V<float>({2, 2.5}), V<float>({1, 2, 2, 3}), V<float>({10, 20, 99, 30}), {20, 25}},
      {V<float>({1, 2}), V<float>({1, 3}), V<float>({-99, -99}), {-99, -99}},
  };
  for (const auto& c : cases) {
    const auto got = InterPolate(c.xNew, c.x, c.y);
    EXPECT_EQ(Values(got), c.want);
    EXPECT_EQ(got.GetNumMisVal(), TrueMisCount(got));
  }
}

TEST(VectorSortGroups, DefaultCrossValidationGroups) {
  // Element i, counted from 1, gets group i modulo the group count, so 2 elements in 5 groups get
  // 1 and 2 and leave group 0 empty.
  struct Case { int n, groups; std::vector<int> want; } cases[] = {
      {7, 3, {1, 2, 0, 1, 2, 0, 1}},
      {3, 1, {0, 0, 0}},
      {2, 5, {1, 2}},
      {0, 3, {}},
      {3, 0, {0, 0, 0}},  // no groups asked for: one group, not a division by zero
  };
  for (const auto& c : cases) EXPECT_EQ(Ints(GetDeafultCVGroupsVector(c.n, c.groups)), c.want);
}
