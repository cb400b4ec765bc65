#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/linalg/NCSVD.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "numeric/tests/DecompositionTestSupport.h"

using decomptest::Diagonal;
using decomptest::Eps;
using decomptest::ExpectNear;
using decomptest::ToMatrix;
using matrixtest::ExpectCountsExact;
using matrixtest::Make;

namespace {

template <typename T>
struct SvdTest : ::testing::Test {};
using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(SvdTest, ElementTypes);

template <typename T>
using SvdPtr = std::unique_ptr<NCSVD<T>>;

template <typename T>
std::vector<T> Column(const NCDataMatrix<T>& m, int j) {
  std::vector<T> c;
  for (int i = 1; i <= m.SizeRows(); ++i) c.push_back(m[i][j]);
  return c;
}

// max |U diag(W) V' - A|
template <typename T>
double ReconstructionError(const NCSVD<T>& svd, const NCDataMatrix<T>& a) {
  const NCDataMatrix<T>& u = *svd.GetU();
  const NCDataMatrix<T>& v = *svd.GetV();
  const NCDataVector<T>& w = *svd.GetW();
  double worst = 0.0;
  for (int i = 1; i <= a.SizeRows(); ++i)
    for (int j = 1; j <= a.SizeColumns(); ++j) {
      double sum = 0.0;
      for (int l = 1; l <= w.size(); ++l) sum += static_cast<double>(u[i][l]) * w[l] * v[j][l];
      worst = std::max(worst, std::fabs(sum - a[i][j]));
    }
  return worst;
}

// max |M'M - I| over the columns of M.
template <typename T>
double OrthogonalityError(const NCDataMatrix<T>& m) {
  double worst = 0.0;
  for (int p = 1; p <= m.SizeColumns(); ++p)
    for (int q = 1; q <= m.SizeColumns(); ++q) {
      double dot = 0.0;
      for (int i = 1; i <= m.SizeRows(); ++i) dot += static_cast<double>(m[i][p]) * m[i][q];
      worst = std::max(worst, std::fabs(dot - (p == q ? 1.0 : 0.0)));
    }
  return worst;
}

template <typename T>
void ExpectNoParts(const NCSVD<T>& svd) {
  EXPECT_EQ(svd.GetU(), nullptr);
  EXPECT_EQ(svd.GetV(), nullptr);
  EXPECT_EQ(svd.GetW(), nullptr);
}

const char* const kReferenceCases[] = {"tall", "square", "column", "single", "wide_spread", "big"};

}  // namespace

