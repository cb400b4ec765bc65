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

// A table of data/o2pls.
inline Matrix Load(const std::string& name) { return projectiontest::LoadFrom("o2pls", name); }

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
