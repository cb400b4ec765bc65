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

constexpr int kDotPrefetchAhead = 512;  // elements

// Register q holds pairs 2q and 2q + 1.
__attribute__((target("avx2"))) double DotAvx2(const float* a, const float* b, int n) {
  __m256d s[4];
  for (__m256d& v : s) v = _mm256_setzero_pd();
  int i = 1;
  for (; i + 15 <= n; i += 16) {
    if (i + kDotPrefetchAhead <= n) _mm_prefetch(reinterpret_cast<const char*>(b + i + kDotPrefetchAhead), _MM_HINT_T0);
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

__attribute__((target("avx2"))) void Dot2Avx2(const float* a, const float* const b[2], int n, double out[2]) {
  __m256d s0[4], s1[4];
  for (int q = 0; q < 4; ++q) s0[q] = s1[q] = _mm256_setzero_pd();
  const float* b0 = b[0];
  const float* b1 = b[1];
  int i = 1;
  for (; i + 15 <= n; i += 16) {
    // The rows come from memory, the loadings from the cache: asking for
    // the rows 2 KB ahead keeps the memory busy while this part is summed.
    if (i + kDotPrefetchAhead <= n) {
      _mm_prefetch(reinterpret_cast<const char*>(b0 + i + kDotPrefetchAhead), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(b1 + i + kDotPrefetchAhead), _MM_HINT_T0);
    }
    for (int q = 0; q < 4; ++q) {
      const __m256d x = _mm256_cvtps_pd(_mm_loadu_ps(a + i + 4 * q));
      s0[q] = _mm256_add_pd(s0[q], _mm256_mul_pd(x, _mm256_cvtps_pd(_mm_loadu_ps(b0 + i + 4 * q))));
      s1[q] = _mm256_add_pd(s1[q], _mm256_mul_pd(x, _mm256_cvtps_pd(_mm_loadu_ps(b1 + i + 4 * q))));
    }
  }
  double pairs0[8][2], pairs1[8][2];
  for (int q = 0; q < 4; ++q) {
    _mm256_storeu_pd(pairs0[2 * q], s0[q]);
    _mm256_storeu_pd(pairs1[2 * q], s1[q]);
  }
  out[0] = FinishDot(pairs0, a, b0, i, n);
  out[1] = FinishDot(pairs1, a, b1, i, n);
}

__attribute__((target("avx2"))) void AddScaled4Avx2(double* sums, const float* const x[4], const double factors[4],
                                                    int n) {
  const __m256d f0 = _mm256_set1_pd(factors[0]), f1 = _mm256_set1_pd(factors[1]);
  const __m256d f2 = _mm256_set1_pd(factors[2]), f3 = _mm256_set1_pd(factors[3]);
  const float *x0 = x[0], *x1 = x[1], *x2 = x[2], *x3 = x[3];
  int j = 0;
  for (; j + 3 < n; j += 4) {
    __m256d s = _mm256_loadu_pd(sums + j);
    s = _mm256_add_pd(s, _mm256_mul_pd(f0, _mm256_cvtps_pd(_mm_loadu_ps(x0 + j))));
    s = _mm256_add_pd(s, _mm256_mul_pd(f1, _mm256_cvtps_pd(_mm_loadu_ps(x1 + j))));
    s = _mm256_add_pd(s, _mm256_mul_pd(f2, _mm256_cvtps_pd(_mm_loadu_ps(x2 + j))));
    s = _mm256_add_pd(s, _mm256_mul_pd(f3, _mm256_cvtps_pd(_mm_loadu_ps(x3 + j))));
    _mm256_storeu_pd(sums + j, s);
  }
  for (; j < n; ++j) {
    double s = sums[j];
    s += factors[0] * x0[j];
    s += factors[1] * x1[j];
    s += factors[2] * x2[j];
    s += factors[3] * x3[j];
    sums[j] = s;
  }
}

bool AddInPlaceTail(float* x, float factor, const float* v, int j, int n) {
  bool odd = false;
  for (; j < n; ++j) {
    const float r = x[j] + factor * v[j];
    x[j] = r;
    odd |= (r == NCMisVal<float>) | !(r - r == 0.0f);
  }
  return odd;
}

__attribute__((target("avx2"))) bool AddInPlaceAvx2(float* x, float factor, const float* v, int n) {
  const __m256 f = _mm256_set1_ps(factor);
  const __m256 mis = _mm256_set1_ps(NCMisVal<float>);
  const __m256 zero = _mm256_setzero_ps();
  __m256 odd = _mm256_setzero_ps();
  int j = 0;
  for (; j + 7 < n; j += 8) {
    const __m256 r = _mm256_add_ps(_mm256_loadu_ps(x + j), _mm256_mul_ps(f, _mm256_loadu_ps(v + j)));
    _mm256_storeu_ps(x + j, r);
    // r - r is 0 unless r is infinite or not a number.
    odd = _mm256_or_ps(odd, _mm256_or_ps(_mm256_cmp_ps(r, mis, _CMP_EQ_OQ),
                                         _mm256_cmp_ps(_mm256_sub_ps(r, r), zero, _CMP_NEQ_UQ)));
  }
  return (_mm256_movemask_ps(odd) != 0) | AddInPlaceTail(x, factor, v, j, n);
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

void NCDotCompleteFloat2(const float* a, const float* const b[2], int n, double out[2]) {
#if defined(__x86_64__)
  if (HasAvx2()) {
    Dot2Avx2(a, b, n, out);
    return;
  }
#endif
  out[0] = NCDotCompleteFloat(a, b[0], n);
  out[1] = NCDotCompleteFloat(a, b[1], n);
}

void NCAddScaledFloat4(double* sums, const float* const x[4], const double factors[4], int n) {
#if defined(__x86_64__)
  if (HasAvx2()) {
    AddScaled4Avx2(sums, x, factors, n);
    return;
  }
#endif
  for (int r = 0; r < 4; ++r) NCAddScaledFloat(sums, x[r], factors[r], n);
}

bool NCAddScaledFloatInPlace(float* x, float factor, const float* v, int n) {
#if defined(__x86_64__)
  if (HasAvx2()) return AddInPlaceAvx2(x, factor, v, n);
#endif
  return AddInPlaceTail(x, factor, v, 0, n);
}
