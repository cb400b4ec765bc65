#include "numeric/projection/ScoreEstimator.h"

#include <algorithm>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/ProjectionKernels.h"
#include "platform/ncutil/NCError.h"
#include "utilities/Exception.h"

ScoreEstimator::ScoreEstimator(const Matrix& Pprim, int iterationLimit)
    : m_P(ProjectionKernels::Transposed(Pprim)), m_iterationLimit(iterationLimit) {
  const int K = m_P.SizeRows();
  const int A = m_P.SizeColumns();
  m_components.resize(static_cast<std::size_t>(K) * static_cast<std::size_t>(A));
  for (int a = 1; a <= A; ++a)
    for (int k = 1; k <= K; ++k) m_components[static_cast<std::size_t>(a - 1) * K + (k - 1)] = m_P[k][a];
}

void ScoreEstimator::GetT(Matrix& Tprim, int column, const Vector& x) const {
  if (m_P.SizeRows() == 0) return;
  const int A = m_P.SizeColumns();
  if (x.size() != m_P.SizeRows() || Tprim.SizeRows() < A || column < 1 || column > Tprim.SizeColumns())
    throw NCError(CString("Score estimation: the shapes of the observation, the loadings and the scores do not fit."));
  if (x.GetNumMisVal() > 0)
    EstimateWhitMisVal(Tprim, column, x);
  else
    EstimateWhitoutMisVal(Tprim, column, x);
}

void ScoreEstimator::EstimateWhitoutMisVal(Matrix& Tprim, int column, const Vector& x) const {
  const int K = m_P.SizeRows();
  const int A = m_P.SizeColumns();
  // The residual of the observation, in a buffer each thread keeps for its
  // next observation.
  thread_local std::vector<float> residual;
  residual.assign(x.begin(), x.end());
  float* r = residual.data();
  for (int a = 1; a <= A; ++a) {
    const float* p = m_components.data() + static_cast<std::size_t>(a - 1) * K;
    // A variable without a loading (nothing of it was present in the fit)
    // takes no part.
    float t = 0.0f;
    for (int k = 0; k < K; ++k)
      if (p[k] != NCMisVal<float>) t += r[k] * p[k];
    Tprim(a, column, t);
    if (a < A)
      for (int k = 0; k < K; ++k)
        if (p[k] != NCMisVal<float>) r[k] = r[k] - t * p[k];
  }
}

namespace {

// Rows projected side by side: one lane each, every lane summing its own
// products in the order a single row takes them.
constexpr int kScoreLanes = 8;
// Rows per task.
constexpr int kScoreBlock = 1024;

// The scores of `lanes` complete rows, whose values are laid out lane by
// lane in r (r[k * kScoreLanes + l] is row l at variable k), into
// t[a * stride + l].
void ProjectLanes(const std::vector<float>& components, int K, int A, float* r, float* t, std::size_t stride) {
  for (int a = 0; a < A; ++a) {
    const float* p = components.data() + static_cast<std::size_t>(a) * K;
    float s[kScoreLanes] = {};
    for (int k = 0; k < K; ++k) {
      const float pk = p[k];
      if (pk == NCMisVal<float>) continue;
      const float* rk = r + static_cast<std::size_t>(k) * kScoreLanes;
      for (int l = 0; l < kScoreLanes; ++l) s[l] += rk[l] * pk;
    }
    float* out = t + static_cast<std::size_t>(a) * stride;
    for (int l = 0; l < kScoreLanes; ++l) out[l] = s[l];
    if (a + 1 < A)
      for (int k = 0; k < K; ++k) {
        const float pk = p[k];
        if (pk == NCMisVal<float>) continue;
        float* rk = r + static_cast<std::size_t>(k) * kScoreLanes;
        for (int l = 0; l < kScoreLanes; ++l) rk[l] = rk[l] - s[l] * pk;
      }
  }
}

}  // namespace

