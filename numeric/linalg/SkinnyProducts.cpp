/*
 * Multiplies a complete float matrix E, or its transpose, by a narrow double matrix stored with W
 * values per row. Both products cut W into chunks of L lanes, the columns into tiles and the rows
 * into groups of up to four, and pass each group to a kernel chosen by processor. Tasks of E V
 * write separate rows of out; in E' U several row blocks add to the same columns, so they keep
 * partial sums that are merged at the end. The split follows from the sizes, not the number of
 * threads, and so does the rounding.
 */
#include "numeric/linalg/SkinnyProducts.h"

#include <algorithm>
#include <vector>

#include "numeric/containers/TaskTeam.h"
#include "numeric/linalg/KernelSupport.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The AVX2 kernels hold one chunk as two four-lane vectors, so they work only with L = 8.
constexpr int L = kNCSkinnyLanes;
// Columns per tile: a tile of eight vectors (16 KB) stays in the
// first-level cache while the rows of a block stream past it.
constexpr int kTile = 256;
// Rows per task of E V.
constexpr int kRowsPerBlock = 32;
// E' U is split into about this many tasks, row blocks times column tiles;
// each row block keeps sums of its own, so fewer blocks save memory.
constexpr int kTransposeTasks = 64;

// The sums of up to four rows over the columns [c0, c1), each lane in
// column order: acc[r][l] = sum over j of x_r[j] * V[j * W + l].
void RowsTileScalar(const float* const* x, int rows, const double* V, int W, int c0, int c1, double acc[4][L]) {
  for (int r = 0; r < rows; ++r)
    for (int l = 0; l < L; ++l) acc[r][l] = 0.0;
  for (int j = c0; j < c1; ++j) {
    const double* v = V + static_cast<std::size_t>(j) * W;
    for (int r = 0; r < rows; ++r) {
      const double xv = x[r][j];
      for (int l = 0; l < L; ++l) acc[r][l] += xv * v[l];
    }
  }
}

// Q[j * W + l] += sum over the rows r of x_r[j] * t_r[l], rows in order.
void AddRowsScalar(double* Q, int W, const float* const* x, const double* const* t, int rows, int c0, int c1) {
  for (int j = c0; j < c1; ++j) {
    double* q = Q + static_cast<std::size_t>(j) * W;
    for (int r = 0; r < rows; ++r) {
      const double xv = x[r][j];
      for (int l = 0; l < L; ++l) q[l] += xv * t[r][l];
    }
  }
}

#if defined(__x86_64__)
// Four rows fill eight accumulators, two per row, so V's two vectors are loaded once per column
// for all four. Since V holds doubles, x * v is not always exact in double, and the fused form can
// round differently from RowsTileScalar.
__attribute__((target("avx2,fma"))) void RowsTileAvx2(const float* const* x, int rows, const double* V, int W,
                                                      int c0, int c1, double acc[4][L]) {
  if (rows == 4) {
    __m256d a00 = _mm256_setzero_pd(), a01 = a00, a10 = a00, a11 = a00, a20 = a00, a21 = a00, a30 = a00, a31 = a00;
    const float *x0 = x[0], *x1 = x[1], *x2 = x[2], *x3 = x[3];
    for (int j = c0; j < c1; ++j) {
      const double* v = V + static_cast<std::size_t>(j) * W;
      const __m256d v0 = _mm256_loadu_pd(v), v1 = _mm256_loadu_pd(v + 4);
      __m256d xb = _mm256_set1_pd(static_cast<double>(x0[j]));
      a00 = _mm256_fmadd_pd(xb, v0, a00);
      a01 = _mm256_fmadd_pd(xb, v1, a01);
      xb = _mm256_set1_pd(static_cast<double>(x1[j]));
      a10 = _mm256_fmadd_pd(xb, v0, a10);
      a11 = _mm256_fmadd_pd(xb, v1, a11);
      xb = _mm256_set1_pd(static_cast<double>(x2[j]));
      a20 = _mm256_fmadd_pd(xb, v0, a20);
      a21 = _mm256_fmadd_pd(xb, v1, a21);
      xb = _mm256_set1_pd(static_cast<double>(x3[j]));
      a30 = _mm256_fmadd_pd(xb, v0, a30);
      a31 = _mm256_fmadd_pd(xb, v1, a31);
    }
    _mm256_storeu_pd(acc[0], a00);
    _mm256_storeu_pd(acc[0] + 4, a01);
    _mm256_storeu_pd(acc[1], a10);
    _mm256_storeu_pd(acc[1] + 4, a11);
    _mm256_storeu_pd(acc[2], a20);
    _mm256_storeu_pd(acc[2] + 4, a21);
    _mm256_storeu_pd(acc[3], a30);
    _mm256_storeu_pd(acc[3] + 4, a31);
    return;
  }
  for (int r = 0; r < rows; ++r) {
    __m256d a0 = _mm256_setzero_pd(), a1 = a0;
    const float* xr = x[r];
    for (int j = c0; j < c1; ++j) {
      const double* v = V + static_cast<std::size_t>(j) * W;
      const __m256d xb = _mm256_set1_pd(static_cast<double>(xr[j]));
      a0 = _mm256_fmadd_pd(xb, _mm256_loadu_pd(v), a0);
      a1 = _mm256_fmadd_pd(xb, _mm256_loadu_pd(v + 4), a1);
    }
    _mm256_storeu_pd(acc[r], a0);
    _mm256_storeu_pd(acc[r] + 4, a1);
  }
}

