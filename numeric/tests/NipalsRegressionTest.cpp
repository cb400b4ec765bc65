#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/linalg/KernelSupport.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "numeric/tests/MatrixKernelTestSupport.h"
#include "platform/ncutil/NCError.h"

using kerneltest::ExpectSameVectors;
using kerneltest::ExpectVectorNear;
using kerneltest::RandomMatrix;
using kerneltest::RandomVector;
using kerneltest::Ref;
using kerneltest::ThreadingGuard;
using kerneltest::ToMatrix;
using kerneltest::ToVector;
using matrixtest::M;
using matrixtest::Make;
using matrixtest::Vec;

namespace {

template <typename T>
struct NipalsRegressionTest : ::testing::Test {};
using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(NipalsRegressionTest, ElementTypes);

}  // namespace

// Loadings and scores of a table with missing cells in the matrix and in
// the regressors, against sums over the present pairs computed aside; one
// column and one row have so few present cells that the floor decides.
TYPED_TEST(NipalsRegressionTest, RegressionsMatchReference) {
  using T = TypeParam;
  const NCDataMatrix<T> a = ToMatrix<T>(Ref("A"));
  const NCDataVector<T> t = ToVector<T>(Ref("t"));
  const NCDataVector<T> p = ToVector<T>(Ref("p"));
  ExpectVectorNear(a.RegressColumns(t), Ref("regcols"), "RegressColumns");
  ExpectVectorNear(a.SpecialNipalsRegressColumnsFix(t), Ref("regcolsfix"), "SpecialNipalsRegressColumnsFix");
  ExpectVectorNear(a.SpecialNipalsRegressColumnsFix(t, nullptr, 0), Ref("regcolsfix"), "with no group vector");
  ExpectVectorNear(a.RegressRows(p), Ref("regrows"), "RegressRows");
  ExpectVectorNear(a.SpecialNipalsRegressRowsFix(p), Ref("regrowsfix"), "SpecialNipalsRegressRowsFix");
  ExpectVectorNear(a.SpecialNipalsRegressRowsFixWithExclude(p, 0, 1), Ref("regrowsfix"), "one group: no exclusion");
}

TYPED_TEST(NipalsRegressionTest, CompleteDataGivesTheLeastSquaresCoefficients) {
  using T = TypeParam;
  const NCDataMatrix<T> x = Make<T>({{1, 2, 0}, {3, -1, 4}, {0, 5, 2}, {2, 2, -3}});
  const NCDataVector<T> t = Vec<T>({1, -2, 0.5, 3});
  const NCDataVector<T> p = Vec<T>({2, 1, -1});
  const double tt = 1 + 4 + 0.25 + 9;
  const double pp = 4 + 1 + 1;
  for (const NCDataVector<T>& loadings : {x.RegressColumns(t), x.SpecialNipalsRegressColumnsFix(t)}) {
    ASSERT_EQ(loadings.size(), 3);
    EXPECT_EQ(loadings.GetNumMisVal(), 0);
    for (int j = 1; j <= 3; ++j) {
      double xt = 0;
      for (int i = 1; i <= 4; ++i) xt += double(x[i][j]) * t[i];
      EXPECT_NEAR(loadings[j], xt / tt, 1e-6);
    }
  }
  for (const NCDataVector<T>& scores : {x.RegressRows(p), x.SpecialNipalsRegressRowsFix(p)}) {
    ASSERT_EQ(scores.size(), 4);
    for (int i = 1; i <= 4; ++i) {
      double xp = 0;
      for (int j = 1; j <= 3; ++j) xp += double(x[i][j]) * p[j];
      EXPECT_NEAR(scores[i], xp / pp, 1e-6);
    }
  }
}

