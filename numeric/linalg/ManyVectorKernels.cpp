/*
 * Two public kernels, the dot products and the row additions, each ask NCCpuHasAvx2Fma and then
 * run either a vector version or a plain loop. The vector versions cut the work into small blocks
 * of rows, vectors or columns sized to keep the running sums in registers, with narrower blocks
 * and scalar loops for what is left over. NCAddRowsToSlotSums sits on top: it sorts its rows by
 * slot and hands each slot's rows to NCAddRowsToManySums, one tile of columns after another. No
 * state is kept between calls; the callers own all arrays.
 */
#include "numeric/linalg/ManyVectorKernels.h"

#include "numeric/linalg/KernelSupport.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {
namespace manyvector {

// The portable versions: eight partial sums per product, as the vector
// version keeps them (two registers of four), added in the same order.
void DotsPortableRow(const double* w, std::size_t stride, int count, const float* x, int n, double* out) {
  for (int g = 0; g < count; ++g) {
    const double* v = w + static_cast<std::size_t>(g) * stride;
    double s[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int j = 0;
    for (; j + 7 < n; j += 8)
      for (int l = 0; l < 8; ++l) s[l] += v[j + l] * static_cast<double>(x[j + l]);
    // Lane l is paired with lane l + 4 first, the same tree as in FinishAvx2. The tail joins after
    // the lanes are combined: with n = 19, columns 0 to 15 go through the lanes and 16, 17 and 18
    // are added to the total one by one.
    double total = ((s[0] + s[4]) + (s[1] + s[5])) + ((s[2] + s[6]) + (s[3] + s[7]));
    for (; j < n; ++j) total += v[j] * static_cast<double>(x[j]);
    out[g] = total;
  }
}

void DotsPortable(const double* w, std::size_t stride, int count, const float* const* rows, int nRows, int n,
                  double* out) {
  for (int r = 0; r < nRows; ++r) DotsPortableRow(w, stride, count, rows[r], n, out + static_cast<std::size_t>(r) * static_cast<std::size_t>(count));
}

void AddRowsPortable(double* sums, std::size_t stride, int count, const double* factors, const float* const* x,
                     int rows, int n) {
  // Rows form the outer loop, so each sum takes them in the order r = 0, 1, 2, which fixes its
  // roundings.
  for (int r = 0; r < rows; ++r) {
    const float* row = x[r];
    for (int g = 0; g < count; ++g) {
      const double f = factors[static_cast<std::size_t>(r) * static_cast<std::size_t>(count) + g];
      double* s = sums + static_cast<std::size_t>(g) * stride;
      for (int j = 0; j < n; ++j) s[j] += f * static_cast<double>(row[j]);
    }
  }
}

#if defined(__x86_64__)
// a holds the lanes of columns j to j + 3 and b those of j + 4 to j + 7, so lanes[l] here matches
// s[l] of the portable row.
__attribute__((target("avx2,fma"))) inline double FinishAvx2(__m256d a, __m256d b) {
  double lanes[8];
  _mm256_storeu_pd(lanes, a);
  _mm256_storeu_pd(lanes + 4, b);
  return ((lanes[0] + lanes[4]) + (lanes[1] + lanes[5])) + ((lanes[2] + lanes[6]) + (lanes[3] + lanes[7]));
}

// R rows times V vectors at a time, each load of a row or a vector serving
// several products; every product keeps its own two registers and is
// finished alone, so the blocking changes no bit.
template <int R, int V>
__attribute__((target("avx2,fma"))) void DotsAvx2Block(const double* w, std::size_t stride, const float* const* x,
                                                       int n, double* out, std::size_t outStride) {
  // With R = V = 2 this makes eight sums, four converted row pieces and two vector pieces, 14 of
  // the 16 AVX registers.
  __m256d a[R][V], b[R][V];
  for (int r = 0; r < R; ++r)
    for (int v = 0; v < V; ++v) a[r][v] = b[r][v] = _mm256_setzero_pd();
  int j = 0;
  for (; j + 7 < n; j += 8) {
    __m256d xa[R], xb[R];
    for (int r = 0; r < R; ++r) {
      xa[r] = _mm256_cvtps_pd(_mm_loadu_ps(x[r] + j));
      xb[r] = _mm256_cvtps_pd(_mm_loadu_ps(x[r] + j + 4));
    }
    for (int v = 0; v < V; ++v) {
      const double* wv = w + static_cast<std::size_t>(v) * stride + j;
      const __m256d wa = _mm256_loadu_pd(wv);
      const __m256d wb = _mm256_loadu_pd(wv + 4);
      for (int r = 0; r < R; ++r) {
        // w holds copies of floats, so a product of two 24-bit significands fits a double exactly;
        // the fused step therefore rounds as a separate product and addition would.
        a[r][v] = _mm256_fmadd_pd(wa, xa[r], a[r][v]);
        b[r][v] = _mm256_fmadd_pd(wb, xb[r], b[r][v]);
      }
    }
  }
  for (int r = 0; r < R; ++r)
    for (int v = 0; v < V; ++v) {
      const double* wv = w + static_cast<std::size_t>(v) * stride;
      double t = FinishAvx2(a[r][v], b[r][v]);
      // j still marks the first column past the last full run of eight, so short rows (n < 8) are
      // summed here entirely, starting from zero.
      for (int k = j; k < n; ++k) t = std::fma(wv[k], static_cast<double>(x[r][k]), t);
      // outStride is the full vector count, not V, because the block fills only its own part of
      // each output row.
      out[static_cast<std::size_t>(r) * outStride + static_cast<std::size_t>(v)] = t;
    }
}

template <int R>
__attribute__((target("avx2,fma"))) void DotsAvx2Rows(const double* w, std::size_t stride, int count,
                                                      const float* const* x, int n, double* out) {
  const std::size_t c = static_cast<std::size_t>(count);
  int g = 0;
  // Vectors go in pairs and an odd one alone: count = 5 gives blocks at g = 0 and 2, then a single
  // at 4.
  for (; g + 1 < count; g += 2)
    DotsAvx2Block<R, 2>(w + static_cast<std::size_t>(g) * stride, stride, x, n, out + g, c);
  if (g < count) DotsAvx2Block<R, 1>(w + static_cast<std::size_t>(g) * stride, stride, x, n, out + g, c);
}

__attribute__((target("avx2,fma"))) void DotsAvx2(const double* w, std::size_t stride, int count,
                                                  const float* const* x, int rows, int n, double* out) {
  const std::size_t c = static_cast<std::size_t>(count);
  int r = 0;
  for (; r + 1 < rows; r += 2) DotsAvx2Rows<2>(w, stride, count, x + r, n, out + static_cast<std::size_t>(r) * c);
  if (r < rows) DotsAvx2Rows<1>(w, stride, count, x + r, n, out + static_cast<std::size_t>(r) * c);
}

// The sums of V vectors for C runs of four columns stay in registers while
// every row goes into them, so that the sums are read and written once per
// call rather than once per row. Each sum still takes the rows in order,
// one rounding per row, whatever C, V or the number of rows.
template <int C, int V>
__attribute__((target("avx2,fma"))) inline void AddRowsAvx2Tile(double* sums, std::size_t stride, std::size_t count,
                                                                const double* factors, const float* const* x, int rows,
                                                                int j) {
  // The widest tiles hold eight sums: C = 4 with V = 2, or C = 2 with V = 4. That leaves registers
  // for the C converted runs and the factor.
  __m256d acc[C][V];
  for (int v = 0; v < V; ++v)
    for (int c = 0; c < C; ++c) acc[c][v] = _mm256_loadu_pd(sums + static_cast<std::size_t>(v) * stride + j + 4 * c);
  for (int r = 0; r < rows; ++r) {
    __m256d xv[C];
    for (int c = 0; c < C; ++c) xv[c] = _mm256_cvtps_pd(_mm_loadu_ps(x[r] + j + 4 * c));
    for (int v = 0; v < V; ++v) {
      // Factors are laid out with count per row, so the step between rows is count even though the
      // tile serves only V vectors.
      const __m256d f = _mm256_broadcast_sd(factors + static_cast<std::size_t>(r) * count + static_cast<std::size_t>(v));
      for (int c = 0; c < C; ++c) acc[c][v] = _mm256_fmadd_pd(f, xv[c], acc[c][v]);
    }
  }
  for (int v = 0; v < V; ++v)
    for (int c = 0; c < C; ++c) _mm256_storeu_pd(sums + static_cast<std::size_t>(v) * stride + j + 4 * c, acc[c][v]);
}

template <int V>
__attribute__((target("avx2,fma"))) void AddRowsAvx2Vectors(double* sums, std::size_t stride, std::size_t count,
                                                            const double* factors, const float* const* x, int rows,
                                                            int n) {
  // Two vectors or fewer: four runs of columns per sweep; more: two, so
  // that each converted run serves more sums.
  constexpr int C = V <= 2 ? 4 : 2;
  int j = 0;
  // For V = 2 and n = 39, tiles of 16 start at columns 0 and 16, a run of four at 32, and columns
  // 36 to 38 go through the scalar loop.
  for (; j + 4 * C - 1 < n; j += 4 * C) AddRowsAvx2Tile<C, V>(sums, stride, count, factors, x, rows, j);
  for (; j + 3 < n; j += 4) AddRowsAvx2Tile<1, V>(sums, stride, count, factors, x, rows, j);
  for (; j < n; ++j)
    for (int v = 0; v < V; ++v) {
      double* s = sums + static_cast<std::size_t>(v) * stride + j;
      // std::fma rounds once per row as the tiles do, so a column gets the same bits whether it
      // falls in a tile or in this tail.
      for (int r = 0; r < rows; ++r)
        *s = std::fma(factors[static_cast<std::size_t>(r) * count + static_cast<std::size_t>(v)],
                      static_cast<double>(x[r][j]), *s);
    }
}

__attribute__((target("avx2,fma"))) void AddRowsAvx2(double* sums, std::size_t stride, int count,
                                                     const double* factors, const float* const* x, int rows, int n) {
  const std::size_t c = static_cast<std::size_t>(count);
  int g = 0;
  for (; g + 3 < count; g += 4)
    AddRowsAvx2Vectors<4>(sums + static_cast<std::size_t>(g) * stride, stride, c, factors + g, x, rows, n);
  // The one to three vectors left over share a single sweep, so count = 7 reads the rows twice,
  // for four vectors and then three.
  if (count - g == 3)
    AddRowsAvx2Vectors<3>(sums + static_cast<std::size_t>(g) * stride, stride, c, factors + g, x, rows, n);
  else if (count - g == 2)
    AddRowsAvx2Vectors<2>(sums + static_cast<std::size_t>(g) * stride, stride, c, factors + g, x, rows, n);
  else if (count - g == 1)
    AddRowsAvx2Vectors<1>(sums + static_cast<std::size_t>(g) * stride, stride, c, factors + g, x, rows, n);
}

#endif

}  // namespace manyvector
}  // namespace

