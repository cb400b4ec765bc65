#pragma once
// Shared helpers of the SVD and inverse tests: the reference tables written
// by reference/svd_inverse.py and conversions between them and matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

namespace decomptest {

struct Table {
  int rows = 0;
  int columns = 0;
  std::vector<double> values;  // row by row
  double operator()(int i, int j) const { return values[static_cast<std::size_t>((i - 1) * columns + (j - 1))]; }
};

inline const Table& Ref(const std::string& name) {
  static const std::map<std::string, Table> tables = [] {
    std::map<std::string, Table> read;
    std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/svd/reference.txt");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string key;
      Table t;
      fields >> key >> t.rows >> t.columns;
      double x;
      while (fields >> x) t.values.push_back(x);
      read[key] = t;
    }
    return read;
  }();
  auto it = tables.find(name);
  if (it == tables.end()) {
    ADD_FAILURE() << "no reference table " << name;
    static const Table empty;
    return empty;
  }
  return it->second;
}

template <typename T>
NCDataMatrix<T> ToMatrix(const Table& t) {
  NCDataMatrix<T> m(t.rows, t.columns, T(0));
  for (int i = 1; i <= t.rows; ++i)
    for (int j = 1; j <= t.columns; ++j) m(i, j, static_cast<T>(t(i, j)));
  return m;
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
