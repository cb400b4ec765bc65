#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "numeric/tests/DecompositionTestSupport.h"
#include "platform/ncutil/NCError.h"

using decomptest::Eps;
using decomptest::ExpectNear;
using decomptest::ToMatrix;
using matrixtest::ExpectCountsExact;
using matrixtest::Make;

namespace {

template <typename T>
struct InverseTest : ::testing::Test {};
using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(InverseTest, ElementTypes);

}  // namespace

// The inverse by LU agrees with numpy's, also where every step needs a row
// exchange, and A A^-1 is the identity.
TYPED_TEST(InverseTest, AgreesWithReferenceInverse) {
  using T = TypeParam;
  for (const char* name : {"inv3", "inv7", "pivoting"}) {
    SCOPED_TRACE(name);
    const std::string key(name);
    const NCDataMatrix<T> a = ToMatrix<T>(decomptest::Ref(key + ".A"));
    NCDataMatrix<T> inverse(a);
    ASSERT_TRUE(inverse.TransformToInverse());
    ExpectCountsExact(inverse);
    ExpectNear(inverse, decomptest::Ref(key + ".INV"), 1000.0 * Eps<T>(), "inverse");
    EXPECT_TRUE(a == ToMatrix<T>(decomptest::Ref(key + ".A")));  // the copy had shared a's storage
    const NCDataMatrix<T> identity = a * inverse;
    for (int i = 1; i <= a.SizeRows(); ++i)
      for (int j = 1; j <= a.SizeRows(); ++j)
        EXPECT_NEAR(identity[i][j], i == j ? 1.0 : 0.0, 1000.0 * Eps<T>()) << i << ", " << j;
  }
}

// Permutation matrices need row exchanges and invert exactly: to their
// transpose, which for an exchange of pairs is the matrix itself.
TYPED_TEST(InverseTest, PermutationMatricesInvertExactly) {
  using T = TypeParam;
  struct Case {
    const char* what;
    NCDataMatrix<T> a;
    NCDataMatrix<T> inverse;
  };
  const Case cases[] = {
      {"exchange of two", Make<T>({{0, 1}, {1, 0}}), Make<T>({{0, 1}, {1, 0}})},
      {"two exchanges", Make<T>({{0, 0, 0, 1}, {0, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}}),
       Make<T>({{0, 0, 0, 1}, {0, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}})},
      {"cycle of three", Make<T>({{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}), Make<T>({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}})},
      {"identity", Make<T>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), Make<T>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})},
      {"one by one", Make<T>({{4}}), Make<T>({{T(0.25)}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NCDataMatrix<T> m(c.a);
    ASSERT_TRUE(m.TransformToInverse());
    EXPECT_EQ(matrixtest::Table(m), matrixtest::Table(c.inverse));
    ExpectCountsExact(m);
  }
}

// A row of zeros is refused before anything changes, also for the copies
// that shared the matrix's storage.
TYPED_TEST(InverseTest, ZeroRowIsRefusedAndLeavesTheValues) {
  using T = TypeParam;
  const NCDataMatrix<T> cases[] = {
      Make<T>({{1, 2}, {0, 0}}),
      Make<T>({{0, 0, 0}, {1, 2, 3}, {4, 5, 7}}),
      Make<T>({{0}}),
  };
  for (const NCDataMatrix<T>& a : cases) {
    const auto cells = matrixtest::Table(a);
    NCDataMatrix<T> m(a);
    EXPECT_FALSE(m.TransformToInverse());
    EXPECT_EQ(matrixtest::Table(m), cells);
    EXPECT_EQ(matrixtest::Table(a), cells);
    ExpectCountsExact(m);
  }
}

// Other singular matrices go through with a tiny pivot and give very large
// values; where those overflow the element type the cell becomes missing
// and is counted.
TYPED_TEST(InverseTest, SingularMatricesGiveLargeValuesOrMissingCells) {
  using T = TypeParam;
  NCDataMatrix<T> singular = Make<T>({{1, 2}, {2, 4}});
  ASSERT_TRUE(singular.TransformToInverse());
  double largest = 0.0;
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) largest = std::max(largest, std::fabs(static_cast<double>(singular[i][j])));
  EXPECT_GT(largest, 1e15);
  EXPECT_EQ(singular.GetNumMisVal(), 0);

  // The zero pivot becomes 1e-20 and the pivot above it is tiny: the back
  // substitution divides 1e20 by tiny, beyond the range of T. (A power of
  // two, so that the elimination leaves an exact zero.)
  const T tiny = std::ldexp(T(1), sizeof(T) == sizeof(float) ? -64 : -1000);
  NCDataMatrix<T> overflowing = Make<T>({{1, 0, 0}, {0, tiny, 1}, {0, tiny, 1}});
  ASSERT_TRUE(overflowing.TransformToInverse());
  EXPECT_GT(overflowing.GetNumMisVal(), 0);
  ExpectCountsExact(overflowing);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_TRUE(std::isfinite(overflowing[i][j])) << i << ", " << j;
}

