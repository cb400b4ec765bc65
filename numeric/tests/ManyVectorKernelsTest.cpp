// The many-vector kernels serve several vectors and rows per call, in
// blocks whose shape follows the number of vectors and the row length. A
// result must not depend on that blocking: served all together, each
// product and each sum must have the very bits it gets served alone, one
// vector and one row at a time. Counts and lengths below reach every
// block shape and every leftover run of columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numeric/linalg/ManyVectorKernels.h"

namespace {
namespace manyvectortest {

struct ManyVectorShape {
  int count;  // vectors served together
  int rows;
  int n;  // row length
};

std::vector<ManyVectorShape> ManyVectorShapes() {
  std::vector<ManyVectorShape> shapes;
  for (int count : {1, 2, 3, 4, 5, 6, 7, 9})
    for (int rows : {1, 2, 3, 16})
      for (int n : {1, 3, 4, 7, 8, 9, 15, 16, 17, 23, 33, 200}) shapes.push_back({count, rows, n});
  return shapes;
}

// Rows of float values and their exact double copies, of mixed signs and
// magnitudes, so that differently ordered sums would round differently.
struct ManyVectorData {
  std::vector<std::vector<float>> rowValues;
  std::vector<const float*> rows;
  std::vector<double> vectors;  // vector g at g * stride
  std::vector<double> factors;  // row r, vector g at r * count + g
  std::size_t stride;

  ManyVectorData(const ManyVectorShape& s, unsigned seed) : stride(static_cast<std::size_t>(s.n) + 5) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::uniform_int_distribution<int> scale(-12, 12);
    const auto draw = [&] { return std::ldexp(value(random), scale(random)); };
    rowValues.assign(static_cast<std::size_t>(s.rows), std::vector<float>(static_cast<std::size_t>(s.n)));
    for (std::vector<float>& row : rowValues) {
      for (float& x : row) x = draw();
      rows.push_back(row.data());
    }
    vectors.assign(stride * static_cast<std::size_t>(s.count), 0.0);
    for (int g = 0; g < s.count; ++g)
      for (int j = 0; j < s.n; ++j) vectors[stride * static_cast<std::size_t>(g) + static_cast<std::size_t>(j)] = draw();
    for (int k = 0; k < s.rows * s.count; ++k) factors.push_back(draw());
  }
};

std::string Describe(const ManyVectorShape& s) {
  return std::to_string(s.count) + " vectors, " + std::to_string(s.rows) + " rows of " + std::to_string(s.n);
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

}  // namespace manyvectortest
}  // namespace

TEST(ManyVectorKernelsTest, ProductsServedTogetherHaveTheBitsOfProductsServedAlone) {
  using namespace manyvectortest;
  unsigned seed = 1;
  for (const ManyVectorShape& s : ManyVectorShapes()) {
    const ManyVectorData d(s, seed++);
    std::vector<double> together(static_cast<std::size_t>(s.rows * s.count));
    NCDotsWithManyVectors(d.vectors.data(), d.stride, s.count, d.rows.data(), s.rows, s.n, together.data());
    int reported = 0;
    for (int r = 0; r < s.rows; ++r)
      for (int g = 0; g < s.count; ++g) {
        double alone = 0.0;
        NCDotsWithManyVectors(d.vectors.data() + d.stride * static_cast<std::size_t>(g), d.stride, 1,
                              d.rows.data() + r, 1, s.n, &alone);
        const double t = together[static_cast<std::size_t>(r * s.count + g)];
        if (!SameBits(t, alone) && reported++ < 3)
          ADD_FAILURE() << Describe(s) << ": row " << r << ", vector " << g << ": " << t << " against " << alone;
      }
  }
}

TEST(ManyVectorKernelsTest, SumsServedTogetherHaveTheBitsOfRowsAddedOneByOne) {
  using namespace manyvectortest;
  unsigned seed = 1000;
  for (const ManyVectorShape& s : ManyVectorShapes()) {
    const ManyVectorData d(s, seed++);
    // Sums that do not start at zero: the kernel adds into them.
    std::vector<double> start(d.stride * static_cast<std::size_t>(s.count));
    for (std::size_t k = 0; k < start.size(); ++k) start[k] = d.vectors[k] * 0.5;
    std::vector<double> together = start;
    NCAddRowsToManySums(together.data(), d.stride, s.count, d.factors.data(), d.rows.data(), s.rows, s.n);
    std::vector<double> alone = start;
    for (int g = 0; g < s.count; ++g)
      for (int r = 0; r < s.rows; ++r)
        NCAddRowsToManySums(alone.data() + d.stride * static_cast<std::size_t>(g), d.stride, 1,
                            d.factors.data() + static_cast<std::size_t>(r * s.count + g), d.rows.data() + r, 1, s.n);
    int reported = 0;
    for (int g = 0; g < s.count; ++g)
      for (std::size_t j = 0; j < d.stride; ++j) {
        // Past the row length the sums must be left alone.
        const std::size_t k = d.stride * static_cast<std::size_t>(g) + j;
        const double expected = j < static_cast<std::size_t>(s.n) ? alone[k] : start[k];
        if (!SameBits(together[k], expected) && reported++ < 3)
          ADD_FAILURE() << Describe(s) << ": vector " << g << ", column " << j << ": " << together[k] << " against "
                        << expected;
      }
  }
}
