#include "numeric/linalg/ColumnGram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "numeric/containers/TaskTeam.h"
#include "numeric/linalg/KernelSupport.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Rows per block: at least this many, so that adding a block's part costs
// little beside forming it, and few enough blocks for the parts' memory.
constexpr int kLeastBlockRows = 2048;
constexpr int kMostBlocks = 64;

int GramBlockRows(int n) { return std::max(kLeastBlockRows, (n + kMostBlocks - 1) / kMostBlocks); }

// The width of a padded Gram row: whole groups of four.
int Padded(int k) { return (k + 3) / 4 * 4; }

// Adds x x' of rows rows (each in double, padded with zeros to Padded(k),
// one after another in x) into the padded square g, one row after another
// for every element: row i up to the group of four holding the diagonal.
// One row to four at a time, so that each element of g is loaded once for
// them.
void AddRowsGramPortable(const double* x, int rows, int k, double* g) {
  const int width = Padded(k);
  for (int i = 0; i < k; ++i) {
    double* row = g + static_cast<std::size_t>(i) * width;
    const int end = i / 4 * 4 + 4;
    for (int j = 0; j < end; ++j) {
      double c = row[j];
      for (int r = 0; r < rows; ++r) {
        const double* xr = x + static_cast<std::size_t>(r) * width;
        c += xr[i] * xr[j];
      }
      row[j] = c;
    }
  }
}

// rows times lanes, one row at a time, every sum in the order of j.
void RowsTimesLanesPortable(const float* const* rows, int r0, int r1, int k, const double* v, int lanes, double* out) {
  for (int r = r0; r < r1; ++r) {
    const float* x = rows[r];
    double* o = out + static_cast<std::size_t>(r - r0) * lanes;
    std::fill(o, o + lanes, 0.0);
    for (int j = 0; j < k; ++j) {
      const double xj = x[j];
      const double* vj = v + static_cast<std::size_t>(j) * lanes;
      for (int l = 0; l < lanes; ++l) o[l] = std::fma(xj, vj[l], o[l]);
    }
  }
}

#if defined(__x86_64__)
__attribute__((target("avx2,fma"))) void AddRowsGramAvx2(const double* x, int rows, int k, double* g) {
  const int width = Padded(k);
  const double* x0 = x;
  const double* x1 = x + width;
  const double* x2 = x + 2 * static_cast<std::size_t>(width);
  const double* x3 = x + 3 * static_cast<std::size_t>(width);
  for (int i = 0; i < k; ++i) {
    double* row = g + static_cast<std::size_t>(i) * width;
    const int end = i / 4 * 4 + 4;
    if (rows == 4) {
      const __m256d a0 = _mm256_set1_pd(x0[i]), a1 = _mm256_set1_pd(x1[i]);
      const __m256d a2 = _mm256_set1_pd(x2[i]), a3 = _mm256_set1_pd(x3[i]);
      for (int j = 0; j < end; j += 4) {
        __m256d c = _mm256_loadu_pd(row + j);
        c = _mm256_fmadd_pd(a0, _mm256_loadu_pd(x0 + j), c);
        c = _mm256_fmadd_pd(a1, _mm256_loadu_pd(x1 + j), c);
        c = _mm256_fmadd_pd(a2, _mm256_loadu_pd(x2 + j), c);
        c = _mm256_fmadd_pd(a3, _mm256_loadu_pd(x3 + j), c);
        _mm256_storeu_pd(row + j, c);
      }
      continue;
    }
    for (int j = 0; j < end; j += 4) {
      __m256d c = _mm256_loadu_pd(row + j);
      for (int r = 0; r < rows; ++r) {
        const double* xr = x + static_cast<std::size_t>(r) * width;
        c = _mm256_fmadd_pd(_mm256_set1_pd(xr[i]), _mm256_loadu_pd(xr + j), c);
      }
      _mm256_storeu_pd(row + j, c);
    }
  }
}

