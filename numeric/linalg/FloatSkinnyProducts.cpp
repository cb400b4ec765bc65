/*
 * Multiplies a complete float matrix, or its transpose, by a narrow row-major float matrix with W
 * lanes per row, keeping each float sum short before it goes on in double. The two whole-matrix
 * entries check the arguments, cut the rows into blocks and run them through
 * NCMultiThreading::RunTasks; the two row-range functions do one block's work on the calling
 * thread and check nothing. Beneath them, small dispatchers pick the AVX2 or the scalar form on
 * each call. In the forward product a task writes its own rows of out, while in the transposed one
 * the blocks share output columns and so fill separate partial sums that are added at the end.
 */
#include "numeric/linalg/FloatSkinnyProducts.h"

#include <algorithm>
#include <vector>

#include "numeric/containers/TaskTeam.h"
#include "numeric/linalg/KernelSupport.h"
#include "numeric/linalg/SkinnyProducts.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int kLanesF = kNCSkinnyLanes;
constexpr int kColumnRun = kNCFloatSkinnyColumnRun;
constexpr int kRowRun = kNCFloatSkinnyRowRun;
// The blocking of the double products: a tile of sixteen float vectors (16 KB)
// stays in the first-level cache while the rows of a block stream past it.
constexpr int kTileF = 256;
// A multiple of four, so only the last block can hold a group of fewer than four rows: 70 rows
// give blocks of 32, 32 and 6, the last read as 4 + 2.
constexpr int kRowsPerBlockF = 32;
// Runs start afresh at each tile's first column; a tile of another length would end in a cut run
// and move the points where float sums are rounded into double.
static_assert(kTileF % kColumnRun == 0, "runs of columns stay within a tile");

// acc[r][l] = sum over j in [c0, c1) of x_r[j] * V[j * W + l] for the
// lanes of chunks groups of eight, in float over runs of kColumnRun
// columns from c0, the runs added in double.
void RowsTileFloatScalar(const float* const* x, int rows, const float* V, int W, int c0, int c1,
                         double (*acc)[2 * kLanesF], int chunks) {
  const int lanes = chunks * kLanesF;
  // acc is overwritten, not added to, and only in its first lanes entries per row; with one chunk
  // the second half stays unset.
  for (int r = 0; r < rows; ++r)
    for (int l = 0; l < lanes; ++l) acc[r][l] = 0.0;
  for (int j0 = c0; j0 < c1; j0 += kColumnRun) {
    const int j1 = std::min(c1, j0 + kColumnRun);
    for (int r = 0; r < rows; ++r) {
      float run[2 * kLanesF] = {};
      for (int j = j0; j < j1; ++j) {
        const float* v = V + static_cast<std::size_t>(j) * W;
        for (int l = 0; l < lanes; ++l) run[l] += x[r][j] * v[l];
      }
      for (int l = 0; l < lanes; ++l) acc[r][l] += static_cast<double>(run[l]);
    }
  }
}

// Q[j * W + l] += sum over the rows r < rows (at most kRowRun) of
// x_r[j] * t_r[l], the rows summed in float in two halves, then added.
void AddRowsFloatScalar(double* Q, int W, const float* const* x, const float* const* t, int rows, int c0, int c1) {
  // The same split as in the vector form. With no more than kRowRun / 2 rows, the second half is
  // empty and b stays zero.
  const int half = std::min(rows, kRowRun / 2);
  for (int j = c0; j < c1; ++j) {
    double* q = Q + static_cast<std::size_t>(j) * W;
    for (int l = 0; l < kLanesF; ++l) {
      float a = 0.0f, b = 0.0f;
      for (int r = 0; r < half; ++r) a += x[r][j] * t[r][l];
      for (int r = half; r < rows; ++r) b += x[r][j] * t[r][l];
      // The halves meet in float and only their sum is widened, so each run of rows costs one
      // double addition per element of Q.
      q[l] += static_cast<double>(a + b);
    }
  }
}

#if defined(__x86_64__)

// Lanes 0..3 of f go into lo and lanes 4..7 into hi, so storing lo and then hi gives the lanes
// back in order.
__attribute__((target("avx2"))) inline void FlushFloatRun(__m256 f, __m256d& lo, __m256d& hi) {
  lo = _mm256_add_pd(lo, _mm256_cvtps_pd(_mm256_castps256_ps128(f)));
  hi = _mm256_add_pd(hi, _mm256_cvtps_pd(_mm256_extractf128_ps(f, 1)));
}

