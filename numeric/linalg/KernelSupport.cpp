/*
 * Forms dot products, scaled additions and sums of squares over float data with the accumulation
 * in double. Most public functions ask NCCpuHasAvx2Fma and then run either an AVX2 kernel or a
 * plain (for one dot product SSE2) form. The dot product and pair sum kernels collect whole runs
 * of sixteen positions in sixteen partial sums and hand these, with the first unread position, to
 * a shared Finish function that adds the rest and folds the sums in one fixed order. Those
 * functions read positions 1 to n and leave element 0 alone, while the scaled additions, the
 * squares and the replacing of slots count from 0 to n - 1. The kernels keep no state between
 * calls; the one thing remembered is the answer about the processor.
 */
#include "numeric/linalg/KernelSupport.h"

#include <cmath>
#include <string>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "numeric/containers/MissingValue.h"
#include "platform/ncutil/NCError.h"

// Does not return: the message is the operation's name followed by the fixed text. The name goes
// into a std::string, so it must be a valid terminated string and not null.
void NCThrowDimensionMismatch(const char* operation) {
  const std::string text = std::string(operation) + ": the dimensions of the operands do not agree";
  throw NCError(CString(text.c_str()));
}

namespace {

// The sixteen partial sums of NCDotCompleteFloat, pair by pair, then the
// elements after the last whole run of sixteen. Kept out of line, so that
// every kernel finishes with the same code: inlined into a kernel built
// for fused multiply-add, the tail could be contracted there and not in
// another kernel.
template <typename A>
__attribute__((noinline)) double FinishDot(const double (&pairs)[8][2], const A* a, const float* b, int i, int n) {
  // For n = 20 the caller has summed positions 1 to 16 and passes i = 17, so the tail takes 17 to
  // 20. For n below 16 the partial sums are all zero and the tail is the whole result.
  double tail = 0.0;
  for (; i <= n; ++i) tail += static_cast<double>(a[i]) * b[i];
  double lane[2];
  // Lane 0 gathers the odd positions and lane 1 the even ones, since every run starts at an odd
  // index. Double addition is not associative, so another grouping here would change the last bits
  // of every dot product.
  for (int h = 0; h < 2; ++h)
    lane[h] = ((pairs[0][h] + pairs[1][h]) + (pairs[2][h] + pairs[3][h])) +
              ((pairs[4][h] + pairs[5][h]) + (pairs[6][h] + pairs[7][h]));
  return (lane[0] + lane[1]) + tail;
}

// The elements after the last whole run of sixteen of a masked sum.
template <typename A>
__attribute__((noinline)) double FinishMaskedDot(const double (&pairs)[8][2], const A* a, const std::uint32_t* mask,
                                                 const float* b, int i, int n) {
  double tail = 0.0;
  // A position whose mask is zero still multiplies a[i] by zero, so a must be finite there too: an
  // infinite or NaN a[i] would turn the sum into NaN.
  for (; i <= n; ++i) tail += static_cast<double>(a[i]) * (mask[i] != 0 ? b[i] : 0.0f);
  double lane[2];
  for (int h = 0; h < 2; ++h)
    lane[h] = ((pairs[0][h] + pairs[1][h]) + (pairs[2][h] + pairs[3][h])) +
              ((pairs[4][h] + pairs[5][h]) + (pairs[6][h] + pairs[7][h]));
  return (lane[0] + lane[1]) + tail;
}

// The lane sums of the masked kernels in plain code, in the lanes of the
// vector versions.
template <typename A>
double DotMaskedPortable(const A* a, const std::uint32_t* mask, const float* b, int n) {
  double pairs[8][2] = {};
  int i = 1;
  // A run is taken only if all sixteen positions exist. With n = 35 the runs start at 1 and 17,
  // and the loop stops at i = 33, leaving 33 to 35 to FinishMaskedDot.
  for (; i + 15 <= n; i += 16)
    for (int l = 0; l < 8; ++l)
      for (int h = 0; h < 2; ++h) {
        // Pair l holds positions 2l and 2l + 1 of the run: in the run from 17, l = 3 and h = 1
        // give position 24. The vector registers hold the same positions, which is what lets both
        // forms share the finish.
        const int at = i + 2 * l + h;
        pairs[l][h] += static_cast<double>(a[at]) * static_cast<double>(mask[at] != 0 ? b[at] : 0.0f);
      }
  return FinishMaskedDot(pairs, a, mask, b, i, n);
}

// The cells after the last whole block and the fixed order in which the
// lanes are added: one for the plain and the vector forms, so that both give
// the same bits.
void FinishMaskedPairs(const double (&c)[8][2], const double (&q)[8][2], const float* a, const std::uint32_t* mask,
                       const float* b, int i, int n, double& cross, double& pairs) {
  double crossTail = 0.0, pairsTail = 0.0;
  for (; i <= n; ++i) {
    // A cell counts only if the mask lets it through and b is not the missing marker. A cell left
    // out drops a as well, so pairs is the sum of squares of a over the counted cells only: with a
    // = 1, 2, 3 and b = 4, missing, 5 under a full mask, cross is 4 + 15 = 19 and pairs is 1 + 9 =
    // 10.
    const bool in = mask[i] != 0 && b[i] != NCMisVal<float>;
    const double x = in ? a[i] : 0.0f;
    crossTail += x * static_cast<double>(in ? b[i] : 0.0f);
    pairsTail += x * x;
  }
  double lane[2][2];
  for (int h = 0; h < 2; ++h) {
    lane[0][h] = ((c[0][h] + c[1][h]) + (c[2][h] + c[3][h])) + ((c[4][h] + c[5][h]) + (c[6][h] + c[7][h]));
    lane[1][h] = ((q[0][h] + q[1][h]) + (q[2][h] + q[3][h])) + ((q[4][h] + q[5][h]) + (q[6][h] + q[7][h]));
  }
  cross = (lane[0][0] + lane[0][1]) + crossTail;
  pairs = (lane[1][0] + lane[1][1]) + pairsTail;
}

// Overwrites cross and pairs rather than adding to them; for n of 0 both become 0. The test for a
// counted cell must stay the same as in FinishMaskedPairs, or a cell's treatment would depend on
// whether it falls in a run or in the tail.
void PairSumsMaskedPortable(const float* a, const std::uint32_t* mask, const float* b, int n, double& cross,
                            double& pairs) {
  double c[8][2] = {}, q[8][2] = {};
  int i = 1;
  const auto take = [&](int at) { return mask[at] != 0 && b[at] != NCMisVal<float>; };
  for (; i + 15 <= n; i += 16)
    for (int l = 0; l < 8; ++l)
      for (int h = 0; h < 2; ++h) {
        const int at = i + 2 * l + h;
        const bool in = take(at);
        const double x = in ? a[at] : 0.0f;
        c[l][h] += x * static_cast<double>(in ? b[at] : 0.0f);
        q[l][h] += x * x;
      }
  FinishMaskedPairs(c, q, a, mask, b, i, n, cross, pairs);
}

void AddScaledPortable(double* sums, const float* x, double factor, int n) {
#pragma omp simd
  for (int j = 0; j < n; ++j) sums[j] += factor * x[j];
}

#if defined(__x86_64__)
// Uses only SSE2, which every x86-64 processor has, so it needs no check before the call. Two
// doubles fit in a register, hence eight registers for the sixteen partial sums.
double DotSse2(const float* a, const float* b, int n) {
  __m128d s[8];
  for (__m128d& v : s) v = _mm_setzero_pd();
  int i = 1;
  for (; i + 15 <= n; i += 16) {
    for (int q = 0; q < 4; ++q) {
      // The loads are the unaligned kind because runs start at index 1, which need not lie on a
      // 16-byte boundary.
      const __m128 x = _mm_loadu_ps(a + i + 4 * q);
      const __m128 y = _mm_loadu_ps(b + i + 4 * q);
      s[2 * q] = _mm_add_pd(s[2 * q], _mm_mul_pd(_mm_cvtps_pd(x), _mm_cvtps_pd(y)));
      // The conversion widens only the two low floats of a register, so movehl first brings the
      // two high ones down. Register 2q thus gets positions i + 4q and i + 4q + 1, and register 2q
      // + 1 the two after them.
      s[2 * q + 1] =
          _mm_add_pd(s[2 * q + 1], _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(x, x)), _mm_cvtps_pd(_mm_movehl_ps(y, y))));
    }
  }
  double pairs[8][2];
  for (int l = 0; l < 8; ++l) _mm_storeu_pd(pairs[l], s[l]);
  return FinishDot(pairs, a, b, i, n);
}