// Singular values, and singular vectors up to their sign, as numpy finds
// them; U diag(W) V' gives the matrix back, U and V have orthonormal
// columns, and nothing is missing. The bounds follow the perturbation
// theory: values within a few eps * wmax, a vector within eps * wmax over
// the gap to its nearest neighbour.
TYPED_TEST(SvdTest, AgreesWithReferenceDecomposition) {
  using T = TypeParam;
  for (const char* name : kReferenceCases) {
    SCOPED_TRACE(name);
    const std::string key(name);
    const NCDataMatrix<T> a = ToMatrix<T>(decomptest::Ref(key + ".A"));
    const NCDataMatrix<T> before(a);
    SvdPtr<T> svd(a.GetSVD());
    ASSERT_EQ(svd->GetStatus(), NCSVD<T>::Ok);
    EXPECT_FALSE(svd->IsSorted());
    EXPECT_TRUE(a == before);
    svd->Sort();
    EXPECT_TRUE(svd->IsSorted());

    const decomptest::Table& wRef = decomptest::Ref(key + ".W");
    const decomptest::Table& uRef = decomptest::Ref(key + ".U");
    const decomptest::Table& vRef = decomptest::Ref(key + ".V");
    const NCDataVector<T>& w = *svd->GetW();
    const NCDataMatrix<T>& u = *svd->GetU();
    const NCDataMatrix<T>& v = *svd->GetV();
    const int n = a.SizeColumns();
    ASSERT_EQ(w.size(), n);
    ASSERT_EQ(u.SizeRows(), a.SizeRows());
    ASSERT_EQ(u.SizeColumns(), n);
    ASSERT_EQ(v.SizeRows(), n);
    ASSERT_EQ(v.SizeColumns(), n);
    EXPECT_EQ(w.GetNumMisVal(), 0);
    ExpectCountsExact(u);
    ExpectCountsExact(v);

    const double wmax = wRef.values[0];
    const double valueBound = 50.0 * Eps<T>() * wmax;
    for (int l = 1; l <= n; ++l) {
      const double want = wRef.values[static_cast<std::size_t>(l - 1)];
      EXPECT_NEAR(w[l], want, valueBound) << "W(" << l << ")";
      double gap = std::numeric_limits<double>::infinity();
      for (int k = 1; k <= n; ++k)
        if (k != l) gap = std::min(gap, std::fabs(wRef.values[static_cast<std::size_t>(k - 1)] - want));
      const double vectorBound = std::min(1.0, 50.0 * Eps<T>() * wmax / gap + 1e3 * Eps<T>());
      // Align the sign on the largest reference element of V's column.
      int big = 1;
      for (int k = 1; k <= n; ++k)
        if (std::fabs(vRef(k, l)) > std::fabs(vRef(big, l))) big = k;
      const double sign = (v[big][l] >= 0) == (vRef(big, l) >= 0) ? 1.0 : -1.0;
      for (int k = 1; k <= n; ++k) EXPECT_NEAR(sign * v[k][l], vRef(k, l), vectorBound) << "V(" << k << ", " << l << ")";
      for (int i = 1; i <= a.SizeRows(); ++i)
        EXPECT_NEAR(sign * u[i][l], uRef(i, l), vectorBound) << "U(" << i << ", " << l << ")";
    }
    EXPECT_LT(ReconstructionError(*svd, a), 50.0 * Eps<T>() * wmax);
    EXPECT_LT(OrthogonalityError(u), 50.0 * Eps<T>() * n);
    EXPECT_LT(OrthogonalityError(v), 50.0 * Eps<T>() * n);
  }
}

// With the checks skipped the inverse is the pseudo-inverse V diag(1/W) U'
// of numpy; its error grows with the condition number.
TYPED_TEST(SvdTest, PseudoInverseAgreesWithReference) {
  using T = TypeParam;
  for (const char* name : kReferenceCases) {
    SCOPED_TRACE(name);
    const std::string key(name);
    const NCDataMatrix<T> a = ToMatrix<T>(decomptest::Ref(key + ".A"));
    const decomptest::Table& wRef = decomptest::Ref(key + ".W");
    const decomptest::Table& pinv = decomptest::Ref(key + ".PINV");
    const double condition = wRef.values.front() / wRef.values.back();
    double largest = 0.0;
    for (double x : pinv.values) largest = std::max(largest, std::fabs(x));
    SvdPtr<T> svd(a.GetSVD());
    std::unique_ptr<NCDataMatrix<T>> inverse(svd->GetInverse(-99.0f));
    ASSERT_NE(inverse, nullptr);
    ExpectCountsExact(*inverse);
    ExpectNear(*inverse, pinv, 50.0 * Eps<T>() * condition * largest, "pseudo-inverse");
    // A limit at or above the condition number gives the same matrix.
    std::unique_ptr<NCDataMatrix<T>> limited(svd->GetInverse(static_cast<float>(condition * 1.001)));
    ASSERT_NE(limited, nullptr);
    EXPECT_TRUE(*limited == *inverse);
    std::unique_ptr<NCDataMatrix<T>> refused(svd->GetInverse(static_cast<float>(condition * 0.999)));
    EXPECT_EQ(refused, nullptr);
  }
}

