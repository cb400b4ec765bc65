#include <cstring>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/linalg/NDimensionalMatrix.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "numeric/tests/MatrixKernelTestSupport.h"
#include "platform/ncutil/NCError.h"
#include "utilities/Exception.h"

using kerneltest::ExpectVectorNear;
using kerneltest::RandomMatrix;
using kerneltest::Ref;
using kerneltest::ThreadingGuard;
using kerneltest::ToMatrix;
using kerneltest::ToVector;
using matrixtest::M;
using matrixtest::Make;
using matrixtest::Vec;

namespace {

template <typename T>
struct ColumnStatisticsTest : ::testing::Test {};
using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(ColumnStatisticsTest, ElementTypes);

void ExpectNearOrMissing(double got, double want, double tolerance, const char* what, int j) {
  if (want == -99.0)
    EXPECT_EQ(got, -99.0) << what << " column " << j;
  else
    EXPECT_NEAR(got, want, tolerance * (1.0 + std::abs(want))) << what << " column " << j;
}

}  // namespace

// Per-column statistics of a table with missing cells against numpy and
// scipy (sample deviation, adjusted skewness and excess kurtosis).
TYPED_TEST(ColumnStatisticsTest, ColumnStatisticsMatchReference) {
  using T = TypeParam;
  const NCDataMatrix<T> a = ToMatrix<T>(Ref("A"));
  for (int j = 1; j <= a.SizeColumns(); ++j) {
    const std::size_t k = static_cast<std::size_t>(j - 1);
    const double mean = a.GetColumnMean(j);
    ExpectNearOrMissing(mean, Ref("colmean").values[k], 1e-12, "mean", j);
    ExpectNearOrMissing(a.GetColumnSS(j, mean), Ref("colssmean").values[k], 1e-12, "sum of squares", j);
    ExpectNearOrMissing(a.GetColumnStdDev(j, 0.0f), Ref("colstd").values[k], 1e-12, "deviation", j);
    ExpectNearOrMissing(a.GetColumnSkewness(j, -1), Ref("colskew").values[k], 1e-10, "skewness", j);
    ExpectNearOrMissing(a.GetColumnKurtosis(j), Ref("colkurt").values[k], 1e-10, "kurtosis", j);
    ExpectNearOrMissing(a.GetColumnMedian(j), Ref("colmedian").values[k], 1e-12, "median", j);
  }
  ExpectVectorNear(a.GetColumnCorrelation(ToVector<T>(Ref("v"))), Ref("corr"), "correlation");
}

// The one-pass sums of squares and means of every column are the
// per-column ones bit for bit: with missing cells, an entirely missing
// column, complete data, a centre, and no rows at all.
TYPED_TEST(ColumnStatisticsTest, AllColumnSumsOfSquaresEqualPerColumnSums) {
  using T = TypeParam;
  const NCDataMatrix<T> cases[] = {ToMatrix<T>(Ref("A")),
                                   Make<T>({{1, 5, M, 2}, {2, 5, M, M}, {3, 5, M, M}, {M, 5, M, M}}),
                                   Make<T>({{1.5, -2, 3}, {0.25, 7, -1}}), NCDataMatrix<T>(0, 3, T(0))};
  for (const NCDataMatrix<T>& a : cases) {
    const std::vector<double> means = a.GetColumnsMean();
    ASSERT_EQ(means.size(), static_cast<std::size_t>(a.SizeColumns()) + 1);
    for (int j = 1; j <= a.SizeColumns(); ++j)
      EXPECT_EQ(means[static_cast<std::size_t>(j)], a.GetColumnMean(j)) << "mean of column " << j;
    for (const float degrees : {-1.0f, 1.0f}) {
      const std::vector<double> spreads = a.GetColumnsStdDev(degrees);
      ASSERT_EQ(spreads.size(), static_cast<std::size_t>(a.SizeColumns()) + 1);
      for (int j = 1; j <= a.SizeColumns(); ++j)
        EXPECT_EQ(spreads[static_cast<std::size_t>(j)], a.GetColumnStdDev(j, degrees)) << "spread of column " << j;
    }
    for (const double centre : {0.0, 1.25}) {
      const std::vector<double> all = a.GetColumnsSS(centre);
      ASSERT_EQ(all.size(), static_cast<std::size_t>(a.SizeColumns()) + 1);
      for (int j = 1; j <= a.SizeColumns(); ++j)
        EXPECT_EQ(all[static_cast<std::size_t>(j)], a.GetColumnSS(j, centre)) << "column " << j << " of "
                                                                             << a.SizeRows() << " rows";
    }
  }
}

