#include "numeric/linalg/FloatNipalsKernels.h"

#include "numeric/linalg/KernelSupport.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Columns a float lane sums before its sum goes into the double sums: 16
// products per lane of every 256 columns.
constexpr int kFloatDotRun = 256;
constexpr int kAhead = 512;  // elements a row is fetched ahead of its sums
constexpr int kDotSums = 2;  // float sums of eight lanes per row

// The portable forms: per position a float product added to a float sum
// of at most kFloatDotRun positions in the lanes of the vector form, then
// into a double sum.
double FloatDotPortable(const float* a, const float* b, int n) {
  double total = 0.0;
  for (int i = 1; i <= n; i += kFloatDotRun) {
    const int end = i + kFloatDotRun - 1 < n ? i + kFloatDotRun - 1 : n;
    float lane[8 * kDotSums] = {};
    for (int j = i; j <= end; ++j) lane[(j - i) % (8 * kDotSums)] += a[j] * b[j];
    for (float v : lane) total += v;
  }
  return total;
}

void FloatAddScaled4Portable(double* sums, const float* const x[4], const float f[4], int n) {
  for (int j = 1; j <= n; ++j)
    sums[j - 1] += static_cast<double>(((f[0] * x[0][j] + f[1] * x[1][j]) + f[2] * x[2][j]) + f[3] * x[3][j]);
}

#if defined(__x86_64__)

__attribute__((target("avx2"))) inline double HorizontalSum(__m256d v) {
  const __m128d s = _mm_add_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
  return _mm_cvtsd_f64(_mm_add_sd(s, _mm_unpackhi_pd(s, s)));
}

// A row's float sums (kDotSums of eight lanes) into two double sums of
// four lanes.
__attribute__((target("avx2"))) inline void FlushRun(const __m256 (&f)[kDotSums], __m256d& lo, __m256d& hi) {
  __m256 s = f[0];
  for (int q = 1; q < kDotSums; ++q) s = _mm256_add_ps(s, f[q]);
  lo = _mm256_add_pd(lo, _mm256_cvtps_pd(_mm256_castps256_ps128(s)));
  hi = _mm256_add_pd(hi, _mm256_cvtps_pd(_mm256_extractf128_ps(s, 1)));
}

// Rows rows against a: 8 kDotSums columns per step, in kDotSums float sums
// per row that go into double sums every kFloatDotRun columns; the columns
// after the last whole step by eight, the last few in double. Every row is
// summed the same way whatever Rows is.
template <int Rows>
__attribute__((target("avx2,fma"))) void FloatDotAvx2(const float* a, const float* const* b, int n, double* out,
                                                      const float* const* next) {
  constexpr int step = 8 * kDotSums;
  __m256d lo[Rows], hi[Rows];
  for (int r = 0; r < Rows; ++r) lo[r] = hi[r] = _mm256_setzero_pd();
  int i = 1;
  while (i + step - 1 <= n) {
    __m256 f[Rows][kDotSums];
    for (int r = 0; r < Rows; ++r)
      for (int q = 0; q < kDotSums; ++q) f[r][q] = _mm256_setzero_ps();
    const int end = i + kFloatDotRun <= n + 1 ? i + kFloatDotRun : n + 1;
    for (; i + step - 1 < end; i += step) {
      for (int r = 0; r < Rows; ++r) {
        // The prefetch runs ahead within the row, then into the next rows.
        const int ahead = i + kAhead;
        if (ahead <= n)
          _mm_prefetch(reinterpret_cast<const char*>(b[r] + ahead), _MM_HINT_T0);
        else if (next != nullptr && ahead - n <= n)
          _mm_prefetch(reinterpret_cast<const char*>(next[r] + ahead - n), _MM_HINT_T0);
      }
      for (int q = 0; q < kDotSums; ++q) {
        const __m256 x = _mm256_loadu_ps(a + i + 8 * q);
        for (int r = 0; r < Rows; ++r) f[r][q] = _mm256_fmadd_ps(x, _mm256_loadu_ps(b[r] + i + 8 * q), f[r][q]);
      }
    }
    for (int r = 0; r < Rows; ++r) FlushRun(f[r], lo[r], hi[r]);
  }
  if (i + 7 <= n) {
    __m256 f[Rows][kDotSums];
    for (int r = 0; r < Rows; ++r)
      for (int q = 0; q < kDotSums; ++q) f[r][q] = _mm256_setzero_ps();
    for (; i + 7 <= n; i += 8) {
      const __m256 x = _mm256_loadu_ps(a + i);
      for (int r = 0; r < Rows; ++r) f[r][0] = _mm256_fmadd_ps(x, _mm256_loadu_ps(b[r] + i), f[r][0]);
    }
    for (int r = 0; r < Rows; ++r) FlushRun(f[r], lo[r], hi[r]);
  }
  for (int r = 0; r < Rows; ++r) {
    double tail = 0.0;
    for (int j = i; j <= n; ++j) tail += static_cast<double>(a[j]) * b[r][j];
    out[r] = HorizontalSum(_mm256_add_pd(lo[r], hi[r])) + tail;
  }
  _mm256_zeroupper();
}