// With four rows, q0 and q1 are loaded and stored once per column while the rows are added in the
// order 0 to 3, as in AddRowsScalar.
__attribute__((target("avx2,fma"))) void AddRowsAvx2(double* Q, int W, const float* const* x, const double* const* t,
                                                     int rows, int c0, int c1) {
  if (rows == 4) {
    const __m256d t00 = _mm256_loadu_pd(t[0]), t01 = _mm256_loadu_pd(t[0] + 4);
    const __m256d t10 = _mm256_loadu_pd(t[1]), t11 = _mm256_loadu_pd(t[1] + 4);
    const __m256d t20 = _mm256_loadu_pd(t[2]), t21 = _mm256_loadu_pd(t[2] + 4);
    const __m256d t30 = _mm256_loadu_pd(t[3]), t31 = _mm256_loadu_pd(t[3] + 4);
    const float *x0 = x[0], *x1 = x[1], *x2 = x[2], *x3 = x[3];
    for (int j = c0; j < c1; ++j) {
      double* q = Q + static_cast<std::size_t>(j) * W;
      __m256d q0 = _mm256_loadu_pd(q), q1 = _mm256_loadu_pd(q + 4);
      __m256d xb = _mm256_set1_pd(static_cast<double>(x0[j]));
      q0 = _mm256_fmadd_pd(xb, t00, q0);
      q1 = _mm256_fmadd_pd(xb, t01, q1);
      xb = _mm256_set1_pd(static_cast<double>(x1[j]));
      q0 = _mm256_fmadd_pd(xb, t10, q0);
      q1 = _mm256_fmadd_pd(xb, t11, q1);
      xb = _mm256_set1_pd(static_cast<double>(x2[j]));
      q0 = _mm256_fmadd_pd(xb, t20, q0);
      q1 = _mm256_fmadd_pd(xb, t21, q1);
      xb = _mm256_set1_pd(static_cast<double>(x3[j]));
      q0 = _mm256_fmadd_pd(xb, t30, q0);
      q1 = _mm256_fmadd_pd(xb, t31, q1);
      _mm256_storeu_pd(q, q0);
      _mm256_storeu_pd(q + 4, q1);
    }
    return;
  }
  // Rows are the outer loop here, yet every element of Q still receives them in row order, so the
  // sums do not depend on how rows are grouped.
  for (int r = 0; r < rows; ++r) {
    const __m256d ta = _mm256_loadu_pd(t[r]), tb = _mm256_loadu_pd(t[r] + 4);
    const float* xr = x[r];
    for (int j = c0; j < c1; ++j) {
      double* q = Q + static_cast<std::size_t>(j) * W;
      const __m256d xb = _mm256_set1_pd(static_cast<double>(xr[j]));
      _mm256_storeu_pd(q, _mm256_fmadd_pd(xb, ta, _mm256_loadu_pd(q)));
      _mm256_storeu_pd(q + 4, _mm256_fmadd_pd(xb, tb, _mm256_loadu_pd(q + 4)));
    }
  }
}

