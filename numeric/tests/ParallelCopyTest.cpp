// Tall matrices whose rows are made, un-shared or written by blocks in
// parallel: the copies of shared rows (rows shared with another matrix, with
// a vector held aside and with each other), tables made with a fill value,
// whole columns set at once, and the cross-validation's prediction
// residuals and scores gathered and stored at the end. Every case runs on
// one thread and on several: the results must not depend on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/PLSCrossValidation.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "numeric/tests/ProjectionTestSupport.h"

using matrixtest::ExpectCountsExact;
using matrixtest::M;
using matrixtest::Table;
using NCMultiThreading::ThreadingControl;

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

// Tall enough for the team's blocks of rows at this width (eight blocks
// and more; a table of fewer is made and freed by blocks on the calling
// thread, kFewBlockRows).
constexpr int kTallRows = 20000;
constexpr int kFewBlockRows = 5000;
constexpr int kWidth = 3;

// Cell (i, j) of the source table; every seventh cell missing.
float SourceCell(int i, int j) {
  return (i * kWidth + j) % 7 == 0 ? M : static_cast<float>(i) + 0.25f * static_cast<float>(j);
}

Matrix TallSource() {
  Matrix m(kTallRows, kWidth, 0.0f);
  for (int i = 1; i <= kTallRows; ++i)
    for (int j = 1; j <= kWidth; ++j) m(i, j, SourceCell(i, j));
  return m;
}

class ParallelCopyTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { projectiontest::UseThreadCount(GetParam()); }
  void TearDown() override { ThreadingControl::Reset(); }
};

// A matrix of its own row array whose rows share their buffers with
// another matrix, one with a vector held aside, and one row three times
// (it was pushed twice more at the end).
TEST_P(ParallelCopyTest, UnlinkedRowsSharedWithAnotherMatrixAndEachOther) {
  Matrix source = TallSource();
  Matrix m;
  for (int i = 1; i <= kTallRows; ++i) m.push_back(source[i]);
  m.push_back(source[7]);
  m.push_back(source[7]);
  const Vector held = m[kTallRows / 2];
  const std::vector<std::vector<float>> before = Table(m);

  m.ForceUnlink();

  EXPECT_EQ(Table(m), before);
  ExpectCountsExact(m);
  // Each of the three copies of row 7 changes alone.
  m(7, 2, 1000.0f);
  m(kTallRows + 1, 2, M);
  m(kTallRows + 2, 1, 2000.0f);
  m(kTallRows / 2, 3, 3000.0f);
  EXPECT_EQ(m[7][2], 1000.0f);
  EXPECT_EQ(m[kTallRows + 1][2], M);
  EXPECT_EQ(m[kTallRows + 1][1], SourceCell(7, 1));
  EXPECT_EQ(m[kTallRows + 2][1], 2000.0f);
  EXPECT_EQ(m[kTallRows + 2][2], SourceCell(7, 2));
  // Nothing the rows shared with changed.
  for (int i = 1; i <= kTallRows; ++i)
    for (int j = 1; j <= kWidth; ++j) ASSERT_EQ(source[i][j], SourceCell(i, j)) << i << ", " << j;
  EXPECT_EQ(held[3], SourceCell(kTallRows / 2, 3));
  ExpectCountsExact(m);
  ExpectCountsExact(source);
  // And the source's own writes stay its own.
  source(8, 1, M);
  EXPECT_EQ(m[8][1], SourceCell(8, 1));
  ExpectCountsExact(source);
}

