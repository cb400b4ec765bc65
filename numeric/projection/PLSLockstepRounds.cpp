#include "numeric/projection/PLSLockstepRounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/linalg/KernelSupport.h"
#include "numeric/linalg/ManyVectorKernels.h"
#include "numeric/linalg/UnsetVector.h"
#include "numeric/projection/PLSCrossValidation.h"

namespace {
namespace lockstep {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

constexpr int kColumnTile = 2048;
constexpr int kRowsPerChunk = 16;  // rows read together, while they sit in the cache
constexpr int kSmallSumsBlockCells = 16384;  // per block of the passes over the scores and Y

// A quotient rounded to float, or false where it is no usable value (the
// per-round fit would turn it missing and go its own way from there).
bool Quotient(double num, double denominator, float& out) {
  if (!(std::fabs(denominator) > NCTinyDenominator)) return false;
  out = NCFiniteOrMisVal<float>(num / denominator);
  return out != NCMisVal<float>;
}

std::size_t At(int i, int columns, int j) {
  return static_cast<std::size_t>(i) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(j);
}

// body(r0, r1) for blocks of rows side by side, for the loops that list
// the rows: with many rows, one thread reading every row's header would be
// a serial pass of its own.
template <typename Body>
void ForRowBlocks(int N, const Body& body) {
  const int blockRows = NCRowsPerIndependentTask(1, N);
  NCMultiThreading::RunTasks((N + blockRows - 1) / blockRows, [&](int b) {
    const int r0 = b * blockRows;
    body(r0, std::min(N, r0 + blockRows));
  });
}

// The work arrays of the passes. They are kept by the thread that runs the
// fits from one component to the next: fresh arrays of this size would be
// new pages, each faulted in and cleared, every component.
struct Workspace {
  std::vector<const float*> rows;
  std::vector<int> own;
  std::vector<const float*> yRows;
  std::vector<double> factors, U, T, W, ww, sums, loadings, ySums, partial, response, groupSums, squares;
  NCUnsetVector<double> blockSums;  // every task clears its own block's part
  std::vector<float> columns;
  std::vector<char> failed;

  // Lets go of arrays far larger than a usual table needs.
  void Trim() {
    std::size_t bytes = columns.capacity() * sizeof(float) + blockSums.capacity() * sizeof(double);
    for (const std::vector<double>* v : {&factors, &U, &T, &W, &sums, &loadings, &response})
      bytes += v->capacity() * sizeof(double);
    if (bytes > (std::size_t(64) << 20)) *this = Workspace();
  }
};

thread_local Workspace tWorkspace;

// The table and the rounds' rows, with the work arrays the passes reuse.
struct Passes {
  int N, K, G;
  std::vector<const float*>& rows;  // row i + 1 of E, counted from 0
  std::vector<int>& own;            // the round that leaves row i + 1 out, or -1
  std::vector<double>& factors;
  NCUnsetVector<double>& blockSums;
  std::vector<double>& groupSums;
  std::vector<char>& failed;

  Passes(const Matrix& E, const int* groupOf, int groups, Workspace& work)
      : N(E.SizeRows()), K(E.SizeColumns()), G(groups), rows(work.rows), own(work.own), factors(work.factors),
        blockSums(work.blockSums), groupSums(work.groupSums), failed(work.failed) {
    rows.resize(static_cast<std::size_t>(N));
    own.resize(static_cast<std::size_t>(N));
    ForRowBlocks(N, [&](int r0, int r1) {
      for (int i = r0 + 1; i <= r1; ++i) {
        rows[static_cast<std::size_t>(i - 1)] = E[i].GetVector() + 1;
        const int g = groupOf[i];
        own[static_cast<std::size_t>(i - 1)] = g >= 0 && g < G ? g : -1;
      }
    });
  }

  // Rows [r0, r1) times their factors (row r0's A first) added into the
  // sums of columns [c0, c1): a few rows at a time, read whole while they
  // sit in the cache, tile by tile of the sums. Every sum still takes the
  // rows in order.
  void AddChunks(double* sums, int A, const double* rowFactors, int r0, int r1, int c0, int c1, int tile) const {
    const float* from[kRowsPerChunk];
    for (int i0 = r0; i0 < r1; i0 += kRowsPerChunk) {
      const int i1 = std::min(r1, i0 + kRowsPerChunk);
      for (int t0 = c0; t0 < c1; t0 += tile) {
        for (int i = i0; i < i1; ++i) from[i - i0] = rows[static_cast<std::size_t>(i)] + t0;
        NCAddRowsToManySums(sums + t0, static_cast<std::size_t>(K), A, rowFactors + At(i0 - r0, A, 0), from, i1 - i0,
                            std::min(tile, c1 - t0));
      }
    }
  }

