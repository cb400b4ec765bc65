#include "numeric/linalg/RowGram.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "numeric/containers/TaskTeam.h"

namespace {

// Rows of a tile (both ways): a multiple of the four-by-three blocks of the
// vector kernel. Columns go through a tile in slices that keep the tile's
// 2 * 48 row pieces in the second-level cache; a slice starts at a multiple
// of four, so every position keeps its lane.
constexpr int kGramTile = 48;
constexpr int kGramSlice = 512;

// The lane sums of one tile: four per pair (a, b), at (a * kGramTile + b) * 4.
using GramLanes = std::vector<double>;

inline double* GramLanesOf(GramLanes& lanes, int a, int b) {
  return lanes.data() + (static_cast<std::size_t>(a) * kGramTile + static_cast<std::size_t>(b)) * 4;
}

// Positions [c0, c1) of the pairs of rows x[0..mi) and y[0..mj) into their
// lanes, in plain code. c0 is a multiple of four.
void GramBlockPortable(const float* const* x, int mi, const float* const* y, int mj, int c0, int c1,
                       GramLanes& lanes, int a0, int b0) {
  for (int a = 0; a < mi; ++a)
    for (int b = 0; b < mj; ++b) {
      double* lane = GramLanesOf(lanes, a0 + a, b0 + b);
      const float* u = x[a];
      const float* v = y[b];
      for (int c = c0; c < c1; ++c) lane[c & 3] += static_cast<double>(u[c]) * static_cast<double>(v[c]);
    }
}

#if defined(__x86_64__)
template <int MI, int MJ>
__attribute__((target("avx2,fma"))) void GramBlockAvx2(const float* const* x, const float* const* y, int c0, int c1,
                                                      GramLanes& lanes, int a0, int b0) {
  __m256d acc[MI][MJ];
  for (int a = 0; a < MI; ++a)
    for (int b = 0; b < MJ; ++b) acc[a][b] = _mm256_loadu_pd(GramLanesOf(lanes, a0 + a, b0 + b));
  for (int c = c0; c + 4 <= c1; c += 4) {
    __m256d v[MJ];
    for (int b = 0; b < MJ; ++b) v[b] = _mm256_cvtps_pd(_mm_loadu_ps(y[b] + c));
    for (int a = 0; a < MI; ++a) {
      const __m256d u = _mm256_cvtps_pd(_mm_loadu_ps(x[a] + c));
      for (int b = 0; b < MJ; ++b) acc[a][b] = _mm256_fmadd_pd(u, v[b], acc[a][b]);
    }
  }
  for (int a = 0; a < MI; ++a)
    for (int b = 0; b < MJ; ++b) _mm256_storeu_pd(GramLanesOf(lanes, a0 + a, b0 + b), acc[a][b]);
}

template <int MI>
void GramBlockAvx2Rows(const float* const* x, const float* const* y, int mj, int c0, int c1, GramLanes& lanes,
                       int a0, int b0) {
  switch (mj) {
    case 1:
      GramBlockAvx2<MI, 1>(x, y, c0, c1, lanes, a0, b0);
      break;
    case 2:
      GramBlockAvx2<MI, 2>(x, y, c0, c1, lanes, a0, b0);
      break;
    default:
      GramBlockAvx2<MI, 3>(x, y, c0, c1, lanes, a0, b0);
      break;
  }
}

// c1 - c0 is a multiple of four.
void GramBlockVector(const float* const* x, int mi, const float* const* y, int mj, int c0, int c1, GramLanes& lanes,
                     int a0, int b0) {
  switch (mi) {
    case 1:
      GramBlockAvx2Rows<1>(x, y, mj, c0, c1, lanes, a0, b0);
      break;
    case 2:
      GramBlockAvx2Rows<2>(x, y, mj, c0, c1, lanes, a0, b0);
      break;
    case 3:
      GramBlockAvx2Rows<3>(x, y, mj, c0, c1, lanes, a0, b0);
      break;
    default:
      GramBlockAvx2Rows<4>(x, y, mj, c0, c1, lanes, a0, b0);
      break;
  }
}

bool RowGramHasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("fma") != 0;
  }();
  return has;
}
#endif

// One tile: rows [i0, i1) against rows [j0, j1), written to both triangles.
void GramTile(const float* const* rows, int n, int k, int i0, int i1, int j0, int j1, bool vector, double* g) {
  GramLanes lanes(static_cast<std::size_t>(kGramTile) * kGramTile * 4, 0.0);
  const int whole = k - k % 4;
  for (int s0 = 0; s0 < k; s0 += kGramSlice) {
    const int s1 = std::min(k, s0 + kGramSlice);
    const int v1 = std::min(s1, whole);  // the part in runs of four
    for (int i = i0; i < i1; i += 4) {
      const int mi = std::min(4, i1 - i);
      for (int j = j0; j < j1; j += 3) {
        const int mj = std::min(3, j1 - j);
        const float* const* x = rows + i;
        const float* const* y = rows + j;
#if defined(__x86_64__)
        if (vector && v1 > s0) {
          GramBlockVector(x, mi, y, mj, s0, v1, lanes, i - i0, j - j0);
          if (s1 > v1) GramBlockPortable(x, mi, y, mj, v1, s1, lanes, i - i0, j - j0);
          continue;
        }
#else
        (void)vector;
#endif
        GramBlockPortable(x, mi, y, mj, s0, s1, lanes, i - i0, j - j0);
      }
    }
  }
  const std::size_t stride = static_cast<std::size_t>(n);
  for (int i = i0; i < i1; ++i)
    for (int j = j0; j < j1; ++j) {
      const double* lane = GramLanesOf(lanes, i - i0, j - j0);
      const double value = (lane[0] + lane[1]) + (lane[2] + lane[3]);
      g[static_cast<std::size_t>(i) * stride + static_cast<std::size_t>(j)] = value;
      g[static_cast<std::size_t>(j) * stride + static_cast<std::size_t>(i)] = value;
    }
}

void RowGramWith(const float* const* rows, int n, int k, double* g, bool vector) {
  if (n <= 0) return;
  const int blocks = (n + kGramTile - 1) / kGramTile;
  // The tiles on and above the diagonal, row of tiles by row of tiles.
  std::vector<std::pair<int, int>> tiles;
  tiles.reserve(static_cast<std::size_t>(blocks) * (blocks + 1) / 2);
  for (int bi = 0; bi < blocks; ++bi)
    for (int bj = bi; bj < blocks; ++bj) tiles.emplace_back(bi, bj);
  NCMultiThreading::RunTasks(static_cast<int>(tiles.size()), [&](int task) {
    const auto [bi, bj] = tiles[static_cast<std::size_t>(task)];
    const int i0 = bi * kGramTile, j0 = bj * kGramTile;
    GramTile(rows, n, k, i0, std::min(n, i0 + kGramTile), j0, std::min(n, j0 + kGramTile), vector, g);
  });
}

}  // namespace

void NCRowGram(const float* const* rows, int n, int k, double* g) {
#if defined(__x86_64__)
  RowGramWith(rows, n, k, g, RowGramHasAvx2());
#else
  RowGramWith(rows, n, k, g, false);
#endif
}

void NCRowGramPortable(const float* const* rows, int n, int k, double* g) { RowGramWith(rows, n, k, g, false); }