__attribute__((target("avx2,fma"))) void FloatAddScaled4Avx2(double* sums, const float* const x[4], const float f[4],
                                                             int n, const float* const next[4]) {
  const __m256 f0 = _mm256_set1_ps(f[0]), f1 = _mm256_set1_ps(f[1]), f2 = _mm256_set1_ps(f[2]),
               f3 = _mm256_set1_ps(f[3]);
  double* s = sums - 1;  // position j at index j, as in the rows
  int j = 1;
  for (; j + 7 <= n; j += 8) {
    if (next != nullptr && (j & 15) == 1)
      for (int r = 0; r < 4; ++r) _mm_prefetch(reinterpret_cast<const char*>(next[r] + j), _MM_HINT_T0);
    __m256 v = _mm256_mul_ps(f0, _mm256_loadu_ps(x[0] + j));
    v = _mm256_fmadd_ps(f1, _mm256_loadu_ps(x[1] + j), v);
    v = _mm256_fmadd_ps(f2, _mm256_loadu_ps(x[2] + j), v);
    v = _mm256_fmadd_ps(f3, _mm256_loadu_ps(x[3] + j), v);
    _mm256_storeu_pd(s + j, _mm256_add_pd(_mm256_loadu_pd(s + j), _mm256_cvtps_pd(_mm256_castps256_ps128(v))));
    _mm256_storeu_pd(s + j + 4,
                     _mm256_add_pd(_mm256_loadu_pd(s + j + 4), _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1))));
  }
  _mm256_zeroupper();
  for (; j <= n; ++j)
    s[j] += static_cast<double>(((f[0] * x[0][j] + f[1] * x[1][j]) + f[2] * x[2][j]) + f[3] * x[3][j]);
}

#endif

}  // namespace

void NCFloatDot4(const float* a, const float* const b[4], int n, double out[4], const float* const next[4]) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    FloatDotAvx2<4>(a, b, n, out, next);
    return;
  }
#endif
  (void)next;
  for (int r = 0; r < 4; ++r) out[r] = FloatDotPortable(a, b[r], n);
}

double NCFloatDot(const float* a, const float* b, int n) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    double out;
    FloatDotAvx2<1>(a, &b, n, &out, nullptr);
    return out;
  }
#endif
  return FloatDotPortable(a, b, n);
}

void NCFloatAddScaled4(double* sums, const float* const x[4], const float f[4], int n, const float* const next[4]) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    FloatAddScaled4Avx2(sums, x, f, n, n < kAhead ? next : nullptr);
    return;
  }
#endif
  (void)next;
  FloatAddScaled4Portable(sums, x, f, n);
}

void NCFloatAddScaled(double* sums, const float* x, float f, int n) {
  for (int j = 1; j <= n; ++j) sums[j - 1] += static_cast<double>(f * x[j]);
}