// 512 floats are 2048 bytes. A run of sixteen floats is 64 bytes, one x86 cache line, so a single
// prefetch per run and row keeps pace with the reading.
constexpr int kDotPrefetchAhead = 512;  // elements

// A kernel that used the 256-bit registers clears their upper halves
// (_mm256_zeroupper) before its scalar tail: the compiler leaves that out
// of kernels ending in plain code, and while the upper halves stay in use
// every later SSE instruction of the thread waits on them, which made the
// scalar double-precision loops of the whole program (sums of squares,
// distances, statistics) run at a third of their speed.

// Register q holds pairs 2q and 2q + 1.
__attribute__((target("avx2,fma"))) double DotAvx2(const float* a, const float* b, int n) {
  __m256d s[4];
  for (__m256d& v : s) v = _mm256_setzero_pd();
  int i = 1;
  for (; i + 15 <= n; i += 16) {
    // The test keeps the prefetched address inside the row: with n = 1000 the last prefetch is at
    // i = 481, for element 993.
    if (i + kDotPrefetchAhead <= n) _mm_prefetch(reinterpret_cast<const char*>(b + i + kDotPrefetchAhead), _MM_HINT_T0);
    for (int q = 0; q < 4; ++q) {
      const __m256d x = _mm256_cvtps_pd(_mm_loadu_ps(a + i + 4 * q));
      const __m256d y = _mm256_cvtps_pd(_mm_loadu_ps(b + i + 4 * q));
      // The product of two floats has at most 48 significant bits and is exact in double. The
      // fused step therefore rounds just as a multiplication followed by an addition does, and
      // this kernel gives the same bits as DotSse2 and the plain loop.
      s[q] = _mm256_fmadd_pd(x, y, s[q]);
    }
  }
  double pairs[8][2];
  // Each store writes four doubles and runs on from one pair into the next: q = 1 fills pairs[2]
  // and pairs[3]. This relies on the rows of pairs lying one after another in memory.
  for (int q = 0; q < 4; ++q) _mm256_storeu_pd(pairs[2 * q], s[q]);
  _mm256_zeroupper();
  return FinishDot(pairs, a, b, i, n);
}

