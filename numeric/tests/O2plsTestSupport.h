#pragma once
// Shared helpers of the O2PLS tests: the reference tables made by
// reference/o2pls_reference.py and row comparisons up to sign.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/tests/ProjectionTestSupport.h"

namespace o2plstest {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

// A table of data/o2pls: a line "rows columns", then the rows.
inline Matrix Load(const std::string& name) {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/o2pls/" + name + ".txt");
  int rows = 0, columns = 0;
  in >> rows >> columns;
  Matrix m(rows, columns, 0.0f);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) {
      double x = 0;
      in >> x;
      m(i, j, static_cast<float>(x));
    }
  EXPECT_TRUE(static_cast<bool>(in)) << name;
  return m;
}

// Largest absolute difference relative to the largest magnitude of expected.
inline void ExpectClose(const Matrix& actual, const Matrix& expected, double tolerance, const char* what) {
  ASSERT_EQ(actual.SizeRows(), expected.SizeRows()) << what;
  ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns()) << what;
  double largest = 0;
  for (int i = 1; i <= expected.SizeRows(); ++i)
    for (int j = 1; j <= expected.SizeColumns(); ++j)
      largest = std::max(largest, std::fabs(static_cast<double>(expected[i][j])));
  for (int i = 1; i <= expected.SizeRows(); ++i)
    for (int j = 1; j <= expected.SizeColumns(); ++j)
      EXPECT_NEAR(actual[i][j], expected[i][j], tolerance * std::max(largest, 1e-12))
          << what << " (" << i << ", " << j << ")";
}

using projectiontest::ExpectRowsNearUpToSign;

}  // namespace o2plstest
