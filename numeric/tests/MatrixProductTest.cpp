/*
 * Checks matrix-matrix, matrix-vector and vector-matrix products, the in-place A'A and the
 * transpose, for float and double elements. Expected values come from precomputed reference
 * tables, from small integer cases that can be worked by hand, or from the same product run under
 * another threading setting. Cells equal to -99 count as missing, so the tests compare missing
 * counts as well as values. Tests that change the threading state restore it through a scoped
 * guard, which lets them run in any order.
 */
#include <gtest/gtest.h>

#include <utility>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "numeric/tests/MatrixKernelTestSupport.h"
#include "platform/ncutil/NCError.h"

using kerneltest::ExpectSameMatrices;
using kerneltest::ExpectSameVectors;
using kerneltest::ExpectVectorNear;
using kerneltest::RandomMatrix;
using kerneltest::RandomVector;
using kerneltest::Ref;
using kerneltest::ThreadingGuard;
using kerneltest::ToMatrix;
using kerneltest::ToVector;
using matrixtest::ExpectCountsExact;
using matrixtest::M;
using matrixtest::Make;
using matrixtest::Vec;

namespace {

// Holds no state; it exists so that each test body is instantiated once per element type. The
// reference comparisons scale with that type: a relative 2e-5 for float and 1e-11 for double.
template <typename T>
struct MatrixProductTest : ::testing::Test {};
using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(MatrixProductTest, ElementTypes);

}  // namespace

// Every product form against sums over the present pairs computed aside.
TYPED_TEST(MatrixProductTest, ProductsMatchReference) {
  using T = TypeParam;
  const NCDataMatrix<T> a = ToMatrix<T>(Ref("A"));
  const NCDataMatrix<T> b = ToMatrix<T>(Ref("B"));
  const NCDataMatrix<T> c = ToMatrix<T>(Ref("C"));
  const NCDataMatrix<T> d = ToMatrix<T>(Ref("D"));
  const NCDataMatrix<T> e = ToMatrix<T>(Ref("E"));
  struct Case {
    const char* what;
    NCDataMatrix<T> product;
    const char* reference;
  };
  // All five products are computed while the array is initialised, before the first comparison.
  // The operator and the untransposed MatrixMultiply share one reference table, so the two routes
  // are held to the same values.
  const Case cases[] = {
      {"A B", a * b, "AB"},
      {"A B by MatrixMultiply", a.MatrixMultiply(b, false, false), "AB"},
      {"A'C", a.MatrixMultiply(c, true, false), "AtC"},
      {"A D'", a.MatrixMultiply(d, false, true), "ADt"},
      {"A'E'", a.MatrixMultiply(e, true, true), "AtEt"},
  };
  for (const Case& k : cases) {
    // A shape mismatch stops only this helper, because a fatal assertion returns from the function
    // it stands in; the loop still goes on to the remaining products.
    kerneltest::ExpectMatrixNear(k.product, Ref(k.reference), k.what);
    ExpectCountsExact(k.product);
  }
  // TransformToMprim_mul_M replaces the matrix it is called on, so it works on a copy and the
  // const operand stays available for the vector products below.
  NCDataMatrix<T> cross = a;
  cross.TransformToMprim_mul_M();
  kerneltest::ExpectMatrixNear(cross, Ref("AtA"), "A'A");
  ExpectCountsExact(cross);
  EXPECT_EQ(a.SizeRows(), 7);  // the copy it was taken from is untouched

  const NCDataVector<T> t = ToVector<T>(Ref("t"));
  const NCDataVector<T> p = ToVector<T>(Ref("p"));
  ExpectVectorNear(a.PreMultiply(t), Ref("tA"), "t'A");
  ExpectVectorNear(t * a, Ref("tA"), "vector times matrix");
  ExpectVectorNear(a * p, Ref("Ap"), "A p");
}

