// The float kernels of the PCA iteration against sums in long double, on
// lengths around every step of the vector code: one row's dot product
// alone and among four gives the same bits, and the column sums of four
// rows agree with the exact ones to float rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numeric/linalg/FloatNipalsKernels.h"

namespace {

// Rows of n values at positions 1..n (position 0 unused), as the matrix
// keeps them, of either sign and varied size.
std::vector<std::vector<float>> RandomFloatRows(int count, int n, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<float> normal(0.0f, 1.0f);
  std::vector<std::vector<float>> rows(static_cast<std::size_t>(count), std::vector<float>(n + 1, 0.0f));
  for (auto& row : rows)
    for (int j = 1; j <= n; ++j) row[static_cast<std::size_t>(j)] = normal(random) * (1.0f + static_cast<float>(j % 7));
  return rows;
}

TEST(FloatNipalsKernelsTest, DotProductsAgreeWithExactSumsAndAmongFourKeepEachRowsBits) {
  for (int n : {1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 200, 255, 256, 257, 300, 1000, 1037, 5003}) {
    const std::string what = "length " + std::to_string(n);
    const auto rows = RandomFloatRows(5, n, 7u + static_cast<unsigned>(n));
    const std::vector<float>& a = rows[4];
    const float* b[4] = {rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data()};
    double four[4];
    NCFloatDot4(a.data(), b, n, four);
    for (int r = 0; r < 4; ++r) {
      long double exact = 0.0L, magnitude = 0.0L;
      for (int j = 1; j <= n; ++j) {
        const long double product = static_cast<long double>(a[static_cast<std::size_t>(j)]) * b[r][j];
        exact += product;
        magnitude += std::fabs(product);
      }
      // Float roundings of sums of at most sixteen products per lane.
      EXPECT_NEAR(four[r], static_cast<double>(exact), 1e-6 * static_cast<double>(magnitude)) << what << ", row " << r;
      const double one = NCFloatDot(a.data(), b[r], n);
      EXPECT_EQ(std::memcmp(&one, &four[r], sizeof one), 0) << what << ", row " << r << ": " << one << " alone, "
                                                             << four[r] << " among four";
    }
  }
}

TEST(FloatNipalsKernelsTest, ColumnSumsOfFourRowsAgreeWithExactSums) {
  for (int n : {1, 7, 8, 9, 17, 200, 1037}) {
    const std::string what = "length " + std::to_string(n);
    const auto rows = RandomFloatRows(4, n, 11u + static_cast<unsigned>(n));
    const float* x[4] = {rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data()};
    const float f[4] = {0.75f, -1.5f, 2.25f, -0.125f};
    std::vector<double> sums(static_cast<std::size_t>(n), 1.0), single(static_cast<std::size_t>(n), 1.0);
    NCFloatAddScaled4(sums.data(), x, f, n);
    for (int r = 0; r < 4; ++r) NCFloatAddScaled(single.data(), x[r], f[r], n);
    for (int j = 1; j <= n; ++j) {
      long double exact = 1.0L, magnitude = 1.0L;
      for (int r = 0; r < 4; ++r) {
        const long double product = static_cast<long double>(f[r]) * x[r][j];
        exact += product;
        magnitude += std::fabs(product);
      }
      EXPECT_NEAR(sums[static_cast<std::size_t>(j - 1)], static_cast<double>(exact), 3e-7 * static_cast<double>(magnitude))
          << what << ", column " << j;
      EXPECT_NEAR(single[static_cast<std::size_t>(j - 1)], static_cast<double>(exact),
                  3e-7 * static_cast<double>(magnitude))
          << what << ", column " << j << " row by row";
    }
  }
}

}  // namespace
