#include "numeric/projection/PCAGramRounds.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/linalg/ColumnGram.h"
#include "numeric/projection/CVRoundProgress.h"
#include "numeric/projection/PCAGramIteration.h"
#include "numeric/projection/ProjectionStrings.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

namespace {

// Rows per task of the scores' pass: the values of a row are formed alone,
// so the blocks only share the work out.
constexpr int kGramScoreRows = 4096;

// The unit loadings in float; false where one is out of range.
bool ToFloatLoadings(const std::vector<double>& p, NCDataVector<float>& out) {
  const int k = static_cast<int>(p.size());
  out = NCDataVector<float>(k, 0.0f);
  for (int j = 1; j <= k; ++j) {
    const float value = NCFiniteOrMisVal<float>(p[static_cast<std::size_t>(j - 1)]);
    if (value == NCMisVal<float>) return false;
    out(j, value);
  }
  return true;
}

}  // namespace

bool PCAGramRounds::RunLoadings(std::vector<Vector>& loadings, std::vector<Vector>& columnLoadings,
                                std::vector<double>& pp, CVRoundProgress* shown) const {
  if (!Applies()) return false;
  const int N = m_E.SizeRows();
  const int K = m_E.SizeColumns();
  const int G = m_G;
  const std::size_t square = static_cast<std::size_t>(K) * K;
  std::vector<const float*> rows(static_cast<std::size_t>(N));
  std::vector<int> groupOf(static_cast<std::size_t>(N));
  for (int i = 0; i < N; ++i) {
    rows[static_cast<std::size_t>(i)] = m_E[i + 1].GetVector() + 1;
    groupOf[static_cast<std::size_t>(i)] = m_observationGroups[i + 1];
  }
  // One read for the groups' Gram matrices, one for E' tFull.
  std::vector<double> formed, whole(square, 0.0), uFull(static_cast<std::size_t>(K));
  const bool given = m_groupGrams != nullptr && m_groupGrams->size() == square * static_cast<std::size_t>(G);
  if (!given) {
    formed.resize(square * static_cast<std::size_t>(G));
    NCColumnGramsByGroup(rows.data(), N, K, groupOf.data(), G, formed.data());
  }
  const std::vector<double>& grams = given ? *m_groupGrams : formed;
  for (int g = 0; g < G; ++g)
    for (std::size_t e = 0; e < square; ++e) whole[e] += grams[static_cast<std::size_t>(g) * square + e];
  NCColumnsTimesVector(rows.data(), N, K, m_tFull.GetVector() + 1, uFull.data());
  double ttFull = 0.0;
  for (int i = 1; i <= N; ++i) ttFull += static_cast<double>(m_tFull[i]) * m_tFull[i];
  std::vector<double> pFull(static_cast<std::size_t>(K));
  double ppFull = 0.0;
  for (int j = 1; j <= K; ++j) {
    pFull[static_cast<std::size_t>(j - 1)] = m_pFull[j];
    ppFull += static_cast<double>(m_pFull[j]) * m_pFull[j];
  }
  if (!(ppFull > 0.0)) return false;

  // Round 2g is the rows round of group g, 2g + 1 its columns round, one
  // task each: K x K work that does not touch E.
  std::vector<std::vector<double>> result(static_cast<std::size_t>(2 * G));
  std::vector<char> ok(static_cast<std::size_t>(2 * G), 0);
  // The bar moves on the calling thread, as its own tasks end: a quarter
  // of a group per ended round.
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> ended{0};
  NCMultiThreading::RunTasks(2 * G, [&](int round) {
    const int g = round / 2;
    std::vector<double> C(square, 0.0), u(static_cast<std::size_t>(K), 0.0);
    double tt0 = 0.0;
    if (round % 2 == 0) {
      // Without the group's observations, starting from the scores of the
      // full loadings on the others: t0 = E pFull / pFull'pFull there.
      for (int h = 0; h < G; ++h)
        if (h != g)
          for (std::size_t e = 0; e < square; ++e) C[e] += grams[static_cast<std::size_t>(h) * square + e];
      for (int i = 0; i < K; ++i) {
        double s = 0.0;
        for (int j = 0; j < K; ++j) s += C[static_cast<std::size_t>(i) * K + j] * pFull[static_cast<std::size_t>(j)];
        u[static_cast<std::size_t>(i)] = s / ppFull;
      }
      for (int i = 0; i < K; ++i) tt0 += pFull[static_cast<std::size_t>(i)] * u[static_cast<std::size_t>(i)];
      tt0 /= ppFull;
    } else {
      // Every observation without the group's variables, starting from the
      // full scores.
      for (int i = 1; i <= K; ++i) {
        if (m_variableGroups[i] == g) continue;
        for (int j = 1; j <= K; ++j)
          if (m_variableGroups[j] != g)
            C[static_cast<std::size_t>(i - 1) * K + (j - 1)] = whole[static_cast<std::size_t>(i - 1) * K + (j - 1)];
        u[static_cast<std::size_t>(i - 1)] = uFull[static_cast<std::size_t>(i - 1)];
      }
      tt0 = ttFull;
    }
    int iterations = 0;
    const auto after = [](int, double) {
      if (NCProgress::IsBreakRequested())
        throw NCError(CString(ProjectionStrings::Get(ProjectionStrings::PCComponentAborted)));
    };
    ok[static_cast<std::size_t>(round)] =
        PCAGramIteration::Iterate(C.data(), K, u, tt0, m_limit, after, result[static_cast<std::size_t>(round)], iterations);
    const int now = ++ended;
    if (shown != nullptr && std::this_thread::get_id() == caller) shown->MoveTo(0.25 * now);
  });
  if (!std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; })) return false;
  if (NCProgress::IsBreakRequested())
    throw NCError(CString(ProjectionStrings::Get(ProjectionStrings::PCComponentAborted)));
  std::vector<Vector> rowLoadings(static_cast<std::size_t>(G)), lastLoadings(static_cast<std::size_t>(G));
  std::vector<double> squares(static_cast<std::size_t>(G));
  for (int g = 0; g < G; ++g) {
    if (!ToFloatLoadings(result[static_cast<std::size_t>(2 * g)], rowLoadings[static_cast<std::size_t>(g)]) ||
        !ToFloatLoadings(result[static_cast<std::size_t>(2 * g + 1)], lastLoadings[static_cast<std::size_t>(g)]))
      return false;
    double pp = 0.0;
    const Vector& p = lastLoadings[static_cast<std::size_t>(g)];
    for (int j = 1; j <= K; ++j) pp += static_cast<double>(p[j]) * p[j];
    if (!(pp > 0.0)) return false;
    squares[static_cast<std::size_t>(g)] = pp;
  }
  if (shown != nullptr) shown->MoveTo(0.5 * G);
  loadings.swap(rowLoadings);
  columnLoadings.swap(lastLoadings);
  pp.swap(squares);
  return true;
}