// Chunks lane groups of eight side by side (each lane summed as alone):
// with two, eight float sums are in flight, enough to hide the latency of
// the multiply-adds.
template <int Rows, int Chunks>
__attribute__((target("avx2,fma"))) void RowsTileFloatAvx2(const float* const* xs, const float* V, int W, int c0,
                                                           int c1, double (*acc)[2 * kLanesF]) {
  const float* x[Rows];
  for (int r = 0; r < Rows; ++r) x[r] = xs[r];
  __m256d lo[Rows][Chunks], hi[Rows][Chunks];
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Chunks; ++c) lo[r][c] = hi[r][c] = _mm256_setzero_pd();
  for (int j0 = c0; j0 < c1; j0 += kColumnRun) {
    const int j1 = std::min(c1, j0 + kColumnRun);
    __m256 f[Rows][Chunks];
    for (int r = 0; r < Rows; ++r)
      for (int c = 0; c < Chunks; ++c) f[r][c] = _mm256_setzero_ps();
    for (int j = j0; j < j1; ++j) {
      const float* v = V + static_cast<std::size_t>(j) * W;
      __m256 vc[Chunks];
      // Reads Chunks * kLanesF floats from v, so that many lanes must remain in the row of V from
      // the group the caller points at.
      for (int c = 0; c < Chunks; ++c) vc[c] = _mm256_loadu_ps(v + c * kLanesF);
      for (int r = 0; r < Rows; ++r) {
        const __m256 xb = _mm256_set1_ps(x[r][j]);
        for (int c = 0; c < Chunks; ++c) f[r][c] = _mm256_fmadd_ps(xb, vc[c], f[r][c]);
      }
    }
    for (int r = 0; r < Rows; ++r)
      for (int c = 0; c < Chunks; ++c) FlushFloatRun(f[r][c], lo[r][c], hi[r][c]);
  }
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Chunks; ++c) {
      _mm256_storeu_pd(acc[r] + c * kLanesF, lo[r][c]);
      _mm256_storeu_pd(acc[r] + c * kLanesF + 4, hi[r][c]);
    }
}

// Rows rows of one run: two float sums of half the rows each, with the
// rows' vectors held in registers while the columns stream past.
template <int Rows>
__attribute__((target("avx2,fma"))) void AddRowsFloatAvx2(double* Q, int W, const float* const* xs,
                                                          const float* const* t, int c0, int c1) {
  constexpr int half = Rows < kRowRun / 2 ? Rows : kRowRun / 2;
  const float* x[Rows];
  __m256 tv[Rows];
  for (int r = 0; r < Rows; ++r) {
    x[r] = xs[r];
    // t does not depend on the column, so each row's eight lanes are loaded once for the whole
    // range c0 .. c1 - 1.
    tv[r] = _mm256_loadu_ps(t[r]);
  }
  for (int j = c0; j < c1; ++j) {
    __m256 a = _mm256_setzero_ps(), b = _mm256_setzero_ps();
    for (int r = 0; r < half; ++r) a = _mm256_fmadd_ps(_mm256_set1_ps(x[r][j]), tv[r], a);
    for (int r = half; r < Rows; ++r) b = _mm256_fmadd_ps(_mm256_set1_ps(x[r][j]), tv[r], b);
    double* q = Q + static_cast<std::size_t>(j) * W;
    __m256d lo = _mm256_loadu_pd(q), hi = _mm256_loadu_pd(q + 4);
    FlushFloatRun(_mm256_add_ps(a, b), lo, hi);
    _mm256_storeu_pd(q, lo);
    _mm256_storeu_pd(q + 4, hi);
  }
}

