#include "numeric/linalg/RowGram.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "numeric/containers/TaskTeam.h"
#include "numeric/linalg/KernelSupport.h"

namespace {

// The blocking of the product, in the manner of a matrix multiplication:
// the columns go through in slices of kGramDepth; for a slice every row is
// copied once, as double, into two packed forms: panels of kGramRowsA rows
// and of kGramRowsB rows, each position's values side by side. A block of
// kGramRowsA x kGramRowsB elements of G is then kept in registers through a
// slice (6 x 8: twelve four-lane accumulators), its kGramRowsB-row panel
// staying in the first-level cache while the kGramRowsA-row panels of a tile
// stream from the second. A tile of kGramTile x kGramTile elements is one
// task; the tiles of a slice run as one job, the slices one after another.
//
// Every element is one running sum over the columns in their order, the
// slices continuing it through G: an order fixed by the number of columns
// alone, so the bits do not depend on the tiles, the threads or the vector
// instructions. A product of two floats is exact in double, so a fused
// multiply-add rounds exactly as the separate addition of the plain code.
constexpr int kGramRowsA = 6;
constexpr int kGramRowsB = 8;
constexpr int kGramTile = 96;  // a multiple of both panel heights
constexpr int kGramDepth = 256;
static_assert(kGramTile % kGramRowsA == 0 && kGramTile % kGramRowsB == 0, "tiles are whole panels");

// Aligned double storage for the packed panels.
struct GramFree {
  void operator()(double* p) const { std::free(p); }
};
using GramBuffer = std::unique_ptr<double, GramFree>;

GramBuffer GramAllocate(std::size_t count) {
  const std::size_t bytes = ((count * sizeof(double) + 63) / 64) * 64;
  void* p = std::aligned_alloc(64, bytes > 0 ? bytes : 64);
  if (p == nullptr) throw std::bad_alloc();
  return GramBuffer(static_cast<double*>(p));
}

// Columns [c0, c0 + depth) of rows [first, first + height) into one panel:
// panel[c * height + r] = rows[first + r][c0 + c], zero for rows past n.
void GramPackPanel(const float* const* rows, int n, int first, int height, int c0, int depth, double* panel) {
  for (int r = 0; r < height; ++r) {
    const int row = first + r;
    if (row >= n) {
      for (int c = 0; c < depth; ++c) panel[static_cast<std::size_t>(c) * height + r] = 0.0;
      continue;
    }
    const float* source = rows[row] + c0;
    for (int c = 0; c < depth; ++c) panel[static_cast<std::size_t>(c) * height + r] = static_cast<double>(source[c]);
  }
}

// c[r * ldc + s] += sum over k of a[k * 6 + r] * b[k * 8 + s], in k order.
void GramMicroPortable(const double* a, const double* b, int depth, double* c, std::size_t ldc) {
  double acc[kGramRowsA][kGramRowsB];
  for (int r = 0; r < kGramRowsA; ++r)
    for (int s = 0; s < kGramRowsB; ++s) acc[r][s] = c[static_cast<std::size_t>(r) * ldc + s];
  for (int k = 0; k < depth; ++k) {
    const double* ak = a + static_cast<std::size_t>(k) * kGramRowsA;
    const double* bk = b + static_cast<std::size_t>(k) * kGramRowsB;
    for (int r = 0; r < kGramRowsA; ++r)
      for (int s = 0; s < kGramRowsB; ++s) acc[r][s] += ak[r] * bk[s];
  }
  for (int r = 0; r < kGramRowsA; ++r)
    for (int s = 0; s < kGramRowsB; ++s) c[static_cast<std::size_t>(r) * ldc + s] = acc[r][s];
}

#if defined(__x86_64__)
#define OZ_GRAM_ROW(r)                                                 \
  {                                                                    \
    const __m256d x = _mm256_broadcast_sd(ak + (r));                   \
    c##r##0 = _mm256_fmadd_pd(x, b0, c##r##0);                         \
    c##r##1 = _mm256_fmadd_pd(x, b1, c##r##1);                         \
  }
#define OZ_GRAM_LOAD(r)                                                \
  __m256d c##r##0 = _mm256_loadu_pd(c + static_cast<std::size_t>(r) * ldc); \
  __m256d c##r##1 = _mm256_loadu_pd(c + static_cast<std::size_t>(r) * ldc + 4);
#define OZ_GRAM_STORE(r)                                               \
  _mm256_storeu_pd(c + static_cast<std::size_t>(r) * ldc, c##r##0);    \
  _mm256_storeu_pd(c + static_cast<std::size_t>(r) * ldc + 4, c##r##1);

// GramMicroPortable with the twelve accumulators in registers.
__attribute__((target("avx2,fma"))) void GramMicroAvx2(const double* a, const double* b, int depth, double* c,
                                                      std::size_t ldc) {
  OZ_GRAM_LOAD(0) OZ_GRAM_LOAD(1) OZ_GRAM_LOAD(2) OZ_GRAM_LOAD(3) OZ_GRAM_LOAD(4) OZ_GRAM_LOAD(5)
  for (int k = 0; k < depth; ++k) {
    const double* ak = a + static_cast<std::size_t>(k) * kGramRowsA;
    const double* bk = b + static_cast<std::size_t>(k) * kGramRowsB;
    const __m256d b0 = _mm256_load_pd(bk);
    const __m256d b1 = _mm256_load_pd(bk + 4);
    OZ_GRAM_ROW(0) OZ_GRAM_ROW(1) OZ_GRAM_ROW(2) OZ_GRAM_ROW(3) OZ_GRAM_ROW(4) OZ_GRAM_ROW(5)
  }
  OZ_GRAM_STORE(0) OZ_GRAM_STORE(1) OZ_GRAM_STORE(2) OZ_GRAM_STORE(3) OZ_GRAM_STORE(4) OZ_GRAM_STORE(5)
}
#undef OZ_GRAM_ROW
#undef OZ_GRAM_LOAD
#undef OZ_GRAM_STORE

#endif

using GramMicro = void (*)(const double*, const double*, int, double*, std::size_t);

// One slice's part of tile (ti, tj): rows [i0, i0 + kGramTile) against rows
// [j0, j0 + kGramTile), blocks wholly above the diagonal left out. Blocks
// that reach past row n go through a local copy.
void GramTileSlice(const double* packA, const double* packB, int n, int depth, int i0, int j0, GramMicro micro,
                   double* g) {
  const std::size_t stride = static_cast<std::size_t>(n);
  const std::size_t panelA = static_cast<std::size_t>(kGramRowsA) * depth;
  const std::size_t panelB = static_cast<std::size_t>(kGramRowsB) * depth;
  for (int j = j0; j < std::min(n, j0 + kGramTile); j += kGramRowsB) {
    const double* b = packB + static_cast<std::size_t>(j / kGramRowsB) * panelB;
    for (int i = i0; i < std::min(n, i0 + kGramTile); i += kGramRowsA) {
      if (j > i + kGramRowsA - 1) continue;  // wholly above the diagonal
      const double* a = packA + static_cast<std::size_t>(i / kGramRowsA) * panelA;
      double* c = g + static_cast<std::size_t>(i) * stride + static_cast<std::size_t>(j);
      if (i + kGramRowsA <= n && j + kGramRowsB <= n) {
        micro(a, b, depth, c, stride);
        continue;
      }
      const int mi = std::min(kGramRowsA, n - i);
      const int mj = std::min(kGramRowsB, n - j);
      double local[kGramRowsA * kGramRowsB] = {};
      for (int r = 0; r < mi; ++r)
        for (int s = 0; s < mj; ++s) local[r * kGramRowsB + s] = c[static_cast<std::size_t>(r) * stride + s];
      micro(a, b, depth, local, kGramRowsB);
      for (int r = 0; r < mi; ++r)
        for (int s = 0; s < mj; ++s) c[static_cast<std::size_t>(r) * stride + s] = local[r * kGramRowsB + s];
    }
  }
}

void RowGramWith(const float* const* rows, int n, int k, double* g, bool vector) {
  if (n <= 0) return;
  std::fill(g, g + static_cast<std::size_t>(n) * n, 0.0);
  GramMicro micro = GramMicroPortable;
#if defined(__x86_64__)
  if (vector) micro = GramMicroAvx2;
#else
  (void)vector;
#endif
  const int panelsA = (n + kGramRowsA - 1) / kGramRowsA;
  const int panelsB = (n + kGramRowsB - 1) / kGramRowsB;
  const int depthMost = std::min(k, kGramDepth);
  GramBuffer packA = GramAllocate(static_cast<std::size_t>(panelsA) * kGramRowsA * depthMost);
  GramBuffer packB = GramAllocate(static_cast<std::size_t>(panelsB) * kGramRowsB * depthMost);
  const int tiles = (n + kGramTile - 1) / kGramTile;
  // Tiles on and below the diagonal; the largest (lowest) first, so that a
  // job does not end on one thread.
  std::vector<std::pair<int, int>> order;
  order.reserve(static_cast<std::size_t>(tiles) * (tiles + 1) / 2);
  for (int ti = tiles - 1; ti >= 0; --ti)
    for (int tj = 0; tj <= ti; ++tj) order.emplace_back(ti, tj);
  // Packing tasks: a few panels each.
  constexpr int kPanelsPerTask = 16;
  const int packTasksA = (panelsA + kPanelsPerTask - 1) / kPanelsPerTask;
  const int packTasksB = (panelsB + kPanelsPerTask - 1) / kPanelsPerTask;
  for (int c0 = 0; c0 < k; c0 += kGramDepth) {
    const int depth = std::min(kGramDepth, k - c0);
    double* a = packA.get();
    double* b = packB.get();
    NCMultiThreading::RunTasks(packTasksA + packTasksB, [&](int task) {
      const bool forA = task < packTasksA;
      const int height = forA ? kGramRowsA : kGramRowsB;
      const int panels = forA ? panelsA : panelsB;
      const int first = (forA ? task : task - packTasksA) * kPanelsPerTask;
      double* target = forA ? a : b;
      for (int p = first; p < std::min(panels, first + kPanelsPerTask); ++p)
        GramPackPanel(rows, n, p * height, height, c0, depth,
                      target + static_cast<std::size_t>(p) * height * depth);
    });
    NCMultiThreading::RunTasks(static_cast<int>(order.size()), [&](int task) {
      const auto [ti, tj] = order[static_cast<std::size_t>(task)];
      GramTileSlice(a, b, n, depth, ti * kGramTile, tj * kGramTile, micro, g);
    });
  }
  // The upper triangle from the lower.
  const std::size_t stride = static_cast<std::size_t>(n);
  NCMultiThreading::RunTasks(tiles, [&](int task) {
    for (int i = task * kGramTile; i < std::min(n, (task + 1) * kGramTile); ++i)
      for (int j = 0; j < i; ++j) g[static_cast<std::size_t>(j) * stride + i] = g[static_cast<std::size_t>(i) * stride + j];
  });
}

}  // namespace

void NCRowGram(const float* const* rows, int n, int k, double* g) {
#if defined(__x86_64__)
  RowGramWith(rows, n, k, g, NCCpuHasAvx2Fma());
#else
  RowGramWith(rows, n, k, g, false);
#endif
}

void NCRowGramPortable(const float* const* rows, int n, int k, double* g) { RowGramWith(rows, n, k, g, false); }
