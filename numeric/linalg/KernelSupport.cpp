#include "numeric/linalg/KernelSupport.h"

#include <string>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/ncutil/NCError.h"

void NCThrowDimensionMismatch(const char* operation) {
  const std::string text = std::string(operation) + ": the dimensions of the operands do not agree";
  throw NCError(CString(text.c_str()));
}

namespace {

// The sixteen partial sums of NCDotCompleteFloat, pair by pair, then the
// elements after the last whole run of sixteen.
double FinishDot(const double (&pairs)[8][2], const float* a, const float* b, int i, int n) {
  double tail = 0.0;
  for (; i <= n; ++i) tail += static_cast<double>(a[i]) * b[i];
  double lane[2];
  for (int h = 0; h < 2; ++h)
    lane[h] = ((pairs[0][h] + pairs[1][h]) + (pairs[2][h] + pairs[3][h])) +
              ((pairs[4][h] + pairs[5][h]) + (pairs[6][h] + pairs[7][h]));
  return (lane[0] + lane[1]) + tail;
}

void AddScaledPortable(double* sums, const float* x, double factor, int n) {
#pragma omp simd
  for (int j = 0; j < n; ++j) sums[j] += factor * x[j];
}

#if defined(__x86_64__)
double DotSse2(const float* a, const float* b, int n) {
  __m128d s[8];
  for (__m128d& v : s) v = _mm_setzero_pd();
  int i = 1;
  for (; i + 15 <= n; i += 16) {
    for (int q = 0; q < 4; ++q) {
      const __m128 x = _mm_loadu_ps(a + i + 4 * q);
      const __m128 y = _mm_loadu_ps(b + i + 4 * q);
      s[2 * q] = _mm_add_pd(s[2 * q], _mm_mul_pd(_mm_cvtps_pd(x), _mm_cvtps_pd(y)));
      s[2 * q + 1] =
          _mm_add_pd(s[2 * q + 1], _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(x, x)), _mm_cvtps_pd(_mm_movehl_ps(y, y))));
    }
  }
  double pairs[8][2];
  for (int l = 0; l < 8; ++l) _mm_storeu_pd(pairs[l], s[l]);
  return FinishDot(pairs, a, b, i, n);
}

// Register q holds pairs 2q and 2q + 1.
__attribute__((target("avx2"))) double DotAvx2(const float* a, const float* b, int n) {
  __m256d s[4];
  for (__m256d& v : s) v = _mm256_setzero_pd();
  int i = 1;
  for (; i + 15 <= n; i += 16) {
    for (int q = 0; q < 4; ++q) {
      const __m256d x = _mm256_cvtps_pd(_mm_loadu_ps(a + i + 4 * q));
      const __m256d y = _mm256_cvtps_pd(_mm_loadu_ps(b + i + 4 * q));
      s[q] = _mm256_add_pd(s[q], _mm256_mul_pd(x, y));
    }
  }
  double pairs[8][2];
  for (int q = 0; q < 4; ++q) _mm256_storeu_pd(pairs[2 * q], s[q]);
  return FinishDot(pairs, a, b, i, n);
}

__attribute__((target("avx2"))) void AddScaledAvx2(double* sums, const float* x, double factor, int n) {
  const __m256d f = _mm256_set1_pd(factor);
  int j = 0;
  for (; j + 3 < n; j += 4) {
    const __m256d v = _mm256_cvtps_pd(_mm_loadu_ps(x + j));
    _mm256_storeu_pd(sums + j, _mm256_add_pd(_mm256_loadu_pd(sums + j), _mm256_mul_pd(f, v)));
  }
  for (; j < n; ++j) sums[j] += factor * x[j];
}

bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}
#endif

}  // namespace

double NCDotCompleteFloat(const float* a, const float* b, int n) {
#if defined(__x86_64__)
  return HasAvx2() ? DotAvx2(a, b, n) : DotSse2(a, b, n);
#else
  double pairs[8][2] = {};
  int i = 1;
  for (; i + 15 <= n; i += 16)
    for (int l = 0; l < 8; ++l)
      for (int h = 0; h < 2; ++h)
        pairs[l][h] += static_cast<double>(a[i + 2 * l + h]) * static_cast<double>(b[i + 2 * l + h]);
  return FinishDot(pairs, a, b, i, n);
#endif
}

void NCAddScaledFloat(double* sums, const float* x, double factor, int n) {
#if defined(__x86_64__)
  if (HasAvx2()) {
    AddScaledAvx2(sums, x, factor, n);
    return;
  }
#endif
  AddScaledPortable(sums, x, factor, n);
}
