#pragma once
// Shared helpers of the matrix kernel tests: the reference tables computed
// by reference/matrix_kernels.py, conversion between plain tables and data
// matrices, a random table with missing cells, and a guard that runs a
// block with a chosen team size and restores the threading state.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/tests/ReferenceTableSupport.h"
#include "numeric/containers/ThreadingControl.h"

namespace kerneltest {

using reftable::Table;
using reftable::ToMatrix;

inline const Table& Ref(const std::string& name) {
  static const std::map<std::string, Table> tables = reftable::ReadTables("matrixkernels/reference.txt");
  return reftable::Find(tables, name);
}


// A reference table of one row as a vector.
template <typename T>
NCDataVector<T> ToVector(const Table& t) {
  NCDataVector<T> v(static_cast<int>(t.values.size()));
  for (std::size_t k = 0; k < t.values.size(); ++k) v(static_cast<int>(k) + 1, static_cast<T>(t.values[k]));
  return v;
}

// Relative tolerance of the element type's precision.
template <typename T>
double Tolerance() {
  return sizeof(T) == sizeof(float) ? 2e-5 : 1e-11;
}

template <typename T>
void ExpectMatrixNear(const NCDataMatrix<T>& m, const Table& t, const char* what) {
  ASSERT_EQ(m.SizeRows(), t.rows) << what;
  ASSERT_EQ(m.SizeColumns(), t.columns) << what;
  for (int i = 1; i <= t.rows; ++i)
    for (int j = 1; j <= t.columns; ++j) {
      const double want = t(i, j);
      const double got = m[i][j];
      if (want == -99.0)
        EXPECT_EQ(got, -99.0) << what << " (" << i << ", " << j << ")";
      else
        EXPECT_NEAR(got, want, Tolerance<T>() * (1.0 + std::abs(want))) << what << " (" << i << ", " << j << ")";
    }
}

template <typename T>
void ExpectVectorNear(const NCDataVector<T>& v, const Table& t, const char* what) {
  ASSERT_EQ(static_cast<std::size_t>(v.size()), t.values.size()) << what;
  int missing = 0;
  for (int k = 1; k <= v.size(); ++k) {
    const double want = t.values[static_cast<std::size_t>(k - 1)];
    if (want == -99.0) {
      ++missing;
      EXPECT_EQ(v[k], T(-99)) << what << " element " << k;
    } else {
      EXPECT_NEAR(v[k], want, Tolerance<T>() * (1.0 + std::abs(want))) << what << " element " << k;
    }
  }
  EXPECT_EQ(v.GetNumMisVal(), missing) << what;
}

// A random table with about missingShare of its cells missing.
template <typename T>
NCDataMatrix<T> RandomMatrix(int rows, int columns, double missingShare, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> value(0.0, 3.0);
  std::uniform_real_distribution<double> pick(0.0, 1.0);
  NCDataMatrix<T> m(rows, columns, T(0));
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j)
      m(i, j, pick(gen) < missingShare ? T(-99) : static_cast<T>(value(gen)));
  return m;
}

template <typename T>
NCDataVector<T> RandomVector(int n, double missingShare, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> value(0.0, 1.0);
  std::uniform_real_distribution<double> pick(0.0, 1.0);
  NCDataVector<T> v(n);
  for (int i = 1; i <= n; ++i) v(i, pick(gen) < missingShare ? T(-99) : static_cast<T>(value(gen)));
  return v;
}

// Runs f with threading off (one thread), then with threading on and the
// given team size; restores the load-time state.
struct ThreadingGuard {
  ~ThreadingGuard() { NCMultiThreading::ThreadingControl::Reset(); }
  static void Single() {
    NCMultiThreading::ThreadingControl::SetThreadingIsOn(false);
  }
  static void Team(int n) {
    NCMultiThreading::ThreadingControl::SetNumberOfProcessors(n);
    NCMultiThreading::ThreadingControl::SetThreadingIsOn(true);
  }
};

template <typename T>
void ExpectSameVectors(const NCDataVector<T>& a, const NCDataVector<T>& b, const char* what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  EXPECT_EQ(a.GetNumMisVal(), b.GetNumMisVal()) << what;
  for (int k = 1; k <= a.size(); ++k) EXPECT_NEAR(a[k], b[k], 1e-5 * (1.0 + std::abs(double(a[k])))) << what << " " << k;
}

template <typename T>
void ExpectSameMatrices(const NCDataMatrix<T>& a, const NCDataMatrix<T>& b, const char* what) {
  ASSERT_EQ(a.SizeRows(), b.SizeRows()) << what;
  ASSERT_EQ(a.SizeColumns(), b.SizeColumns()) << what;
  EXPECT_EQ(a.GetNumMisVal(), b.GetNumMisVal()) << what;
  for (int i = 1; i <= a.SizeRows(); ++i)
    for (int j = 1; j <= a.SizeColumns(); ++j)
      EXPECT_NEAR(a[i][j], b[i][j], 1e-5 * (1.0 + std::abs(double(a[i][j])))) << what << " (" << i << ", " << j << ")";
}

}  // namespace kerneltest
