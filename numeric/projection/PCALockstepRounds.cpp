#include "numeric/projection/PCALockstepRounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/linalg/FloatSkinnyProducts.h"
#include "numeric/linalg/KernelSupport.h"
#include "numeric/linalg/SkinnyProducts.h"
#include "numeric/projection/CVRoundProgress.h"
#include "numeric/projection/ProjectionStrings.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

namespace {

typedef NCDataVector<float> Vector;

// The most rounds that iterate side by side: enough for seven groups and
// more, few enough that their vectors stay small beside the matrix.
constexpr int kMostRounds = 32;

// One round's iteration: its vectors hold 0 where it leaves a row or a
// column out, so that the shared products give its sums over the rest.
struct Round {
  std::vector<char> rowIn;     // N: the row takes part
  std::vector<char> columnIn;  // K: the column takes part
  std::vector<float> t, tOld;  // N
  std::vector<float> p, pNext; // K
  double pp = 0.0;             // p'p over the columns that take part
};

int Lanes(std::size_t rounds) {
  const int n = static_cast<int>(rounds);
  return (n + kNCSkinnyLanes - 1) / kNCSkinnyLanes * kNCSkinnyLanes;
}

// Rows (columns) per task where the rounds' vectors are laid side by side
// or taken apart: small enough that a table of a few thousand rows or
// columns still gives every thread of a team a share.
constexpr int kPackBlock = 512;

// Buffers of the shared products, kept from one pass to the next: fresh
// ones of this size would come from the system each time, page by page.
// The vectors go to the products as floats (the rounds hold them so) or, on
// the double path, as doubles.
struct Workspace {
  bool floatSums = true;
  std::vector<float> Uf, Vf;
  std::vector<double> U, V, T, Q, partial;
};

void EtimesV(const NCDataMatrix<float>& E, const Workspace& work, int W, double* out) {
  if (work.floatSums)
    NCFloatSkinnyTimes(E, work.Vf.data(), W, out);
  else
    NCSkinnyTimes(E, work.V.data(), W, out);
}

void EtransposeTimesU(const NCDataMatrix<float>& E, Workspace& work, int W, double* out) {
  if (work.floatSums)
    NCFloatSkinnyTransposeTimes(E, work.Uf.data(), W, out, &work.partial);
  else
    NCSkinnyTransposeTimes(E, work.U.data(), W, out, &work.partial);
}

// fn(l, round) for every active round, one task each (each round's sums in
// its own order, so the same whatever the number of threads); whether every
// call returned true. The rounds' vectors are as long as the matrix is
// tall or wide: with many observations this work would otherwise hold up
// every thread.
template <typename Fn>
bool EachRound(std::vector<Round>& rounds, const std::vector<int>& active, Fn fn) {
  std::vector<char> ok(active.size(), 0);
  NCMultiThreading::RunTasks(static_cast<int>(active.size()), [&](int l) {
    ok[static_cast<std::size_t>(l)] = fn(l, rounds[static_cast<std::size_t>(active[static_cast<std::size_t>(l)])]);
  });
  return std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; });
}

// The vectors of the active rounds side by side: out[i * W + l] = vector l
// at i, for i < n, lanes past the rounds 0.
template <typename Of, typename T>
void SideBySide(std::vector<Round>& rounds, const std::vector<int>& active, int n, int W, Of of,
                std::vector<T>& out) {
  if (out.size() < static_cast<std::size_t>(n) * W) out.resize(static_cast<std::size_t>(n) * W);
  T* o = out.data();
  const int used = static_cast<int>(active.size());
  NCMultiThreading::RunTasks((n + kPackBlock - 1) / kPackBlock, [&](int b) {
    const int i1 = std::min(n, (b + 1) * kPackBlock);
    for (int l = 0; l < W; ++l) {
      if (l < used) {
        const std::vector<float>& v = of(rounds[static_cast<std::size_t>(active[static_cast<std::size_t>(l)])]);
        for (int i = b * kPackBlock; i < i1; ++i) o[static_cast<std::size_t>(i) * W + l] = v[static_cast<std::size_t>(i)];
      } else {
        for (int i = b * kPackBlock; i < i1; ++i) o[static_cast<std::size_t>(i) * W + l] = T(0);
      }
    }
  });
}