// A tall table dropped while some of its rows share their buffers with
// another table, with a vector held aside and with each other: only its
// own buffers go, and every holder left is again the sole one of its own.
// Its first and last rows are its own, so that it is freed by blocks.
TEST_P(ParallelCopyTest, DroppedTallTableLeavesWhatItsRowsShared) {
  Matrix source = TallSource();
  Vector held;
  {
    Matrix m = TallSource();
    for (int i = 2; i <= kTallRows; i += 3) m.SetRow(i, source[i]);
    m.push_back(m[5]);
    m.push_back(m[5]);
    m.push_back(Vector(kWidth, 1.0f));
    held = m[kTallRows / 2];
  }
  for (int i = 1; i <= kTallRows; ++i)
    for (int j = 1; j <= kWidth; ++j) ASSERT_EQ(source[i][j], SourceCell(i, j)) << i << ", " << j;
  EXPECT_EQ(held[2], SourceCell(kTallRows / 2, 2));
  // Writing no longer copies: the counts were let go of exactly once.
  source(4, 1, 100.0f);
  held(1, 200.0f);
  EXPECT_EQ(source[4][1], 100.0f);
  EXPECT_EQ(held[1], 200.0f);
  ExpectCountsExact(source);
}

// A tall table's rows share one allocation per block of rows: rows taken
// from a made and from a copied table outlive both tables intact, those
// that grow move out, and the rest are let go of on several threads at
// once, each allocation exactly once.
TEST_P(ParallelCopyTest, RowsOutliveTheAllocationsOfTheirTable) {
  std::vector<Vector> kept;
  {
    const Matrix made = TallSource();
    Matrix copied(made);
    copied.ForceUnlink();
    for (int i = 1; i <= kTallRows; i += 7) {
      kept.push_back(made[i]);
      kept.push_back(copied[i]);
    }
  }
  for (std::size_t k = 0; k < kept.size(); k += 2) kept[k].push_back(-1.0f);
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const int i = 1 + static_cast<int>(k / 2) * 7;
    for (int j = 1; j <= kWidth; ++j) ASSERT_EQ(kept[k][j], SourceCell(i, j)) << i << ", " << j;
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(kept[k].begin()) % 16, 0u) << k;
  }
  std::vector<std::thread> threads;
  const std::size_t share = kept.size() / 4 + 1;
  for (std::size_t from = 0; from < kept.size(); from += share)
    threads.emplace_back([&kept, from, share] {
      for (std::size_t k = from; k < std::min(kept.size(), from + share); ++k) kept[k] = Vector();
    });
  for (std::thread& t : threads) t.join();
}

// Two rows holding one buffer that nothing else holds: after the copies,
// the old buffer is let go of once (a second release would fail).
TEST_P(ParallelCopyTest, UnlinkedRowsThatOnlyShareWithEachOther) {
  Matrix m;
  {
    Vector twice;
    for (int j = 1; j <= kWidth; ++j) twice.push_back(static_cast<float>(j));
    m.push_back(twice);
    m.push_back(twice);
  }
  for (int i = 3; i <= kTallRows; ++i) m.push_back(Vector(kWidth, static_cast<float>(i)));
  m.ForceUnlink();
  m(1, 1, M);
  EXPECT_EQ(m[2][1], 1.0f);
  m(2, 3, 30.0f);
  EXPECT_EQ(m[1][3], 3.0f);
  EXPECT_EQ(m[kTallRows][2], static_cast<float>(kTallRows));
  ExpectCountsExact(m);
}

// A copy of the whole matrix (shared row array) un-shared: fresh rows
// equal to the old, written without touching the other matrix, whose rows
// some of its own rows also share.
TEST_P(ParallelCopyTest, UnlinkedCopyOfAWholeMatrix) {
  Matrix original = TallSource();
  original.push_back(original[5]);
  const std::vector<std::vector<float>> before = Table(original);
  Matrix copy(original);

  copy.ForceUnlink();

  EXPECT_EQ(Table(copy), before);
  ExpectCountsExact(copy);
  for (int i = 1; i <= copy.SizeRows(); i += 97) copy(i, 1, -1.0f);
  copy(kTallRows + 1, 2, M);
  EXPECT_EQ(Table(original), before);
  EXPECT_EQ(copy[5][2], before[4][1]);
  ExpectCountsExact(copy);
  ExpectCountsExact(original);
  // The row the original holds twice is still shared copy-on-write there.
  original(5, 3, 55.0f);
  EXPECT_EQ(original[kTallRows + 1][3], before[kTallRows][2]);
  ExpectCountsExact(original);
}