__attribute__((target("avx2,fma"))) void AddScaledAvx2(double* sums, const float* x, double factor, int n) {
  const __m256d f = _mm256_set1_pd(factor);
  int j = 0;
  for (; j + 3 < n; j += 4) {
    const __m256d v = _mm256_cvtps_pd(_mm_loadu_ps(x + j));
    _mm256_storeu_pd(sums + j, _mm256_fmadd_pd(f, v, _mm256_loadu_pd(sums + j)));
  }
  // The remaining positions use std::fma because factor is a full double and its product with a
  // float is in general not exact. A plain multiplication and addition would round twice, and a
  // position's result would then depend on whether it falls in a group of four. With n = 10 the
  // vector loop does 0 to 7 and this one 8 and 9.
  for (; j < n; ++j) sums[j] = std::fma(factor, static_cast<double>(x[j]), sums[j]);
}

// The prefetches of a two-row kernel at position i: 2 KB ahead in the
// rows, running on into the next two rows near their end.
inline void PrefetchRowsAhead(const float* b0, const float* b1, const float* const next[2], int i, int n) {
  if (i + kDotPrefetchAhead <= n) {
    _mm_prefetch(reinterpret_cast<const char*>(b0 + i + kDotPrefetchAhead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(b1 + i + kDotPrefetchAhead), _MM_HINT_T0);
  } else if (next != nullptr) {
    // Past the end of the current rows the distance carries over into the next two: with n = 1000
    // and i = 497, at is 497 + 512 - 1000 = 9. For rows much shorter than the distance, at lies
    // beyond n and nothing is requested.
    const int at = i + kDotPrefetchAhead - n;
    if (at <= n) {
      _mm_prefetch(reinterpret_cast<const char*>(next[0] + at), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(next[1] + at), _MM_HINT_T0);
    }
  }
}

// Four elements of a in double precision.
__attribute__((target("avx2"))) inline __m256d LoadAsDouble(const float* a) { return _mm256_cvtps_pd(_mm_loadu_ps(a)); }
// The two overloads let one kernel template take a in either precision; this one reads four
// doubles and converts nothing.
__attribute__((target("avx2"))) inline __m256d LoadAsDouble(const double* a) { return _mm256_loadu_pd(a); }

// Both rows are summed against a single load of a, each in its own registers. With a float a, each
// result has the same bits as DotAvx2 gives for that row alone. next serves only the prefetches
// and may be null.
template <typename A>
__attribute__((target("avx2,fma"))) void Dot2Avx2(const A* a, const float* const b[2], int n, double out[2],
                                                  const float* const next[2]) {
  __m256d s0[4], s1[4];
  for (int q = 0; q < 4; ++q) s0[q] = s1[q] = _mm256_setzero_pd();
  const float* b0 = b[0];
  const float* b1 = b[1];
  int i = 1;
  for (; i + 15 <= n; i += 16) {
    // The rows come from memory, the loadings from the cache: asking for
    // the rows 2 KB ahead keeps the memory busy while this part is summed.
    PrefetchRowsAhead(b0, b1, next, i, n);
    // If a is double, the product with a float is no longer exact in general, so the fused step,
    // which rounds once, can differ in the last bit from the plain form, which rounds twice.
    for (int q = 0; q < 4; ++q) {
      const __m256d x = LoadAsDouble(a + i + 4 * q);
      s0[q] = _mm256_fmadd_pd(x, _mm256_cvtps_pd(_mm_loadu_ps(b0 + i + 4 * q)), s0[q]);
      s1[q] = _mm256_fmadd_pd(x, _mm256_cvtps_pd(_mm_loadu_ps(b1 + i + 4 * q)), s1[q]);
    }
  }
  double pairs0[8][2], pairs1[8][2];
  for (int q = 0; q < 4; ++q) {
    _mm256_storeu_pd(pairs0[2 * q], s0[q]);
    _mm256_storeu_pd(pairs1[2 * q], s1[q]);
  }
  _mm256_zeroupper();
  // Both rows finish from the same i, as they went through the runs together.
  out[0] = FinishDot(pairs0, a, b0, i, n);
  out[1] = FinishDot(pairs1, a, b1, i, n);
}

// Equivalent to four calls of AddScaledAvx2 in the order 0 to 3, but each sum is loaded and stored
// once instead of four times. None of the rows may overlap sums.
__attribute__((target("avx2,fma"))) void AddScaled4Avx2(double* sums, const float* const x[4], const double factors[4],
                                                    int n) {
  const __m256d f0 = _mm256_set1_pd(factors[0]), f1 = _mm256_set1_pd(factors[1]);
  const __m256d f2 = _mm256_set1_pd(factors[2]), f3 = _mm256_set1_pd(factors[3]);
  const float *x0 = x[0], *x1 = x[1], *x2 = x[2], *x3 = x[3];
  int j = 0;
  for (; j + 3 < n; j += 4) {
    __m256d s = _mm256_loadu_pd(sums + j);
    s = _mm256_fmadd_pd(f0, _mm256_cvtps_pd(_mm_loadu_ps(x0 + j)), s);
    s = _mm256_fmadd_pd(f1, _mm256_cvtps_pd(_mm_loadu_ps(x1 + j)), s);
    s = _mm256_fmadd_pd(f2, _mm256_cvtps_pd(_mm_loadu_ps(x2 + j)), s);
    s = _mm256_fmadd_pd(f3, _mm256_cvtps_pd(_mm_loadu_ps(x3 + j)), s);
    _mm256_storeu_pd(sums + j, s);
  }
  // Keeps the vector loop's order of factors and its single rounding per step, so that a position
  // gets the same bits in either loop.
  for (; j < n; ++j) {
    double s = sums[j];
    s = std::fma(factors[0], static_cast<double>(x0[j]), s);
    s = std::fma(factors[1], static_cast<double>(x1[j]), s);
    s = std::fma(factors[2], static_cast<double>(x2[j]), s);
    s = std::fma(factors[3], static_cast<double>(x3[j]), s);
    sums[j] = s;
  }
}

// Does without fused multiply-add: the square of a float is exact in double, so only the addition
// rounds and the result matches the plain loop bit for bit.
__attribute__((target("avx2"))) void AddSquaresAvx2(double* sums, const float* x, int n) {
  int j = 0;
  for (; j + 3 < n; j += 4) {
    const __m256d v = _mm256_cvtps_pd(_mm_loadu_ps(x + j));
    _mm256_storeu_pd(sums + j, _mm256_add_pd(_mm256_loadu_pd(sums + j), _mm256_mul_pd(v, v)));
  }
  for (; j < n; ++j) sums[j] += static_cast<double>(x[j]) * x[j];
}

// sums[j] += x[r][j]^2 for r = 0 .. count - 1 in that order, four rows at
// a time, each position's sum read and written once for all four.
__attribute__((target("avx2"))) void AddColumnSquaresAvx2(double* sums, const float* const* x, int count, int n) {
  // With count = 10, rows 0 to 7 go in two groups of four and rows 8 and 9 singly at the end. Rows
  // reach each position in ascending order either way, so the grouping does not change the bits.
  int r = 0;
  for (; r + 3 < count; r += 4) {
    const float* const* rows = x + r;
    int j = 0;
    for (; j + 3 < n; j += 4) {
      __m256d column = _mm256_loadu_pd(sums + j);
      for (int q = 0; q < 4; ++q) {
        const __m256d v = _mm256_cvtps_pd(_mm_loadu_ps(rows[q] + j));
        column = _mm256_add_pd(column, _mm256_mul_pd(v, v));
      }
      _mm256_storeu_pd(sums + j, column);
    }
    // Runs over the rows inside each position, so the leftover positions also add the rows in
    // ascending order.
    for (; j < n; ++j)
      for (int q = 0; q < 4; ++q) sums[j] += static_cast<double>(rows[q][j]) * rows[q][j];
  }
  for (; r < count; ++r) AddSquaresAvx2(sums, x[r], n);
}

// The squares of four rows at positions j..j+3, in double precision.
__attribute__((target("avx2"))) inline void SquaresOfFour(const float* const x[4], int j, __m256d sq[4]) {
  for (int r = 0; r < 4; ++r) {
    const __m256d v = _mm256_cvtps_pd(_mm_loadu_ps(x[r] + j));
    sq[r] = _mm256_mul_pd(v, v);
  }
}

// acc (lane r: row r) += the squares of positions j, j+1, j+2, j+3 in that
// order: the rows' squares turned so that each lane holds one row.
__attribute__((target("avx2"))) inline __m256d AddTurned(__m256d acc, const __m256d sq[4]) {
  // After the unpacking, t0 holds positions j and j + 2 of rows 0 and 1, and t1 their positions j
  // + 1 and j + 3; t2 and t3 hold the same for rows 2 and 3.
  const __m256d t0 = _mm256_unpacklo_pd(sq[0], sq[1]);
  const __m256d t1 = _mm256_unpackhi_pd(sq[0], sq[1]);
  const __m256d t2 = _mm256_unpacklo_pd(sq[2], sq[3]);
  const __m256d t3 = _mm256_unpackhi_pd(sq[2], sq[3]);
  // Selector 0x20 joins the two low halves and 0x31 the two high ones, so the four additions take
  // positions j, j + 1, j + 2 and j + 3. Swapping them would break the left-to-right order that
  // the plain loop over a row follows.
  acc = _mm256_add_pd(acc, _mm256_permute2f128_pd(t0, t2, 0x20));
  acc = _mm256_add_pd(acc, _mm256_permute2f128_pd(t1, t3, 0x20));
  acc = _mm256_add_pd(acc, _mm256_permute2f128_pd(t0, t2, 0x31));
  return _mm256_add_pd(acc, _mm256_permute2f128_pd(t1, t3, 0x31));
}

// RowAndColumnSquares for 4 * Q rows: Q lanes of four rows each run their
// own chain of additions, so that the rows' sums do not wait on one another.
template <int Q>
__attribute__((target("avx2"))) void RowAndColumnSquaresAvx2(const float* const* x, int n, double* rowSS,
                                                            double* columnSS) {
  // Lane r of acc[q] is the running sum of row 4q + r: with Q = 4, row 9 is lane 1 of acc[2].
  __m256d acc[Q];
  for (__m256d& a : acc) a = _mm256_setzero_pd();
  int j = 0;
  for (; j + 3 < n; j += 4) {
    // Without columnSS the zero register is only a placeholder and is never stored. With it, the
    // rows are added to the existing column sums in ascending order.
    __m256d column = columnSS != nullptr ? _mm256_loadu_pd(columnSS + j) : _mm256_setzero_pd();
    for (int q = 0; q < Q; ++q) {
      __m256d sq[4];
      SquaresOfFour(x + 4 * q, j, sq);
      if (columnSS != nullptr)
        for (int r = 0; r < 4; ++r) column = _mm256_add_pd(column, sq[r]);
      acc[q] = AddTurned(acc[q], sq);
    }
    if (columnSS != nullptr) _mm256_storeu_pd(columnSS + j, column);
  }
  double sums[4 * Q];
  for (int q = 0; q < Q; ++q) _mm256_storeu_pd(sums + 4 * q, acc[q]);
  _mm256_zeroupper();
  // Each row's sum goes on from where its lane stopped, so it remains one left-to-right sum over 0
  // to n - 1, with the same bits as the scalar loop. rowSS is overwritten, whereas columnSS is
  // added to.
  for (int r = 0; r < 4 * Q; ++r) {
    double s = sums[r];
    for (int k = j; k < n; ++k) s += static_cast<double>(x[r][k]) * x[r][k];
    rowSS[r] = s;
  }
  if (columnSS != nullptr)
    for (int k = j; k < n; ++k)
      for (int r = 0; r < 4 * Q; ++r) columnSS[k] += static_cast<double>(x[r][k]) * x[r][k];
}

// The mask words are used as bit patterns: all ones keeps a float and zero turns it into 0. Any
// other nonzero word would keep only some of the bits here, while the plain forms test for
// nonzero, so the words must be 0 or all ones for both to agree.
inline __m128 MaskAt(const std::uint32_t* mask, int i) {
  return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i)));
}