// The cases where a coefficient cannot be formed, or where the plain and
// the floored regressions part ways.
TYPED_TEST(NipalsRegressionTest, UndefinedAndFlooredColumnCoefficients) {
  using T = TypeParam;
  struct Case {
    const char* what;
    std::vector<std::vector<T>> x;
    std::vector<T> t;
    std::vector<T> plain;
    std::vector<T> floored;
  };
  const std::vector<Case> cases = {
      {"column entirely missing, t complete", {{1, M}, {2, M}, {3, M}}, {1, 1, 1}, {2, M}, {2, M}},
      {"no present pair while t is partly missing", {{1, M}, {2, M}, {3, 5}}, {1, 1, M}, {1.5, M}, {1.5, 0}},
      {"t entirely missing", {{1, 2}, {2, 3}}, {M, M}, {M, M}, {M, M}},
      // t't = 0: no coefficient can be formed, with or without holes.
      {"t all zero", {{1, 2}, {3, 4}}, {0, 0}, {M, M}, {M, M}},
      {"t all zero, holes in the table", {{1, M}, {3, 4}}, {0, 0}, {M, M}, {M, M}},
      // Column 2 sees only t = 1 of t't = 1 + 9 + 9: the floor 19/3 divides.
      {"few present cells: floor of a third", {{2, 4}, {6, M}, {-3, M}}, {1, 3, -3}, {29.0 / 19.0, 4}, {29.0 / 19.0, 4 / (19.0 / 3.0)}},
      {"both hold missing values", {{2, 4}, {6, M}, {-3, 1}}, {1, M, 3}, {-0.7, 0.7}, {-0.7, 0.7}},
  };
  for (const Case& c : cases) {
    NCDataMatrix<T> x(static_cast<int>(c.x.size()), static_cast<int>(c.x[0].size()), T(0));
    for (std::size_t i = 0; i < c.x.size(); ++i)
      for (std::size_t j = 0; j < c.x[i].size(); ++j) x(int(i) + 1, int(j) + 1, c.x[i][j]);
    NCDataVector<T> t(static_cast<int>(c.t.size()));
    for (std::size_t i = 0; i < c.t.size(); ++i) t(int(i) + 1, c.t[i]);
    const NCDataVector<T> plain = x.RegressColumns(t);
    const NCDataVector<T> floored = x.SpecialNipalsRegressColumnsFix(t);
    const NCDataVector<T> grouped = x.SpecialNipalsRegressColumnsFix(t, nullptr, 0);
    // A group vector that leaves no column out gives the same coefficients.
    const NCIntegralVector<int, -99> noneLeftOut(x.SizeColumns(), 0);
    const NCDataVector<T> byGroups = x.SpecialNipalsRegressColumnsFix(t, &noneLeftOut, 1);
    for (std::size_t j = 0; j < c.plain.size(); ++j) {
      const int k = int(j) + 1;
      EXPECT_NEAR(plain[k], c.plain[j], 1e-6) << c.what << " plain " << k;
      EXPECT_NEAR(floored[k], c.floored[j], 1e-6) << c.what << " floored " << k;
      EXPECT_NEAR(grouped[k], c.floored[j], 1e-6) << c.what << " grouped " << k;
      EXPECT_NEAR(byGroups[k], c.floored[j], 1e-6) << c.what << " by a group vector " << k;
    }
    for (const NCDataVector<T>* r : {&plain, &floored, &grouped, &byGroups}) {
      int missing = 0;
      for (int k = 1; k <= r->size(); ++k) missing += (*r)[k] == T(-99);
      EXPECT_EQ(r->GetNumMisVal(), missing) << c.what;
    }
  }
}