// A matrix that is not square has no inverse and keeps its values.
TYPED_TEST(InverseTest, NonSquareIsRefused) {
  using T = TypeParam;
  NCDataMatrix<T> m = Make<T>({{1, 2, 3}, {4, 5, 6}});
  const auto cells = matrixtest::Table(m);
  EXPECT_FALSE(m.TransformToInverse());
  EXPECT_EQ(matrixtest::Table(m), cells);
}

// (X X')^-1 X Y' agrees with numpy's least-squares solution of X' B = Y'.
TYPED_TEST(InverseTest, RegressionCoefficientsAgreeWithLeastSquares) {
  using T = TypeParam;
  for (const char* name : {"reg", "reg1"}) {
    SCOPED_TRACE(name);
    const std::string key(name);
    const NCDataMatrix<T> x = ToMatrix<T>(decomptest::Ref(key + ".X"));
    const NCDataMatrix<T> y = ToMatrix<T>(decomptest::Ref(key + ".Y"));
    const NCDataMatrix<T> b = x.GetRegressionCoefficients(y);
    ExpectNear(b, decomptest::Ref(key + ".B"), 1000.0 * Eps<T>(), "coefficients");
    ExpectCountsExact(b);
    EXPECT_TRUE(x == ToMatrix<T>(decomptest::Ref(key + ".X")));
  }
}

// A missing value in X or in Y gives zeros of the coefficients' shape.
TYPED_TEST(InverseTest, RegressionWithMissingValuesGivesZeros) {
  using T = TypeParam;
  const NCDataMatrix<T> x = ToMatrix<T>(decomptest::Ref("reg.X"));
  const NCDataMatrix<T> y = ToMatrix<T>(decomptest::Ref("reg.Y"));
  NCDataMatrix<T> xMissing(x), yMissing(y);
  xMissing(2, 5, T(-99));
  yMissing(1, 1, T(-99));
  for (const auto& [regressors, responses] : {std::pair{xMissing, y}, std::pair{x, yMissing}}) {
    const NCDataMatrix<T> b = regressors.GetRegressionCoefficients(responses);
    ASSERT_EQ(b.SizeRows(), 3);
    ASSERT_EQ(b.SizeColumns(), 2);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 2; ++j) EXPECT_EQ(b[i][j], T(0));
    ExpectCountsExact(b);
  }
}

// A regressor that is zero for every observation makes X X' impossible to
// invert: an error, not coefficients from the uninverted matrix. Operands
// whose observations do not match are refused as well.
TYPED_TEST(InverseTest, RegressionRefusesWhatItCannotSolve) {
  using T = TypeParam;
  const NCDataMatrix<T> zeroRegressor = Make<T>({{1, 2, 3, 4}, {0, 0, 0, 0}});
  const NCDataMatrix<T> y = Make<T>({{1, 0, 2, 1}});
  EXPECT_THROW(zeroRegressor.GetRegressionCoefficients(y), NCError);
  const NCDataMatrix<T> x = Make<T>({{1, 2, 3}});
  EXPECT_THROW(x.GetRegressionCoefficients(y), NCError);
}