__attribute__((target("avx2,fma"))) double DotMaskedAvx2(const float* a, const std::uint32_t* mask, const float* b,
                                                     int n) {
  __m256d s[4];
  for (__m256d& v : s) v = _mm256_setzero_pd();
  int i = 1;
  for (; i + 15 <= n; i += 16) {
    if (i + kDotPrefetchAhead <= n) _mm_prefetch(reinterpret_cast<const char*>(b + i + kDotPrefetchAhead), _MM_HINT_T0);
    for (int q = 0; q < 4; ++q) {
      const __m256d x = _mm256_cvtps_pd(_mm_loadu_ps(a + i + 4 * q));
      // The mask is applied before widening, while one 32-bit mask word still matches one 32-bit
      // float.
      const __m256d y = _mm256_cvtps_pd(_mm_and_ps(_mm_loadu_ps(b + i + 4 * q), MaskAt(mask, i + 4 * q)));
      s[q] = _mm256_fmadd_pd(x, y, s[q]);
    }
  }
  double pairs[8][2];
  for (int q = 0; q < 4; ++q) _mm256_storeu_pd(pairs[2 * q], s[q]);
  _mm256_zeroupper();
  return FinishMaskedDot(pairs, a, mask, b, i, n);
}

template <typename A>
__attribute__((target("avx2,fma"))) void DotMasked2Avx2(const A* a, const std::uint32_t* mask,
                                                    const float* const b[2], int n, double out[2],
                                                    const float* const next[2]) {
  __m256d s0[4], s1[4];
  for (int q = 0; q < 4; ++q) s0[q] = s1[q] = _mm256_setzero_pd();
  const float* b0 = b[0];
  const float* b1 = b[1];
  int i = 1;
  for (; i + 15 <= n; i += 16) {
    PrefetchRowsAhead(b0, b1, next, i, n);
    for (int q = 0; q < 4; ++q) {
      // One mask serves both rows, so it is loaded once for each four positions.
      const __m128 m = MaskAt(mask, i + 4 * q);
      const __m256d x = LoadAsDouble(a + i + 4 * q);
      const __m256d y0 = _mm256_cvtps_pd(_mm_and_ps(_mm_loadu_ps(b0 + i + 4 * q), m));
      const __m256d y1 = _mm256_cvtps_pd(_mm_and_ps(_mm_loadu_ps(b1 + i + 4 * q), m));
      s0[q] = _mm256_fmadd_pd(x, y0, s0[q]);
      s1[q] = _mm256_fmadd_pd(x, y1, s1[q]);
    }
  }
  double pairs0[8][2], pairs1[8][2];
  for (int q = 0; q < 4; ++q) {
    _mm256_storeu_pd(pairs0[2 * q], s0[q]);
    _mm256_storeu_pd(pairs1[2 * q], s1[q]);
  }
  _mm256_zeroupper();
  out[0] = FinishMaskedDot(pairs0, a, mask, b0, i, n);
  out[1] = FinishMaskedDot(pairs1, a, mask, b1, i, n);
}