  // out[a * K + j] = sum over the training rows i of round active[a] of
  // perRow[i * G + active[a]] * E(i, j): one read of E for all of them.
  void ColumnSums(const std::vector<int>& active, const std::vector<double>& perRow, std::vector<double>& out) {
    const int A = static_cast<int>(active.size());
    factors.resize(At(N, A, 0));
    const auto takeFactors = [&](int r0, int r1) {
      for (int i = r0; i < r1; ++i)
        for (int a = 0; a < A; ++a) {
          const int g = active[static_cast<std::size_t>(a)];
          factors[At(i, A, a)] = own[static_cast<std::size_t>(i)] == g ? 0.0 : perRow[At(i, G, g)];
        }
    };
    // With one task per block of rows, each task takes its own rows'
    // factors; with several, they are taken before.
    const bool tiled = K > kColumnTile;
    if (tiled) takeFactors(0, N);
    const int tile = SumsTile(A);
    ForBlockTiles(A, out, [&](int r0, int r1, int c0, int c1, double* sums) {
      if (!tiled) takeFactors(r0, r1);
      AddChunks(sums, A, factors.data() + At(r0, A, 0), r0, r1, c0, c1, tile);
    });
  }

  // body(r0, r1, c0, c1, sums) for every block of rows [r0, r1) and tile of
  // columns [c0, c1) as tasks, sums being the block's count sums of K
  // values, zero over the tile at the start; then out = the blocks' sums
  // added in block order.
  template <typename Body>
  void ForBlockTiles(int count, std::vector<double>& out, const Body& body) {
    const int taskTile = std::min(K, kColumnTile);
    const int tiles = (K + taskTile - 1) / taskTile;
    const int blockRows = BlockRows();
    const int blocks = (N + blockRows - 1) / blockRows;
    const std::size_t perBlock = At(count, K, 0);
    blockSums.resize(perBlock * static_cast<std::size_t>(blocks));
    NCMultiThreading::RunTasks(blocks * tiles, [&](int task) {
      const int b = task / tiles;
      const int c0 = (task % tiles) * taskTile;
      const int c1 = std::min(K, c0 + taskTile);
      const int r0 = b * blockRows;
      double* sums = blockSums.data() + perBlock * static_cast<std::size_t>(b);
      for (int a = 0; a < count; ++a) std::fill(sums + At(a, K, c0), sums + At(a, K, c1), 0.0);
      body(r0, std::min(N, r0 + blockRows), c0, c1, sums);
    });
    AddBlocks(blocks, perBlock, out);
  }

  // What ColumnSums(active, perRow, out) gives up to rounding when every
  // round takes the same factor[i] for row i: each row goes, once, into
  // the sum of its own group (or of the rows in no group, which every
  // round trains on), and round g adds up the sums of the groups other
  // than g. One multiply-add per cell rather than one per round. A
  // round's sum is formed from the groups' sums, never as the total less
  // its own group's sum, which would lose the digits the two share.
  // given, when not null, holds the groups' sums already, formed with the
  // same bits (NCDataMatrix::AddVprimVThenSums).
  void SharedFactorSums(const std::vector<int>& active, const std::vector<double>& factor,
                        const std::vector<double>* given, std::vector<double>& out) {
    const int S = G + 1;  // slot G: the rows in no group
    const int tile = SumsTile(S);
    const bool formed = given != nullptr && given->size() == At(S, K, 0);
    if (!formed) {
      ForBlockTiles(S, groupSums, [&](int r0, int r1, int c0, int c1, double* sums) {
        int slot[kNCSlotSumsRows];
        const float* from[kNCSlotSumsRows];
        double f[kNCSlotSumsRows];
        for (int i0 = r0; i0 < r1; i0 += kNCSlotSumsRows) {
          const int n = std::min(r1, i0 + kNCSlotSumsRows) - i0;
          for (int r = 0; r < n; ++r) {
            const int i = i0 + r;
            const int g = own[static_cast<std::size_t>(i)];
            slot[r] = g < 0 ? G : g;
            from[r] = rows[static_cast<std::size_t>(i)] + c0;
            f[r] = factor[static_cast<std::size_t>(i)];
          }
          NCAddRowsToSlotSums(sums + c0, static_cast<std::size_t>(K), S, slot, f, from, n, c1 - c0, tile);
        }
      });
    }
    const std::vector<double>& slots = formed ? *given : groupSums;
    const int A = static_cast<int>(active.size());
    out.resize(At(A, K, 0));
    for (int a = 0; a < A; ++a) {
      const int g = active[static_cast<std::size_t>(a)];
      double* o = out.data() + At(a, K, 0);
      std::copy(slots.begin() + static_cast<std::ptrdiff_t>(At(G, K, 0)),
                slots.begin() + static_cast<std::ptrdiff_t>(At(S, K, 0)), o);
      for (int h = 0; h < G; ++h) {
        if (h == g) continue;
        const double* p = slots.data() + At(h, K, 0);
        for (int j = 0; j < K; ++j) o[j] += p[j];
      }
    }
  }