void ScoreEstimator::GetTOfRows(Matrix& Tprim, const Matrix& X, float tolerance) const {
  if (m_P.SizeRows() == 0) return;
  const int K = m_P.SizeRows();
  const int A = m_P.SizeColumns();
  const int N = X.SizeRows();
  if (N == 0) return;
  if (X.SizeColumns() != K || Tprim.SizeRows() < A || Tprim.SizeColumns() != N)
    throw NCError(CString("Score estimation: the shapes of the observations, the loadings and the scores do not fit."));
  const auto skipped = [&](const Vector& row) {
    return tolerance < static_cast<float>(row.GetNumMisVal()) / static_cast<float>(K);
  };
  // The scores as A runs of N after one unused cell (run a starts at
  // 1 + (a - 1) N, so that it is also the 1-based row the matrix takes),
  // starting from what Tprim holds, so that rows left out keep it.
  const std::size_t n = static_cast<std::size_t>(N);
  std::vector<float> runs(static_cast<std::size_t>(A) * n + 1);
  float* scores = runs.data() + 1;
  for (int a = 1; a <= A; ++a) {
    const float* from = Tprim[a].GetVector() + 1;
    std::copy(from, from + N, scores + static_cast<std::size_t>(a - 1) * n);
  }
  const int blocks = (N + kScoreBlock - 1) / kScoreBlock;
  NCMultiThreading::RunTasks(blocks, [&](int b) {
    std::vector<float> r(static_cast<std::size_t>(K) * kScoreLanes);
    std::vector<float> t(static_cast<std::size_t>(A) * kScoreLanes);
    int rows[kScoreLanes];
    int filled = 0;
    const auto flush = [&]() {
      // Lanes past the rows gathered hold zeros: their sums are never read.
      for (int l = filled; l < kScoreLanes; ++l)
        for (int k = 0; k < K; ++k) r[static_cast<std::size_t>(k) * kScoreLanes + l] = 0.0f;
      ProjectLanes(m_components, K, A, r.data(), t.data(), kScoreLanes);
      for (int l = 0; l < filled; ++l)
        for (int a = 0; a < A; ++a)
          scores[static_cast<std::size_t>(a) * n + static_cast<std::size_t>(rows[l])] =
              t[static_cast<std::size_t>(a) * kScoreLanes + l];
      filled = 0;
    };
    const int last = std::min(N, (b + 1) * kScoreBlock);
    for (int i = b * kScoreBlock + 1; i <= last; ++i) {
      // Each row lies in a buffer of its own: its header is fetched well
      // ahead, its values once the header is there.
      if (i + 16 <= last) __builtin_prefetch(&X[i + 16]);
      if (i + 8 <= last) __builtin_prefetch(X[i + 8].GetVector() + 1);
      const Vector& row = X[i];
      if (row.GetNumMisVal() != 0 || skipped(row)) continue;
      const float* x = row.GetVector() + 1;
      for (int k = 0; k < K; ++k) r[static_cast<std::size_t>(k) * kScoreLanes + filled] = x[k];
      rows[filled++] = i - 1;
      if (filled == kScoreLanes) flush();
    }
    if (filled > 0) flush();
  });
  for (int a = 1; a <= A; ++a) Tprim.SetRowValues(a, runs.data() + static_cast<std::size_t>(a - 1) * n);
  for (int i = 1; i <= N; ++i) {
    const Vector& row = X[i];
    if (row.GetNumMisVal() != 0 && !skipped(row)) EstimateWhitMisVal(Tprim, i, row);
  }
}

void ScoreEstimator::EstimateWhitMisVal(Matrix& Tprim, int column, const Vector& x) const {
  const int A = m_P.SizeColumns();
  const double sx = x.GetSS();
  const int present = x.size() - x.GetNumMisVal();
  const int aMax = A < present ? A : present;
  NCPLS fit(&m_P, &x, m_iterationLimit);
  try {
    while (fit.GetComponents() < aMax) {
      fit.NextComponent(nullptr, nullptr, false, true);
      fit.CalculateResiduals();
      const int a = fit.GetComponents();
      if ((*fit.GetCprim())[a][1] >= 2.0f) break;
      if (fit.GetXResiduals()->GetSS() <= 0.00001 * sx) break;
    }
  } catch (const Exception&) {
    // The components fitted so far stand.
  }
  const Matrix B = fit.GetRegressionCoefficients(-1);
  bool anyPresent = false;
  for (int a = 1; a <= B.SizeRows(); ++a)
    if (B[a][1] != NCMisVal<float>) anyPresent = true;
  for (int a = 1; a <= A; ++a) Tprim(a, column, anyPresent && a <= B.SizeRows() ? B[a][1] : 0.0f);
}