__attribute__((target("avx2"))) void PairSumsMaskedAvx2(const float* a, const std::uint32_t* mask, const float* b,
                                                        int n, double& cross, double& pairs) {
  __m256d c[4], q2[4];
  for (int q = 0; q < 4; ++q) c[q] = q2[q] = _mm256_setzero_pd();
  const __m128 mis = _mm_set1_ps(NCMisVal<float>);
  int i = 1;
  for (; i + 15 <= n; i += 16) {
    for (int q = 0; q < 4; ++q) {
      const __m128 y = _mm_loadu_ps(b + i + 4 * q);
      // Unordered compare: a cell that is not a number is present, as in
      // the plain test against the marker.
      const __m128 m = _mm_and_ps(MaskAt(mask, i + 4 * q), _mm_cmpneq_ps(y, mis));
      // Clearing a with the same mask as b keeps the left-out cells out of the sum of squares, not
      // just out of the cross sum. Products of floats are exact in double, so the separate
      // multiplication and addition match the plain form.
      const __m256d x = _mm256_cvtps_pd(_mm_and_ps(_mm_loadu_ps(a + i + 4 * q), m));
      c[q] = _mm256_add_pd(c[q], _mm256_mul_pd(x, _mm256_cvtps_pd(_mm_and_ps(y, m))));
      q2[q] = _mm256_add_pd(q2[q], _mm256_mul_pd(x, x));
    }
  }
  double cl[8][2], ql[8][2];
  for (int q = 0; q < 4; ++q) {
    _mm256_storeu_pd(cl[2 * q], c[q]);
    _mm256_storeu_pd(ql[2 * q], q2[q]);
  }
  _mm256_zeroupper();
  FinishMaskedPairs(cl, ql, a, mask, b, i, n, cross, pairs);
}