// Turns the run-time row count into a template argument. The default branch handles one row
// whatever the count is, so rows must lie in 1 .. 8.
__attribute__((target("avx2,fma"))) void AddRowsFloatAvx2Any(double* Q, int W, const float* const* x,
                                                             const float* const* t, int rows, int c0, int c1) {
  switch (rows) {
    case 8: return AddRowsFloatAvx2<8>(Q, W, x, t, c0, c1);
    case 7: return AddRowsFloatAvx2<7>(Q, W, x, t, c0, c1);
    case 6: return AddRowsFloatAvx2<6>(Q, W, x, t, c0, c1);
    case 5: return AddRowsFloatAvx2<5>(Q, W, x, t, c0, c1);
    case 4: return AddRowsFloatAvx2<4>(Q, W, x, t, c0, c1);
    case 3: return AddRowsFloatAvx2<3>(Q, W, x, t, c0, c1);
    case 2: return AddRowsFloatAvx2<2>(Q, W, x, t, c0, c1);
    default: return AddRowsFloatAvx2<1>(Q, W, x, t, c0, c1);
  }
}

#endif

// Takes 1 .. 4 rows and one or two lane groups: the switches send any other row count to the
// one-row form. The caller's loop runs only while i < i1, so it never passes zero rows.
void RowsTileFloat(const float* const* x, int rows, const float* V, int W, int c0, int c1,
                   double (*acc)[2 * kLanesF], int chunks) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) {
    if (chunks == 2) {
      switch (rows) {
        case 4: return RowsTileFloatAvx2<4, 2>(x, V, W, c0, c1, acc);
        case 3: return RowsTileFloatAvx2<3, 2>(x, V, W, c0, c1, acc);
        case 2: return RowsTileFloatAvx2<2, 2>(x, V, W, c0, c1, acc);
        default: return RowsTileFloatAvx2<1, 2>(x, V, W, c0, c1, acc);
      }
    }
    switch (rows) {
      case 4: return RowsTileFloatAvx2<4, 1>(x, V, W, c0, c1, acc);
      case 3: return RowsTileFloatAvx2<3, 1>(x, V, W, c0, c1, acc);
      case 2: return RowsTileFloatAvx2<2, 1>(x, V, W, c0, c1, acc);
      default: return RowsTileFloatAvx2<1, 1>(x, V, W, c0, c1, acc);
    }
  }
#endif
  RowsTileFloatScalar(x, rows, V, W, c0, c1, acc, chunks);
}

void AddRowsFloat(double* Q, int W, const float* const* x, const float* const* t, int rows, int c0, int c1) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) return AddRowsFloatAvx2Any(Q, W, x, t, rows, c0, c1);
#endif
  AddRowsFloatScalar(Q, W, x, t, rows, c0, c1);
}

// The kernels step through whole lane groups and would leave a remainder of W uncomputed, and they
// multiply every cell without looking for missing ones.
void CheckFloatProduct(const NCDataMatrix<float>& E, int W) {
  if (W < kLanesF || W % kLanesF != 0) NCThrowDimensionMismatch("skinny product");
  if (E.GetNumMisVal() != 0) NCThrowDimensionMismatch("skinny product of a matrix with missing cells");
}

}  // namespace

// Overwrites out, whose first row belongs to row i0. Tiles are the outer loop and rows the inner
// one, so the same piece of V serves all rows of the range before the next piece is read.
void NCFloatSkinnyTimesRows(const NCDataMatrix<float>& E, const float* V, int W, int i0, int i1, double* out) {
  const int K = E.SizeColumns();
  const int chunks = W / kLanesF;
  std::fill(out, out + static_cast<std::size_t>(i1 - i0) * W, 0.0);
  // Lane groups two at a time, the last alone when their number is odd.
  for (int c = 0; c < chunks; c += 2) {
    // With three lane groups, c = 0 takes two together and c = 2 takes the last alone.
    const int together = std::min(2, chunks - c);
    const float* Vc = V + static_cast<std::size_t>(c) * kLanesF;
    for (int c0 = 0; c0 < K; c0 += kTileF) {
      const int c1 = std::min(K, c0 + kTileF);
      for (int i = i0; i < i1; i += 4) {
        const int rows = std::min(4, i1 - i);
        const float* x[4];
        // i counts from 0 but E's rows and their elements from 1, hence both offsets; x[r][0] is
        // then the first column, matching row 0 of V.
        for (int r = 0; r < rows; ++r) x[r] = E[i + r + 1].GetVector() + 1;
        double acc[4][2 * kLanesF];
        RowsTileFloat(x, rows, Vc, W, c0, c1, acc, together);
        for (int r = 0; r < rows; ++r) {
          double* o = out + static_cast<std::size_t>(i - i0 + r) * W + static_cast<std::size_t>(c) * kLanesF;
          // Each tile's sums are added in double, in column order; only the entries of acc that
          // the kernel has just set are read.
          for (int l = 0; l < together * kLanesF; ++l) o[l] += acc[r][l];
        }
      }
    }
  }
}

