#include "numeric/projection/ScoreEstimator.h"

#include "numeric/containers/MissingValue.h"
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