// Shifting and multiplying every column in one pass gives the column-wise
// operations' cells and missing counts: an overflow turns a cell missing, a
// difference landing on the marker stays a value, a missing shift or factor
// empties the column, 0 and 1 leave it alone.
TYPED_TEST(ColumnStatisticsTest, AllColumnShiftsAndFactorsEqualPerColumnOnes) {
  using T = TypeParam;
  const T big = std::numeric_limits<T>::max() / T(2);
  const NCDataMatrix<T> start =
      Make<T>({{1, -big, 2, M, 4}, {M, big, -98, 3, 5}, {2.5, 1, 6, M, M}, {-98.25, 0.5, 7, 8, 9}});
  const std::vector<double> shifts = {0, 0.75, 3 * static_cast<double>(big), 1, -99.0, 0};
  const std::vector<double> factors = {0, 3, 4, -99.0, 1, 0.125};
  NCDataMatrix<T> bulk = start, single = start;
  bulk.SubtractFromColumns(shifts);
  bulk.MultiplyColumnsBy(factors);
  for (int j = 1; j <= start.SizeColumns(); ++j) single.SubtractFromColumn(j, shifts[static_cast<std::size_t>(j)]);
  for (int j = 1; j <= start.SizeColumns(); ++j) single.MultiplyColumn(j, factors[static_cast<std::size_t>(j)], j);
  EXPECT_EQ(bulk.GetNumMisVal(), single.GetNumMisVal());
  for (int i = 1; i <= start.SizeRows(); ++i) {
    EXPECT_EQ(bulk[i].GetNumMisVal(), single[i].GetNumMisVal()) << "row " << i;
    for (int j = 1; j <= start.SizeColumns(); ++j) EXPECT_EQ(bulk[i][j], single[i][j]) << i << ", " << j;
  }
  for (int j = 1; j <= start.SizeColumns(); ++j) EXPECT_EQ(bulk.GetColumnMisVal(j), single.GetColumnMisVal(j));
  EXPECT_GT(bulk.GetColumnMisVal(2), start.GetColumnMisVal(2));  // the overflow happened
  EXPECT_THROW(bulk.SubtractFromColumns(std::vector<double>(2, 0.0)), NCError);
}