// Made with a fill value: the same rows as made one by one (values,
// counts, capacity and the alignment of element 1).
TEST_P(ParallelCopyTest, TallTableMadeWithAFillValue) {
  for (const auto& [rows, fill] : {std::pair{kTallRows, M}, std::pair{kTallRows, 0.0f}, std::pair{kTallRows, 2.5f},
                                   std::pair{kFewBlockRows, 2.5f}}) {
    SCOPED_TRACE(rows);
    const Matrix m(rows, kWidth, fill);
    const Vector one(kWidth, fill);
    ASSERT_EQ(m.SizeRows(), rows);
    ASSERT_EQ(m.SizeColumns(), kWidth);
    for (int i = 1; i <= rows; ++i) {
      const Vector& row = m[i];
      ASSERT_EQ(row.size(), kWidth) << i;
      ASSERT_EQ(row.GetCapacity(), one.GetCapacity()) << i;
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(row.begin()) % 16, 0u) << i;
      for (int j = 1; j <= kWidth; ++j) ASSERT_EQ(row[j], fill) << i << ", " << j;
    }
    ExpectCountsExact(m);
  }
  const NCDataMatrix<double> wide(kTallRows, 1, 4.0);
  EXPECT_EQ(wide[kTallRows][1], 4.0);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide[kTallRows].begin()) % 16, 0u);
  ExpectCountsExact(wide);
  // Rows of a fresh table are its own.
  Matrix m(kTallRows, kWidth, 1.0f);
  m(kTallRows, 1, M);
  EXPECT_EQ(m[kTallRows - 1][1], 1.0f);
  ExpectCountsExact(m);
}

// Rows filled as they are made: the cells, counts and row storage of a
// missing table whose rows are set from the same sources, for tall tables
// (several blocks) and short ones, with rows left missing (a null source)
// and missing cells in the sources, and the double form.
TEST_P(ParallelCopyTest, TallTableMadeFromRows) {
  const Matrix source = TallSource();
  for (int rows : {kTallRows, kFewBlockRows, 7, 0}) {
    SCOPED_TRACE(rows);
    std::vector<const float*> from(static_cast<std::size_t>(rows), nullptr);
    for (int i = 1; i <= rows; ++i)
      if (i % 5 != 0) from[static_cast<std::size_t>(i - 1)] = source[kTallRows + 1 - i].GetVector();
    const Matrix made = Matrix::FromRows(kWidth, from);
    Matrix set(rows, kWidth, M);
    set.SetRowsValues(1, from);
    ASSERT_EQ(made.SizeRows(), rows);
    ASSERT_EQ(made.SizeColumns(), kWidth);
    EXPECT_TRUE(made == set);
    EXPECT_EQ(made.GetNumMisVal(), set.GetNumMisVal());
    for (int j = 1; j <= kWidth; ++j) EXPECT_EQ(made.GetColumnMisVal(j), set.GetColumnMisVal(j)) << j;
    ExpectCountsExact(made);
    for (int i = 1; i <= rows; ++i) {
      ASSERT_EQ(made[i].GetCapacity(), set[i].GetCapacity()) << i;
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(made[i].begin()) % 16, 0u) << i;
    }
  }
  const std::vector<double> cells = {0.0, 1.5, -99.0};
  const std::vector<const double*> twice = {cells.data(), nullptr, cells.data()};
  const NCDataMatrix<double> d = NCDataMatrix<double>::FromRows(2, twice);
  EXPECT_EQ(d[1][1], 1.5);
  EXPECT_EQ(d[2][2], NCMisVal<double>);
  EXPECT_EQ(d.GetNumMisVal(), 4);
  ExpectCountsExact(d);
}

