// The many-vector kernels serve several vectors and rows per call, in
// blocks whose shape follows the number of vectors and the row length. A
// result must not depend on that blocking: served all together, each
// product and each sum must have the very bits it gets served alone, one
// vector and one row at a time. Counts and lengths below reach every
// block shape and every leftover run of columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "numeric/linalg/KernelSupport.h"
#include "numeric/linalg/ManyVectorKernels.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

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

TEST(ManyVectorKernelsTest, ColumnSquaresOfManyRowsHaveTheBitsOfRowsAddedOneByOne) {
  using namespace manyvectortest;
  std::mt19937 random(77);
  std::normal_distribution<float> normal(0.0f, 3.0f);
  for (int count : {0, 1, 3, 4, 5, 8, 9})
    for (int n : {1, 3, 4, 5, 17, 64, 67}) {
      std::vector<std::vector<float>> rows(static_cast<std::size_t>(count), std::vector<float>(static_cast<std::size_t>(n)));
      std::vector<const float*> x;
      for (auto& row : rows) {
        for (float& v : row) v = normal(random);
        x.push_back(row.data());
      }
      // Sums that do not start at zero, and one past the row that must stay.
      std::vector<double> start(static_cast<std::size_t>(n) + 1);
      for (double& v : start) v = normal(random);
      std::vector<double> together = start, alone = start;
      NCAddColumnSquaresFloat(together.data(), x.data(), count, n);
      for (int r = 0; r < count; ++r)
        for (int j = 0; j < n; ++j) alone[static_cast<std::size_t>(j)] += static_cast<double>(x[static_cast<std::size_t>(r)][j]) * x[static_cast<std::size_t>(r)][j];
      for (int j = 0; j <= n; ++j)
        ASSERT_TRUE(SameBits(together[static_cast<std::size_t>(j)], alone[static_cast<std::size_t>(j)]))
            << count << " rows of " << n << ", column " << j;
    }
}

#if defined(__x86_64__)
namespace {

// Whether the processor tells which register states are in use (XGETBV
// with ECX = 1), and the bits among them of the upper halves of the first
// sixteen vector registers (AVX, and the upper part of their AVX-512
// width), the ones the SSE instructions share. Registers 16 to 31, which
// the C library's copies use, cost SSE code nothing.
bool VectorStateInUseIsKnown() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & (1u << 27)) == 0) return false;  // OSXSAVE
  if (__get_cpuid_count(0xD, 1, &a, &b, &c, &d) == 0) return false;
  return (a & (1u << 2)) != 0;
}

unsigned UpperVectorStateInUse() {
  unsigned low = 0, high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
  return low & ((1u << 2) | (1u << 6));
}

}  // namespace

// The vector kernels leave the upper halves of the vector registers clear:
// while they stay in use, every later SSE instruction of the thread waits
// on them (scalar loops in the rest of the program ran three times slower).
TEST(ManyVectorKernelsTest, KernelsLeaveTheUpperVectorStateClear) {
  if (!NCCpuHasAvx2Fma() || !VectorStateInUseIsKnown()) GTEST_SKIP() << "no AVX2 kernels or no XINUSE report";
  const int n = 203;
  std::vector<float> a(n + 1), b0(n + 1), b1(n + 1), x(n + 1);
  for (int i = 0; i <= n; ++i) {
    a[i] = 0.5f + 0.01f * i;
    b0[i] = 1.0f - 0.003f * i;
    b1[i] = 0.25f * static_cast<float>(i % 7);
    x[i] = -0.125f * static_cast<float>(i % 5);
  }
  const std::vector<double> aWide(a.begin(), a.end());
  std::vector<std::uint32_t> mask(n + 1, NCMaskAll);
  mask[3] = 0;
  std::vector<double> sums(n + 1, 0.0);
  const float* b[2] = {b0.data(), b1.data()};
  const float* four[4] = {b0.data(), b1.data(), x.data(), a.data()};
  const double factors[4] = {0.5, -1.0, 2.0, 0.25};
  double out[2] = {0.0, 0.0}, cross = 0.0, pairs = 0.0;
  const NCRowsToAdd add{sums.data(), {b0.data(), b1.data()}, {0.5, 2.0}};
  struct Kernel {
    const char* name;
    std::function<void()> run;
  };
  const std::vector<Kernel> kernels = {
      {"dot", [&] { out[0] = NCDotCompleteFloat(a.data(), b0.data(), n); }},
      {"masked dot", [&] { out[0] = NCDotMaskedFloat(a.data(), mask.data(), b0.data(), n); }},
      {"two dots", [&] { NCDotCompleteFloat2(a.data(), b, n, out); }},
      {"two dots, double loadings", [&] { NCDotCompleteFloat2(aWide.data(), b, n, out); }},
      {"two masked dots", [&] { NCDotMaskedFloat2(a.data(), mask.data(), b, n, out); }},
      {"two masked dots, double loadings", [&] { NCDotMaskedFloat2(aWide.data(), mask.data(), b, n, out); }},
      {"two dots and add", [&] { NCDotCompleteFloat2AndAdd(aWide.data(), b, n, out, nullptr, add); }},
      {"two masked dots and add", [&] { NCDotMaskedFloat2AndAdd(aWide.data(), mask.data(), b, n, out, nullptr, add); }},
      {"pair sums", [&] { NCPairSumsMaskedFloat(a.data(), mask.data(), b0.data(), n, cross, pairs); }},
      {"scaled add", [&] { NCAddScaledFloat(sums.data(), x.data(), 0.5, n); }},
      {"four scaled adds", [&] { NCAddScaledFloat4(sums.data(), four, factors, n); }},
      {"squares", [&] { NCAddSquaresFloat(sums.data(), x.data(), n); }},
      {"column squares", [&] { NCAddColumnSquaresFloat(sums.data(), four, 4, n); }},
      {"in-place add", [&] { NCAddScaledFloatInPlace(x.data(), 0.5f, b1.data(), n); }},
  };
  for (const Kernel& kernel : kernels) {
    kernel.run();
    EXPECT_EQ(UpperVectorStateInUse(), 0u) << kernel.name;
  }
}
#endif