TYPED_TEST(NipalsRegressionTest, UndefinedRowCoefficients) {
  using T = TypeParam;
  // Row 1: no pair with p; row 2: its only pair has p = 1e-16 (p'p below
  // 1e-30) although the floor would be large; row 3: regular.
  const NCDataMatrix<T> x = Make<T>({{M, 5, M}, {4, M, M}, {1, 2, 3}});
  const NCDataVector<T> p = Vec<T>({T(1e-16), M, 3});
  for (const NCDataVector<T>& r : {x.RegressRows(p), x.SpecialNipalsRegressRowsFix(p),
                                   x.SpecialNipalsRegressRowsFixWithExclude(p, 0, 1)}) {
    EXPECT_EQ(r[1], T(-99));
    EXPECT_EQ(r[2], T(-99));
    EXPECT_NEAR(r[3], 1.0, 1e-6);
    EXPECT_EQ(r.GetNumMisVal(), 2);
  }
}

// Cross-validation rounds leave one group of columns out: the excluded
// columns stay missing in the loadings and do not enter any score.
TYPED_TEST(NipalsRegressionTest, GroupExclusion) {
  using T = TypeParam;
  const NCDataMatrix<T> x = Make<T>({{1, 2, 3, 4}, {2, M, 1, 0}, {-1, 3, 2, 5}});
  const NCDataVector<T> t = Vec<T>({1, 2, -1});
  NCIntegralVector<int, -99> groups(4, 0);
  groups(2) = 1;
  groups(4) = 1;
  const NCDataVector<T> loadings = x.SpecialNipalsRegressColumnsFix(t, &groups, 1);
  const NCDataVector<T> all = x.SpecialNipalsRegressColumnsFix(t);
  EXPECT_EQ(loadings[2], T(-99));
  EXPECT_EQ(loadings[4], T(-99));
  EXPECT_FLOAT_EQ(loadings[1], all[1]);
  EXPECT_FLOAT_EQ(loadings[3], all[3]);
  EXPECT_EQ(loadings.GetNumMisVal(), 2);

  // Scores without columns 2 and 4 equal those of the reduced matrix.
  const NCDataVector<T> p = Vec<T>({1, 5, -2, 7});
  const NCDataMatrix<T> reduced = Make<T>({{1, 3}, {2, 1}, {-1, 2}});
  const NCDataVector<T> reducedP = Vec<T>({1, -2});
  const NCDataVector<T> want = reduced.SpecialNipalsRegressRowsFix(reducedP);
  const NCDataVector<T> byVector = x.SpecialNipalsRegressRowsFix(p, &groups, 1);
  // Arithmetic groups of two: positions 2 and 4 are group 0.
  const NCDataVector<T> byGroups = x.SpecialNipalsRegressRowsFixWithExclude(p, 0, 2);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(byVector[i], want[i], 1e-6) << i;
    EXPECT_NEAR(byGroups[i], want[i], 1e-6) << i;
  }
}