// Dot2Avx2 and DotMasked2Avx2 with the two row additions of add in the same
// sweep (NCRowsToAdd); the dot products are formed exactly as there.
template <bool Masked>
__attribute__((target("avx2,fma"))) void Dot2AndAddAvx2(const double* a, const std::uint32_t* mask,
                                                        const float* const b[2], int n, double out[2],
                                                        const float* const next[2], const NCRowsToAdd& add) {
  __m256d s0[4], s1[4];
  for (int q = 0; q < 4; ++q) s0[q] = s1[q] = _mm256_setzero_pd();
  const float* b0 = b[0];
  const float* b1 = b[1];
  double* sums = add.sums - 1;  // position j at index j, as in the rows
  const float* r0 = add.rows[0];
  const float* r1 = add.rows[1];
  const __m256d f0 = _mm256_set1_pd(add.factors[0]);
  const __m256d f1 = _mm256_set1_pd(add.factors[1]);
  int i = 1;
  for (; i + 15 <= n; i += 16) {
    PrefetchRowsAhead(b0, b1, next, i, n);
    for (int q = 0; q < 4; ++q) {
      const __m256d x = LoadAsDouble(a + i + 4 * q);
      __m128 y0 = _mm_loadu_ps(b0 + i + 4 * q);
      __m128 y1 = _mm_loadu_ps(b1 + i + 4 * q);
      // In the unmasked instantiation this block is not compiled in, which is why its caller can
      // pass a null mask.
      if constexpr (Masked) {
        const __m128 m = MaskAt(mask, i + 4 * q);
        y0 = _mm_and_ps(y0, m);
        y1 = _mm_and_ps(y1, m);
      }
      s0[q] = _mm256_fmadd_pd(x, _mm256_cvtps_pd(y0), s0[q]);
      s1[q] = _mm256_fmadd_pd(x, _mm256_cvtps_pd(y1), s1[q]);
    }
    // The additions follow the run's dot products and cover the same sixteen positions, so one
    // index drives both and each sum is loaded and stored once for the two rows.
    for (int q = 0; q < 4; ++q) {
      __m256d s = _mm256_loadu_pd(sums + i + 4 * q);
      s = _mm256_fmadd_pd(f0, LoadAsDouble(r0 + i + 4 * q), s);
      s = _mm256_fmadd_pd(f1, LoadAsDouble(r1 + i + 4 * q), s);
      _mm256_storeu_pd(sums + i + 4 * q, s);
    }
  }
  // Uses its own index because the Finish functions below still need i as the first position not
  // yet in the dot products. They read a after this loop has written to sums, so a must not share
  // memory with sums.
  for (int j = i; j <= n; ++j) {
    double s = sums[j];
    s = std::fma(add.factors[0], static_cast<double>(r0[j]), s);
    s = std::fma(add.factors[1], static_cast<double>(r1[j]), s);
    sums[j] = s;
  }
  double pairs0[8][2], pairs1[8][2];
  for (int q = 0; q < 4; ++q) {
    _mm256_storeu_pd(pairs0[2 * q], s0[q]);
    _mm256_storeu_pd(pairs1[2 * q], s1[q]);
  }
  _mm256_zeroupper();
  if constexpr (Masked) {
    out[0] = FinishMaskedDot(pairs0, a, mask, b0, i, n);
    out[1] = FinishMaskedDot(pairs1, a, mask, b1, i, n);
  } else {
    out[0] = FinishDot(pairs0, a, b0, i, n);
    out[1] = FinishDot(pairs1, a, b1, i, n);
  }
}

// Adds in float and returns true if any new value equals the missing marker, is infinite or is not
// a number. The new values are stored in every case, so on true x has already changed.
bool AddInPlaceTail(float* x, float factor, const float* v, int j, int n) {
  bool odd = false;
  for (; j < n; ++j) {
    const float r = x[j] + factor * v[j];
    x[j] = r;
    // For an infinite or NaN r, r - r is NaN and the comparison with 0 fails. The single bars
    // evaluate both tests without a branch.
    odd |= (r == NCMisVal<float>) | !(r - r == 0.0f);
  }
  return odd;
}