// out(round)[i] = lanes[i * W + l] / divisor[l] where in(round)[i], else 0,
// for the active rounds l and i < n: the shared product taken apart by
// blocks of its rows, each read once for every round (a round taking its
// own lane of every row would read the whole product once per round, and
// the rounds, about fourteen, would not share out over the threads
// evenly). Each value is formed alone, so the same whatever the blocks.
// False when one is no finite float.
template <typename In, typename Out>
bool ByBlocksOfLanes(std::vector<Round>& rounds, const std::vector<int>& active, const double* lanes, int n, int W,
                     const std::vector<double>& divisor, In in, Out out, const std::vector<int>* laneOf = nullptr) {
  const std::size_t used = active.size();
  std::vector<const char*> inOf(used);
  std::vector<float*> outOf(used);
  for (std::size_t l = 0; l < used; ++l) {
    Round& round = rounds[static_cast<std::size_t>(active[l])];
    inOf[l] = in(round).data();
    outOf[l] = out(round).data();
  }
  const int blocks = (n + kPackBlock - 1) / kPackBlock;
  std::vector<char> ok(static_cast<std::size_t>(blocks), 1);
  NCMultiThreading::RunTasks(blocks, [&](int b) {
    const int i1 = std::min(n, (b + 1) * kPackBlock);
    bool fine = true;
    for (int i = b * kPackBlock; i < i1; ++i) {
      const std::size_t at = static_cast<std::size_t>(i);
      const double* row = lanes + at * static_cast<std::size_t>(W);
      for (std::size_t l = 0; l < used; ++l) {
        float value = 0.0f;
        if (inOf[l][at]) {
          value = NCFiniteOrMisVal<float>(row[laneOf != nullptr ? (*laneOf)[l] : static_cast<int>(l)] / divisor[l]);
          if (value == NCMisVal<float>) fine = false;
        }
        outOf[l][at] = value;
      }
    }
    ok[static_cast<std::size_t>(b)] = fine;
  });
  return std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; });
}

bool LoadingsFromProducts(std::vector<Round>& rounds, const std::vector<int>& active, int K, int W, Workspace& work,
                          const std::vector<int>* laneOf);

// The next loadings of the rounds from E' T: the regression of every column
// that takes part on the round's scores. False when one cannot be formed.
bool NextLoadings(const NCDataMatrix<float>& E, std::vector<Round>& rounds, const std::vector<int>& active,
                  Workspace& work) {
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  const int W = Lanes(active.size());
  const auto scoresOf = [](const Round& round) -> const std::vector<float>& { return round.t; };
  if (work.floatSums)
    SideBySide(rounds, active, N, W, scoresOf, work.Uf);
  else
    SideBySide(rounds, active, N, W, scoresOf, work.U);
  if (work.Q.size() < static_cast<std::size_t>(K) * W) work.Q.resize(static_cast<std::size_t>(K) * W);
  EtransposeTimesU(E, work, W, work.Q.data());
  return LoadingsFromProducts(rounds, active, K, W, work, nullptr);
}

// The next loadings of the rounds from E' T in work.Q (W lanes, lane
// laneOf[l] for rounds[active[l]], or lane l without laneOf).
bool LoadingsFromProducts(std::vector<Round>& rounds, const std::vector<int>& active, int K, int W, Workspace& work,
                          const std::vector<int>* laneOf) {
  std::vector<double> ssOf(active.size());
  if (!EachRound(rounds, active, [&](int l, Round& round) {
        double ss = 0.0;
        for (float v : round.t) ss += static_cast<double>(v) * v;
        ssOf[static_cast<std::size_t>(l)] = ss;
        return std::fabs(ss) > NCTinyDenominator;
      }))
    return false;
  return ByBlocksOfLanes(rounds, active, work.Q.data(), K, W, ssOf,
                         [](Round& round) -> const std::vector<char>& { return round.columnIn; },
                         [](Round& round) -> std::vector<float>& { return round.pNext; }, laneOf);
}