void NCDotsWithManyVectors(const double* w, std::size_t stride, int count, const float* const* x, int rows, int n,
                           double* out) {
#if defined(__x86_64__)
  // The vector functions are compiled for AVX2 and FMA whatever the build's baseline, so they may
  // run only after this check.
  if (NCCpuHasAvx2Fma()) {
    manyvector::DotsAvx2(w, stride, count, x, rows, n, out);
    return;
  }
#endif
  manyvector::DotsPortable(w, stride, count, x, rows, n, out);
}

void NCAddRowsToManySums(double* sums, std::size_t stride, int count, const double* factors, const float* const* x,
                         int rows, int n) {
#if defined(__x86_64__)
  // Factors are arbitrary doubles whose products may need rounding, so unlike the dot products
  // these sums can differ in their last bits between the two versions.
  if (NCCpuHasAvx2Fma()) {
    manyvector::AddRowsAvx2(sums, stride, count, factors, x, rows, n);
    return;
  }
#endif
  manyvector::AddRowsPortable(sums, stride, count, factors, x, rows, n);
}

int NCSumsTile(int count, int width) {
  constexpr int kTileBytes = 16384;
  // Eight bytes per sum, rounded down to whole runs of eight: count = 10 gives 204, then 200
  // columns. A count of 300 gives 0, which the clamp lifts to 8; a smaller width wins in the end.
  const int columns = (kTileBytes / (8 * std::max(count, 1))) / 8 * 8;
  return std::min(width, std::clamp(columns, 8, 2048));
}