  // out = the blocks' sums added in block order; by ranges of the sums as
  // tasks, since all rounds' sums over many blocks are a pass of their own.
  void AddBlocks(int blocks, std::size_t perBlock, std::vector<double>& out) const {
    out.resize(perBlock);
    const std::size_t range = 2048;
    NCMultiThreading::RunTasks(static_cast<int>((perBlock + range - 1) / range), [&](int task) {
      const std::size_t x0 = static_cast<std::size_t>(task) * range;
      const std::size_t x1 = std::min(perBlock, x0 + range);
      std::copy(blockSums.begin() + static_cast<std::ptrdiff_t>(x0), blockSums.begin() + static_cast<std::ptrdiff_t>(x1),
                out.begin() + static_cast<std::ptrdiff_t>(x0));
      for (int b = 1; b < blocks; ++b) {
        const double* sums = blockSums.data() + perBlock * static_cast<std::size_t>(b);
        for (std::size_t x = x0; x < x1; ++x) out[x] += sums[x];
      }
    });
  }

  // Whether RowScores can also form the column sums of the scores: when a
  // few rows fit in the cache beside the sums.
  bool CanFuse() const { return K <= kColumnTile; }

  // The rows whose sums are added up on their own, then in block order:
  // fixed by the table's shape, so that the sums do not depend on how the
  // blocks are spread over threads.
  int BlockRows() const { return NCRowsPerTask(std::min(K, kColumnTile), N); }
  // The columns of one sweep of the sums, so that the sums of all rounds
  // for them stay in the first-level cache. The sums' order does not
  // depend on it.
  int SumsTile(int count) const { return NCSumsTile(count, K); }

  // scores[i * G + active[a]] = E(i, .) w_a / ww[a] for every row, w_a at
  // w + a * K in double precision. With loadings (CanFuse() only), also
  // what ColumnSums(active, scores, *loadings) gives, with the same bits,
  // from the same read of each row. False when a score is no usable value.
  bool RowScores(const std::vector<int>& active, const std::vector<double>& w, const std::vector<double>& ww,
                 std::vector<double>& scores, std::vector<double>* loadings) {
    const int A = static_cast<int>(active.size());
    // The row blocks of ColumnSums, so that the sums agree.
    const int blockRows = BlockRows();
    const int blocks = (N + blockRows - 1) / blockRows;
    const int tile = SumsTile(A);
    const std::size_t perBlock = At(A, K, 0);
    if (loadings != nullptr) blockSums.resize(perBlock * static_cast<std::size_t>(blocks));
    failed.assign(static_cast<std::size_t>(blocks), 0);
    NCMultiThreading::RunTasks(blocks, [&](int b) {
      const int r0 = b * blockRows;
      double* sums = loadings != nullptr ? blockSums.data() + perBlock * static_cast<std::size_t>(b) : nullptr;
      if (sums != nullptr) std::fill(sums, sums + perBlock, 0.0);
      ScoreRows(b, r0, std::min(N, r0 + blockRows), active, w, ww, tile, scores, sums);
    });
    if (std::find(failed.begin(), failed.end(), 1) != failed.end()) return false;
    if (loadings != nullptr) {
      AddBlocks(blocks, perBlock, *loadings);
    }
    return true;
  }

