#include "numeric/projection/PCABlockStart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numeric/containers/MissingValue.h"
#include "numeric/linalg/SkinnyProducts.h"

namespace PCABlockStart {

namespace {

constexpr int W = kBlock;
static_assert(W % kNCSkinnyLanes == 0, "the block goes through the skinny kernels whole");
// Block iterations: with eight vectors for five components, each round
// shrinks the fifth component's error by the ratio of the ninth singular
// value to the fifth; three rounds put the starts within a few NIPALS
// iterations of convergence on the tables the fit sees.
constexpr int kRounds = 3;
// Smaller tables fit fast enough from the start column.
constexpr int kLeastRows = 64;
constexpr int kLeastColumns = 32;
// A start is offered only for a component whose squared singular value
// stands this many times clear of its neighbours' on both sides. Where the
// spectrum is flat (the noise beyond a table's structure) the iteration's
// tolerance allows directions that differ from one start to another, and
// there the fit keeps the start column, so that it gives what it gave
// before.
constexpr double kSeparation = 1.1;

// Orthonormal columns of the n x W block A (row by row), by modified
// Gram-Schmidt in double; false when a column has no length left.
bool Orthonormalise(std::vector<double>& A, int n) {
  for (int c = 0; c < W; ++c) {
    for (int d = 0; d < c; ++d) {
      double dot = 0.0;
      for (int i = 0; i < n; ++i) dot += A[static_cast<std::size_t>(i) * W + c] * A[static_cast<std::size_t>(i) * W + d];
      for (int i = 0; i < n; ++i) A[static_cast<std::size_t>(i) * W + c] -= dot * A[static_cast<std::size_t>(i) * W + d];
    }
    double ss = 0.0;
    for (int i = 0; i < n; ++i) ss += A[static_cast<std::size_t>(i) * W + c] * A[static_cast<std::size_t>(i) * W + c];
    if (!(ss > 1e-300) || !std::isfinite(ss)) return false;
    const double scale = 1.0 / std::sqrt(ss);
    for (int i = 0; i < n; ++i) A[static_cast<std::size_t>(i) * W + c] *= scale;
  }
  return true;
}

// Eigenvalues (descending) and eigenvectors (columns of V) of the
// symmetric W x W matrix M, by cyclic Jacobi rotations.
void SymmetricEigen(double M[W][W], double values[W], double V[W][W]) {
  for (int i = 0; i < W; ++i)
    for (int j = 0; j < W; ++j) V[i][j] = i == j ? 1.0 : 0.0;
  for (int sweep = 0; sweep < 64; ++sweep) {
    double off = 0.0;
    for (int i = 0; i < W; ++i)
      for (int j = i + 1; j < W; ++j) off += M[i][j] * M[i][j];
    if (off < 1e-30) break;
    for (int p = 0; p < W; ++p)
      for (int q = p + 1; q < W; ++q) {
        if (M[p][q] == 0.0) continue;
        const double theta = (M[q][q] - M[p][p]) / (2.0 * M[p][q]);
        const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        for (int k = 0; k < W; ++k) {
          const double mkp = M[k][p], mkq = M[k][q];
          M[k][p] = c * mkp - s * mkq;
          M[k][q] = s * mkp + c * mkq;
        }
        for (int k = 0; k < W; ++k) {
          const double mpk = M[p][k], mqk = M[q][k];
          M[p][k] = c * mpk - s * mqk;
          M[q][k] = s * mpk + c * mqk;
        }
        for (int k = 0; k < W; ++k) {
          const double vkp = V[k][p], vkq = V[k][q];
          V[k][p] = c * vkp - s * vkq;
          V[k][q] = s * vkp + c * vkq;
        }
      }
  }
  int order[W];
  for (int i = 0; i < W; ++i) order[i] = i;
  std::sort(order, order + W, [&](int a, int b) { return M[a][a] > M[b][b]; });
  double sorted[W][W];
  for (int i = 0; i < W; ++i) {
    values[i] = M[order[i]][order[i]];
    for (int k = 0; k < W; ++k) sorted[k][i] = V[k][order[i]];
  }
  for (int k = 0; k < W; ++k)
    for (int i = 0; i < W; ++i) V[k][i] = sorted[k][i];
}

}  // namespace

bool Applies(const NCDataMatrix<float>& E) {
  return E.SizeRows() >= kLeastRows && E.SizeColumns() >= kLeastColumns && E.GetNumMisVal() == 0;
}

std::vector<NCDataVector<float>> StartScores(const NCDataMatrix<float>& E) {
  std::vector<NCDataVector<float>> starts;
  if (!Applies(E)) return starts;
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  // A fixed pseudo-random start block: the same vectors on every run.
  std::vector<double> V(static_cast<std::size_t>(K) * W), U(static_cast<std::size_t>(N) * W), partial;
  std::uint32_t seed = 2463534242u;
  for (double& v : V) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    v = static_cast<double>(seed) / 4294967296.0 - 0.5;
  }
  if (!Orthonormalise(V, K)) return starts;
  for (int round = 0; round < kRounds; ++round) {
    NCSkinnyTimes(E, V.data(), W, U.data());
    if (!Orthonormalise(U, N)) return starts;
    NCSkinnyTransposeTimes(E, U.data(), W, V.data(), &partial);
    if (round + 1 < kRounds && !Orthonormalise(V, K)) return starts;
  }
  // V = E' U: the Ritz pairs of E E' on the span of U come from V'V.
  double M[W][W], eigen[W], R[W][W];
  for (int a = 0; a < W; ++a)
    for (int b = 0; b < W; ++b) {
      double dot = 0.0;
      for (int j = 0; j < K; ++j) dot += V[static_cast<std::size_t>(j) * W + a] * V[static_cast<std::size_t>(j) * W + b];
      M[a][b] = dot;
    }
  SymmetricEigen(M, eigen, R);
  for (int c = 0; c < kOffered; ++c) {
    if (!(eigen[c] > 0.0) || !std::isfinite(eigen[c])) break;
    const bool clear = eigen[c] >= kSeparation * eigen[c + 1] && (c == 0 || eigen[c - 1] >= kSeparation * eigen[c]);
    if (!clear) {
      starts.emplace_back();
      continue;
    }
    // Scores of the unit loadings: U r times the singular value.
    const double sigma = std::sqrt(eigen[c]);
    std::vector<float> values(static_cast<std::size_t>(N));
    for (int i = 0; i < N; ++i) {
      double s = 0.0;
      for (int k = 0; k < W; ++k) s += U[static_cast<std::size_t>(i) * W + k] * R[k][c];
      const float value = NCFiniteOrMisVal<float>(s * sigma);
      if (value == NCMisVal<float>) return {};
      values[static_cast<std::size_t>(i)] = value;
    }
    NCDataVector<float> t(N, 0.0f);
    t.CopyZeroBasedVector(values.data(), N);
    starts.push_back(t);
  }
  return starts;
}

}  // namespace PCABlockStart