// p = pNext scaled to unit length; false when it has none.
bool Normalised(Round& round) {
  double ss = 0.0;
  for (float v : round.pNext) ss += static_cast<double>(v) * v;
  const double root = std::sqrt(ss);
  if (!(root > 0.0) || !std::isfinite(root)) return false;
  double pp = 0.0;
  for (std::size_t j = 0; j < round.p.size(); ++j) {
    const float value = NCFiniteOrMisVal<float>(round.pNext[j] / root);
    if (value == NCMisVal<float>) return false;
    round.p[j] = value;
    pp += static_cast<double>(value) * value;
  }
  round.pp = pp;
  return pp >= NCTinyDenominator;
}

// The scores of the rounds from E P: the regression of every row that takes
// part on the round's loadings. False when one cannot be formed.
bool NextScores(const NCDataMatrix<float>& E, std::vector<Round>& rounds, const std::vector<int>& active,
                Workspace& work) {
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  const int W = Lanes(active.size());
  const auto loadingsOf = [](const Round& round) -> const std::vector<float>& { return round.p; };
  if (work.floatSums)
    SideBySide(rounds, active, K, W, loadingsOf, work.Vf);
  else
    SideBySide(rounds, active, K, W, loadingsOf, work.V);
  if (work.T.size() < static_cast<std::size_t>(N) * W) work.T.resize(static_cast<std::size_t>(N) * W);
  EtimesV(E, work, W, work.T.data());
  std::vector<double> ppOf(active.size());
  for (std::size_t l = 0; l < active.size(); ++l) ppOf[l] = rounds[static_cast<std::size_t>(active[l])].pp;
  return ByBlocksOfLanes(rounds, active, work.T.data(), N, W, ppOf,
                         [](Round& round) -> const std::vector<char>& { return round.rowIn; },
                         [](Round& round) -> std::vector<float>& { return round.t; });
}

// The widest matrix whose rounds go through it once per iteration: each
// block of rows sums E' T into a K x W part of its own (at most 512 KB, in
// the second-level cache), where a wider one takes the two passes.
constexpr int kFusedColumns = 2048;

// One read of E per iteration for the active rounds: every block of rows
// forms its scores from E P and, while the rows are in the cache, adds
// their part of E' T of those scores into work.Q, each lane as the rounds'
// NextScores and NextLoadings would form it apart. False when a score
// cannot be formed.
bool ScoresAndProducts(const NCDataMatrix<float>& E, std::vector<Round>& rounds, const std::vector<int>& active,
                       Workspace& work) {
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  const int W = Lanes(active.size());
  const std::size_t used = active.size();
  SideBySide(rounds, active, K, W, [](const Round& round) -> const std::vector<float>& { return round.p; }, work.Vf);
  const std::size_t size = static_cast<std::size_t>(K) * W;
  if (work.Q.size() < size) work.Q.resize(size);
  std::fill(work.Q.begin(), work.Q.begin() + static_cast<std::ptrdiff_t>(size), 0.0);
  constexpr int run = kNCFloatSkinnyRowRun;
  const NCSkinnyBlocking layout = NCSkinnyTransposeBlocking(N, K, K, run);
  std::vector<double> own;
  double* partial = NCSkinnyPartials(&work.partial, own, size, layout.blocks);
  std::vector<const char*> inOf(used);
  std::vector<float*> outOf(used);
  std::vector<double> ppOf(used);
  for (std::size_t l = 0; l < used; ++l) {
    Round& round = rounds[static_cast<std::size_t>(active[l])];
    inOf[l] = round.rowIn.data();
    outOf[l] = round.t.data();
    ppOf[l] = round.pp;
  }
  std::vector<char> ok(static_cast<std::size_t>(layout.blocks), 1);
  NCMultiThreading::RunTasks(layout.blocks, [&](int b) {
    double* Q = b == 0 ? work.Q.data() : partial + static_cast<std::size_t>(b - 1) * size;
    if (b > 0) NCZeroSkinnyColumns(Q, W, 0, K);
    const int r0 = b * layout.rowsPerBlock;
    const int r1 = std::min(N, r0 + layout.rowsPerBlock);
    std::vector<double> T(static_cast<std::size_t>(run) * W);
    std::vector<float> U(static_cast<std::size_t>(run) * W, 0.0f);
    bool fine = true;
    for (int i = r0; i < r1; i += run) {
      const int rows = std::min(run, r1 - i);
      NCFloatSkinnyTimesRows(E, work.Vf.data(), W, i, i + rows, T.data());
      for (int r = 0; r < rows; ++r) {
        const std::size_t at = static_cast<std::size_t>(i + r);
        for (std::size_t l = 0; l < used; ++l) {
          float value = 0.0f;
          if (inOf[l][at]) {
            value = NCFiniteOrMisVal<float>(T[static_cast<std::size_t>(r) * W + l] / ppOf[l]);
            if (value == NCMisVal<float>) {
              fine = false;
              value = 0.0f;
            }
          }
          outOf[l][at] = value;
          U[static_cast<std::size_t>(r) * W + l] = value;
        }
      }
      NCFloatSkinnyAddTransposeRows(E, U.data(), W, i, i + rows, 0, K, Q);
    }
    ok[static_cast<std::size_t>(b)] = fine;
  });
  NCAddSkinnyPartials(work.Q.data(), partial, size, layout.blocks);
  return std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; });
}