// A whole column set at once on a matrix that shares its row array (and
// so every row) with another, and on one whose rows share buffers with
// each other only: only the matrix set changes, every row is set, and the
// counts follow cells that become and stop being missing. Tall and short.
TEST_P(ParallelCopyTest, ColumnSetAtOnceOnSharedStorage) {
  for (int rows : {kTallRows, 40000}) {
    Matrix original;
    for (int i = 1; i <= rows; ++i) {
      Vector row;
      for (int j = 1; j <= kWidth; ++j) row.push_back(SourceCell(i, j));
      original.push_back(row);
    }
    std::vector<float> values(static_cast<std::size_t>(rows) + 1, 0.0f);
    for (int i = 1; i <= rows; ++i) values[static_cast<std::size_t>(i)] = i % 5 == 0 ? M : -static_cast<float>(i);

    Matrix m(original);
    m.SetColumn(2, values.data());
    for (int i = 1; i <= rows; ++i) {
      ASSERT_EQ(m[i][2], values[static_cast<std::size_t>(i)]) << i;
      ASSERT_EQ(m[i][1], SourceCell(i, 1)) << i;
      ASSERT_EQ(original[i][2], SourceCell(i, 2)) << i;
    }
    ExpectCountsExact(m);
    ExpectCountsExact(original);

    // The last two rows hold one buffer that nothing else holds.
    Matrix own;
    for (int i = 1; i <= rows - 2; ++i) own.push_back(Vector(kWidth, 1.0f));
    {
      Vector twice;
      for (int j = 1; j <= kWidth; ++j) twice.push_back(SourceCell(3, j));
      own.push_back(twice);
      own.push_back(twice);
    }
    own.SetColumn(3, values.data());
    for (int i = 1; i <= rows; ++i) ASSERT_EQ(own[i][3], values[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(own[rows - 1][1], SourceCell(3, 1));
    own(rows, 1, 7.0f);
    EXPECT_EQ(own[rows - 1][1], SourceCell(3, 1));
    EXPECT_EQ(original[3][3], SourceCell(3, 3));
    ExpectCountsExact(own);
  }
}

// A tall narrow table's columns are gathered on every thread before they
// are summed: the sums must keep the bits of one column at a time.
TEST_P(ParallelCopyTest, ColumnSumsOfSquaresOfATallNarrowTable) {
  // Cells whose squares round, so that the order of the additions shows.
  const auto cell = [](int i, int j) { return static_cast<float>(1000.0 * std::sin(0.37 * i + j)); };
  Matrix m(40000, 3, 0.0f);
  for (int i = 1; i <= m.SizeRows(); ++i) {
    m(i, 1, cell(i, 1));
    m(i, 2, i % 11 == 0 ? M : cell(i, 2));
    m(i, 3, M);
  }
  const std::vector<double> all = m.GetColumnsSS(0.25);
  for (int j = 1; j <= 3; ++j) {
    const double one = m.GetColumnSS(j, 0.25);
    EXPECT_EQ(std::memcmp(&all[static_cast<std::size_t>(j)], &one, sizeof one), 0)
        << "column " << j << ": " << all[static_cast<std::size_t>(j)] << " against " << one;
  }
}

// The columns' and the rows' sums of squares from one read must keep the
// bits of GetColumnsSS(0) and of the plain loop along each row, whatever
// the shape (widths that leave a tail after the vector lanes, row counts
// that leave part of a run of sixteen); a matrix with a missing cell, or of
// 16 columns or fewer, is refused with nothing changed.
TEST_P(ParallelCopyTest, ColumnAndRowSumsOfSquaresFromOneRead) {
  const auto cell = [](int i, int j) { return static_cast<float>(1000.0 * std::sin(0.37 * i + 0.91 * j)); };
  const struct {
    int rows, columns;
  } shapes[] = {{1, 17}, {3, 18}, {21, 33}, {70, 103}, {1203, 1001}};
  for (const auto& shape : shapes) {
    Matrix m(shape.rows, shape.columns, 0.0f);
    for (int i = 1; i <= shape.rows; ++i)
      for (int j = 1; j <= shape.columns; ++j) m(i, j, cell(i, j));
    std::vector<double> columns, rows;
    ASSERT_TRUE(m.GetColumnsAndRowsSS(columns, rows)) << shape.rows << " x " << shape.columns;
    const std::vector<double> expected = m.GetColumnsSS(0);
    ASSERT_EQ(columns.size(), expected.size());
    for (int j = 1; j <= shape.columns; ++j)
      ASSERT_EQ(std::memcmp(&columns[static_cast<std::size_t>(j)], &expected[static_cast<std::size_t>(j)],
                            sizeof(double)),
                0)
          << shape.rows << " x " << shape.columns << ", column " << j;
    const std::vector<double> means = m.GetColumnsMean();
    for (int j = 1; j <= shape.columns; ++j) {
      const double one = m.GetColumnSS(j, 0.0), mean = m.GetColumnMean(j);
      ASSERT_EQ(std::memcmp(&expected[static_cast<std::size_t>(j)], &one, sizeof one), 0) << "column " << j;
      ASSERT_EQ(std::memcmp(&means[static_cast<std::size_t>(j)], &mean, sizeof mean), 0) << "column " << j;
    }
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(shape.rows) + 1);
    for (int i = 1; i <= shape.rows; ++i) {
      double plain = 0.0;
      for (int j = 1; j <= shape.columns; ++j) plain += static_cast<double>(m[i][j]) * m[i][j];
      ASSERT_EQ(std::memcmp(&rows[static_cast<std::size_t>(i)], &plain, sizeof plain), 0)
          << shape.rows << " x " << shape.columns << ", row " << i;
    }
  }
  std::vector<double> columns(1, 5.0), rows(1, 5.0);
  Matrix gap(40, 20, 1.0f);
  gap(7, 3, M);
  EXPECT_FALSE(gap.GetColumnsAndRowsSS(columns, rows));
  EXPECT_FALSE(Matrix(40, 16, 1.0f).GetColumnsAndRowsSS(columns, rows));
  EXPECT_EQ(columns, std::vector<double>(1, 5.0));
  EXPECT_EQ(rows, std::vector<double>(1, 5.0));
}

// Columns shifted and multiplied by blocks of rows on every thread: each
// cell as the plain formula gives it, a column whose shift is missing turns
// missing, a difference that lands on the marker stays a value, a product
// that overflows turns missing, and every count follows; rows shared with
// another matrix are left as they were.
TEST_P(ParallelCopyTest, ColumnsShiftedAndMultipliedByBlocksOfRows) {
  const int rows = 3000, columns = 140;
  Matrix m(rows, columns, 0.0f);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) m(i, j, i % 13 == 0 && j % 7 == 0 ? M : SourceCell(i, j));
  m(5, 3, -98.0f);  // less 1 lands on the marker
  m(9, 4, 3e38f);   // times 10 overflows
  const Matrix original = m;
  std::vector<double> shift(static_cast<std::size_t>(columns) + 1, 0.5), factor(shift.size(), 1.5);
  shift[3] = 1.0;
  shift[11] = NCMisVal<double>;
  factor[4] = 10.0;
  m.SubtractFromColumns(shift);
  m.MultiplyColumnsBy(factor);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) {
      const float cell = original[i][j];
      float want = M;
      if (cell != M && j != 11) {
        const double d = static_cast<double>(cell) - shift[static_cast<std::size_t>(j)];
        const float shifted = static_cast<float>(d) == M ? -99.00000762939453f : NCFiniteOrMisVal<float>(d);
        want = NCFiniteOrMisVal<float>(factor[static_cast<std::size_t>(j)] * shifted);
      }
      ASSERT_EQ(m[i][j], want) << i << ", " << j;
    }
  EXPECT_NE(m[5][3], M);
  EXPECT_EQ(m[9][4], M);
  ExpectCountsExact(m);
  EXPECT_EQ(original[9][4], 3e38f);
  ExpectCountsExact(original);
}