// Rows long enough for the vector kernels, with missing cells in rows and
// loading and a left-out group of columns: every score equals the sums over
// the pairs that take part, formed aside. A value that is not finite in a
// left-out column changes nothing.
TYPED_TEST(NipalsRegressionTest, LongRowsWithMissingCellsAndLeftOutColumns) {
  using T = TypeParam;
  const int n = 23, k = 53;
  NCDataMatrix<T> x = RandomMatrix<T>(n, k, 0.08, 71);
  for (int j = 1; j <= k; ++j) x(4, j, T(0.25) * T(j % 7) - T(1));  // a complete row
  NCDataVector<T> p = RandomVector<T>(k, 0.1, 72);
  p(3, T(0.5));
  p(7, T(-0.75));
  NCIntegralVector<int, -99> groups(k, 0);
  for (int j = 1; j <= k; ++j) groups(j) = j % 4;
  const int left = 3;
  // Infinity in a left-out column of the complete row and of a row with
  // missing cells.
  x(4, 3, std::numeric_limits<T>::infinity());
  x(7, 7, std::numeric_limits<T>::infinity());
  ASSERT_GT(x[7].GetNumMisVal(), 0);
  struct Rule {
    const char* what;
    NCDataVector<T> scores;
    bool floored;
    bool (*excluded)(const NCIntegralVector<int, -99>&, int);
  };
  const std::vector<Rule> rules = {
      {"group vector", x.SpecialNipalsRegressRowsFix(p, &groups, left), true,
       [](const NCIntegralVector<int, -99>& g, int j) { return g[j] == 3; }},
      {"arithmetic groups", x.SpecialNipalsRegressRowsFixWithExclude(p, 3, 4), true,
       [](const NCIntegralVector<int, -99>&, int j) { return j % 4 == 3; }},
  };
  const NCDataVector<T> plain = x.RegressRows(p);
  const NCDataVector<T> floored = x.SpecialNipalsRegressRowsFix(p);
  for (int i = 1; i <= n; ++i) {
    if (i == 4 || i == 7) {
      EXPECT_EQ(plain[i], T(-99)) << "a value that is not finite takes part: row " << i;
      EXPECT_EQ(floored[i], T(-99)) << i;
    }
    for (const Rule& r : rules) {
      double cross = 0, pairs = 0, all = 0;
      for (int j = 1; j <= k; ++j) {
        if (r.excluded(groups, j) || p[j] == T(-99)) continue;
        all += double(p[j]) * p[j];
        if (x[i][j] == T(-99)) continue;
        cross += double(p[j]) * x[i][j];
        pairs += double(p[j]) * p[j];
      }
      const double want = cross / std::max(pairs, all / 3);
      EXPECT_NEAR(r.scores[i], want, 1e-5 * (1 + std::fabs(want))) << r.what << ", row " << i;
    }
  }
}

TYPED_TEST(NipalsRegressionTest, VectorRegressions) {
  using T = TypeParam;
  const NCDataVector<T> v1 = Vec<T>({1, 2, M, 3, 1});
  const NCDataVector<T> v2 = Vec<T>({2, M, 5, 6, 1});
  // Present pairs: positions 1, 4, 5: cross 2 + 18 + 1 = 21, pairs 11;
  // v1's whole sum of squares 15, a third 5 < 11.
  EXPECT_NEAR(v1.Regress(v2), 21.0 / 11.0, 1e-12);
  EXPECT_NEAR(v1.SpecialNipalsRegressFix(v2), 21.0 / 11.0, 1e-12);
  // Leaving out position 4 (groups of 4: group 0 holds position 4): cross
  // 3, pairs 2, all 6 whose third (2) ties: the pair sum is kept.
  EXPECT_NEAR(v1.SpecialNipalsRegressFixWithExclude(v2, 0, 4), 1.5, 1e-12);
  // Groups of 2, group 1 holds 1, 3, 5: left with position 4 of pairs and
  // positions 2, 4 of v1: cross 18, pairs 9, all 13.
  EXPECT_NEAR(v1.SpecialNipalsRegressFixWithExclude(v2, 1, 2), 2.0, 1e-12);
  NCIntegralVector<int, -99> groups(5, 0);
  groups(4) = 3;
  EXPECT_NEAR(v1.SpecialNipalsRegressFixWithExclude(v2, groups, 3), 1.5, 1e-12);
  // The floor: only position 5 pairs, v1 has 1 + 4 + 9 + 1 elsewhere.
  const NCDataVector<T> sparse = Vec<T>({M, M, M, M, 2});
  EXPECT_NEAR(v1.Regress(sparse), 2.0, 1e-12);
  EXPECT_NEAR(v1.SpecialNipalsRegressFix(sparse), 2.0 / 5.0, 1e-12);
  const NCDataVector<T> none = Vec<T>({M, M, M, M, M});
  EXPECT_EQ(v1.Regress(none), -99.0);
  EXPECT_EQ(v1.SpecialNipalsRegressFix(none), -99.0);
  EXPECT_THROW(v1.Regress(Vec<T>({1, 2})), NCError);
}