// Rows without missing cells and shifts and factors all present are
// changed a whole row at a time; the cells and counts stay those of the
// column-wise operations, also where one cell of such a row lands on the
// marker or overflows (in the first columns and in the last few, which a
// sweep of several cells at once handles apart).
TYPED_TEST(ColumnStatisticsTest, WholeRowShiftsAndFactorsEqualPerColumnOnes) {
  using T = TypeParam;
  const T big = std::numeric_limits<T>::max() / T(2);
  constexpr int k = 11;
  std::vector<std::vector<double>> rows(6, std::vector<double>(k));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < k; ++j) rows[i][j] = 0.5 * (i + 1) - 0.25 * j + 3;
  std::vector<double> shifts(k + 1, 0.5), factors(k + 1, 2.0);
  shifts[0] = factors[0] = 0;
  rows[1][0] = 1.0;  // 1 - 100 lands on the marker
  shifts[1] = 100.0;
  rows[2][k - 1] = -49.0;                 // (-49 - 0.5) * 2 lands on it when scaled
  rows[3][1] = static_cast<double>(big);  // overflows when scaled by 4
  factors[2] = 4.0;
  rows[4][k - 2] = M;  // a row with a missing cell
  NCDataMatrix<T> start(6, k, T(0));
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= k; ++j) start(i, j, static_cast<T>(rows[i - 1][j - 1]));
  NCDataMatrix<T> bulk = start, single = start;
  bulk.SubtractFromColumns(shifts);
  bulk.MultiplyColumnsBy(factors);
  for (int j = 1; j <= k; ++j) single.SubtractFromColumn(j, shifts[static_cast<std::size_t>(j)]);
  for (int j = 1; j <= k; ++j) single.MultiplyColumn(j, factors[static_cast<std::size_t>(j)], j);
  EXPECT_EQ(bulk.GetNumMisVal(), single.GetNumMisVal());
  for (int i = 1; i <= start.SizeRows(); ++i) {
    EXPECT_EQ(bulk[i].GetNumMisVal(), single[i].GetNumMisVal()) << "row " << i;
    for (int j = 1; j <= k; ++j) EXPECT_EQ(bulk[i][j], single[i][j]) << i << ", " << j;
  }
  for (int j = 1; j <= k; ++j) EXPECT_EQ(bulk.GetColumnMisVal(j), single.GetColumnMisVal(j)) << "column " << j;
  // The cases happened: a shifted value just below the marker kept, a
  // scaled value on it and an overflow counted missing.
  EXPECT_NE(bulk[2][1], M);
  EXPECT_EQ(bulk[3][k], M);
  EXPECT_EQ(bulk[4][2], M);
  EXPECT_EQ(bulk.GetNumMisVal(), 3);
}