  // RowScores' work on rows [r0, r1) of block b, in order: their scores,
  // and with sums their part of the block's loadings' sums.
  void ScoreRows(int b, int r0, int r1, const std::vector<int>& active, const std::vector<double>& w,
                 const std::vector<double>& ww, int tile, std::vector<double>& scores, double* sums) {
    const int A = static_cast<int>(active.size());
    // A chunk's products and factors live only while its rows do.
    std::vector<double> chunkDots(At(kRowsPerChunk, A, 0)), chunkFactors(At(kRowsPerChunk, A, 0));
    for (int i0 = r0; i0 < r1; i0 += kRowsPerChunk) {
      const int i1 = std::min(r1, i0 + kRowsPerChunk);
      NCDotsWithManyVectors(w.data(), static_cast<std::size_t>(K), A, rows.data() + i0, i1 - i0, K, chunkDots.data());
      for (int i = i0; i < i1; ++i) {
        const double* out = chunkDots.data() + At(i - i0, A, 0);
        for (int a = 0; a < A; ++a) {
          const int g = active[static_cast<std::size_t>(a)];
          float t;
          if (!Quotient(out[a], ww[static_cast<std::size_t>(a)], t)) failed[static_cast<std::size_t>(b)] = 1;
          scores[At(i, G, g)] = t;
          chunkFactors[At(i - i0, A, a)] = own[static_cast<std::size_t>(i)] == g ? 0.0 : static_cast<double>(t);
        }
      }
      // The chunk's rows, still in the cache, go into the sums.
      if (sums != nullptr) AddChunks(sums, A, chunkFactors.data(), i0, i1, 0, K, tile);
    }
  }
};

// What one round keeps between passes.
struct RoundState {
  std::vector<float> w, c;
  double tt = 0.0;  // its training scores' sum of squares
  int iterations = 0;
};

bool Applies(const Matrix& E, const Matrix& F, const Vector& start) {
  return E.GetNumMisVal() == 0 && F.GetNumMisVal() == 0 && start.GetNumMisVal() == 0 && E.SizeRows() > 0 &&
         E.SizeColumns() > 0 && F.SizeColumns() > 0 && start.size() == E.SizeColumns();
}

}  // namespace lockstep
}  // namespace

// The first pass of single-response rounds (all rounds at once, with their
// loadings) made on rows another pass reads: the rounds' first weights are
// formed before, the scores and the loadings' block sums as the rows are
// shown, block by block, with the bits RowScores gives.
class PLSLockstepRounds::FirstPass final : public NCDataMatrix<float>::RowVisitor {
public:
  FirstPass(const Matrix& E, const int* groupOf, int groups) : passes(E, groupOf, groups, work) {}

  // Ready for the rows, with the rounds' first weights.
  void Start(const std::vector<int>& active, const std::vector<double>& w, const std::vector<double>& sq) {
    all = active;
    W = w;
    ww = sq;
    blockRows = passes.BlockRows();
    blocks = (passes.N + blockRows - 1) / blockRows;
    tile = passes.SumsTile(static_cast<int>(all.size()));
    perBlock = lockstep::At(static_cast<int>(all.size()), passes.K, 0);
    // A block's sums are cleared when its first rows are shown.
    work.blockSums.resize(perBlock * static_cast<std::size_t>(blocks));
    work.failed.assign(static_cast<std::size_t>(blocks), 0);
    seen.assign(static_cast<std::size_t>(blocks), 0);
    T.assign(lockstep::At(passes.N, passes.G, 0), 0.0);
  }

  void Visit(int block, int first, int last) override {
    if (block < 0 || block >= blocks) return;
    // Rows of another block than this pass's would be summed out of order.
    if (first <= block * blockRows || last > std::min(passes.N, (block + 1) * blockRows)) {
      seen[static_cast<std::size_t>(block)] = -passes.N - 1;
      return;
    }
    double* sums = work.blockSums.data() + perBlock * static_cast<std::size_t>(block);
    if (seen[static_cast<std::size_t>(block)] == 0) std::fill(sums, sums + perBlock, 0.0);
    passes.ScoreRows(block, first - 1, last, all, W, ww, tile, T, sums);
    seen[static_cast<std::size_t>(block)] += last - first + 1;
  }

  // Whether every row was shown once, for these very weights, and the
  // scores are still here.
  bool Gives(const std::vector<double>& w, const std::vector<double>& sq) const {
    const auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
      return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
    };
    if (blocks == 0 || !same(w, W) || !same(sq, ww)) return false;
    for (int b = 0; b < blocks; ++b)
      if (seen[static_cast<std::size_t>(b)] != std::min(passes.N, (b + 1) * blockRows) - b * blockRows) return false;
    return true;
  }

  lockstep::Workspace work;
  lockstep::Passes passes;
  std::vector<int> all;
  std::vector<double> W, ww, T;
  std::vector<int> seen;
  std::size_t perBlock = 0;
  int blockRows = 0, blocks = 0, tile = 0;
};