// Adds to Q without clearing it, and only in rows c0 .. c1 - 1 of Q, which is indexed by absolute
// column. U, in contrast, starts at row i0. Runs are counted from i0, so cutting a range anywhere
// but at a multiple of kRowRun changes the float rounding.
void NCFloatSkinnyAddTransposeRows(const NCDataMatrix<float>& E, const float* U, int W, int i0, int i1, int c0,
                                   int c1, double* Q) {
  const int chunks = W / kLanesF;
  for (int c = 0; c < chunks; ++c) {
    double* Qc = Q + static_cast<std::size_t>(c) * kLanesF;
    for (int i = i0; i < i1; i += kRowRun) {
      const int rows = std::min(kRowRun, i1 - i);
      const float* x[kRowRun];
      const float* t[kRowRun];
      for (int r = 0; r < rows; ++r) {
        x[r] = E[i + r + 1].GetVector() + 1;
        t[r] = U + static_cast<std::size_t>(i - i0 + r) * W + static_cast<std::size_t>(c) * kLanesF;
      }
      AddRowsFloat(Qc, W, x, t, rows, c0, c1);
    }
  }
}

void NCFloatSkinnyTimes(const NCDataMatrix<float>& E, const float* V, int W, double* out) {
  CheckFloatProduct(E, W);
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  // Needed for K == 0, where the function returns early and the empty sums must still read as
  // zero.
  std::fill(out, out + static_cast<std::size_t>(N) * W, 0.0);
  if (N == 0 || K == 0) return;
  const int blocks = (N + kRowsPerBlockF - 1) / kRowsPerBlockF;
  NCMultiThreading::RunTasks(blocks, [&](int b) {
    const int r0 = b * kRowsPerBlockF;
    const int r1 = std::min(N, r0 + kRowsPerBlockF);
    // Blocks cover disjoint rows of out, so the tasks need no locking and no merging.
    NCFloatSkinnyTimesRows(E, V, W, r0, r1, out + static_cast<std::size_t>(r0) * W);
  });
}

void NCFloatSkinnyTransposeTimes(const NCDataMatrix<float>& E, const float* U, int W, double* out,
                                 std::vector<double>* scratch) {
  CheckFloatProduct(E, W);
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  const std::size_t size = static_cast<std::size_t>(K) * W;
  std::fill(out, out + size, 0.0);
  if (N == 0 || K == 0) return;
  // Whole runs of rows per block, so that a run never straddles two.
  const NCSkinnyBlocking layout = NCSkinnyTransposeBlocking(N, K, kTileF, kRowRun);
  const int tiles = layout.tiles, blocks = layout.blocks, rowsPerBlock = layout.rowsPerBlock;
  // Declared here so that it outlives the tasks and the final addition, should the partial sums be
  // held in it.
  std::vector<double> own;
  double* partial = NCSkinnyPartials(scratch, own, size, blocks);
  // One task is one block of rows crossed with one tile of columns. With 3 tiles, task 5 is block
  // 1 and tile 2, columns 512 up to at most 767.
  NCMultiThreading::RunTasks(blocks * tiles, [&](int task) {
    const int b = task / tiles;
    const int c0 = (task % tiles) * kTileF;
    const int c1 = std::min(K, c0 + kTileF);
    // Block 0 adds straight into out, cleared above; block b > 0 uses partial b - 1 and clears
    // just its own columns first. No two tasks write the same element.
    double* Q = b == 0 ? out : partial + static_cast<std::size_t>(b - 1) * size;
    if (b > 0) NCZeroSkinnyColumns(Q, W, c0, c1);
    const int r0 = b * rowsPerBlock;
    const int r1 = std::min(N, r0 + rowsPerBlock);
    NCFloatSkinnyAddTransposeRows(E, U + static_cast<std::size_t>(r0) * W, W, r0, r1, c0, c1, Q);
  });
  // Must follow the tasks, since the partial sums are complete only once every tile of every block
  // has been added.
  NCAddSkinnyPartials(out, partial, size, blocks);
}