// The shift and the factors in one pass give the cells and counts of the
// two passes, on a complete table (one vector sweep per row, odd widths for
// the sweep's last cells) and with a missing cell or cells landing on the
// marker or overflowing (cell by cell); the sums of squares read before the
// shift are those after it where the shift turns no cell missing, and are
// refused where it would or where a cell is missing.
TYPED_TEST(ColumnStatisticsTest, ShiftAndScaleInOnePassEqualTwoPasses) {
  using T = TypeParam;
  struct Case {
    int columns;
    bool missing, marker, overflow;
  };
  for (const Case& c : {Case{11, false, false, false}, Case{67, false, false, false}, Case{11, true, false, false},
                        Case{67, false, true, false}, Case{11, false, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.columns << " columns, missing " << c.missing << ", marker " << c.marker
                                    << ", overflow " << c.overflow);
    const int k = c.columns;
    NCDataMatrix<T> start = RandomMatrix<T>(9, k, 0.0, 5 + static_cast<unsigned>(k));
    std::vector<double> shifts(static_cast<std::size_t>(k) + 1), factors(static_cast<std::size_t>(k) + 1);
    for (int j = 1; j <= k; ++j) {
      shifts[static_cast<std::size_t>(j)] = 0.37 * j - 4.1;
      factors[static_cast<std::size_t>(j)] = 1.0 / (0.3 + 0.05 * j);
    }
    if (c.missing) start(4, k - 1, M);
    if (c.marker) {
      start(2, k, static_cast<T>(1.0));  // 1 - 100 lands on the marker
      shifts[static_cast<std::size_t>(k)] = 100.0;
      start(6, 3, static_cast<T>(-49.0));  // (-49 - 0.5) * 2 lands on it when scaled
      shifts[3] = 0.5;
      factors[3] = 2.0;
    }
    if (c.overflow) {
      start(3, 2, std::numeric_limits<T>::max() / T(2));
      shifts[2] = 0.0;
      factors[2] = 4.0;
    }
    NCDataMatrix<T> two = start, one = start;
    two.SubtractFromColumns(shifts);
    std::vector<double> shiftedSS = two.GetColumnsSS(0);
    two.MultiplyColumnsBy(factors);
    one.ShiftAndMultiplyColumns(shifts, factors);
    EXPECT_EQ(one.GetNumMisVal(), two.GetNumMisVal());
    for (int i = 1; i <= start.SizeRows(); ++i) {
      EXPECT_EQ(one[i].GetNumMisVal(), two[i].GetNumMisVal()) << "row " << i;
      for (int j = 1; j <= k; ++j) EXPECT_EQ(one[i][j], two[i][j]) << i << ", " << j;
    }
    for (int j = 1; j <= k; ++j) EXPECT_EQ(one.GetColumnMisVal(j), two.GetColumnMisVal(j)) << "column " << j;
    std::vector<double> ss{-1.0};
    const bool formed = start.GetColumnsSSAfterShift(shifts, ss);
    if (c.missing || c.overflow || c.marker) {
      EXPECT_EQ(formed, c.overflow) << "the overflow comes from the factor, not from the shift";
      if (!formed) {
        EXPECT_EQ(ss, std::vector<double>{-1.0});
      }
    }
    if (formed) {
      for (int j = 1; j <= k; ++j) {
        EXPECT_EQ(ss[static_cast<std::size_t>(j)], shiftedSS[static_cast<std::size_t>(j)]) << j;
      }
    }
  }
}

// The column sums of a wide table, strips of columns on threads of their
// own, have the bits of one sweep in row order, with and without missing
// cells, and so do the sums of squares before a shift.
TYPED_TEST(ColumnStatisticsTest, WideColumnSumsHaveOneSweepsBitsOnATeam) {
  using T = TypeParam;
  ThreadingGuard guard;
  for (double missing : {0.0, 0.03}) {
    SCOPED_TRACE(missing);
    const NCDataMatrix<T> x = RandomMatrix<T>(1201, 333, missing, 23);
    std::vector<double> sum(334, 0.0), ss(334, 0.0);
    for (int i = 1; i <= x.SizeRows(); ++i)
      for (int j = 1; j <= 333; ++j)
        if (x[i][j] != M) {
          sum[static_cast<std::size_t>(j)] += x[i][j];
          const double d = x[i][j] - 0.25;
          ss[static_cast<std::size_t>(j)] += d * d;
        }
    std::vector<double> shift(334, 0.75), after, afterOne;
    shift[0] = 0.0;
    for (int team : {1, 4}) {
      SCOPED_TRACE(team);
      if (team == 1)
        ThreadingGuard::Single();
      else
        ThreadingGuard::Team(team);
      const std::vector<double> means = x.GetColumnsMean(), squares = x.GetColumnsSS(0.25);
      for (int j = 1; j <= 333; ++j) {
        const std::size_t c = static_cast<std::size_t>(j);
        EXPECT_EQ(means[c], sum[c] / (x.SizeRows() - x.GetColumnMisVal(j))) << j;
        EXPECT_EQ(squares[c], ss[c]) << j;
      }
      EXPECT_EQ(x.GetColumnsSSAfterShift(shift, after), missing == 0.0);
      if (team == 1) afterOne = after;
    }
    EXPECT_EQ(after, afterOne);
  }
}

TYPED_TEST(ColumnStatisticsTest, SmallColumns) {
  using T = TypeParam;
  const NCDataMatrix<T> a = Make<T>({{1, 5, M, 2}, {2, 5, M, M}, {3, 5, M, M}, {M, 5, M, M}});
  EXPECT_DOUBLE_EQ(a.GetColumnMean(1), 2.0);
  EXPECT_DOUBLE_EQ(a.GetColumnSS(1, 0.0), 14.0);
  EXPECT_DOUBLE_EQ(a.GetColumnStdDev(1, -1.0f), 1.0);
  EXPECT_DOUBLE_EQ(a.GetColumnStdDev(1, 1.0f), std::sqrt(2.0));  // a divisor given
  EXPECT_DOUBLE_EQ(a.GetColumnMedian(1), 2.0);
  T lo, hi;
  a.GetColumnMinMax(1, lo, hi);
  EXPECT_EQ(lo, T(1));
  EXPECT_EQ(hi, T(3));
  a.GetRowMinMax(1, lo, hi);
  EXPECT_EQ(lo, T(1));
  EXPECT_EQ(hi, T(5));

  // Three values give a skewness but no kurtosis; a constant column
  // neither; its skewness test passes the -99 on.
  EXPECT_NE(a.GetColumnSkewness(1, 0), -99.0);
  EXPECT_EQ(a.GetColumnKurtosis(1), -99.0);
  EXPECT_EQ(a.GetColumnSkewness(2, 0), -99.0);
  EXPECT_EQ(a.GetColumnKurtosis(2), -99.0);
  EXPECT_EQ(a.GetColumnSkewnessTest(2, 0), -99.0);
  EXPECT_EQ(a.GetColumnSkewness(4, 0), -99.0);
  // Symmetric values: no skewness, and so no test statistic either.
  EXPECT_NEAR(a.GetColumnSkewnessTest(1, 0), 0.0, 1e-12);

  // An entirely missing column: nothing can be formed, whatever divisor
  // is given.
  EXPECT_EQ(a.GetColumnMean(3), -99.0);
  EXPECT_EQ(a.GetColumnSS(3, 0.0), -99.0);
  EXPECT_EQ(a.GetColumnStdDev(3, 1.0f), -99.0);
  EXPECT_EQ(a.GetColumnMedian(3), -99.0);
  a.GetColumnMinMax(3, lo, hi);
  EXPECT_EQ(lo, T(-99));
  EXPECT_EQ(hi, T(-99));
  // One value has no sample deviation.
  EXPECT_EQ(a.GetColumnStdDev(4, 0.0f), -99.0);
  EXPECT_DOUBLE_EQ(a.GetColumnMedian(4), 2.0);

  // Whole-matrix sums: the missing column adds nothing.
  EXPECT_DOUBLE_EQ(a.GetSS(), 1 + 4 + 9 + 4 * 25 + 4.0);
  EXPECT_DOUBLE_EQ(a.GetSSAroundColumnMeans(), 2.0 + 0.0 + 0.0);
  EXPECT_DOUBLE_EQ(a.GetMean(), (6 + 20 + 2) / 8.0);

  const NCDataMatrix<T> nothing = Make<T>({{M, M}, {M, M}});
  EXPECT_EQ(nothing.GetSS(), 0.0);
  EXPECT_EQ(nothing.GetMean(), -99.0);
  EXPECT_EQ(nothing.GetSSAroundColumnMeans(), 0.0);
  const NCDataMatrix<T> noRows(0, 2, T(0));
  EXPECT_EQ(noRows.GetColumnMean(1), 0.0);
  EXPECT_EQ(noRows.GetMean(), -99.0);

  EXPECT_THROW(a.GetColumnMean(5), NCError);
  EXPECT_THROW(a.GetColumnMinMax(0, lo, hi), NCError);
  EXPECT_THROW(a.GetRowMinMax(5, lo, hi), NCError);
}

TYPED_TEST(ColumnStatisticsTest, UncentredCorrelation) {
  using T = TypeParam;
  const NCDataMatrix<T> a = Make<T>({{2, M, 1, 1}, {2, M, 2, M}, {2, M, 3, 3}});
  // Complete v: a missing column gives -99; a constant column against a
  // constant vector gives 1 (no centring).
  const NCDataVector<T> r = a.GetColumnCorrelation(Vec<T>({5, 5, 5}));
  EXPECT_NEAR(r[1], 1.0, 1e-6);
  EXPECT_EQ(r[2], T(-99));
  EXPECT_NEAR(r[3], 6.0 / std::sqrt(14.0 * 3.0), 1e-6);
  EXPECT_NEAR(r[4], 4.0 / std::sqrt(10.0 * 2.0), 1e-6);  // over the rows where x is present
  EXPECT_EQ(r.GetNumMisVal(), 1);
  // v with a hole: the sums run over the rows where both are present.
  const NCDataVector<T> s = a.GetColumnCorrelation(Vec<T>({1, M, -1}));
  EXPECT_NEAR(s[3], -2.0 / std::sqrt(10.0 * 2.0), 1e-6);
  EXPECT_NEAR(s[4], -2.0 / std::sqrt(10.0 * 2.0), 1e-6);
  // A zero vector leaves every coefficient undefined.
  EXPECT_EQ(a.GetColumnCorrelation(Vec<T>({0, 0, 0})).GetNumMisVal(), 4);
  EXPECT_THROW(a.GetColumnCorrelation(Vec<T>({1, 2})), NCError);
}

// Points 0, 1, 2 and 10 on one row with two bins and two levels: the
// aligned and shifted grids put 0 and 1 together at every level, 2 with
// them on three of the four grids, 10 alone.
TYPED_TEST(ColumnStatisticsTest, Density) {
  using T = TypeParam;
  const NCDataMatrix<T> line = Make<T>({{0, 1, 2, 10}});
  const NCDataVector<T> d = line.GetDensity(2, 2, false);
  const std::vector<double> want = {1.0, 1.0, 0.8, 0.0};
  for (int j = 1; j <= 4; ++j) EXPECT_NEAR(d[j], want[static_cast<std::size_t>(j - 1)], 1e-6) << j;
  // A column with a missing cell takes no part and scores lowest.
  const NCDataMatrix<T> withHole = Make<T>({{0, 1, 2, 10, M}});
  const NCDataVector<T> h = withHole.GetDensity(2, 2, false);
  const std::vector<double> wantHole = {1.0, 1.0, 0.875, 0.375, 0.0};
  for (int j = 1; j <= 5; ++j) EXPECT_NEAR(h[j], wantHole[static_cast<std::size_t>(j - 1)], 1e-6) << j;
  // Equal scores stay as counted; no rows gives zeros.
  const NCDataVector<T> flat = Make<T>({{1, 1, 1}}).GetDensity(2, 1, true);
  EXPECT_EQ(flat[1], flat[3]);
  EXPECT_GT(flat[1], T(0));
  EXPECT_EQ(NCDataMatrix<T>(0, 3, T(0)).GetDensity(0, 0, false).GetNumMisVal(), 0);
  // A grid that could not be held is refused.
  EXPECT_THROW(NCDataMatrix<T>(40, 3, T(1)).GetDensity(10, 16, true), NCError);
}

TEST(ColumnStatisticsDensity, DefaultBinsAndLevelsOfTheFloatMatrix) {
  // 8 columns in 2 rows: bins = 8^(1/3) taken in float precision is 2,
  // and with so few bins 16 levels.
  NCDataMatrix<float> points(2, 8, 0.0f);
  const float xs[] = {0, 1, 1.5, 4, 7, 7.5, 8, 3};
  const float ys[] = {0, 2, 1, 4, 8, 7.5, 6, 3};
  for (int j = 1; j <= 8; ++j) {
    points(1, j, xs[j - 1]);
    points(2, j, ys[j - 1]);
  }
  const NCDataVector<float> chosen = points.GetDensity(0, 0, false);
  const NCDataVector<float> given = points.GetDensity(2, 16, false);
  for (int j = 1; j <= 8; ++j) EXPECT_EQ(chosen[j], given[j]) << j;
}

TYPED_TEST(ColumnStatisticsTest, DensityOfPointsInThePlaneAgreesWithNumpy) {
  // Expected from numeric/tests/reference/column_density.py: aligned grids of
  // 2 and 4 cells a side (and shifted grids one cell wider) counted with the
  // weights 1 and 2, then scaled to 0..1. The coordinates are multiples of a
  // half, so no cell border depends on rounding.
  using T = TypeParam;
  const NCDataMatrix<T> points = Make<T>({{0, 1, 1.5, 4, 7, 7.5, 8, 3}, {0, 2, 1, 4, 8, 7.5, 6, 3}});
  struct Case {
    int bins;
    std::vector<double> want;
  };
  const Case cases[] = {{2, {1.0 / 6, 0.0, 0.5, 1.0 / 6, 1.0, 1.0, 2.0 / 3, 1.0 / 6}},
                        {4, {0.0, 0.0, 0.25, 0.0, 1.0, 1.0, 0.25, 0.0}}};
  for (const Case& c : cases) {
    const NCDataVector<T> d = points.GetDensity(c.bins, 2, true);
    for (int j = 1; j <= 8; ++j) EXPECT_NEAR(d[j], c.want[static_cast<std::size_t>(j - 1)], 1e-6) << c.bins << " " << j;
  }
}

TEST(NDimensionalMatrixTest, SharedCellsAndShapeErrors) {
  const NDimensionalMatrix::DimensionList dims = {3, 2, 4};  // innermost first
  NDimensionalMatrix a(dims, 7, 0);
  EXPECT_EQ(a.Get({3, 2, 4}), 7);
  NDimensionalMatrix b(a);
  b.Set({1, 2, 3}, 42);
  EXPECT_EQ(a.Get({1, 2, 3}), 42);  // copies share their cells
  NDimensionalMatrix c({1}, 0, 0);
  c = a;
  c.Set({2, 1, 1}, -5);
  EXPECT_EQ(a.Get({2, 1, 1}), -5);
  EXPECT_EQ(a.Get({1, 2, 3}, 3), 42);

  const std::vector<NDimensionalMatrix::IndexList> bad = {
      {4, 1, 1},  // beyond the innermost dimension
      {1, 3, 1},  // beyond the middle one
      {1, 1, 5},  // beyond the outer one
      {0, 1, 1},  // positions count from 1
      {1, 1},     // too few indices: stops on an inner node
  };
  for (const auto& index : bad) EXPECT_THROW(a.Get(index), Exception);
  EXPECT_THROW(a.Get({1, 1, 1, 1}), Exception);       // a leaf reached with levels left
  EXPECT_THROW(NDimensionalMatrix({}, 0, 0), Exception);
  EXPECT_THROW(NDimensionalMatrix({2, 2}, 0, 3), Exception);
  try {
    a.Get({9, 9, 9});
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.Why().GetString(), "dimension error");
  }
}