void NCAddRowsToSlotSums(double* sums, std::size_t stride, int slots, const int* slot, const double* factor,
                         const float* const* x, int rows, int n, int tile) {
  // Fixed arrays, so rows must not exceed kNCSlotSumsRows. The row pointers are copied because
  // they are advanced tile by tile below.
  int sorted[kNCSlotSumsRows];
  const float* from[kNCSlotSumsRows];
  double f[kNCSlotSumsRows];
  const auto place = [&](int at, int r) {
    sorted[at] = slot[r];
    from[at] = x[r];
    f[at] = factor[r];
  };
  if (slots <= kNCSlotSumsRows) {
    // Counted into place: the sort costs the same whatever the width.
    int next[kNCSlotSumsRows + 1] = {};
    // Counts are stored one place up, so the running totals turn next[s] into the first position
    // of slot s. Slots 2, 0, 2 give starts 0 for slot 0 and 1 for slot 2, and the rows end up in
    // the order 1, 0, 2.
    for (int r = 0; r < rows; ++r) ++next[slot[r] + 1];
    for (int s = 1; s <= slots; ++s) next[s] += next[s - 1];
    for (int r = 0; r < rows; ++r) place(next[slot[r]]++, r);
  } else {
    for (int r = 0; r < rows; ++r) {
      int at = r;
      // The strict comparison keeps rows of the same slot in their given order, on which the bits
      // of the sums depend.
      for (; at > 0 && sorted[at - 1] > slot[r]; --at) {
        sorted[at] = sorted[at - 1];
        from[at] = from[at - 1];
        f[at] = f[at - 1];
      }
      place(at, r);
    }
  }
  // tile must be positive, or t0 would not advance.
  for (int t0 = 0; t0 < n; t0 += tile) {
    for (int r = 0, end; r < rows; r = end) {
      // end stops at the first row of another slot, so rows r to end - 1 go into one slot's sums
      // in a single call.
      for (end = r + 1; end < rows && sorted[end] == sorted[r];) ++end;
      NCAddRowsToManySums(sums + static_cast<std::size_t>(sorted[r]) * stride + static_cast<std::size_t>(t0), stride,
                          1, f + r, from + r, end - r, std::min(tile, n - t0));
    }
    // Pointers move only when another tile follows, so they stay inside their rows.
    if (t0 + tile < n)
      for (int r = 0; r < rows; ++r) from[r] += tile;
  }
}