TYPED_TEST(NipalsRegressionTest, StartColumn) {
  using T = TypeParam;
  // Sums of squares 10 and 10.000005: within the factor, the first stays.
  NCDataMatrix<double> close = Make<double>({{1, 1}, {3, 3}});
  close(2, 2, std::sqrt(9.000005));
  EXPECT_EQ(close.GetNIPALSStartColumn()[2], 3.0);
  close(2, 2, std::sqrt(9.00002));
  EXPECT_NEAR(close.GetNIPALSStartColumn()[2], std::sqrt(9.00002), 1e-12);

  // The chosen column's holes get alternating hundredths of its largest
  // absolute value.
  const NCDataMatrix<T> holes = Make<T>({{2, 1}, {-5, 1}, {M, 1}, {M, 1}, {M, 1}});
  const NCDataVector<T> start = holes.GetNIPALSStartColumn();
  const std::vector<T> want = {2, -5, T(0.05), T(-0.05), T(0.05)};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(start[i], want[static_cast<std::size_t>(i - 1)]) << i;
  EXPECT_EQ(start.GetNumMisVal(), 0);

  // One column is returned as it is, holes included.
  const NCDataMatrix<T> single = Make<T>({{1}, {M}, {3}});
  const NCDataVector<T> same = single.GetNIPALSStartColumn();
  EXPECT_EQ(same[2], T(-99));
  EXPECT_EQ(same.GetNumMisVal(), 1);

  // Nothing but missing or zero columns: column 1, unchanged.
  const NCDataMatrix<T> empty = Make<T>({{M, 0}, {M, 0}});
  const NCDataVector<T> first = empty.GetNIPALSStartColumn();
  EXPECT_EQ(first.GetNumMisVal(), 2);

  // No columns at all: nothing to start from, every score missing.
  const NCDataMatrix<T> none(3, 0, T(0));
  EXPECT_EQ(none.GetNIPALSStartColumn().GetNumMisVal(), 3);
}

TYPED_TEST(NipalsRegressionTest, StartColumnFromGivenSquaresAndOnTheTeam) {
  using T = TypeParam;
  // Column 2 has the larger sums; sums the caller formed name the column
  // instead, and sums of the wrong size are not taken.
  const NCDataMatrix<T> x = Make<T>({{1, 4}, {2, -4}, {1, 4}});
  struct Case {
    const char* what;
    std::vector<double> given;
    bool passed;
    T second;  // the start's second score
  };
  const std::vector<Case> cases = {
      {"none", {}, false, T(-4)},
      {"favouring column 1", {0.0, 30.0, 20.0}, true, T(2)},
      {"within a millionth: the first stays", {0.0, 10.0, 10.000005}, true, T(2)},
      {"of the wrong size", {0.0, 30.0}, true, T(-4)},
  };
  for (const Case& c : cases) {
    const NCDataVector<T> start = x.GetNIPALSStartColumn(c.passed ? &c.given : nullptr);
    EXPECT_EQ(start[2], c.second) << c.what;
  }

  // A tall column gathered by blocks of rows: the same cells, and holes
  // filled from the largest value wherever it lies, on one thread or four.
  const int n = 70000;
  NCDataMatrix<T> tall(n, 3, T(0.5));
  for (int i = 1; i <= n; ++i) tall(i, 2, static_cast<T>((i % 17) - 8));
  tall(n - 3, 2, T(-40));  // the largest, in the last block
  for (int i : {7, 20000, 45001, n}) tall(i, 2, M);
  ThreadingGuard guard;
  for (int threads : {1, 4}) {
    if (threads == 1)
      ThreadingGuard::Single();
    else
      ThreadingGuard::Team(threads);
    const NCDataVector<T> start = tall.GetNIPALSStartColumn();
    ASSERT_EQ(start.size(), n);
    EXPECT_EQ(start.GetNumMisVal(), 0) << threads;
    bool positive = true;
    for (int i = 1; i <= n; ++i) {
      T want = tall[i][2];
      if (want == M) {
        want = positive ? T(0.4) : T(-0.4);
        positive = !positive;
      }
      ASSERT_EQ(start[i], want) << threads << " threads, row " << i;
    }
  }
}