TYPED_TEST(ColumnStatisticsTest, SumOfSquaresWithOneThreadAndMany) {
  using T = TypeParam;
  ThreadingGuard guard;
  const NCDataMatrix<T> x = RandomMatrix<T>(517, 41, 0.05, 41);
  ThreadingGuard::Single();
  const double one = x.GetSS();
  ThreadingGuard::Team(4);
  const double many = x.GetSS();
  EXPECT_NEAR(one, many, 1e-10 * one);
  double direct = 0;
  for (int i = 1; i <= 517; ++i)
    for (int j = 1; j <= 41; ++j)
      if (x[i][j] != T(-99)) direct += double(x[i][j]) * x[i][j];
  EXPECT_NEAR(many, direct, 1e-10 * direct);
}

// A single column (a response) takes a path of its own: its sum of
// squares skips the missing rows and, on one block of rows, is the
// column's sum of squares in row order to the last bit; taller than a
// block it still gives the same bits on any number of threads.
TYPED_TEST(ColumnStatisticsTest, SumOfSquaresOfASingleColumn) {
  using T = TypeParam;
  ThreadingGuard guard;
  for (const int rows : {1, 37, 5000, 300000}) {
    const NCDataMatrix<T> y = RandomMatrix<T>(rows, 1, rows > 1 ? 0.1 : 0.0, 7 + static_cast<unsigned>(rows));
    ThreadingGuard::Single();
    const double one = y.GetSS();
    ThreadingGuard::Team(4);
    const double many = y.GetSS();
    EXPECT_EQ(std::memcmp(&one, &many, sizeof one), 0) << rows << " rows";
    double direct = 0;
    for (int i = 1; i <= rows; ++i)
      if (y[i][1] != T(-99)) direct += double(y[i][1]) * y[i][1];
    EXPECT_NEAR(one, direct, 1e-12 * direct) << rows << " rows";
    if (rows <= (1 << 18)) {
      const double column = y.GetColumnsSS(0.0)[1];
      EXPECT_EQ(std::memcmp(&one, &column, sizeof one), 0) << rows << " rows";
    }
  }
}