namespace {
namespace lockstep {

// With first and prepareOnly: only the first weights of single-response
// rounds, into first (false where the shared first pass does not apply).
// With first alone: its scores and loadings where they are the ones this
// fit's first pass would form.
bool FitRounds(const Matrix& E, const Matrix& F, const int* groupOf, int groups, const Vector& start,
               int iterationLimit, const std::vector<double>* groupSums, std::vector<PLSRoundData>& rounds,
               PLSLockstepRounds::FirstPass* first = nullptr, bool prepareOnly = false) {
  if (!Applies(E, F, start) || groups < 1 || F.SizeRows() != E.SizeRows()) return false;
  Workspace& work = tWorkspace;
  work.Trim();
  Passes passes(E, groupOf, groups, work);
  const int N = passes.N;
  const int K = passes.K;
  const int G = groups;
  const int M = F.SizeColumns();
  const std::size_t ug = static_cast<std::size_t>(G);
  const std::size_t um = static_cast<std::size_t>(M);
  const std::vector<int>& own = passes.own;
  std::vector<const float*>& yRows = work.yRows;
  yRows.resize(static_cast<std::size_t>(N));
  ForRowBlocks(N, [&](int r0, int r1) {
    for (int i = r0; i < r1; ++i) yRows[static_cast<std::size_t>(i)] = F[i + 1].GetVector() + 1;
  });

  // Only the test rows are listed: the per-round path's training lists
  // are not needed to merge a round. Each round made on its own, not as
  // copies of one: copies share their vectors' use counts, which are not
  // atomic, and the rounds' tasks let go of those vectors at once.
  rounds.clear();
  rounds.resize(ug);
  std::vector<int> trainCount(ug, N);
  for (int i = 0; i < N; ++i) {
    const int g = own[static_cast<std::size_t>(i)];
    if (g < 0) continue;
    rounds[static_cast<std::size_t>(g)].testRows.push_back(i + 1);
    --trainCount[static_cast<std::size_t>(g)];
  }
  for (int count : trainCount)
    if (count < 1) return false;

  // Sums over the training rows of each listed round, by blocks of rows
  // fixed by the shape and added in block order. body(r0, r1, out) sums
  // rows [r0, r1) into out (width values, zero at the start); false fails.
  // The blocks are small: the scores these passes read were just written
  // on every thread, and one thread fetching them all from the others'
  // caches would be a serial pass of its own.
  const int yBlockRows = std::clamp(kSmallSumsBlockCells / (G * (M + 2)), 256, std::max(N, 256));
  const int yBlocks = (N + yBlockRows - 1) / yBlockRows;
  std::vector<double>& partial = work.partial;
  // A block's sums lie a cache line or more away from the next block's:
  // blocks that shared a line would take it from each other at every
  // addition.
  const auto rowBlockSums = [&](std::size_t width, const auto& body, std::vector<double>& out) {
    const std::size_t stride = (width + 7) / 8 * 8 + 8;
    partial.assign(stride * static_cast<std::size_t>(yBlocks), 0.0);
    passes.failed.assign(static_cast<std::size_t>(yBlocks), 0);
    NCMultiThreading::RunTasks(yBlocks, [&](int b) {
      const int r0 = b * yBlockRows;
      if (!body(r0, std::min(N, r0 + yBlockRows), partial.data() + stride * static_cast<std::size_t>(b)))
        passes.failed[static_cast<std::size_t>(b)] = 1;
    });
    if (std::find(passes.failed.begin(), passes.failed.end(), 1) != passes.failed.end()) return false;
    out.assign(width, 0.0);
    for (int b = 0; b < yBlocks; ++b)
      for (std::size_t x = 0; x < width; ++x) out[x] += partial[stride * static_cast<std::size_t>(b) + x];
    return true;
  };

  // Round g's Y and X scores of row i at [i * G + g].
  std::vector<double>& U = work.U;
  std::vector<double>& T = work.T;
  if (M >= 2) U.resize(At(N, G, 0));
  T.resize(At(N, G, 0));
  std::vector<RoundState> state(ug);
  std::vector<double>&sums = work.sums, &W = work.W, &ww = work.ww, &loadings = work.loadings, &ySums = work.ySums,
                      &response = work.response;

  // For every listed round: its training scores' sum of squares and the
  // Y weights regressed on them (tt, then M numerators), from column g of
  // perRow.
  const auto yWeightSums = [&](const std::vector<int>& active, const std::vector<double>& perRow) {
    const std::size_t A = active.size();
    const std::size_t width = A * (um + 1);
    return rowBlockSums(
        width,
        [&](int r0, int r1, double* out) {
          for (int i = r0; i < r1; ++i) {
            const float* y = yRows[static_cast<std::size_t>(i)];
            for (std::size_t a = 0; a < A; ++a) {
              const int g = active[a];
              if (own[static_cast<std::size_t>(i)] == g) continue;
              const double t = perRow[At(i, G, g)];
              double* o = out + a * (um + 1);
              o[0] += t * t;
              for (std::size_t m = 0; m < um; ++m) o[1 + m] += t * y[m];
            }
          }
          return true;
        },
        ySums);
  };
  // Y weights from those sums into each round's state; false when one is
  // unusable. cc gets their sums of squares.
  std::vector<double> cc(ug, 0.0);
  const auto takeYWeights = [&](const std::vector<int>& active) {
    for (std::size_t a = 0; a < active.size(); ++a) {
      RoundState& round = state[static_cast<std::size_t>(active[a])];
      const double* o = ySums.data() + a * (um + 1);
      round.tt = o[0];
      round.c.resize(um);
      double s = 0.0;
      for (std::size_t m = 0; m < um; ++m) {
        if (!Quotient(o[1 + m], round.tt, round.c[m])) return false;
        s += static_cast<double>(round.c[m]) * round.c[m];
      }
      cc[static_cast<std::size_t>(active[a])] = s;
    }
    return true;
  };
  // The Y scores u = F c / c'c of every listed round's training rows into
  // U; out gets, per round, u'u and the squared change from the old u.
  std::vector<double> change;
  const auto yScores = [&](const std::vector<int>& active) {
    const std::size_t A = active.size();
    return rowBlockSums(
        A * 2,
        [&](int r0, int r1, double* out) {
          for (int i = r0; i < r1; ++i) {
            const float* y = yRows[static_cast<std::size_t>(i)];
            for (std::size_t a = 0; a < A; ++a) {
              const int g = active[a];
              if (own[static_cast<std::size_t>(i)] == g) continue;
              const std::vector<float>& c = state[static_cast<std::size_t>(g)].c;
              double s = 0.0;
              for (std::size_t m = 0; m < um; ++m) s += static_cast<double>(y[m]) * c[m];
              float value;
              if (!Quotient(s, cc[static_cast<std::size_t>(g)], value)) return false;
              double& u = U[At(i, G, g)];
              const double d = static_cast<double>(value) - u;
              out[2 * a] += static_cast<double>(value) * value;
              out[2 * a + 1] += d * d;
              u = value;
            }
          }
          return true;
        },
        change);
  };

  std::vector<int> active(ug);
  for (int g = 0; g < G; ++g) active[static_cast<std::size_t>(g)] = g;
  std::vector<double> uu(ug, 0.0);
  // The Y scores that start every round: the response itself, or with
  // several responses the Y scores of the start weights' X scores.
  if (M >= 2) {
    const Vector t0 = E.SpecialNipalsRegressRowsFix(start);
    if (t0.GetNumMisVal() != 0) return false;
    for (int i = 0; i < N; ++i)
      for (int g = 0; g < G; ++g) T[At(i, G, g)] = t0[i + 1];
    std::fill(U.begin(), U.end(), 0.0);
    if (!yWeightSums(active, T) || !takeYWeights(active) || !yScores(active)) return false;
    for (int g = 0; g < G; ++g) uu[static_cast<std::size_t>(g)] = change[2 * static_cast<std::size_t>(g)];
  } else {
    // Every round starts from the same Y scores, kept once.
    response.resize(static_cast<std::size_t>(N));
    if (!rowBlockSums(
            ug,
            [&](int r0, int r1, double* out) {
              for (int i = r0; i < r1; ++i) {
                const double y = yRows[static_cast<std::size_t>(i)][0];
                response[static_cast<std::size_t>(i)] = y;
                for (int g = 0; g < G; ++g) {
                  if (own[static_cast<std::size_t>(i)] != g) out[g] += y * y;
                }
              }
              return true;
            },
            uu))
      return false;
  }

  bool loadingsDone = false;
  while (!active.empty()) {
    const int A = static_cast<int>(active.size());
    // A single response ends the rounds after this pass, whose Y scores
    // are the response for all of them.
    if (M < 2)
      passes.SharedFactorSums(active, response, groupSums, sums);
    else
      passes.ColumnSums(active, U, sums);
    W.resize(At(A, K, 0));
    ww.assign(static_cast<std::size_t>(A), 0.0);
    for (int a = 0; a < A; ++a) {
      const int g = active[static_cast<std::size_t>(a)];
      RoundState& round = state[static_cast<std::size_t>(g)];
      round.w.resize(static_cast<std::size_t>(K));
      double ss = 0.0;
      for (int j = 0; j < K; ++j) {
        float& v = round.w[static_cast<std::size_t>(j)];
        if (!Quotient(sums[At(a, K, j)], uu[static_cast<std::size_t>(g)], v)) return false;
        ss += static_cast<double>(v) * v;
      }
      const double root = std::sqrt(ss);
      if (!(root > 0.0)) return false;
      double* wa = W.data() + At(a, K, 0);
      for (int j = 0; j < K; ++j) {
        float& v = round.w[static_cast<std::size_t>(j)];
        v = NCFiniteOrMisVal<float>(v / root);
        if (v == NCMisVal<float>) return false;
        wa[j] = v;
        ww[static_cast<std::size_t>(a)] += wa[j] * wa[j];
      }
    }
    // A single response is found in one iteration, which every round
    // ends together: its read for the scores also gives the loadings.
    const bool fuse = M < 2 && passes.CanFuse() && A == G;
    if (prepareOnly) {
      if (!fuse || first == nullptr) return false;
      first->Start(active, W, ww);
      return true;
    }
    if (fuse && first != nullptr && first->passes.rows == passes.rows && first->Gives(W, ww)) {
      const std::vector<char>& failed = first->work.failed;
      if (std::find(failed.begin(), failed.end(), 1) != failed.end()) return false;
      first->passes.AddBlocks(first->blocks, first->perBlock, loadings);
      T.swap(first->T);
      first->blocks = 0;  // its scores are taken
    } else if (!passes.RowScores(active, W, ww, T, fuse ? &loadings : nullptr)) {
      return false;
    }
    loadingsDone = fuse;
    if (!yWeightSums(active, T) || !takeYWeights(active)) return false;
    // With a single response the rounds end here, and their Y scores are
    // not part of the results.
    if (M < 2) break;
    if (!yScores(active)) return false;

    std::vector<int> still;
    for (int a = 0; a < A; ++a) {
      const int g = active[static_cast<std::size_t>(a)];
      RoundState& round = state[static_cast<std::size_t>(g)];
      ++round.iterations;
      uu[static_cast<std::size_t>(g)] = change[2 * static_cast<std::size_t>(a)];
      // The change of the Y scores, as NCDataVector::Difference measures it.
      const double ua = change[2 * static_cast<std::size_t>(a)];
      const double ub = change[2 * static_cast<std::size_t>(a) + 1];
      const auto unusable = [](double z) { return !std::isfinite(z) || std::fpclassify(z) == FP_SUBNORMAL; };
      double h;
      if (ua < 1e-30) {
        h = 10.0 * (std::log10(1e30) + 10.0);
      } else if (unusable(ua) || unusable(ub)) {
        h = -1.0;
      } else {
        const double d = ub / ua;
        h = d < 1e-30 ? -1.0 : 10.0 * (std::log10(d) + 10.0);
      }
      if (h > 0.0 && round.iterations < iterationLimit) still.push_back(g);
    }
    active.swap(still);
  }

  // The loadings of every round from one more shared read.
  std::vector<int> all(ug);
  for (int g = 0; g < G; ++g) all[static_cast<std::size_t>(g)] = g;
  if (loadingsDone)
    sums.swap(loadings);
  else
    passes.ColumnSums(all, T, sums);

  // The scores in float, as the rounds keep them, a round's beside each
  // other, and the training Y's sums of squares before and after the
  // component as the per-round fit removes it (in float): one read of the
  // scores by blocks of rows, whose sums are added in block order.
  std::vector<float>& columns = work.columns;
  columns.resize(At(G, N, 0));
  std::vector<double>& squares = work.squares;
  const bool usable = rowBlockSums(
      2 * ug,
      [&](int r0, int r1, double* out) {
        bool ok = true;
        for (int i = r0; i < r1; ++i) {
          const float* y = yRows[static_cast<std::size_t>(i)];
          const int mine = own[static_cast<std::size_t>(i)];
          for (int g = 0; g < G; ++g) {
            const float t = static_cast<float>(T[At(i, G, g)]);
            columns[At(g, N, i)] = t;
            if (mine == g) continue;
            const std::vector<float>& c = state[static_cast<std::size_t>(g)].c;
            const float factor = -1.0f * t;
            for (std::size_t m = 0; m < um; ++m) {
              out[2 * g] += static_cast<double>(y[m]) * y[m];
              const float r = y[m] + factor * c[m];
              if (!std::isfinite(r) || r == NCMisVal<float>) ok = false;
              out[2 * g + 1] += static_cast<double>(r) * r;
            }
          }
        }
        return ok;
      },
      squares);
  if (!usable) return false;

  // Each round's results, the rounds side by side: every one reads only
  // its own scores and writes only its own results.
  std::vector<char> bad(ug, 0);
  NCMultiThreading::RunTasks(G, [&](int g) {
    PLSRoundData& round = rounds[static_cast<std::size_t>(g)];
    const RoundState& s = state[static_cast<std::size_t>(g)];
    const float* t = columns.data() + At(g, N, 0);
    const int tests = static_cast<int>(round.testRows.size());
    std::vector<float> values(static_cast<std::size_t>(std::max(K, tests)));
    for (int j = 0; j < K; ++j)
      if (!Quotient(sums[At(g, K, j)], s.tt, values[static_cast<std::size_t>(j)])) {
        bad[static_cast<std::size_t>(g)] = 1;
        return;
      }
    round.p = Vector(K);
    round.p.CopyZeroBasedVector(values.data(), K);
    round.w = Vector(K);
    round.w.CopyZeroBasedVector(s.w.data(), K);
    round.c = Vector(M);
    round.c.CopyZeroBasedVector(s.c.data(), M);
    for (int r = 0; r < tests; ++r)
      values[static_cast<std::size_t>(r)] = t[round.testRows[static_cast<std::size_t>(r)] - 1];
    round.testT = Vector(tests);
    round.testT.CopyZeroBasedVector(values.data(), tests);
    round.scores = Vector(N);
    round.scores.CopyZeroBasedVector(t, N);
    round.ssyOriginal = squares[2 * static_cast<std::size_t>(g)];
    round.ssy = squares[2 * static_cast<std::size_t>(g) + 1];
    round.yHat.resize(round.testRows.size() * um);
    for (std::size_t r = 0; r < round.testRows.size(); ++r) {
      const float x = t[round.testRows[r] - 1];
      for (std::size_t m = 0; m < um; ++m) {
        const float y = x * s.c[m];
        if (!std::isfinite(y) || y == NCMisVal<float>) bad[static_cast<std::size_t>(g)] = 1;
        round.yHat[r * um + m] = y;
      }
    }
  });
  return std::find(bad.begin(), bad.end(), 1) == bad.end();
}

}  // namespace lockstep
}  // namespace