// The deflation's squares by row and by column are those GetColumnsAndRowsSS
// gives on its result, and both have the bits of the plain loops (each row
// summed in column order, each column in row order) on any number of
// threads; with a cell turned missing they are not given. (The cells stay
// well away from the missing-value marker.)
TEST_P(ParallelCopyTest, DeflationSquaresAreThoseOfItsResult) {
  const int rows = 5000, columns = 203;
  Matrix e(rows, columns, 0.0f);
  Vector u(rows, 0.0f), t(rows, 0.0f), v(columns, 0.0f);
  for (int i = 1; i <= rows; ++i) {
    u(i, static_cast<float>(std::cos(0.3 * i)));
    t(i, static_cast<float>(std::sin(0.7 * i)));
    for (int j = 1; j <= columns; ++j) e(i, j, static_cast<float>(50.0 * std::sin(0.37 * i + 0.91 * j)));
  }
  for (int j = 1; j <= columns; ++j) v(j, static_cast<float>(0.01 * j));
  double ss = 0.0;
  Vector regression;
  Matrix::Squares squares;
  ASSERT_TRUE(e.AddVprimVThenSums(u, v, -1.0f, t, ss, regression, nullptr, &squares));
  std::vector<double> plainColumns(static_cast<std::size_t>(columns) + 1, 0.0),
      plainRows(static_cast<std::size_t>(rows) + 1, 0.0);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) {
      const double x = e[i][j];
      plainRows[static_cast<std::size_t>(i)] += x * x;
      plainColumns[static_cast<std::size_t>(j)] += x * x;
    }
  std::vector<double> columnSS, rowSS;
  ASSERT_TRUE(e.GetColumnsAndRowsSS(columnSS, rowSS));
  const auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
  };
  EXPECT_TRUE(same(rowSS, plainRows));
  EXPECT_TRUE(same(columnSS, plainColumns));
  EXPECT_TRUE(same(squares.rows, plainRows));
  EXPECT_TRUE(same(squares.columns, plainColumns));
  Matrix overflow(rows, columns, 3e38f);
  Matrix::Squares none;
  EXPECT_FALSE(overflow.AddVprimVThenSums(u, v, 3e38f, t, ss, regression, nullptr, &none));
  EXPECT_TRUE(none.rows.empty());
}