// The relative change of the scores, as NCDataVector::Difference gives it
// over the rows that take part; false where that gives no number.
bool Change(const Round& round, double& d) {
  double a = 0.0, b = 0.0;
  for (std::size_t i = 0; i < round.t.size(); ++i) {
    const double x = round.t[i];
    const double diff = x - round.tOld[i];
    a += x * x;
    b += diff * diff;
  }
  if (a < 1e-30) {
    d = 1e30;
    return true;
  }
  const auto unusable = [](double z) { return !std::isfinite(z) || std::fpclassify(z) == FP_SUBNORMAL; };
  if (unusable(a) || unusable(b)) return false;
  d = b / a;
  return true;
}

Vector ToVector(const std::vector<float>& values) {
  Vector v(static_cast<int>(values.size()), 0.0f);
  v.CopyZeroBasedVector(values.data(), static_cast<int>(values.size()));
  return v;
}

}  // namespace

PCALockstepRounds::PCALockstepRounds(const Matrix& E, const Groups& observationGroups, const Groups& variableGroups,
                                     int G, const Vector& pFull, const Vector& tFull, int limit, Sums sums)
    : m_E(E),
      m_observationGroups(observationGroups),
      m_variableGroups(variableGroups),
      m_G(G),
      m_pFull(pFull),
      m_tFull(tFull),
      m_limit(limit),
      m_sums(sums) {}

bool PCALockstepRounds::Applies() const {
  const int N = m_E.SizeRows();
  const int K = m_E.SizeColumns();
  if (N < 2 || K < 1 || m_G < 1 || m_E.GetNumMisVal() != 0) return false;
  if (m_pFull.size() != K || m_tFull.size() != N || m_pFull.GetNumMisVal() != 0 || m_tFull.GetNumMisVal() != 0)
    return false;
  if (m_observationGroups.size() < N || m_variableGroups.size() < K) return false;
  std::vector<int> left(static_cast<std::size_t>(m_G), 0);
  for (int i = 1; i <= N; ++i) {
    const int g = m_observationGroups[i];
    if (g < 0 || g >= m_G) return false;
    ++left[static_cast<std::size_t>(g)];
  }
  // A fit on one observation takes a path of its own.
  for (int n : left)
    if (N - n < 2) return false;
  return true;
}