TYPED_TEST(NipalsRegressionTest, ShapesAndTargets) {
  using T = TypeParam;
  const NCDataMatrix<T> x = Make<T>({{1, 2}, {3, 4}});
  EXPECT_THROW(x.RegressColumns(Vec<T>({1, 2, 3})), NCError);
  EXPECT_THROW(x.SpecialNipalsRegressColumnsFix(Vec<T>({1})), NCError);
  EXPECT_THROW(x.RegressRows(Vec<T>({1, 2, 3})), NCError);
  NCIntegralVector<int, -99> shortGroups(1, 0);
  EXPECT_THROW(x.SpecialNipalsRegressRowsFix(Vec<T>({1, 2}), &shortGroups, 0), NCError);
  EXPECT_THROW(x.SpecialNipalsRegressColumnsFix(Vec<T>({1, 2}), &shortGroups, 0), NCError);

  // No columns: an empty result.
  const NCDataMatrix<T> narrow(4, 0, T(0));
  EXPECT_EQ(narrow.RegressColumns(Vec<T>({1, 2, 3, 4})).size(), 0);
  EXPECT_EQ(narrow.SpecialNipalsRegressColumnsFix(Vec<T>({1, M, 3, 4})).size(), 0);

  // A regression may write over its own regressor, and a target of
  // another length is given the result's.
  NCDataVector<T> t = Vec<T>({1, 1});
  const NCDataVector<T> want = x.RegressColumns(t);
  x.Result(&t).RegressColumns(t);
  EXPECT_EQ(t[1], want[1]);
  EXPECT_EQ(t[2], want[2]);
  NCDataVector<T> target(7);
  x.Result(&target).RegressRows(Vec<T>({1, 0}));
  EXPECT_EQ(target.size(), 2);
  EXPECT_EQ(target[2], T(3));
}

// One thread and a team of several give the same loadings and scores.
TYPED_TEST(NipalsRegressionTest, SameResultsWithOneThreadAndMany) {
  using T = TypeParam;
  ThreadingGuard guard;
  for (double share : {0.0, 0.1}) {
    const NCDataMatrix<T> x = RandomMatrix<T>(301, 257, share, 11);
    const NCDataVector<T> t = RandomVector<T>(301, share, 12);
    const NCDataVector<T> p = RandomVector<T>(257, share, 13);
    ThreadingGuard::Single();
    const NCDataVector<T> c1 = x.RegressColumns(t), f1 = x.SpecialNipalsRegressColumnsFix(t);
    const NCDataVector<T> r1 = x.RegressRows(p), g1 = x.SpecialNipalsRegressRowsFix(p);
    ThreadingGuard::Team(4);
    const NCDataVector<T> c4 = x.RegressColumns(t), f4 = x.SpecialNipalsRegressColumnsFix(t);
    const NCDataVector<T> r4 = x.RegressRows(p), g4 = x.SpecialNipalsRegressRowsFix(p);
    ExpectSameVectors(c1, c4, "RegressColumns");
    ExpectSameVectors(f1, f4, "SpecialNipalsRegressColumnsFix");
    ExpectSameVectors(r1, r4, "RegressRows");
    ExpectSameVectors(g1, g4, "SpecialNipalsRegressRowsFix");
  }
}