// The operands are small integers, so every sum is exact even in float and plain equality is used
// instead of a tolerance. For example, the first cell of A B is 1*1 + 2*0 + 3*2 = 7, and the
// second is 1*0 + 2*1 + 3*(-1) = -1.
TYPED_TEST(MatrixProductTest, CompleteProductsSumEveryPair) {
  using T = TypeParam;
  const NCDataMatrix<T> a = Make<T>({{1, 2, 3}, {4, 5, 6}});
  const NCDataMatrix<T> b = Make<T>({{1, 0}, {0, 1}, {2, -1}});
  const NCDataMatrix<T> ab = a * b;
  EXPECT_EQ(matrixtest::Table(ab), (std::vector<std::vector<T>>{{7, -1}, {16, -1}}));
  const NCDataMatrix<T> ata = a.MatrixMultiply(a, true, false);
  EXPECT_EQ(matrixtest::Table(ata), (std::vector<std::vector<T>>{{17, 22, 27}, {22, 29, 36}, {27, 36, 45}}));
  const NCDataMatrix<T> aat = a.MatrixMultiply(a, false, true);
  EXPECT_EQ(matrixtest::Table(aat), (std::vector<std::vector<T>>{{14, 32}, {32, 77}}));
  // With both factors transposed, the sum runs down a column of the left matrix and along a row of
  // the right one: the first cell is 1*1 + 4*1 = 5, its right neighbour 1*2 + 4*0 = 2.
  const NCDataMatrix<T> atbt = a.MatrixMultiply(Make<T>({{1, 1}, {2, 0}}), true, true);
  EXPECT_EQ(matrixtest::Table(atbt), (std::vector<std::vector<T>>{{5, 2}, {7, 4}, {9, 6}}));
  const NCDataVector<T> av = a * Vec<T>({1, 1, 1});
  EXPECT_EQ(matrixtest::Elements(av), (std::vector<T>{6, 15}));
  const NCDataVector<T> va = a.PreMultiply(Vec<T>({1, -1}));
  EXPECT_EQ(matrixtest::Elements(va), (std::vector<T>{-3, -3, -3}));
}

// Cells whose pairs all hold a missing factor are missing; the others sum
// the complete pairs only, without rescaling.
TYPED_TEST(MatrixProductTest, MissingPairs) {
  using T = TypeParam;
  const NCDataMatrix<T> a = Make<T>({{1, M}, {M, 2}, {3, 4}});
  const NCDataMatrix<T> b = Make<T>({{M, 1}, {5, M}});
  const NCDataMatrix<T> ab = a * b;
  // The last row shows partial sums. Cell (3, 1) drops the pair with 3 and keeps 4*5 = 20; cell
  // (3, 2) keeps 3*1 = 3. In cell (1, 1) each of the two pairs lacks a factor, so the cell itself
  // is missing.
  EXPECT_EQ(matrixtest::Table(ab), (std::vector<std::vector<T>>{{M, 1}, {10, M}, {20, 3}}));
  ExpectCountsExact(ab);
  const NCDataMatrix<T> abt = a.MatrixMultiply(b, false, true);  // rows of a against rows of b
  EXPECT_EQ(matrixtest::Table(abt), (std::vector<std::vector<T>>{{M, 5}, {2, M}, {4, 15}}));
  ExpectCountsExact(abt);

  // A column entirely missing: its entry of v'A is missing, and so are its
  // row and column of A'A, diagonal included.
  const NCDataMatrix<T> holes = Make<T>({{1, M, 2}, {3, M, 4}});
  const NCDataVector<T> va = holes.PreMultiply(Vec<T>({1, 1}));
  EXPECT_EQ(matrixtest::Elements(va), (std::vector<T>{4, M, 6}));
  EXPECT_EQ(va.GetNumMisVal(), 1);
  NCDataMatrix<T> cross = holes;
  cross.TransformToMprim_mul_M();
  EXPECT_EQ(matrixtest::Table(cross), (std::vector<std::vector<T>>{{10, M, 14}, {M, M, M}, {14, M, 20}}));
  ExpectCountsExact(cross);

  // A vector with nothing present gives nothing.
  const NCDataVector<T> none = holes.PreMultiply(Vec<T>({M, M}));
  // One missing entry per column of the matrix here, and one per row in the product below, hence 3
  // and then 2.
  EXPECT_EQ(none.GetNumMisVal(), 3);
  const NCDataVector<T> rowsNone = holes * Vec<T>({M, M, M});
  EXPECT_EQ(rowsNone.GetNumMisVal(), 2);
}