// Multiplies and adds in two steps, as the tail does. A float product is usually rounded, so a
// fused step here could give other bits than the tail.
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
  // The single bar matters: the tail also updates the last elements, and a short-circuiting ||
  // would skip it once the vector part had found an odd value.
  return (_mm256_movemask_ps(odd) != 0) | AddInPlaceTail(x, factor, v, j, n);
}

#endif

}  // namespace

// Returns 0 for n of 0. All forms use the same sixteen partial sums and exact products, so the
// result does not depend on which one runs.
double NCDotCompleteFloat(const float* a, const float* b, int n) {
#if defined(__x86_64__)
  return NCCpuHasAvx2Fma() ? DotAvx2(a, b, n) : DotSse2(a, b, n);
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

// Adds to what sums already holds. The AVX2 form rounds once per element and the plain form
// generally twice, so the last bits can differ between processors.
void NCAddScaledFloat(double* sums, const float* x, double factor, int n) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    AddScaledAvx2(sums, x, factor, n);
    return;
  }
#endif
  AddScaledPortable(sums, x, factor, n);
}

namespace {

// a'b in the order of NCDotCompleteFloat, in plain code.
template <typename A>
double DotPortable(const A* a, const float* b, int n) {
  double pairs[8][2] = {};
  int i = 1;
  for (; i + 15 <= n; i += 16)
    for (int l = 0; l < 8; ++l)
      for (int h = 0; h < 2; ++h)
        pairs[l][h] += static_cast<double>(a[i + 2 * l + h]) * static_cast<double>(b[i + 2 * l + h]);
  return FinishDot(pairs, a, b, i, n);
}

}  // namespace

// next may be null; it only steers prefetching and has no effect on the results. The plain form
// ignores it.
void NCDotCompleteFloat2(const double* a, const float* const b[2], int n, double out[2], const float* const next[2]) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    Dot2Avx2(a, b, n, out, next);
    return;
  }
#endif
  (void)next;
  out[0] = DotPortable(a, b[0], n);
  out[1] = DotPortable(a, b[1], n);
}

// The two masked dot products of either overload, vector or plain.
template <typename A>
void DotMasked2(const A* a, const std::uint32_t* mask, const float* const b[2], int n, double out[2],
                const float* const next[2]) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    DotMasked2Avx2(a, mask, b, n, out, next);
    return;
  }
#endif
  (void)next;
  out[0] = DotMaskedPortable(a, mask, b[0], n);
  out[1] = DotMaskedPortable(a, mask, b[1], n);
}

void NCDotMaskedFloat2(const double* a, const std::uint32_t* mask, const float* const b[2], int n, double out[2],
                       const float* const next[2]) {
  DotMasked2(a, mask, b, n, out, next);
}

// The fallback calls the one-row function, so here too each result equals that of
// NCDotCompleteFloat for its row.
void NCDotCompleteFloat2(const float* a, const float* const b[2], int n, double out[2], const float* const next[2]) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    Dot2Avx2(a, b, n, out, next);
    return;
  }
#endif
  (void)next;
  out[0] = NCDotCompleteFloat(a, b[0], n);
  out[1] = NCDotCompleteFloat(a, b[1], n);
}

void NCAddSquaresFloat(double* sums, const float* x, int n) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    AddSquaresAvx2(sums, x, n);
    return;
  }
#endif
  for (int j = 0; j < n; ++j) sums[j] += static_cast<double>(x[j]) * x[j];
}


// Adds to sums without clearing them. Both forms take the rows in ascending order at every
// position, which keeps the bits the same.
void NCAddColumnSquaresFloat(double* sums, const float* const* x, int count, int n) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    AddColumnSquaresAvx2(sums, x, count, n);
    return;
  }
#endif
  for (int r = 0; r < count; ++r)
    for (int j = 0; j < n; ++j) sums[j] += static_cast<double>(x[r][j]) * x[r][j];
}

void NCRowAndColumnSquaresFloat(const float* const* x, int count, int n, double* rowSS, double* columnSS) {
  int r = 0;
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    // With count = 23, sixteen rows go in one call, the next four in another and rows 20 to 22
    // through the scalar loop. The rows stay in ascending order throughout, as the column sums
    // need.
    for (; r + 15 < count; r += 16) RowAndColumnSquaresAvx2<4>(x + r, n, rowSS + r, columnSS);
    for (; r + 3 < count; r += 4) RowAndColumnSquaresAvx2<1>(x + r, n, rowSS + r, columnSS);
  }
#endif
  // Does all the rows if the AVX2 path was not taken. columnSS may be null, and then only the row
  // sums are formed.
  for (; r < count; ++r) {
    double s = 0.0;
    for (int k = 0; k < n; ++k) s += static_cast<double>(x[r][k]) * x[r][k];
    rowSS[r] = s;
    if (columnSS != nullptr)
      for (int k = 0; k < n; ++k) columnSS[k] += static_cast<double>(x[r][k]) * x[r][k];
  }
}
void NCAddScaledFloat4(double* sums, const float* const x[4], const double factors[4], int n) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    AddScaled4Avx2(sums, x, factors, n);
    return;
  }
#endif
  // Takes the rows in the order in which the AVX2 kernel chains them.
  for (int r = 0; r < 4; ++r) NCAddScaledFloat(sums, x[r], factors[r], n);
}

