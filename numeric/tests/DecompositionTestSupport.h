#pragma once
// Shared helpers of the SVD and inverse tests: the reference tables written
// by reference/svd_inverse.py and conversions between them and matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/tests/ReferenceTableSupport.h"

namespace decomptest {

using reftable::Table;
using reftable::ToMatrix;

inline const Table& Ref(const std::string& name) {
  static const std::map<std::string, Table> tables = reftable::ReadTables("svd/reference.txt");
  return reftable::Find(tables, name);
}


template <typename T>
NCDataMatrix<T> Diagonal(std::initializer_list<T> values) {
  const int n = static_cast<int>(values.size());
  NCDataMatrix<T> m(n, n, T(0));
  int i = 0;
  for (T x : values) {
    ++i;
    m(i, i, x);
  }
  return m;
}

template <typename T>
double Eps() {
  return std::numeric_limits<T>::epsilon();
}

// Relative precision the tests expect of a decomposition in T.
template <typename T>
double Precision() {
  return sizeof(T) == sizeof(float) ? 2e-5 : 1e-11;
}

// Every cell within tolerance * (1 + |want|) of the table.
template <typename T>
void ExpectNear(const NCDataMatrix<T>& m, const Table& t, double tolerance, const std::string& what) {
  ASSERT_EQ(m.SizeRows(), t.rows) << what;
  ASSERT_EQ(m.SizeColumns(), t.columns) << what;
  for (int i = 1; i <= t.rows; ++i)
    for (int j = 1; j <= t.columns; ++j)
      EXPECT_NEAR(m[i][j], t(i, j), tolerance * (1.0 + std::fabs(t(i, j)))) << what << " (" << i << ", " << j << ")";
}

}  // namespace decomptest