// A sum that lands exactly on the marker cannot be told from a missing
// cell: every product counts it as missing, so the counts stay true.
TYPED_TEST(MatrixProductTest, SumEqualToTheMarkerIsCounted) {
  using T = TypeParam;
  // Each of the four forms reduces to -100*1 + 1*1 = -99, the marker value, so the single cell of
  // every product must be counted.
  const NCDataMatrix<T> row = Make<T>({{-100, 1}});
  const NCDataMatrix<T> column = Make<T>({{-100}, {1}});
  const NCDataMatrix<T> ones = Make<T>({{1}, {1}});
  const NCDataMatrix<T> products[] = {row * ones, column.MatrixMultiply(ones, true, false),
                                      row.MatrixMultiply(Make<T>({{1, 1}}), false, true),
                                      column.MatrixMultiply(Make<T>({{1, 1}}), true, true)};
  for (const NCDataMatrix<T>& p : products) {
    ASSERT_EQ(p.SizeRows(), 1);
    ASSERT_EQ(p.SizeColumns(), 1);
    EXPECT_EQ(p[1][1], T(-99));
    EXPECT_EQ(p.GetNumMisVal(), 1);
    ExpectCountsExact(p);
  }
  const NCDataVector<T> va = Make<T>({{-100}, {1}}).PreMultiply(Vec<T>({1, 1}));
  EXPECT_EQ(va.GetNumMisVal(), 1);
}

TYPED_TEST(MatrixProductTest, Transpose) {
  using T = TypeParam;
  // Going from one row to four needs more row storage than the matrix started with. The two
  // missing cells, spread over two columns before, must now be counted together in the single
  // column.
  NCDataMatrix<T> row = Make<T>({{1, M, 3, M}});
  row.Transpose();
  ASSERT_EQ(row.SizeRows(), 4);
  ASSERT_EQ(row.SizeColumns(), 1);
  EXPECT_EQ(row.GetColumnMisVal(1), 2);
  ExpectCountsExact(row);
  EXPECT_EQ(row.GetRowCapacity(), 4);

  const NCDataMatrix<T> original = Make<T>({{1, 2, M}, {M, 5, 6}, {7, 8, 9}, {M, M, 12}});
  NCDataMatrix<T> turned = original;
  turned.Transpose();
  EXPECT_EQ(matrixtest::Table(turned),
            (std::vector<std::vector<T>>{{1, M, 7, M}, {2, 5, 8, M}, {M, 6, 9, 12}}));
  ExpectCountsExact(turned);
  EXPECT_EQ(matrixtest::Table(original)[0], (std::vector<T>{1, 2, M}));  // the shared copy keeps its values
  // Transposing twice must give back the values, the 4 by 3 shape and the missing counts.
  turned.Transpose();
  EXPECT_EQ(turned, original);
  ExpectCountsExact(turned);
}