bool PCAGramRounds::Run(std::vector<Vector>& loadings, std::vector<Vector>& scores, CVRoundProgress* shown) const {
  std::vector<Vector> outLoadings, columnLoadings;
  std::vector<double> ppOf;
  if (!RunLoadings(outLoadings, columnLoadings, ppOf, shown)) return false;
  const int N = m_E.SizeRows();
  const int K = m_E.SizeColumns();
  const int G = m_G;
  std::vector<const float*> rows(static_cast<std::size_t>(N));
  for (int i = 0; i < N; ++i) rows[static_cast<std::size_t>(i)] = m_E[i + 1].GetVector() + 1;

  // The columns rounds' scores on their last loadings: E p / p'p, every row
  // alone, all rounds in one read.
  const int lanes = (G + 3) / 4 * 4;
  std::vector<double> vectors(static_cast<std::size_t>(K) * lanes, 0.0);
  for (int g = 0; g < G; ++g)
    for (int j = 1; j <= K; ++j)
      vectors[static_cast<std::size_t>(j - 1) * lanes + g] = columnLoadings[static_cast<std::size_t>(g)][j];
  std::vector<std::vector<float>> t(static_cast<std::size_t>(G), std::vector<float>(static_cast<std::size_t>(N)));
  const int blocks = (N + kGramScoreRows - 1) / kGramScoreRows;
  std::vector<char> fine(static_cast<std::size_t>(blocks), 1);
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> read{0};
  NCMultiThreading::RunTasks(blocks, [&](int b) {
    const int r0 = b * kGramScoreRows;
    const int r1 = std::min(N, r0 + kGramScoreRows);
    std::vector<double> products(static_cast<std::size_t>(r1 - r0) * lanes);
    NCRowsTimesLanes(rows.data(), r0, r1, K, vectors.data(), lanes, products.data());
    for (int g = 0; g < G; ++g) {
      float* out = t[static_cast<std::size_t>(g)].data();
      const double pp = ppOf[static_cast<std::size_t>(g)];
      for (int r = r0; r < r1; ++r) {
        const float value = NCFiniteOrMisVal<float>(products[static_cast<std::size_t>(r - r0) * lanes + g] / pp);
        if (value == NCMisVal<float>) fine[static_cast<std::size_t>(b)] = 0;
        out[r] = value;
      }
    }
    const int now = ++read;
    if (shown != nullptr && std::this_thread::get_id() == caller) shown->MoveTo(0.5 * G * (1.0 + now / double(blocks)));
  });
  if (!std::all_of(fine.begin(), fine.end(), [](char c) { return c != 0; })) return false;

  loadings.assign(static_cast<std::size_t>(G), Vector());
  scores.assign(static_cast<std::size_t>(G), Vector());
  for (int g = 0; g < G; ++g) {
    loadings[static_cast<std::size_t>(g)] = outLoadings[static_cast<std::size_t>(g)];
    Vector s(N, 0.0f);
    s.CopyZeroBasedVector(t[static_cast<std::size_t>(g)].data(), N);
    scores[static_cast<std::size_t>(g)] = s;
    // Each round's plain copy goes once it is in its vector: a table's
    // height of floats per round, held twice for all rounds otherwise.
    std::vector<float>().swap(t[static_cast<std::size_t>(g)]);
  }
  if (shown != nullptr) shown->MoveTo(G);
  return true;
}