// A true result reports a value that is the missing marker, infinite or not a number; x has been
// updated by then.
bool NCAddScaledFloatInPlace(float* x, float factor, const float* v, int n) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) return AddInPlaceAvx2(x, factor, v, n);
#endif
  return AddInPlaceTail(x, factor, v, 0, n);
}

double NCDotMaskedFloat(const float* a, const std::uint32_t* mask, const float* b, int n) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) return DotMaskedAvx2(a, mask, b, n);
#endif
  return DotMaskedPortable(a, mask, b, n);
}

void NCDotMaskedFloat2(const float* a, const std::uint32_t* mask, const float* const b[2], int n, double out[2],
                       const float* const next[2]) {
  DotMasked2(a, mask, b, n, out, next);
}

void NCPairSumsMaskedFloat(const float* a, const std::uint32_t* mask, const float* b, int n, double& cross,
                           double& pairs) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    PairSumsMaskedAvx2(a, mask, b, n, cross, pairs);
    return;
  }
#endif
  PairSumsMaskedPortable(a, mask, b, n, cross, pairs);
}

void NCDotCompleteFloat2AndAdd(const double* a, const float* const b[2], int n, double out[2],
                               const float* const next[2], const NCRowsToAdd& add) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    Dot2AndAddAvx2<false>(a, nullptr, b, n, out, next, add);
    return;
  }
#endif
  NCDotCompleteFloat2(a, b, n, out, next);
  // The rows hold their first value at index 1 but add.sums at index 0. NCAddScaledFloat counts
  // both from 0, so the row pointer is moved on by one.
  for (int r = 0; r < 2; ++r) NCAddScaledFloat(add.sums, add.rows[r] + 1, add.factors[r], n);
}

void NCDotMaskedFloat2AndAdd(const double* a, const std::uint32_t* mask, const float* const b[2], int n,
                             double out[2], const float* const next[2], const NCRowsToAdd& add) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    Dot2AndAddAvx2<true>(a, mask, b, n, out, next, add);
    return;
  }
#endif
  // The mask applies to the dot products only; the two row additions take every position.
  NCDotMaskedFloat2(a, mask, b, n, out, next);
  for (int r = 0; r < 2; ++r) NCAddScaledFloat(add.sums, add.rows[r] + 1, add.factors[r], n);
}

namespace {

int ReplaceCountingTail(float* slots, const float* values, int* counts, int k, int n) {
  int change = 0;
  for (; k < n; ++k) {
    // The difference is +1 if a missing value replaces a present one, -1 for the reverse and 0
    // otherwise: a missing slot that receives 2.5 gives 0 - 1 = -1. The old slot must be read
    // here, before it is overwritten below.
    const int d = (values[k] == NCMisVal<float> ? 1 : 0) - (slots[k] == NCMisVal<float> ? 1 : 0);
    counts[k] += d;
    change += d;
    slots[k] = values[k];
  }
  return change;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) int ReplaceCountingAvx2(float* slots, const float* values, int* counts, int n) {
  const __m256 mis = _mm256_set1_ps(NCMisVal<float>);
  __m256i change = _mm256_setzero_si256();
  int k = 0;
  for (; k + 7 < n; k += 8) {
    const __m256 fresh = _mm256_loadu_ps(values + k);
    // All ones (-1) where missing: the count changes by old - new.
    const __m256i wasMissing = _mm256_castps_si256(_mm256_cmp_ps(_mm256_loadu_ps(slots + k), mis, _CMP_EQ_OQ));
    const __m256i isMissing = _mm256_castps_si256(_mm256_cmp_ps(fresh, mis, _CMP_EQ_OQ));
    // For a present slot that receives a missing value this is 0 - (-1) = +1, the same sign as in
    // the tail.
    const __m256i d = _mm256_sub_epi32(wasMissing, isMissing);
    __m256i* count = reinterpret_cast<__m256i*>(counts + k);
    _mm256_storeu_si256(count, _mm256_add_epi32(_mm256_loadu_si256(count), d));
    change = _mm256_add_epi32(change, d);
    _mm256_storeu_ps(slots + k, fresh);
  }
  // The aligned store below requires an address on a 32-byte boundary, which a plain int array
  // need not have.
  alignas(32) int lanes[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), change);
  _mm256_zeroupper();
  int total = 0;
  for (int lane : lanes) total += lane;
  // The tail goes on from k, updates the last counts and adds their changes to the total.
  return total + ReplaceCountingTail(slots, values, counts, k, n);
}
#endif

}  // namespace

// Returns the net change in the number of missing values over all n slots. counts is only adjusted
// by differences, so it must already account for the old contents of slots.
int NCReplaceCountingMissing(float* slots, const float* values, int* counts, int n) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) return ReplaceCountingAvx2(slots, values, counts, n);
#endif
  return ReplaceCountingTail(slots, values, counts, 0, n);
}

bool NCCpuHasAvx2Fma() {
#if defined(__x86_64__)
  // Asked once and kept: initialization of a local static is thread-safe, so the first calls may
  // come from several threads. The AVX2 kernels must run only behind this test, since a processor
  // without those instructions would stop with an illegal instruction.
  static const bool has = [] {
    // Needed before the queries if the first call comes very early, before the constructors of
    // static objects have run.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("fma") != 0;
  }();
  return has;
#else
  return false;
#endif
}
