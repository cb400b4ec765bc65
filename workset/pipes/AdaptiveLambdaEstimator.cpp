/*
 * Finds lambda by a one-dimensional search in which each trial value inside [0, 1] costs a full
 * adaptation pass over the data. GetLambda stores its arguments in members, brackets a minimum and
 * narrows it by golden section; the minimiser reaches Evaluate through a small callback. Evaluate
 * puts the pipe back to the offsets captured at construction, runs a temporary AdaptivePipe over
 * the rows and returns its residual total.
 */
#include "workset/pipes/AdaptiveLambdaEstimator.h"

#include <memory>

#include "numeric/optimize/OneDimMinimum.h"
#include "workset/pipes/AdaptivePipe.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"

namespace {

// Binds the minimiser's function to an estimator.
class LambdaEstimatorCallBack : public OneDimMinimum::CallBack {
public:
  explicit LambdaEstimatorCallBack(AdaptiveLambdaEstimator* estimator) : m_estimator(estimator) {}
  float Evaluate(float x) override { return m_estimator->Evaluate(x); }

private:
  AdaptiveLambdaEstimator* m_estimator;
};

}  // namespace

AdaptiveLambdaEstimator::AdaptiveLambdaEstimator(PSPipe* pipe, const NCDataMatrix<float>* P, const ColumnTerms* terms,
                                                 const NCVariables* variables, const NCDataMatrix<float>* W)
    : m_pipe(pipe), m_P(P), m_terms(terms), m_variables(variables), m_W(W) {
  if (m_pipe != nullptr) m_initialOffsets = m_pipe->GetTermOffsets(m_terms, BlockE::XBlock);
}

AdaptiveLambdaEstimator::~AdaptiveLambdaEstimator() {
  if (m_pipe != nullptr) m_pipe->SetTermOffsets(m_terms, &m_initialOffsets, BlockE::XBlock);
}

float AdaptiveLambdaEstimator::GetLambda(const NCDataMatrix<float>* data, const NCProjectBase* project,
                                         const NCIntegralVector<unsigned long, 0>* variableIDs,
                                         const NCIntegralVector<unsigned long, 0>* observationIDs, float tolerance,
                                         bool useLimits, const PipeFrontFixedData* fixedData,
                                         const ColumnTerms* fixedTerms, bool checkMissing) {
  m_data = data;
  m_project = project;
  m_variableIDs = variableIDs;
  m_observationIDs = observationIDs;
  m_tolerance = tolerance;
  m_useLimits = useLimits ? 1 : 0;
  m_fixedData = fixedData;
  m_fixedTerms = fixedTerms;
  m_checkMissing = checkMissing ? 1 : 0;

  LambdaEstimatorCallBack function(this);
  float a = 0.1f, b = 0.3f, c = 0.0f, fa = 0.0f, fb = 0.0f, fc = 0.0f;
  OneDimMinimum::BracketMinimum(&function, &a, &b, &c, &fa, &fb, &fc);
  float position = b;
  OneDimMinimum::GoldenSectionSearch(&function, a, b, c, 0.001f, &position);
  // The minimiser knows no bounds and can stop just outside the interval, so -0.0004 becomes 0 and
  // 1.0004 becomes 1.
  if (position < 0.0f) return 0.0f;
  if (position > 1.0f) return 1.0f;
  return position;
}

float AdaptiveLambdaEstimator::Evaluate(float x) {
  // The penalty grows with the distance from the interval, 1.5e30 at both 1.5 and -0.5, so the
  // search is led back instead of meeting a plateau.
  if (x > 1.0f) return 1e30f + (x - 1.0f) * 1e30f;
  if (x < 0.0f) return 1e30f - x * 1e30f;
  if (m_pipe == nullptr || m_P == nullptr) return 0.0f;
  // An earlier trial has left its adapted offsets in the pipe. They must be reset before trial is
  // built, because its constructor reads its starting offsets from there.
  m_pipe->SetTermOffsets(m_terms, &m_initialOffsets, BlockE::XBlock);
  AdaptivePipe trial(m_pipe, m_project, *m_P, m_terms, m_variables, m_W);
  trial.SetLambda(x);
  std::unique_ptr<PSData> result(trial.Load(m_data, m_variableIDs, m_observationIDs, m_tolerance, m_useLimits != 0,
                                            m_fixedData, m_fixedTerms, m_checkMissing != 0));
  return trial.GetResidualSS();
}