bool PCALockstepRounds::Run(std::vector<Vector>& loadings, std::vector<Vector>& scores, CVRoundProgress* shown) const {
  if (!Applies()) return false;
  const int N = m_E.SizeRows();
  const int K = m_E.SizeColumns();
  const int G = m_G;
  // The rows rounds start from the scores of the full loadings on their
  // observations: each row's regression alone, so on the whole matrix.
  const Vector t0 = m_E.SpecialNipalsRegressRowsFix(m_pFull);
  if (t0.GetNumMisVal() != 0) return false;

  loadings.assign(static_cast<std::size_t>(G), Vector());
  scores.assign(static_cast<std::size_t>(G), Vector());
  // Round 2g is the rows round of group g, 2g + 1 its columns round. They
  // go side by side in batches, so that many groups (one observation
  // each, say) do not need vectors of every round at once.
  int ended = 0;
  Workspace work;
  work.floatSums = m_sums == Sums::Float;
  for (int first = 0; first < 2 * G; first += kMostRounds) {
    const int count = std::min(kMostRounds, 2 * G - first);
    std::vector<Round> rounds(static_cast<std::size_t>(count));
    std::vector<int> active(static_cast<std::size_t>(count));
    for (int b = 0; b < count; ++b) active[static_cast<std::size_t>(b)] = b;
    EachRound(rounds, active, [&](int b, Round& round) {
      const int g = (first + b) / 2;
      const bool rows = (first + b) % 2 == 0;
      round.rowIn.assign(static_cast<std::size_t>(N), 1);
      round.columnIn.assign(static_cast<std::size_t>(K), 1);
      round.t.assign(static_cast<std::size_t>(N), 0.0f);
      round.p.assign(static_cast<std::size_t>(K), 0.0f);
      round.pNext.assign(static_cast<std::size_t>(K), 0.0f);
      for (int i = 1; i <= N; ++i) {
        const std::size_t at = static_cast<std::size_t>(i - 1);
        if (rows) {
          round.rowIn[at] = m_observationGroups[i] != g;
          round.t[at] = round.rowIn[at] ? t0[i] : 0.0f;
        } else {
          round.t[at] = m_tFull[i];
        }
      }
      if (!rows)
        for (int j = 1; j <= K; ++j) round.columnIn[static_cast<std::size_t>(j - 1)] = m_variableGroups[j] != g;
      return true;
    });

    if (!NextLoadings(m_E, rounds, active, work)) return false;
    for (int iteration = 1; !active.empty(); ++iteration) {
      const bool normalised = EachRound(rounds, active, [](int, Round& round) {
        round.tOld = round.t;
        return Normalised(round);
      });
      // On the float path a narrow matrix is read once per iteration: the
      // products E' T of every active round come with its scores, and those
      // that go on take their next loadings from them.
      const bool once = work.floatSums && K <= kFusedColumns;
      if (!normalised) return false;
      if (once ? !ScoresAndProducts(m_E, rounds, active, work) : !NextScores(m_E, rounds, active, work)) return false;
      std::vector<double> change(active.size(), 0.0);
      if (!EachRound(rounds, active,
                     [&](int l, Round& round) { return Change(round, change[static_cast<std::size_t>(l)]); }))
        return false;
      std::vector<int> going;
      for (std::size_t l = 0; l < active.size(); ++l) {
        const double d = change[l];
        const double h = d > 1e-30 ? 10.0 * (std::log10(d) + 10.0) : -1.0;
        if (h > 0.0 && iteration < m_limit)
          going.push_back(active[l]);
        else
          ++ended;
      }
      if (NCProgress::IsBreakRequested())
        throw NCError(CString(ProjectionStrings::Get(ProjectionStrings::PCComponentAborted)));
      if (shown != nullptr) {
        // Half a group per round: the ended ones whole, the others by the
        // iterations they made of the most they may make.
        const double most = std::max(1, m_limit);
        const double running = static_cast<double>(going.size()) * std::min(1.0, iteration / most);
        shown->MoveTo(0.5 * (static_cast<double>(ended) + running));
      }
      if (!going.empty()) {
        if (once) {
          std::vector<int> laneOf;
          for (std::size_t l = 0, g = 0; l < active.size() && g < going.size(); ++l)
            if (active[l] == going[g]) {
              laneOf.push_back(static_cast<int>(l));
              ++g;
            }
          if (!LoadingsFromProducts(rounds, going, K, Lanes(active.size()), work, &laneOf)) return false;
        } else if (!NextLoadings(m_E, rounds, going, work)) {
          return false;
        }
      }
      active.swap(going);
    }

    for (int b = 0; b < count; ++b) {
      const int r = first + b;
      const Round& round = rounds[static_cast<std::size_t>(b)];
      if (r % 2 == 0)
        loadings[static_cast<std::size_t>(r / 2)] = ToVector(round.p);
      else
        scores[static_cast<std::size_t>(r / 2)] = ToVector(round.t);
    }
  }
  return true;
}