// The condition limit: W(1)/W(n) up to the limit inverts, beyond it gives
// null; a zero singular value gives null whatever the limit, and without
// the checks leaves only missing cells (no inf or NaN).
TYPED_TEST(SvdTest, ConditionLimitOfTheInverse) {
  using T = TypeParam;
  struct Case {
    const char* what;
    NCDataMatrix<T> a;
    float limit;
    bool inverts;
    std::vector<T> diagonal;  // of the expected inverse
  };
  const Case cases[] = {
      {"diag(300, 1) at 300", Diagonal<T>({300, 1}), 300.0f, true, {T(1) / T(300), 1}},
      {"diag(301, 1) at 300", Diagonal<T>({301, 1}), 300.0f, false, {}},
      {"diag(1, 300) at 300", Diagonal<T>({1, 300}), 300.0f, true, {1, T(1) / T(300)}},
      {"diag(1, -301) at 300", Diagonal<T>({1, -301}), 300.0f, false, {}},
      {"diag(1, -301) at 1000", Diagonal<T>({1, -301}), 1000.0f, true, {1, T(-1) / T(301)}},
      {"diag(2, 2) at 1", Diagonal<T>({2, 2}), 1.0f, true, {T(0.5), T(0.5)}},
      {"diag(4, 0) at 1e30", Diagonal<T>({4, 0}), 1e30f, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SvdPtr<T> svd(c.a.GetSVD());
    ASSERT_EQ(svd->GetStatus(), NCSVD<T>::Ok);
    std::unique_ptr<NCDataMatrix<T>> inverse(svd->GetInverse(c.limit));
    if (!c.inverts) {
      EXPECT_EQ(inverse, nullptr);
      continue;
    }
    ASSERT_NE(inverse, nullptr);
    const int n = static_cast<int>(c.diagonal.size());
    ASSERT_EQ(inverse->SizeRows(), n);
    ASSERT_EQ(inverse->SizeColumns(), n);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        EXPECT_EQ((*inverse)[i][j], i == j ? c.diagonal[static_cast<std::size_t>(i - 1)] : T(0)) << i << ", " << j;
    ExpectCountsExact(*inverse);
  }

  SvdPtr<T> singular(Diagonal<T>({4, 0}).GetSVD());
  std::unique_ptr<NCDataMatrix<T>> unchecked(singular->GetInverse(-99.0f));
  ASSERT_NE(unchecked, nullptr);
  EXPECT_EQ(unchecked->GetNumMisVal(), 4);
  ExpectCountsExact(*unchecked);
}

// Linearly dependent columns: the smallest singular value is zero or tiny,
// and the inverse with the system's limit of 300 is refused.
TYPED_TEST(SvdTest, DependentColumnsHaveNoInverse) {
  using T = TypeParam;
  const NCDataMatrix<T> a = Make<T>({{1, 2, 3}, {4, -1, 3}, {0, 5, 5}, {2, 2, 4}, {-3, 1, -2}});
  SvdPtr<T> svd(a.GetSVD());
  ASSERT_EQ(svd->GetStatus(), NCSVD<T>::Ok);
  svd->Sort();
  const NCDataVector<T>& w = *svd->GetW();
  EXPECT_LT(w[3], 100.0 * Eps<T>() * w[1]);
  EXPECT_EQ(svd->GetInverse(300.0f), nullptr);
}

// Values below the larger of wmax * 1e-16 and the smallest normal float
// become exactly 0; the others are kept as they are.
TYPED_TEST(SvdTest, TinySingularValuesBecomeZero) {
  using T = TypeParam;
  struct Case {
    T large, small;
    bool zeroed;
  };
  const Case cases[] = {
      {T(1), T(1e-17), true},        // below wmax * 1e-16
      {T(1), T(1e-15), false},       // above it
      {T(1e-30), T(1e-38), true},    // below the smallest normal float
      {T(1e-30), T(2e-38), false},   // above it
      {T(5), T(0), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.large << ", " << c.small);
    SvdPtr<T> svd(Diagonal<T>({c.large, c.small}).GetSVD());
    ASSERT_EQ(svd->GetStatus(), NCSVD<T>::Ok);
    const NCDataVector<T>& w = *svd->GetW();
    EXPECT_EQ(w[1], c.large);
    EXPECT_EQ(w[2], c.zeroed ? T(0) : c.small);
  }
}

// Sorting exchanges neighbours: the columns of U and V follow their
// values, and equal values keep their order.
TYPED_TEST(SvdTest, SortOrdersValuesWithTheirColumns) {
  using T = TypeParam;
  struct Case {
    const char* what;
    std::vector<T> diagonal;
    std::vector<T> sorted;
    std::vector<int> from;  // old column of each sorted position
  };
  const Case cases[] = {
      {"1, 3, 2", {1, 3, 2}, {3, 2, 1}, {2, 3, 1}},
      {"2, 5, 2", {2, 5, 2}, {5, 2, 2}, {2, 1, 3}},
      {"already sorted", {4, 3, 1}, {4, 3, 1}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A rotation of rows and columns keeps the values but gives U and V
    // columns that differ from one another.
    NCDataMatrix<T> a = Diagonal<T>({c.diagonal[0], c.diagonal[1], c.diagonal[2]});
    const NCDataMatrix<T> q = Make<T>({{T(0.6), T(0.8), 0}, {T(-0.8), T(0.6), 0}, {0, 0, 1}});
    a = q * a;
    SvdPtr<T> svd(a.GetSVD());
    ASSERT_EQ(svd->GetStatus(), NCSVD<T>::Ok);
    const NCDataMatrix<T> u0(*svd->GetU()), v0(*svd->GetV());
    const NCDataVector<T> w0(*svd->GetW());
    for (int l = 1; l <= 3; ++l) EXPECT_NEAR(w0[l], c.diagonal[static_cast<std::size_t>(l - 1)], 1e-5) << l;
    svd->Sort();
    EXPECT_TRUE(svd->IsSorted());
    for (int l = 1; l <= 3; ++l) {
      const int old = c.from[static_cast<std::size_t>(l - 1)];
      EXPECT_EQ((*svd->GetW())[l], w0[old]) << l;
      EXPECT_EQ(Column(*svd->GetU(), l), Column(u0, old)) << l;
      EXPECT_EQ(Column(*svd->GetV(), l), Column(v0, old)) << l;
    }
    EXPECT_LT(ReconstructionError(*svd, a), 1e-5);
  }
}

// Removing the zero singular values (5, 2, 0, 0) leaves (5, 2) with two
// columns of U and V; the product still gives the matrix, the inverse with
// a limit is refused (V is no longer square) and the unchecked one is the
// pseudo-inverse.
TYPED_TEST(SvdTest, RemoveZeroSingularValues) {
  using T = TypeParam;
  const NCDataMatrix<T> a = Make<T>({{0, 5, 0, 0}, {2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  SvdPtr<T> svd(a.GetSVD());
  ASSERT_EQ(svd->GetStatus(), NCSVD<T>::Ok);
  svd->RemoveZeroSingularValues();
  EXPECT_TRUE(svd->IsSorted());
  const NCDataVector<T>& w = *svd->GetW();
  ASSERT_EQ(w.size(), 2);
  EXPECT_EQ(w[1], T(5));
  EXPECT_EQ(w[2], T(2));
  EXPECT_EQ(svd->GetU()->SizeRows(), 4);
  EXPECT_EQ(svd->GetU()->SizeColumns(), 2);
  EXPECT_EQ(svd->GetV()->SizeRows(), 4);
  EXPECT_EQ(svd->GetV()->SizeColumns(), 2);
  ExpectCountsExact(*svd->GetU());
  ExpectCountsExact(*svd->GetV());
  EXPECT_LT(ReconstructionError(*svd, a), 1e-6);
  EXPECT_EQ(svd->GetInverse(300.0f), nullptr);
  std::unique_ptr<NCDataMatrix<T>> pinv(svd->GetInverse(-99.0f));
  ASSERT_NE(pinv, nullptr);
  const NCDataMatrix<T> expected = Make<T>({{0, T(0.5), 0, 0}, {T(0.2), 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_NEAR((*pinv)[i][j], expected[i][j], 1e-7) << i << ", " << j;

  // Nothing to remove: nothing changes.
  SvdPtr<T> full(Diagonal<T>({3, 1}).GetSVD());
  full->RemoveZeroSingularValues();
  EXPECT_EQ(full->GetW()->size(), 2);
  EXPECT_EQ(full->GetV()->SizeColumns(), 2);
}

// Refused decompositions: nothing is computed, no part is shown, the matrix
// is untouched, and the operations on the result do nothing.
TYPED_TEST(SvdTest, RefusedMatricesLeaveNoParts) {
  using T = TypeParam;
  const T inf = std::numeric_limits<T>::infinity();
  struct Case {
    const char* what;
    NCDataMatrix<T> a;
    typename NCSVD<T>::Status status;
  };
  const Case cases[] = {
      {"one missing cell", Make<T>({{1, 2}, {3, T(-99)}, {5, 6}}), NCSVD<T>::MissingValues},
      {"fewer rows than columns", Make<T>({{1, 2, 3}, {4, 5, 6}}), NCSVD<T>::TooFewRows},
      {"an infinite cell", Make<T>({{1, 2}, {3, inf}, {5, 6}}), NCSVD<T>::NotConverged},
      {"a NaN cell", Make<T>({{1, 2}, {3, std::numeric_limits<T>::quiet_NaN()}, {5, 6}}), NCSVD<T>::NotConverged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::vector<T>> cells = matrixtest::Table(c.a);
    SvdPtr<T> svd(c.a.GetSVD());
    EXPECT_EQ(svd->GetStatus(), c.status);
    ExpectNoParts(*svd);
    svd->Sort();
    svd->RemoveZeroSingularValues();
    EXPECT_EQ(svd->GetInverse(300.0f), nullptr);
    EXPECT_EQ(svd->GetInverse(-99.0f), nullptr);
    ExpectNoParts(*svd);
    // GetSVD works on a copy: also a failed iteration leaves the matrix.
    EXPECT_EQ(matrixtest::Table(c.a).size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
      for (std::size_t j = 0; j < cells[i].size(); ++j) {
        const T x = matrixtest::Table(c.a)[i][j];
        EXPECT_TRUE(x == cells[i][j] || (std::isnan(x) && std::isnan(cells[i][j])));
      }
  }
}

// TransformToSVD decomposes the matrix itself, which becomes U; a copy that
// shared its storage keeps its values. A refused matrix is still owned (and
// deleted) by the decomposition, but not shown.
TYPED_TEST(SvdTest, TransformToSvdDecomposesTheMatrixItself) {
  using T = TypeParam;
  const NCDataMatrix<T> original = ToMatrix<T>(decomptest::Ref("tall.A"));
  auto* heap = new NCDataMatrix<T>(original);  // shares original's storage
  SvdPtr<T> svd(heap->TransformToSVD());
  ASSERT_EQ(svd->GetStatus(), NCSVD<T>::Ok);
  EXPECT_EQ(svd->GetU(), heap);
  EXPECT_TRUE(original == ToMatrix<T>(decomptest::Ref("tall.A")));
  EXPECT_LT(ReconstructionError(*svd, original), 50.0 * Eps<T>() * decomptest::Ref("tall.W").values[0]);

  auto* refused = new NCDataMatrix<T>(Make<T>({{1, T(-99)}, {2, 3}}));
  SvdPtr<T> failed(refused->TransformToSVD());
  EXPECT_EQ(failed->GetStatus(), NCSVD<T>::MissingValues);
  ExpectNoParts(*failed);
}

// A matrix without columns decomposes into nothing and has no inverse.
TYPED_TEST(SvdTest, MatrixWithoutColumns) {
  using T = TypeParam;
  NCDataMatrix<T> a(3, 1, T(1));
  a.RemoveColumns(1, 1);
  SvdPtr<T> svd(a.GetSVD());
  ASSERT_EQ(svd->GetStatus(), NCSVD<T>::Ok);
  EXPECT_EQ(svd->GetW()->size(), 0);
  EXPECT_EQ(svd->GetV()->SizeRows(), 0);
  EXPECT_EQ(svd->GetInverse(300.0f), nullptr);
}