__attribute__((target("avx2,fma"))) void RowsTimesLanesAvx2(const float* const* rows, int r0, int r1, int k,
                                                           const double* v, int lanes, double* out) {
  for (int r = r0; r < r1; ++r) {
    const float* x = rows[r];
    double* o = out + static_cast<std::size_t>(r - r0) * lanes;
    int l = 0;
    for (; l + 8 <= lanes; l += 8) {
      __m256d a = _mm256_setzero_pd(), b = _mm256_setzero_pd();
      for (int j = 0; j < k; ++j) {
        const __m256d xj = _mm256_set1_pd(static_cast<double>(x[j]));
        const double* vj = v + static_cast<std::size_t>(j) * lanes + l;
        a = _mm256_fmadd_pd(xj, _mm256_loadu_pd(vj), a);
        b = _mm256_fmadd_pd(xj, _mm256_loadu_pd(vj + 4), b);
      }
      _mm256_storeu_pd(o + l, a);
      _mm256_storeu_pd(o + l + 4, b);
    }
    for (; l < lanes; l += 4) {
      __m256d a = _mm256_setzero_pd();
      for (int j = 0; j < k; ++j)
        a = _mm256_fmadd_pd(_mm256_set1_pd(static_cast<double>(x[j])),
                            _mm256_loadu_pd(v + static_cast<std::size_t>(j) * lanes + l), a);
      _mm256_storeu_pd(o + l, a);
    }
  }
}
#endif

using AddRowsGram = void (*)(const double*, int, int, double*);

AddRowsGram RowsGramKernel() {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) return AddRowsGramAvx2;
#endif
  return AddRowsGramPortable;
}

// Rows of one group added to its part together.
constexpr int kGramRowsAtOnce = 4;

// A row's step of the passes below: part[j] += t * x[j] where part is
// given (the one form of a row's share of the products with a vector, so
// that the products alone and beside the Gram matrices agree: a product
// rounded, then added) and wide[j] = x[j] where wide is given.
void RowStepPortable(const float* x, double t, double* part, double* wide, int k) {
  if (part != nullptr)
    for (int j = 0; j < k; ++j) part[j] += t * x[j];
  if (wide != nullptr)
    for (int j = 0; j < k; ++j) wide[j] = x[j];
}

#if defined(__x86_64__)
// The same four columns at a time. Without fused multiply-adds in the
// target, no product and sum can be contracted into one rounding.
__attribute__((target("avx2"))) void RowStepAvx2(const float* x, double t, double* part, double* wide, int k) {
  const __m256d factor = _mm256_set1_pd(t);
  int j = 0;
  for (; j + 4 <= k; j += 4) {
    const __m256d cells = _mm256_cvtps_pd(_mm_loadu_ps(x + j));
    if (part != nullptr)
      _mm256_storeu_pd(part + j, _mm256_add_pd(_mm256_loadu_pd(part + j), _mm256_mul_pd(factor, cells)));
    if (wide != nullptr) _mm256_storeu_pd(wide + j, cells);
  }
  for (; j < k; ++j) {
    if (part != nullptr) part[j] += t * x[j];
    if (wide != nullptr) wide[j] = x[j];
  }
}
#endif

using RowStep = void (*)(const float*, double, double*, double*, int);

RowStep RowStepKernel() {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) return RowStepAvx2;
#endif
  return RowStepPortable;
}

}  // namespace

void NCColumnGramsByGroup(const float* const* rows, int n, int k, const int* groupOf, int groups, double* grams) {
  NCColumnGramsByGroupAndTimesVector(rows, n, k, groupOf, groups, grams, nullptr, nullptr);
}