// A table of one column (a response) takes a path of its own through the
// row regression and the rank-one update: its rows' scores are the vector
// kernel's quotient to the last bit (zeros of either sign, negative
// loadings, a floored denominator), rows with a missing cell keep the
// general rule, and an update that lands on the missing-value marker or
// overflows turns the cell missing and counts it.
TEST(NipalsOneColumnTest, RowRegressionAndUpdateKeepTheKernelsBits) {
  ThreadingGuard guard;
  for (const int threads : {1, 4}) {
    if (threads == 1)
      ThreadingGuard::Single();
    else
      ThreadingGuard::Team(threads);
    const int n = 40000;
    NCDataMatrix<float> y = RandomMatrix<float>(n, 1, 0.0, 91);
    y(3, 1, 0.0f);
    y(4, 1, -0.0f);
    y(5, 1, M);
    for (const float c : {0.73f, -1.9f, 3.0e-20f}) {
      NCDataVector<float> p(1, c);
      const NCDataVector<float> scores = y.SpecialNipalsRegressRowsFix(p);
      const double all = NCDotCompleteFloat(p.GetVector(), p.GetVector(), 1);
      for (int i = 1; i <= n; ++i) {
        const float x = y[i][1];
        float expected = M;
        if (x != M && all >= NCTinyDenominator)
          expected = NCFiniteOrMisVal<float>(NCDotCompleteFloat(p.GetVector(), y[i].GetVector(), 1) / all);
        const float got = scores[i];
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "row " << i << ", p " << c << ", " << threads;
      }
    }
    NCDataMatrix<float> f = y;
    f(6, 1, -98.0f);
    f(7, 1, 3.0e38f);
    NCDataVector<float> t = RandomVector<float>(n, 0.0, 92);
    t(6, 1.0f);
    t(7, -3.0e38f);
    t(8, M);
    const int missingBefore = f.GetNumMisVal();
    NCDataMatrix<float> updated = f;
    updated.AddVprimV(t, NCDataVector<float>(1, 1.0f), -1.0f);
    for (int i = 1; i <= n; ++i) {
      float expected = f[i][1];
      if (t[i] == M || expected == M) {
        expected = M;
      } else {
        float factor = static_cast<float>(-1.0f * t[i]);
        const float v = 1.0f;
        float cell = expected;
        NCAddScaledFloatInPlace(&cell, factor, &v, 1);
        expected = cell == M || !std::isfinite(cell) ? M : cell;
      }
      const float got = updated[i][1];
      ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "row " << i << ", " << threads << " threads";
    }
    EXPECT_EQ(updated[6][1], M);
    EXPECT_EQ(updated[7][1], M);
    EXPECT_EQ(updated.GetNumMisVal(), missingBefore + 3);
    EXPECT_EQ(updated.GetColumnMisVal(1), missingBefore + 3);
  }
}

// The column regression of a one-column table (a response on its scores)
// takes a path of its own; it gives the bits the general path gives that
// column beside another, complete one, with missing cells in the column and
// in the scores.
TEST(NipalsOneColumnTest, ColumnRegressionKeepsTheGeneralPathsBits) {
  ThreadingGuard guard;
  for (const int threads : {1, 4}) {
    if (threads == 1)
      ThreadingGuard::Single();
    else
      ThreadingGuard::Team(threads);
    for (const double missing : {0.0, 0.05}) {
      const int n = 30001;
      const NCDataMatrix<float> y = RandomMatrix<float>(n, 1, missing, 93);
      const NCDataMatrix<float> z = RandomMatrix<float>(n, 1, 0.0, 94);
      NCDataMatrix<float> both(n, 2, 0.0f);
      for (int i = 1; i <= n; ++i) {
        both(i, 1, y[i][1]);
        both(i, 2, z[i][1]);
      }
      for (const double tMissing : {0.0, 0.03}) {
        const NCDataVector<float> t = RandomVector<float>(n, tMissing, 95);
        const float alone = y.SpecialNipalsRegressColumnsFix(t)[1];
        const float beside = both.SpecialNipalsRegressColumnsFix(t)[1];
        EXPECT_EQ(std::memcmp(&alone, &beside, sizeof alone), 0)
            << alone << " against " << beside << ", missing " << missing << " / " << tMissing << ", " << threads;
      }
    }
  }
}