// The first regression's read of a table that also sums its squares: the
// squares GetColumnsAndRowsSS gives, and the total, regression and groups'
// sums of the read without them, bit for bit, on any number of threads;
// the table unchanged. With a missing cell nothing is formed.
TEST_P(ParallelCopyTest, FirstRegressionSquaresAreThoseOfTheTable) {
  const int rows = 5000, columns = 203, slots = 4;
  Matrix e(rows, columns, 0.0f);
  Vector t(rows, 0.0f);
  std::vector<int> slotOf(static_cast<std::size_t>(rows));
  for (int i = 1; i <= rows; ++i) {
    t(i, static_cast<float>(std::sin(0.7 * i)));
    slotOf[static_cast<std::size_t>(i - 1)] = i % slots;
    for (int j = 1; j <= columns; ++j) e(i, j, static_cast<float>(50.0 * std::sin(0.37 * i + 0.91 * j)));
  }
  double plainSS = 0.0, withSS = 0.0;
  Vector plainRegression, withRegression;
  Matrix::SlotSums plainSlots{slotOf.data(), slots, {}}, withSlots{slotOf.data(), slots, {}};
  ASSERT_TRUE(e.SumsForRegressionOn(t, plainSS, plainRegression, &plainSlots));
  Matrix::Squares squares;
  ASSERT_TRUE(e.SumsForRegressionOn(t, withSS, withRegression, &withSlots, &squares));
  std::vector<double> columnSS, rowSS;
  ASSERT_TRUE(e.GetColumnsAndRowsSS(columnSS, rowSS));
  const auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
  };
  EXPECT_TRUE(same(squares.rows, rowSS));
  EXPECT_TRUE(same(squares.columns, columnSS));
  EXPECT_EQ(std::memcmp(&plainSS, &withSS, sizeof plainSS), 0);
  ASSERT_EQ(withRegression.Size(), columns);
  EXPECT_EQ(std::memcmp(plainRegression.GetVector() + 1, withRegression.GetVector() + 1, columns * sizeof(float)), 0);
  EXPECT_TRUE(same(plainSlots.sums, withSlots.sums));
  for (int i = 1; i <= rows; i += 97)
    for (int j = 1; j <= columns; ++j)
      ASSERT_EQ(e[i][j], static_cast<float>(50.0 * std::sin(0.37 * i + 0.91 * j))) << i << ", " << j;
  e(rows / 2, 7, M);
  Matrix::Squares none;
  EXPECT_FALSE(e.SumsForRegressionOn(t, withSS, withRegression, nullptr, &none));
  EXPECT_TRUE(none.rows.empty());
}