// Result names where the following product is stored. The steps build on each other: the first
// product overwrites a with {{2, 1}, {4, 3}}, and the later ones use that value.
TYPED_TEST(MatrixProductTest, TargetsAndShapes) {
  using T = TypeParam;
  NCDataMatrix<T> a = Make<T>({{1, 2}, {3, 4}});
  const NCDataMatrix<T> b = Make<T>({{0, 1}, {1, 0}});
  // A product written over its left operand.
  a.Result(&a) * b;
  EXPECT_EQ(matrixtest::Table(a), (std::vector<std::vector<T>>{{2, 1}, {4, 3}}));
  // ... and over its right operand.
  NCDataMatrix<T> c = Make<T>({{1, 1}, {0, 1}});
  b.Result(&c) * c;
  EXPECT_EQ(matrixtest::Table(c), (std::vector<std::vector<T>>{{0, 1}, {1, 1}}));
  // A vector target; a vector target named on the vector passes on.
  NCDataVector<T> v = Vec<T>({1, 2});
  // The target is also the right operand, so its old elements must be read before they are
  // replaced: 2*1 + 1*2 = 4 and 4*1 + 3*2 = 10.
  a.Result(&v) * v;
  EXPECT_EQ(matrixtest::Elements(v), (std::vector<T>{4, 10}));
  NCDataVector<T> target(2);
  NCDataVector<T> u = Vec<T>({1, 0});
  u.Result(&target) * a;
  EXPECT_EQ(matrixtest::Elements(target), (std::vector<T>{2, 1}));

  // A target is not resized to fit: the product is 2 by 2, so a 3 by 3 target raises an error.
  NCDataMatrix<T> wrongShape(3, 3, T(0));
  EXPECT_THROW(a.Result(&wrongShape) * b, NCError);
  const NCDataMatrix<T> tall(3, 2, T(1));
  // In each of these calls the inner dimensions disagree. Which dimension counts depends on the
  // transposition: a' times tall compares 2 rows with 3 rows, while a times a transposed 1 by 3
  // matrix compares 2 columns with 3 columns.
  EXPECT_THROW(a * tall, NCError);
  EXPECT_THROW(a.MatrixMultiply(tall, true, false), NCError);
  EXPECT_THROW(a.MatrixMultiply(Make<T>({{1, 2, 3}}), false, true), NCError);
  EXPECT_THROW(a.MatrixMultiply(Make<T>({{1, 2, 3}}), true, true), NCError);
  EXPECT_THROW(a * Vec<T>({1, 2, 3}), NCError);
  EXPECT_THROW(a.PreMultiply(Vec<T>({1})), NCError);
  EXPECT_THROW(Vec<T>({1, 2, 3}) * a, NCError);
}

TYPED_TEST(MatrixProductTest, SameResultsWithOneThreadAndMany) {
  using T = TypeParam;
  // Its destructor resets the threading state even when a fatal assertion leaves the test early.
  ThreadingGuard guard;
  // The tall case splits its rows over several tasks of the team.
  for (const auto& [rows, share] : {std::pair{123, 0.0}, std::pair{123, 0.05}, std::pair{9000, 0.0},
                                    std::pair{9000, 0.05}}) {
    // The fixed seeds make the data repeatable, and the operands are built once per case, so both
    // threading settings work on identical input.
    const NCDataMatrix<T> a = RandomMatrix<T>(rows, 67, share, 21);
    const NCDataMatrix<T> b = RandomMatrix<T>(67, 45, share, 22);
    const NCDataMatrix<T> c = RandomMatrix<T>(rows, 31, share, 23);
    const NCDataMatrix<T> d = RandomMatrix<T>(45, rows, share, 26);
    const NCDataVector<T> u = RandomVector<T>(rows, share, 24);
    const NCDataVector<T> v = RandomVector<T>(67, share, 25);
    // Evaluates every product afresh at each call, under whatever threading setting is then in
    // force; the setting must therefore be chosen before the call.
    auto all = [&] {
      NCDataMatrix<T> cross = a;
      cross.TransformToMprim_mul_M();
      return std::make_tuple(a * b, a.MatrixMultiply(c, true, false), a.MatrixMultiply(d, true, true), cross,
                             a.PreMultiply(u), a * v);
    };
    ThreadingGuard::Single();
    const auto one = all();
    ThreadingGuard::Team(4);
    const auto many = all();
    // Values are compared with a relative tolerance of 1e-5, since floating-point sums can depend
    // on the order of addition, but the missing counts must match exactly.
    ExpectSameMatrices(std::get<0>(one), std::get<0>(many), "A B");
    ExpectSameMatrices(std::get<1>(one), std::get<1>(many), "A'C");
    ExpectSameMatrices(std::get<2>(one), std::get<2>(many), "A'B'");
    ExpectSameMatrices(std::get<3>(one), std::get<3>(many), "A'A");
    ExpectSameVectors(std::get<4>(one), std::get<4>(many), "u'A");
    ExpectSameVectors(std::get<5>(one), std::get<5>(many), "A v");
  }
}