#endif

void RowsTile(const float* const* x, int rows, const double* V, int W, int c0, int c1, double acc[4][L]) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) return RowsTileAvx2(x, rows, V, W, c0, c1, acc);
#endif
  RowsTileScalar(x, rows, V, W, c0, c1, acc);
}

void AddRows(double* Q, int W, const float* const* x, const double* const* t, int rows, int c0, int c1) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) return AddRowsAvx2(Q, W, x, t, rows, c0, c1);
#endif
  AddRowsScalar(Q, W, x, t, rows, c0, c1);
}

// W = 8 or 24 passes, 0 or 12 does not: the kernels handle whole chunks of L, and a partial one
// would run into the next row's values.
void CheckWidth(int W) {
  if (W < L || W % L != 0) NCThrowDimensionMismatch("skinny product");
}

}  // namespace

void NCSkinnyTimes(const NCDataMatrix<float>& E, const double* V, int W, double* out) {
  CheckWidth(W);
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  if (E.GetNumMisVal() != 0) NCThrowDimensionMismatch("skinny product of a matrix with missing cells");
  std::fill(out, out + static_cast<std::size_t>(N) * W, 0.0);
  if (N == 0 || K == 0) return;
  const int blocks = (N + kRowsPerBlock - 1) / kRowsPerBlock;
  const int chunks = W / L;
  NCMultiThreading::RunTasks(blocks, [&](int b) {
    const int r0 = b * kRowsPerBlock;
    const int r1 = std::min(N, r0 + kRowsPerBlock);
    for (int c = 0; c < chunks; ++c) {
      // Shifting the start by c * L while keeping the stride W selects one chunk: with W = 24,
      // chunk 2 covers lanes 16 to 23.
      const double* Vc = V + static_cast<std::size_t>(c) * L;
      // Each tile's sum starts at zero and is added to out when complete, so changing kTile can
      // change the rounding; changing kRowsPerBlock cannot.
      for (int c0 = 0; c0 < K; c0 += kTile) {
        const int c1 = std::min(K, c0 + kTile);
        for (int i = r0; i < r1; i += 4) {
          const int rows = std::min(4, r1 - i);
          const float* x[4];
          // Rows and cells of E count from 1; the two + 1 let the kernels index cells from 0.
          for (int r = 0; r < rows; ++r) x[r] = E[i + r + 1].GetVector() + 1;
          double acc[4][L];
          RowsTile(x, rows, Vc, W, c0, c1, acc);
          for (int r = 0; r < rows; ++r) {
            double* o = out + static_cast<std::size_t>(i + r) * W + static_cast<std::size_t>(c) * L;
            for (int l = 0; l < L; ++l) o[l] += acc[r][l];
          }
        }
      }
    }
  });
}

void NCSkinnyTransposeTimes(const NCDataMatrix<float>& E, const double* U, int W, double* out,
                            std::vector<double>* scratch) {
  CheckWidth(W);
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  if (E.GetNumMisVal() != 0) NCThrowDimensionMismatch("skinny product of a matrix with missing cells");
  const std::size_t size = static_cast<std::size_t>(K) * W;
  std::fill(out, out + size, 0.0);
  if (N == 0 || K == 0) return;
  const NCSkinnyBlocking layout = NCSkinnyTransposeBlocking(N, K, kTile, 1);
  const int tiles = layout.tiles, blocks = layout.blocks, rowsPerBlock = layout.rowsPerBlock;
  // Block 0 sums straight into out; the others into sums of their own,
  // added afterwards in block order.
  std::vector<double> own;
  double* partial = NCSkinnyPartials(scratch, own, size, blocks);
  const int chunks = W / L;
  NCMultiThreading::RunTasks(blocks * tiles, [&](int task) {
    // With 3 tiles, task 7 is block 2, tile 1: columns 256 up to 512, or up to K if that is less.
    const int b = task / tiles;
    const int c0 = (task % tiles) * kTile;
    const int c1 = std::min(K, c0 + kTile);
    // Tasks of one block work on different columns, and different blocks on different buffers, so
    // no two tasks write the same element.
    double* Q = b == 0 ? out : partial + static_cast<std::size_t>(b - 1) * size;
    // The buffer may still hold sums of an earlier call. This clears all W lanes of the tile's
    // columns, so it has to come once, before the chunk loop.
    if (b > 0) NCZeroSkinnyColumns(Q, W, c0, c1);
    const int r0 = b * rowsPerBlock;
    const int r1 = std::min(N, r0 + rowsPerBlock);
    for (int c = 0; c < chunks; ++c) {
      double* Qc = Q + static_cast<std::size_t>(c) * L;
      for (int i = r0; i < r1; i += 4) {
        const int rows = std::min(4, r1 - i);
        const float* x[4];
        const double* t[4];
        for (int r = 0; r < rows; ++r) {
          x[r] = E[i + r + 1].GetVector() + 1;
          t[r] = U + static_cast<std::size_t>(i + r) * W + static_cast<std::size_t>(c) * L;
        }
        AddRows(Qc, W, x, t, rows, c0, c1);
      }
    }
  });
  NCAddSkinnyPartials(out, partial, size, blocks);
}