bool PLSLockstepRounds::Applies(const Matrix& E, const Matrix& F, const Vector& start) {
  return lockstep::Applies(E, F, start);
}

bool PLSLockstepRounds::Fit(const Matrix& E, const Matrix& F, const int* groupOf, int groups, const Vector& start,
                            int iterationLimit, std::vector<PLSRoundData>& rounds,
                            const std::vector<double>* groupSums, FirstPass* first) {
  return lockstep::FitRounds(E, F, groupOf, groups, start, iterationLimit, groupSums, rounds, first);
}

void PLSLockstepRounds::FirstPassDeleter::operator()(FirstPass* pass) const { delete pass; }

PLSLockstepRounds::FirstPassPtr PLSLockstepRounds::PrepareFirstPass(const Matrix& E, const Matrix& F,
                                                                    const int* groupOf, int groups,
                                                                    const Vector& start,
                                                                    const std::vector<double>& groupSums) {
  if (F.SizeColumns() != 1 || groups < 2 || !lockstep::Applies(E, F, start)) return nullptr;
  FirstPassPtr pass(new FirstPass(E, groupOf, groups));
  std::vector<PLSRoundData> unused;
  if (!lockstep::FitRounds(E, F, groupOf, groups, start, 1, &groupSums, unused, pass.get(), true)) return nullptr;
  return pass;
}

NCDataMatrix<float>::RowVisitor* PLSLockstepRounds::Visitor(FirstPass* pass) { return pass; }
