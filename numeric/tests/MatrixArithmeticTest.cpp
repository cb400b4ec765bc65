/*
 * Checks the arithmetic of NCDataMatrix: the values, the cells that become missing, and the
 * missing-value counts the matrix keeps beside its cells. A missing cell holds the marker -99, so
 * an operation has to keep cells and counts in step, and ExpectCountsExact follows most operations
 * for that reason. Small tables are compared with results worked out by hand. Larger random ones
 * are compared between threading modes and with the plain formula, cell by cell. Rows, columns and
 * vector entries are numbered from 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "numeric/tests/MatrixKernelTestSupport.h"
#include "platform/ncutil/NCError.h"

using kerneltest::ExpectSameMatrices;
using kerneltest::RandomMatrix;
using kerneltest::RandomVector;
using kerneltest::ThreadingGuard;
using matrixtest::ExpectCountsExact;
using matrixtest::M;
using matrixtest::Make;
using matrixtest::Vec;

namespace {

// The fixture holds no state; it only gives the typed tests a suite to belong to, and each test
// builds its own tables.
template <typename T>
struct MatrixArithmeticTest : ::testing::Test {};
using ElementTypes = ::testing::Types<float, double>;
// Every TYPED_TEST below runs once for float and once for double, with TypeParam as the element
// type. The suite has to be registered before the first of them.
TYPED_TEST_SUITE(MatrixArithmeticTest, ElementTypes);

template <typename T>
using Rows = std::vector<std::vector<T>>;

}  // namespace

// Each operation's values and missing cells on one small table; the counts
// of every result are checked against its cells.
TYPED_TEST(MatrixArithmeticTest, ValuesAndMissingCells) {
  using T = TypeParam;
  // Together a and b cover the ways a cell can be missing from one side: (1,3) and (2,2) are
  // missing in a, (1,2) only in b. The other three cells are present in both.
  const NCDataMatrix<T> a = Make<T>({{1, 2, M}, {4, M, 6}});
  const NCDataMatrix<T> b = Make<T>({{1, M, 1}, {2, 2, 2}});
  // Three entries, one for each column; perRow has two, one for each row. Each has a missing
  // entry, to show what that does to a whole column or row.
  const NCDataVector<T> perColumn = Vec<T>({2, M, 4});
  const NCDataVector<T> perRow = Vec<T>({M, 2});
  // Each run returns a fresh matrix. Operations that work in place are applied to a copy, so a and
  // b serve all cases unchanged.
  struct Case {
    const char* what;
    std::function<NCDataMatrix<T>()> run;
    Rows<T> want;
  };
  // A missing vector entry does not always make its column missing. DotPreMultiplyVector turns the
  // 2 in cell (1,2) into a missing cell, while TransformToColumnScaled and
  // TransformToDotSubRowVector leave it at 2. MultiplyRow and MultiplyColumn take source, factor,
  // target: MultiplyRow(2, 2, 1) writes twice row 2 over row 1, missing cells included.
  // MultiplyColumns(1, 3, 2) puts column 1 times column 3 into column 2, so 4 * 6 = 24. AddVprimV
  // adds factor * u * v: 1 + 2 * 1 * 2 = 5 in cell (1,2).
  const std::vector<Case> cases = {
      {"A + B", [&] { return a + b; }, {{2, M, M}, {6, M, 8}}},
      {"A - B", [&] { return a - b; }, {{0, M, M}, {2, M, 4}}},
      {"A += B", [&] { NCDataMatrix<T> c = a; c += b; return c; }, {{2, M, M}, {6, M, 8}}},
      {"A -= B", [&] { NCDataMatrix<T> c = a; c -= b; return c; }, {{0, M, M}, {2, M, 4}}},
      {"A -= A", [&] { NCDataMatrix<T> c = a; c -= c; return c; }, {{0, 0, M}, {0, M, 0}}},
      {"A * 3", [&] { return a * 3.0; }, {{3, 6, M}, {12, M, 18}}},
      {"A * missing", [&] { return a * -99.0; }, {{M, M, M}, {M, M, M}}},
      {"DotPreMultiplyVector", [&] { return a.DotPreMultiplyVector(perColumn); }, {{2, M, M}, {8, M, 24}}},
      {"DotPreDivideVector", [&] { return a.DotPreDivideVector(perColumn); }, {{0.5, M, M}, {2, M, 1.5}}},
      {"DotMultiplyVector", [&] { return a.DotMultiplyVector(perRow); }, {{M, M, M}, {8, M, 12}}},
      {"DotDivideVector", [&] { return a.DotDivideVector(perRow); }, {{M, M, M}, {2, M, 3}}},
      {"TransformToColumnScaled",
       [&] { NCDataMatrix<T> c = a; NCDataVector<T> f = perColumn; c.TransformToColumnScaled(f); return c; },
       {{2, 2, M}, {8, M, 24}}},
      {"TransformToDotSubRowVector",
       [&] { NCDataMatrix<T> c = a; c.TransformToDotSubRowVector(perColumn); return c; }, {{-1, 2, M}, {2, M, 2}}},
      {"SubtractFromColumn", [&] { NCDataMatrix<T> c = a; c.SubtractFromColumn(1, 1.5); return c; },
       {{-0.5, 2, M}, {2.5, M, 6}}},
      {"SubtractFromColumn missing", [&] { NCDataMatrix<T> c = a; c.SubtractFromColumn(2, -99); return c; },
       {{1, M, M}, {4, M, 6}}},
      {"MultiplyRow in place", [&] { NCDataMatrix<T> c = a; c.MultiplyRow(1, -1, 1); return c; },
       {{-1, -2, M}, {4, M, 6}}},
      {"MultiplyRow to another", [&] { NCDataMatrix<T> c = a; c.MultiplyRow(2, 2, 1); return c; },
       {{8, M, 12}, {4, M, 6}}},
      {"MultiplyRow missing", [&] { NCDataMatrix<T> c = a; c.MultiplyRow(1, -99, 2); return c; },
       {{1, 2, M}, {M, M, M}}},
      {"MultiplyColumn in place", [&] { NCDataMatrix<T> c = a; c.MultiplyColumn(1, 0.5, 1); return c; },
       {{0.5, 2, M}, {2, M, 6}}},
      {"MultiplyColumn to another", [&] { NCDataMatrix<T> c = a; c.MultiplyColumn(2, 3, 3); return c; },
       {{1, 2, 6}, {4, M, M}}},
      {"MultiplyColumn missing", [&] { NCDataMatrix<T> c = a; c.MultiplyColumn(1, -99, 1); return c; },
       {{M, 2, M}, {M, M, 6}}},
      {"MultiplyColumns", [&] { NCDataMatrix<T> c = a; c.MultiplyColumns(1, 3, 2); return c; },
       {{1, M, M}, {4, 24, 6}}},
      {"TransformToAdd_V_x_Vt",
       [&] { NCDataMatrix<T> c = a; c.TransformToAdd_V_x_Vt(Vec<T>({1, 2}), Vec<T>({1, 0, 1})); return c; },
       {{2, 2, M}, {6, M, 8}}},
      {"TransformToSub_V_x_Vt, missing u and v",
       [&] { NCDataMatrix<T> c = a; c.TransformToSub_V_x_Vt(Vec<T>({M, 1}), Vec<T>({1, 1, M})); return c; },
       {{M, M, M}, {3, M, M}}},
      {"AddVprimV, factor 2",
       [&] { NCDataMatrix<T> c = Make<T>({{1, 1}, {1, 1}}); c.AddVprimV(Vec<T>({1, -1}), Vec<T>({1, 2}), 2); return c; },
       {{3, 5}, {-1, -3}}},
  };
  for (const Case& c : cases) {
    const NCDataMatrix<T> r = c.run();
    // Exact comparison works for both element types because the expected values are whole numbers
    // or halves, which float holds exactly.
    EXPECT_EQ(matrixtest::Table(r), c.want) << c.what;
    ExpectCountsExact(r);
  }
  // The operands are left as they were.
  EXPECT_EQ(matrixtest::Table(a), (Rows<T>{{1, 2, M}, {4, M, 6}}));
  ExpectCountsExact(a);
}

// Results that are not finite, or that land on the marker, are missing and
// counted as such: no infinity or uncounted marker reaches a table.
TYPED_TEST(MatrixArithmeticTest, NonFiniteAndMarkerResults) {
  using T = TypeParam;
  // The 99 is there for the sign change further down: 99 * -1 is exactly the marker.
  const NCDataMatrix<T> a = Make<T>({{1, 0}, {99, 2}});
  const NCDataMatrix<T> byZero = a.DotDivideVector(Vec<T>({0, 1}));
  EXPECT_EQ(matrixtest::Table(byZero), (Rows<T>{{M, M}, {99, 2}}));  // 1/0 and 0/0
  ExpectCountsExact(byZero);
  EXPECT_EQ(matrixtest::Table(a.DotPreDivideVector(Vec<T>({1, 0}))), (Rows<T>{{1, M}, {99, M}}));

  const NCDataMatrix<T> flipped = a * -1.0;  // 99 becomes the marker
  EXPECT_EQ(flipped.GetNumMisVal(), 1);
  ExpectCountsExact(flipped);

  const T big = std::numeric_limits<T>::max();
  NCDataMatrix<T> huge = Make<T>({{big, 1}, {1, 1}});
  // Only cell (1,1) overflows, as big * big does not fit the type. Cells (1,2) and (2,1) come to
  // big + 1, which rounds back to big and stays finite, so exactly one cell is missing.
  huge.TransformToAdd_V_x_Vt(Vec<T>({big, 1}), Vec<T>({big, 1}));
  EXPECT_EQ(huge[1][1], T(-99));
  EXPECT_EQ(huge.GetNumMisVal(), 1);
  ExpectCountsExact(huge);
  NCDataMatrix<T> sum = Make<T>({{big}});
  sum += Make<T>({{big}});
  EXPECT_EQ(sum.GetNumMisVal(), 1);
  ExpectCountsExact(sum);

  // A difference equal to the marker stays a value just below it.
  NCDataMatrix<T> column = Make<T>({{1}, {M}, {2}});
  // 1 - 100 is -99, which would read as missing, so it is stored slightly lower; for float that is
  // the next value below -99. The cell that was already missing stays at -99 and 2 becomes -98, so
  // the count remains 1. A product that lands on the marker, as above, does become missing.
  column.SubtractFromColumn(1, 100);
  const T below = sizeof(T) == sizeof(float) ? T(-99.00000762939453) : T(-99.00001);
  EXPECT_EQ(column[1][1], below);
  EXPECT_EQ(column[2][1], T(-99));
  EXPECT_EQ(column[3][1], T(-98));
  EXPECT_EQ(column.GetNumMisVal(), 1);
  ExpectCountsExact(column);
}

// The deflation X := X - t p' with the shapes of a model fit.
TYPED_TEST(MatrixArithmeticTest, DeflationOfALargeTable) {
  using T = TypeParam;
  ThreadingGuard guard;
  // Runs once with complete data and once with missing cells in the table and in both vectors.
  for (double share : {0.0, 0.05}) {
    const NCDataMatrix<T> x = RandomMatrix<T>(211, 97, share, 31);
    const NCDataVector<T> t = RandomVector<T>(211, share, 32);
    const NCDataVector<T> p = RandomVector<T>(97, share, 33);
    // The same deflation runs under Single() and then under Team(4), each on its own copy of x.
    // The two results must agree whatever the split of the work.
    ThreadingGuard::Single();
    NCDataMatrix<T> one = x;
    one.TransformToSub_V_x_Vt(t, p);
    ThreadingGuard::Team(4);
    NCDataMatrix<T> many = x;
    many.TransformToSub_V_x_Vt(t, p);
    ExpectSameMatrices(one, many, "deflation");
    ExpectCountsExact(many);
    for (int i = 1; i <= 211; ++i)
      for (int j = 1; j <= 97; ++j) {
        const T cell = x[i][j];
        // One missing value among the cell, its row's t and its column's p is enough to make the
        // result missing.
        if (cell == T(-99) || t[i] == T(-99) || p[j] == T(-99)) {
          EXPECT_EQ(many[i][j], T(-99));
        } else {
          // The expected value is computed in double while the result is rounded to the element
          // type, hence a tolerance.
          EXPECT_NEAR(many[i][j], cell - double(t[i]) * p[j], 1e-5);
        }
      }
    // The same arguments and seed produce the same table again, which stands in for a saved copy
    // of x.
    EXPECT_EQ(matrixtest::Table(x), matrixtest::Table(RandomMatrix<T>(211, 97, share, 31)));  // the copy is untouched
  }
}

TYPED_TEST(MatrixArithmeticTest, StandardNormalVariateOfRows) {
  using T = TypeParam;
  // Row 1 has mean 2 and standard deviation 1 when the squares are divided by n - 1, giving -1, 0,
  // 1; dividing by n would give about 1.22 at the ends. Row 2 has no spread and row 3 has a gap.
  const NCDataMatrix<T> a = Make<T>({{1, 2, 3}, {5, M, 5}, {2, M, 4}});
  const NCDataMatrix<T> snv = a.SNV();
  EXPECT_NEAR(snv[1][1], -1.0, 1e-6);
  EXPECT_NEAR(snv[1][2], 0.0, 1e-6);
  EXPECT_NEAR(snv[1][3], 1.0, 1e-6);
  // For the rows with gaps the reference is the row vector's own SNV(), so matrix and vector must
  // agree exactly, also where the spread is zero.
  for (int i = 2; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(snv[i][j], a[i].SNV()[j]) << i << " " << j;
  ExpectCountsExact(snv);
}

TYPED_TEST(MatrixArithmeticTest, TargetsAndShapes) {
  using T = TypeParam;
  NCDataMatrix<T> a = Make<T>({{1, 2}, {3, M}});
  // Taken before the in-place product, this copy must keep the old values when a is overwritten.
  const NCDataMatrix<T> shared = a;
  // Result() names the matrix that the next operator writes to, so the value of the expression can
  // be dropped. Here the target is also the operand.
  a.Result(&a) * 2.0;  // in place
  EXPECT_EQ(matrixtest::Table(a), (Rows<T>{{2, 4}, {6, M}}));
  EXPECT_EQ(matrixtest::Table(shared), (Rows<T>{{1, 2}, {3, M}}));
  ExpectCountsExact(a);
  NCDataMatrix<T> b = Make<T>({{1, 1}, {1, 1}});
  a.Result(&b) + b;  // over the right operand
  EXPECT_EQ(matrixtest::Table(b), (Rows<T>{{3, 5}, {7, M}}));
  ExpectCountsExact(b);

  // A target of the wrong shape is refused, not resized.
  NCDataMatrix<T> wrongShape(1, 2, T(0));
  EXPECT_THROW(a.Result(&wrongShape) * 2.0, NCError);
  const NCDataMatrix<T> other(3, 2, T(0));
  EXPECT_THROW(a + other, NCError);
  EXPECT_THROW(a -= other, NCError);
  // This vector needs one entry per column, and DotDivideVector below needs one per row. Both
  // would be 2 here, so lengths 1 and 3 are refused.
  EXPECT_THROW(a.DotPreMultiplyVector(Vec<T>({1})), NCError);
  EXPECT_THROW(a.DotDivideVector(Vec<T>({1, 2, 3})), NCError);
  EXPECT_THROW(a.AddVprimV(Vec<T>({1, 2}), Vec<T>({1}), 1), NCError);
  // Valid indexes of this table are 1 and 2. Index 0, and target columns past the last one, are
  // refused in the same way as a wrong source.
  EXPECT_THROW(a.SubtractFromColumn(3, 1), NCError);
  EXPECT_THROW(a.MultiplyRow(0, 1, 1), NCError);
  EXPECT_THROW(a.MultiplyColumn(1, 1, 3), NCError);
  EXPECT_THROW(a.MultiplyColumns(1, 2, 5), NCError);
  // The refused calls have changed nothing: a still holds what the in-place product left.
  EXPECT_EQ(matrixtest::Table(a), (Rows<T>{{2, 4}, {6, M}}));
}

// The rank-one update of a complete float table runs through a vector
// kernel: every cell must be rounded as the plain float expression rounds
// it, for widths that leave every possible tail, and a cell that overflows
// must still become missing and be counted.
TEST(MatrixRankOneUpdate, CompleteFloatCellsAreRoundedAsThePlainExpression) {
  for (int k = 1; k <= 19; ++k) {
    const NCDataMatrix<float> x = RandomMatrix<float>(5, k, 0.0, 300 + static_cast<unsigned>(k));
    const NCDataVector<float> u = RandomVector<float>(5, 0.0, 400 + static_cast<unsigned>(k));
    const NCDataVector<float> v = RandomVector<float>(k, 0.0, 500 + static_cast<unsigned>(k));
    NCDataMatrix<float> updated = x;
    updated.AddVprimV(u, v, -0.75f);
    for (int i = 1; i <= 5; ++i) {
      // The factor is rounded to float before it meets v[j]. Grouping the product differently, or
      // rounding only once at the end, could change the last bit, and the comparison below is
      // exact.
      const float factor = -0.75f * u[i];
      for (int j = 1; j <= k; ++j) {
        const float expected = x[i][j] + factor * v[j];
        EXPECT_EQ(updated[i][j], expected) << "width " << k << ", cell " << i << "," << j;
      }
    }
    ExpectCountsExact(updated);
  }
  // The entry set to 1e9 is the ninth of v, and only row 2 has a factor other than zero, so the
  // overflow hits cell (2,9) alone. Every other cell has zero added and stays finite.
  NCDataMatrix<float> big = RandomMatrix<float>(3, 11, 0.0, 77);
  NCDataVector<float> v(11, 0.0f);
  v(9, 1e9f);
  big.AddVprimV(Vec<float>({0, 1e30f, 0}), v, 1.0f);  // 1e39 overflows
  EXPECT_EQ(big[2][9], M);
  EXPECT_EQ(big.GetNumMisVal(), 1);
  // The count kept per column must follow the overflow as well as the total.
  EXPECT_EQ(big.GetColumnMisVal(9), 1);
  ExpectCountsExact(big);
}