// N and K must be at least 1, as zero leads to a division by zero. N = 1000, K = 600, tile = 256
// and rowMultiple = 1 give 3 tiles and 22 blocks of 46 rows, the last one shorter.
NCSkinnyBlocking NCSkinnyTransposeBlocking(int N, int K, int tile, int rowMultiple) {
  NCSkinnyBlocking layout;
  layout.tiles = (K + tile - 1) / tile;
  int blocks = std::max(1, (kTransposeTasks + layout.tiles - 1) / layout.tiles);
  // Keeps blocks from falling below about 16 rows, as each costs a buffer: N = 40 allows at most
  // 2.
  blocks = std::min(blocks, std::max(1, N / 16));
  int rowsPerBlock = (N + blocks - 1) / blocks;
  rowsPerBlock = (rowsPerBlock + rowMultiple - 1) / rowMultiple * rowMultiple;
  layout.rowsPerBlock = rowsPerBlock;
  // Rounding rowsPerBlock up can cover N with fewer blocks, hence the recount: with rowMultiple =
  // 4 the 46 rows above become 48, and 21 blocks do instead of 22.
  layout.blocks = (N + rowsPerBlock - 1) / rowsPerBlock;
  return layout;
}

// Gives room for blocks - 1 buffers of size sums, block b starting at (b - 1) * size. The vector
// only grows, so a scratch passed again can save the allocation but keeps old values, and it can
// serve one product at a time. The pointer lasts until the vector is resized or destroyed; with
// one block it may be null and must not be read.
double* NCSkinnyPartials(std::vector<double>* scratch, std::vector<double>& own, std::size_t size, int blocks) {
  std::vector<double>& partial = scratch != nullptr ? *scratch : own;
  const std::size_t partialSize = static_cast<std::size_t>(blocks - 1) * size;
  if (partial.size() < partialSize) partial.resize(partialSize);
  return partial.data();
}

void NCZeroSkinnyColumns(double* Q, int W, int c0, int c1) {
  std::fill(Q + static_cast<std::size_t>(c0) * W, Q + static_cast<std::size_t>(c1) * W, 0.0);
}

void NCAddSkinnyPartials(double* out, const double* partial, std::size_t size, int blocks) {
  // The same order for every element whatever the stretches.
  // Stretches small enough for every thread to take some: a table of a
  // thousand columns gives a few thousand sums.
  constexpr std::size_t kStretch = 512;
  const int stretches = static_cast<int>((size + kStretch - 1) / kStretch);
  // With one block out is already complete and no task runs. Otherwise the stretches are disjoint
  // parts of out: size = 8000 gives 16, the last one 320 long.
  NCMultiThreading::RunTasks(blocks > 1 ? stretches : 0, [&](int s) {
    const std::size_t m0 = static_cast<std::size_t>(s) * kStretch;
    const std::size_t m1 = std::min(size, m0 + kStretch);
    for (int b = 1; b < blocks; ++b) {
      const double* p = partial + static_cast<std::size_t>(b - 1) * size;
      for (std::size_t m = m0; m < m1; ++m) out[m] += p[m];
    }
  });
}