// A PLS fit whose first component's start was formed before it, with X's
// squares (for statistics wanted before the fit): the squares are
// GetColumnsAndRowsSS's of X, and the components and their cross-validation
// have the bits of a fit that formed nothing beforehand, also when other
// groups are set after the start was formed. After a component, or with two
// responses, nothing is formed.
TEST_P(ParallelCopyTest, PLSStartFormedBeforeTheFitGivesTheSameComponents) {
  const int rows = 3000, columns = 150, groups = 7, components = 2;
  Matrix x(rows, columns, 0.0f), y(rows, 1, 0.0f);
  for (int i = 1; i <= rows; ++i) {
    const double a = std::sin(0.013 * i), b = std::cos(0.029 * i);
    for (int j = 1; j <= columns; ++j)
      x(i, j, static_cast<float>(a * std::cos(0.1 * j) + b * std::sin(0.07 * j) + 0.1 * std::sin(0.37 * i + 0.91 * j)));
    y(i, 1, static_cast<float>(2.0 * a - b + 0.05 * std::cos(1.3 * i)));
  }
  const NCIntegralVector<int, -99> groupOf = GetDeafultCVGroupsVector(rows, groups);
  NCIntegralVector<int, -99> otherGroups = groupOf;
  for (int i = 1; i <= rows; ++i) otherGroups(i) = (i / 3) % groups;
  enum class Start { Formed, FormedWithOtherGroups, Plain };
  const Vector reference(1, static_cast<float>(rows - 1));
  struct Fit {
    std::unique_ptr<NCPLS> pls;
    std::vector<float> bits;  // every component's W, T, P, C, U and rounds' results
  };
  const auto fit = [&](Start start) {
    Fit out;
    out.pls = std::make_unique<NCPLS>(&x, &y, 200);
    out.pls->SetFormXResidualSquares(true);
    out.pls->SetCrossValidationGroups(start == Start::FormedWithOtherGroups ? otherGroups.GetPtr() : groupOf.GetPtr(),
                                      groups);
    if (start != Start::Plain) {
      EXPECT_TRUE(out.pls->FormFirstStart());
      std::vector<double> columnSS, rowSS;
      EXPECT_TRUE(x.GetColumnsAndRowsSS(columnSS, rowSS));
      const Matrix::Squares* squares = out.pls->GetXResidualSquares();
      EXPECT_NE(squares, nullptr);
      if (squares != nullptr) {
        EXPECT_TRUE(squares->rows == rowSS);
        EXPECT_TRUE(squares->columns == columnSS);
      }
    } else {
      EXPECT_EQ(out.pls->GetXResidualSquares(), nullptr);
    }
    if (start == Start::FormedWithOtherGroups) out.pls->SetCrossValidationGroups(groupOf.GetPtr(), groups);
    float cum = 0.0f;
    Vector cumVar(1, 0.0f);
    const auto add = [&out](const Matrix& m) {
      for (int i = 1; i <= m.SizeRows(); ++i)
        for (int j = 1; j <= m.SizeColumns(); ++j) out.bits.push_back(m[i][j]);
    };
    for (int a = 1; a <= components; ++a) {
      out.pls->NextComponent(nullptr, nullptr, true, true);
      std::unique_ptr<PLSCrossValidation> cv =
          a == 1 ? std::make_unique<PLSCrossValidation>(out.pls.get(), groups, nullptr)
                 : std::make_unique<PLSCrossValidation>(out.pls.get(), cum, cumVar, groups, nullptr);
      const Vector w = (*out.pls->GetWprim())[a];
      cv->NextComponent(&w, 200, reference, nullptr, true);
      cum = cv->GetQ2TotCum();
      cumVar = cv->GetQ2YVarCum();
      out.bits.push_back(cum);
      add(cv->GetPSet());
      add(cv->GetTSet());
      out.pls->CalculateResiduals();
      EXPECT_FALSE(out.pls->FormFirstStart()) << a;
    }
    for (const Matrix* m : {out.pls->GetWprim(), out.pls->GetTprim(), out.pls->GetPprim(), out.pls->GetCprim(),
                            out.pls->GetUprim()})
      add(*m);
    return out;
  };
  const Fit plain = fit(Start::Plain);
  for (Start start : {Start::Formed, Start::FormedWithOtherGroups}) {
    const Fit formed = fit(start);
    ASSERT_EQ(formed.bits.size(), plain.bits.size());
    EXPECT_EQ(std::memcmp(formed.bits.data(), plain.bits.data(), formed.bits.size() * sizeof(float)), 0)
        << static_cast<int>(start);
  }
  Matrix two(rows, 2, 1.0f);
  for (int i = 1; i <= rows; ++i) two(i, 1, y[i][1]);
  NCPLS twoResponses(&x, &two, 200);
  EXPECT_FALSE(twoResponses.FormFirstStart());
}

