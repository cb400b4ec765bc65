#include "numeric/linalg/FloatNipalsKernels.h"

#include "numeric/linalg/KernelSupport.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Columns a float lane sums before its sum goes into the double sums: 8
// products per lane of every 256 columns.
constexpr int kFloatDotRun = 256;
constexpr int kAhead = 512;  // elements a row is fetched ahead of its sums

// The portable forms: per position a float product added to a float sum
// of at most kFloatDotRun positions in thirty-two lanes, as the vector
// form sums them, then into a double sum.
double FloatDotPortable(const float* a, const float* b, int n) {
  double total = 0.0;
  for (int i = 1; i <= n; i += kFloatDotRun) {
    const int end = i + kFloatDotRun - 1 < n ? i + kFloatDotRun - 1 : n;
    float lane[32] = {};
    for (int j = i; j <= end; ++j) lane[(j - i) % 32] += a[j] * b[j];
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

// Four float sums (thirty-two lanes) into two double sums of four lanes.
__attribute__((target("avx2"))) inline void FlushRun(const __m256 (&f)[4], __m256d& lo, __m256d& hi) {
  const __m256 s = _mm256_add_ps(_mm256_add_ps(f[0], f[1]), _mm256_add_ps(f[2], f[3]));
  lo = _mm256_add_pd(lo, _mm256_cvtps_pd(_mm256_castps256_ps128(s)));
  hi = _mm256_add_pd(hi, _mm256_cvtps_pd(_mm256_extractf128_ps(s, 1)));
}

// One or two rows against a: thirty-two columns per step, in four float
// sums per row that go into double sums every kFloatDotRun columns; the
// columns after the last step of thirty-two in double.
template <int Rows>
__attribute__((target("avx2,fma"))) void FloatDotAvx2(const float* a, const float* const* b, int n, double* out,
                                                      const float* const* next) {
  __m256d lo[Rows], hi[Rows];
  for (int r = 0; r < Rows; ++r) lo[r] = hi[r] = _mm256_setzero_pd();
  int i = 1;
  while (i + 31 <= n) {
    __m256 f[Rows][4];
    for (int r = 0; r < Rows; ++r)
      for (int q = 0; q < 4; ++q) f[r][q] = _mm256_setzero_ps();
    const int end = i + kFloatDotRun <= n + 1 ? i + kFloatDotRun : n + 1;
    for (; i + 31 < end; i += 32) {
      for (int r = 0; r < Rows; ++r) {
        // The prefetch runs ahead within the row, then into the next rows.
        const int ahead = i + kAhead;
        if (ahead <= n)
          _mm_prefetch(reinterpret_cast<const char*>(b[r] + ahead), _MM_HINT_T0);
        else if (next != nullptr && ahead - n <= n)
          _mm_prefetch(reinterpret_cast<const char*>(next[r] + ahead - n), _MM_HINT_T0);
      }
      for (int q = 0; q < 4; ++q) {
        const __m256 x = _mm256_loadu_ps(a + i + 8 * q);
        for (int r = 0; r < Rows; ++r) f[r][q] = _mm256_fmadd_ps(x, _mm256_loadu_ps(b[r] + i + 8 * q), f[r][q]);
      }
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
                                                             int n) {
  const __m256 f0 = _mm256_set1_ps(f[0]), f1 = _mm256_set1_ps(f[1]), f2 = _mm256_set1_ps(f[2]),
               f3 = _mm256_set1_ps(f[3]);
  double* s = sums - 1;  // position j at index j, as in the rows
  int j = 1;
  for (; j + 7 <= n; j += 8) {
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

void NCFloatDot2(const float* a, const float* const b[2], int n, double out[2], const float* const next[2]) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    FloatDotAvx2<2>(a, b, n, out, next);
    return;
  }
#endif
  (void)next;
  for (int r = 0; r < 2; ++r) out[r] = FloatDotPortable(a, b[r], n);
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

void NCFloatAddScaled4(double* sums, const float* const x[4], const float f[4], int n) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    FloatAddScaled4Avx2(sums, x, f, n);
    return;
  }
#endif
  FloatAddScaled4Portable(sums, x, f, n);
}

void NCFloatAddScaled(double* sums, const float* x, float f, int n) {
  for (int j = 1; j <= n; ++j) sums[j - 1] += static_cast<double>(f * x[j]);
}