void NCColumnGramsByGroupAndTimesVector(const float* const* rows, int n, int k, const int* groupOf, int groups,
                                        double* grams, const float* t, double* out) {
  const std::size_t square = static_cast<std::size_t>(k) * k;
  std::fill(grams, grams + square * static_cast<std::size_t>(std::max(groups, 0)), 0.0);
  const bool times = t != nullptr && out != nullptr;
  if (times) std::fill(out, out + std::max(k, 0), 0.0);
  if (n <= 0 || k <= 0 || groups <= 0) return;
  const int width = Padded(k);
  const std::size_t padded = static_cast<std::size_t>(width) * width;
  const std::size_t size = padded * static_cast<std::size_t>(groups);
  const int blockRows = GramBlockRows(n);
  const int blocks = (n + blockRows - 1) / blockRows;
  const AddRowsGram add = RowsGramKernel();
  const RowStep step = RowStepKernel();
  std::vector<double> parts(static_cast<std::size_t>(blocks) * size, 0.0);
  std::vector<double> timesParts(times ? static_cast<std::size_t>(blocks) * k : 0, 0.0);
  NCMultiThreading::RunTasks(blocks, [&](int b) {
    double* part = parts.data() + static_cast<std::size_t>(b) * size;
    double* timesPart = times ? timesParts.data() + static_cast<std::size_t>(b) * k : nullptr;
    const int r0 = b * blockRows;
    const int r1 = std::min(n, r0 + blockRows);
    // The rows are read in their order (a row's storage follows the one
    // before), each group's gathered four at a time.
    std::vector<double> x(static_cast<std::size_t>(groups) * kGramRowsAtOnce * width, 0.0);
    std::vector<int> held(static_cast<std::size_t>(groups), 0);
    for (int r = r0; r < r1; ++r) {
      const float* row = rows[r];
      const int g = groupOf != nullptr ? groupOf[r] : 0;
      if (g < 0 || g >= groups) {
        if (times) step(row, t[r], timesPart, nullptr, k);
        continue;
      }
      double* four = x.data() + static_cast<std::size_t>(g) * kGramRowsAtOnce * width;
      int& count = held[static_cast<std::size_t>(g)];
      double* to = four + static_cast<std::size_t>(count) * width;
      step(row, times ? t[r] : 0.0, timesPart, to, k);
      if (++count == kGramRowsAtOnce) {
        add(four, count, k, part + static_cast<std::size_t>(g) * padded);
        count = 0;
      }
    }
    for (int g = 0; g < groups; ++g)
      if (held[static_cast<std::size_t>(g)] > 0)
        add(x.data() + static_cast<std::size_t>(g) * kGramRowsAtOnce * width, held[static_cast<std::size_t>(g)], k,
            part + static_cast<std::size_t>(g) * padded);
  });
  for (int g = 0; g < groups; ++g) {
    double* m = grams + static_cast<std::size_t>(g) * square;
    for (int b = 0; b < blocks; ++b) {
      const double* part = parts.data() + static_cast<std::size_t>(b) * size + static_cast<std::size_t>(g) * padded;
      for (int i = 0; i < k; ++i)
        for (int j = 0; j <= i; ++j)
          m[static_cast<std::size_t>(i) * k + j] += part[static_cast<std::size_t>(i) * width + j];
    }
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < i; ++j) m[static_cast<std::size_t>(j) * k + i] = m[static_cast<std::size_t>(i) * k + j];
  }
  if (times)
    for (int b = 0; b < blocks; ++b)
      for (int j = 0; j < k; ++j) out[j] += timesParts[static_cast<std::size_t>(b) * k + static_cast<std::size_t>(j)];
}

void NCColumnsTimesVector(const float* const* rows, int n, int k, const float* t, double* out) {
  std::fill(out, out + std::max(k, 0), 0.0);
  if (n <= 0 || k <= 0) return;
  const int blockRows = GramBlockRows(n);
  const int blocks = (n + blockRows - 1) / blockRows;
  std::vector<double> parts(static_cast<std::size_t>(blocks) * k, 0.0);
  const RowStep step = RowStepKernel();
  NCMultiThreading::RunTasks(blocks, [&](int b) {
    double* part = parts.data() + static_cast<std::size_t>(b) * k;
    const int r1 = std::min(n, (b + 1) * blockRows);
    for (int r = b * blockRows; r < r1; ++r) step(rows[r], t[r], part, nullptr, k);
  });
  for (int b = 0; b < blocks; ++b)
    for (int j = 0; j < k; ++j) out[j] += parts[static_cast<std::size_t>(b) * k + static_cast<std::size_t>(j)];
}

void NCRowsTimesLanes(const float* const* rows, int r0, int r1, int k, const double* vectors, int lanes, double* out) {
  if (r1 <= r0 || lanes <= 0) return;
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    RowsTimesLanesAvx2(rows, r0, r1, k, vectors, lanes, out);
    return;
  }
#endif
  RowsTimesLanesPortable(rows, r0, r1, k, vectors, lanes, out);
}