INSTANTIATE_TEST_SUITE_P(Threads, ParallelCopyTest, ::testing::Values(1, 4));

// The cross-validation's predicted scores and prediction residuals, on the
// shared passes (complete data) and round by round (missing responses),
// with one observation left out of every group: residuals missing exactly
// where the response is, the scores those of each observation's own round
// in the score sets, and Q2 per response from the residuals' own sums.
class PlsPredictionResidualsTest : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { ThreadingControl::Reset(); }
};

TEST_P(PlsPredictionResidualsTest, ResidualsScoresAndQ2AgreeWithTheSets) {
  projectiontest::UseThreadCount(GetParam());
  const int N = 300, K = 12, G = 7;
  const Matrix x = projectiontest::LatentTable(N, K, 11u, 3.0f, 1.0f, 0.1f);
  Matrix complete(N, 2, 0.0f);
  for (int i = 1; i <= N; ++i) {
    complete(i, 1, x[i][1] - 0.5f * x[i][2]);
    complete(i, 2, x[i][3] + 0.25f * x[i][4]);
  }
  Matrix gappy(complete);
  for (int i = 3; i <= N; i += 11) gappy(i, 1 + i % 2, M);
  NCIntegralVector<int, -99> groups(N, 0);
  for (int i = 1; i <= N; ++i) groups(i) = i % G;
  groups(17) = G;  // in no group

  for (const Matrix* y : {&complete, &gappy}) {
    NCPLS pls(&x, y, 500);
    pls.NextComponent(nullptr, nullptr, true, true);
    const Vector w = (*pls.GetWprim())[1];
    PLSCrossValidation cv(&pls, G, &groups);
    cv.NextComponent(&w, 100, Vector(2, 1.0f), nullptr, true);
    const Matrix& F = *pls.GetYResiduals();
    const Matrix& residuals = cv.GetYPredResiduals();
    ASSERT_EQ(residuals.SizeRows(), N);
    ASSERT_EQ(residuals.SizeColumns(), 2);
    ExpectCountsExact(residuals);
    const Vector& tPred = cv.GetTPred();
    const Matrix& tSet = cv.GetTSet();
    for (int i = 1; i <= N; ++i) {
      if (i == 17) {
        EXPECT_EQ(tPred[i], M);
        EXPECT_EQ(residuals[i][1], M);
        EXPECT_EQ(residuals[i][2], M);
        continue;
      }
      EXPECT_EQ(tPred[i], tSet[groups[i] + 1][i]) << i;
      for (int m = 1; m <= 2; ++m) EXPECT_EQ(residuals[i][m] == M, F[i][m] == M) << i << ", " << m;
    }
    for (int m = 1; m <= 2; ++m) {
      const double ss = F.GetColumnSS(m, 0.0);
      const double press = residuals.GetColumnSS(m, 0.0);
      EXPECT_EQ(cv.GetQ2YVar()[m], NCFiniteOrMisVal<float>((ss - press) / ss)) << m;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, PlsPredictionResidualsTest, ::testing::Values(1, 4));

}  // namespace
